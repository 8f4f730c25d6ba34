#pragma once

#include <array>
#include <functional>

#include "services/InterstitialAd.h"
#include "ui/UIWindowScene.h"

namespace engine {
class DrawNode;
class Scene;
}  // namespace engine

namespace vantile {

struct ScreenRoutes;

// The scene between a won level and the next one: a tip picture and, when the interstitial
// policy says one is due (Context::checkInterstitial), a spinner while an interstitial
// advertisement plays. At least three seconds after it appeared, and once the ad has
// finished or failed, it opens the goals popup of the next level, from which play starts.
// It lives until that popup's play button replaces it. The ad's driver lives as long as the
// scene.
class UIWindowInterstitialScene : public UIWindowScene {
public:
    // The scene before level index `level`, autoreleased; null when init fails. The win
    // popup replaces the game scene with it. The goals popup opens through the routes'
    // betweenLevelsGoalsPopup; without it the scene goes on to the map (the Map route)
    // instead, with one log line.
    static engine::Scene* createScene(const ScreenRoutes& routes, int level);

    // The background "map/map.jpg" at opacity 180, the tip "tutorial_inter_<n % 8 + 1>.png",
    // then the ad and its spinner when one is due (else the "edu" tip alone), and the poll
    // every 0.1 s.
    virtual bool init(const ScreenRoutes& routes, int level);
    using UIWindowScene::init;

    [[nodiscard]] int getLevel() const { return level_; }
    [[nodiscard]] WatchAdState getWatchState() const { return watchState_; }
    // The spinner's bars still on the scene (none without an ad, or once it ended).
    [[nodiscard]] int getSpinnerBarCount() const;

    static constexpr const char* kPollKey = "interstitial_poll";
    static constexpr float kPollInterval = 0.1f;
    // The goals popup opens no earlier than this many seconds after the scene started.
    static constexpr double kMinimumSeconds = 3.0;
    static constexpr int kSpinnerBars = 12;

protected:
    // Every 0.1 s: polls the ad while it is in progress and, when it ends, reports it with
    // the seconds since the scene started, removes the spinner and plays the map music
    // again; then opens the goals popup once the ad is over and three seconds have passed.
    virtual void poll();

private:
    void addSpinner();
    void openGoalsPopup();

    const ScreenRoutes* routes_ = nullptr;  // the program's (or a test's)
    int level_ = 0;                         // index of the next level
    double started_ = 0.0;                  // seconds since the epoch
    WatchAdState watchState_ = WatchAdState::InProgress;
    bool goalsPopupShown_ = false;
    std::function<WatchAdState()> pollAd_;  // empty when no ad is shown
    std::array<engine::DrawNode*, kSpinnerBars> bars_{};
};

}  // namespace vantile
