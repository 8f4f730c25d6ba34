// The configuration file: every member from a full fixture, the edge cases of
// the format, and the packaged file.
#include "ProfileFixture.h"
#include "profile/Config.h"

namespace vantile {

namespace {

class ConfigTest : public ProfileTest {};

TEST_F(ConfigTest, LoadMakesTheInstanceThatGetReturns) {
    Config::load("config_full.plist");
    ASSERT_NE(Config::get(), nullptr);
    Config* first = Config::get();
    // The two files hold different test ids, "unit-test" and "t", so the value read below shows
    // that the second load replaced what get() returns.
    Config::load("config_no_ui.plist");
    EXPECT_NE(Config::get(), nullptr);
    EXPECT_EQ(Config::get()->rewardedVideo.test, "t");
    (void)first;
}

TEST_F(ConfigTest, ReadsEveryMember) {
    Config c("config_full.plist");
    EXPECT_EQ(c.rewardedVideo.test, "unit-test");
    EXPECT_EQ(c.rewardedVideo.lottery, "unit-lottery");
    EXPECT_EQ(c.rewardedVideo.live, "unit-live");
    EXPECT_EQ(c.rewardedVideo.move, "unit-move");
    // The maps are compared whole, so an entry too many fails just like one that was not read.
    EXPECT_EQ(c.backgrounds,
              (std::map<std::string, std::string>{{"mars", "mars.png"}, {"moon", "moon.png"}}));
    EXPECT_EQ(c.elementsIndexes,
              (std::map<std::string, int>{{"hud_top.png", 5}, {"star_1.png", 7}}));
    EXPECT_EQ(c.baseIndex, 1);
    EXPECT_EQ(c.collectedIndex, 20);
    EXPECT_EQ(c.powerupIndex, 3);
    EXPECT_EQ(c.objectIndex, 10);
    EXPECT_EQ(c.blockerIndex, 12);
    EXPECT_EQ(c.bottomIndex, 2);
    EXPECT_EQ(c.hiddenIndex, 4);
    EXPECT_EQ(c.bombExplosionIndex, 30);
    EXPECT_FLOAT_EQ(c.bombExplosionDuration, 0.5f);
    EXPECT_EQ(c.lineExplosionIndex, 31);
    EXPECT_FLOAT_EQ(c.lineExplosionDuration, 1.0f);  // an integer widened
    EXPECT_EQ(c.starNames, (std::vector<std::string>{"star_1.png", "star_2.png", "star_3.png"}));
    EXPECT_EQ(c.characterName, "astronaut");
    EXPECT_EQ(c.characterIndex, 40);
    EXPECT_EQ(c.characterX, 100);
    EXPECT_EQ(c.characterY, 200);
    EXPECT_FLOAT_EQ(c.characterScale, 0.75f);
    EXPECT_EQ(c.movesLeftX, 300);
    EXPECT_EQ(c.movesLeftY, 2600);
    EXPECT_EQ(c.movesLeftIndex, 41);
    EXPECT_EQ(c.movesLeftFontSize, 90);
    EXPECT_EQ(c.countIconsCoords, (std::vector<Config::Point>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(c.countIconsIndex, 42);
    // The offsets may be negative, unlike the icon coordinates in this fixture, so the sign has to
    // survive the reading.
    EXPECT_EQ(c.countLabelsOffsets, (std::vector<Config::Point>{{10, -20}, {11, -21}}));
    EXPECT_EQ(c.countLabelsIndex, 43);
    EXPECT_EQ(c.countLabelsFontSize, 50);
    EXPECT_EQ(c.tutorialBlankIndex, 50);
    EXPECT_EQ(c.tutorialPointerIndex, 51);
    EXPECT_EQ(c.menuIndex, 60);
    EXPECT_EQ(c.boardOffsetY, 420);
}

TEST_F(ConfigTest, ObjectExplosionsAndTheirTint) {
    Config c("config_full.plist");
    // Four keys are expected: 0, 1, 2 and 4. The size is asserted first because at() throws for a
    // key that is not there.
    ASSERT_EQ(c.objectExplosions.size(), 4u);
    const Config::Explosion& plain = c.objectExplosions.at(1);
    EXPECT_EQ(plain.index, 21);
    EXPECT_FLOAT_EQ(plain.duration, 0.25f);
    // The frame name stays a printf pattern after loading; the number is not filled in by the
    // configuration.
    EXPECT_EQ(plain.frames, "explode_01_%02d.png");
    // An empty optional stands for no tint, which a colour of zeros could not express because that
    // is black.
    EXPECT_FALSE(plain.color.has_value());
    const Config::Explosion& red = c.objectExplosions.at(2);
    ASSERT_TRUE(red.color.has_value());
    EXPECT_EQ(red.color->r, 255);
    EXPECT_EQ(red.color->g, 0);
    EXPECT_EQ(red.color->b, 0);
    EXPECT_EQ(c.objectExplosions.at(0).frames, "zero_%d.png");  // key "abc" reads as 0
    EXPECT_FALSE(c.objectExplosions.at(4).color.has_value());   // "color" not a dictionary
}

TEST_F(ConfigTest, KeysThreeAndZeroThreeNameTheSameKind) {
    Config c("config_dup.plist");
    // The map is keyed by the number and not by the text, so both spellings land on one entry, and
    // a single explosion is left.
    ASSERT_EQ(c.objectExplosions.size(), 1u);
    EXPECT_EQ(c.objectExplosions.at(3).frames, "second_%d.png");
}

TEST_F(ConfigTest, FileWithoutUiGameHasZeroDepths) {
    Config c("config_no_ui.plist");
    EXPECT_EQ(c.rewardedVideo.test, "t");
    // The section is there but this member is not: it reads as empty without disturbing its
    // neighbour "test".
    EXPECT_EQ(c.rewardedVideo.move, "");
    EXPECT_EQ(c.baseIndex, 0);
    EXPECT_EQ(c.objectIndex, 0);
    EXPECT_EQ(c.menuIndex, 0);
    EXPECT_TRUE(c.objectExplosions.empty());
    EXPECT_TRUE(c.countIconsCoords.empty());
}

TEST_F(ConfigTest, SectionsOfTheWrongKindReadEmpty) {
    // A section of another kind is treated like an absent one, so the constructor still succeeds
    // and leaves the same defaults.
    Config c("config_wrong_kinds.plist");
    EXPECT_EQ(c.rewardedVideo.test, "");
    EXPECT_EQ(c.baseIndex, 0);
    EXPECT_TRUE(c.countIconsCoords.empty());
    EXPECT_TRUE(c.starNames.empty());
}

TEST_F(ConfigTest, MissingFileGivesAnEmptyConfig) {
    // No error is reported to the caller here; the result is a usable object with empty maps and
    // zeros.
    Config c("no-such-config.plist");
    EXPECT_TRUE(c.backgrounds.empty());
    EXPECT_EQ(c.boardOffsetY, 0);
}

TEST_F(ConfigTest, PackagedFileHasTheLayout) {
    // The search paths are dropped before the assets folder is added, so that config.plist is
    // looked up there and not in a folder set up for the tests.
    files()->resetSearchPaths();
    files()->addSearchPath(VANTILE_ASSETS_DIR, true);
    // Stop here if the file is not found, because Config would quietly come out empty and the
    // checks below would fail without naming the cause.
    ASSERT_TRUE(files()->isFileExist("config.plist")) << "no packaged config.plist";
    Config c("config.plist");
    EXPECT_FALSE(c.backgrounds.empty());
    EXPECT_FALSE(c.elementsIndexes.empty());
    EXPECT_EQ(c.starNames.size(), 3u);
    // Each star picture needs its own entry in elementsIndexes; a name found in one list but not
    // the other fails with that name.
    for (const std::string& star : c.starNames)
        EXPECT_EQ(c.elementsIndexes.count(star), 1u) << star;
    EXPECT_FALSE(c.objectExplosions.empty());
    EXPECT_FALSE(c.countIconsCoords.empty());
    // Loading does not enforce equal lengths: the full fixture reads three icon positions and two
    // label offsets. The packaged layout has to keep them equal itself.
    EXPECT_EQ(c.countIconsCoords.size(), c.countLabelsOffsets.size());
    // Zero is what an unread number looks like, so a value other than zero shows that it came from
    // the file.
    EXPECT_NE(c.objectIndex, 0);
    EXPECT_NE(c.boardOffsetY, 0);
}

}  // namespace

}  // namespace vantile
