// The game scene's set-up and display: what a play starts with, the heads-up display, the
// board's place, the booster bar before and after boosters unlock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Menu.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/LogCapture.h"
#include "play/Boosters.h"
#include "play/PlayWiring.h"
#include "profile/Scores.h"
#include "tests/play/PlayFixture.h"
#include "ui/ScreenRoutes.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace playtest {
namespace {

using vantile::Context;
using vantile::Coords;
using vantile::GameScene;
using vantile::Level;

class GameSceneSetUpTest : public PlayTest {};

// The arguments of start() are zero-based list indexes, so start(1) plays the second level.
// Expectations are read from Level::list[1] instead of being written as numbers, so re-tuning the
// packaged level does not break the test.
TEST_F(GameSceneSetUpTest, APlayStartsWithItsLevelCopyCountersAndALifeSpent) {
    Context* context = Context::getInstance();
    ASSERT_EQ(context->getLives(), 5);
    GameScene* play = start(1);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(context->getLives(), 4) << "every started play costs a life";
    EXPECT_EQ(Level::current, 1);
    // The hash stands in for a field-by-field comparison: equal hashes show that the scene's own
    // level came from entry 1 of the list.
    EXPECT_EQ(play->level().hash, Level::list[1].hash);
    EXPECT_EQ(play->movesLeft(), Level::list[1].moves);
    EXPECT_EQ(harness_.textOf(play->movesLabel()), std::to_string(Level::list[1].moves));
    EXPECT_EQ(harness_.textOf(play->scoreLabel()), "0");
    for (const auto& [kind, count] : Level::list[1].goals) {
        ASSERT_NE(play->goalLabel(kind), nullptr) << kind;
        EXPECT_EQ(harness_.textOf(play->goalLabel(kind)), std::to_string(count));
        // While a goal is still open, toCollect() gives the icon that collected items fly to, so
        // at the start it must be the goal's own icon.
        EXPECT_EQ(play->toCollect(kind), play->goalIcon(kind));
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(play->star(i), nullptr);
        EXPECT_FALSE(play->star(i)->isVisible());
    }
    ASSERT_NE(play->mascot(), nullptr);
    EXPECT_EQ(play->mascot()->getCurrentAnimationName(0), GameScene::kMascotIdle);
    EXPECT_FALSE(play->candidates().empty());
    EXPECT_EQ(play->state(), GameScene::State::Idle);
    // "screen_view" of "game", then "level_start" with the level number.
    const std::vector<std::string> names = sentNames();
    // Stopping here on a short list matters: names.size() - 2 is unsigned and would wrap round to
    // a huge index if fewer than two events had been sent.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "screen_view");
    EXPECT_EQ(names.back(), "level_start");
}

// Busy levels' goals in the heads-up display: every count is drawn inside the goals panel,
// clear of the score bar and of every other count and icon, for one to five goals.
struct HudGoalsCase {
    const char* name;
    std::string goals;  // kind count ...
};

class HudGoals : public GameSceneSetUpTest, public ::testing::WithParamInterface<HudGoalsCase> {};

TEST_P(HudGoals, CountsSitInThePanelClearOfTheScoreBarAndEachOther) {
    putLevel(2, levelText(5, 20, "1 1 2 1 3 1 4 1", GetParam().goals,
                          std::vector<std::string>(9, "1 1 1 1 1 1 1 1 1")));
    GameScene* play = start(2);
    ASSERT_NE(play, nullptr);
    auto frameRect = [play](const char* frame) {
        const engine::Vec2 at = play->getFrameOffset(frame);
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        const engine::Size size = f ? f->getRectInPixels().size : engine::Size();
        return engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    };
    const engine::Rect panel = frameRect("hud_goals_panel.png");
    const engine::Rect bar = frameRect("hud_score_bar.png");
    ASSERT_GT(bar.size.width, 0.0f);
    std::vector<engine::Rect> drawn;
    for (const auto& [kind, count] : play->level().goals) {
        vantile::UILabel* label = play->goalLabel(kind);
        ASSERT_NE(label, nullptr) << kind;
        // The text as drawn: centred in the label's box, at the label's scale.
        const engine::Rect box = label->getBoundingBox();
        const float scale = box.size.width / label->getContentSize().width;
        const engine::Size text = label->getTextSize();
        const engine::Rect ink(box.getMidX() - text.width * scale / 2,
                               box.getMidY() - text.height * scale / 2, text.width * scale,
                               text.height * scale);
        EXPECT_FALSE(ink.intersectsRect(bar)) << "count of kind " << kind << " on the score bar";
        EXPECT_TRUE(panel.containsPoint({ink.getMinX(), ink.getMinY()}) &&
                    panel.containsPoint({ink.getMaxX(), ink.getMaxY()}))
            << "count of kind " << kind << " outside the goals panel";
        for (const engine::Rect& other : drawn) EXPECT_FALSE(ink.intersectsRect(other)) << kind;
        drawn.push_back(ink);
        drawn.push_back(play->goalIcon(kind)->getBoundingBox());
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, HudGoals,
                         ::testing::Values(HudGoalsCase{"one", "2 30"},
                                           HudGoalsCase{"three", "1 10 3 12 4 99"},
                                           HudGoalsCase{"four", "1 5 2 99 3 5 4 55"},
                                           HudGoalsCase{"five", "1 15 2 99 3 5 4 55 5 16"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The tutorials of levels 11 and 61 name what the board draws, in every language: level 11's
// three-layer blocker (kind 22) is drawn as ice, level 61's growth (kind 27) as crystal moss
// (the vine, kind 26, comes later).
TEST_F(GameSceneSetUpTest, TheTutorialsNameWhatTheBoardShows) {
    struct Case {
        int index;
        int kind;  // the goal the tutorial is about
        std::map<std::string, std::string> word;
        std::map<std::string, std::string> wrong;  // the word of another picture
    };
    const Case cases[] = {
        {10,
         22,
         {{"en", "Ice"},
          {"de", "Eis"},
          {"es", "hielo"},
          {"fr", "glace"},
          {"pl", "Lodowe"},
          {"pt", "gelo"},
          {"ru", "Ледян"}},
         {{"en", "tone"},
          {"de", "Steinbl"},
          {"es", "piedra"},
          {"fr", "pierre"},
          {"pl", "Kamien"},
          {"pt", "pedra"},
          {"ru", "Камен"}}},
        {60,
         27,
         {{"en", "Crystal moss"},
          {"de", "Kristallmoos"},
          {"es", "musgo de cristal"},
          {"fr", "mousse de cristal"},
          {"pl", "Kryształowy mech"},
          {"pt", "musgo de cristal"},
          {"ru", "Кристальный мох"}},
         {{"en", "Vine"},
          {"de", "Ranken"},
          {"es", "lianas"},
          {"fr", "lianes"},
          {"pl", "Pnącza"},
          {"pt", "trepadeiras"},
          {"ru", "Лианы"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [language, word] : c.word) {
            SCOPED_TRACE(std::to_string(c.index + 1) + " " + language);
            Context::getInstance()->setLang(language);
            GameScene* play = start(c.index);
            ASSERT_NE(play, nullptr);
            EXPECT_EQ(play->level().goals.count(c.kind), 1u) << "the level's pictures changed";
            ASSERT_NE(play->tutorialText(), nullptr);
            const std::string text = play->tutorialText()->getString();
            EXPECT_NE(text.find(word), std::string::npos) << text;
            EXPECT_EQ(text.find(c.wrong.at(language)), std::string::npos) << text;
            leave();
        }
    }
}

// The banner of a won level is a text in the player's language (it was a picture of English
// words), as are the praise words.
TEST_F(GameSceneSetUpTest, TheWinBannerIsWrittenInThePlayersLanguage) {
    for (const auto& [language, banner] : {std::pair<const char*, const char*>{"en", "YOU WON!"},
                                           {"de", "GEWONNEN!"},
                                           {"ru", "ПОБЕДА!"},
                                           {"pl", "WYGRANA!"}}) {
        SCOPED_TRACE(language);
        Context::getInstance()->setLang(language);
        GameScene* play = start(7);
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(settle());
        while (play->rules()->toCollect() > 0)
            for (const auto& [kind, count] : play->rules()->goals())
                if (count > 0) play->collect(kind, true);
        harness_.advance(1.0);
        auto* shown = dynamic_cast<engine::Label*>(harness_.findByName("win_banner", play));
        ASSERT_NE(shown, nullptr) << "the celebration shows its banner";
        EXPECT_EQ(shown->getString(), banner);
        leave();
    }
}

// The swap tutorials of levels 9, 10 and 21: the hand moving between the step's cells never
// covers the tutorial's text, at either end of its way.
TEST_F(GameSceneSetUpTest, TheTutorialHandKeepsOffTheText) {
    for (int index : {8, 9, 20}) {
        SCOPED_TRACE(index + 1);
        GameScene* play = start(index);
        ASSERT_NE(play, nullptr);
        ASSERT_FALSE(play->level().tutorialMoves.empty());
        engine::Node* hand = play->tutorialHand();
        engine::Label* text = play->tutorialText();
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(text, nullptr);
        const engine::Size size = text->getTextSize();
        const engine::Vec2 at = text->getPosition();
        const float scale = text->getScale();
        const engine::Rect drawn(at.x - size.width * scale / 2, at.y - size.height * scale / 2,
                                 size.width * scale, size.height * scale);
        const vantile::Level::TutorialMove& move = play->level().tutorialMoves.front();
        for (const vantile::Coords& cell :
             {vantile::Coords{move.x1, move.y1}, vantile::Coords{move.x2, move.y2}}) {
            // The hand's place over that cell, as its way puts it there.
            const engine::Vec2 offset =
                hand->getPosition() - vantile::cellCentre(vantile::Coords{move.x1, move.y1});
            const engine::Rect box = hand->getBoundingBox();
            const engine::Rect there(
                box.origin + (vantile::cellCentre(cell) + offset - hand->getPosition()), box.size);
            EXPECT_FALSE(there.intersectsRect(drawn))
                << "the hand over (" << cell.x << "," << cell.y << ") covers the text";
        }
        leave();
    }
}

// The board's pieces are drawn only inside the board's area: a piece at the spawn row above
// the top edge (where falling pieces start) leaves the picture as it is without it; back at
// its cell it shows. Drawn headless by the engine's rasteriser.
TEST_F(GameSceneSetUpTest, PiecesAboveTheBoardAreNotDrawn) {
    GameScene* play = start(7);  // level 8: a full board
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(settle());
    auto* piece = dynamic_cast<vantile::GameObject*>(play->board()->at({4, 8}).object);
    ASSERT_NE(piece, nullptr);
    engine::Node* node = piece->node();
    engine::HeadlessBackend backend(450, 796);
    ASSERT_TRUE(backend.isValid());
    // The picture around a point, a grid of design points within 60 of it.
    auto around = [&backend](const engine::Vec2& at) {
        backend.renderFrame();
        std::vector<engine::Color4B> out;
        for (int dx = -60; dx <= 60; dx += 12)
            for (int dy = -60; dy <= 60; dy += 12)
                out.push_back(backend.readDesignPixel({at.x + dx, at.y + dy}));
        return out;
    };
    for (const vantile::Coords& at : {vantile::Coords{4, 9}, vantile::Coords{4, 10}}) {
        const engine::Vec2 above = vantile::cellCentre(at);
        node->setPosition(above);
        const auto shown = around(above);
        node->setVisible(false);
        const auto hidden = around(above);
        node->setVisible(true);
        EXPECT_EQ(shown, hidden) << "a piece at row " << at.y << " is drawn above the board";
    }
    const engine::Vec2 home = vantile::cellCentre({4, 8});
    node->setPosition(home);
    const auto shown = around(home);
    node->setVisible(false);
    EXPECT_NE(around(home), shown) << "a piece on the board is drawn";
    node->setVisible(true);
}

// With the configuration loaded, starting a play reads no other configuration (an empty
// stand-in made at every first start used to log a missing file of no name).
TEST_F(GameSceneSetUpTest, AStartWithTheConfigurationLoadedLogsNoMissingFile) {
    // The capture has to exist before start(), because the messages being counted would be logged
    // while the scene is created.
    engine::testing::LogCapture log;
    ASSERT_NE(start(0), nullptr);
    EXPECT_EQ(log.count("CONFIG:"), 0);
    EXPECT_EQ(log.count("PLIST:"), 0);
}

TEST_F(GameSceneSetUpTest, TheBoardIsCentredByItsUsedWidthAndLiftedByTheConfiguration) {
    // Seven used columns: X_OFF = (9 - 7) * 168 / 2 + 40 = 208.
    putLevel(0, levelText(5, 10, "1 1 2 1 3 1", "1 5",
                          {". . . . . . . . .", "1 2 3 1 2 3 1 . .", "2 3 1 2 3 1 2 . .",
                           "1 2 3 1 2 3 1 . .", "2 3 1 2 3 1 2 . .", "1 2 3 1 2 3 1 . .",
                           "2 3 1 2 3 1 2 . .", "1 2 1 1 2 3 1 . .", "2 3 3 2 3 1 2 . ."}));
    // The last two columns hold nothing but "." cells, so 7 of the 9 are used. The offsets checked
    // below follow from that width, which is why a different one ends the test here.
    ASSERT_EQ(Level::list[0].enableSize().first, 7);
    start(0);
    EXPECT_EQ(vantile::X_OFF, 208);
    EXPECT_EQ(vantile::Y_OFF, vantile::Config::get()->boardOffsetY);
    // The centre of the first cell lies half a 168-wide cell past the board's left edge: 208 + 84
    // = 292.
    EXPECT_FLOAT_EQ(scene()->cellPoint({0, 0}).x, 292.0f);

    // The offsets are variables outside the scene, so a second start has to set them again: (9 -
    // 9) * 168 / 2 + 40 = 40, not the 208 left by the play before.
    start(1);
    EXPECT_EQ(vantile::X_OFF, 40) << "a full nine-column board starts at 40";
}

TEST_F(GameSceneSetUpTest, AnIndexPastTheListPlaysItsLevelModuloTheCount) {
    // With a count of 100, index 102 would play entry 102 % 100 = 2, while Level::current keeps
    // the unreduced 102. The list needs more than two levels for entry 2 to be the expected one.
    const int count = static_cast<int>(Level::list.size());
    GameScene* play = start(count + 2);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(Level::current, count + 2);
    EXPECT_EQ(play->level().hash, Level::list[2].hash);
}

TEST_F(GameSceneSetUpTest, WithoutLevelsThereIsNoScene) {
    Level::list.clear();
    engine::testing::LogCapture capture;
    EXPECT_EQ(GameScene::createScene(routes_, 0), nullptr);
    EXPECT_EQ(capture.count("PLAY:"), 1);
}

// Index 2 is level three, below the unlocking level seven. Buttons, counts and badges are created
// but hidden, whereas the plus buttons are not created at all, hence the null check for them.
TEST_F(GameSceneSetUpTest, BeforeBoostersUnlockTheBarIsHiddenAndHasNoPlusButtons) {
    start(2);
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(scene()->boosterButton(slot), nullptr);
        EXPECT_FALSE(scene()->boosterButton(slot)->isVisible()) << slot;
        EXPECT_FALSE(scene()->boosterCount(slot)->isVisible()) << slot;
        ASSERT_NE(scene()->boosterBadge(slot), nullptr);
        EXPECT_FALSE(scene()->boosterBadge(slot)->isVisible()) << slot;
        EXPECT_EQ(scene()->plusButton(slot), nullptr);
    }
    EXPECT_FALSE(Context::getInstance()->boostersActivated);
}

TEST_F(GameSceneSetUpTest, LevelSevenUnlocksBoostersAndShowsTheRocketTutorial) {
    // Index 6 is level seven. Starting it is enough to activate the boosters; the test itself
    // never calls activateBoosters().
    start(6);
    Context* context = Context::getInstance();
    EXPECT_TRUE(context->boostersActivated);
    for (const auto& booster : vantile::kBoosters) EXPECT_EQ(context->getBooster(booster.name), 3);
    EXPECT_EQ(scene()->boosterTutorialSteps(), 1);
    EXPECT_EQ(scene()->boosterTutorialStep(), 0);
    // Only the rocket shows; no plus button in this play.
    EXPECT_TRUE(scene()->boosterButton(0)->isVisible());
    EXPECT_TRUE(scene()->boosterCount(0)->isVisible());
    for (int slot = 1; slot < 4; ++slot) EXPECT_FALSE(scene()->boosterButton(slot)->isVisible());
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(scene()->plusButton(slot), nullptr);
    EXPECT_EQ(harness_.textOf(scene()->boosterCount(0)), "3");

    // The hand presses the rocket button, then cell (4, 6), then hides.
    engine::Node* hand = scene()->boosterTutorialHand();
    ASSERT_NE(hand, nullptr);
    // The button's position is only a reference point: the hand rests to one side of it, with a
    // larger x and a smaller y, so the test compares directions and not exact distances.
    const engine::Vec2 button = scene()->boosterButton(0)->getPosition();
    EXPECT_GT(hand->getPosition().x, button.x);
    EXPECT_LT(hand->getPosition().y, button.y);
    // Each advance of 2.6 seconds carries the hand past one stage: after the first it is on the
    // cell, after the second, 5.2 seconds in, it is gone.
    harness_.advance(2.6);
    EXPECT_EQ(hand->getPosition(), vantile::cellCentre(Coords{4, 6}));
    harness_.advance(2.6);
    EXPECT_FALSE(hand->isVisible());

    // No swap is taken while the booster tutorial waits.
    const vantile::Candidate move = scene()->candidates().front();
    EXPECT_FALSE(playSwap(move.first, move.second));
}

TEST_F(GameSceneSetUpTest, AfterUnlockingThePlusButtonsShowWhileABoostersAdMayBeWatched) {
    Context* context = Context::getInstance();
    // Activation comes before start(), because index 3 is level four and would not unlock the
    // boosters by itself.
    context->activateBoosters(true);
    start(3);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(scene()->boosterButton(slot)->isVisible());
        ASSERT_NE(scene()->plusButton(slot), nullptr) << slot;
    }
    // Earning a booster through its plus button counts it and takes the button away.
    ASSERT_TRUE(harness_.tapNode(scene()->plusButton(1)));
    ASSERT_EQ(popups_.boosters, 1);
    popups_.lastReward();
    EXPECT_EQ(context->getBooster("gun"), 4);
    EXPECT_EQ(harness_.textOf(scene()->boosterCount(1)), "4");
    EXPECT_EQ(scene()->plusButton(1), nullptr);

    // With the ad window used up, no plus button.
    context->adBoostersCount = vantile::Context::kAdBoostersPerWindow;
    context->adBoostersAfter = engine::now() + 600;
    start(3);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(scene()->plusButton(slot), nullptr);
}

TEST_F(GameSceneSetUpTest, APlayReachedByARouteIsTheRunningGameSceneAndKeysHaveNames) {
    screens_.levelPlay = [this] { return GameScene::createScene(routes_, 0); };
    harness_.runScene(engine::Scene::create());
    EXPECT_EQ(vantile::runningGameScene(), nullptr);
    ASSERT_TRUE(screens_.replaceWith(vantile::SceneRoute::LevelPlay));
    harness_.step();
    GameScene* play = vantile::runningGameScene();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->levelIndex(), 0);
    EXPECT_EQ(&play->routes(), &routes_);

    EXPECT_EQ(vantile::playKeyNamed("left"), vantile::PlayKey::Left);
    EXPECT_EQ(vantile::playKeyNamed("space"), vantile::PlayKey::Pick);
    EXPECT_EQ(vantile::playKeyNamed("return"), vantile::PlayKey::Apply);
    EXPECT_EQ(vantile::playKeyNamed("escape"), vantile::PlayKey::Home);
    EXPECT_EQ(vantile::playKeyNamed("4"), vantile::PlayKey::Booster4);
    for (const char* other : {"", "5", "Left", "enter", "q"})
        EXPECT_EQ(vantile::playKeyNamed(other), std::nullopt) << other;
}

}  // namespace
}  // namespace playtest
