#pragma once
// What the UI tests share: a fixture with the headless harness over the game's design space
// (1592 x 2816 points in a 450 x 796 frame), a content scale factor that is not 1 (so a missing
// scale shows), the player context in a temporary folder, an empty activity registry, the
// analytics of the test only, and sprite frames made in code with known rectangles and
// offsets. Everything process-wide the toolkit keeps (position caches, fitted frames) starts
// empty in every test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "platform/Analytics.h"
#include "profile/Context.h"
#include "tests/world/UiWorld.h"

namespace uitest {

inline constexpr engine::Size kFrameSize{450.0f, 796.0f};
inline constexpr engine::Size kDesignSize{1592.0f, 2816.0f};
inline constexpr float kScale = 0.5f;  // content scale factor of the tests

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::Director::getInstance()->setContentScaleFactor(kScale);
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        // No sound device is needed: the button sound is off unless a test wants it.
        vantile::Context::getInstance()->soundOn = false;
        vantile::Context::getInstance()->musicOn = false;
    }

    // A frame of the test texture: rect pixels (at the top-left of the texture), offset of
    // its trimmed centre from the untrimmed centre, and the untrimmed size (the mock-up's).
    engine::SpriteFrame* addFrame(const std::string& name, engine::Size rect, engine::Vec2 offset,
                                  engine::Size source = kDesignSize) {
        engine::SpriteFrame* frame = engine::SpriteFrame::create(
            texture(), engine::Rect(0, 0, rect.width, rect.height), false, offset, source);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }

    static std::vector<platform::Analytics::Event> sent() {
        return platform::Analytics::instance().sent();
    }
    static std::vector<std::string> sentNames() {
        std::vector<std::string> names;
        for (const auto& event : sent()) names.push_back(event.name);
        return names;
    }

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    engine::testing::Harness harness_{kFrameSize, kDesignSize};
    engine::testing::TempDir dir_{"vantile-ui"};

private:
    engine::Texture* texture() {
        if (!texture_) {
            std::vector<uint8_t> pixels(256 * 256 * 4, 200);
            texture_ = engine::SdlTexture::createWithPixels(256, 256, pixels.data());
        }
        return texture_;
    }
    engine::RefPtr<engine::SdlTexture> texture_;
};

}  // namespace uitest
