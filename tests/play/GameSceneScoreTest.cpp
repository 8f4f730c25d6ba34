// Goals, score, stars, praise words and the hint, on the real scene and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/Clock.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "play/Boosters.h"
#include "profile/Scores.h"
#include "tests/play/PlayFixture.h"
#include "ui/UILabel.h"

namespace playtest {
namespace {

using vantile::Coords;
using vantile::GameScene;
using vantile::Level;

class GameSceneScoreTest : public PlayTest {
protected:
    // Praise words on screen: texts the scene shows in its middle at depth 1000.
    int praiseWords() const {
        int n = 0;
        for (engine::Node* child : scene()->getChildren())
            if (child->getLocalZOrder() == 1000 && child->getName() == "praise_word" &&
                dynamic_cast<engine::Label*>(child) &&
                child->getPosition().distance(vantile::kDesignCentre) < 1.0f)
                ++n;
        return n;
    }
    // The pieces whose pictures are away from their cell's centre.
    std::vector<Coords> displaced() const {
        std::vector<Coords> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                auto* piece = dynamic_cast<vantile::GameObject*>(scene()->board()->at(x, y).object);
                if (piece == nullptr || piece->node() == nullptr) continue;
                if (piece->node()->getPosition().distance(vantile::cellCentre({x, y})) > 0.5f)
                    cells.push_back({x, y});
            }
        return cells;
    }
};

// Level 11's reference score is 602: its stars show at 301, 452 (451.5 rounds up by the
// comparison) and 572 (571.9).
TEST_F(GameSceneScoreTest, StarsShowAtTheThresholdsOfTheReferenceScore) {
    GameScene* play = start(10);
    ASSERT_EQ(vantile::getLevelBestScore(11), 602);
    auto shown = [&play] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += play->star(i)->isVisible();
        return n;
    };
    struct Step {
        int points;
        int score;
        int stars;
    };
    for (const Step& s : std::vector<Step>{{300, 300, 0},
                                           {1, 301, 1},
                                           {150, 451, 1},
                                           {1, 452, 2},
                                           {119, 571, 2},
                                           {1, 572, 3},
                                           {500, 1072, 3}}) {
        play->bumbScore(s.points);
        EXPECT_EQ(play->score(), s.score);
        EXPECT_EQ(harness_.textOf(play->scoreLabel()), std::to_string(s.score));
        EXPECT_EQ(shown(), s.stars) << "at " << s.score;
    }
    harness_.advance(0.6);
    EXPECT_EQ(play->star(0)->getOpacity(), 255) << "a shown star fades in";

    // A single call from 300 to 460 shows the first two together.
    play = start(10);
    play->bumbScore(300);
    play->bumbScore(160);
    EXPECT_TRUE(play->star(0)->isVisible());
    EXPECT_TRUE(play->star(1)->isVisible());
    EXPECT_FALSE(play->star(2)->isVisible());

    // A level number outside the table never shows a star.
    play = start(202);
    play->bumbScore(100000);
    EXPECT_EQ(shown(), 0);
}

// Two levels with the goals these cases count on, kept here so that re-tuning the packaged
// levels does not move them: goals of kinds 7, 8 and 22, and goals of kinds 23 and 4.
const char* const kGoals7822 = R"(1004 9 robot mars
5 1 1 2 1 3 1 4 1 5 1
3 7 6 8 4 22 4
5 2 3 2 3 2 5 1 3
2 1 22#2/_ 1 7 5 22#2/5 2 4
3 7 2 3 1 1 3 7 4
1 1 4 8 5 8 4 3 3
8 3 5 4 4 5 4 4 8
3 4 7 2 4 3 7 5 3
5 3 1 22/2 2 22/1 5 5 1
1 2 3 3 7 5 4 1 1
2/32 5/32 5 4 3 2 3 2/32#1 5/32
1
6 2 3 2 4 2 5 3 4 3 5 4 4
2 4 2 5
)";
const char* const kGoals23And4 = R"(1005 12 alien ice
5 1 1 2 1 3 1 4 1 5 1
2 23 8 4 40
. . 3 3 1 1 3 . .
. 1 1 5 10 1 4 5 .
2 4 4 23/5 2 23/2 2 3 5
1 5 2 3 3 4 1 4 1
4 23/2 3 1 1/x 2 3 23/1 3
5 1 5 4 2 2 5 5 1
5 5 23#3/2 5 3 3 23#3/3 2 5
1 2/b 5 23/2 2 23/3 3 5/b 5
1 4 5 4 4 2 5 3 1
0
)";

TEST_F(GameSceneScoreTest, CollectionsCountGoalsDownAddPointsAndCheerTheMascot) {
    // Goals: 6 of kind 7, 4 of kind 8, 4 of kind 22.
    putLevel(3, kGoals7822);
    GameScene* play = start(3);
    ASSERT_EQ(play->rules()->goalLeft(22), 4);
    play->collect(22, false);  // a crack: a point, no count
    EXPECT_EQ(play->rules()->goalLeft(22), 4);
    EXPECT_EQ(play->score(), 1);
    play->collect(22, true);  // destroyed: ten points and one down
    EXPECT_EQ(play->rules()->goalLeft(22), 3);
    EXPECT_EQ(harness_.textOf(play->goalLabel(22)), "3");
    EXPECT_EQ(play->score(), 11);
    EXPECT_EQ(play->mascot()->getCurrentAnimationName(0), GameScene::kMascotHappy);
    play->collect(3, true);  // not a goal: a point
    EXPECT_EQ(play->score(), 12);
    for (int i = 0; i < 3; ++i) play->collect(22, true);
    // A met goal: its counter gives way to a check mark and its items no longer fly to it.
    EXPECT_FALSE(play->goalLabel(22)->isVisible());
    EXPECT_EQ(play->toCollect(22), nullptr);
    play->collect(22, true);
    EXPECT_EQ(play->rules()->goalLeft(22), 0) << "a goal never goes below 0";
    EXPECT_EQ(play->toCollect(7), play->goalIcon(7));
}

TEST_F(GameSceneScoreTest, PraiseWordsShowInTheirWindows) {
    // Goals total 48 (8 of kind 23, 40 of kind 4).
    putLevel(4, kGoals23And4);
    GameScene* play = start(4);
    ASSERT_EQ(play->rules()->goalTotal(), 48);
    engine::VirtualClock& clock = harness_.clock();
    // Ten goal items within three seconds, the tenth more than a second after the first:
    // one word, and the window starts again.
    play->collect(4, true);
    for (int i = 0; i < 8; ++i) {
        clock.advance(0.1);
        play->collect(4, true);
    }
    EXPECT_EQ(praiseWords(), 0);
    clock.advance(0.7);
    play->collect(4, true);
    EXPECT_EQ(praiseWords(), 1);
    clock.advance(0.5);
    play->collect(4, true);
    EXPECT_EQ(praiseWords(), 1) << "not again within a second of the new window";
    harness_.advance(1.1);
    EXPECT_EQ(praiseWords(), 0) << "the word leaves after a second";

    // Crossing half of the goals (from 25 left to 24 of 48) is a goal event: a word even
    // without a burst, once the window's first second is over.
    while (play->rules()->toCollect() > 25) play->collect(4, true);
    harness_.advance(4.0);
    ASSERT_EQ(praiseWords(), 0);
    play->collect(4, true);
    EXPECT_EQ(play->rules()->toCollect(), 24);
    EXPECT_EQ(praiseWords(), 1);
    // From 24 to 23 crosses nothing: no word, however long the wait.
    harness_.advance(4.0);
    play->collect(4, true);
    EXPECT_EQ(praiseWords(), 0);
}

TEST_F(GameSceneScoreTest, TheItemThatMeetsTheLastGoalStartsTheCelebrationWithoutAWord) {
    putLevel(4, kGoals23And4);
    GameScene* play = start(4);
    engine::VirtualClock& clock = harness_.clock();
    for (int i = 0; i < 100 && play->rules()->toCollect() > 1; ++i) {
        const int kind = play->rules()->goalLeft(23) > 0 ? 23 : 4;
        play->collect(kind, true);
    }
    clock.advance(2.0);
    const int before = praiseWords();
    ASSERT_EQ(play->celebrationStart(), 0);
    play->collect(play->rules()->goalLeft(23) > 0 ? 23 : 4, true);
    EXPECT_EQ(play->celebrationStart(), engine::now());
    EXPECT_EQ(praiseWords(), before);
    EXPECT_EQ(play->mascot()->getCurrentAnimationName(0), GameScene::kMascotWin);
}

TEST_F(GameSceneScoreTest, AfterSevenIdleSecondsTwoPiecesOfAValidSwapNudge) {
    GameScene* play = start(4);
    harness_.advance(6.9);
    EXPECT_TRUE(displaced().empty());
    harness_.advance(0.25);
    const std::vector<Coords> moved = displaced();
    ASSERT_EQ(moved.size(), 2u);
    bool valid = false;
    for (const auto& c : play->candidates())
        valid |= (c.first == moved[0] && c.second == moved[1]) ||
                 (c.first == moved[1] && c.second == moved[0]);
    EXPECT_TRUE(valid) << "the nudged pieces are a valid swap";
    EXPECT_EQ(std::abs(moved[0].x - moved[1].x) + std::abs(moved[0].y - moved[1].y), 1);
    harness_.advance(0.4);
    EXPECT_TRUE(displaced().empty()) << "and they come back";
    // The check repeats every seven seconds.
    harness_.advance(6.5);
    EXPECT_EQ(displaced().size(), 2u);
}

TEST_F(GameSceneScoreTest, DuringTheTutorialTheHintShowsTheTutorialSwap) {
    GameScene* play = start(0);
    harness_.advance(7.1);
    const Level::TutorialMove m = Level::list[0].tutorialMoves[0];
    std::vector<Coords> moved = displaced();
    std::sort(moved.begin(), moved.end(),
              [](const Coords& a, const Coords& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::vector<Coords> tutorial = {{m.x1, m.y1}, {m.x2, m.y2}};
    std::sort(tutorial.begin(), tutorial.end(),
              [](const Coords& a, const Coords& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(moved, tutorial);
    EXPECT_EQ(play->tutorialStep(), 0);
}

TEST_F(GameSceneScoreTest, ASwapDuringTheHintPutsTheNudgedPiecesBackFirst) {
    GameScene* play = start(4);
    harness_.advance(7.1);
    ASSERT_EQ(displaced().size(), 2u);
    const vantile::Candidate move = bestMove();
    ASSERT_TRUE(play->trySwap(move.first, move.second));
    ASSERT_TRUE(settle());
    harness_.advance(0.1);
    EXPECT_TRUE(displaced().empty());
}

}  // namespace
}  // namespace playtest
