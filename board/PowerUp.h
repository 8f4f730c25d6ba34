#pragma once

namespace vantile {

// A one-byte power-up value. The named values equal the letters of the level
// file; the four boosters use the same values (rocket Veritical, gun Horizontal,
// bomb Bomb, dynamite Cross). Converts to and from char freely, so it can be
// compared with the constants and used in a switch.
class PowerUp {
public:
    // The game's own names for the values, written like enum values.
    // NOLINTBEGIN(readability-identifier-naming)
    static constexpr char None = 0;          // no power-up
    static constexpr char Bomb = 'b';        // clears the 3 by 3 block around it
    static constexpr char Horizontal = 'h';  // clears its row
    static constexpr char Veritical = 'v';   // clears its column (the name is spelled so)
    static constexpr char Cross = 'x';       // clears both diagonals through it
    static constexpr char Type = 't';        // the magic piece: removes one kind when swapped
    // NOLINTEND(readability-identifier-naming)

    constexpr PowerUp() = default;
    constexpr PowerUp(char value) : value_(value) {}    // NOLINT: implicit on purpose
    constexpr operator char() const { return value_; }  // NOLINT: implicit on purpose

private:
    char value_ = None;
};

}  // namespace vantile
