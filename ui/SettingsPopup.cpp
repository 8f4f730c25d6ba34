/*
 * Builds the settings popup from sprites, menus and labels and ties their taps to the player's
 * Context. initWithScene lays down the switches, the flags, the privacy button and the links in
 * turn, taking every text from the language current at that moment. That is why chooseLanguage
 * stores the new language first and then makes a second popup for the same scene, instead of
 * changing labels in place. The routes are held as a pointer, passed on to that second popup and
 * to the map that back() creates, so they must outlive the popup.
 */
#include "ui/SettingsPopup.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "platform/Activity.h"
#include "profile/Context.h"
#include "profile/languages/Languages.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/StartScene.h"
#include "ui/UILabel.h"
#include "ui/UIMenuItemLabel.h"
#include "ui/UIScene.h"
#include "ui/UIWindowCreditsScene.h"
#include "ui/detail/ScreenParts.h"

namespace vantile {

namespace {

using engine::Vec2;

// Drawing order inside the popup: the switches' panel, the "on" pictures over it, then labels, hit
// areas and flags, and the links over all of these.
constexpr int kPanelZ = 2;
constexpr int kOnImageZ = 3;
constexpr int kControlsZ = 5;
constexpr int kLinkZ = 101;
// The two links, inside the window between the flags and the privacy button.
const Vec2 kConsentLinkAt{796, 880};
const Vec2 kCreditsLinkAt{796, 730};
constexpr float kCurrentFlagScale = 1.5f;

// Calls a "()V" method of the activity and reports the click when it exists.
void callActivity(const char* method) {
    if (platform::Activity::instance().callVoid(method, platform::Activity::kVoidSig))
        logEvent("privacy_clicked");
}

}  // namespace

// One row of the switch table.
struct SettingsPopup::SwitchRow {
    const char* onFrame;     // the picture shown while on
    const char* labelFrame;  // the box of the label
    const std::string* labelKey;
    // `flag` and `set` must name the same setting: a tap reads the old value through `flag` and
    // stores the opposite through `set`. Member pointers let one createSwitch serve the three
    // rows.
    bool Context::*flag;
    void (Context::*set)(bool);
    const char* offEvent;
    const char* onEvent;
    bool music;  // the map music follows the switch
};

SettingsPopup* SettingsPopup::create(engine::Node* scene, const ScreenRoutes& routes, bool unused) {
    return createAutoreleased<SettingsPopup>(scene, routes, unused);
}

bool SettingsPopup::initWithScene(engine::Node* scene, const ScreenRoutes& routes,
                                  bool /*unused*/) {
    // Set before the rest of the set-up, as chooseLanguage and back() dereference it without a
    // check.
    routes_ = &routes;
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItem(Lang::SettingsWindowTitle))) return false;
    scene_ = scene;
    rebuildMap_ = true;
    screenView("settings");
    initCheckboxes();
    initLanguages();
    screens::openTitleLines(initButton(Popup::WindowBottomButton,
                                       context->getLangItem(Lang::SettingsPrivacyPolicy),
                                       [] { callActivity("toPrivacyPolicy"); }));

    const Lang::Item consent = context->getLangItem(Lang::SettingsConsentManagement);
    auto* link = UIMenuItemLabel::create(consent.text, screens::textSize(consent));
    link->setCallback([](engine::Ref*) { callActivity("showConsentForm"); });
    link->setPosition(kConsentLinkAt);
    link->setName("consent");
    // The menu sits at the origin, so its items are placed in the popup's own coordinates. The two
    // items for the credits join the same menu further down.
    engine::Menu* links = engine::Menu::create(link);
    links->setPosition(Vec2(0, 0));
    addChild(links, kLinkZ);

    // The credits, over the map: this link, and the title tapped as before.
    auto openCredits = [](engine::Ref*) {
        Audio::playButtonDown();
        // The credits are pushed, not swapped in, so the map and this popup stay beneath them and
        // are there again when they are popped.
        if (auto* credits = UIWindowCreditsScene::createScene())
            engine::Director::getInstance()->pushScene(credits);
    };
    const Lang::Item creditsText = context->getLangItem(Lang::SettingsCredits);
    auto* creditsLink = UIMenuItemLabel::create(creditsText.text, screens::textSize(creditsText));
    creditsLink->setCallback(openCredits);
    creditsLink->setPosition(kCreditsLinkAt);
    creditsLink->setName("credits_link");
    links->addChild(creditsLink);

    // The title, tapped, shows the credits over the map. Its box is read the way the
    // window reads it, without fitting the frame: every window places its title by
    // the frame's own offset.
    engine::SpriteFrame* titleFrame = getSpriteFrameByName("title_txt.png");
    // The frame's offset counts from the middle of the design area: an offset of (0, 900) puts the
    // hit area 900 above the centre. Without the frame it falls back to the centre itself, with a
    // fixed size.
    const Vec2 titleAt =
        titleFrame ? titleFrame->getOffsetInPixels() + kDesignCentre : kDesignCentre;
    // The item has only a blank as its text, so the size set below, not the text, gives the area
    // that takes the tap.
    auto* creditsItem = engine::MenuItemLabel::create(UILabel::create(" ", 10));
    creditsItem->setCallback(openCredits);
    creditsItem->setContentSize(titleFrame ? titleFrame->getRectInPixels().size
                                           : engine::Size(980, 170));
    creditsItem->setAnchorPoint(Vec2(0.5f, 0.5f));
    creditsItem->setPosition(titleAt);
    creditsItem->setName("credits");
    links->addChild(creditsItem);
    return true;
}

void SettingsPopup::initCheckboxes() {
    addChild(createSpriteWithOffset("checker_boxes.png"), kPanelZ);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    menu->addChild(createMusicOnOff());
    menu->addChild(createSoundOnOff());
    menu->addChild(createNotifOnOff());
    addChild(menu, kControlsZ);
    switches_ = menu;
}

// The row is a static built on the first call. Its last field is true here alone, which ties the
// map music to this switch.
engine::Node* SettingsPopup::createMusicOnOff() {
    static const SwitchRow kRow{
        "music_on.png",       "music_txt.png",      &Lang::SettingsMusicOption, &Context::musicOn,
        &Context::setMusicOn, "settings_music_off", "settings_music_on",        true};
    return createSwitch(kRow);
}

engine::Node* SettingsPopup::createSoundOnOff() {
    static const SwitchRow kRow{
        "sounds_on.png",      "sounds_txt.png",     &Lang::SettingsSoundsOption, &Context::soundOn,
        &Context::setSoundOn, "settings_sound_off", "settings_sound_on",         false};
    return createSwitch(kRow);
}

engine::Node* SettingsPopup::createNotifOnOff() {
    static const SwitchRow kRow{"notif_on.png",
                                "notifications_txt.png",
                                &Lang::SettingsNotificationsOption,
                                &Context::notifOn,
                                &Context::setNotifOn,
                                "settings_notif_off",
                                "settings_notif_on",
                                false};
    return createSwitch(kRow);
}

// Adds the picture and the label to the popup itself but only returns the hit area; initCheckboxes
// puts that into the switches' menu, and without a menu it would get no taps. The off state has no
// picture of its own: hiding the "on" picture uncovers the panel.
engine::Node* SettingsPopup::createSwitch(const SwitchRow& row) {
    Context* context = Context::getInstance();
    engine::Sprite* onImage = createSpriteWithOffset(row.onFrame);
    onImage->setVisible(context->*row.flag);
    onImage->setName(row.onFrame);
    addChild(onImage, kOnImageZ);

    // The hit area: a blank text item the size of the picture, over it.
    auto* hit = engine::MenuItemLabel::create(UILabel::create(" ", 10));
    engine::SpriteFrame* onFrame = getSpriteFrameByName(row.onFrame);
    hit->setContentSize(onFrame ? onFrame->getRectInPixels().size : engine::Size(144, 144));
    hit->setAnchorPoint(Vec2(0.5f, 0.5f));
    hit->setPosition(getFrameOffset(row.onFrame));
    hit->setName(std::string("switch_") + row.onFrame);

    const Lang::Item text = context->getLangItem(*row.labelKey);
    UILabel* label = UILabel::create(text.text, screens::textSize(text));
    label->onLeft();
    engine::SpriteFrame* labelFrame = getSpriteFrameByName(row.labelFrame);
    const engine::Size box =
        labelFrame ? labelFrame->getRectInPixels().size : engine::Size(700, 120);
    label->setContentSize(box);
    const Vec2 at = getFrameOffset(row.labelFrame);
    // Starts from the box's lower left corner, 50 to the right. With the fallback box of 700 by
    // 120 around (800, 1000) the label is placed at (500, 940).
    label->setPosition(at.x - box.width / 2 + 50, at.y - box.height / 2);
    label->setName(row.labelFrame);
    addChild(label, kControlsZ);

    // `row` is copied into the callback. onImage is a plain pointer, valid because the picture and
    // the hit area both belong to this popup's tree and go away with it.
    hit->setCallback([row, onImage](engine::Ref*) {
        Context* ctx = Context::getInstance();
        const bool on = !(ctx->*row.flag);
        logEvent(on ? row.onEvent : row.offEvent);
        // The music is stopped before the flag goes off and started after it goes on, so both
        // Audio calls run while the flag reads on.
        if (row.music && !on) Audio::stopStartMusic();
        (ctx->*row.set)(on);
        if (row.music && on) Audio::playStartMusic();
        onImage->setVisible(on);
    });
    return hit;
}

void SettingsPopup::initLanguages() {
    const std::string current = Context::getInstance()->lang;
    const float scale = getContentScaleFactor();
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setPosition(Vec2(0, 0));
    flags_.clear();
    // flags_ keeps plain pointers in the order of kLanguages; the menu owns the items.
    // createSprite fills `at` with the flag's place, which the item takes over, since the sprites
    // inside it are not placed themselves.
    for (const Language& row : kLanguages) {
        const std::string frame = flagFrame(row.code);
        Vec2 at;
        engine::Sprite* normal = createSprite(frame, at);
        engine::Sprite* pressed = createSprite(frame);
        normal->setAnchorPoint(Vec2(0.5f, 0.5f));
        pressed->setAnchorPoint(Vec2(0.5f, 0.5f));
        const std::string language(row.code);
        auto* item = engine::MenuItemSprite::create(
            normal, pressed, [this, language](engine::Ref*) { chooseLanguage(language); });
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(at);
        // With a content scale factor of 2, the current language's flag gets scale 3 and the
        // others 2. The choice is made once, here; a later change of language shows in the flags
        // of the next popup.
        item->setScale(language == current ? scale * kCurrentFlagScale : scale);
        item->setName("flag_" + language);
        menu->addChild(item);
        flags_.push_back(item);
    }
    addChild(menu, kControlsZ);
}

void SettingsPopup::chooseLanguage(const std::string& code) {
    logEvent("settings_lang_" + code);
    // Must come before create below: the new popup reads its texts and the current flag from the
    // Context while it is being built.
    Context::getInstance()->setLang(code);
    engine::Node* scene = scene_;
    // This popup slides out while a new one, in the new language, comes in.
    const engine::RefPtr<SettingsPopup> self = this;
    // Removal may drop the last other reference to this popup, while the tap's callback is still
    // running and routes_ is still to be read. `self` keeps the object alive until the function
    // returns.
    removeFromScene();
    if (SettingsPopup* fresh = SettingsPopup::create(scene, *routes_, false))
        fresh->addToScene(scene);
}

void SettingsPopup::back() {
    if (!rebuildMap_) {
        removeFromScene();
        return;
    }
    // The -1 says that no level has just been completed, so the new map plays no star or fade-in
    // animation. If the map cannot be built, the running scene and this popup stay.
    if (StartScene* map = StartScene::createScene(*routes_, Level::current, -1))
        engine::Director::getInstance()->replaceScene(map);
}

}  // namespace vantile
