/*
 * Builds the popup for one level and runs its two exits. Creation ends in initWithScene, which
 * stores the level and the routes first, because the score part, the goals part and both exits
 * read them later. Playing and going back share the flag leaving_: it is set once an exit is
 * certain, so further taps do nothing, while a scene that could not be built leaves the popup
 * usable.
 */
#include "play/GoalsPopup.h"

#include <algorithm>
#include <string>

#include "board/Level.h"
#include "board_view/GoalIcon.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/detail/ButtonTitles.h"
#include "profile/Context.h"
#include "profile/Scores.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"

namespace vantile {

namespace {

// Drawing order within the popup: stars over their frame, the score over the stars, each count
// over its icon.
constexpr int kStarsFrameZ = 2;
constexpr int kStarZ = 3;
constexpr int kScoreZ = 4;
constexpr int kIconZ = 20;
constexpr int kCountZ = 21;
constexpr float kPulse = 1.05f;
const char* const kStarFrames[3] = {"window_star_1.png", "window_star_2.png", "window_star_3.png"};

}  // namespace

GoalsPopup* GoalsPopup::create(engine::Node* scene, const PlayRoutes& routes, int level,
                               bool fromInterstitial) {
    return createAutoreleased<GoalsPopup>(scene, routes, level, fromInterstitial);
}

bool GoalsPopup::initWithScene(engine::Node* /*scene*/, const PlayRoutes& routes, int level,
                               bool fromInterstitial) {
    // Only the address is kept, so the routes must outlive the popup.
    routes_ = &routes;
    Context* context = Context::getInstance();
    // The title counts levels from 1 while level is 0-based: index 6 is shown as 7.
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    setName("goals_popup");
    level_ = level;
    fromInterstitial_ = fromInterstitial;
    initLargeArea();
    initScore();
    initGoals();
    UIButton* play = initButton(Popup::Window1of1Button, context->getLangItem(Lang::GoalsPlay),
                                [this] { this->play(); });
    play->setName("goals_play");
    detail::openTitleLines(play);
    pulsing(play, kPulse);
    // After this the close button is no longer found under "button_x".
    if (auto* close = getChildByName("button_x")) close->setName("goals_close");
    return true;
}

void GoalsPopup::initScore() {
    const int best = Context::getInstance()->getScore(level_);
    addChild(createSpriteWithOffset("stars_frame.png"), kStarsFrameZ);
    UILabel* score = UILabel::create(best, kScoreSize);
    score->setPosition(getFrameOffset("score_txt.png"));
    score->setName("goals_score");
    addChild(score, kScoreZ);
    // A best score of 0 is still shown as a number, but gets no stars.
    if (best == 0) return;
    // getScoreStars takes the level's number from 1, unlike getScore above, which takes the index.
    const int stars = getScoreStars(level_ + 1, best);
    // The second bound keeps i inside kStarFrames, whatever number of stars comes back.
    for (int i = 0; i < stars && i < 3; ++i) {
        engine::Sprite* star = createSpriteWithOffset(kStarFrames[i]);
        star->setName("goals_star_" + std::to_string(i + 1));
        addChild(star, kStarZ);
    }
}

std::vector<float> GoalsPopup::goalColumns(std::size_t goals, float centreX, float width) {
    // One rule for every count: centred, a quarter of the width apart, closer with more than
    // four goals so that the row stays inside the area.
    const float step = width / static_cast<float>(std::max<std::size_t>(goals, 4));
    // Half the row's length in steps, which centres it. With three goals, centreX 500 and width
    // 800, step is 200 and middle is 1, giving 300, 500 and 700. With five goals, step is 160 and
    // middle is 2, giving 180 to 820.
    const float middle = (static_cast<float>(goals) - 1.0f) / 2.0f;
    std::vector<float> xs;
    xs.reserve(goals);
    for (std::size_t i = 0; i < goals; ++i)
        xs.push_back(centreX + (static_cast<float>(i) - middle) * step);
    return xs;
}

// Shrinks the icons at the same rate as goalColumns shrinks their spacing: five goals give 0.8 for
// both, so neighbours keep their proportions.
float GoalsPopup::goalIconScale(std::size_t goals) {
    return goals > 4 ? 4.0f / static_cast<float>(goals) : 1.0f;
}

void GoalsPopup::initGoals() {
    // Must come before the index below, which divides by the number of levels.
    if (Level::list.empty()) {
        engine::log(engine::LogLevel::Warn, "PLAY: no levels loaded; the goals popup shows none");
        return;
    }
    const int count = static_cast<int>(Level::list.size());
    // Wraps any index into the list, negative ones too: with 10 levels, 12 gives 2 and -1 gives 9.
    const Level& level = Level::list[static_cast<std::size_t>(((level_ % count) + count) % count)];
    // The content area's place and size; its place is read before anything fits the frame.
    const engine::Vec2 area = getFrameOffset("content_txt_large.png");
    // Stays zero when the frame is missing; then all columns fall on area.x.
    engine::Size size(0, 0);
    if (engine::SpriteFrame* frame = getSpriteFrameByName("content_txt_large.png"))
        size = frame->getRectInPixels().size;
    const std::vector<float> xs = goalColumns(level.goals.size(), area.x, size.width);
    const float y = area.y + size.height / 6.0f;
    const float scale = getContentScaleFactor() * goalIconScale(level.goals.size());
    std::size_t i = 0;
    for (const auto& [kind, goal] : level.goals) {
        const float x = xs[i++];
        engine::Sprite* icon = createSprite(goalIconName(kind));
        icon->setPosition(engine::Vec2(x, y));
        icon->setScale(scale);
        icon->setName("goals_icon_" + std::to_string(kind));
        // ScaleBy multiplies the scale set above, so icons shrunk for a long row also end at 1.7
        // times their own size.
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f),
            engine::EaseElasticOut::create(engine::ScaleBy::create(3.0f, 1.7f), 0.3f)));
        addChild(icon, kIconZ);
        UILabel* label = UILabel::create(goal, kCountSize);
        // With a height of 600 the icon sits 100 above area.y and its count 80 below it.
        label->setPosition(engine::Vec2(x, y - size.height / 3.0f + 20.0f));
        label->setContentSize(engine::Size(100, 100));
        label->setName("goals_count_" + std::to_string(kind));
        addChild(label, kCountZ);
    }
}

void GoalsPopup::play() {
    if (leaving_) return;
    Audio::stopStartMusic();
    GameScene* game = GameScene::createScene(*routes_, level_);
    if (game == nullptr) {
        engine::log(engine::LogLevel::Warn, "PLAY: level %d cannot be started; staying here",
                    level_ + 1);
        // The music was stopped before the scene was tried, so a failure has to start it again.
        Audio::playStartMusic();
        return;
    }
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(game);
}

void GoalsPopup::back() {
    if (leaving_) return;
    logEvent("goals_go_to_map", level_ + 1);
    if (fromInterstitial_) {
        StartScene* map = StartScene::createScene(routes_->screens, level_, level_);
        if (map == nullptr) {
            engine::log(engine::LogLevel::Warn, "PLAY: the map cannot be built; staying here");
            return;
        }
        leaving_ = true;
        engine::Director::getInstance()->replaceScene(map);
        return;
    }
    // Set before the removal, so a tap on either button while the popup is going away is ignored.
    leaving_ = true;
    removeFromScene();
    screenView("map");
}

}  // namespace vantile
