// The settings popup on the real profile: each switch saved and reported (the music switch
// stopping and starting the map music), the flags with the current one larger, a language
// change that rebuilds the popup with every text in the new language, the privacy and
// consent calls, the credits from their link and the title, and closing it to a new map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "profile/Lang.h"
#include "ui/SettingsPopup.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIWindowCreditsScene.h"

namespace vantile {

namespace {

// Drives the settings popup with taps over a real map and reads the outcome from the context, the
// saved file, the analytics events and the node tree. A test sets flags, language or level first
// and then calls openSettings, since the map and the popup are built from that state. textsOf
// collects what the popup shows and expectedTexts what the current language should give, so
// comparing the two finds both missing and left-over texts.
class SettingsTest : public testing::ScreensTest {
protected:
    SettingsPopup* openSettings() {
        map_ = StartScene::createScene(routes_, -1, -1);
        harness_.runScene(map_);
        SettingsPopup* popup = SettingsPopup::create(map_, routes_, false);
        EXPECT_NE(popup, nullptr);
        popup->addToScene(map_);
        // Lets the opening movement run out, so that taps and recorded positions refer to a popup
        // at rest.
        harness_.advance(1.0);
        return popup;
    }
    // Every text the popup shows.
    std::set<std::string> textsOf(SettingsPopup* popup) const {
        // A set, so order does not matter and a text shown twice counts once. expectedTexts
        // collapses equal translations in the same way, which keeps the comparison fair in every
        // language.
        std::set<std::string> out;
        for (engine::Node* node : harness_.allNodes(popup)) {
            const std::string text = node->getDisplayedText();
            if (!text.empty() && text != " ") out.insert(text);
        }
        return out;
    }
    // The texts the popup should show in a language.
    static std::set<std::string> expectedTexts() {
        // Looks the texts up in the context's language at the time of the call, so it has to be
        // called again after each language change.
        Context* c = Context::getInstance();
        std::set<std::string> out;
        for (const std::string* key :
             {&Lang::SettingsWindowTitle, &Lang::SettingsMusicOption, &Lang::SettingsSoundsOption,
              &Lang::SettingsNotificationsOption, &Lang::SettingsPrivacyPolicy,
              &Lang::SettingsConsentManagement, &Lang::SettingsCredits}) {
            out.insert(c->getLangItem(*key).text);
        }
        return out;
    }
    // Null until openSettings runs. Tests compare it with the running scene to tell a return to
    // the same map from a newly built one.
    StartScene* map_ = nullptr;
};

// One row of the popup. onFrame names the picture shown while the switch is on and, with "switch_"
// in front, the node that takes the tap; key is the entry in the saved profile and flag the
// matching member of the context.
struct SwitchCase {
    const char* name;
    const char* onFrame;
    const char* key;
    bool Context::*flag;
    const char* offEvent;
    const char* onEvent;
};

// Takes WithParamInterface rather than TestWithParam, because ScreensTest already derives from
// ::testing::Test and a second Test base would make the class ambiguous.
class Switch : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, EachTapIsSavedAndReported) {
    const SwitchCase& c = GetParam();
    // Set before the popup is opened, because the fixture's SetUp turns all three flags off and
    // the test expects the "on" picture to be visible at first.
    ctx()->*c.flag = true;
    SettingsPopup* popup = openSettings();
    engine::Node* onImage = popup->getChildByName(c.onFrame);
    ASSERT_NE(onImage, nullptr);
    EXPECT_TRUE(onImage->isVisible());
    engine::Node* hit = harness_.findByName(std::string("switch_") + c.onFrame, popup);
    ASSERT_NE(hit, nullptr);

    // The first tap turns the flag off, the second one on again. After each, memory, file, picture
    // and event must agree, and the event must be the last one sent.
    harness_.tapNode(hit);
    EXPECT_FALSE(ctx()->*c.flag);
    EXPECT_FALSE(saved().at(c.key).asBool());
    EXPECT_FALSE(onImage->isVisible());
    EXPECT_EQ(events().back(), c.offEvent);

    harness_.tapNode(hit);
    EXPECT_TRUE(ctx()->*c.flag);
    EXPECT_TRUE(saved().at(c.key).asBool());
    EXPECT_TRUE(onImage->isVisible());
    EXPECT_EQ(events().back(), c.onEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Switch,
    ::testing::Values(SwitchCase{"music", "music_on.png", "musicOn", &Context::musicOn,
                                 "settings_music_off", "settings_music_on"},
                      SwitchCase{"sounds", "sounds_on.png", "soundOn", &Context::soundOn,
                                 "settings_sound_off", "settings_sound_on"},
                      SwitchCase{"notifications", "notif_on.png", "notifOn", &Context::notifOn,
                                 "settings_notif_off", "settings_notif_on"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, TheMusicSwitchStopsAndStartsTheMapMusic) {
    // Has to be on before openSettings, since building the map is what starts the music. An ID of
    // -1 stands for no map music.
    ctx()->musicOn = true;
    SettingsPopup* popup = openSettings();
    ASSERT_NE(Audio::startMusicID, -1) << "the map started its music";
    engine::Node* hit = harness_.findByName("switch_music_on.png", popup);
    harness_.tapNode(hit);
    EXPECT_EQ(Audio::startMusicID, -1);
    harness_.tapNode(hit);
    EXPECT_NE(Audio::startMusicID, -1);
    // The music is playing at this point, so building a second map must keep the ID; a changed one
    // would mean that another track was started.
    const int id = Audio::startMusicID;
    StartScene::createScene(routes_, -1, -1);
    EXPECT_EQ(Audio::startMusicID, id) << "one map music at a time";
}

TEST_F(SettingsTest, ALanguageRebuildsThePopupWithEveryTextInIt) {
    SettingsPopup* popup = openSettings();
    EXPECT_EQ(textsOf(popup), expectedTexts());
    const engine::Node* firstTitle =
        harness_.findByText(ctx()->getLangItem(Lang::SettingsWindowTitle).text, popup);
    ASSERT_NE(firstTitle, nullptr);
    const engine::Vec2 titleAt = firstTitle->getPosition();
    EXPECT_GT(titleAt.y, 2000.f) << "in the title bar";
    ASSERT_EQ(popup->flags().size(), 7u);
    for (engine::MenuItemSprite* flag : popup->flags()) {
        // The device language is "en", so its flag has 1.5 * 0.5 = 0.75 and the other six have
        // 0.5.
        const float expected = flag->getName() == "flag_en" ? 1.5f * kScale : kScale;
        EXPECT_FLOAT_EQ(flag->getScale(), expected) << flag->getName();
    }

    // English comes last because the popup starts in it: this way each tap is a real change. Each
    // code also occurs once, so its event count is 1 even though the events are not cleared
    // between passes.
    for (const char* code : {"de", "ru", "pl", "es", "fr", "pt", "en"}) {
        SCOPED_TRACE(code);
        const std::string english = ctx()->getLangItem(Lang::SettingsWindowTitle).text;
        // Keeps the old popup alive after it leaves the scene, as its parent is still read below,
        // when the scene may have dropped its own reference.
        const engine::RefPtr<SettingsPopup> keep = popup;  // to see it go
        engine::Node* flag = harness_.findByName(std::string("flag_") + code, popup);
        harness_.tapNode(flag);
        EXPECT_EQ(countOf(events(), std::string("settings_lang_") + code), 1);
        EXPECT_EQ(ctx()->lang, code);
        EXPECT_EQ(saved().at("lang").asString(), code);
        EXPECT_EQ(saved().at("intentionally_set_lang").asInt(), 1);
        harness_.advance(1.0);
        EXPECT_EQ(popup->getParent(), nullptr) << "the old popup slid out";
        const auto shown = harness_.findAllByType<SettingsPopup>();
        ASSERT_EQ(shown.size(), 1u);
        popup = shown[0];
        EXPECT_EQ(textsOf(popup), expectedTexts());
        const engine::Node* title =
            harness_.findByText(ctx()->getLangItem(Lang::SettingsWindowTitle).text, popup);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(), titleAt) << "every new popup keeps its title in place";
        // Ties one text to its own row; the comparison of sets above would not notice two rows
        // with their texts swapped.
        EXPECT_EQ(popup->getChildByName<engine::Node*>("music_txt.png")->getDisplayedText(),
                  ctx()->getLangItem(Lang::SettingsMusicOption).text);
        for (engine::MenuItemSprite* item : popup->flags()) {
            EXPECT_FLOAT_EQ(item->getScale(), item->getName() == std::string("flag_") + code
                                                  ? 1.5f * kScale
                                                  : kScale);
        }
    }
}

TEST_F(SettingsTest, TheCurrentLanguageAgainRebuildsButChangesNothing) {
    SettingsPopup* popup = openSettings();
    // Taken after opening, so that saves made while the map and the popup were built do not count.
    const int saves = ctx()->saveCount();
    harness_.tapNode(harness_.findByName("flag_en", popup));
    EXPECT_EQ(countOf(events(), "settings_lang_en"), 1);
    harness_.advance(1.0);
    EXPECT_EQ(harness_.findAllByType<SettingsPopup>().size(), 1u);
    EXPECT_NE(harness_.findAllByType<SettingsPopup>()[0], popup);
    EXPECT_EQ(ctx()->saveCount(), saves);
    // Picking the language already in use does not mark it as the player's choice, whereas a real
    // change saves 1 for it.
    EXPECT_EQ(ctx()->intentionallySetLang, 0);
}

TEST_F(SettingsTest, PrivacyAndConsentGoThroughTheActivity) {
    SettingsPopup* popup = openSettings();
    press(popup->getChildByName(Popup::WindowBottomButton));
    harness_.tapNode(harness_.findByName("consent", popup));
    EXPECT_EQ(calls_, (std::vector<std::string>{"toPrivacyPolicy", "showConsentForm"}));
    // The privacy button and the consent link report the same event, so one press of each makes 2.
    EXPECT_EQ(countOf(events(), "privacy_clicked"), 2);
    // Without the activity's methods nothing is reported.
    platform::Activity::instance().remove("toPrivacyPolicy");
    // The button can still be pressed, but with the method removed the count has to stay at 2.
    press(popup->getChildByName(Popup::WindowBottomButton));
    EXPECT_EQ(countOf(events(), "privacy_clicked"), 2);
}

// The credits are reached from a visible "Credits" link under the consent link, titled in the
// player's language, and still from the popup's title.
TEST_F(SettingsTest, TheCreditsLinkShowsTheCredits) {
    // Set before opening, so the popup is built in German from the start and the link can be found
    // by its German text.
    ctx()->setLang("de");
    SettingsPopup* popup = openSettings();
    engine::Node* link = harness_.findByName("credits_link", popup);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisibleInTree());
    EXPECT_NE(harness_.findByText("Mitwirkende", popup), nullptr);
    harness_.tapNode(link);
    harness_.step();
    ASSERT_NE(running<UIWindowCreditsScene>(), nullptr);
    harness_.tap({400, 400});
    harness_.step();
    // The same map object is back, so the credits did not cause the map to be rebuilt.
    EXPECT_EQ(running<StartScene>(), map_);
}

TEST_F(SettingsTest, TheTitleShowsTheCreditsAndATapComesBack) {
    SettingsPopup* popup = openSettings();
    harness_.tapNode(harness_.findByName("credits", popup));
    harness_.step();
    ASSERT_NE(running<UIWindowCreditsScene>(), nullptr);
    harness_.tap({400, 400});
    harness_.step();
    EXPECT_EQ(running<StartScene>(), map_);
    EXPECT_EQ(popup->getParent(), map_) << "the popup is still open";
    const auto views = screenViews();
    ASSERT_GE(views.size(), 2u);
    // Coming back reports "settings" again, which puts it after "credits" at the end of the list.
    EXPECT_EQ(views[views.size() - 2], "credits");
    EXPECT_EQ(views.back(), "settings");
}

TEST_F(SettingsTest, ClosingBuildsANewMapOnTheLevelInPlay) {
    // Wins levels 0 to 8, so the current level, index 4, lies among the won ones and is not simply
    // the furthest one reached.
    testing::winLevels(9);
    Level::current = 4;
    SettingsPopup* popup = openSettings();
    press(popup->getChildByName("button_x"));
    harness_.step();
    auto* map = running<StartScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map, map_);
    // The expected position comes from the new map's own model, so the check follows the layout
    // instead of a fixed number.
    EXPECT_NEAR(map->scrollView()->getScrolledPercentVertical(), map->model().focusPercent(4),
                0.01f);
}

}  // namespace

}  // namespace vantile
