// The game's analytics events: names, parameters in order, 64-bit integers, and
// the "rc" text of the moment as the last parameter of every event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"
#include "platform/Analytics.h"
#include "profile/Context.h"
#include "services/Analytics.h"

namespace vantile {

namespace {

using Event = platform::Analytics::Event;
using Param = platform::Analytics::Param;

// Sends each kind of game event through the service functions and reads it back from the
// process-wide analytics object, which keeps what was sent. The fixture resets the context and
// sets four interstitial limits, from which the "rc" text a60c3l4t10 is built: after 60, count 3,
// level 4, timeout 10. Single events are compared whole by the parameterized test; the cases after
// it cover a call that sends two events, the user text, and a change of limits between calls. The
// sent list is cleared before each test, since it outlives the fixture.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The policy change below saves the profile: keep it in a temporary folder.
        dir_ = temp_.path();
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::setLogToStderr(false);
        // The reset has to come before the limits are set, as the expected "rc" text depends on
        // all four.
        Context* c = Context::getInstance();
        c->reset();
        c->interstitialAfterLimit = 60;
        c->interstitialCountLimit = 3;
        c->interstitialLevelLimit = 4;
        c->interstitialTimeoutLimit = 10;
        platform::Analytics::instance().clearSent();
        platform::Analytics::instance().setOutputFile("");
    }
    // The writable path and the log switch belong to the whole process, so they are put back for
    // the tests that follow. The folder object is a member and still exists at this point.
    void TearDown() override {
        engine::FileUtils::getInstance()->setWritablePath("");
        engine::setLogToStderr(true);
    }
    engine::testing::TempDir temp_{"vantile-services"};
    std::string dir_;
    static std::vector<Event> sent() { return platform::Analytics::instance().sent(); }
    // The parameter value is a variant, so the text is made a std::string explicitly to compare
    // equal with the string the event holds.
    static Param rc(const char* text = "a60c3l4t10") { return {"rc", std::string(text)}; }
};

// The sender is a plain function pointer, so its lambda cannot capture anything and every argument
// has to be written inside it.
struct EventCase {
    const char* name;
    void (*send)();
    Event expected;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Events : public AnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

// Exactly one event is allowed per case, which is why the won game, with its two events, has a
// test of its own. The assertion stops the test before the first element of an empty list is read.
TEST_P(Events, NameAndParametersInOrder) {
    GetParam().send();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], GetParam().expected);
}

AdValue paid() {
    return AdValue{"EUR", 2, 1250};
}

// Parameter order is part of the comparison and can differ from the order of the arguments:
// logEventTime gets 4.25 and then 8, yet "level" comes before "elapsed". Whole numbers are written
// as int64_t to match the variant's type, and a lost game sends its flag as the number 0. The case
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Events,
    ::testing::Values(
        EventCase{"plain",
                  [] { logEvent("privacy_shown"); },
                  {"privacy_shown", {{"rc", std::string("a60c3l4t10")}}}},
        EventCase{"level",
                  [] { logEvent("win_play_next", 12); },
                  {"win_play_next", {{"level", int64_t{12}}, {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"time",
                  [] { logEventTime("ad_lives_watched", 2.5); },
                  {"ad_lives_watched", {{"elapsed", 2.5}, {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"timeAndLevel",
                  [] { logEventTime("ad_interstitial_watched", 4.25, 8); },
                  {"ad_interstitial_watched",
                   {{"level", int64_t{8}}, {"elapsed", 4.25}, {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"paid",
                  [] { logEventPaid("ad_reward_paid_event", paid()); },
                  {"ad_reward_paid_event",
                   {{"currency_code", std::string("EUR")},
                    {"precision_type", int64_t{2}},
                    {"value_micros", int64_t{1250}},
                    {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"screen",
                  [] { screenView("map"); },
                  {"screen_view",
                   {{"screen_class", std::string("map")},
                    {"screen_name", std::string("map")},
                    {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"gameStart",
                  [] { reportGameStart("user-1", 3); },
                  {"level_start", {{"level_name", int64_t{3}}, {"rc", std::string("a60c3l4t10")}}}},
        EventCase{"lostGame",
                  [] { reportGameEnd("user-1", 5, 420, 17, 3, 1, false); },
                  {"report_game",
                   {{"level", int64_t{5}},
                    {"score", int64_t{420}},
                    {"moves", int64_t{17}},
                    {"leftsum", int64_t{3}},
                    {"boosters", int64_t{1}},
                    {"success", int64_t{0}},
                    {"rc", std::string("a60c3l4t10")}}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnalyticsTest, WonGameSendsReportThenLevelUp) {
    reportGameEnd("user-1", 9, 900, 2, 0, 0, true);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].name, "report_game");
    EXPECT_EQ(std::get<int64_t>(*sent()[0].find("success")), 1);
    EXPECT_EQ(sent()[1], (Event{"level_up", {{"level", int64_t{9}}, rc()}}));
}

// The won game makes this cover both report functions and the extra level_up event. Only string
// parameters are searched, because a number cannot hold the text.
TEST_F(AnalyticsTest, TheUserTextIsNotSent) {
    reportGameStart("secret-user-id", 1);
    reportGameEnd("secret-user-id", 1, 1, 1, 1, 1, true);
    for (const Event& e : sent()) {
        for (const Param& p : e.params) {
            if (const auto* s = std::get_if<std::string>(&p.value)) {
                EXPECT_EQ(s->find("secret"), std::string::npos) << e.name;
            }
        }
    }
}

// The policy names just two of the limits, so count 3 and level 4 stay and the text goes from
// a60c3l4t10 to a15c3l4t5. The first event keeps the text it was sent with.
TEST_F(AnalyticsTest, RcIsReadAtTheTimeOfTheCall) {
    logEvent("a");
    Context::getInstance()->setInterstitialAd(R"({"after": 15, "timeout": 5})");
    logEvent("b");
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].params.back(), rc());
    EXPECT_EQ(sent()[1].params.back(), rc("a15c3l4t5"));
}

}  // namespace

}  // namespace vantile
