#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "ui/TrophyModel.h"
#include "ui/UIWindowScene.h"

namespace engine {
class Sprite;
}

namespace vantile {

class UIButton;
class UILabel;

// The trophy room, pushed over the map: the cup with the player's total score,
// the strip of collected badges, the current challenge (the next badge to
// claim, or the one in progress closest to done) with its icon, title,
// description and progress, and the four booster counters. Claiming a ready
// badge records it and gives one booster of each kind at once (TrophyModel);
// the badge then flies into the strip, the next challenge fades in and the
// boosters fly from the pack to their counters. The home button goes back to
// the map.
class UIWindowTrophyScene : public UIWindowScene {
public:
    // A new trophy room, autoreleased; the map pushes it.
    static UIWindowTrophyScene* createScene();

    // The "trophy" screen view, the map picture, the cup and score, the
    // badges and the challenge, the home button, the boosters.
    bool init() override;
    virtual void initCupAndScore();
    virtual void initAchievements();
    virtual void initBoosters();
    // Claims the current challenge and plays the claim.
    virtual void claim();
    // Back to the map (the "map" screen view).
    void homeButtonCallback() override;

    // What the room shows (tests).
    [[nodiscard]] const TrophyModel& model() const { return model_; }
    [[nodiscard]] engine::Sprite* strip() const { return strip_; }
    [[nodiscard]] const std::vector<engine::Sprite*>& stripBadges() const { return stripBadges_; }
    [[nodiscard]] UIButton* claimButton() const { return claimButton_; }
    [[nodiscard]] UILabel* progressLabel() const { return progress_; }
    [[nodiscard]] UILabel* titleLabel() const { return title_; }
    [[nodiscard]] UILabel* descriptionLabel() const { return description_; }
    [[nodiscard]] UILabel* boosterLabel(int index) const {
        return boosterLabels_[static_cast<size_t>(index)];
    }
    [[nodiscard]] engine::Sprite* currentBadge() const { return currentBadge_; }

private:
    // A label anchored at its left edge in the box of a frame's left side.
    UILabel* leftLabel(const std::string& frame, const std::string& text, float size, int z);
    // Sets the texts of a challenge.
    void showChallengeTexts(const TrophyModel::Challenge& challenge);
    engine::Sprite* createBadge(const TrophyModel::Challenge& challenge);
    void flyBadgeToStrip(const TrophyModel::Claim& claim);
    void flyBoosters();

    TrophyModel model_;
    engine::Sprite* strip_ = nullptr;  // child
    std::vector<engine::Sprite*> stripBadges_;
    engine::Sprite* area_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    UILabel* progress_ = nullptr;
    UILabel* title_ = nullptr;
    UILabel* description_ = nullptr;
    engine::Sprite* currentBadge_ = nullptr;
    engine::Sprite* pack_ = nullptr;
    UIButton* claimButton_ = nullptr;
    std::array<engine::Vec2, 4> boosterAt_{};
    std::array<UILabel*, 4> boosterLabels_{};
    bool leaving_ = false;
};

}  // namespace vantile
