// Building the board from a level: the base sprites and arrows, the pictures of pieces,
// blockers, tiles and hidden items, items that start cracked, and how cracks and
// collections show and report.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "board/GenBoard.h"
#include "board_view/GameBlocker.h"
#include "board_view/GameBottom.h"
#include "board_view/GameHidden.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace vantile::viewtest {

namespace {

class Build : public ViewTest {};

}  // namespace

// Each case plays a level with its own goals and grid and counts the arrow pictures in the scene.
// The board is nine columns wide with row 0 at the bottom, so nine arrows is the most a level can
// show.
TEST_F(Build, ArrowsOnlyUnderEnabledBottomCellsAndOnlyForKind51Goals) {
    struct Case {
        const char* goals;
        std::vector<std::pair<Coords, std::string>> cells;
        int arrows;
    };
    // First case: three "." cells in row 0 leave 9 - 3 = 6 arrows. Second: 51 is one goal among
    // others and the bottom row is whole, so 9. Third: a kind-51 piece lies on the board but no
    // goal asks for it, so 0; the goal decides, not the piece.
    const Case cases[] = {
        {"51 2", {{{0, 0}, "."}, {{3, 0}, "."}, {{8, 0}, "."}, {{4, 8}, "51"}}, 6},
        {"51 1 2 10", {{{4, 8}, "51"}}, 9},
        {"2 10", {{{0, 0}, "."}, {{4, 8}, "51"}}, 0},
    };
    for (const Case& c : cases) {
        Play play(levelText(quietGrid(c.cells), "1 1 2 1 3 1 4 1 5 1", c.goals));
        show(play);
        EXPECT_EQ(countShowing(play.scene, "arrow_down.png"), c.arrows) << c.goals;
        // The check knows where arrows belong: under every enabled bottom cell, nowhere else.
        for (const std::string& p : play.disagreements()) ADD_FAILURE() << c.goals << ": " << p;
    }
}

TEST_F(Build, PiecesShowTheirKindPowerUpAndMark) {
    Play play(levelText(quietGrid({{{1, 1}, "5/b"},
                                   {{2, 1}, "5/v"},
                                   {{3, 1}, "5/h"},
                                   {{4, 1}, "5/x"},
                                   {{5, 1}, "10"},
                                   {{6, 1}, "15"},
                                   {{7, 1}, "51"}})));
    show(play);
    struct Case {
        Coords cell;
        const char* frame;
        const char* mark;
    };
    // A bomb has a picture of its own, while the line and cross power-ups keep the plain picture
    // of their kind and carry one child sprite as the mark. Kind 10 has its own picture and no
    // mark.
    const Case cases[] = {{{1, 1}, "obj_05_b.png", nullptr},
                          {{2, 1}, "obj_05.png", "obj_vertical.png"},
                          {{3, 1}, "obj_05.png", "obj_horizontal.png"},
                          {{4, 1}, "obj_05.png", "obj_cross.png"},
                          {{5, 1}, "obj_10.png", nullptr}};
    for (const Case& c : cases) {
        GameObject* piece = play.piece(c.cell);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(showsFrame(piece->node(), c.frame)) << c.frame;
        const auto& children = piece->node()->getChildren();
        if (c.mark == nullptr) {
            EXPECT_TRUE(children.empty()) << c.frame;
        } else {
            // This must be an ASSERT: front() on an empty list is undefined, so the test has to
            // stop here when the mark is missing.
            ASSERT_EQ(children.size(), 1u) << c.mark;
            EXPECT_TRUE(showsFrame(children.front(), c.mark)) << c.mark;
        }
    }
    // Walkers and kind 51 are skeletons playing "animation", never with a mark.
    for (const Coords c : {Coords{6, 1}, Coords{7, 1}}) {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(play.piece(c)->node());
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->getCurrentAnimationName(0), "animation");
        EXPECT_TRUE(skeleton->getChildren().empty());
    }
    EXPECT_TRUE(play.piece({6, 1})->isWalkable());
    for (const std::string& p : play.disagreements()) ADD_FAILURE() << p;
}

// The alien piece is put in by hand after the board is shown. The old piece is taken out of the
// cell and removed before the new one goes in, so the cell never holds two. The closing check then
// confirms that board and pictures still agree after such an exchange.
TEST_F(Build, AnAlienPieceShowsItsAlienPicture) {
    Play play(levelText(quietGrid()));
    show(play);
    Board::ObjectDesc desc;
    desc.kind = 3;
    desc.alien = true;
    Object* alien = play.board->makeObject({4, 4}, desc);
    play.board->takeObject({4, 4})->removed();
    play.board->putObject({4, 4}, alien);
    EXPECT_TRUE(showsFrame(play.piece({4, 4})->node(), "obj_03_alien.png"));
    for (const std::string& p : play.disagreements()) ADD_FAILURE() << p;
}

// The row runs from (2, 4) to (6, 4), so the magic piece is expected in its middle, at (4, 4).
// match() is called directly and no time passes before the checks, so they see the board just
// after the match; only expectAtRest at the end lets the animations finish.
TEST_F(Build, AMagicPieceBornFromARowOfFiveIsKind10) {
    Play play(levelText(
        quietGrid({{{2, 4}, "3"}, {{3, 4}, "3"}, {{4, 4}, "3"}, {{5, 4}, "3"}, {{6, 4}, "3"}})));
    show(play);
    ASSERT_TRUE(play.board->match());
    GameObject* magic = play.piece({4, 4});
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->kind, 10);
    EXPECT_EQ(magic->powerUp, PowerUp::Type);
    EXPECT_TRUE(magic->isUnbreakable());
    EXPECT_TRUE(showsFrame(magic->node(), "obj_10.png"));
    // The four others fly into it while they fade.
    EXPECT_EQ(play.view->pending(), 5);
    expectAtRest(play, "after the row of five");
}

// The stage in a frame name goes up as the layers go down. Every case is hit once per entry in
// stages, which must only crack it, and then once more, which must collect it; stages therefore
// holds layers - 1 entries.
TEST_F(Build, StagedItemsStartCrackedAndShowEveryStage) {
    struct Case {
        const char* token;
        bool bottom;
        int kind;
        int layers;               // at the start
        std::vector<int> stages;  // shown after each crack
    };
    // "2/34#2" starts with 2 of 3 layers, so its start stage is 3 - 2 + 1 = 2 and one crack brings
    // it to 3. Plain "2/34" has all 3 layers, starts at stage 1 and shows 2 and 3. "2/35#2" starts
    // with 3 of 4 layers, again at stage 2.
    const Case cases[] = {
        {"2/34#2", true, 34, 2, {3}},    {"2/34", true, 34, 3, {2, 3}},
        {"2/35#2", true, 35, 3, {3, 4}}, {"25", false, 25, 5, {2, 3, 4, 5}},
        {"22#3", false, 22, 1, {}},      {"21", false, 21, 1, {}},
    };
    for (const Case& c : cases) {
        Play play(levelText(quietGrid({{{4, 4}, c.token}})));
        show(play);
        // A reference into the live board, not a copy: the checks after each hit read the current
        // layers and pointers through it.
        const Board::Cell& cell = play.board->at(4, 4);
        auto frameOf = [&c](int stage) {
            char name[32];
            std::snprintf(name, sizeof name, "obj_%02d_%02d.png", c.kind, stage);
            return std::string(name);
        };
        engine::Node* node = c.bottom ? dynamic_cast<GameBottom*>(cell.bottom)->node()
                                      : dynamic_cast<GameBlocker*>(cell.blocker)->node();
        EXPECT_EQ(c.bottom ? cell.bottom->layers : cell.blocker->layers, c.layers) << c.token;
        const int startStage = levelLayers(c.kind, c.bottom) - c.layers + 1;
        // Only kinds with more than one layer are checked for a numbered stage picture at the
        // start.
        if (levelLayers(c.kind, c.bottom) > 1) {
            EXPECT_TRUE(showsFrame(node, frameOf(startStage))) << c.token;
        }
        for (int stage : c.stages) {
            // Cleared before every hit, so that the count of cracks below belongs to this hit
            // alone.
            play.view->clearRecords();
            play.hit({4, 4});
            expectAtRest(play, std::string(c.token) + " cracked");
            // The node is fetched again from the cell after each hit, so the check does not depend
            // on the item keeping the same node when it cracks.
            node = c.bottom ? dynamic_cast<GameBottom*>(cell.bottom)->node()
                            : dynamic_cast<GameBlocker*>(cell.blocker)->node();
            EXPECT_TRUE(showsFrame(node, frameOf(stage))) << c.token << " stage " << stage;
            int cracks = 0;
            for (const auto& r : play.view->collects()) {
                if (r.kind != c.kind) continue;  // the piece on a tile goes with each hit
                EXPECT_FALSE(r.removed) << c.token;
                ++cracks;
            }
            EXPECT_EQ(cracks, 1) << c.token;
        }
        // The last hit collects it, without a crack report.
        play.view->clearRecords();
        play.hit({4, 4});
        // The cast gives both branches of the conditional one pointer type, since tiles and
        // blockers are different classes.
        EXPECT_EQ(c.bottom ? cell.bottom : static_cast<Collectable*>(cell.blocker), nullptr);
        expectAtRest(play, std::string(c.token) + " collected");
        bool collectedOnce = false;
        for (const auto& r : play.view->collects()) {
            if (r.kind != c.kind) continue;
            EXPECT_TRUE(r.removed) << c.token;
            EXPECT_FALSE(collectedOnce) << c.token;
            collectedOnce = true;
        }
        EXPECT_TRUE(collectedOnce) << c.token;
    }
}

// "55" begins at stage 1 and takes four cracks to reach stage 5, "55#3" begins at 3 and takes two.
// The loop stops at one layer, so the blocker is never collected and the skeleton pointer fetched
// once at the start serves for every stage.
TEST_F(Build, TheStagedSkeletonBlockerPlaysItsStageAnimations) {
    for (const char* token : {"55", "55#3"}) {
        Play play(levelText(quietGrid({{{4, 4}, token}})));
        show(play);
        auto* blocker = dynamic_cast<GameBlocker*>(play.board->at(4, 4).blocker);
        ASSERT_NE(blocker, nullptr);
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(blocker->node());
        ASSERT_NE(skeleton, nullptr);
        int stage = std::string(token) == "55" ? 1 : 3;
        EXPECT_EQ(skeleton->getCurrentAnimationName(0), GameBlocker::stageAnimation(stage));
        while (play.board->at(4, 4).blocker != nullptr &&
               play.board->at(4, 4).blocker->layers > 1) {
            play.view->clearRecords();
            play.hit({4, 4});
            // The crack is reported on the next frame, not inside the explosion.
            EXPECT_TRUE(play.view->collects().empty());
            EXPECT_EQ(play.view->pending(), 1);
            expectAtRest(play, token);
            ++stage;
            EXPECT_EQ(skeleton->getCurrentAnimationName(0), GameBlocker::stageAnimation(stage));
            ASSERT_EQ(play.view->collects().size(), 1u);
            EXPECT_FALSE(play.view->collects()[0].removed);
        }
        EXPECT_EQ(stage, 5) << token;
    }
}

TEST_F(Build, AHiddenGroupWithoutBottomTilesIsNeverCollected) {
    // Group a lies under tiles, group b has none; bombs clear everything around both.
    Play play(levelText(
        quietGrid(
            {{{1, 1}, "1/31/41a"}, {{2, 1}, "2/31/41a"}, {{6, 1}, "3/41b"}, {{7, 1}, "4/41b"}}),
        "1 1 2 1 3 1 4 1 5 1", "41 2"));
    show(play);
    // The items are expected in the order of their groups: index 0 is group a, index 1 is group b.
    // count is the number of tiles lying over a group, 2 for a and 0 for b.
    ASSERT_EQ(play.board->hiddenItems().size(), 2u);
    const GameHidden& covered = *play.board->hiddenItems()[0];
    const GameHidden& bare = *play.board->hiddenItems()[1];
    EXPECT_EQ(covered.count, 2);
    EXPECT_EQ(bare.count, 0);
    play.view->setGoal(41, 2, engine::Vec2(800, 2600));
    // Each bomb also reaches the neighbouring cell of its group: from (1, 1) to (2, 1), and from
    // (7, 1) to (6, 1).
    play.board->boosters({{{1, 1}, PowerUp::Bomb}, {{7, 1}, PowerUp::Bomb}});
    expectAtRest(play, "after the bombs");
    // Both references are read after the bombs, so this relies on a collected item staying in the
    // board's list.
    EXPECT_TRUE(covered.isGone());
    EXPECT_FALSE(bare.isGone());
    int hiddenCollected = 0;
    for (const auto& r : play.view->collects()) hiddenCollected += r.kind == 41;
    EXPECT_EQ(hiddenCollected, 1);
    // The goal asked for 2 and only group a was collected, so 1 is left.
    EXPECT_EQ(play.view->goalLeft(41), 1);
    // Its picture stays, at the middle of its cells.
    ASSERT_NE(bare.node()->getParent(), nullptr);
    EXPECT_FLOAT_EQ(bare.node()->getPosition().x,
                    (cellCentre({6, 1}).x + cellCentre({7, 1}).x) / 2);
}

TEST_F(Build, ItSpawnsTheSameKindsAsAHeadlessBoardWithTheSameState) {
    // Spawn weights with a zero weight sum too: the pick must not divide by it.
    for (const char* spawn : {"1 3 2 1 4 2 5 1", "1 0 2 0"}) {
        Play play(levelText(quietGrid(), spawn));
        GenBoard headless(&play.level);
        headless.fill(play.level);
        // Equal random states before the first spawn are the precondition: without them the
        // comparison of kinds below would mean nothing.
        ASSERT_EQ(headless.getRandom(), play.board->getRandom());
        Board::Map map;
        // Marks rows 3 to 8 in all nine columns, 54 cells, and leaves the three lowest rows in
        // place.
        for (int x = 0; x < 9; ++x)
            for (int y = 3; y < 9; ++y) map.mark({x, y}) = 2;
        // Each board gets its own map, so nothing the first explosion may do to it can reach the
        // second.
        Board::Map copy = map;
        play.board->explode(map);
        headless.explode(copy);
        for (bool moving = true; moving;) {
            // Both results are stored before they are combined. Written as one || expression, the
            // headless board would miss its step whenever the shown one moved, and the two would
            // drift apart.
            const bool shown = play.board->down();
            const bool counted = headless.down();
            moving = shown || counted;
        }
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const Object* a = play.board->at(x, y).object;
                const Object* b = headless.at(x, y).object;
                ASSERT_EQ(a == nullptr, b == nullptr) << spawn << " " << x << "," << y;
                if (a != nullptr) {
                    EXPECT_EQ(a->kind, b->kind) << spawn << " " << x << "," << y;
                }
            }
        // Equal states at the end show that both boards drew alike, not just that they ended with
        // the same kinds.
        EXPECT_EQ(headless.getRandom(), play.board->getRandom()) << spawn;
    }
}

TEST_F(Build, AnItemStillWantedFliesToItsGoalIcon) {
    Play play(levelText(quietGrid({{{4, 4}, "21/2"}}), "1 1 2 1 3 1 4 1 5 1", "21 1"));
    show(play);
    const engine::Vec2 icon(300, 2600);
    // The goal and its icon position are set before the hit, because the flight starts as soon as
    // the blocker is collected.
    play.view->setGoal(21, 1, icon);
    play.hit({4, 4});
    // The flying icon leaves from the blocker and lands on the goal icon after one second.
    engine::Node* flight = nullptr;
    for (const auto& child : play.scene->getChildren())
        if (showsFrame(child, "icon_21.png")) flight = child;
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getPosition(), cellCentre({4, 4}));
    harness_->advance(0.5);
    EXPECT_GT(flight->getPosition().y, cellCentre({4, 4}).y + 400);  // the jump arcs high
    // Together with the first half second this makes 1.05 seconds, just past the end of the
    // one-second flight.
    harness_->advance(0.55);
    EXPECT_EQ(flight->getParent(), nullptr);
    EXPECT_EQ(play.view->soundCount("to_inventory"), 1);
    EXPECT_EQ(play.view->goalLeft(21), 0);
    expectAtRest(play, "after the flight");
}

}  // namespace vantile::viewtest
