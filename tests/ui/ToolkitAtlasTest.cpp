// The toolkit over the game's own atlases: the nineteen of initSpriteFrames load, the ten
// frames shown centred by code are fitted to their mock-up places, and buttons, the close and
// home buttons and the boosters land where the full-screen mock-up shows them, at the content
// scale factor of a tall phone.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Value.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "ui/UIButton.h"
#include "ui/UIWindowScene.h"

namespace vantile {

namespace {

using engine::Vec2;

class AtlasTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Director::getInstance()->setContentScaleFactor(2048.0f / 2816.0f);
    }
    // The offset an atlas file gives a frame, read from the file itself.
    static Vec2 fileOffset(const std::string& frame) {
        for (const char* atlas : UIElement::kAtlases) {
            engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(atlas);
            const engine::ValueMap& frames = engine::valueAt(root, "frames").asValueMap();
            if (auto it = frames.find(frame); it != frames.end()) {
                const engine::ValueMap& record = it->second.asValueMap();
                return Vec2(engine::valueAt(record, "offsetX").asFloat(),
                            engine::valueAt(record, "offsetY").asFloat());
            }
        }
        ADD_FAILURE() << frame << " is in none of the atlases";
        return Vec2();
    }
};

TEST_F(AtlasTest, TheNineteenAtlasesLoadAndTheTenCentredFramesAreFitted) {
    std::map<std::string, Vec2> expected;
    for (const char* name : UIElement::kCentredFrames) expected[name] = fileOffset(name);
    engine::testing::LogCapture log;
    auto* scene = createAutoreleased<UIWindowScene>();
    scene->initSpriteFrames();
    EXPECT_EQ(log.count("ATLAS:"), 0);
    for (const char* atlas : UIElement::kAtlases)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(atlas))
            << atlas;
    for (const auto& [name, offset] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(scene->getSpriteFrameByName(name)->getOffsetInPixels(), Vec2(0, 0));
        EXPECT_EQ(scene->getFrameOffset(name), offset + kDesignCentre);
    }
    scene->initSpriteFrames();  // harmless again
    EXPECT_EQ(scene->getFrameOffset("txt_great.png"), expected["txt_great.png"] + kDesignCentre);
}

// Where a node draws its image, in design space: the corners of its quad.
std::array<Vec2, 4> drawnCorners(engine::Sprite* sprite) {
    Vec2 corners[4];
    sprite->getQuadCorners(corners);
    std::array<Vec2, 4> world;
    for (int i = 0; i < 4; ++i) world[i] = sprite->convertToWorldSpace(corners[i]);
    return world;
}

void expectSamePlace(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 0.5) << "corner " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 0.5) << "corner " << i;
    }
}

TEST_F(AtlasTest, FittedControlsDrawWhereTheUnfittedFramesDo) {
    auto* scene = createAutoreleased<UIWindowScene>();
    harness_.runScene(scene);
    scene->initSpriteFrames();
    // Before any fitting: each frame drawn whole, centred on the screen, as the mock-up.
    const char* frames[] = {"button_4.png", "daily_lottery_button.png", "button_x.png",
                            "button_home_down.png", "booster_rocket.png"};
    std::map<std::string, std::array<Vec2, 4>> mockUp;
    for (const char* name : frames) {
        engine::Sprite* whole = scene->createSprite(name);
        whole->setPosition(kDesignCentre);
        whole->setScale(scene->getContentScaleFactor());
        scene->addChild(whole);
        mockUp[name] = drawnCorners(whole);
        whole->removeFromParent();
    }
    expectSamePlace(drawnCorners(scene->initButtonMiddle({100, "ACCEPT"})->getNormal()),
                    mockUp["button_4.png"]);
    expectSamePlace(drawnCorners(scene->initButtonBottom({100, "Claim"})->getNormal()),
                    mockUp["daily_lottery_button.png"]);
    expectSamePlace(drawnCorners(scene->initBackButton()->getNormal()), mockUp["button_x.png"]);
    expectSamePlace(drawnCorners(scene->initHomeButton()->getSelected()),
                    mockUp["button_home_down.png"]);
    // The place first: a sprite copies its frame as it stands when it is made.
    const Vec2 rocketPlace = scene->getFrameRocketBooster();
    engine::Sprite* rocket = scene->createSprite("booster_rocket.png");
    rocket->setPosition(rocketPlace);
    rocket->setScale(scene->getContentScaleFactor());
    scene->addChild(rocket);
    expectSamePlace(drawnCorners(rocket), mockUp["booster_rocket.png"]);
    // Close to the middle of the box the mock-up gives the middle button (the art's shadow
    // trims a little off one side).
    const Vec2 middle = scene->getChildByName("button_4")->getPosition();
    EXPECT_NEAR(middle.x, 796, 8);
    EXPECT_NEAR(middle.y, 520, 8);
}

}  // namespace

}  // namespace vantile
