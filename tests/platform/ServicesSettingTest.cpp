/*
 * Turns settings text in JSON into a ServicesSetting, through load for a path on disk and fromJson
 * for text in memory, and checks the result field by field. What is absent or unreadable has to
 * show up as the default, not as a failure. Malformed text goes to fromJson, whose flag tells
 * whether it was accepted; over-nested files go to load, where the captured log shows the refusal.
 * The last tests check the nesting limit and the longest delay from the accepted side as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/ServicesSetting.h"

using platform::RemoteOutcome;
using platform::ServicesSetting;

namespace {

TEST(ServicesSettingTest, DefaultsWithoutFile) {
    ServicesSetting s = ServicesSetting::load("/nonexistent/services.json");
    EXPECT_TRUE(s.consent.checked);
    EXPECT_TRUE(s.consent.canRequestAds);
    EXPECT_EQ(s.consent.errorCode, 0);
    EXPECT_TRUE(s.language.empty());
    EXPECT_TRUE(s.privacyPolicyUrl.empty());
    EXPECT_EQ(s.remote.init.outcome, RemoteOutcome::Complete);
    EXPECT_EQ(s.remote.fetch.outcome, RemoteOutcome::Complete);
    EXPECT_TRUE(s.remote.values.empty());
    EXPECT_EQ(s.adsJson, "{}");
}

TEST(ServicesSettingTest, ReadsEveryKey) {
    engine::testing::TempDir dir("vantile-platform");
    // The values differ from the defaults checked in the test above, so a key that load skipped
    // would fail below.
    dir.write("services.json", R"({
      "consent": {"checked": false, "canRequestAds": false, "errorCode": 2},
      "language": "pt",
      "privacyPolicyUrl": "https://example.org/privacy",
      "rateAppUrl": "https://example.org/rate",
      "opener": "my-opener",
      "notifier": "",
      "remoteConfig": {
        "init": {"result": "error", "delay": 0.5, "errorCode": 7},
        "fetch": {"result": "never"},
        "values": {"interstitial_ad": {"after": 30, "count": 2}, "plain": "text"}
      },
      "ads": {"rewarded": "watched"}
    })");
    ServicesSetting s = ServicesSetting::load(dir.file("services.json"));
    EXPECT_FALSE(s.consent.checked);
    EXPECT_FALSE(s.consent.canRequestAds);
    EXPECT_EQ(s.consent.errorCode, 2);
    EXPECT_EQ(s.language, "pt");
    EXPECT_EQ(s.privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_EQ(s.rateAppUrl, "https://example.org/rate");
    EXPECT_EQ(s.opener, "my-opener");
    EXPECT_EQ(s.notifier, "");
    EXPECT_EQ(s.remote.init.outcome, RemoteOutcome::Error);
    EXPECT_DOUBLE_EQ(s.remote.init.delay, 0.5);
    EXPECT_EQ(s.remote.init.errorCode, 7);
    EXPECT_EQ(s.remote.fetch.outcome, RemoteOutcome::Never);
    // An object among the values is kept as compact JSON text, without the spaces of the source,
    // while a plain string is kept without its quotes.
    EXPECT_EQ(s.remote.values.at("interstitial_ad"), R"({"after":30,"count":2})");
    EXPECT_EQ(s.remote.values.at("plain"), "text");
    EXPECT_EQ(s.adsJson, R"({"rewarded":"watched"})");
}

// BadCase holds only a pointer to the characters, so the string lives at namespace scope to
// outlast the runs of the suite.
const std::string kDeep(100000, '[');

struct BadCase {
    const char* name;
    const char* text;
    // Whether fromJson should report success. That takes a complete object at the root: "[1,2]" is
    // valid JSON and still gives false, while an object full of wrong types gives true.
    bool object;
};

class ServicesSettingBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ServicesSettingBad, KeepsDefaultsForWhatCannotBeRead) {
    // Starts as true, so the cases that expect false prove that fromJson writes the flag.
    bool ok = true;
    ServicesSetting s = ServicesSetting::fromJson(GetParam().text, &ok);
    EXPECT_EQ(ok, GetParam().object);
    EXPECT_TRUE(s.consent.checked);
    // In "wrongTypes" the string "2" is not converted to a number, the unknown result "maybe"
    // leaves Complete, and the delay of -1 reads as 0.
    EXPECT_EQ(s.consent.errorCode, 0);
    EXPECT_EQ(s.remote.init.outcome, RemoteOutcome::Complete);
    EXPECT_DOUBLE_EQ(s.remote.init.delay, 0.0);
    EXPECT_EQ(s.opener, "xdg-open");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesSettingBad,
    ::testing::Values(BadCase{"empty", "", false}, BadCase{"array", "[1,2]", false},
                      BadCase{"truncated", "{\"consent\": {", false},
                      BadCase{"deep", kDeep.c_str(), false},
                      BadCase{"wrongTypes",
                              R"({"consent": {"checked": 1, "errorCode": "2"},
                                  "opener": 5, "remoteConfig": {"init": {"result": "maybe",
                                  "delay": -1}}})",
                              true},
                      BadCase{"sectionsNotObjects", R"({"consent": [], "remoteConfig": 3})", true}),
    [](const auto& param) { return std::string(param.param.name); });

// Nesting far beyond any setting, closed properly (so the text is valid JSON) under the two
// sections that are kept as JSON text: writing them back recursed once per level and overflowed
// the stack. The document is refused with one line; the two repros found so are fed too.
std::string nested(const std::string& head, size_t levels, const std::string& tail) {
    // The depth is the levels given here plus what head opens, and tail has to close exactly that.
    // A head of {"ads": {"a": opens two objects and needs "}}".
    return head + std::string(levels, '[') + std::string(levels, ']') + tail;
}

struct DeepCase {
    const char* name;
    // Owned here, unlike the pointer in BadCase, because these texts are built or read from disk
    // at run time.
    std::string text;
};

class ServicesSettingDeep : public ::testing::TestWithParam<DeepCase> {};

TEST_P(ServicesSettingDeep, IsRefusedWithOneLine) {
    engine::testing::TempDir dir("vantile-platform");
    dir.write("services.json", GetParam().text);
    engine::testing::LogCapture log;
    ServicesSetting s = ServicesSetting::load(dir.file("services.json"));
    // Together the two counts say that the refusal is the only line logged under this prefix.
    EXPECT_EQ(log.count("PLATFORM: "), 1);
    EXPECT_EQ(log.count("deeper than 128"), 1);
    EXPECT_EQ(s.adsJson, "{}");
    EXPECT_TRUE(s.remote.values.empty());
    // In the generated cases that set it, "de" stands before the deep section, so an empty
    // language shows that nothing of a refused document is kept.
    EXPECT_EQ(s.language, "");
}

std::vector<DeepCase> deepCases() {
    // "JustBeyond" is two objects and 127 arrays, 129 levels: one more than is accepted.
    std::vector<DeepCase> cases = {
        {"Ads", nested(R"({"language": "de", "ads": {"a": )", 200000, "}}")},
        {"Values",
         nested(R"({"language": "de", "remoteConfig": {"values": {"v": )", 200000, "}}}")},
        {"JustBeyond", nested(R"({"ads": {"a": )", 127, "}}")},
    };
    for (const char* name : {"services_deep_ads.json", "services_deep_values.json"}) {
        std::ifstream in(std::string(VANTILE_TEST_FIXTURES) + "/repros/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        cases.push_back({name, text.str()});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesSettingDeep, ::testing::ValuesIn(deepCases()), [](const auto& param) {
        std::string name = param.param.name;
        // Test names may hold only letters, digits and underscores, so "services_deep_ads.json"
        // becomes "services_deep_ads_json". The cast is needed because isalnum is undefined for
        // negative char values.
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(ServicesSettingTest, NestingUpToTheLimitIsKeptAsText) {
    // The root object, "ads" and 126 arrays: 128 levels.
    bool ok = false;
    ServicesSetting s = ServicesSetting::fromJson(nested(R"({"ads": {"a": )", 126, "}}"), &ok);
    EXPECT_TRUE(ok);
    // Only the "ads" object is written back, so one closing brace remains of the two, and the
    // space after the colon is gone.
    EXPECT_EQ(s.adsJson, nested(R"({"a":)", 126, "}"));
}

// A delay of 1e10 s overflowed the remote-configuration wait, which then ended at once: it is
// taken as the longest delay, with one line.
TEST(ServicesSettingTest, HugeDelayIsClamped) {
    engine::testing::LogCapture log;
    ServicesSetting s = ServicesSetting::load(std::string(VANTILE_TEST_FIXTURES) +
                                              "/repros/services_huge_delay.json");
    EXPECT_EQ(s.remote.init.outcome, RemoteOutcome::Complete);
    EXPECT_DOUBLE_EQ(s.remote.init.delay, ServicesSetting::kMaxDelay);
    EXPECT_EQ(log.count("PLATFORM: services setting \"delay\""), 1);
    bool ok = false;
    // A whole day passes through unchanged, so the clamp does not touch long but usable delays.
    EXPECT_DOUBLE_EQ(
        ServicesSetting::fromJson(R"({"remoteConfig": {"fetch": {"delay": 86400}}})", &ok)
            .remote.fetch.delay,
        86400.0);
}

}  // namespace
