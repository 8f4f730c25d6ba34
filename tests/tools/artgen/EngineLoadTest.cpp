// The engine's own loaders read what the generator wrote: every atlas through the frame
// cache (with the frames the game asks for), every skeleton with its animations, every
// particle file.
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/SkeletonData.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/tools/artgen/TestSupport.h"

namespace artgen::test {
namespace {

class EngineLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->resetSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(VANTILE_GENERATED_ASSETS_DIR);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The frames wait in the autorelease pool (no frame loop runs here): drain it as the
        // end of a frame would.
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance()->resetSearchPaths();
    }
};

TEST_F(EngineLoad, FrameCacheReadsEveryAtlasAndFindsEveryFrame) {
    RequiredNames r = requiredNames(levelWords());
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& a : r.atlases) {
        if (a == "items.plist") continue;  // the same frames as items/items.plist, below
        EXPECT_GT(cache->addSpriteFramesWithFile(a), 0) << a;
    }
    for (const std::string& f : r.frames) {
        engine::SpriteFrame* frame = cache->findSpriteFrame(f);
        ASSERT_NE(frame, nullptr) << f;
        EXPECT_GT(frame->getRectInPixels().size.width, 0) << f;
    }
    // The root alias loads the same frames from the items texture.
    cache->removeSpriteFrames();
    EXPECT_GT(cache->addSpriteFramesWithFile("items.plist"), 100);
    EXPECT_NE(cache->findSpriteFrame("obj_01.png"), nullptr);
}

TEST_F(EngineLoad, SkeletonsParseWithTheirAnimations) {
    for (const auto& [base, anims] : requiredNames(levelWords()).skeletons) {
        std::string error;
        auto data = engine::SkeletonData::parse(readFile(generated(base + ".json")), error);
        ASSERT_TRUE(data) << base << ": " << error;
        EXPECT_GT(data->getBones().size(), 1u) << base;
        for (const std::string& a : anims)
            EXPECT_NE(data->findAnimation(a), nullptr) << base << " " << a;
        // The box stands on the origin: its corner is half a width left, on the origin's row.
        EXPECT_FLOAT_EQ(data->getBoxX(), -data->getWidth() / 2) << base;
        EXPECT_FLOAT_EQ(data->getBoxY(), 0.0f) << base;
    }
}

TEST_F(EngineLoad, ParticleFilesGiveTheirSettings) {
    struct Case {
        const char* file;
        bool additive;
        bool forever;
    };
    for (const Case& c :
         {Case{"vfx/vfx_confetti.plist", false, false}, Case{"vfx/rocket_smoke.plist", false, true},
          Case{"vfx/vfx_spark.plist", true, true}, Case{"vfx/vfx_fuse.plist", true, true}}) {
        engine::ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile(c.file);
        ASSERT_FALSE(map.empty()) << c.file;
        engine::ParticleConfig config = engine::ParticleConfig::fromValueMap(map);
        EXPECT_EQ(config.blendAdditive, c.additive) << c.file;
        EXPECT_EQ(config.duration < 0, c.forever) << c.file;
        EXPECT_GT(config.effectiveEmissionRate(), 0.0f) << c.file;
        EXPECT_FALSE(config.texture.empty()) << c.file;
    }
}

}  // namespace
}  // namespace artgen::test
