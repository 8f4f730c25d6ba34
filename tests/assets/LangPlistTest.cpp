// The packaged lang.plist against what the game asks of it: every key the
// screens and the patterned lookups use, in seven languages, with sizes,
// matching format conversions, clean whitespace and texts that fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LangCheck.h"
#include "LangRules.h"

namespace {

using langcheck::LangTable;

std::string joinProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + p + "\n";
    return out;
}

// The plist, the level folder and the badge table are read once for the whole suite, and the tests
// share the results through static members without changing them. SetUp then runs before each test
// and stops it with a fatal assertion if loading failed, so a missing or malformed file is
// reported as such and not as a long list of missing keys.
class PackagedLang : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto xml = langcheck::readFile(std::string(VANTILE_ASSETS_DIR) + "/lang.plist");
        fileFound_ = xml.has_value();
        // The optional is dereferenced only when the read succeeded. Otherwise parsed_ keeps its
        // initial false and SetUp stops at the first assertion.
        if (fileFound_) {
            parsed_ = langcheck::parseLangPlist(*xml, table_, parseError_);
        }
        steps_ = langrules::tutorialStepsOfLevels(std::string(VANTILE_ASSETS_DIR) + "/levels");
        ids_ = langrules::badgeIds(langrules::badges());
    }

    void SetUp() override {
        ASSERT_TRUE(fileFound_) << "assets/lang.plist is missing";
        ASSERT_TRUE(parsed_) << "assets/lang.plist: " << parseError_;
    }

    // These members are static because SetUpTestSuite is static and GoogleTest builds a new
    // fixture object for each test; ordinary members would lose the loaded data.
    static inline bool fileFound_ = false;
    static inline bool parsed_ = false;
    static inline std::string parseError_;
    static inline LangTable table_;
    static inline std::map<int, int> steps_;
    static inline std::set<int> ids_;
};

TEST_F(PackagedLang, EveryKeyHasAllSevenLanguagesWithTextAndPositiveSize) {
    // Non-fatal, so the problems found by the check below are still listed.
    EXPECT_FALSE(table_.empty());
    const auto problems = langcheck::checkLanguagesAndTypes(table_);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, HoldsEveryKeyTheScreensName) {
    std::set<std::string> keys;
    for (const auto& k : langrules::staticKeys()) keys.insert(k.key);
    const auto problems = langcheck::checkRequired(table_, keys);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, HoldsATextForEveryTutorialStepOfThePackagedLevels) {
    // An empty map would leave the key set empty and the check would ask for nothing, so a wrong
    // folder has to fail here.
    ASSERT_FALSE(steps_.empty()) << "no level files found in assets/levels";
    std::set<std::string> keys;
    for (const auto& [level, count] : steps_) {
        // Steps count from 1: a level with 3 steps asks for the keys ending in _step_1 to _step_3,
        // and a level with 0 steps asks for none.
        for (int s = 1; s <= count; ++s) keys.insert(langrules::tutorialKey(level, s));
    }
    const auto problems = langcheck::checkRequired(table_, keys);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, HoldsATitleAndDescriptionForEveryBadgeId) {
    std::set<std::string> keys;
    for (int id : ids_) {
        keys.insert(langrules::badgeTitleKey(id));
        keys.insert(langrules::badgeDescrKey(id));
    }
    const auto problems = langcheck::checkRequired(table_, keys);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, HasNoMisspeltKeys) {
    // This is the reverse of the required-key tests: it starts from the keys in the file and asks
    // whether the game knows each one.
    for (const auto& [key, _] : table_) {
        EXPECT_TRUE(langrules::isKnownKeyForm(key)) << key << " is not a key the game looks up";
    }
}

TEST_F(PackagedLang, FormatConversionsMatchWhatTheCodePasses) {
    const auto problems = langcheck::checkConversions(table_, langrules::formattedKeys());
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, HasNoStrayWhitespaceAndNoLiteralLineBreaks) {
    const auto problems = langcheck::checkWhitespace(table_);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, UsesOnlyCharactersOfItsLanguagesScript) {
    const auto problems = langcheck::checkScripts(table_);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, EveryLanguageIsTranslated) {
    const auto problems = langcheck::checkTranslated(table_, langrules::sameAsEnglish());
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, SizesAreConsistentAcrossLanguages) {
    const auto problems = langcheck::checkSizesConsistent(table_, 0.7);
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

TEST_F(PackagedLang, TextsFitWhereTheyAreDrawn) {
    // Places depend on the packaged levels and the badge ids, so the map is built from the same
    // shared data that the key tests use.
    const auto problems = langcheck::checkFit(table_, langrules::placeOfKeys(steps_, ids_));
    EXPECT_TRUE(problems.empty()) << joinProblems(problems);
}

}  // namespace
