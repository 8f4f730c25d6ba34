// The game's own configuration and text loaders read the packaged files: config.plist
// gives every value the play screen needs, and every language's texts come out with their
// font sizes.
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "profile/Config.h"
#include "profile/Lang.h"
#include "profile/languages/Languages.h"
#include "tests/tools/artgen/TestSupport.h"
#include "tools/artgen/Layout.h"

namespace artgen::test {
namespace {

// The search paths belong to one shared FileUtils object. They are cleared before each test, so
// that paths left by others cannot supply a file, and again afterwards, so that these do not leak
// out.
class ProfileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->resetSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(VANTILE_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath(VANTILE_GENERATED_ASSETS_DIR);
    }
    void TearDown() override { engine::FileUtils::getInstance()->resetSearchPaths(); }
};

// The positions are compared with playLayout(), the layout the art tools use, so a change on one
// side alone fails here.
TEST_F(ProfileLoad, ConfigGivesThePlayScreenItsValues) {
    vantile::Config c("config.plist");
    EXPECT_EQ(c.movesLeftX, playLayout().movesX);
    EXPECT_EQ(c.movesLeftY, playLayout().movesY);
    EXPECT_GT(c.movesLeftFontSize, 0);
    EXPECT_EQ(c.countIconsCoords.size(), playLayout().goalIcons.size());
    EXPECT_GT(c.bombExplosionDuration, 0.0f);
    EXPECT_GT(c.lineExplosionDuration, 0.0f);
    // The two checks together demand the order bottom, object, blocker, each index above the one
    // before.
    EXPECT_GT(c.objectIndex, c.bottomIndex);
    EXPECT_GT(c.blockerIndex, c.objectIndex);
    EXPECT_EQ(c.starNames.size(), 3u);
    for (const std::string& planet : levelWords().planets) {
        // This has to stop the test, because at() throws for a planet without an entry.
        ASSERT_TRUE(c.backgrounds.count(planet)) << planet;
        EXPECT_EQ(c.backgrounds.at(planet), backgroundFile(planet));
    }
    ASSERT_TRUE(c.objectExplosions.count(1));
    EXPECT_TRUE(c.objectExplosions.at(1).color.has_value());
    EXPECT_EQ(c.objectExplosions.at(1).frames, "vfx_pop_%d.png");
}

TEST_F(ProfileLoad, EveryLanguageHasItsTexts) {
    for (const vantile::Language& language : vantile::kLanguages) {
        const std::string code(language.code);
        // A new Lang for each language keeps the texts of one from filling gaps in the next.
        vantile::Lang lang;
        lang.load("lang.plist", code);
        ASSERT_GT(lang.items().size(), 40u) << code;
        int sized = 0;
        // Adds 1 for an item that has both a font size and a text. The sum equals the number of
        // items only when none lacks either, so one empty text fails the language.
        for (const auto& [key, item] : lang.items()) sized += item.size > 0 && !item.text.empty();
        EXPECT_EQ(sized, static_cast<int>(lang.items().size())) << code;
    }
}

}  // namespace
}  // namespace artgen::test
