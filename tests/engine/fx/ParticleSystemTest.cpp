// Particle systems: settings from property lists (good, wrong and broken), emission counts
// and lifetimes over time with a seeded generator, motion under speed, gravity and
// acceleration, colour and size over a lifetime, drawing in one batch, and the four sample
// effects behaving like what they are.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestScreen.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Feeds settings to particle systems, steps them by hand and compares the particles with numbers
// worked out from rate, lifespan and speed. A ParticleConfig comes from a property list or from
// steadyConfig, a system is created from it, run() moves it on in frames of 1/60 s, and the tests
// read its particles or the calls a NullRenderer recorded. The last two tests let a Harness drive
// the time instead. The random seed, the log setting, the sprite frame cache and the autorelease
// pool are shared by the whole process, so the fixture or the test puts them in order.
const std::string kDataDir = std::string(VANTILE_FX_TEST_DATA);

constexpr float kFrame = 1.0f / 60.0f;

// Steps the system directly, with no scene or clock, so time passes only here. The frame count is
// rounded, as 0.5 s divided by kFrame may come out just under 30 and cutting it off would lose a
// frame.
void run(ParticleSystem* system, float seconds) {
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) system->update(kFrame);
}

// A base whose results are easy to work out: 10 births a second, each living 1 s, keep about 10
// alive, far below the limit of 1000. With speed 0 they stay where they are born. Tests change
// just the fields they are about.
ParticleConfig steadyConfig() {
    ParticleConfig c;
    c.maxParticles = 1000;
    c.emissionRate = 10.0f;
    c.lifespan = 1.0f;
    c.speed = 0.0f;
    c.startSize = 10.0f;
    return c;
}

class ParticleTest : public ::testing::Test {
protected:
    // The fixed seed gives each test the same draws on each run, whichever tests ran before it.
    // That matters where a check relies on a spread of random values.
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setRandomSeed(1234);
    }
    void TearDown() override {
        // Frames made outside a frame loop wait in the autorelease pool: drain it as the end
        // of a frame would, so nothing is left to the end of the process.
        engine::AutoreleasePool::getInstance().clear();
        engine::setLogToStderr(true);
    }
};

// --- Settings ------------------------------------------------------------------------

TEST_F(ParticleTest, ReadsEveryKey) {
    // A key and its variance carry different numbers, such as 5 and 6 for tangentialAccel, so a
    // value read into the neighbouring field would show.
    ValueMap map{{"texture", Value("dot.png")},
                 {"maxParticles", Value(42)},
                 {"emissionRate", Value(12.5)},
                 {"duration", Value(2.0)},
                 {"lifespan", Value(1.5)},
                 {"lifespanVariance", Value(0.5)},
                 {"angle", Value(45.0)},
                 {"angleVariance", Value(10.0)},
                 {"speed", Value(200.0)},
                 {"speedVariance", Value(20.0)},
                 {"gravityX", Value(1.0)},
                 {"gravityY", Value(-98.0)},
                 {"radialAccel", Value(3.0)},
                 {"radialAccelVariance", Value(4.0)},
                 {"tangentialAccel", Value(5.0)},
                 {"tangentialAccelVariance", Value(6.0)},
                 {"sourcePositionVarianceX", Value(7.0)},
                 {"sourcePositionVarianceY", Value(8.0)},
                 {"startColor", Value(ValueVector{Value(1.0), Value(0.5), Value(0.25), Value(1)})},
                 {"endColor", Value(ValueVector{Value(0), Value(0), Value(1), Value(0.5)})},
                 {"startSize", Value(20.0)},
                 {"startSizeVariance", Value(2.0)},
                 {"endSize", Value(40.0)},
                 {"endSizeVariance", Value(4.0)},
                 {"startSpin", Value(10.0)},
                 {"startSpinVariance", Value(1.0)},
                 {"endSpin", Value(90.0)},
                 {"endSpinVariance", Value(9.0)},
                 {"blendAdditive", Value(true)},
                 {"frames", Value(ValueVector{Value("a.png"), Value(""), Value("b.png")})}};
    ParticleConfig c = ParticleConfig::fromValueMap(map);
    EXPECT_EQ(c.texture, "dot.png");
    EXPECT_EQ(c.maxParticles, 42);
    EXPECT_FLOAT_EQ(c.emissionRate, 12.5f);
    EXPECT_FLOAT_EQ(c.duration, 2.0f);
    EXPECT_FLOAT_EQ(c.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(c.angle, 45.0f);
    EXPECT_FLOAT_EQ(c.gravityY, -98.0f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 6.0f);
    EXPECT_FLOAT_EQ(c.sourcePositionVarianceY, 8.0f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.5f);
    EXPECT_FLOAT_EQ(c.endSize, 40.0f);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 9.0f);
    EXPECT_TRUE(c.blendAdditive);
    EXPECT_EQ(c.frames, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ParticleTest, WrongValuesFallBackToDefaults) {
    ParticleConfig defaults;
    ValueMap map =
        engine::FileUtils::getInstance()->getValueMapFromFile(kDataDir + "/wrong_types.plist");
    // An unread file would give an empty map, and the comparisons with the defaults below would
    // then pass without testing anything.
    ASSERT_FALSE(map.empty());
    ParticleConfig c = ParticleConfig::fromValueMap(map);
    EXPECT_EQ(c.maxParticles, defaults.maxParticles);
    EXPECT_FLOAT_EQ(c.emissionRate, defaults.emissionRate);
    // Lifespan has to stay above zero because the default emission rate is maxParticles divided by
    // it.
    EXPECT_GT(c.lifespan, 0.0f);  // negative clamped
    EXPECT_FLOAT_EQ(c.angle, defaults.angle);
    EXPECT_EQ(c.startColor, defaults.startColor);
    EXPECT_EQ(c.endColor, defaults.endColor);
    EXPECT_FLOAT_EQ(c.startSize, 0.0f);
    EXPECT_FLOAT_EQ(c.duration, -1.0f);
    EXPECT_FLOAT_EQ(c.speed, defaults.speed);  // 1e30 is out of range
    EXPECT_TRUE(c.frames.empty());
}

TEST_F(ParticleTest, ClampsCountsAndDefaultsTheRate) {
    ValueMap map{{"maxParticles", Value(1000000000)}, {"lifespan", Value(2.0)}};
    ParticleConfig c = ParticleConfig::fromValueMap(map);
    EXPECT_EQ(c.maxParticles, 10000);
    // No rate was given, so it follows from the clamped limit: 10000 / 2 s = 5000 a second, which
    // just fills the system within one lifespan.
    EXPECT_FLOAT_EQ(c.effectiveEmissionRate(), 5000.0f);
    map = {{"maxParticles", Value(-5)}, {"endSize", Value(-3.0)}};
    c = ParticleConfig::fromValueMap(map);
    EXPECT_EQ(c.maxParticles, 1);
    // The lower bound for endSize is -1, not 0, so -3 ends there.
    EXPECT_FLOAT_EQ(c.endSize, -1.0f);
}

TEST_F(ParticleTest, MissingOrBrokenFilesGiveNullAndOneLine) {
    for (const char* file : {"/no/such/effect.plist", "broken.plist"}) {
        // A new capture for each file, so that the count of one covers that file's messages alone.
        engine::testing::LogCapture capture;
        std::string path = file[0] == '/' ? file : kDataDir + "/" + file;
        EXPECT_EQ(ParticleSystem::create(path), nullptr) << file;
        EXPECT_EQ(capture.count("PARTICLE:"), 1) << file;
    }
}

// Three systems ask for the same two missing names, yet each name is logged once. The record of
// reported names therefore outlives a system, and a test that expects a report needs names that no
// other test in the process has used.
TEST_F(ParticleTest, AMissingImageIsReportedOncePerName) {
    ParticleConfig c = steadyConfig();
    c.texture = "fx_test_nowhere.png";
    c.frames = {"fx_test_no_frame.png"};
    engine::testing::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* system = ParticleSystem::createWithConfig(c);
        ASSERT_TRUE(system);
        EXPECT_NE(system->getTexture(), nullptr);  // falls back to the soft dot
    }
    EXPECT_EQ(capture.count("fx_test_nowhere.png"), 1);
    EXPECT_EQ(capture.count("fx_test_no_frame.png"), 1);
}

TEST_F(ParticleTest, SurvivesThePlistCorpus) {
    std::filesystem::path dir = std::filesystem::path(VANTILE_CORPORA_DIR) / "plist";
    int made = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ParticleSystem* system = ParticleSystem::create(entry.path().string());
        // A file may be refused with null; that is an accepted outcome here, and made shows at the
        // end that some were not.
        if (!system) continue;
        ++made;
        run(system, 0.5f);  // whatever settings it found, it runs within its limits
        EXPECT_LE(system->getParticleCount(), system->getConfig().maxParticles);
    }
    EXPECT_GT(made, 0);  // dictionaries that are not effects still make default systems
}

// --- Emission and lifetime ---------------------------------------------------------------

TEST_F(ParticleTest, EmitsAtItsRateAndKeepsRateTimesLifespanAlive) {
    ParticleSystem* system = ParticleSystem::createWithConfig(steadyConfig());
    ASSERT_TRUE(system);
    run(system, 0.5f);
    EXPECT_EQ(system->getParticleCount(), 5);
    run(system, 2.5f);
    // By now births and deaths balance: 10 a second, each living 1 s. The margin of 1 allows for a
    // particle that is born or dies right at a frame's edge.
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
    EXPECT_TRUE(system->isActive());
    for (const auto& p : system->getParticles()) {
        // Particles whose time has run out are taken from the list, so none is found at zero or
        // below.
        EXPECT_GT(p.timeToLive, 0.0f);
        EXPECT_LE(p.timeToLive, 1.0f);
    }
}

TEST_F(ParticleTest, DurationEndsEmissionAndTheLastParticlesDie) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 20.0f;
    c.duration = 1.0f;
    c.lifespan = 1.5f;  // nothing dies while it emits
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    run(system, 0.5f);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 10);
    // Time is now 1.25 s. Emission stopped at 1.0 s with 20 x 1.0 = 20 born, and the first of them
    // lives past 1.5 s, so the full number can be counted.
    run(system, 0.75f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 20);  // rate x duration, not one more
    // At 2.75 s even the last particle, born near 1.0 s, has passed its 1.5 s. Finished means
    // emission is over and no particle is left; inactive alone means only the first.
    run(system, 1.5f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isFinished());
    // A reset starts the duration again from zero, so a finished system emits once more: 20 x 0.25
    // = 5.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(system, 0.25f);
    EXPECT_EQ(system->getParticleCount(), 5);
}

TEST_F(ParticleTest, ADurationBetweenFramesEmitsOnlyItsShare) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 300.0f;
    c.duration = 0.505f;  // ends inside the 31st frame
    c.lifespan = 2.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    run(system, 1.0f);
    EXPECT_FALSE(system->isActive());
    // A frame emits 5 particles. Thirty whole frames give 150 and the remaining 0.005 s gives 1.5,
    // so about 151; emitting for the whole 31st frame would give 155 and fail. Lifespan is 2 s, so
    // none has died yet.
    EXPECT_NEAR(system->getParticleCount(), 300.0f * 0.505f, 1.0f);
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles) {
    ParticleConfig c = steadyConfig();
    // This is about 83 births a frame, so the limit of 50 is met in the first one. The 90 frames
    // last 1.5 s, long enough for the first particles to die and be replaced, and the count is
    // checked after each frame to catch a brief excess.
    c.emissionRate = 5000.0f;
    c.maxParticles = 50;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    for (int i = 0; i < 90; ++i) {
        system->update(kFrame);
        ASSERT_LE(system->getParticleCount(), 50);
    }
    EXPECT_EQ(system->getParticleCount(), 50);
}

TEST_F(ParticleTest, LifespanVarianceSpreadsDeaths) {
    ParticleConfig c = steadyConfig();
    c.lifespan = 1.0f;
    c.lifespanVariance = 0.5f;
    c.emissionRate = 600.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    // One frame at 600 a second gives 10 particles. Their time to live is read straight after
    // birth, before a later update shortens it, so it must lie within 1.0 plus or minus 0.5.
    system->update(kFrame);
    // The starting values lie outside the possible range, so the first particle replaces both.
    // With no particles the difference would be -10 and the last check would fail.
    float lo = 10, hi = 0;
    for (const auto& p : system->getParticles()) {
        lo = std::min(lo, p.timeToLive);
        hi = std::max(hi, p.timeToLive);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_GT(hi - lo, 0.5f);
}

TEST_F(ParticleTest, TheSameSeedRepeatsTheSameEffect) {
    ParticleConfig c = steadyConfig();
    c.speed = 100.0f;
    c.angleVariance = 180.0f;
    c.speedVariance = 50.0f;
    // The seed is set before the system is made, so that draws made during creation repeat as
    // well. Each call starts from a new system and returns the positions by value.
    auto positions = [&](uint32_t seed) {
        engine::setRandomSeed(seed);
        ParticleSystem* system = ParticleSystem::createWithConfig(c);
        run(system, 0.8f);
        std::vector<engine::Vec2> out;
        for (const auto& p : system->getParticles()) out.push_back(p.position);
        return out;
    };
    auto a = positions(7);
    auto b = positions(7);
    auto other = positions(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Exact equality is meant: the same draws go through the same arithmetic, so no tolerance is
    // needed.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_NE(a.front(), other.front());
}

// --- Motion and looks ------------------------------------------------------------------

TEST_F(ParticleTest, SpeedAndAngleSetTheVelocity) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 60.0f;  // one in the first frame
    c.angle = 0.0f;
    c.speed = 100.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    system->update(kFrame);
    ASSERT_GE(system->getParticleCount(), 1);
    // A particle does not move in the frame that creates it, so it has travelled for 30 frames,
    // not 31: 100 x 0.5 s = 50 along x. Half a second is also less than its lifespan, so the first
    // particle is still the one in front.
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    const auto& first = system->getParticles().front();
    EXPECT_NEAR(first.position.x, 100.0f * 30 * kFrame, 1e-2f);
    EXPECT_NEAR(first.position.y, 0.0f, 1e-3f);
}

TEST_F(ParticleTest, GravityPullsAndAnglesStayWithinTheirVariance) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 600.0f;
    c.angle = 90.0f;
    c.angleVariance = 30.0f;
    c.speed = 100.0f;
    c.gravityY = -200.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    // After a single update the ten new particles still have the velocity they were born with, so
    // the angles can be checked against 90 plus or minus 30 before gravity bends them.
    system->update(kFrame);
    for (const auto& p : system->getParticles()) {
        float deg = engine::radiansToDegrees(std::atan2(p.velocity.y, p.velocity.x));
        EXPECT_GE(deg, 60.0f - 1e-3f);
        EXPECT_LE(deg, 120.0f + 1e-3f);
    }
    const auto& p0 = system->getParticles().front();
    // Copied now because the updates below change the particle. Thirty frames are 0.5 s, so
    // gravity should take 200 x 0.5 = 100 from this value.
    float vy0 = p0.velocity.y;
    int n = 30;
    for (int i = 0; i < n; ++i) system->update(kFrame);
    EXPECT_NEAR(system->getParticles().front().velocity.y, vy0 - 200.0f * n * kFrame, 1e-2f);
}

TEST_F(ParticleTest, RadialAccelerationPushesAwayFromTheOrigin) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 60.0f;
    c.speed = 0.0f;
    c.sourcePositionVarianceX = 50.0f;
    c.radialAccel = 100.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    system->update(kFrame);
    ASSERT_EQ(system->getParticleCount(), 1);
    float x0 = system->getParticles().front().position.x;
    // A particle exactly at the origin has no direction to be pushed in, so the test needs one
    // that starts to one side. Speed is 0, which leaves the acceleration as the cause of its
    // movement.
    ASSERT_NE(x0, 0.0f);
    run(system, 0.5f);
    float x1 = system->getParticles().front().position.x;
    EXPECT_GT(std::fabs(x1), std::fabs(x0));
    // The same sign shows that it moved outwards on its own side and did not cross the origin.
    EXPECT_EQ(std::signbit(x1), std::signbit(x0));
}

TEST_F(ParticleTest, ColourSizeAndSpinGoFromStartToEnd) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 60.0f;
    c.lifespan = 1.0f;
    c.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    c.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    c.startSize = 10.0f;
    c.endSize = 30.0f;
    c.startSpin = 0.0f;
    c.endSpin = 90.0f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    system->update(kFrame);
    for (int i = 0; i < 30; ++i) system->update(kFrame);  // half its life
    const auto& p = system->getParticles().front();
    // Values move in a straight line with age. At half of the 1 s life, red has gone from 1 to 0.5
    // and blue from 0 to 0.5, size from 10 to 20 of 30, and rotation from 0 to 45 of 90 degrees.
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 20.0f, 1e-2f);
    EXPECT_NEAR(p.rotation, 45.0f, 1e-2f);
}

TEST_F(ParticleTest, DrawsAllParticlesInOneBatch) {
    ParticleConfig c = steadyConfig();
    c.emissionRate = 100.0f;
    c.blendAdditive = true;
    c.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // The end colour equals the start colour, so age plays no part and the drawn colour depends on
    // the arguments of draw() alone: white tinted by red, and alpha 1.0 at opacity 128.
    c.endColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    run(system, 0.5f);
    int count = system->getParticleCount();
    ASSERT_GT(count, 10);
    engine::NullRenderer renderer;
    renderer.beginFrame();
    engine::AffineTransform world = engine::AffineTransform::translation(100.0f, 200.0f);
    system->draw(renderer, world, 128, engine::Color3B(255, 0, 0));
    ASSERT_EQ(renderer.getCalls().size(), 1u);
    const auto& call = renderer.getCalls()[0];
    EXPECT_EQ(call.blend, engine::BlendMode::Additive);
    EXPECT_NE(call.texture, nullptr);  // the built-in soft dot
    // Six vertices a particle, two triangles for each square.
    ASSERT_EQ(call.vertices.size(), static_cast<size_t>(count) * 6);
    // Speed 0: every quad is a 10-point square centred on the emitter, moved by the world.
    float minX = 1e9, maxX = -1e9;
    for (const auto& v : call.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 0);
        EXPECT_EQ(v.color.a, 128);
    }
    // The square reaches 5 to either side of the emitter, which the translation puts at x = 100.
    EXPECT_NEAR(minX, 95.0f, 1e-3f);
    EXPECT_NEAR(maxX, 105.0f, 1e-3f);
}

// Makes an opaque white texture of four bytes a pixel. The pixel buffer ends with this function,
// so the texture must not need it afterwards.
engine::Texture* solidTexture(int w, int h) {
    const std::vector<uint8_t> white(static_cast<size_t>(w) * h * 4, 255);
    return engine::SdlTexture::createWithPixels(w, h, white.data());
}

TEST_F(ParticleTest, FramesAreChosenAtRandomAndShareTheirTexture) {
    engine::Texture* texture = solidTexture(64, 32);
    ASSERT_TRUE(texture);
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 32), false,
                                                      engine::Vec2(), engine::Size(32, 32)),
                          "fx_test_square.png");
    cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(32, 0, 32, 8), false,
                                                      engine::Vec2(), engine::Size(32, 8)),
                          "fx_test_strip.png");
    ParticleConfig c = steadyConfig();
    c.emissionRate = 300.0f;
    // The name in the middle is not in the cache and gets no image index. The two frames that are
    // found take indexes 0 and 1, which is why two counters are enough below.
    c.frames = {"fx_test_square.png", "fx_test_missing.png", "fx_test_strip.png"};
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    run(system, 0.2f);
    int used[2] = {0, 0};
    for (const auto& p : system->getParticles()) used[p.image]++;
    // About 60 particles are alive, so more than 5 of each is a loose bound that an even choice
    // meets easily.
    EXPECT_GT(used[0], 5);
    EXPECT_GT(used[1], 5);
    engine::NullRenderer renderer;
    renderer.beginFrame();
    system->draw(renderer, engine::AffineTransform::kIdentity, 255, engine::Color3B::kWhite);
    // Both frames are cut from one texture, which is what lets squares and strips go out in a
    // single call.
    ASSERT_EQ(renderer.getCalls().size(), 1u);
    EXPECT_EQ(renderer.getCalls()[0].texture, texture);
    // The cache outlives the test, so the frames are taken out again to keep later tests from
    // finding them.
    cache->removeSpriteFrameByName("fx_test_square.png");
    cache->removeSpriteFrameByName("fx_test_strip.png");
}

// --- The sample effects ------------------------------------------------------------------

struct Averages {
    float vy = 0;
    float y = 0;
    float size = 0;
    int count = 0;
};

// Averages over the living particles, old and young together. With none alive it skips the
// division and returns zeros, so a strict comparison with zero also fails for an empty system.
Averages averages(const ParticleSystem* system) {
    Averages a;
    for (const auto& p : system->getParticles()) {
        a.vy += p.velocity.y;
        a.y += p.position.y;
        a.size += p.size;
    }
    a.count = system->getParticleCount();
    if (a.count) {
        a.vy /= a.count;
        a.y /= a.count;
        a.size /= a.count;
    }
    return a;
}

TEST_F(ParticleTest, ConfettiBurstsUpThenFallsAndEnds) {
    ParticleSystem* system = ParticleSystem::create(kDataDir + "/confetti.plist");
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->isBlendAdditive());
    run(system, 0.3f);
    Averages early = averages(system);
    EXPECT_GT(early.count, 20);
    EXPECT_GT(early.vy, 0.0f);
    // Brings the time to 2.0 s. The average must then be below zero, which also shows that
    // particles are still in the air although emission has ended.
    run(system, 1.7f);
    Averages late = averages(system);
    EXPECT_LT(late.vy, 0.0f);  // falling back
    EXPECT_FALSE(system->isActive());
    run(system, 3.0f);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleTest, SmokeRisesGrowsAndFades) {
    ParticleSystem* system = ParticleSystem::create(kDataDir + "/smoke.plist");
    ASSERT_TRUE(system);
    run(system, 3.0f);
    Averages a = averages(system);
    EXPECT_GT(a.y, 0.0f);
    // New particles start at about startSize, so an average above it means that the older ones
    // have grown.
    EXPECT_GT(a.size, system->getConfig().startSize);
    for (const auto& p : system->getParticles()) EXPECT_LE(p.color.a, 0.8f + 1e-3f);
    EXPECT_TRUE(system->isActive());  // smoke keeps coming
}

TEST_F(ParticleTest, SparksAndFuseAreShortBrightAndAdditive) {
    for (const char* file : {"sparks.plist", "fuse.plist"}) {
        ParticleSystem* system = ParticleSystem::create(kDataDir + "/" + file);
        ASSERT_TRUE(system) << file;
        EXPECT_TRUE(system->isBlendAdditive()) << file;
        EXPECT_LT(system->getConfig().lifespan, 1.0f) << file;
        // Two seconds is more than twice the lifespan, so the first particles are long gone and
        // those counted come from emission that is still going on.
        run(system, 2.0f);
        EXPECT_GT(system->getParticleCount(), 10) << file;
        EXPECT_TRUE(system->isActive()) << file;
    }
}

}  // namespace

// --- In a running scene ------------------------------------------------------------------

namespace {

TEST_F(ParticleTest, VirtualTimeDrivesItAndAutoRemoveTakesItAway) {
    // This harness is local to the test, so it is gone before TearDown drains the pool. It
    // advances virtual time, and the system is updated as part of the scene rather than through
    // run().
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    ParticleConfig c = steadyConfig();
    c.emissionRate = 20.0f;
    c.duration = 0.5f;
    c.lifespan = 0.5f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(796, 1408);
    scene->addChild(system, 1000, "confetti");
    h.runScene(scene);
    h.advance(0.25);
    // The scene owns the system, so the plain pointer may be read while the node is still in
    // place: 20 x 0.25 s = 5 particles.
    EXPECT_NEAR(system->getParticleCount(), 5, 1);
    ASSERT_NE(h.findByName("confetti"), nullptr);
    // Drawn where the node is: every vertex within a particle's size of (796, 1408).
    bool drew = false;
    for (const auto& call : h.renderer().getCalls()) {
        // Other things in the scene may be drawn too, so calls with a different texture are
        // skipped; drew then makes sure that the checks ran at least once.
        if (call.texture != system->getTexture()) continue;
        drew = true;
        for (const auto& v : call.vertices) {
            // Speed is 0 and size 10, so a corner lies 5 from the node's position.
            EXPECT_NEAR(v.position.x, 796.0f, 5.0f + 1e-3f);
            EXPECT_NEAR(v.position.y, 1408.0f, 5.0f + 1e-3f);
        }
    }
    EXPECT_TRUE(drew);
    // Emission ends at 0.5 s and the last particle dies by about 1.0 s; this reaches 1.45 s. The
    // removal may have freed the system, so from here on it is looked up by name and the pointer
    // is left alone.
    h.advance(1.2);
    EXPECT_EQ(h.findByName("confetti"), nullptr);
}

TEST_F(ParticleTest, StaysWhenAutoRemoveIsOff) {
    engine::testing::Harness h{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Scene* scene = engine::Scene::create();
    ParticleConfig c = steadyConfig();
    c.duration = 0.2f;
    c.lifespan = 0.2f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    ASSERT_TRUE(system);
    scene->addChild(system, 0, "smoke");
    h.runScene(scene);
    h.advance(1.0);
    // Emission and the last lifespan take about 0.4 s of the 1.0 s. Unlike in the test above, the
    // pointer is still good here, because the scene keeps the finished node.
    EXPECT_TRUE(system->isFinished());
    EXPECT_NE(h.findByName("smoke"), nullptr);
}

}  // namespace
