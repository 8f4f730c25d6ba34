#include <gtest/gtest.h>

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
    EXPECT_EQ(s.remote.values.at("interstitial_ad"), R"({"after":30,"count":2})");
    EXPECT_EQ(s.remote.values.at("plain"), "text");
    EXPECT_EQ(s.adsJson, R"({"rewarded":"watched"})");
}

const std::string kDeep(100000, '[');

struct BadCase {
    const char* name;
    const char* text;
    bool object;
};

class ServicesSettingBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ServicesSettingBad, KeepsDefaultsForWhatCannotBeRead) {
    bool ok = true;
    ServicesSetting s = ServicesSetting::fromJson(GetParam().text, &ok);
    EXPECT_EQ(ok, GetParam().object);
    EXPECT_TRUE(s.consent.checked);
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

}  // namespace
