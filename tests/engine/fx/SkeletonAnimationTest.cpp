// The skeleton node through the headless harness: files and their failures, animations moved
// by virtual time through the scheduler, queues and mixes as the game sets them, unknown
// names, and the drawn quads checked against positions computed from the transforms.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SkeletonFixture.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestScreen.h"

namespace {

namespace fs = std::filesystem;
using engine::SkeletonAnimation;
using engine::Value;
using engine::ValueMap;

// Gives each test its own directory holding a good mascot skeleton and atlas, which a test extends
// with damaged or special files through write(). The loader keeps state outside the node, so the
// cache is purged on both sides of a test. Otherwise one test's remembered files and failures
// could change what the next one loads or logs.
class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        dir_ = temp_.path();
        // A fatal failure here makes gtest skip the test body but still run TearDown, so the log
        // setting is restored either way.
        ASSERT_TRUE(fxtest::writeSkeletonFiles(dir_, "mascot"));
        SkeletonAnimation::purgeCache();
    }
    void TearDown() override {
        SkeletonAnimation::purgeCache();
        engine::setLogToStderr(true);
    }

    // Binary mode keeps the bytes exactly as given, without newline translation. The temporary
    // stream closes at the end of the statement, so the text is on disk before a loader opens it,
    // and an existing file of that name is replaced.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    SkeletonAnimation* make(float scale = 1.0f) {
        return SkeletonAnimation::createWithFile(path("mascot.json"), path("mascot.atlas"), scale);
    }

    // The draw calls of the last frame that use the atlas texture.
    std::vector<engine::NullRenderer::DrawCall> partCalls(engine::testing::Harness& h) {
        std::vector<engine::NullRenderer::DrawCall> calls;
        // The texture is looked up by full path, so this finds draws from whichever atlas names
        // parts.bmp in this directory, including rotated.atlas.
        engine::Texture* parts =
            engine::TextureCache::getInstance()->getTextureForKey(path("parts.bmp"));
        // When the texture was not loaded the key gives null. The extra check on parts then keeps
        // untextured draws, whose texture is also null, from being counted as skeleton parts.
        for (const auto& c : h.renderer().getCalls())
            if (c.texture == parts && parts) calls.push_back(c);
        return calls;
    }

    engine::testing::TempDir temp_{"vantile-fx"};
    fs::path dir_;
};

struct Box {
    // The limits start inside out, so the first vertex replaces all four. An empty range leaves
    // them that way, with minX above maxX.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

// Does no bounds check: first + count must not exceed the vertex count. A quad is six vertices, so
// passing 0 and 6 measures the first image of a draw call.
Box boxOf(const std::vector<engine::Vertex>& v, size_t first, size_t count) {
    Box b;
    for (size_t i = first; i < first + count; ++i) {
        b.minX = std::min(b.minX, v[i].position.x);
        b.maxX = std::max(b.maxX, v[i].position.x);
        b.minY = std::min(b.minY, v[i].position.y);
        b.maxY = std::max(b.maxY, v[i].position.y);
    }
    return b;
}

// Six pairs, each with one bad half: an absent file, JSON cut off in the middle, a skeleton
// without bones, an atlas whose texture is absent, and an atlas that is no property list. The good
// half comes from the fixture, so the null can only be due to the bad one.
TEST_F(SkeletonNodeTest, MissingOrBrokenFilesGiveNullAndOneLine) {
    write("broken.json", R"({"bones": [ {"name": "root"} )");
    write("nobones.json", R"({"skeleton": {"width": 10}})");
    write("notexture.atlas", R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>frames</key><dict/><key>metadata</key><dict><key>texture</key>
        <string>gone.png</string></dict></dict></plist>)");
    write("garbage.atlas", "this is not a property list");
    struct Case {
        std::string json, atlas;
    };
    for (const Case& c : {Case{path("absent.json"), path("mascot.atlas")},
                          Case{path("mascot.json"), path("x.atlas")},
                          Case{path("broken.json"), path("mascot.atlas")},
                          Case{path("nobones.json"), path("mascot.atlas")},
                          Case{path("mascot.json"), path("notexture.atlas")},
                          Case{path("mascot.json"), path("garbage.atlas")}}) {
        // Created inside the loop so that the count below covers one pair and not the pairs before
        // it.
        engine::testing::LogCapture capture;
        EXPECT_EQ(SkeletonAnimation::createWithFile(c.json, c.atlas, 1.0f), nullptr)
            << c.json << " " << c.atlas;
        // The second attempt must fail as well, but silently: the count of 1 covers both calls, so
        // a node requested again and again does not flood the log.
        EXPECT_EQ(SkeletonAnimation::createWithFile(c.json, c.atlas, 1.0f), nullptr);
        EXPECT_EQ(capture.count("SKELETON:"), 1) << c.json << " " << c.atlas;
    }
}

TEST_F(SkeletonNodeTest, TheJsonCorpusAsSkeletonFilesNeverCrashes) {
    // The atlas passed with these files is the good one, so a null result comes from the JSON. A
    // file added to the corpus that happened to be a usable skeleton would fail this test.
    fs::path corpus = fs::path(VANTILE_CORPORA_DIR) / "json";
    for (const auto& entry : fs::directory_iterator(corpus))
        EXPECT_EQ(SkeletonAnimation::createWithFile(entry.path().string(), path("mascot.atlas")),
                  nullptr)
            << entry.path();
}

TEST_F(SkeletonNodeTest, ContentSizeIsTheBoxTimesTheScale) {
    SkeletonAnimation* node = make(0.5f);
    ASSERT_TRUE(node);
    // The fixture's box is 200 x 300, so a scale of 0.5 gives 100 x 150. The skeleton's origin
    // sits in the middle of the bottom edge, hence (50, 0) below.
    EXPECT_FLOAT_EQ(node->getContentSize().width, 100.0f);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 150.0f);
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(node->skeletonToNode({0, 0}), engine::Vec2(50.0f, 0.0f));
}

TEST_F(SkeletonNodeTest, TheBoxCornerPlacesTheOrigin) {
    write("centred.json", R"({"skeleton": {"width": 200, "height": 300, "x": -100, "y": -150},
                              "bones": [{"name": "root"}]})");
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(path("centred.json"), path("mascot.atlas"), 2.0f);
    ASSERT_TRUE(node);
    // The box corner is subtracted before scaling: (0 + 100) * 2 = 200 and (0 + 150) * 2 = 300.
    // The corner itself therefore lands on the node's (0, 0).
    EXPECT_EQ(node->skeletonToNode({0, 0}), engine::Vec2(200.0f, 300.0f));
    EXPECT_EQ(node->skeletonToNode({-100, -150}), engine::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(node->getContentSize().height, 600.0f);
}

TEST_F(SkeletonNodeTest, VirtualTimeMovesTheAnimation) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node);
    scene->addChild(node);
    h.runScene(scene);
    // The node is already in the running scene at this point, because it gets its time from the
    // scheduler and not from a direct update call.
    ASSERT_TRUE(node->setAnimation(0, "turn", false));
    EXPECT_EQ(node->getCurrentAnimationName(0), "turn");
    h.advance(0.5);
    EXPECT_NEAR(node->getSkeleton().findBone("arm")->rotation, 45.0f, 0.01f);
    // The total is now 1.1 s, past the end of the one-second turn. Without looping the arm holds
    // its last key at 90 and does not wrap back to 9.
    h.advance(0.6);
    EXPECT_NEAR(node->getSkeleton().findBone("arm")->rotation, 90.0f, 0.01f);
}

TEST_F(SkeletonNodeTest, TheMascotQueueAndItsMixes) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node);
    scene->addChild(node);
    h.runScene(scene);
    // A mix belongs to an ordered pair: happy to idle is set here, idle to happy separately. The
    // fades must be known before the animations that use them are started.
    for (auto [from, to] : {std::pair{"idle", "bored"}, std::pair{"idle", "happy"},
                            std::pair{"bored", "happy"}, std::pair{"happy", "idle"}})
        node->setMix(from, to, 0.5f);
    node->setAnimation(0, "idle", false);
    // Counting from 1 queues fourteen more behind the one just set, fifteen in all. At one second
    // each they fill the time up to 15.0, where the looping bored takes over.
    for (int i = 1; i < 15; ++i) node->addAnimation(0, "idle", false);
    node->addAnimation(0, "bored", true);
    // Completions of bored also reach the listener, so it adds 1 only when the name is idle.
    int completes = 0;
    node->setTrackCompleteListener(
        0, [&](int, const std::string& name) { completes += name == "idle"; });
    h.advance(14.9);
    EXPECT_EQ(node->getCurrentAnimationName(0), "idle");
    h.advance(0.35);  // bored since 15.0, a quarter second into its half-second fade
    EXPECT_EQ(node->getCurrentAnimationName(0), "bored");
    // Half of the fade has passed, 0.25 of 0.5 s, so the arm is about midway between the two
    // poses. The wide tolerance leaves room for bored's own motion and for frame steps.
    EXPECT_NEAR(node->getSkeleton().findBone("arm")->rotation, 15.0f, 1.0f);
    EXPECT_EQ(completes, 15);

    // A collected goal: happy once, then idle five times, then bored again.
    if (node->getCurrentAnimationName(0) != "happy") {
        // setAnimation replaces what is playing at once. That matters here because bored loops,
        // and the new sequence has to cut in on it; the calls after it only append.
        node->setAnimation(0, "happy", false);
        for (int i = 0; i < 5; ++i) node->addAnimation(0, "idle", false);
        node->addAnimation(0, "bored", true);
    }
    // happy lasts 0.5 s, so it is still the current one at 0.25 s.
    h.advance(0.25);
    EXPECT_EQ(node->getCurrentAnimationName(0), "happy");
    // At 0.75 s happy has ended and the first idle is running.
    h.advance(0.5);
    EXPECT_EQ(node->getCurrentAnimationName(0), "idle");
    // At 5.75 s the five idles are over as well, since 0.5 + 5 * 1.0 = 5.5, and the queue has
    // reached bored.
    h.advance(5.0);
    EXPECT_EQ(node->getCurrentAnimationName(0), "bored");
}

TEST_F(SkeletonNodeTest, UnknownNameLogsOnceAndKeepsTheCurrentOne) {
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node);
    node->setAnimation(0, "idle", true);
    engine::testing::LogCapture capture;
    EXPECT_FALSE(node->setAnimation(0, "dance", true));
    EXPECT_FALSE(node->addAnimation(0, "dance", true));
    // A second node shows that the one-time message is remembered outside the node: three refused
    // calls on two nodes still give the single line counted next.
    EXPECT_FALSE(make()->setAnimation(0, "dance", false));  // same file, same name
    EXPECT_EQ(capture.count("SKELETON: no animation \"dance\""), 1);
    // A refused name must leave the track alone, so idle goes on playing instead of the mascot
    // freezing or vanishing.
    EXPECT_EQ(node->getCurrentAnimationName(0), "idle");
    EXPECT_TRUE(node->hasAnimation("bored"));
    EXPECT_FALSE(node->hasAnimation("dance"));
}

TEST_F(SkeletonNodeTest, DrawsEachImageWhereItsBonesPutIt) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node = make(2.0f);
    ASSERT_TRUE(node);
    const engine::Vec2 p(800.0f, 1400.0f);
    // With the default centre anchor this is the middle of the box. At scale 2 the box is 400 x
    // 600, so its lower left corner lies at (600, 1100).
    node->setPosition(p);
    node->setOpacity(200);
    scene->addChild(node);
    h.runScene(scene);
    h.step();
    auto calls = partCalls(h);
    // The body draws normally, the additive arm in a second batch.
    ASSERT_EQ(calls.size(), 2u);
    // Two triangles make one quad. These sizes are asserted first because boxOf and the colour
    // checks index the vertices directly.
    ASSERT_EQ(calls[0].vertices.size(), 6u);
    ASSERT_EQ(calls[1].vertices.size(), 6u);
    // Both images share one texture, so the change of blend mode is what splits them into two draw
    // calls. Their order is the slot order, body before arm.
    EXPECT_EQ(calls[0].blend, engine::BlendMode::Alpha);
    EXPECT_EQ(calls[1].blend, engine::BlendMode::Additive);

    // Node origin in the world: position minus the anchor's share of the content size.
    const float s = 2.0f;
    const engine::Vec2 origin = p - engine::Vec2(0.5f * 200 * s, 0.5f * 300 * s);
    auto toWorld = [&](float sx, float sy) {
        return origin + engine::Vec2(100 * s + sx * s, sy * s);
    };
    // Body image 32 x 32 centred 20 above the body bone at (0, 40).
    engine::Vec2 body = toWorld(0, 60);
    Box b = boxOf(calls[0].vertices, 0, 6);
    EXPECT_NEAR(b.minX, body.x - 16 * s, 1e-2f);
    EXPECT_NEAR(b.maxX, body.x + 16 * s, 1e-2f);
    EXPECT_NEAR(b.minY, body.y - 16 * s, 1e-2f);
    EXPECT_NEAR(b.maxY, body.y + 16 * s, 1e-2f);
    // Arm image 32 x 16, stretched to 64 x 16 and turned upright, centred at (15, 40).
    engine::Vec2 arm = toWorld(15, 40);
    Box a = boxOf(calls[1].vertices, 0, 6);
    EXPECT_NEAR(a.minX, arm.x - 8 * s, 1e-2f);
    EXPECT_NEAR(a.maxX, arm.x + 8 * s, 1e-2f);
    EXPECT_NEAR(a.minY, arm.y - 32 * s, 1e-2f);
    EXPECT_NEAR(a.maxY, arm.y + 32 * s, 1e-2f);
    // Slot colour ff000080 under the node's opacity.
    EXPECT_EQ(calls[1].vertices[0].color.r, 255);
    EXPECT_EQ(calls[1].vertices[0].color.g, 0);
    // 128 * 200 / 255 is 100 in whole numbers, and the tolerance of 1 allows for rounding. Red
    // stays at 255, so the alpha is not multiplied into the colour.
    EXPECT_NEAR(calls[1].vertices[0].color.a, 128 * 200 / 255, 1);
    EXPECT_EQ(calls[0].vertices[0].color.a, 200);
    // Texture coordinates of the body: the left half of the texture.
    float maxU = 0;
    for (const auto& v : calls[0].vertices) maxU = std::max(maxU, v.u);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
}

TEST_F(SkeletonNodeTest, RotatedAtlasFramesMapTheirCornersBack) {
    // The arm stored turned clockwise: its 32 x 16 upright image occupies 16 x 32 at (32, 0).
    ValueMap arm = fxtest::atlasFrame(32, 0, 32, 16);
    arm["rotated"] = Value(true);
    ValueMap frames{{"body.png", Value(fxtest::atlasFrame(0, 0, 32, 32))}, {"arm.png", Value(arm)}};
    ValueMap metadata{{"texture", Value("parts.bmp")}, {"width", Value(64)}, {"height", Value(32)}};
    // The bitmap is the fixture's own and its pixels need not be turned, since the test looks at
    // coordinates alone.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
        ValueMap{{"frames", Value(frames)}, {"metadata", Value(metadata)}}, path("rotated.atlas")));
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(path("mascot.json"), path("rotated.atlas"), 1.0f);
    ASSERT_TRUE(node);
    scene->addChild(node);
    h.runScene(scene);
    auto calls = partCalls(h);
    ASSERT_EQ(calls.size(), 2u);
    const auto& v = calls[1].vertices;  // corners 0, 1, 2, 0, 2, 3
    // Upright bottom-left (0, 16) is stored at (32, 0); upright top-right (32, 0) at (48, 32).
    EXPECT_NEAR(v[0].u, 32.0f / 64, 1e-5f);
    EXPECT_NEAR(v[0].v, 0.0f, 1e-5f);
    EXPECT_NEAR(v[2].u, 48.0f / 64, 1e-5f);
    EXPECT_NEAR(v[2].v, 1.0f, 1e-5f);
    // The quad keeps the upright size: 32 x 16, stretched to 64 and turned upright.
    Box a = boxOf(v, 0, 6);
    // Using the stored size by mistake would stretch 16 x 32 to 32 x 32 and give a square here.
    EXPECT_NEAR(a.maxX - a.minX, 16.0f, 1e-3f);
    EXPECT_NEAR(a.maxY - a.minY, 64.0f, 1e-3f);
}

TEST_F(SkeletonNodeTest, AttachmentKeysSwitchAndHideImages) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node);
    scene->addChild(node);
    h.runScene(scene);
    node->setAnimation(0, "blink", false);
    // Lands between the key that switches to arm_open.png and the one at 0.75 s that hides the
    // arm.
    h.advance(0.6);
    auto calls = partCalls(h);
    ASSERT_EQ(calls.size(), 2u);
    // arm_open.png is the 16 x 16 piece at (32, 16): v from 0.5 to 1.
    float minV = 1;
    for (const auto& v : calls[1].vertices) minV = std::min(minV, v.v);
    EXPECT_NEAR(minV, 0.5f, 1e-4f);
    h.advance(0.2);  // hidden from 0.75 s
    calls = partCalls(h);
    // A hidden slot adds no vertices, so its whole batch disappears, and the Alpha blend shows
    // that the remaining call is the body.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].blend, engine::BlendMode::Alpha);
}

TEST_F(SkeletonNodeTest, ListenersMayRemoveTheNode) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node);
    scene->addChild(node, 0, "mascot");
    h.runScene(scene);
    node->setAnimation(0, "happy", false);
    // The callback runs while the node is still advancing its own tracks, and the removal may drop
    // the last reference to it. The update must therefore not rely on the node's members after
    // calling a listener.
    node->setCompleteListener([node](int, const std::string&) { node->removeFromParent(); });
    // happy ends at 0.5 s, so the remaining half second also runs frames without the node. The
    // check goes by name because the raw pointer may be dangling by now.
    h.advance(1.0);
    EXPECT_EQ(h.findByName("mascot"), nullptr);
}

}  // namespace
