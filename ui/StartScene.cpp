// The level map. In order: the page node that skips what is far off screen,
// creation and init, the fixed buttons (lives, settings, wheel, trophy room),
// the map's assembly, its four layers, and the level buttons.
#include "ui/StartScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "board/Level.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Menu.h"
#include "engine/render/ParallaxNode.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/LivesPopup.h"
#include "ui/Rewards.h"
#include "ui/ScreenRoutes.h"
#include "ui/SettingsPopup.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"
#include "ui/UIWindowLotteryScene.h"
#include "ui/UIWindowTrophyScene.h"

namespace vantile {

namespace {

using engine::Vec2;

// The height of one page before a layer's stretch. The heights 704, 1408 and 2112 used below are
// its quarter, its half and its three quarters.
constexpr float kPage = MapModel::kPageHeight;
// The scroll view with the map is added without a z of its own, so these values keep the bar above
// it although the map is built later. The lights lie over the buttons and the hand over both.
constexpr int kTopBarZ = 11;
constexpr int kLightsZ = 12;
constexpr int kHintZ = 13;
constexpr float kLivesTextSize = 90;
constexpr float kLivesCountdownSize = 56;
const Vec2 kLivesCountdownAt{290, 2590};  // under the lives pill
const Vec2 kLotteryHintAt{1393, 2464};
const Vec2 kTrophyHintAt{1094, 2464};
constexpr const char* kHand = "items/hand.png";
constexpr const char* kComingSoon = "COMING SOON...";
constexpr float kComingSoonSize = 150;
constexpr float kComingSoonDrop = 190;

// One page of a layer: its content lies in the layer's coordinates between
// `bottom` and `top`. A page whose band is off the screen (with a margin for
// pictures that reach past it) is not drawn. A page may also have decorations
// that exist only while it is near the screen (the twinkling stars): they are
// made when the page comes within a page of the screen and let go when it is
// more than two pages away, so a long map never runs thousands of twinkles.
class MapPage : public engine::Node {
public:
    using Populate = std::function<void(MapPage* page)>;

    // The page node stays at the layer's origin; `bottom` and `top` only tell visit which band to
    // test. Children therefore take layer coordinates, not coordinates relative to the page: in
    // the unstretched sky layer page 1 spans 2816 to 5632 and its picture is centred at 4224.
    static MapPage* create(float bottom, float top) {
        auto* page = createAutoreleased<MapPage>();
        page->bottom_ = bottom;
        page->top_ = top;
        return page;
    }
    bool init() override { return Node::init(); }

    // The decorations made while the page is near the screen; they go under
    // the node returned by decorations().
    void setPopulate(Populate populate) { populate_ = std::move(populate); }
    [[nodiscard]] engine::Node* decorations() const { return decorations_; }
    [[nodiscard]] bool isPopulated() const { return decorations_ != nullptr; }

    // Runs on each draw and works out from the band's world position whether the page is near, far
    // or visible. The decorations are settled before the early return below, because a page has to
    // gain them while still out of sight and lose them when it is long gone; after that return
    // neither would happen.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld,
               uint8_t parentOpacity, engine::Color3B parentColor) override {
        const engine::AffineTransform world = getNodeToParentTransform().concat(parentWorld);
        const float low = world.apply(Vec2(0, bottom_)).y;
        const float high = world.apply(Vec2(0, top_)).y;
        if (populate_) {
            // Between near and far lies a gap one page wide in which nothing changes. A page whose
            // top is at -3000 is past the near bound of -2816 but not past the far bound of -5632,
            // so it keeps what it has, and small scrolls back and forth do not rebuild its stars.
            const bool near = high > -kPage && low < kDesignHeight + kPage;
            const bool far = high < -2 * kPage || low > kDesignHeight + 2 * kPage;
            if (near && !decorations_) {
                // The node is stored before populate_ runs, because the callback fetches it
                // through decorations(). Both changes touch only this page's own children, and
                // they are done before Node::visit walks them.
                decorations_ = engine::Node::create();
                addChild(decorations_, 2);
                populate_(this);
            } else if (far && decorations_) {
                decorations_->removeFromParent();
                decorations_ = nullptr;
            }
        }
        if (high < -kMargin || low > kDesignHeight + kMargin) return;
        Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    }

private:
    static constexpr float kMargin = 400.f;
    float bottom_ = 0;
    float top_ = 0;
    Populate populate_;
    engine::Node* decorations_ = nullptr;  // child while populated
};

// A layer of the map: pages x 2816 x stretch high, 1592 wide, anchored at its
// bottom centre, holding one MapPage per page.
engine::Node* createLayer(int pages, float stretch, std::vector<MapPage*>& pageNodes) {
    // `stretch` is the rate at which the layer scrolls. Page 3 of a layer stretched by 0.5 covers
    // 4224 to 5632 instead of 8448 to 11264. The layer owns the pages; pageNodes receives plain
    // pointers, with the page number as index, which the callers rely on.
    engine::Node* layer = engine::Node::create();
    layer->setContentSize(engine::Size(kDesignWidth, static_cast<float>(pages) * kPage * stretch));
    layer->setAnchorPoint(Vec2(0.5f, 0));
    for (int p = 0; p < pages; ++p) {
        MapPage* page = MapPage::create(static_cast<float>(p) * kPage * stretch,
                                        static_cast<float>(p + 1) * kPage * stretch);
        layer->addChild(page);
        pageNodes.push_back(page);
    }
    return layer;
}

// The vector (-2592, 0) turned clockwise by degrees.
Vec2 cometLeg(int degrees) {
    // An angle of 0 flies left and 180 flies right. From x = 2092 an angle of 0 ends at -500, and
    // an angle of 20 ends near x = -344 and about 887 higher, still left of the screen's edge at
    // 0.
    const double a = degrees * engine::kPi / 180.0;
    return {static_cast<float>(-2592.0 * std::cos(a)), static_cast<float>(2592.0 * std::sin(a))};
}

float cometHeight(int page) {
    // A random height between a quarter and a half of a page above the page's start: 704 to 1408
    // for page 0, 3520 to 4224 for page 1.
    return static_cast<float>(page) * kPage + 704.f * (1.f + engine::randomFloat());
}

}  // namespace

// --- Creation -------------------------------------------------------------------------

StartScene* StartScene::createScene(const ScreenRoutes& routes, int focus, int completed) {
    return createAutoreleased<StartScene>(routes, focus, completed);
}

// The order matters: routes_ is needed by the buttons' callbacks, the sprite frames by every
// picture and place looked up afterwards, and model_ by initMap, which takes the number of pages
// and the level slots from it. `completed` is the index of the level just won, or -1 when the map
// is opened for another reason.
bool StartScene::init(const ScreenRoutes& routes, int focus, int completed) {
    if (!UIWindowScene::init()) return false;
    routes_ = &routes;
    Context* context = Context::getInstance();
    context->notifyFullOfLives();
    context->notifyReminder1Day();
    context->notifyReminder3Day();
    screenView("map");
    Audio::playStartMusic();
    initSpriteFrames();
    model_ = MapModel(context->getLastLevel(), static_cast<int>(Level::list.size()));
    initUI();
    initMap(focus, completed);
    return true;
}

int StartScene::pages() {
    return model_.pages();
}

// --- The fixed buttons ------------------------------------------------------------------

void StartScene::initUI() {
    initUIBase();
    initUILives();
    initUISettings();
    initUILottery();
    initUITrophy();
}

engine::MenuItemSprite* StartScene::addTopButton(const char* decoration, const std::string& frame,
                                                 bool greyDisabled, std::function<void()> tap) {
    addChild(createSpriteWithOffset(decoration), kTopBarZ);
    Vec2 position;
    engine::Sprite* normal = createSprite(frame, position);
    // Cuts off the four characters of ".png", so "UI_map_lives_button.png" leads to
    // "UI_map_lives_button_down.png". A frame name passed in must end in such an extension and
    // have a "_down" partner.
    const std::string pressedName = frame.substr(0, frame.size() - 4) + "_down.png";
    Vec2 pressedAt;
    engine::Sprite* pressed = createSprite(pressedName, pressedAt);
    engine::Sprite* disabled = nullptr;
    // The grey picture is the normal one tinted to half brightness, so no further frame is needed.
    // Without it the item is created with a null disabled picture.
    if (greyDisabled) {
        disabled = createSprite(frame);
        disabled->setColor(engine::Color3B(128, 128, 128));
    }
    // The tap is moved into the item's callback and lives as long as the button. The click sound
    // comes first, before a tap that may push another scene.
    auto* item = engine::MenuItemSprite::create(normal, pressed, disabled,
                                                [tap = std::move(tap)](engine::Ref*) {
                                                    Audio::playButtonDown();
                                                    tap();
                                                });
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(position);
    item->setScale(getContentScaleFactor());
    item->setName(frame);
    engine::Menu* menu = engine::Menu::create(item);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setPosition(Vec2(0, 0));
    addChild(menu, kTopBarZ);
    return item;
}

void StartScene::initUILives() {
    addTopButton("UI_map_lives.png", "UI_map_lives_button.png", false, [this] {
        if (LivesPopup* popup = LivesPopup::create(this, *routes_)) popup->addToScene(this);
    });
    livesLabel_ = UILabel::create(0, kLivesTextSize);
    livesLabel_->setPosition(getFrameOffset("UI_lives_txt.png"));
    livesLabel_->setName("lives_count");
    addChild(livesLabel_, kTopBarZ);
    livesCountdown_ = UILabel::create("", kLivesCountdownSize);
    livesCountdown_->setPosition(kLivesCountdownAt);
    livesCountdown_->setName("lives_countdown");
    addChild(livesCountdown_, kTopBarZ);
    // Fills both labels at once, since the first timed refresh comes a second later; refreshLives
    // uses both, so they must exist by now. The timer runs on the label and therefore ends with
    // it.
    refreshLives();
    livesLabel_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { refreshLives(); }))));
}

void StartScene::refreshLives() {
    Context* context = Context::getInstance();
    // The call also lets the lives regenerate.
    const int lives = context->getLives();
    livesLabel_->setInt(std::max(lives, 0));
    if (lives >= Context::kLivesCap) {
        livesCountdown_->setString("");
        return;
    }
    // The next life comes one period after the timer start (a timer in the
    // future, from a clock set back, counts no further than one period).
    const double left = context->lastLivesUpdated + Context::kLifePeriod - engine::now();
    // Rounds up, so the button shows zero only when no time is left: 64.2 seconds become 65,
    // written as 1 minute and 5 seconds, and 0.3 becomes 1. The clamp also turns an overdue life
    // into 0 instead of a negative time.
    const int seconds = static_cast<int>(std::ceil(std::clamp(left, 0.0, Context::kLifePeriod)));
    livesCountdown_->setString(Rewards::countdown(seconds, false));
}

void StartScene::initUISettings() {
    addTopButton("UI_map_settings.png", "UI_map_settings_button.png", false, [this] {
        if (SettingsPopup* popup = SettingsPopup::create(this, *routes_, false))
            popup->addToScene(this);
    });
}

// A short pointer at a button: the hand shrinks and grows back within a second (0.8 times 1.25 is
// 1), fades for 0.1 s and removes itself, so no one has to keep or clear it. If its picture cannot
// be loaded, the map goes without the hint.
void StartScene::addHint(const Vec2& at) {
    engine::Sprite* hand = engine::Sprite::create(kHand);
    if (!hand) return;
    hand->setScale(1.25f * getContentScaleFactor());
    hand->setPosition(at);
    hand->setName("hint");
    addChild(hand, kHintZ);
    hand->runAction(engine::Sequence::create(
        engine::ScaleBy::create(0.5f, 0.8f), engine::ScaleBy::create(0.5f, 1.25f),
        engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
}

void StartScene::initUILottery() {
    Context* context = Context::getInstance();
    // Until boosters are activated there is neither button, hint nor lights; the trophy room
    // follows the same rule. The test is made once per scene, so a change shows on the next map
    // that is built.
    if (!context->boostersActivated) return;
    if (context->isAvailableDailyLottery()) addHint(kLotteryHintAt);
    // The callback copies the pointer to the routes and does not need the scene. The map stays
    // below the pushed wheel and is not rebuilt when the wheel closes.
    addTopButton("UI_map_lottery.png", "UI_map_lottery_button.png", true, [routes = routes_] {
        if (auto* scene = UIWindowLotteryScene::createScene(*routes))
            engine::Director::getInstance()->pushScene(scene);
    });
    char name[32];
    for (int n = 1; n <= 12; ++n) {
        std::snprintf(name, sizeof name, "UI_map_light_%d.png", n);
        engine::Sprite* light = createSpriteWithOffset(name);
        addChild(light, kLightsZ);
        // The twelve lights start together and share the same one-second cycle, so they blink in
        // step.
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
    }
}

void StartScene::initUITrophy() {
    Context* context = Context::getInstance();
    if (!context->boostersActivated) return;
    std::vector<Context::BadgeCollected> collected;
    std::vector<Context::BadgeToClaim> toClaim;
    std::vector<Context::BadgeInProgress> inProgress;
    // Sorts the badges into three lists, of which the map needs only one: a badge waiting to be
    // claimed brings up the hand.
    context->getAchievements(collected, toClaim, inProgress);
    if (!toClaim.empty()) addHint(kTrophyHintAt);
    addTopButton("UI_map_trophy.png", "UI_map_trophy_button.png", true, [] {
        if (auto* scene = UIWindowTrophyScene::createScene())
            engine::Director::getInstance()->pushScene(scene);
    });
}

// --- The map ------------------------------------------------------------------------------

void StartScene::initMap(int focus, int completed) {
    // The layers are built first and then hung into the parallax node, each with the rate its
    // createLayer call used as stretch. The two must agree: with a rate of 0.5 a thing meant for
    // height 5632 lies at 2816, and after scrolling by 5632 the layer has moved 2816, so that
    // thing reaches the bottom edge together with its counterparts in the other layers.
    engine::Node* space = createSpaceLayer();
    engine::Node* nebulas = createNebulasLayer();
    engine::Node* path = createPathLayer();
    engine::Node* levels = createLevelsLayer(completed);

    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    const Vec2 offset(kDesignWidth, 0);
    parallax->addChild(space, 1, Vec2(0, 1.0f), offset);
    parallax->addChild(nebulas, 2, Vec2(0, kNebulaRate), offset);
    parallax->addChild(path, 2, Vec2(0, kPathRate), offset);
    parallax->addChild(levels, 3, Vec2(0, kLevelsRate), offset);

    scroll_ = engine::ScrollView::create();
    scroll_->setAnchorPoint(Vec2(0.5f, 0.5f));
    scroll_->setPosition(kDesignCentre);
    scroll_->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    scroll_->setInnerContainerSize(
        engine::Size(kDesignWidth, static_cast<float>(pages()) * kDesignHeight));
    scroll_->addChild(parallax);
    addChild(scroll_);

    // Comes last, because a percentage means a place only once the inner container has its full
    // height. focusLevel first settles which level the request stands for.
    const int level = model_.focusLevel(focus);
    scroll_->jumpToPercentVertical(model_.focusPercent(level));
}

engine::Node* StartScene::createSpaceLayer() {
    std::vector<MapPage*> pageNodes;
    engine::Node* layer = createLayer(pages(), 1.0f, pageNodes);
    for (int p = 0; p < pages(); ++p) {
        engine::Sprite* sky = engine::Sprite::create("map/map.jpg");
        // Without the picture the page stays in the layer, only empty, so the page numbers still
        // match the other layers.
        if (!sky) continue;
        sky->setAnchorPoint(Vec2(0.5f, 0.5f));
        sky->setPosition(796, static_cast<float>(p) * kPage + 1408);
        sky->setScale(getContentScaleFactor());
        // Nothing lies behind the sky, so it is drawn without blending.
        sky->setBlendMode(engine::BlendMode::Opaque);
        pageNodes[static_cast<size_t>(p)]->addChild(sky, 1);
    }
    return layer;
}

engine::Node* StartScene::createNebulasLayer() {
    std::vector<MapPage*> pageNodes;
    engine::Node* layer = createLayer(pages(), kNebulaRate, pageNodes);
    static const char* const kFrames[4] = {"nebula_1.png", "nebula_2.png", "clouds_1.png",
                                           "clouds_2.png"};
    float x[4];
    // Only x is taken from the frames' places. The height is the page's lower edge, so each cloud
    // straddles two pages; the margin in MapPage::visit keeps its overhang from vanishing early.
    // The four pictures take turns: page 5 shows the second.
    for (int i = 0; i < 4; ++i) x[i] = getFrameOffset(kFrames[i]).x;
    for (int p = 0; p < pages(); ++p) {
        engine::Sprite* nebula = createSprite(kFrames[p % 4]);
        nebula->setAnchorPoint(Vec2(0.5f, 0.5f));
        nebula->setPosition(x[p % 4], static_cast<float>(p) * kPage * kNebulaRate);
        nebula->setScale(getContentScaleFactor());
        pageNodes[static_cast<size_t>(p)]->addChild(nebula, 0);
    }
    return layer;
}

engine::Node* StartScene::createPathLayer() {
    std::vector<MapPage*> pageNodes;
    engine::Node* layer = createLayer(pages(), kPathRate, pageNodes);
    static const char* const kDecorations[6] = {"map_asteroids.png", "map_constelation1.png",
                                                "map_new_probe.png", "map_constelation2.png",
                                                "map_ufo.png",       "map_constelation3.png"};
    const float scale = getContentScaleFactor();
    // The stars' places come from the mock-up of one page.
    auto starAt = std::make_shared<std::array<Vec2, 60>>();
    char name[32];
    // Looked up once and shared by the pages' callbacks, which run long after this function has
    // returned; the shared pointer keeps the array alive for them. Star n is stored at index n -
    // 1.
    for (int n = 1; n <= 60; ++n) {
        std::snprintf(name, sizeof name, "star_%d.png", n);
        (*starAt)[static_cast<size_t>(n - 1)] = getFrameOffset(name);
    }
    for (int p = 0; p < pages(); ++p) {
        MapPage* page = pageNodes[static_cast<size_t>(p)];
        const float base = static_cast<float>(p) * kPage;
        for (const char* pathFrame : {"path_nebula_1.png", "path_nebula_2.png"}) {
            engine::Sprite* path = createSprite(pathFrame);
            path->setPosition(796, (1408 + base) * kPathRate);
            path->setScale(scale);
            page->addChild(path, 0);
        }
        const int kind = p % 6;
        if (kind == 4) continue;  // the ufo page gets no decoration, comet or stars

        // The comet crosses the screen four times, each on a course of its own.
        // It flies far beyond its page, so it is not part of one.
        engine::Sprite* comet = createSprite("map_comet.png");
        comet->setScale(scale);
        comet->setName("comet");
        // Heights and angles are drawn once per page, so the endless sequence repeats the same
        // four courses. The odd legs start on the right with an angle around 0, the even ones on
        // the left with an angle around 180. One round takes about 19.3 s, 18 of them waiting out
        // of sight.
        const float y0 = cometHeight(p);
        const float y1 = cometHeight(p), y2 = cometHeight(p), y3 = cometHeight(p);
        const int a1 = engine::random(0, 40) - 20, a2 = engine::random(0, 40) + 160;
        const int a3 = engine::random(0, 40) - 20, a4 = engine::random(0, 40) + 160;
        comet->setPosition(2092, y0);
        comet->setRotation(static_cast<float>(a1 + 90));
        const auto turn = [comet](int degrees) {
            return engine::CallFunc::create(
                [comet, degrees] { comet->setRotation(static_cast<float>(degrees + 90)); });
        };
        // MoveBy is relative, so each leg is preceded by a Place that fixes its start. The last
        // Place and turn restore the state set before the sequence; without them the second round
        // would set off from where the fourth leg ended.
        comet->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.33f, cometLeg(a1)), engine::DelayTime::create(5.f),
            engine::Place::create(Vec2(-500, y1)), turn(a2),
            engine::MoveBy::create(0.33f, cometLeg(a2)), engine::DelayTime::create(4.f),
            engine::Place::create(Vec2(2092, y2)), turn(a3),
            engine::MoveBy::create(0.33f, cometLeg(a3)), engine::DelayTime::create(4.f),
            engine::Place::create(Vec2(-500, y3)), turn(a4),
            engine::MoveBy::create(0.33f, cometLeg(a4)), engine::DelayTime::create(5.f),
            engine::Place::create(Vec2(2092, y0)), turn(a1))));
        layer->addChild(comet, 3);

        const std::string decorationFrame = kDecorations[kind];
        // The page is a child of this scene, so `this` is valid whenever the callback runs. It may
        // run many times, each time into a fresh node.
        page->setPopulate([this, p, kind, decorationFrame, starAt](MapPage* near) {
            populatePathPage(near->decorations(), p, kind, decorationFrame, starAt);
        });
    }
    return layer;
}

void StartScene::populatePathPage(engine::Node* into, int p, int kind, const std::string& frame,
                                  const std::shared_ptr<std::array<Vec2, 60>>& starAt) {
    const float scale = getContentScaleFactor();
    const float base = static_cast<float>(p) * kPage;
    engine::Sprite* decoration = createSprite(frame);
    // Decorations alternate between the lower right and the upper left of their pages: page 0 uses
    // (1194, 704), page 1 (398, 4928), with the height then multiplied by kPathRate as for all
    // places in this layer.
    const bool even = p % 2 == 0;
    decoration->setPosition(even ? 1194.f : 398.f, (base + (even ? 704.f : 2112.f)) * kPathRate);
    decoration->setScale(scale);
    decoration->setName("decoration");
    into->addChild(decoration, 3);
    // The picture circles a small square, 5 units a side, in two seconds. The four moves add up to
    // zero, so it does not drift however long it runs.
    if (kind == 2) {
        decoration->runAction(
            engine::RepeatForever::create(engine::EaseBounceOut::create(engine::Sequence::create(
                engine::MoveBy::create(0.5f, Vec2(5, 0)), engine::MoveBy::create(0.5f, Vec2(0, 5)),
                engine::MoveBy::create(0.5f, Vec2(-5, 0)),
                engine::MoveBy::create(0.5f, Vec2(0, -5))))));
    }
    char name[32];
    for (int n = 1; n <= 60; ++n) {
        std::snprintf(name, sizeof name, "star_%d.png", n);
        const Vec2 at = (*starAt)[static_cast<size_t>(n - 1)];
        engine::Sprite* star = createSprite(name);
        star->setAnchorPoint(Vec2(0.5f, 0.5f));
        star->setPosition(at.x, (at.y + base) * kPathRate);
        star->setScale(scale);
        star->setName("sky_star");
        into->addChild(star, 2);
        // A twinkle drawn at random: a turn, a fade, a swell, or some of them.
        const float d = 2.f + engine::randomFloat();
        std::vector<engine::FiniteTimeAction*> parts;
        // One star in ten turns, and three in ten each fade or swell, drawn independently. About
        // 44 in 100 (0.9 x 0.7 x 0.7) get no action at all. A page that is filled again draws
        // anew, so its stars may twinkle differently.
        if (engine::random(1, 10) == 7) {
            parts.push_back(
                engine::RotateBy::create(d, engine::random(1, 10) % 3 == 0 ? -90.f : 90.f));
        }
        if (engine::random(1, 10) > 7) {
            parts.push_back(engine::Sequence::create(engine::FadeTo::create(d / 2, 127),
                                                     engine::FadeTo::create(d / 2, 255)));
        }
        // The swell reaches 1.3 to 1.7 times the star's normal scale. ScaleTo works with absolute
        // values, so each round ends exactly at `scale`.
        if (engine::random(1, 10) > 7) {
            const float swell = scale * (1.3f + 0.4f * engine::randomFloat());
            parts.push_back(engine::Sequence::create(engine::ScaleTo::create(d / 2, swell),
                                                     engine::ScaleTo::create(d / 2, scale)));
        }
        // Each part lasts d seconds in all, so the parts run side by side and start the next round
        // together. An empty list is skipped, as there would be nothing to repeat.
        if (!parts.empty())
            star->runAction(engine::RepeatForever::create(engine::Spawn::create(parts)));
    }
}

engine::Node* StartScene::createLevelsLayer(int completed) {
    std::vector<MapPage*> pageNodes;
    engine::Node* layer = createLayer(pages(), kLevelsRate, pageNodes);
    levelItems_.clear();
    // One menu per page, so that the buttons of a page far off screen are not
    // drawn; a menu's node space is its layer's.
    std::vector<engine::Menu*> menus;
    // menus and pageNodes share the page number as index, and a slot's page picks its menu below,
    // so each page needs one even if no level falls on it.
    for (MapPage* page : pageNodes) {
        engine::Menu* menu = engine::Menu::create();
        menu->setAnchorPoint(Vec2(0.5f, 0.5f));
        menu->setPosition(Vec2(0, 0));
        page->addChild(menu);
        menus.push_back(menu);
    }
    for (const MapModel::Slot& slot : model_.slots()) {
        engine::MenuItemSprite* item =
            createLevelItem(slot.level, slot.page, slot.slot, slot.current, completed);
        menus[static_cast<size_t>(slot.page)]->addChild(item);
        levelItems_.push_back(item);
    }
    const int last = model_.lastLevel();
    if (model_.comingSoon(Context::getInstance()->getScore(last))) {
        const MapModel::Slot next = model_.comingSoonSlot();
        char frame[32];
        std::snprintf(frame, sizeof frame, "map_position_%d.png", next.slot + 1);
        // The slot counts from 0 and the frames from 1, so slot 0 reads "map_position_1.png". The
        // page's start is added before the stretch, as for the level buttons.
        const float y =
            (getFrameOffset(frame).y + static_cast<float>(next.page) * kPage) * kLevelsRate;
        UILabel* soon = UILabel::create(kComingSoon, kComingSoonSize);
        // Below the place of the next level, so that at the map's top it stays clear of the
        // top bar's buttons and the hint that points at them.
        soon->setPosition(796, y - kComingSoonDrop);
        soon->setName("coming_soon");
        soon->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseBounceInOut::create(engine::ScaleBy::create(0.5f, 1.25f)),
            engine::EaseBounceInOut::create(engine::ScaleBy::create(0.5f, 0.8f)))));
        // The next level's place may lie one page past the last. With 3 pages and next.page 3 the
        // label is attached to page 2, while its height still comes from page 3; the index would
        // otherwise run off the list.
        pageNodes[static_cast<size_t>(std::min(next.page, pages() - 1))]->addChild(soon);
    }
    return layer;
}

// --- Level buttons -----------------------------------------------------------------------

engine::MenuItemSprite* StartScene::createLevelItem(int level, int page, int slot, bool current,
                                                    int completed) {
    char name[64];
    std::snprintf(name, sizeof name, "map_position_%d.png", slot + 1);
    const Vec2 at = getFrameOffset(name);
    const Vec2 position(at.x, (at.y + static_cast<float>(page) * kPage) * kLevelsRate);

    // The planet of the level names the picture; a planet without one (an
    // edited level file) shows the first level's planet.
    std::string planet;
    if (level >= 0 && level < static_cast<int>(Level::list.size()))
        planet = Level::list[static_cast<size_t>(level)].background;
    std::snprintf(name, sizeof name, "map_%s.png", planet.c_str());
    auto* frames = engine::SpriteFrameCache::getInstance();
    // If the level's picture is not found, `name` is overwritten with the first planet's, and the
    // sprites below are created from whatever `name` holds by then.
    engine::SpriteFrame* frame = frames->findSpriteFrame(name);
    if (!frame && !Level::list.empty()) {
        engine::log(engine::LogLevel::Warn, "MAP: no picture %s for level %d; the first planet's",
                    name, level + 1);
        std::snprintf(name, sizeof name, "map_%s.png", Level::list.front().background.c_str());
        frame = frames->findSpriteFrame(name);
    }
    // This alters the frame held in the cache, not a copy, so it has to happen before the sprites
    // are made from it. Levels that share a planet set the same sizes again, without further
    // effect.
    if (frame) {
        // Drawn centred on the button: the untrimmed size is the picture's own.
        frame->setOriginalSize(frame->getRect().size);
        frame->setOriginalSizeInPixels(frame->getRectInPixels().size);
    }
    engine::Sprite* normal = createSprite(name);
    engine::Sprite* pressed = createSprite(name);
    // Pressing brightens the planet: the same picture, untinted, is added to what lies behind it.
    pressed->setColor(engine::Color3B::kWhite);
    pressed->setBlendMode(engine::BlendMode::Additive);

    auto* item = engine::MenuItemSprite::create(normal, pressed, [this, level](engine::Ref*) {
        Audio::playButtonDown();
        openLevel(level);
    });
    item->setScale(getContentScaleFactor());
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setContentSize(normal->getContentSize());
    item->setPosition(position);
    item->setName("level_" + std::to_string(level + 1));
    const engine::Size size = item->getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);

    const Lang::Item title =
        Context::getInstance()->getLangItemf(Lang::LevelButtonTitle, level + 1);
    // The item is scaled by the content scale factor and its children with it, so the text size is
    // divided by that factor first. A size of 120 with a factor of 2 is created as 60 and appears
    // as 120.
    UILabel* label =
        UILabel::create(title.text, static_cast<float>(title.size) / getContentScaleFactor());
    label->setPosition(centre + Vec2(0, 100));
    label->setName("title");
    item->addChild(label, 2);

    // Planets lean to alternate sides, level index 0 by 30 and index 1 by -30. What must stay
    // upright, the title, the flag and the stars, is turned back by the same angle.
    const float tilt = level % 2 == 0 ? 30.f : -30.f;
    item->setRotation(tilt);
    label->setRotation(-tilt);

    if (current) {
        label->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.25f, 1.25f),
            engine::ScaleTo::create(0.25f, 1.0f))));
        // Only a level unlocked by the last win fades in: with completed 4, level index 5 waits
        // 0.7 s and appears over one second. The test for completed >= 0 is needed because -1 + 1
        // is 0, so the first level would otherwise fade in on a map opened without a win.
        if (level == completed + 1 && completed >= 0) {
            item->setOpacity(0);
            item->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                                     engine::FadeIn::create(1.0f)));
        }
    } else {
        engine::Sprite* flag = createSprite("map_flag.png");
        flag->setAnchorPoint(Vec2(0.5f, 0.5f));
        flag->setPosition(centre);
        flag->setRotation(-tilt);
        flag->setName("flag");
        item->addChild(flag, 1);
    }
    // Called last, as the stars read the item's size and rotation. Level indexes start at 0, so a
    // completed of -1 animates none.
    addLevelStars(item, level, level == completed);
    return item;
}

void StartScene::addLevelStars(engine::MenuItemSprite* item, int level, bool animated) {
    // The count comes from the saved score, so it covers a result stored before this map was
    // built. With a count of 0 the loop adds nothing.
    const int stars = MapModel::starsFor(level, Context::getInstance()->getScore(level));
    const engine::Size size = item->getContentSize();
    char name[32];
    for (int n = 1; n <= stars; ++n) {
        std::snprintf(name, sizeof name, "map_star_%d.png", n);
        engine::Sprite* star = createSprite(name);
        star->setAnchorPoint(Vec2(0.5f, 0.5f));
        star->setPosition(size.width * 0.5f, size.height * 0.5f);
        star->setRotation(-item->getRotation());
        star->setName("star");
        item->addChild(star, 1);
        if (!animated) continue;
        // The stars of the level just won come in one after the other.
        star->setOpacity(0);
        // Star 1 starts at once and is done after 0.6 s; star 2 starts at 0.3 s and star 3 at 0.6
        // s, each swelling for a full second, so the third settles at 1.6 s. The factors 1.25 and
        // 0.8 cancel out, which leaves each star at its own size.
        const float step = n == 1 ? 0.3f : 0.5f;
        const float delay = static_cast<float>(n - 1) * 0.3f;
        star->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::FadeIn::create(0.3f),
                                  engine::Sequence::create(engine::ScaleBy::create(step, 1.25f),
                                                           engine::ScaleBy::create(step, 0.8f)))));
    }
}

void StartScene::openLevel(int level) {
    // Asked at the moment of the tap, and the call also lets due lives regenerate, so a life
    // gained since the last refresh counts. With none left the lives popup takes the place of the
    // goals popup; no life is taken here.
    if (Context::getInstance()->getLives() < 1) {
        if (LivesPopup* popup = LivesPopup::create(this, *routes_)) popup->addToScene(this);
        return;
    }
    // The result is ignored: when no goals popup comes, the player simply stays on the map.
    routes_->openMapGoalsPopup(this, level);
}

}  // namespace vantile
