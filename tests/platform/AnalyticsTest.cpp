/*
 * Checks that logged events are kept in memory and, once an output file is set, also appended to
 * it as JSON. The tests build their own Analytics objects, or call the line writer directly, so no
 * events pass from one to another. File contents are parsed back with RapidJSON, which tests the
 * escaping as well as the values.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>

#include "engine/testing/TempDir.h"
#include "platform/Analytics.h"

using platform::Analytics;

namespace {

TEST(AnalyticsTest, RecordsEventsInOrderWithParameters) {
    Analytics a;
    a.logEvent("level_start", {{"level_name", int64_t{3}}, {"rc", std::string("a60c3l4t10")}});
    a.logEvent("ad_lives_watched", {{"elapsed", 1.5}});
    auto sent = a.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "level_start");
    ASSERT_EQ(sent[0].params.size(), 2u);
    EXPECT_EQ(sent[0].params[0].name, "level_name");
    EXPECT_EQ(std::get<int64_t>(sent[0].params[0].value), 3);
    EXPECT_EQ(std::get<std::string>(*sent[0].find("rc")), "a60c3l4t10");
    // A missing parameter gives a null pointer, so find() must be checked before it is
    // dereferenced; "rc" belongs to the first event alone.
    EXPECT_EQ(sent[1].find("rc"), nullptr);
    a.clearSent();
    EXPECT_TRUE(a.sent().empty());
}

TEST(AnalyticsTest, AppendsOneJsonLinePerEvent) {
    engine::testing::TempDir dir("vantile-platform");
    Analytics a;
    a.setOutputFile(dir.file(Analytics::kFileName));
    // The newline inside the text must be written escaped, or it would split this event over two
    // lines and break the cut at the first newline below.
    a.logEvent("a", {{"text", std::string("quote \" and\nnewline")}, {"n", int64_t{-5}}});
    a.logEvent("b", {{"x", 0.25}});
    std::string text = dir.read(Analytics::kFileName);
    size_t nl = text.find('\n');
    ASSERT_NE(nl, std::string::npos);
    ASSERT_EQ(text.back(), '\n');
    std::string first = text.substr(0, nl);
    // The 2 takes off both newlines: for "A\nBC\n" the size is 5 and nl is 1, so 5 - 1 - 2 = 2
    // characters, "BC", are kept.
    std::string second = text.substr(nl + 1, text.size() - nl - 2);
    EXPECT_EQ(second.find('\n'), std::string::npos);

    rapidjson::Document doc;
    doc.Parse(first.c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["event"].GetString(), "a");
    EXPECT_STREQ(doc["params"]["text"].GetString(), "quote \" and\nnewline");
    EXPECT_EQ(doc["params"]["n"].GetInt64(), -5);
    // Parameters keep the order in which they were sent.
    EXPECT_STREQ(doc["params"].MemberBegin()->name.GetString(), "text");
    doc.Parse(second.c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_DOUBLE_EQ(doc["params"]["x"].GetDouble(), 0.25);
}

// JSON has no form for infinity or NaN, and writing either as a number would make the whole line
// unreadable to a parser.
TEST(AnalyticsTest, NonFiniteRealIsWrittenAsNull) {
    std::string line = Analytics::toJsonLine(
        {"e", {{"v", std::numeric_limits<double>::infinity()}, {"w", std::nan("")}}});
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    ASSERT_TRUE(doc.IsObject()) << line;
    EXPECT_TRUE(doc["params"]["v"].IsNull());
    EXPECT_TRUE(doc["params"]["w"].IsNull());
}

TEST(AnalyticsTest, UnwritableFileStillRecordsInMemory) {
    Analytics a;
    a.setOutputFile("/nonexistent-dir/analytics.jsonl");
    a.logEvent("e", {});
    EXPECT_EQ(a.sent().size(), 1u);
}

}  // namespace
