#pragma once

#include <cstddef>
#include <vector>

#include "ui/Popup.h"

namespace engine {
class Node;
}

namespace vantile {

struct PlayRoutes;

// The goals popup of a level, over the map (a tapped level) or over the scene between two
// levels: the level's number in the title, the best score and its stars, the goals of the
// level (an icon and a count each) and the play button, which starts the level. Its close
// button goes back to the map: it only closes over the map, and replaces the scene between
// levels with a new map.
//
// Node names (for scripts): the popup "goals_popup", its buttons "goals_play" and
// "goals_close"; the best score "goals_score", the stars "goals_star_1".."goals_star_3", the
// goal icons and counts "goals_icon_<kind>" and "goals_count_<kind>".
class GoalsPopup : public Popup {
public:
    // The popup of level index `level` (0-based) for the scene, not shown: the caller adds it
    // with addToScene. `fromInterstitial` tells where its close button leads. Autoreleased;
    // null when it cannot be built.
    static GoalsPopup* create(engine::Node* scene, const PlayRoutes& routes, int level,
                              bool fromInterstitial);

    // The title, the large area, the score part, the goals part and the play button.
    virtual bool initWithScene(engine::Node* scene, const PlayRoutes& routes, int level,
                               bool fromInterstitial);
    // The best score of the level in its frame and, once the level was won, its stars.
    virtual void initScore();
    // One icon and one count per goal, in ascending kind order, across the content area.
    virtual void initGoals();
    // Stops the map's music and starts the level (a new game scene replaces the running one).
    virtual void play();
    // Back to the map: "goals_go_to_map", then a new map when the popup came between two
    // levels, else the popup slides away over the map it was opened on.
    void back() override;

    [[nodiscard]] int getLevel() const { return level_; }
    [[nodiscard]] bool isFromInterstitial() const { return fromInterstitial_; }

    // The icons' x places across the content area: centred on it, width / 4 apart for up to
    // four goals (d = -0.5, +0.5 steps with two, -1, 0, +1 with three, -1.5 .. +1.5 with
    // four), width / n apart for n goals beyond four, so the row stays inside the area.
    [[nodiscard]] static std::vector<float> goalColumns(std::size_t goals, float centreX,
                                                        float width);
    // The icons' size against their size for up to four goals: 4 / n for n goals beyond.
    [[nodiscard]] static float goalIconScale(std::size_t goals);

    // What createAutoreleased calls.
    bool init(engine::Node* scene, const PlayRoutes& routes, int level, bool fromInterstitial) {
        return initWithScene(scene, routes, level, fromInterstitial);
    }

    static constexpr float kScoreSize = 150.0f;
    static constexpr float kCountSize = 105.0f;

protected:
    using Popup::init;

private:
    const PlayRoutes* routes_ = nullptr;  // the play's
    int level_ = -1;                      // 0-based level index; -1 until set
    bool fromInterstitial_ = false;       // opened by the scene between two levels
    bool leaving_ = false;                // a button has chosen where to go
};

}  // namespace vantile
