/*
 * Maps key codes to lowercase names and back through one fixed table, so a key added to it works
 * in both directions; both lookups scan it linearly and take the first match.
 */
#include "engine/core/KeyCode.h"

#include <array>

namespace engine {

namespace {

struct Named {
    KeyCode key;
    std::string_view name;
};

constexpr std::array<Named, 17> kNames{{
    {KeyCode::Left, "left"},
    {KeyCode::Right, "right"},
    {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},
    {KeyCode::Space, "space"},
    {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Digit0, "0"},
    {KeyCode::Digit1, "1"},
    {KeyCode::Digit2, "2"},
    {KeyCode::Digit3, "3"},
    {KeyCode::Digit4, "4"},
    {KeyCode::Digit5, "5"},
    {KeyCode::Digit6, "6"},
    {KeyCode::Digit7, "7"},
    {KeyCode::Digit8, "8"},
    {KeyCode::Digit9, "9"},
}};

}  // namespace

std::string_view keyName(KeyCode key) {
    for (const Named& n : kNames)
        if (n.key == key) return n.name;
    return "";
}

// The match is exact and case-sensitive: "space" gives KeyCode::Space, while "Space" and the empty
// string give nullopt.
std::optional<KeyCode> keyNamed(std::string_view name) {
    for (const Named& n : kNames)
        if (n.name == name) return n.key;
    return std::nullopt;
}

}  // namespace engine
