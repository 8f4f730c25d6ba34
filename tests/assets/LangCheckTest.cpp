// The checks behind the lang.plist tests, run on small hand-made tables, so
// that each one is seen to catch the fault it is there for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LangCheck.h"
#include "LangRules.h"
#include "engine/testing/TempDir.h"

namespace {

using langcheck::LangTable;

// One language entry written as raw XML fragments, so that wrong types can be
// written as easily as right ones.
struct Row {
    // Rows that share a key end up in one <dict>, whatever their places in the list, because
    // plistXml groups them by this field.
    std::string key;
    std::string lang;
    std::string body;  // the XML inside the language's <dict>
};

// The text goes in as raw XML, so a caller that wants & or < has to write the entity itself. The
// size is printed as it stands, which lets the cases below write 0 or -5.
std::string entryBody(int size, const std::string& text) {
    return "<key>size</key><integer>" + std::to_string(size) + "</integer><key>text</key><string>" +
           text + "</string>";
}

// Builds a whole plist from the rows: an outer <dict> of keys, each holding a <dict> of languages.
// Nothing is checked here, so a missing language, an unknown one or a body of the wrong type
// reaches the parser just as the test wrote it.
std::string plistXml(const std::vector<Row>& rows) {
    // Holds pointers into rows, which stay good because the vector isn't changed before the XML is
    // finished. The map puts the keys in alphabetical order; the languages of a key keep the order
    // of their rows.
    std::map<std::string, std::vector<const Row*>> byKey;
    for (const auto& r : rows) byKey[r.key].push_back(&r);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, list] : byKey) {
        xml += "<key>" + key + "</key>\n<dict>\n";
        for (const Row* r : list) {
            xml += "<key>" + r->lang + "</key><dict>" + r->body + "</dict>\n";
        }
        xml += "</dict>\n";
    }
    return xml + "</dict>\n</plist>\n";
}

// Every language of one key (langcheck::kLanguages) with the same size, English text en,
// "Текст" in Russian and "<lang> text" in the others.
std::vector<Row> everyLanguage(const std::string& key, int size, const std::string& en) {
    std::vector<Row> rows;
    for (const auto& lang : langcheck::kLanguages) {
        // Only English takes the caller's text. The others get a text that differs from it, with
        // Cyrillic for Russian and Latin letters elsewhere, so that the translation and script
        // checks find nothing until a test changes a body.
        const std::string text = lang == "en" ? en : (lang == "ru" ? "Текст" : lang + " text");
        rows.push_back({key, lang, entryBody(size, text)});
    }
    return rows;
}

// For tables that must parse. EXPECT is used since a fatal ASSERT returns without a value and
// can't stand in a function that returns a table; after a failed parse the test therefore goes on
// with whatever the table holds.
LangTable parse(const std::vector<Row>& rows) {
    LangTable table;
    std::string error;
    EXPECT_TRUE(langcheck::parseLangPlist(plistXml(rows), table, error)) << error;
    return table;
}

// Replaces the body of one language of one key.
void setBody(std::vector<Row>& rows, const std::string& lang, const std::string& body) {
    // Compares the language and not the key, so rows should hold one key only: with two keys, both
    // would get the new body. A language that isn't in the list changes nothing and raises no
    // failure.
    for (auto& r : rows) {
        if (r.lang == lang) r.body = body;
    }
}

// A plain substring search, so a test can pin the key, the language and the start of a message
// without repeating all of it. An empty list gives false.
bool anyContains(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems) {
        if (p.find(part) != std::string::npos) return true;
    }
    return false;
}

// --- Loader --------------------------------------------------------------------

TEST(LangPlistParse, ReadsKeysLanguagesSizesAndTexts) {
    const auto table = parse(everyLanguage("goals_play", 100, "Play!"));
    // Fatal, because at() below would throw on a table without the key.
    ASSERT_EQ(table.size(), 1u);
    const auto& entry = table.at("goals_play");
    ASSERT_TRUE(entry.isDict);
    ASSERT_EQ(entry.langs.size(), langcheck::kLanguages.size());
    // Size and text may be absent in an entry. Comparing them directly with a value also fails
    // when they are absent, so no separate test for presence is needed.
    EXPECT_EQ(entry.langs.at("en").size, 100);
    EXPECT_EQ(entry.langs.at("en").text, "Play!");
    EXPECT_EQ(entry.langs.at("ru").text, "Текст");
}

// A refusal has to come with a message: parse() and the other callers print error when loading
// fails.
TEST(LangPlistParse, RejectsTextThatIsNoPropertyList) {
    LangTable table;
    std::string error;
    EXPECT_FALSE(langcheck::parseLangPlist("not a plist", table, error));
    EXPECT_FALSE(error.empty());
}

// Well-formed XML and a valid plist, but with an array at the root. It shows that the loader looks
// at the type of the root and not just at the syntax.
TEST(LangPlistParse, RejectsARootThatIsNoDictionary) {
    LangTable table;
    std::string error;
    EXPECT_FALSE(langcheck::parseLangPlist(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", table, error));
}

// --- Languages and types ---------------------------------------------------------

TEST(LangChecks, CompleteEntriesPass) {
    // The same rows that the broken cases start from. As they pass here, a problem reported there
    // comes from the one entry that was changed.
    auto rows = everyLanguage("quit_go_to_map", 90, "Back to map");
    EXPECT_TRUE(langcheck::checkLanguagesAndTypes(parse(rows)).empty());
}

// One way to spoil the Polish entry of an otherwise complete key, and the message it must lead to.
struct BrokenEntryCase {
    const char* name;
    std::string body;  // replaces the Polish entry ("" removes it)
    // The part of the message after "quit_go_to_map [pl]: ", which the test puts in front itself.
    const char* expected;
};

// Adds nothing to TestWithParam; its name ties the TEST_P body to the list of cases below.
class LangBrokenEntry : public ::testing::TestWithParam<BrokenEntryCase> {};

TEST_P(LangBrokenEntry, IsReported) {
    auto rows = everyLanguage("quit_go_to_map", 90, "Back to map");
    // An empty body stands for "no Polish row at all", so this table can't describe a language
    // whose <dict> is there but empty.
    if (GetParam().body.empty()) {
        std::erase_if(rows, [](const Row& r) { return r.lang == "pl"; });
    } else {
        setBody(rows, "pl", GetParam().body);
    }
    const auto problems = langcheck::checkLanguagesAndTypes(parse(rows));
    // With the prefix the match covers key and language too: the zero size case looks for
    // "quit_go_to_map [pl]: size 0 is not positive". A complaint about another language wouldn't
    // satisfy it.
    EXPECT_TRUE(anyContains(problems, "quit_go_to_map [pl]: " + std::string(GetParam().expected)))
        << (problems.empty() ? "no problem reported" : problems.front());
}

// In SizeAsString the value reads 90 but sits in a <string>, so it must be refused for its type,
// not its number. The lambda turns each name into part of the test's name, which is why the names
// are unique and made of letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, LangBrokenEntry,
    ::testing::Values(
        BrokenEntryCase{"MissingLanguage", "", "missing"},
        BrokenEntryCase{"ZeroSize", entryBody(0, "Wróć"), "size 0 is not positive"},
        BrokenEntryCase{"NegativeSize", entryBody(-5, "Wróć"), "size -5 is not positive"},
        BrokenEntryCase{"SizeAsString",
                        "<key>size</key><string>90</string><key>text</key><string>W</string>",
                        "size is not an integer"},
        BrokenEntryCase{"NoSize", "<key>text</key><string>Wróć</string>", "no size"},
        BrokenEntryCase{"NoText", "<key>size</key><integer>90</integer>", "no text"},
        BrokenEntryCase{"EmptyText", entryBody(90, ""), "empty text"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(LangChecks, LanguageThatIsNoDictionaryIsReported) {
    auto xml = plistXml(everyLanguage("rate_app_no", 72, "Not now"));
    // Turn the Portuguese dictionary into a plain string.
    const std::string from = "<key>pt</key><dict>";
    // Searching for the key together with its opening <dict> finds the start of the whole entry.
    // The ASSERT below guards the replace, which would throw on npos.
    const auto at = xml.find(from);
    ASSERT_NE(at, std::string::npos);
    // The first closing tag after the opening one belongs to this entry, because entryBody writes
    // no nested <dict>.
    const auto end = xml.find("</dict>", at + from.size());
    // The 7 is the length of "</dict>", so the closing tag is replaced along with the rest and the
    // XML stays balanced.
    xml.replace(at, end + 7 - at, "<key>pt</key><string>Agora não</string>");
    LangTable table;
    std::string error;
    // Loading must still succeed here. An entry of the wrong type is recorded by the loader and
    // reported by checkLanguagesAndTypes, which can then name the key and language.
    ASSERT_TRUE(langcheck::parseLangPlist(xml, table, error));
    EXPECT_TRUE(anyContains(langcheck::checkLanguagesAndTypes(table),
                            "rate_app_no [pt]: not a dictionary"));
}

TEST(LangChecks, UnknownLanguageIsReported) {
    auto rows = everyLanguage("rate_app_no", 72, "Not now");
    // Added to a complete set, so the extra language is the only thing wrong with the table.
    rows.push_back({"rate_app_no", "zh", entryBody(72, "x")});
    EXPECT_TRUE(
        anyContains(langcheck::checkLanguagesAndTypes(parse(rows)), "unknown language \"zh\""));
}

// --- Whitespace ------------------------------------------------------------------

struct WhitespaceCase {
    const char* name;
    // Used as the English text. In C++ source "\\n" is the two characters backslash and n, the
    // mark the texts use for a line break, while "\n" is a real newline.
    const char* text;
    const char* expected;  // nullptr: no problem
};

class LangWhitespace : public ::testing::TestWithParam<WhitespaceCase> {};

// The other languages keep their plain texts, so what is reported here comes from the English one.
TEST_P(LangWhitespace, IsJudged) {
    const auto table = parse(everyLanguage("lose_play_again", 72, GetParam().text));
    const auto problems = langcheck::checkWhitespace(table);
    // A clean case demands an empty list for the whole table, not just the absence of one message.
    // In both branches front() is evaluated only when the expectation fails, so a passing clean
    // case doesn't touch the empty list.
    if (GetParam().expected == nullptr) {
        EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
        EXPECT_TRUE(anyContains(problems, GetParam().expected))
            << (problems.empty() ? "no problem reported" : problems.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LangWhitespace,
    ::testing::Values(WhitespaceCase{"Clean", "Try\\nagain", nullptr},
                      WhitespaceCase{"LiteralBreak", "Try\nagain", "literal line break"},
                      WhitespaceCase{"Tab", "Try\tagain", "control character"},
                      WhitespaceCase{"Leading", " Try again", "space at the edge of line 1"},
                      WhitespaceCase{"Trailing", "Try again ", "space at the edge of line 1"},
                      WhitespaceCase{"BeforeMark", "Try \\nagain", "space at the edge of line 1"},
                      WhitespaceCase{"AfterMark", "Try\\n again", "space at the edge of line 2"},
                      WhitespaceCase{"NoBreakSpace", "Try again\xC2\xA0", "space at the edge"},
                      WhitespaceCase{"Double", "Try  again", "double space"},
                      WhitespaceCase{"EmptyLine", "Try\\n\\nagain", "empty line 2"},
                      WhitespaceCase{"EndsWithMark", "Try again\\n", "empty line 2"},
                      WhitespaceCase{"StrayBackslash", "Try\\tagain", "backslash"},
                      WhitespaceCase{"EndingBackslash", "Try again\\", "backslash"}),
    [](const auto& c) { return std::string(c.param.name); });

// --- Conversions -----------------------------------------------------------------

TEST(LangPrintf, ListsConversionsInOrder) {
    using V = std::vector<std::string>;
    // A list with one item can stand bare in the macro. Lists with two need the extra parentheses,
    // since the preprocessor would split them at the comma.
    EXPECT_EQ(langcheck::printfConversions("Level %d"), V{"%d"});
    // Flags and width stay part of the conversion, but the letters m and s after it do not.
    EXPECT_EQ(langcheck::printfConversions("%02dm\\n%02ds"), (V{"%02d", "%02d"}));
    EXPECT_EQ(langcheck::printfConversions("%s_%d"), (V{"%s", "%d"}));
    EXPECT_EQ(langcheck::printfConversions("%lu left"), V{"%lu"});
    // A doubled percent prints one percent sign and takes no argument, so it adds nothing to the
    // list.
    EXPECT_EQ(langcheck::printfConversions("%d%%"), V{"%d"});
    EXPECT_EQ(langcheck::printfConversions("100%%"), V{});
    EXPECT_EQ(langcheck::printfConversions("no pattern"), V{});
    // A percent at the end of the text and one before an unknown letter both give "%?". As no real
    // conversion is written that way, such a text can't match a list like {"%d"}.
    EXPECT_EQ(langcheck::printfConversions("50%"), V{"%?"});
    EXPECT_EQ(langcheck::printfConversions("%y"), V{"%?"});
}

// The map says which conversions the code passes for a key, and every language must have the same
// ones. A wrong type or one conversion too many would make printf read arguments that were not
// passed that way.
TEST(LangChecks, ConversionsMustMatchWhatTheCodePasses) {
    const std::map<std::string, std::vector<std::string>> formatted = {
        {"window_level_title", {"%d"}}};
    auto good = everyLanguage("window_level_title", 110, "Level %d");
    for (auto& r : good) {
        // The default texts of the other languages hold no conversion, so each needs one before
        // the table is a clean starting point.
        if (r.lang != "en") r.body = entryBody(110, r.lang == "ru" ? "Уровень %d" : "Niveau %d");
    }
    EXPECT_TRUE(langcheck::checkConversions(parse(good), formatted).empty());

    // Each fault starts from a fresh copy of the good rows, so the three can't hide one another.
    auto wrongType = good;
    setBody(wrongType, "de", entryBody(110, "Level %s"));
    EXPECT_TRUE(anyContains(langcheck::checkConversions(parse(wrongType), formatted),
                            "window_level_title [de]: conversions [ %s ]"));

    auto missing = good;
    setBody(missing, "fr", entryBody(110, "Niveau"));
    EXPECT_TRUE(anyContains(langcheck::checkConversions(parse(missing), formatted),
                            "window_level_title [fr]"));

    auto extra = good;
    // Two conversions where one number is passed: the second would have no argument to read.
    setBody(extra, "pl", entryBody(110, "Poziom %d z %d"));
    EXPECT_TRUE(anyContains(langcheck::checkConversions(parse(extra), formatted),
                            "window_level_title [pl]"));
}

TEST(LangChecks, PercentInATextThatIsNeverFormattedIsReported) {
    // The map passed below is empty, so this key counts as never formatted. Only the English text
    // has a percent sign, hence the [en] in the expected message.
    auto rows = everyLanguage("lottery_spin", 100, "Spin 100%!");
    EXPECT_TRUE(anyContains(langcheck::checkConversions(parse(rows), {}),
                            "lottery_spin [en]: \"%\" in a text that is never formatted"));
}

// --- Scripts ---------------------------------------------------------------------

TEST(LangUtf8, DecodesAndRejects) {
    // The result is an optional list of code points: it compares equal to a plain vector when
    // decoding worked, and converts to false when the bytes were refused.
    EXPECT_EQ(langcheck::decodeUtf8("Aé"), (std::vector<char32_t>{U'A', U'é'}));
    EXPECT_EQ(langcheck::decodeUtf8("Жё"), (std::vector<char32_t>{U'Ж', U'ё'}));
    // Three bytes give 4 + 6 + 6 bits: 2, 00 and 26 in hex, together 0x2026.
    EXPECT_EQ(langcheck::decodeUtf8("\xE2\x80\xA6"), (std::vector<char32_t>{0x2026}));
    EXPECT_FALSE(langcheck::decodeUtf8("\x80"));              // lone continuation byte
    EXPECT_FALSE(langcheck::decodeUtf8("\xC3"));              // cut short
    EXPECT_FALSE(langcheck::decodeUtf8("\xE2\x80"));          // cut short
    // These two bytes would decode to 0x2F, a slash, which fits in one byte. UTF-8 allows only the
    // shortest form.
    EXPECT_FALSE(langcheck::decodeUtf8("\xC0\xAF"));          // overlong
    // Would decode to 0xD800, the first of the values kept for UTF-16 pairs, which are no
    // characters themselves.
    EXPECT_FALSE(langcheck::decodeUtf8("\xED\xA0\x80"));      // surrogate
    // Would decode to 0x140000, past the last code point.
    EXPECT_FALSE(langcheck::decodeUtf8("\xF5\x80\x80\x80"));  // beyond U+10FFFF
}

TEST(LangChecks, ScriptMixupsAndUncoveredCharactersAreReported) {
    auto rows = everyLanguage("goals_play", 100, "Play!");
    // The untouched rows mix scripts across languages, Cyrillic for Russian and Latin for the
    // rest, and that alone must not be reported.
    EXPECT_TRUE(langcheck::checkScripts(parse(rows)).empty());

    setBody(rows, "ru", entryBody(100, "Play!"));
    setBody(rows, "de", entryBody(100, "Спиель"));
    setBody(rows, "fr", entryBody(100, "Jouer\xE2\x80\xA6"));  // an ellipsis character
    // Three faults in one table and one call: the check has to go on after the first problem.
    const auto problems = langcheck::checkScripts(parse(rows));
    EXPECT_TRUE(anyContains(problems, "goals_play [ru]: Latin letters"));
    EXPECT_TRUE(anyContains(problems, "goals_play [de]: Cyrillic letters"));
    EXPECT_TRUE(anyContains(problems, "goals_play [fr]: character outside"));
}

// Portuguese repeats the English text. The exception is a pair of key and language, so allowing it
// for "pt" says nothing about the same key in another language.
TEST(LangChecks, UntranslatedTextsAreReportedUnlessAllowed) {
    auto rows = everyLanguage("settings_music_option", 80, "Music");
    setBody(rows, "pt", entryBody(80, "Music"));
    const auto table = parse(rows);
    EXPECT_TRUE(anyContains(langcheck::checkTranslated(table, {}), "settings_music_option [pt]"));
    EXPECT_TRUE(langcheck::checkTranslated(table, {{"settings_music_option", "pt"}}).empty());

    // A text without letters is the same in every language.
    auto number = everyLanguage("level_button_title", 110, "%d");
    // The d of "%d" must not count as a letter, otherwise each language here would be reported as
    // untranslated.
    for (auto& r : number) r.body = entryBody(110, "%d");
    EXPECT_TRUE(langcheck::checkTranslated(parse(number), {}).empty());
}

// --- Sizes and fit ---------------------------------------------------------------

TEST(LangChecks, ASizeFarBelowTheOthersIsReported) {
    // With all other sizes at 110 and a ratio of 0.7 the limit is 77: 80 passes (about 0.73) and
    // 60 is reported (about 0.55).
    auto rows = everyLanguage("settings_window_title", 110, "Settings");
    EXPECT_TRUE(langcheck::checkSizesConsistent(parse(rows), 0.7).empty());
    setBody(rows, "es", entryBody(80, "Ajustes"));  // 80 / 110 is above 0.7
    EXPECT_TRUE(langcheck::checkSizesConsistent(parse(rows), 0.7).empty());
    setBody(rows, "es", entryBody(60, "Ajustes"));
    EXPECT_TRUE(anyContains(langcheck::checkSizesConsistent(parse(rows), 0.7),
                            "settings_window_title [es]: size 60"));
}

// Compares estimates with each other instead of fixed widths, so the width table can be tuned
// without touching the test. What must hold is the order: wide letters above narrow ones, in Latin
// and in Cyrillic.
TEST(LangWidth, GrowsWithTextAndCountsConversionsAsNumbers) {
    EXPECT_GT(langcheck::estimateLineEm("Next level"), langcheck::estimateLineEm("Next"));
    EXPECT_GT(langcheck::estimateLineEm("WWW"), langcheck::estimateLineEm("iii"));
    EXPECT_GT(langcheck::estimateLineEm("Ш"), langcheck::estimateLineEm("г"));
    // A number is measured as five digits, since its value isn't known when the texts are checked.
    // The width in "%02d" changes nothing about that.
    EXPECT_DOUBLE_EQ(langcheck::estimateLineEm("%d"), langcheck::estimateLineEm("88888"));
    EXPECT_DOUBLE_EQ(langcheck::estimateLineEm("Level %02d"),
                     langcheck::estimateLineEm("Level 88888"));
    // "%%" must be counted as the percent sign it prints, not dropped and not taken for another
    // number.
    EXPECT_GT(langcheck::estimateLineEm("%d%%"), langcheck::estimateLineEm("%d"));
    EXPECT_DOUBLE_EQ(langcheck::estimateLineEm(""), 0.0);
}

TEST(LangLines, SplitAtTheTwoCharacterMarkOnly) {
    using V = std::vector<std::string>;
    // Both characters of the mark are removed from the lines.
    EXPECT_EQ(langcheck::splitLines("Level\\n%d"), (V{"Level", "%d"}));
    EXPECT_EQ(langcheck::splitLines("one"), V{"one"});
    // A backslash with nothing after it, or with a letter other than n, stays in the line as it
    // is; checkWhitespace is what reports it.
    EXPECT_EQ(langcheck::splitLines("ends\\"), V{"ends\\"});
    EXPECT_EQ(langcheck::splitLines("a\\tb"), V{"a\\tb"});
}

TEST(LangChecks, TextsTooWideOrWithTooManyLinesAreReported) {
    // The budget is the test's own (520 wide, 2 lines, 190 high) and tighter than the 680 that
    // places() gives this button, so changes to the real table don't move these results.
    const std::map<std::string, langcheck::Place> place = {
        {"rate_app_yes", langcheck::Place{"pair popup button", 520, 2, 190}}};
    auto rows = everyLanguage("rate_app_yes", 72, "Rate now");
    EXPECT_TRUE(langcheck::checkFit(parse(rows), place).empty());

    // Thirty characters at size 72 in 520 points: that is about 7.2 times the size, far too little
    // for this line.
    setBody(rows, "de", entryBody(72, "Jetzt sofort im Store bewerten"));
    // Three short lines break two limits at once, and both must be reported: the count of 3
    // against 2, and the height of 3 x 72 x 1.2, about 259, against 190.
    setBody(rows, "fr", entryBody(72, "Noter\\nmaintenant\\ntout de suite"));
    const auto problems = langcheck::checkFit(parse(rows), place);
    EXPECT_TRUE(anyContains(problems, "rate_app_yes [de]: \"Jetzt sofort im Store bewerten\""));
    EXPECT_TRUE(anyContains(problems, "rate_app_yes [fr]: 3 lines, pair popup button holds 2"));
    EXPECT_TRUE(anyContains(problems, "rate_app_yes [fr]: 3 lines at size 72 are about 259 high"));

    // Two lines at 80 take 192 points: too high for the 190 of the place.
    setBody(rows, "de", entryBody(80, "Jetzt\\nbewerten"));
    // Just inside the limit: 2 x 78 x 1.2 is about 187, so French must not be reported while
    // German is.
    setBody(rows, "fr", entryBody(78, "Noter\\nmaintenant"));
    const auto tall = langcheck::checkFit(parse(rows), place);
    EXPECT_TRUE(anyContains(tall, "rate_app_yes [de]: 2 lines at size 80"));
    EXPECT_FALSE(anyContains(tall, "rate_app_yes [fr]"));
}

// --- Required keys and key forms -------------------------------------------------

TEST(LangRules, RequiredKeysFollowTheTutorialStepsAndBadgeIds) {
    // Level to number of steps. Level 2 has none and must add no key, and the gap up to level 7
    // must not be filled.
    const std::map<int, int> steps = {{1, 2}, {2, 0}, {7, 1}};
    const auto keys = langrules::requiredKeys(steps, {3, 9});
    EXPECT_TRUE(keys.count("tutorial_level_1_step_1"));
    EXPECT_TRUE(keys.count("tutorial_level_1_step_2"));
    EXPECT_FALSE(keys.count("tutorial_level_1_step_3"));
    EXPECT_FALSE(keys.count("tutorial_level_2_step_1"));
    EXPECT_TRUE(keys.count("tutorial_level_7_step_1"));
    EXPECT_TRUE(keys.count("trophy_challenge_title_3"));
    EXPECT_TRUE(keys.count("trophy_challenge_descr_9"));
    EXPECT_FALSE(keys.count("trophy_challenge_title_1"));
    for (const auto& k : langrules::staticKeys()) EXPECT_TRUE(keys.count(k.key)) << k.key;
    // Three tutorial keys (two for level 1, one for level 7) and a title and description for each
    // of two ids. The sum also fails when a static key is listed twice, because the set would hold
    // it once.
    EXPECT_EQ(keys.size(), langrules::staticKeys().size() + 3 + 4);
}

TEST(LangRules, EveryRequiredKeyHasAPlace) {
    // Both functions get the same steps and ids. A required key without a place would escape the
    // fit checks, which look only at keys that have one. Going through all static keys also brings
    // out a place name that places() doesn't know, as its at() throws.
    const std::map<int, int> steps = {{1, 2}, {4, 1}};
    const std::set<int> ids = {1, 2};
    const auto keys = langrules::requiredKeys(steps, ids);
    const auto placed = langrules::placeOfKeys(steps, ids);
    for (const auto& k : keys) EXPECT_TRUE(placed.count(k)) << k;
}

TEST(LangRules, BadgeIdsAreTheDistinctIdsOfTheTable) {
    // The second number of a row is the id. Bronze and silver of id 3 share it, so three rows give
    // two ids.
    const std::vector<langrules::Badge> table = {
        {10, 3, "a", "bronze"}, {20, 3, "a", "silver"}, {30, 8, "b", "bronze"}};
    EXPECT_EQ(langrules::badgeIds(table), (std::set<int>{3, 8}));
}

TEST(LangRules, KeyFormsCatchMisspellings) {
    EXPECT_TRUE(langrules::isKnownKeyForm("lottery_spin"));
    EXPECT_TRUE(langrules::isKnownKeyForm("tutorial_level_12_step_3"));
    EXPECT_TRUE(langrules::isKnownKeyForm("trophy_challenge_descr_7"));
    EXPECT_FALSE(langrules::isKnownKeyForm("lottery_spn"));
    // Levels, steps and ids start at 1 and have no leading zero; below, a number left out, another
    // word in the middle and a capital letter must be refused as well.
    EXPECT_FALSE(langrules::isKnownKeyForm("tutorial_level_0_step_1"));
    EXPECT_FALSE(langrules::isKnownKeyForm("tutorial_level_1_step_"));
    EXPECT_FALSE(langrules::isKnownKeyForm("trophy_challenge_name_1"));
    EXPECT_FALSE(langrules::isKnownKeyForm("Lottery_spin"));
}

// --- Tutorial steps of level files -----------------------------------------------

// A level file with the given colour and goal counts (followed by that many
// pairs), a full grid and the tutorial section text.
std::string levelText(int colours, int goals, const std::string& tutorial) {
    // Writes the tokens in the order tutorialStepCount skips them. The text after the grid is the
    // caller's, so it may be cut off or malformed.
    std::ostringstream t;
    t << "7 20 robot mars\n" << colours;
    // A negative count is written as it is but followed by no pairs, which is what the two
    // SkipsNothing cases rely on.
    for (int i = 0; i < colours; ++i) t << ' ' << i + 1 << " 1";
    t << '\n' << goals;
    for (int i = 0; i < goals; ++i) t << " 21 " << i + 5;
    t << '\n';
    // Nine rows of nine cells make the 81 tokens the counter skips. A cell such as 21/4 has no
    // space and counts as one.
    for (int y = 0; y < 9; ++y) t << "1 2 3 21/4 5 . 3/31 4 2\n";
    t << tutorial;
    return t.str();
}

struct StepCase {
    const char* name;
    std::string text;
    // The expected count, never below 0 even where the file says -2.
    int steps;
};

class LevelTutorialSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LevelTutorialSteps, AreCountedLikeTheLevelParser) {
    // Only the count in the text matters: NoColoursOrGoals announces 3 steps, gives none of their
    // lines and still yields 3.
    EXPECT_EQ(langrules::tutorialStepCount(GetParam().text), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTutorialSteps,
    ::testing::Values(StepCase{"None", levelText(4, 1, "0\n"), 0},
                      StepCase{"One", levelText(4, 1, "1\n4 3 4 4 4 5 3 5 4\n5 3 5 4\n"), 1},
                      StepCase{"Two", levelText(5, 2, "2\n1 0 0\n0 0 1 0\n1 1 1\n1 1 2 1\n"), 2},
                      StepCase{"NoColoursOrGoals", levelText(0, 0, "3\n"), 3},
                      StepCase{"NegativeCount", levelText(2, 1, "-2\n"), 0},
                      StepCase{"SectionMissing", levelText(3, 1, ""), 0},
                      StepCase{"CountWithTrailingLetters", levelText(3, 1, "2x\n"), 2},
                      StepCase{"CountWithoutDigits", levelText(3, 1, "x\n"), 0},
                      StepCase{"NegativeColourCountSkipsNothing", levelText(-3, 1, "2\n"), 2},
                      StepCase{"NegativeGoalCountSkipsNothing", levelText(2, -1, "1\n"), 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(LevelTutorialSteps, FolderIsReadUpToTheFirstMissingNumber) {
    const engine::testing::TempDir temp("vantile-lang-levels");
    const std::filesystem::path dir = temp.path();
    auto write = [&](const char* name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the folder is read.
        std::ofstream(dir / name) << text;
    };
    write("level_001.txt", levelText(4, 1, "2\n1 0 0\n0 0 1 0\n1 1 1\n1 1 2 1\n"));
    write("level_002.txt", levelText(4, 1, "0\n"));
    write("level_004.txt", levelText(4, 1, "5\n"));  // after the gap: never read
    const auto steps = langrules::tutorialStepsOfLevels(dir.string());
    // Level 2 is listed with 0 steps, not left out; level 4 is missing because the search ended at
    // number 3.
    EXPECT_EQ(steps, (std::map<int, int>{{1, 2}, {2, 0}}));
}

}  // namespace
