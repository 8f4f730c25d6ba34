#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/MapModel.h"
#include "ui/UIWindowScene.h"

namespace engine {
class MenuItemSprite;
class Node;
class ScrollView;
}  // namespace engine

namespace vantile {

struct ScreenRoutes;

class UILabel;

// The level map, the game's home: a vertically scrolling space map of four
// parallax layers (space, nebulas, the path with its decorations, comets and
// twinkling stars, and the levels) with the levels as tilted planet buttons,
// six to a screen-high page, and four buttons fixed on top (lives with its
// count and the time to the next life, settings, the daily wheel, the trophy
// room). A tapped level opens its goals popup, or the lives popup when no life
// is left. Every return to the map builds a new one: its two arguments name
// the level to centre on and the level whose stars animate in.
//
// The map is built from scratch each time; it keeps the lives label and the
// pointers tests and benchmarks look at. Pages far from the visible part are
// not drawn (see MapPage in the .cpp), so a map of 202 levels scrolls as
// smoothly as one of twelve.
class StartScene : public UIWindowScene {
public:
    // A new map centred on `focus` (-1: the last unlocked level) whose
    // `completed` level's stars animate in (-1: none). Autoreleased; null when
    // it cannot be built. The caller replaces the running scene with it.
    static StartScene* createScene(const ScreenRoutes& routes, int focus, int completed);

    // Schedules the three notifications, sends the "map" screen view, starts the
    // map music, loads the atlases, builds the fixed buttons and the map.
    virtual bool init(const ScreenRoutes& routes, int focus, int completed);
    // The routes the map takes and hands on (the scenes and popups it opens keep them).
    [[nodiscard]] const ScreenRoutes& routes() const { return *routes_; }
    // The four fixed buttons.
    virtual void initUI();
    virtual void initUIBase() {}
    virtual void initUILives();
    virtual void initUISettings();
    // The wheel and the trophy room appear once boosters are activated.
    virtual void initUILottery();
    virtual void initUITrophy();
    // The four layers in their parallax container, in the scroll view,
    // scrolled to the focus level.
    virtual void initMap(int focus, int completed);
    virtual engine::Node* createSpaceLayer();
    virtual engine::Node* createNebulasLayer();
    virtual engine::Node* createPathLayer();
    virtual engine::Node* createLevelsLayer(int completed);
    // One level button: a tilted planet with its number, its flag or (for the
    // current level) a pulsing number, and its stars.
    virtual engine::MenuItemSprite* createLevelItem(int level, int page, int slot, bool current,
                                                    int completed);
    // The number of pages (MapModel::pages).
    virtual int pages();
    // The map has no home button.
    void homeButtonCallback() override {}

    // What the map is made of (tests, benchmarks).
    [[nodiscard]] const MapModel& model() const { return model_; }
    [[nodiscard]] engine::ScrollView* scrollView() const { return scroll_; }
    [[nodiscard]] UILabel* livesLabel() const { return livesLabel_; }
    [[nodiscard]] UILabel* livesCountdown() const { return livesCountdown_; }
    // The level buttons, by level index.
    [[nodiscard]] const std::vector<engine::MenuItemSprite*>& levelItems() const {
        return levelItems_;
    }

    // Stretch factors of the layers (their height and their scroll rate).
    static constexpr float kNebulaRate = 1.15f;
    static constexpr float kPathRate = 1.1f;
    static constexpr float kLevelsRate = 1.15f;

protected:
    using UIWindowScene::init;

private:
    const ScreenRoutes* routes_ = nullptr;  // the program's (or a test's), set first by init
    // Sets the lives count and the time to the next life (run every second).
    void refreshLives();
    // Opens a tapped level: its goals popup, or the lives popup without lives.
    void openLevel(int level);
    void addLevelStars(engine::MenuItemSprite* item, int level, bool animated);
    // The decoration and the sixty twinkling stars of path page p, made while
    // the page is near the screen.
    void populatePathPage(engine::Node* into, int p, int kind, const std::string& frame,
                          const std::shared_ptr<std::array<engine::Vec2, 60>>& starAt);
    // The hand that points at the wheel or the trophy room for a moment.
    void addHint(const engine::Vec2& at);
    // A top-bar button: its decoration and a menu of one item of the frame and
    // its "_down" twin (and a grey disabled image when asked).
    engine::MenuItemSprite* addTopButton(const char* decoration, const std::string& frame,
                                         bool greyDisabled, std::function<void()> tap);

    MapModel model_{0, 0};
    UILabel* livesLabel_ = nullptr;      // child
    UILabel* livesCountdown_ = nullptr;  // child
    engine::ScrollView* scroll_ = nullptr;
    std::vector<engine::MenuItemSprite*> levelItems_;
};

}  // namespace vantile
