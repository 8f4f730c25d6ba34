/*
 * Checks how analytics events are kept in memory and written out as one JSON object per line. The
 * tests log events through Analytics, then either look at the recorded list or read the output
 * file back and parse it with RapidJSON. File tests call setOutputFile before the first logEvent
 * and work in a TempDir of their own. A shared helper validates whole files, both after an
 * interrupted run and after the file has been rolled over.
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
    // std::get throws when the variant holds another type, so this checks the stored type as well
    // as the value.
    EXPECT_EQ(std::get<int64_t>(sent[0].params[0].value), 3);
    EXPECT_EQ(std::get<std::string>(*sent[0].find("rc")), "a60c3l4t10");
    EXPECT_EQ(sent[1].find("rc"), nullptr);
    a.clearSent();
    EXPECT_TRUE(a.sent().empty());
}

TEST(AnalyticsTest, AppendsOneJsonLinePerEvent) {
    engine::testing::TempDir dir("vantile-platform");
    Analytics a;
    a.setOutputFile(dir.file(Analytics::kFileName));
    // The text holds a quote and a real newline: written unescaped, the newline would split the
    // record and the first line would no longer parse.
    a.logEvent("a", {{"text", std::string("quote \" and\nnewline")}, {"n", int64_t{-5}}});
    a.logEvent("b", {{"x", 0.25}});
    std::string text = dir.read(Analytics::kFileName);
    size_t nl = text.find('\n');
    ASSERT_NE(nl, std::string::npos);
    ASSERT_EQ(text.back(), '\n');
    std::string first = text.substr(0, nl);
    // Leaves out both newlines: for "A\nB\n" the size is 4 and nl is 1, so this takes one
    // character from index 2, "B".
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

// Every line of the file is one JSON object, whatever the run before left.
bool everyLineIsJson(const std::string& text, int& lines) {
    lines = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;  // the last line is cut
        rapidjson::Document doc;
        doc.Parse(text.substr(start, end - start).c_str());
        if (!doc.IsObject()) return false;
        ++lines;
        start = end + 1;
    }
    return true;
}

// A run cut in the middle of a line (a power cut) leaves half a line; the next start's
// first event goes on a line of its own, and only the cut line is lost.
TEST(AnalyticsTest, AStartAfterACutLineBeginsOnANewLine) {
    engine::testing::TempDir dir("vantile-platform");
    const std::string whole = R"({"event":"before","params":{}})";
    for (const std::string& left : {whole + "\n{\"event\":\"cut", whole + "\n", std::string()}) {
        SCOPED_TRACE(left);
        dir.write(Analytics::kFileName, left);
        // A new object per case stands for a restart, as it meets the leftover file with no memory
        // of it.
        Analytics a;
        a.setOutputFile(dir.file(Analytics::kFileName));
        a.logEvent("after", {});
        a.logEvent("again", {});
        const std::string text = dir.read(Analytics::kFileName);
        // Matches only if a newline now follows the fragment. Were "after" glued to it, nothing
        // would be erased and the merged line would fail the JSON check.
        const size_t cut = text.find("{\"event\":\"cut\n");
        std::string rest = text;
        if (cut != std::string::npos) rest.erase(cut, std::string("{\"event\":\"cut\n").size());
        int lines = 0;
        EXPECT_TRUE(everyLineIsJson(rest, lines)) << text;
        // An empty start leaves just "after" and "again"; the other two cases also keep "before",
        // making 3.
        EXPECT_EQ(lines, left.empty() ? 2 : 3) << text;
    }
}

// Past its limit the file becomes the one older file and a new one starts.
TEST(AnalyticsTest, TheFileStaysBounded) {
    engine::testing::TempDir dir("vantile-platform");
    Analytics a;
    a.setOutputFile(dir.file(Analytics::kFileName));
    const std::string padding(1000, 'p');
    // Each line exceeds 1000 bytes, so this writes about three times the limit, more than the
    // current and older file may hold together.
    const size_t events = Analytics::kMaxFileBytes / 1000 * 3;
    for (size_t i = 0; i < events; ++i) a.logEvent("padded", {{"text", padding}});
    const std::string current = dir.read(Analytics::kFileName);
    const std::string older = dir.read(std::string(Analytics::kFileName) + ".1");
    // The slack of 2000 covers one whole line, 1000 bytes of padding plus its JSON, crossing the
    // limit.
    EXPECT_LE(current.size(), Analytics::kMaxFileBytes + 2000);
    EXPECT_GE(older.size(), Analytics::kMaxFileBytes);
    EXPECT_LE(older.size(), Analytics::kMaxFileBytes + 2000);
    int lines = 0;
    EXPECT_TRUE(everyLineIsJson(current, lines));
    EXPECT_TRUE(everyLineIsJson(older, lines));
}

TEST(AnalyticsTest, NonFiniteRealIsWrittenAsNull) {
    // JSON has no infinity or NaN, and a bare one would make the default parse fail and lose the
    // entire line.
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
