// The "ads" section of the services setting: defaults, ad unit identifiers, "all" under each
// purpose's own keys, and wrongly typed keys that keep their default with one log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/LogCapture.h"
#include "platform/AdsSetting.h"
#include "platform/ServicesSetting.h"

namespace platform {
namespace {

// An empty object is valid input, so it must yield the defaults without logging.
TEST(AdsSettingTest, DefaultsGiveAnAdThatLoadsInAboutASecondAndRewards) {
    engine::testing::LogCapture log;
    const AdsSetting s = AdsSetting::fromJson("{}");
    EXPECT_TRUE(log.lines().empty());
    // Interstitial is left out of this list because its default differs: it gives no reward, as
    // checked after the loop.
    for (AdPurpose p :
         {AdPurpose::Lives, AdPurpose::Lottery, AdPurpose::Moves, AdPurpose::Boosters}) {
        SCOPED_TRACE(adPurposeName(p));
        EXPECT_EQ(s.of(p).initialize.outcome, AdOutcome::Complete);
        EXPECT_DOUBLE_EQ(s.of(p).load.delay, 1.0);
        EXPECT_TRUE(s.of(p).reward);
        EXPECT_TRUE(s.of(p).dismiss);
        EXPECT_GT(s.of(p).open, 0.0);
    }
    EXPECT_FALSE(s.of(AdPurpose::Interstitial).reward);
}

// Goes from purpose to identifier and back. The round trip can succeed for every purpose only if
// no two share a unit, including the purposes this JSON leaves at their default.
TEST(AdsSettingTest, EachPurposeHasItsOwnAdUnit) {
    const AdsSetting s = AdsSetting::fromJson(R"({"publisher": 42, "moves": {"unit": 7}})");
    // The identifier joins the publisher and the purpose's unit: 42 and 7 give ca-app-pub-42/7.
    EXPECT_EQ(s.adUnitId(AdPurpose::Moves), "ca-app-pub-42/7");
    for (int i = 0; i < kAdPurposeCount; ++i) {
        auto p = static_cast<AdPurpose>(i);
        AdPurpose back = AdPurpose::Lives;
        ASSERT_TRUE(s.purposeOf(s.adUnitId(p), back)) << adPurposeName(p);
        EXPECT_EQ(back, p);
    }
    AdPurpose unused = AdPurpose::Lives;
    // The publisher matches but no purpose has unit 8, so the lookup must fail instead of settling
    // for a near match.
    EXPECT_FALSE(s.purposeOf("ca-app-pub-42/8", unused));
    EXPECT_FALSE(s.purposeOf("", unused));
}

TEST(AdsSettingTest, AllComesFirstAndEachPurposeOverridesIt) {
    // Lives and Interstitial have no section of their own here and show what "all" hands down,
    // while Lottery shows its own keys winning.
    const AdsSetting s = AdsSetting::fromJson(R"({
        "all": {"load": {"result": "error", "errorCode": 6, "delay": 3}, "open": 12},
        "lottery": {"load": {"result": "never"}, "reward": false,
                    "paid": {"valueMicros": 5, "currencyCode": "EUR"}}})");
    EXPECT_EQ(s.of(AdPurpose::Lives).load.outcome, AdOutcome::Error);
    EXPECT_EQ(s.of(AdPurpose::Lives).load.errorCode, 6);
    EXPECT_DOUBLE_EQ(s.of(AdPurpose::Interstitial).open, 12.0);
    EXPECT_EQ(s.of(AdPurpose::Lottery).load.outcome, AdOutcome::Never);
    // Merging goes key by key inside nested objects: lottery's load names only a result, so its
    // delay stays the 3 from "all" and does not fall back to the default of 1.
    EXPECT_DOUBLE_EQ(s.of(AdPurpose::Lottery).load.delay, 3.0) << "from all";
    EXPECT_FALSE(s.of(AdPurpose::Lottery).reward);
    EXPECT_EQ(s.of(AdPurpose::Lottery).paid.valueMicros, 5);
    EXPECT_EQ(s.of(AdPurpose::Lottery).paid.currencyCode, "EUR");
    // The shared section sets no unit, so each purpose keeps its own.
    EXPECT_NE(s.of(AdPurpose::Lives).unit, s.of(AdPurpose::Lottery).unit) << "units stay apart";
}

// One line per wrong key, also under "all" (not one per purpose), and the default stays.
TEST(AdsSettingTest, WrongTypesKeepTheirDefaultWithOneLine) {
    struct Case {
        const char* json;
        const char* key;  // appears in the line
    };
    // Besides wrong types, the list holds values of the right type that are out of range or
    // unknown: a delay of -1 or 1e300, a unit of -4, an error code of 1.5 and the result "maybe".
    // For that last one the line must quote the value, not the key.
    const Case cases[] = {
        {R"({"lives": 3})", "lives"},
        {R"({"lives": {"load": []}})", "load"},
        {R"({"lives": {"load": {"delay": "soon"}}})", "delay"},
        {R"({"lives": {"load": {"delay": -1}}})", "delay"},
        {R"({"lives": {"load": {"delay": 1e300}}})", "delay"},
        {R"({"lives": {"load": {"result": "maybe"}}})", "maybe"},
        {R"({"lives": {"load": {"errorCode": 1.5}}})", "errorCode"},
        {R"({"lives": {"reward": "yes"}})", "reward"},
        {R"({"lives": {"unit": -4}})", "unit"},
        {R"({"lives": {"paid": "lots"}})", "paid"},
        {R"({"all": {"open": "long"}})", "open"},
        {R"({"publisher": "me"})", "publisher"},
    };
    const AdsSetting defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps the count below to that case's own lines.
        engine::testing::LogCapture log;
        const AdsSetting s = AdsSetting::fromJson(c.json);
        // An ASSERT, because the next checks index the first line and must not run when there is
        // none.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("PLATFORM:"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(c.key), std::string::npos) << log.lines()[0];
        // Compares every purpose, not just the one named in the JSON, so a bad key under lives may
        // not disturb the others, and one under "all" must leave them all at their defaults.
        for (int i = 0; i < kAdPurposeCount; ++i) {
            const auto& got = s.purposes[static_cast<size_t>(i)];
            const auto& want = defaults.purposes[static_cast<size_t>(i)];
            EXPECT_EQ(got.load.outcome, want.load.outcome);
            EXPECT_DOUBLE_EQ(got.load.delay, want.load.delay);
            EXPECT_EQ(got.load.errorCode, want.load.errorCode);
            EXPECT_EQ(got.reward, want.reward);
            EXPECT_EQ(got.unit, want.unit);
            EXPECT_EQ(got.paid.enabled, want.paid.enabled);
            EXPECT_DOUBLE_EQ(got.open, want.open);
        }
        EXPECT_EQ(s.publisher, defaults.publisher);
    }
}

// The section is read through the enclosing setting: a well-formed one reaches the ads field
// silently, and one that is a string leaves the defaults.
TEST(AdsSettingTest, TheServicesSettingReadsItsAdsSection) {
    engine::testing::LogCapture log;
    ServicesSetting s = ServicesSetting::fromJson(R"({"ads": {"moves": {"open": 2}}})");
    EXPECT_DOUBLE_EQ(s.ads.of(AdPurpose::Moves).open, 2.0);
    EXPECT_TRUE(log.lines().empty());
    s = ServicesSetting::fromJson(R"({"ads": "none"})");
    EXPECT_DOUBLE_EQ(s.ads.of(AdPurpose::Moves).open, AdsSetting{}.of(AdPurpose::Moves).open);
    // Searches for the name with its quotes, so the line has to quote the key as JSON does.
    EXPECT_EQ(log.count("\"ads\""), 1);
}

TEST(AdsSettingTest, NotAnObjectGivesTheDefaultsWithOneLine) {
    // Covers text that ends mid-object as well as valid JSON whose root is an array or a string.
    // Each must be reported once and still leave a usable setting.
    for (const char* text : {"", "[1, 2]", "{\"lives\": ", "\"ads\""}) {
        SCOPED_TRACE(text);
        engine::testing::LogCapture log;
        const AdsSetting s = AdsSetting::fromJson(text);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_DOUBLE_EQ(s.of(AdPurpose::Lives).load.delay, 1.0);
    }
}

}  // namespace
}  // namespace platform
