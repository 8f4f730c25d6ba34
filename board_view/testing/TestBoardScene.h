#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board_view/BoardScene.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Scene;
namespace testing {
class Harness;
}
}  // namespace engine

namespace vantile {

class GameBoard;

// A scene for a game board where no game scene exists (tests, tools, benchmarks): the
// board's pictures go straight into an engine scene, the count of running animations
// resumes the settle chain (settleChain) as the game scene does, and everything the board
// reports is recorded. When the chain ends, a board without candidates is shuffled, as
// the game scene does after a settle. Goals are optional: a kind with a goal is wanted
// (toCollect gives its icon) while its count is above zero.
class TestBoardScene : public BoardScene {
public:
    // What the board reported through collect().
    struct Collect {
        int kind = 0;
        bool removed = false;
    };

    explicit TestBoardScene(engine::Scene* scene);
    ~TestBoardScene() override;
    TestBoardScene(const TestBoardScene&) = delete;
    TestBoardScene& operator=(const TestBoardScene&) = delete;

    engine::Node* boardNode() override;
    void countUp() override;
    void countDown(Settle from) override;
    void collect(int kind, bool removed) override;
    engine::Node* toCollect(int kind) override;
    // Records the name; plays nothing.
    void playSound(const std::string& name) override;

    // The board whose settle chain the count resumes (null: none).
    void attach(Board* board) { board_ = board; }
    // A goal: `count` items of `kind` wanted, flying to an icon node at `at`.
    void setGoal(int kind, int count, const engine::Vec2& at);
    [[nodiscard]] int goalLeft(int kind) const;

    [[nodiscard]] engine::Scene* scene() const { return scene_; }
    // The count of running animations, and the lowest it ever went (below 0 is a fault).
    [[nodiscard]] int pending() const { return pending_; }
    [[nodiscard]] int lowest() const { return lowest_; }
    [[nodiscard]] int ups() const { return ups_; }
    [[nodiscard]] int downs() const { return downs_; }
    // Times the chain ran to its end (the game scene's done step).
    [[nodiscard]] int settles() const { return settles_; }
    [[nodiscard]] int shuffles() const { return shuffles_; }
    [[nodiscard]] const std::vector<Collect>& collects() const { return collects_; }
    [[nodiscard]] const std::vector<std::string>& sounds() const { return sounds_; }
    [[nodiscard]] int soundCount(const std::string& name) const;
    void clearRecords();
    // Whether a settled board without candidates is shuffled (default true).
    void setShuffleWhenStuck(bool shuffle) { shuffleWhenStuck_ = shuffle; }
    // Called every time the chain ends (after the shuffle check).
    std::function<void()> onSettled;

private:
    engine::RefPtr<engine::Scene> scene_;
    Board* board_ = nullptr;
    int pending_ = 0;
    int lowest_ = 0;
    int ups_ = 0;
    int downs_ = 0;
    int settles_ = 0;
    int shuffles_ = 0;
    bool shuffleWhenStuck_ = true;
    std::vector<Collect> collects_;
    std::vector<std::string> sounds_;
    std::map<int, std::pair<int, engine::RefPtr<engine::Node>>> goals_;  // kind -> left, icon
};

// Steps the harness frame by frame until the scene's count is back at zero and stays
// there for one more frame (a settle that shuffled keeps going), at most `limit` seconds
// of virtual time. True when the board came to rest.
bool runUntilSettled(engine::testing::Harness& harness, const TestBoardScene& scene,
                     double limit = 60.0);

}  // namespace vantile
