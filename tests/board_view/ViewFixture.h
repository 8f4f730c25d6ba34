#pragma once
// What the board view tests share: a harness at the game's design size, the packaged
// configuration, and a play of one level (an engine scene, the test scene that counts and
// settles, the game board) with the view check.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/Level.h"
#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "board_view/testing/TestBoardScene.h"
#include "board_view/testing/ViewCheck.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

namespace vantile::viewtest {

// A level file: header, spawn pairs ("kind weight ..."), goal pairs ("kind count ..."),
// nine rows of nine cell tokens (top row first), tutorial section.
std::string levelText(std::string_view grid, std::string_view spawn = "1 1 2 1 3 1 4 1 5 1",
                      std::string_view goals = "", int seed = 5, std::string_view tutorial = "0");

// The plain piece of the quiet grid at (x, y): (x + 2y) mod 5 + 1.
[[nodiscard]] int quiet(int x, int y);

// Nine rows of plain pieces without any run of three or 2 by 2 block (kinds 1 to 5),
// with the given cells replaced: {{x, y}, token}.
std::string quietGrid(const std::vector<std::pair<Coords, std::string>>& cells = {});

// Whether a node is a sprite showing the named frame.
[[nodiscard]] bool showsFrame(engine::Node* node, const std::string& frame);
// The layer's children showing the named frame.
[[nodiscard]] std::vector<engine::Node*> showing(engine::Node* layer, const std::string& frame);
[[nodiscard]] int countShowing(engine::Node* layer, const std::string& frame);

// One level on screen: the scene, the test scene and the board.
class Play {
public:
    explicit Play(const std::string& text);
    explicit Play(const Level& level);
    ~Play();
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    Level level;
    engine::RefPtr<engine::Scene> scene;
    std::unique_ptr<TestBoardScene> view;
    std::unique_ptr<GameBoard> board;

    // The object view at a cell (null when empty).
    [[nodiscard]] GameObject* piece(const Coords& c) const;
    // Hits one cell as an explosion does (mark 2).
    void hit(const Coords& c);
    // The check that the views agree with the rules; empty when they do.
    [[nodiscard]] std::vector<std::string> disagreements() const;

private:
    void start();
};

// The harness and the packaged configuration, for every board view test.
class ViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the play's scene, then steps until it settles (at most limit seconds).
    void show(Play& play);
    [[nodiscard]] bool settle(const Play& play, double limit = 60.0);
    // Settles and checks: count at zero and never below, the views agree.
    void expectAtRest(const Play& play, const std::string& when);

    std::unique_ptr<engine::testing::Harness> harness_;
};

}  // namespace vantile::viewtest
