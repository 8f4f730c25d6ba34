// Labels, buttons and text items in the game's font and shadow, and the parts of a windowed
// scene: window and title, home and close buttons, middle and bottom buttons, backgrounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "UiTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "profile/Config.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIMenuItemLabel.h"
#include "ui/UIWindowScene.h"

namespace vantile {

namespace {

using engine::Size;
using engine::Vec2;

// Checks text widgets and windowed-scene parts by building them against small registered frames
// and reading back their properties, or by sending touches through the harness. The fixtures
// stack: the plain one registers two button pictures, and the scene one adds a frame for each
// window part and puts a scene on screen. Positions follow from the frame offsets, since a part
// sits at the design centre (796, 1408) plus its frame's offset. The scene class here overrides
// the four button callbacks with counters, so a test can tell which button fired and how often.
class WindowScene : public UIWindowScene {
public:
    void backButtonCallback() override { ++backs; }
    void homeButtonCallback() override { ++homes; }
    void buttonMiddleCallback() override { ++middles; }
    void buttonBottomCallback() override { ++bottoms; }
    int backs = 0, homes = 0, middles = 0, bottoms = 0;
};

// The base for the widget tests. Its two frames must be registered before a button is created,
// because buttons look their pictures up by name.
class WidgetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("plain.png", Size(200, 80), Vec2(0, 0), Size(200, 80));
        addFrame("plain_down.png", Size(200, 80), Vec2(0, 0), Size(200, 80));
    }
};

// --- Titles: the font size actually used, its shadow, line spacing and the button's scale.

struct TitleCase {
    // This becomes the end of the generated test name, so it must be unique in the list and hold
    // only letters, digits or underscores.
    const char* name;
    // A plain function pointer, so the lambdas given in the cases must not capture anything.
    void (*apply)(UIButton*);
    // The expected results. The shadow is given as a positive distance; the test negates it for
    // the height.
    float fontSize, shadow, lineSpacing, scale;
};

class Titles : public WidgetTest, public ::testing::WithParamInterface<TitleCase> {};

// Applies one overload of setTitle to a fresh button, then checks what differs per case first and
// what is the same for them all afterwards: shadow colour, blur, alignment and font.
TEST_P(Titles, SizeShadowSpacingAndScale) {
    UIButton* button = UIButton::createWithFrameNames("plain.png", "plain_down.png");
    GetParam().apply(button);
    engine::Label* title = button->getTitleLabel();
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_FLOAT_EQ(title->getFontSize(), GetParam().fontSize);
    EXPECT_FLOAT_EQ(title->getShadowOffset().width, GetParam().shadow);
    // The shadow falls as far down as it goes right, so one number covers both axes with the sign
    // turned.
    EXPECT_FLOAT_EQ(title->getShadowOffset().height, -GetParam().shadow);
    EXPECT_FLOAT_EQ(title->getLineSpacing(), GetParam().lineSpacing);
    EXPECT_FLOAT_EQ(button->getScaleX(), GetParam().scale);
    EXPECT_FLOAT_EQ(button->getScaleY(), GetParam().scale);
    EXPECT_TRUE(title->isShadowEnabled());
    EXPECT_EQ(title->getShadowColor().r, 9);
    EXPECT_EQ(title->getShadowColor().g, 0);
    EXPECT_EQ(title->getShadowColor().b, 80);
    EXPECT_EQ(title->getShadowColor().a, 60);
    EXPECT_EQ(title->getShadowBlurRadius(), 0);
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(button->getTitleFontName(), "fonts/dimbo.ttf");
}

// The font size is divided by the scale, so the text ends up as large as was asked: 60 at scale 2
// gives a font of 30, drawn at 60. The shadow is a tenth of the font size actually used, here 3.
// The line spacing fits -25 divided by the scale, -12.5 here, but stays 0 when no scale is passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Titles,
    ::testing::Values(TitleCase{"TextSizeScale", [](UIButton* b) { b->setTitle("Play", 60, 2); },
                                30, 3, -12.5f, 2},
                      TitleCase{"TextSize", [](UIButton* b) { b->setTitle("Play", 60); }, 60, 6, 0,
                                1},
                      TitleCase{"Item",
                                [](UIButton* b) {
                                    // An item carries its own font size, so without a scale 130 is
                                    // used as it is, with a shadow of 13.
                                    b->setTitle(Lang::Item{130, "Play"});
                                },
                                130, 13, 0, 1},
                      TitleCase{"ItemScale",
                                [](UIButton* b) {
                                    // A scale below one enlarges the font: 130 / 0.5 = 260, the
                                    // shadow becomes 26 and the line spacing -25 / 0.5 = -50.
                                    b->setTitle(Lang::Item{130, "Play"}, 0.5f);
                                },
                                260, 26, -50, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

// The language is set before each widget gets its text, as the font is checked on newly made
// titles and labels only. Russian has its own font, and going to German must bring the usual one
// back.
TEST_F(WidgetTest, TheFontFollowsTheLanguage) {
    Context::getInstance()->setLang("ru");
    UIButton* button = UIButton::createWithFrameNames("plain.png", "plain_down.png");
    button->setTitle("Play", 60);
    EXPECT_EQ(button->getTitleFontName(), "fonts/Aire.ttf");
    EXPECT_EQ(UILabel::create("x", 50)->getFontFile(), "fonts/Aire.ttf");
    Context::getInstance()->setLang("de");
    EXPECT_EQ(UILabel::create("x", 50)->getFontFile(), "fonts/dimbo.ttf");
}

// Starts from a label made from a number, then changes its value and its alignment in turn, so the
// later checks run on the same object.
TEST_F(WidgetTest, LabelsShowNumbersCentredWithTheShadow) {
    UILabel* label = UILabel::create(1234, 40);
    EXPECT_EQ(label->getString(), "1234");
    EXPECT_FLOAT_EQ(label->getFontSize(), 40);
    // A tenth of the font size again: 40 gives 4.
    EXPECT_FLOAT_EQ(label->getShadowOffset().width, 4);
    EXPECT_FLOAT_EQ(label->getShadowOffset().height, -4);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_EQ(label->getDimensions(), Size(0, 0));
    label->setInt(-5);
    EXPECT_EQ(label->getString(), "-5");
    // The anchor goes to the bottom left corner, not to the middle of the left edge, while the
    // text stays vertically centred.
    label->onLeft();
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
}

TEST_F(WidgetTest, TextItemIsAGameLabelWithoutAnAction) {
    UIMenuItemLabel* item = UIMenuItemLabel::create("Credits", 70);
    // The cast proves that the item wraps the game's own label class; a plain engine label would
    // give null and stop the test here.
    auto* label = dynamic_cast<UILabel*>(item->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Credits");
    EXPECT_FLOAT_EQ(label->getFontSize(), 70);
    EXPECT_TRUE(label->isShadowEnabled());
    item->activate();  // no action: nothing happens, nothing breaks
}

// The button needs a running scene to get touches. It stands at the design centre, and the touch
// uses the same point. Each change is followed by a step before the visibility of the two pictures
// is read.
TEST_F(WidgetTest, ThePressedImageShowsWhileTheFingerIsDown) {
    auto* scene = createAutoreleased<WindowScene>();
    harness_.runScene(scene);
    UIButton* button = UIButton::createWithFrameNames("plain.png", "plain_down.png");
    button->setPosition(Vec2(796, 1408));
    scene->addChild(button);
    harness_.step();
    EXPECT_TRUE(button->getNormal()->isVisible());
    EXPECT_FALSE(button->getSelected()->isVisible());
    harness_.touchBegin(Vec2(796, 1408));
    harness_.step();
    EXPECT_FALSE(button->getNormal()->isVisible());
    EXPECT_TRUE(button->getSelected()->isVisible());
    harness_.touchEnd(Vec2(796, 1408));
    harness_.step();
    EXPECT_TRUE(button->getNormal()->isVisible());
    EXPECT_FALSE(button->getSelected()->isVisible());
}

// --- The windowed scene -------------------------------------------------------------------

class WindowSceneTest : public WidgetTest {
protected:
    // The offsets are measured from the design centre, so they decide the positions the tests
    // expect: the close button at (622, 928) lands on (796 + 622, 1408 + 928) = (1418, 2336). Each
    // button and its pressed picture share one offset, so nothing jumps on a press.
    void SetUp() override {
        WidgetTest::SetUp();
        addFrame("window_base.png", Size(200, 200), Vec2(0, -8));
        addFrame("title_txt.png", Size(180, 40), Vec2(0, 920));
        addFrame("button_home.png", Size(60, 60), Vec2(-684, 1308));
        addFrame("button_home_down.png", Size(60, 60), Vec2(-684, 1308));
        addFrame("button_x.png", Size(60, 60), Vec2(622, 928));
        addFrame("button_x_down.png", Size(60, 60), Vec2(622, 928));
        addFrame("button_4.png", Size(250, 50), Vec2(0, -888));
        addFrame("button_4_down.png", Size(250, 50), Vec2(0, -888));
        addFrame("daily_lottery_button.png", Size(250, 50), Vec2(0, -1118));
        addFrame("daily_lottery_button_down.png", Size(250, 50), Vec2(0, -1118));
        scene_ = createAutoreleased<WindowScene>();
        // The scene runs before any part is added, so the tests call the init methods on a live
        // scene.
        harness_.runScene(scene_);
    }
    WindowScene* scene_ = nullptr;
};

// The title takes its place and box from the frame title_txt.png: (796 + 0, 1408 + 920) = (796,
// 2328), with the box 180 by 40.
TEST_F(WindowSceneTest, WindowAndTitleTakeTheMockUpsPlaces) {
    UILabel* title = scene_->initWindow(Lang::Item{90, "Settings"});
    EXPECT_EQ(title->getString(), "Settings");
    EXPECT_FLOAT_EQ(title->getFontSize(), 90);
    EXPECT_EQ(title->getPosition(), Vec2(796, 2328));  // the title box's place, not fitted
    EXPECT_EQ(title->getContentSize(), Size(180, 40));
    EXPECT_EQ(title->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);  // scenes do not pop their title
    // Relies on the window being the first child of the scene, ahead of the title.
    auto* window = dynamic_cast<engine::Sprite*>(scene_->getChildren().front().get());
    ASSERT_NE(window, nullptr);
    // The window keeps to the exact centre although its frame has an offset of -8; the offset is
    // not added to the position as it is for the title.
    EXPECT_EQ(window->getPosition(), kDesignCentre);
    EXPECT_EQ(window->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(window->getScale(), uitest::kScale);
    // The title's frame keeps its offset: nobody fitted it.
    EXPECT_EQ(scene_->getSpriteFrameByName("title_txt.png")->getOffsetInPixels(), Vec2(0, 920));
}

// The resting picture is a separate node below the button. The button's normal image is fully
// transparent, so only the pressed image covers the icon.
TEST_F(WindowSceneTest, HomeButtonShowsTheIconUntilPressedAndGoesHome) {
    UIButton* button = scene_->initHomeButton();
    harness_.step();
    EXPECT_EQ(button->getPosition(), Vec2(112, 2716));
    EXPECT_EQ(button->getLocalZOrder(), 2);
    EXPECT_EQ(button->getNormal()->getOpacity(), 0);
    EXPECT_EQ(button->getSelected()->getOpacity(), 255);
    engine::Node* icon = nullptr;
    // The icon is not returned by initHomeButton, so it is found by its order: 1, just under the
    // button's 2.
    for (const auto& child : scene_->getChildren())
        if (child->getLocalZOrder() == 1) icon = child;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), Vec2(112, 2716));
    // The press plays the button sound, the release goes home.
    Context::getInstance()->soundOn = true;
    // The touch is checked without a step in between, so the sound must start during the press
    // itself, and the callback must run during the release.
    harness_.touchBegin(Vec2(112, 2716));
    EXPECT_EQ(engine::AudioEngine::getPlayingCount(), 1);
    EXPECT_EQ(scene_->homes, 0);
    harness_.touchEnd(Vec2(112, 2716));
    EXPECT_EQ(scene_->homes, 1);
    // Shuts the audio down so that the sound just started does not go on into another test.
    engine::AudioEngine::end();
}

// Both buttons live in one scene, so the counters also show that neither tap reaches the other
// button. The places come from the offsets: 1408 - 888 = 520 and 1408 - 1118 = 290.
TEST_F(WindowSceneTest, MiddleAndBottomButtonsCallTheirCallbacks) {
    UIButton* middle = scene_->initButtonMiddle(Lang::Item{100, "ACCEPT"});
    UIButton* bottom = scene_->initButtonBottom(Lang::Item{100, "Claim"});
    harness_.step();
    EXPECT_EQ(middle->getName(), "button_4");
    EXPECT_EQ(bottom->getName(), "daily_lottery_button");
    EXPECT_EQ(middle->getPosition(), Vec2(796, 520));
    EXPECT_EQ(bottom->getPosition(), Vec2(796, 290));
    EXPECT_EQ(middle->getLocalZOrder(), 3);
    EXPECT_EQ(middle->getTitleText(), "ACCEPT");
    harness_.tap(Vec2(796, 520));
    harness_.tap(Vec2(796, 290));
    // The second tap must count too: the button stays usable after its first callback.
    harness_.tap(Vec2(796, 290));
    EXPECT_EQ(scene_->middles, 1);
    EXPECT_EQ(scene_->bottoms, 2);
    // The release decides: a press dragged off the button does nothing.
    harness_.touchBegin(Vec2(796, 520));
    // The finger leaves the button before it is lifted, so the count stays at the 1 from the
    // earlier tap.
    harness_.touchMove(Vec2(796, 1400));
    harness_.touchEnd(Vec2(796, 1400));
    harness_.step();
    EXPECT_EQ(scene_->middles, 1);
}

TEST_F(WindowSceneTest, CloseButtonCallsBack) {
    UIButton* close = scene_->initBackButton();
    harness_.step();
    EXPECT_EQ(close->getPosition(), Vec2(1418, 2336));
    EXPECT_FLOAT_EQ(close->getScale(), uitest::kScale);
    EXPECT_EQ(close->getLocalZOrder(), 3);
    harness_.tap(Vec2(1418, 2336));
    EXPECT_EQ(scene_->backs, 1);
}

// Both windows are made while the list is built, before the first check runs. Their offsets of 40
// and -40 must not move them off the centre, and they sit at order 2, one above the window of
// initWindow.
TEST_F(WindowSceneTest, WindowsOfBothSizesSitOnTheCentre) {
    addFrame("window_small.png", Size(100, 100), Vec2(0, 40));
    addFrame("window_large.png", Size(150, 150), Vec2(0, -40));
    for (engine::Sprite* window : {scene_->initSmallWindow(), scene_->initLargeWindow()}) {
        EXPECT_EQ(window->getPosition(), kDesignCentre);
        EXPECT_EQ(window->getLocalZOrder(), 2);
        EXPECT_FLOAT_EQ(window->getScale(), uitest::kScale);
    }
}

TEST_F(WindowSceneTest, PlanetBackgroundsComeFromTheConfiguration) {
    // A picture and a configuration of our own, found before the packaged ones.
    engine::testing::TempDir assets("vantile-ui-assets");
    // The picture goes into a backgrounds directory because the configuration names only the file,
    // red.jpg.
    std::filesystem::create_directories(assets.file("backgrounds"));
    ASSERT_TRUE(std::filesystem::copy_file(
        engine::FileUtils::getInstance()->fullPathForFilename("map/map.jpg"),
        assets.file("backgrounds/red.jpg")));
    assets.write("planets.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>ui_game</key><dict><key>backgrounds</key><dict>"
                 "<key>mars</key><string>red.jpg</string></dict></dict></dict></plist>\n");
    // The search path must be in place before the configuration is loaded, as planets.plist is
    // looked up by its bare name.
    engine::FileUtils::getInstance()->addSearchPath(assets.path(), true);
    Config::load("planets.plist");

    engine::Sprite* mars = scene_->initBackgroundByPlanet("mars");
    ASSERT_NE(mars, nullptr);
    EXPECT_EQ(mars->getOpacity(), 127);
    EXPECT_EQ(mars->getLocalZOrder(), -1);
    EXPECT_EQ(mars->getPosition(), kDesignCentre);
    EXPECT_FLOAT_EQ(mars->getScale(), uitest::kScale);

    // Capturing starts before the failing calls so that the message about the level is counted.
    engine::testing::LogCapture log;
    EXPECT_EQ(scene_->initBackgroundByPlanet("pluto"), nullptr);  // "backgrounds/" shows nothing
    // Looking up an unknown planet must not add an empty entry to the map, as indexing a standard
    // map with a missing key would.
    EXPECT_EQ(Config::get()->backgrounds.count("pluto"), 0u);     // nor is it written down
    EXPECT_EQ(scene_->initBackgroundByLevel(100000), nullptr);
    EXPECT_EQ(log.count("UI: no level 100000"), 1);

    // The plain background is fully opaque, while the planet's picture is shown at 127 of 255,
    // about half.
    engine::Sprite* map = scene_->initBackground();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getOpacity(), 255);
    EXPECT_EQ(map->getLocalZOrder(), -1);
}

}  // namespace

}  // namespace vantile
