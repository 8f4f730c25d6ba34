// Eases against the standard easing equations (written out here in double precision) at
// chosen times, through an action that records the time it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

// Reference equations.
double refBounceOut(double t) {
    // The curve is four parabolas of equal steepness. 7.5625 is 2.75 squared, so the first one
    // reaches exactly 1 at t = 1 / 2.75.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        // Moving t to the middle of the arc puts the low point there: 0.75 at t = 6 / 11. At
        // either edge the square adds 0.25, which brings the curve back to 1.
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    // The last arc is centred on 2.625 / 2.75. At t = 1 the square gives 0.015625, and adding
    // 0.984375 makes the end exactly 1.
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double refBounceIn(double t) {
    return 1 - refBounceOut(1 - t);
}
double refElasticOut(double t, double p) {
    // The formula alone misses the end slightly. With p = 0.4 and t = 1 the sine is 1 and the
    // power is 2^-10, giving about 1.00098, so both ends are returned as they are.
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * engine::kPi / p) + 1;
}
double refElasticIn(double t, double p) {
    if (t == 0 || t == 1) return t;
    t -= 1;
    return -std::pow(2, 10 * t) * std::sin((t - p / 4) * 2 * engine::kPi / p);
}
double refElasticInOut(double t, double p) {
    if (t == 0 || t == 1) return t;
    // Time now runs from -1 to 1, with the growing half below zero and the decaying half above. At
    // the middle t is 0, the sine is -1, and the second formula gives 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - p / 4) * 2 * engine::kPi / p);
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * engine::kPi / p) * 0.5 + 1;
}
constexpr double kBackOvershoot = 1.70158;
double refBackIn(double t) {
    // The bracket is negative until t is about 0.63, which makes the curve dip below zero first.
    // At t = 0.2 it is about -0.046.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
double refBackOut(double t) {
    // With t shifted to -1..0 this is refBackIn turned around the centre: it passes 1 before
    // settling there.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
double refBackInOut(double t) {
    // Each half covers only half the distance, so the overshoot constant is enlarged to about
    // 2.595. At t = 0.5 the second half takes over with the value 0.5, where the first half ends.
    double s = kBackOvershoot * 1.525;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

// Records the last eased time it was given.
class TimeProbe : public engine::ActionInterval {
public:
    // The caller gets an autoreleased probe and must retain it, or hand it to something that does,
    // to keep it beyond the next clearing of the pool.
    static TimeProbe* create() {
        auto* p = new TimeProbe();
        p->initWithDuration(1.0f);
        p->autorelease();
        return p;
    }
    TimeProbe* clone() const override { return create(); }
    void update(float t) override { last = t; }
    // The starting value lies far outside what any of the tested curves produces, so a probe that
    // was never updated fails the comparison.
    float last = -100.0f;
};

// One row of the table: make wraps the given action in the ease under test, and expected computes
// the same curve independently in double precision.
struct EaseCase {
    const char* name;
    std::function<engine::ActionEase*(engine::ActionInterval*)> make;
    std::function<double(double)> expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
};

TEST_P(EaseTest, FollowsStandardEquation) {
    const EaseCase& c = GetParam();
    const engine::RefPtr<engine::Node> node = engine::Node::create();
    // A new probe for each time keeps an earlier result from standing in for a missing update. The
    // end, t = 1, is left out because it is checked below without a tolerance.
    for (double t : {0.0, 0.1, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 0.99}) {
        auto* probe = TimeProbe::create();
        engine::ActionEase* ease = c.make(probe);
        ASSERT_NE(ease, nullptr);
        // The ease is started and updated by hand, so no frame steps or accumulated time affect
        // the value. The RefPtr keeps the target alive throughout.
        ease->startWithTarget(node);
        ease->update(static_cast<float>(t));
        EXPECT_NEAR(probe->last, c.expected(t), 2e-5) << c.name << " at t=" << t;
        // The curve is checked twice: above as the time passed on to the inner action, and here as
        // the direct result of ease(). The tolerance absorbs the difference between float and
        // double.
        EXPECT_NEAR(ease->ease(static_cast<float>(t)), c.expected(t), 2e-5) << c.name;
    }
    // Every ease ends exactly at 1.
    auto* probe = TimeProbe::create();
    // Exact equality matters at the end, because an inner action given slightly less or more than
    // 1 would stop beside its target.
    engine::ActionEase* ease = c.make(probe);
    ease->startWithTarget(node);
    ease->update(1.0f);
    EXPECT_EQ(probe->last, 1.0f) << c.name;
}

using engine::ActionInterval;
// The names become part of the test names, so they must be unique and contain only letters, digits
// and underscores. EaseOut with rate 2 is expected to use the exponent 1 / 2, and EaseElasticIn,
// created without a period, is held to 0.3.
INSTANTIATE_TEST_SUITE_P(
    StandardEquations, EaseTest,
    ::testing::Values(
        EaseCase{"EaseIn2", [](ActionInterval* a) { return engine::EaseIn::create(a, 2.0f); },
                 [](double x) { return std::pow(x, 2.0); }},
        EaseCase{"EaseIn3", [](ActionInterval* a) { return engine::EaseIn::create(a, 3.0f); },
                 [](double x) { return std::pow(x, 3.0); }},
        EaseCase{"EaseOut2", [](ActionInterval* a) { return engine::EaseOut::create(a, 2.0f); },
                 [](double x) { return std::pow(x, 0.5); }},
        EaseCase{"EaseInOut2", [](ActionInterval* a) { return engine::EaseInOut::create(a, 2.0f); },
                 [](double x) {
                     // Doubling x gives each half its own 0..1 range: 0.25 becomes 0.5 and yields
                     // 0.125, while 0.75 becomes 1.5 and yields 0.875.
                     x *= 2;
                     return x < 1 ? 0.5 * std::pow(x, 2.0) : 1 - 0.5 * std::pow(2 - x, 2.0);
                 }},
        EaseCase{"BounceIn", [](ActionInterval* a) { return engine::EaseBounceIn::create(a); },
                 refBounceIn},
        EaseCase{"BounceOut", [](ActionInterval* a) { return engine::EaseBounceOut::create(a); },
                 refBounceOut},
        EaseCase{
            "BounceInOut", [](ActionInterval* a) { return engine::EaseBounceInOut::create(a); },
            [](double x) {
                // Each half is a full bounce at half height. At x = 0.5 the second branch gives 0
                // * 0.5 + 0.5, so the halves join.
                return x < 0.5 ? refBounceIn(x * 2) * 0.5 : refBounceOut(x * 2 - 1) * 0.5 + 0.5;
            }},
        EaseCase{"ElasticIn", [](ActionInterval* a) { return engine::EaseElasticIn::create(a); },
                 [](double x) { return refElasticIn(x, 0.3); }},
        EaseCase{"ElasticOut",
                 [](ActionInterval* a) { return engine::EaseElasticOut::create(a, 0.4f); },
                 [](double x) { return refElasticOut(x, 0.4); }},
        EaseCase{"ElasticInOut",
                 [](ActionInterval* a) { return engine::EaseElasticInOut::create(a, 0.45f); },
                 [](double x) { return refElasticInOut(x, 0.45); }},
        EaseCase{"BackIn", [](ActionInterval* a) { return engine::EaseBackIn::create(a); },
                 refBackIn},
        EaseCase{"BackOut", [](ActionInterval* a) { return engine::EaseBackOut::create(a); },
                 refBackOut},
        EaseCase{"BackInOut", [](ActionInterval* a) { return engine::EaseBackInOut::create(a); },
                 refBackInOut},
        EaseCase{"SineIn", [](ActionInterval* a) { return engine::EaseSineIn::create(a); },
                 [](double x) { return 1 - std::cos(x * engine::kPi / 2); }},
        EaseCase{"SineOut", [](ActionInterval* a) { return engine::EaseSineOut::create(a); },
                 [](double x) { return std::sin(x * engine::kPi / 2); }},
        EaseCase{"SineInOut", [](ActionInterval* a) { return engine::EaseSineInOut::create(a); },
                 [](double x) { return -0.5 * (std::cos(engine::kPi * x) - 1); }},
        EaseCase{"QuarticIn", [](ActionInterval* a) { return engine::EaseQuarticIn::create(a); },
                 [](double x) { return x * x * x * x; }},
        EaseCase{"QuarticOut", [](ActionInterval* a) { return engine::EaseQuarticOut::create(a); },
                 [](double x) { return 1 - std::pow(1 - x, 4.0); }},
        EaseCase{"QuarticInOut",
                 [](ActionInterval* a) { return engine::EaseQuarticInOut::create(a); },
                 [](double x) {
                     // The factor 8 makes each half cover 0.5: x = 0.25 gives 0.03125 and x = 0.75
                     // gives 0.96875.
                     return x < 0.5 ? 8 * std::pow(x, 4.0) : 1 - 8 * std::pow(1 - x, 4.0);
                 }}),
    [](const ::testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

TEST(EaseValues, KnownPoints) {
    EXPECT_FLOAT_EQ(engine::easing::easeIn(0.5f, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(engine::easing::easeOut(0.25f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(engine::easing::sineInOut(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(engine::easing::quarticIn(0.5f), 0.0625f);
    EXPECT_FLOAT_EQ(engine::easing::bounceOut(1.0f), 1.0f);
    EXPECT_NEAR(engine::easing::backIn(0.0f), 0.0f, 1e-7);
    // Back overshoots below zero early on and elastic overshoots above one.
    EXPECT_LT(engine::easing::backIn(0.2f), 0.0f);
    // A quarter of the period past the first crossing the sine is 1, so the value is 1 + 2^-1.5,
    // about 1.35.
    EXPECT_GT(engine::easing::elasticOut(0.15f, 0.3f), 1.0f);
}

TEST(EaseOverTime, EasedMoveIsWhereTheEquationSays) {
    engine::testing::Harness harness{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    auto* scene = engine::Scene::create();
    harness.runScene(scene);
    auto* node = engine::Node::create();
    scene->addChild(node);
    // Half way through, rate 2 gives 0.5 squared, a quarter of the 400 units. The check there
    // allows a small error, while the end must match the target and leave no action running.
    node->runAction(engine::EaseIn::create(engine::MoveTo::create(1.0f, {400, 0}), 2.0f));
    harness.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 400 * 0.25, 1e-2);
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 400.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(EaseReverse, ReversesInnerAndPairsInWithOut) {
    auto* inner = engine::MoveBy::create(1.0f, {10, 0});
    auto* ease = engine::EaseBounceIn::create(inner);
    // Playing an ease-in backwards has the shape of an ease-out, so the reversed action must
    // change class as well as direction, and keep the duration.
    engine::ActionEase* back = ease->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<engine::EaseBounceOut*>(back), nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.0f);
    // No frame runs in this test, so the pool is emptied by hand. This has to come last, since
    // inner, ease and back are plain pointers that nothing here retains.
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
