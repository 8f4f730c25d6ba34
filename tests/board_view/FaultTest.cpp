// Bad input and faults: art missing from the assets, the board destroyed in the middle of
// a cascade or of a magic swap, and the settle chain's rules for operations that start
// animations (or do not).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "ViewFixture.h"
#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board_view/SettleChain.h"
#include "engine/core/FileUtils.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

namespace vantile::viewtest {

namespace {

namespace fs = std::filesystem;

// Puts the board through missing art and early destruction, and pins down the order in which
// settleChain runs the board's operations. The Fault tests play real boards on the harness clock:
// a swap starts animations, time is advanced or the board settles, and the view's records and the
// log tell what happened. They change frame and skeleton caches and search paths shared by the
// whole process, so TearDown has to put these back. The SettleChain tests need no scene: a
// scripted board returns prepared results, notes the calls and plays the busy scene through a
// flag.
class Fault : public ViewTest {
protected:
    // GoogleTest runs this even when a failed ASSERT has left the test body early, so the shared
    // state is restored on that path too.
    void TearDown() override {
        // Frames taken out and search paths changed here must not reach other tests.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::SkeletonAnimation::purgeCache();
        engine::FileUtils::getInstance()->resetSearchPaths();
        ViewTest::TearDown();
    }
};

// The two kind-3 pieces at (0, 4) and (1, 4) and the swap (2, 4) with (2, 5) complete a row.
std::string swapGrid(const std::vector<std::pair<Coords, std::string>>& extra = {}) {
    std::vector<std::pair<Coords, std::string>> cells = {{{0, 4}, "3"}, {{1, 4}, "3"}};
    // The extra cells follow the two fixed ones, and the mid-cascade test lists (0, 4) a second
    // time as "3/v", so the order of the list matters.
    cells.insert(cells.end(), extra.begin(), extra.end());
    return quietGrid(cells);
}

}  // namespace

TEST_F(Fault, AMissingFrameShowsNothingLogsOnceAndPlayGoesOn) {
    // Loaded first, then the piece frame of kind 3 taken out.
    Play loaded(levelText(quietGrid()));
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("obj_03.png");
    // The capture starts before the second Play is built, because the missing frame is logged
    // while its pieces get their pictures.
    engine::testing::LogCapture log;
    Play play(levelText(swapGrid()));
    show(play);
    // The grid holds at least two kind-3 pieces, so a single line means that the miss is not
    // logged again for each piece.
    EXPECT_EQ(log.count("obj_03.png"), 1);
    // A kind-3 piece is an empty sprite that still takes part in everything.
    GameObject* three = play.piece({0, 4});
    auto* sprite = dynamic_cast<engine::Sprite*>(three->node());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    ASSERT_TRUE(play.board->swap({2, 4}, {2, 5}));
    expectAtRest(play, "with kind 3 missing");
    int threes = 0;
    for (const auto& r : play.view->collects()) threes += r.kind == 3;
    // The swap completes a row of three. Later falls may happen to collect more of them, so this
    // is a lower bound.
    EXPECT_GE(threes, 3);
    EXPECT_EQ(log.count("obj_03.png"), 1);
}

TEST_F(Fault, AMissingSkeletonShowsNothingLogsOnceAndTheWalkerStillWalks) {
    // The assets as generated, but without the skeleton of walker 15.
    engine::testing::TempDir dir("vantile-board-view");
    const fs::path from = VANTILE_GENERATED_ASSETS_DIR;
    fs::create_directories(fs::path(dir.path()) / "items" / "animations");
    for (const char* f : {"items/items.plist", "items/items.png"})
        fs::create_symlink(from / f, fs::path(dir.path()) / f);
    fs::create_directory_symlink(from / "vfx", fs::path(dir.path()) / "vfx");
    for (const auto& entry : fs::directory_iterator(from / "items" / "animations")) {
        // stem() drops the extension, so files named obj_15 are left out whatever their type.
        if (entry.path().stem() == "obj_15") continue;
        fs::create_symlink(entry.path(),
                           fs::path(dir.path()) / "items" / "animations" / entry.path().filename());
    }
    // The caches are emptied before the search path changes; a skeleton loaded by an earlier test
    // would otherwise still be found in memory.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::SkeletonAnimation::purgeCache();
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    engine::testing::LogCapture log;
    Play play(levelText(swapGrid({{{6, 6}, "15"}, {{7, 1}, "15"}})));
    show(play);
    EXPECT_EQ(log.count("obj_15"), 1);
    EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(play.piece({6, 6})->node()), nullptr);
    ASSERT_TRUE(play.board->swap({2, 4}, {2, 5}));
    ASSERT_TRUE(settle(play));
    EXPECT_EQ(play.view->pending(), 0);
    EXPECT_GE(play.view->lowest(), 0);
    // Both walkers took their step.
    EXPECT_EQ(play.board->at(6, 6).object->kind, 1);
    // A kind-15 walker leaves a kind-1 piece in the cell it steps from, so kind 1 at the old place
    // shows that it moved.
    EXPECT_EQ(play.board->at(7, 1).object->kind, 1);
    EXPECT_EQ(log.count("obj_15"), 1);
}

TEST_F(Fault, DestroyingTheBoardMidCascadeFreesEveryViewAndNothingCallsBack) {
    Play play(levelText(swapGrid({{{0, 4}, "3/v"}, {{0, 7}, "2/h"}})));
    show(play);
    ASSERT_TRUE(play.board->swap({2, 4}, {2, 5}));
    harness_->advance(0.25);
    ASSERT_GT(play.view->pending(), 0);
    // The pictures: the board's in the scene, the pieces in their layer (one of them).
    ASSERT_GT(play.scene->getChildrenCount() + play.board->pieceLayer()->getChildrenCount(),
              81u * 2);
    const int downs = play.view->downs();
    const std::size_t collects = play.view->collects().size();
    const std::size_t sounds = play.view->sounds().size();
    play.view->attach(nullptr);
    play.board.reset();
    EXPECT_EQ(play.scene->getChildrenCount(), 0u);
    harness_->advance(3.0);
    EXPECT_EQ(play.view->downs(), downs);
    EXPECT_EQ(play.view->collects().size(), collects);
    EXPECT_EQ(play.view->sounds().size(), sounds);
}

TEST_F(Fault, DestroyingTheBoardDuringAMagicSwapCancelsTheSwap) {
    Play play(levelText(quietGrid({{{4, 4}, "10"}})));
    show(play);
    ASSERT_TRUE(play.board->swap({4, 4}, {5, 4}));
    harness_->advance(0.5);
    // swap() has already returned true, but its effect is still waiting. Without this check the
    // test could pass on a swap that was already over.
    ASSERT_TRUE(play.board->magicPending());
    play.view->attach(nullptr);
    play.board.reset();
    EXPECT_EQ(play.scene->getChildrenCount(), 0u);
    harness_->advance(2.0);
    EXPECT_TRUE(play.view->collects().empty());
    EXPECT_EQ(play.view->downs(), 0);
}

namespace {

// A headless board whose four settle operations are scripted: each returns what the
// script says and may leave the "scene" busy.
class ScriptedBoard : public GenBoard {
public:
    struct Step {
        bool result = false;
        bool startsAnimation = false;
    };
    std::vector<std::string> calls;
    std::function<Step(const std::string&, int)> script;  // op name, call number
    bool busy = false;

    bool down() override { return run("down"); }
    bool match() override { return run("match"); }
    bool walk() override { return run("walk"); }
    bool grow() override { return run("grow"); }

private:
    bool run(const std::string& op) {
        // The call is noted before the script is asked, so the call number passed to it starts at
        // 1.
        calls.push_back(op);
        const Step s = script(op, static_cast<int>(calls.size()));
        // Once set, busy stays set; a case that needs an idle scene again needs a new board.
        busy = busy || s.startsAnimation;
        return s.result;
    }
};

}  // namespace

TEST(SettleChain, RunsEachStepOnlyWhileNothingBeforeItStartedAnAnimation) {
    using Settle = BoardScene::Settle;
    using Step = ScriptedBoard::Step;
    struct Case {
        const char* name;
        Settle from;
        std::function<Step(const std::string&, int)> script;
        std::vector<std::string> calls;
        bool settled;
    };
    const Case cases[] = {
        {"nothing to do from down",
         Settle::FromDown,
         [](const std::string&, int) { return Step{}; },
         {"down", "match", "walk", "grow"},
         true},
        {"a swap resumes at match",
         Settle::FromMatch,
         [](const std::string&, int) { return Step{}; },
         {"match", "walk", "grow"},
         true},
        {"a refused swap resumes nothing",
         Settle::None,
         [](const std::string&, int) { return Step{}; },
         {},
         false},
        {"falls start animations",
         Settle::FromDown,
         [](const std::string& op, int) {
             return Step{op == "down", op == "down"};
         },
         {"down"},
         false},
        {"a match that only cracked a blocker still waits for the crack",
         Settle::FromDown,
         [](const std::string& op, int) {
             // The result is false and only the animation is reported. The chain still stops after
             // match, so it has to ask the busy check and not rely on results alone.
             return Step{false, op == "match"};
         },
         {"down", "match"},
         false},
        {"a change without pictures starts again from down",
         Settle::FromDown,
         [](const std::string& op, int n) {
             // Call 2 is the first match: it reports a change with nothing moving, so the chain
             // goes back to down. The second match is call 4, returns false, and lets walk and
             // grow follow.
             return Step{op == "match" && n == 2, false};
         },
         {"down", "match", "down", "match", "walk", "grow"},
         true},
        {"grow never starts another round",
         Settle::FromDown,
         [](const std::string& op, int) {
             return Step{op == "grow", false};
         },
         {"down", "match", "walk", "grow"},
         true},
    };
    for (const Case& c : cases) {
        ScriptedBoard board;
        board.script = c.script;
        // The result is true when the chain ran to its end and false when it stopped for an
        // animation or had nothing to resume.
        const bool settled = settleChain(board, c.from, [&board] { return board.busy; });
        EXPECT_EQ(settled, c.settled) << c.name;
        EXPECT_EQ(board.calls, c.calls) << c.name;
    }
}

TEST(SettleChain, ABoardThatNeverStopsChangingIsGivenUpWithOneLine) {
    ScriptedBoard board;
    board.script = [](const std::string&, int) { return ScriptedBoard::Step{true, false}; };
    engine::testing::LogCapture log;
    // Every operation reports a change and the scene is never busy, so only the step limit ends
    // the chain. It counts single operations, not rounds, and giving up still returns true.
    EXPECT_TRUE(settleChain(board, BoardScene::Settle::FromDown, [] { return false; }));
    EXPECT_EQ(static_cast<int>(board.calls.size()), kSettleChainMaxSteps);
    EXPECT_EQ(log.count("BOARD_VIEW:"), 1);
}

// The headless settle loop (settle, the look-ahead's) and the animated chain read one
// order. Driven by the same scripts, with no animation ever starting, both make the same
// calls in the same order; a change to either loop alone breaks this.
TEST(SettleChain, RunsTheStepsOfTheHeadlessSettleLoop) {
    std::mt19937 gen(29);
    const std::string ops[] = {"down", "match", "walk", "grow"};
    int restarts = 0;
    for (int i = 0; i < 200; ++i) {
        // Each operation acts on a few of its calls, chosen at random; every script ends
        // (a call beyond the chosen ones does nothing).
        std::map<std::string, std::set<int>> acts;
        for (const std::string& op : ops) {
            acts[op];
            for (int n = 0; n < 3; ++n) {
                if (gen() % 2 == 0) acts[op].insert(static_cast<int>(gen() % 6));
            }
        }
        auto scriptOf = [acts] {
            auto seen = std::make_shared<std::map<std::string, int>>();
            return [acts, seen](const std::string& op, int) {
                const int nth = (*seen)[op]++;
                return ScriptedBoard::Step{acts.at(op).count(nth) > 0, false};
            };
        };
        ScriptedBoard headless;
        headless.script = scriptOf();
        CandidateList none;
        settle(headless, false, none);
        ScriptedBoard animated;
        animated.script = scriptOf();
        EXPECT_TRUE(settleChain(animated, BoardScene::Settle::FromDown, [] { return false; }));
        ASSERT_EQ(animated.calls, headless.calls) << "script " << i;
        restarts += static_cast<int>(headless.calls.size()) > 4 ? 1 : 0;
    }
    EXPECT_GT(restarts, 100);  // the scripts really made the loops go round
}

}  // namespace vantile::viewtest
