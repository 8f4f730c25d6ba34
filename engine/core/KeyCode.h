#pragma once
// The keys the engine passes on from a keyboard, and their names (the script language and the
// tests name keys by these). Keys the game has no use for arrive as nothing at all: the
// backends drop them rather than pass an "unknown" key along.

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,  // the main Return key and the keypad's Enter
    Escape,
    Digit0,  // the digits of the main row and of the keypad
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

// "left", "right", "up", "down", "space", "return", "escape", "0" .. "9".
[[nodiscard]] std::string_view keyName(KeyCode key);
// The key of a name above; nothing for any other text (names are lower case).
[[nodiscard]] std::optional<KeyCode> keyNamed(std::string_view name);

}  // namespace engine
