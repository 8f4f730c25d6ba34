// Whole sequences on the virtual clock, driven by the real rules: a swap with its
// matches, falls and refills; a refused swap; a power-up chain; magic swaps; a shuffle;
// walkers; growth; a hidden item revealed. After every settle the views must agree with
// the rules and the count must be back at zero, never having gone below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ViewFixture.h"
#include "board_view/GameBlocker.h"
#include "board_view/GameHidden.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Config.h"

namespace vantile::viewtest {

namespace {

class Sequence : public ViewTest {};

// Row y = 4 gets two kind-3 pieces at x 0 and 1; the kind-3 piece at (2, 5) swapped down
// into (2, 4) completes the row. Extra cells are laid over it.
std::string swapGrid(const std::vector<std::pair<Coords, std::string>>& extra = {}) {
    std::vector<std::pair<Coords, std::string>> cells = {{{0, 4}, "3"}, {{1, 4}, "3"}};
    cells.insert(cells.end(), extra.begin(), extra.end());
    return quietGrid(cells);
}
const Coords kSwapA{2, 4};
const Coords kSwapB{2, 5};

int collectsOf(const TestBoardScene& view, int kind, bool removed) {
    int n = 0;
    for (const auto& r : view.collects()) n += r.kind == kind && r.removed == removed;
    return n;
}

// Rays are the sprites at the line depth hanging from their left end.
std::vector<engine::Node*> rays(engine::Node* layer) {
    std::vector<engine::Node*> found;
    const int depth = Config::get()->lineExplosionIndex;
    for (const auto& child : layer->getChildren())
        if (child->getLocalZOrder() == depth && child->getAnchorPoint() == engine::Vec2(0, 0.5f))
            found.push_back(child);
    return found;
}

}  // namespace

TEST_F(Sequence, ASwapMatchesFallsAndRefillsToRest) {
    Play play(levelText(swapGrid()));
    show(play);
    CandidateList candidates;
    play.board->getCandidates(candidates);
    ASSERT_NE(std::find(candidates.begin(), candidates.end(), Candidate{kSwapA, kSwapB}),
              candidates.end());
    GameObject* down = play.piece(kSwapB);
    ASSERT_TRUE(play.board->swap(kSwapA, kSwapB));
    // Both pictures travel for 0.1 s; the rules traded the pieces at once.
    EXPECT_EQ(play.piece(kSwapA), down);
    EXPECT_EQ(play.view->pending(), 2);
    harness_->advance(0.05);
    EXPECT_NEAR(down->node()->getPosition().y, (cellCentre(kSwapA).y + cellCentre(kSwapB).y) / 2,
                2.0f);
    harness_->advance(0.06);
    // The swap's end settled from match: three pieces are leaving, the sound played.
    EXPECT_EQ(collectsOf(*play.view, 3, true), 0);
    EXPECT_EQ(play.view->soundCount("match"), 1);
    EXPECT_EQ(play.view->pending(), 3);
    EXPECT_EQ(play.board->at(0, 4).object, nullptr);
    harness_->advance(0.31);
    EXPECT_EQ(collectsOf(*play.view, 3, true), 3);
    // Columns 0 to 2 are falling; new pieces come in from the row above the board.
    EXPECT_GE(play.view->pending(), 3);
    expectAtRest(play, "after the swap");
    EXPECT_GE(play.view->settles(), 1);
    for (int x = 0; x < 3; ++x) EXPECT_NE(play.board->at(x, 8).object, nullptr);
}

TEST_F(Sequence, MatchedPiecesFadeInPlaceOrFlyIntoTheNewPowerUp) {
    // A row of three at the top fades where it stands; a row of four flies into its
    // vertical line piece, born at the second cell from the left.
    using Cells = std::vector<std::pair<Coords, std::string>>;
    struct Case {
        Cells cells;    // (0, 8) is a kind-2 piece already
        Coords target;  // (-1, -1): none
    };
    const Case cases[] = {
        {Cells{{{1, 8}, "2"}, {{2, 8}, "2"}}, Coords{-1, -1}},
        {Cells{{{1, 8}, "2"}, {{2, 8}, "2"}, {{3, 8}, "2"}}, Coords{1, 8}},
    };
    for (const Case& c : cases) {
        Play play(levelText(quietGrid(c.cells)));
        show(play);
        std::vector<std::pair<GameObject*, Coords>> leaving;
        for (int x = 0; x < 4; ++x)
            if (play.board->at(x, 8).object->kind == 2 && Coords{x, 8} != c.target)
                leaving.emplace_back(play.piece({x, 8}), Coords{x, 8});
        engine::RefPtr<engine::Node> first = leaving.front().first->node();
        ASSERT_TRUE(play.board->match());
        harness_->advance(0.15);
        const engine::Vec2 at = first->getPosition();
        EXPECT_GT(first->getRotation(), 20.0f);
        EXPECT_LT(first->getOpacity(), 200);
        if (c.target.x < 0) {
            EXPECT_EQ(at, cellCentre(leaving.front().second));
        } else {
            EXPECT_NEAR(at.x, (cellCentre(leaving.front().second).x + cellCentre(c.target).x) / 2,
                        2.0f);
        }
        expectAtRest(play, c.target.x < 0 ? "row of three" : "row of four");
    }
}

TEST_F(Sequence, AHintShakeWigglesAndCountsNothing) {
    Play play(levelText(quietGrid()));
    show(play);
    GameObject* piece = play.piece({4, 4});
    piece->shake(0.4f);
    EXPECT_EQ(play.view->pending(), 0);
    harness_->advance(0.1);
    EXPECT_GT(std::fabs(piece->node()->getRotation()), 10.0f);
    harness_->advance(0.32);
    EXPECT_NEAR(piece->node()->getRotation(), 0.0f, 1e-3f);
    expectAtRest(play, "after a shake");
    EXPECT_EQ(play.view->ups(), 0);
}

TEST_F(Sequence, ARefusedSwapGoesThereAndBackAndSettlesNothing) {
    Play play(levelText(quietGrid()));
    show(play);
    const Coords a{4, 4}, b{5, 4};
    GameObject* pa = play.piece(a);
    GameObject* pb = play.piece(b);
    for (int round = 0; round < 2; ++round) {
        pa->noSwap(pb);
        EXPECT_EQ(play.view->pending(), 2);
        harness_->advance(0.1);
        EXPECT_NEAR(pa->node()->getPosition().x, cellCentre(b).x, 2.0f);
        ASSERT_TRUE(settle(play, 0.5));
        EXPECT_EQ(pa->node()->getPosition(), cellCentre(a));
        EXPECT_EQ(pb->node()->getPosition(), cellCentre(b));
    }
    EXPECT_EQ(play.view->pending(), 0);
    EXPECT_EQ(play.view->ups(), 4);
    EXPECT_EQ(play.view->downs(), 4);
    EXPECT_EQ(play.view->settles(), 0);
    EXPECT_EQ(play.piece(a), pa);
    expectAtRest(play, "after two refused swaps");
}

TEST_F(Sequence, APowerUpChainFiresLinesWithTheirEffects) {
    // The row completed by the swap holds a vertical line piece, whose column holds a
    // horizontal one: both fire in one explosion.
    Play play(levelText(swapGrid({{{0, 4}, "3/v"}, {{0, 7}, "2/h"}})));
    show(play);
    ASSERT_TRUE(play.board->swap(kSwapA, kSwapB));
    harness_->advance(0.11);
    EXPECT_EQ(play.view->soundCount("powerup_line"), 2);
    const auto lines = showing(play.scene, "vfx_line1.png");
    ASSERT_EQ(lines.size(), 4u);
    std::vector<float> turns;
    for (engine::Node* line : lines) {
        turns.push_back(line->getRotation());
        EXPECT_EQ(line->getLocalZOrder(), Config::get()->lineExplosionIndex);
        EXPECT_EQ(line->getAnchorPoint(), engine::Vec2(1, 0.5f));
    }
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(turns, (std::vector<float>{-270, -180, -90, 0}));
    // Column 0 and row 7 went, minus the two cells they share.
    EXPECT_EQ(play.view->pending(), 9 + 9 - 1 + 2);
    const float d = Config::get()->lineExplosionDuration;
    harness_->advance(d + 0.02);
    EXPECT_EQ(countShowing(play.scene, "vfx_line1.png"), 0);
    expectAtRest(play, "after the chain");
}

TEST_F(Sequence, ABombGoesOffWithItsEightFrames) {
    Play play(levelText(quietGrid()));
    show(play);
    play.board->booster({4, 4}, PowerUp::Bomb);
    EXPECT_EQ(play.view->soundCount("bomb"), 1);
    const auto bombs = showing(play.scene, "vfx_bomb_01.png");
    ASSERT_EQ(bombs.size(), 1u);
    engine::Node* bomb = bombs.front();
    EXPECT_EQ(bomb->getPosition(), cellCentre({4, 4}));
    EXPECT_EQ(bomb->getLocalZOrder(), Config::get()->bombExplosionIndex);
    const float d = Config::get()->bombExplosionDuration;
    harness_->advance(d * 4.5 / 8);
    EXPECT_TRUE(showsFrame(bomb, "vfx_bomb_05.png"));
    harness_->advance(d * 3.5 / 8 + 0.02);
    EXPECT_EQ(bomb->getParent(), nullptr);
    expectAtRest(play, "after the bomb");
}

TEST_F(Sequence, AMagicSwapDrawsARayPerTargetAndSwapsOnceASecondLater) {
    // The magic piece at (4, 4) beside a kind-4 piece; one kind-4 piece sits under a
    // blocker and is no target.
    Play play(levelText(quietGrid({{{4, 4}, "10"}, {{3, 5}, "21/4"}})));
    show(play);
    int targets = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            targets += play.board->at(x, y).object && !play.board->at(x, y).blocker &&
                       play.board->at(x, y).object->kind == 4;
    ASSERT_GT(targets, 10);
    GameObject* magic = play.piece({4, 4});
    ASSERT_TRUE(play.board->swap({4, 4}, {5, 4}));
    EXPECT_EQ(play.view->soundCount("magic"), 1);
    EXPECT_EQ(static_cast<int>(rays(play.scene).size()), targets);
    EXPECT_EQ(countShowing(play.scene, "vfx_magic_glow.png"), targets);
    // Every ray starts at the magic piece and points at its target.
    for (engine::Node* ray : rays(play.scene)) EXPECT_EQ(ray->getPosition(), cellCentre({4, 4}));
    // Nothing changes on the board for one second, and input stays closed.
    EXPECT_EQ(play.view->pending(), 1);
    harness_->advance(0.99);
    EXPECT_EQ(play.piece({4, 4}), magic);
    EXPECT_TRUE(play.board->magicPending());
    EXPECT_TRUE(play.view->collects().empty());
    // Fully grown, each ray reaches its target.
    for (engine::Node* ray : rays(play.scene)) {
        const float length = ray->getContentSize().width * ray->getScaleX();
        const float angle = engine::degreesToRadians(-ray->getRotation());
        const engine::Vec2 end =
            ray->getPosition() + engine::Vec2(std::cos(angle), std::sin(angle)) * length;
        bool onTarget = false;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                onTarget = onTarget || end.distance(cellCentre({x, y})) < 1.0f;
        EXPECT_TRUE(onTarget);
    }
    harness_->advance(0.02);
    EXPECT_FALSE(play.board->magicPending());
    // The rules' swap ran once: the magic piece and every target are leaving.
    EXPECT_EQ(collectsOf(*play.view, 10, true), 0);
    harness_->advance(0.31);
    EXPECT_EQ(collectsOf(*play.view, 10, true), 1);
    EXPECT_EQ(collectsOf(*play.view, 4, true), targets);
    expectAtRest(play, "after the magic swap");
    EXPECT_EQ(collectsOf(*play.view, 10, true), 1);
    EXPECT_TRUE(rays(play.scene).empty());
    EXPECT_GE(play.view->soundCount("match"), targets);
}

TEST_F(Sequence, TwoMagicPiecesSweepTheBoard) {
    Play play(levelText(quietGrid({{{4, 4}, "10"}, {{5, 4}, "10"}, {{0, 0}, "21/1"}})));
    show(play);
    ASSERT_TRUE(play.board->swap({4, 4}, {5, 4}));
    // Every matchable piece without a blocker but the two: 81 - 2 - 1.
    EXPECT_EQ(rays(play.scene).size(), 78u);
    int fromA = 0, fromB = 0;
    for (engine::Node* ray : rays(play.scene)) {
        fromA += ray->getPosition() == cellCentre({4, 4});
        fromB += ray->getPosition() == cellCentre({5, 4});
    }
    EXPECT_EQ(fromA, 39);
    EXPECT_EQ(fromB, 39);
    // The central glow sits between them, above the rays.
    engine::Node* centre = nullptr;
    for (engine::Node* glow : showing(play.scene, "vfx_magic_glow.png"))
        if (glow->getLocalZOrder() == Config::get()->lineExplosionIndex + 1) centre = glow;
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getPosition(), (cellCentre({4, 4}) + cellCentre({5, 4})) * 0.5f);
    harness_->advance(1.01);
    EXPECT_EQ(play.view->pending(), 80);  // 78 pieces and the two magic ones
    expectAtRest(play, "after the double magic");
}

TEST_F(Sequence, AMagicPieceSwappedWithABombTurnsTheColourIntoBombs) {
    Play play(levelText(quietGrid({{{4, 4}, "10"}, {{5, 4}, "4/b"}})));
    show(play);
    ASSERT_TRUE(play.board->swap({4, 4}, {5, 4}));
    harness_->advance(1.01);
    EXPECT_GT(play.view->soundCount("bomb"), 0);
    EXPECT_GT(
        countShowing(play.scene, "vfx_bomb_01.png") + countShowing(play.scene, "vfx_bomb_02.png"),
        1);
    expectAtRest(play, "after the magic bomb");
}

TEST_F(Sequence, AShuffleMovesTheShufflablePiecesOnly) {
    Play play(levelText(quietGrid({{{4, 4}, "7"}, {{6, 6}, "21/2"}})));
    show(play);
    Object* fixed = play.board->at(4, 4).object;
    Object* covered = play.board->at(6, 6).object;
    play.board->shuffle();
    EXPECT_EQ(play.view->pending(), 81 - 2);
    harness_->advance(0.4);
    EXPECT_GT(play.view->pending(), 0);
    expectAtRest(play, "after the shuffle");
    EXPECT_EQ(play.board->at(4, 4).object, fixed);
    EXPECT_EQ(play.board->at(6, 6).object, covered);
}

TEST_F(Sequence, WalkersStepOnceAfterAMoveAndLeaveTheirTrail) {
    struct Case {
        const char* token;
        int kind;
        int leavesPiece;  // the piece left where it stood, or 0
        int leavesTile;   // the tile laid where it stood, or 0
    };
    for (const Case& c : {Case{"15", 15, 1, 0}, Case{"14", 14, 0, 32}}) {
        Play play(levelText(swapGrid({{{6, 6}, c.token}})));
        show(play);
        ASSERT_TRUE(play.board->swap(kSwapA, kSwapB));
        expectAtRest(play, std::string("walker ") + c.token);
        EXPECT_EQ(play.view->soundCount("match"), 1) << c.token;
        // The walker stands on one of its neighbours now.
        Coords at{-1, -1};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (play.board->at(x, y).object && play.board->at(x, y).object->kind == c.kind)
                    at = {x, y};
        EXPECT_EQ(std::abs(at.x - 6) + std::abs(at.y - 6), 1) << c.token;
        if (c.leavesPiece != 0) {
            ASSERT_NE(play.board->at(6, 6).object, nullptr);
            EXPECT_EQ(play.board->at(6, 6).object->kind, c.leavesPiece) << c.token;
        }
        if (c.leavesTile != 0) {
            ASSERT_NE(play.board->at(6, 6).bottom, nullptr) << c.token;
            EXPECT_EQ(play.board->at(6, 6).bottom->kind, c.leavesTile);
        }
        // One step per move: settling again moves nothing.
        play.view->clearRecords();
        play.hit({8, 8});
        expectAtRest(play, std::string("walker ") + c.token + " again");
        EXPECT_EQ(play.board->at(at).object->kind, c.kind);
    }
}

TEST_F(Sequence, GrowingBlockersSpreadOnceAfterAMove) {
    struct Case {
        const char* token;
        bool destroys;
    };
    for (const Case& c : {Case{"27", false}, Case{"26", true}}) {
        Play play(levelText(swapGrid({{{6, 6}, c.token}})));
        show(play);
        ASSERT_TRUE(play.board->swap(kSwapA, kSwapB));
        expectAtRest(play, std::string("growth ") + c.token);
        int grown = 0;
        Coords where{-1, -1};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (play.board->at(x, y).blocker && Coords{x, y} != Coords{6, 6}) {
                    ++grown;
                    where = {x, y};
                }
        ASSERT_EQ(grown, 1) << c.token;
        EXPECT_EQ(play.board->at(where).blocker->kind, std::stoi(c.token));
        EXPECT_FALSE(play.board->at(where).blocker->isUnbreakable());
        EXPECT_EQ(play.board->at(where).object == nullptr, c.destroys) << c.token;
        // The grown blocker breaks like any other: one hit.
        play.hit(where);
        expectAtRest(play, std::string("growth ") + c.token + " broken");
        EXPECT_EQ(play.board->at(where).blocker, nullptr);
    }
}

TEST_F(Sequence, AHiddenItemIsRevealedWhenItsLastTileGoes) {
    const auto tile = [](int x, int y) { return std::to_string(quiet(x, y)) + "/31/41a"; };
    Play play(
        levelText(quietGrid({{{3, 1}, tile(3, 1)}, {{4, 1}, tile(4, 1)}, {{6, 1}, tile(6, 1)}}),
                  "1 1 2 1 3 1 4 1 5 1", "41 1"));
    show(play);
    ASSERT_EQ(play.board->hiddenItems().size(), 1u);
    const GameHidden& item = *play.board->hiddenItems()[0];
    EXPECT_EQ(item.count, 3);
    play.view->setGoal(41, 1, engine::Vec2(800, 2600));
    // The bomb takes two of the three tiles; the item stays buried.
    play.board->booster({3, 1}, PowerUp::Bomb);
    expectAtRest(play, "two tiles gone");
    EXPECT_FALSE(item.isGone());
    EXPECT_EQ(item.count, 1);
    EXPECT_EQ(collectsOf(*play.view, 41, true), 0);
    // The last one reveals it: it flies to its goal.
    play.hit({6, 1});
    EXPECT_TRUE(item.isGone());
    EXPECT_EQ(countShowing(play.scene, "icon_41.png"), 1);
    expectAtRest(play, "the item revealed");
    EXPECT_EQ(collectsOf(*play.view, 41, true), 1);
    EXPECT_EQ(collectsOf(*play.view, 31, true), 3);
    EXPECT_EQ(play.view->goalLeft(41), 0);
}

}  // namespace vantile::viewtest
