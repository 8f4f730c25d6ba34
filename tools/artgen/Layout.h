// The full-screen mock-ups of the game's screens, as data. Every UI frame is cut out of one
// of these 1592 x 2816 mock-ups and keeps its offset from the mock-up centre, so a screen
// places it by that offset alone. To move a button, change its numbers here: the atlases,
// the contact sheets and config.plist all follow.
//
// Coordinates are design points with the y axis pointing up (0 = bottom of the screen);
// (x, y) is the centre of the element's box and (w, h) its size. The painted image is
// trimmed inside that box.
#pragma once

#include <string>
#include <vector>

namespace artgen {

inline constexpr int kDesignWidth = 1592;
inline constexpr int kDesignHeight = 2816;
inline constexpr int kCellSize = 168;  // board cell in design points

struct Element {
    std::string name;
    double x = 0, y = 0, w = 0, h = 0;
};

struct Mockup {
    std::string name;  // also the contact sheet's file name
    std::vector<Element> elements;
};

// Every mock-up, in a fixed order.
[[nodiscard]] const std::vector<Mockup>& mockups();

// The element of that frame name in any mock-up; asserts when it is missing (add it to a
// mock-up table in Layout.cpp).
[[nodiscard]] const Element& element(const std::string& frameName);
[[nodiscard]] bool hasElement(const std::string& frameName);

// The play screen's numbers that config.plist repeats (depths are the play screen's
// drawing order; positions come from the mock-up).
struct PlayLayout {
    int boardOffsetY = 0;  // bottom edge of board row 0
    int movesX = 0, movesY = 0, movesFont = 0;
    std::vector<std::pair<int, int>> goalIcons;  // goal slot centres
    std::vector<std::pair<int, int>> goalLabelOffsets;
    int goalLabelFont = 0;
    int characterX = 0, characterY = 0;
};
[[nodiscard]] const PlayLayout& playLayout();

}  // namespace artgen
