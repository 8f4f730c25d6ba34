// The trophy room's badges on the real profile: the strip, the current
// challenge and its progress, where a claimed badge goes, what a claim saves,
// and an edited profile with badges the game does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/testing/LogCapture.h"
#include "ui/TrophyModel.h"

namespace vantile {

namespace {

using Challenge = TrophyModel::Challenge;
using testing::setLevels;
using testing::winLevels;

// Drives the trophy model against a real profile: a test sets the number of won levels and claimed
// badges, loads the model, claims, and compares the model, the context and the saved file. The
// model must be loaded after the profile is prepared. A challenge reads as id, grade, ready to
// claim, wins done and wins needed, with the last two at zero once it is ready. The strip keeps
// one badge per id in claiming order, and a claim reports where its badge goes.
class TrophyModelTest : public testing::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        setLevels(202);
    }
    // The claimed badges as saved on disk: (id, grade) in claiming order.
    std::vector<std::pair<int, std::string>> savedBadges() const {
        // The file is read anew on each call. It is kept in a local so that the entries stay valid
        // throughout the loop.
        std::vector<std::pair<int, std::string>> out;
        const auto file = saved();
        for (const auto& v : file.at("achievements").asValueVector()) {
            const auto& m = v.asValueMap();
            out.emplace_back(m.at("id").asInt(), m.at("grade").asString());
        }
        return out;
    }
};

// With no wins the first goal is badge 2, at 27 levels, not badge 1. An id that is not in the
// strip gives -1.
TEST_F(TrophyModelTest, NewPlayerSeesTheFirstBadgeInProgress) {
    TrophyModel model;
    model.load(*ctx());
    EXPECT_TRUE(model.strip().empty());
    ASSERT_TRUE(model.current());
    EXPECT_EQ(*model.current(), (Challenge{2, "bronze", false, 0, 27}));
    EXPECT_EQ(TrophyModel::progressText(*model.current()), "0%");
    EXPECT_EQ(model.stripIndexOf(2), -1);
}

// Exactly 27 wins is enough for the first badge. The boosters start from different counts, one of
// them zero, so a mixed-up or skipped kind would show in the saved file.
TEST_F(TrophyModelTest, ClaimRecordsTheBadgeCreditsOneOfEachBoosterAndMovesOn) {
    winLevels(27);
    ctx()->boosters = {{"rocket", 3}, {"gun", 0}, {"bomb", 1}, {"dynamite", 7}};
    TrophyModel model;
    model.load(*ctx());
    ASSERT_EQ(model.current(), (Challenge{2, "bronze", true, 0, 0}));
    EXPECT_EQ(TrophyModel::progressText(*model.current()), "100%");

    const auto claim = model.claim(*ctx());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->claimed, (Challenge{2, "bronze", true, 0, 0}));
    EXPECT_EQ(claim->stripIndex, -1) << "the first badge ever";
    ASSERT_TRUE(claim->next);
    // Progress starts again from the wins already made: 32 - 27 = 5 are needed, and none is done
    // yet.
    EXPECT_EQ(*claim->next, (Challenge{1, "bronze", false, 0, 5})) << "water: 27 to 32";
    EXPECT_EQ(model.current(), claim->next);
    ASSERT_EQ(model.strip().size(), 1u);
    EXPECT_EQ(model.strip()[0].id, 2);

    EXPECT_EQ(savedBadges(), (std::vector<std::pair<int, std::string>>{{2, "bronze"}}));
    const auto boosters = saved().at("boosters").asValueMap();
    EXPECT_EQ(boosters.at("rocket").asInt(), 4);
    EXPECT_EQ(boosters.at("gun").asInt(), 1);
    EXPECT_EQ(boosters.at("bomb").asInt(), 2);
    EXPECT_EQ(boosters.at("dynamite").asInt(), 8);

    // The current challenge is not ready now, so the claim comes back empty and neither the badges
    // nor the boosters in the file change.
    EXPECT_FALSE(model.claim(*ctx())) << "nothing left to claim";
    EXPECT_EQ(savedBadges().size(), 1u);
    EXPECT_EQ(saved().at("boosters").asValueMap().at("rocket").asInt(), 4);
}

// With several badges ready, the lowest id comes first and each id is offered once, at silver
// where that is reached, without claiming bronze before it.
TEST_F(TrophyModelTest, BadgesReadyToClaimComeInIdOrderAndFillTheStrip) {
    winLevels(105);
    TrophyModel model;
    model.load(*ctx());
    // Claiming one after the other: the strip grows by new ids.
    const std::vector<Challenge> expected = {{1, "silver", true, 0, 0},
                                             {2, "silver", true, 0, 0},
                                             {5, "bronze", true, 0, 0},
                                             {7, "bronze", true, 0, 0}};
    // A new id gets the place after the badges already there, so the index equals the strip's size
    // before the claim. The first is the exception: an empty strip gives -1, not 0.
    const std::vector<int> stripIndex = {-1, 1, 2, 3};
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(model.current(), expected[i]) << i;
        const auto claim = model.claim(*ctx());
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->stripIndex, stripIndex[i]) << i;
    }
    ASSERT_TRUE(model.current());
    EXPECT_EQ(*model.current(), (Challenge{4, "bronze", false, 0, 25})) << "cloud: 105 to 130";
    ASSERT_EQ(model.strip().size(), 4u);
    EXPECT_EQ(ctx()->boosters["gun"], 4) << "one per claim";
}

TEST_F(TrophyModelTest, AHigherGradeReplacesItsBadgeInTheStrip) {
    // The order of these two claims sets the strip: badge 2 at index 0, badge 1 at index 1.
    ctx()->claimAchievement({2, "bronze", 1});
    ctx()->claimAchievement({1, "bronze", 1});
    winLevels(87);
    TrophyModel model;
    model.load(*ctx());
    // 87 levels: water silver, alien bronze and diamond bronze wait.
    ASSERT_EQ(model.current(), (Challenge{1, "silver", true, 0, 0}));
    const auto claim = model.claim(*ctx());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->stripIndex, 1) << "water is second in the strip";
    // Still two badges: the silver took the bronze's place instead of being added at the end.
    ASSERT_EQ(model.strip().size(), 2u);
    EXPECT_EQ(model.strip()[1].id, 1);
    EXPECT_EQ(model.strip()[1].grade, "silver");
}

TEST_F(TrophyModelTest, ProgressTexts) {
    // The percentage is cut, not rounded: 3 of 8 is 37.5 and shows as 37%.
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", false, 3, 8}), "37%");
    // Nothing needed must not lead to a division by zero; only a ready challenge, as in the last
    // check, shows 0 of 0 as 100%.
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", false, 0, 0}), "0%");
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", false, -4, 9}), "0%");
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", false, 12, 9}), "100%");
    // Multiplying this count by 100 would overflow a 32-bit integer, yet the result must still be
    // held at 100%.
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", false, 2000000000, 3}), "100%");
    EXPECT_EQ(TrophyModel::progressText({7, "bronze", true, 0, 0}), "100%");
}

// Badges stand 199 apart, with the row centred on c. Place i of n is at x = 796 + (i - (n - 1) /
// 2) * 199, so the first of three is at 796 - 199 = 597.
TEST_F(TrophyModelTest, StripPositionsSpreadAroundTheCentre) {
    const engine::Vec2 c{796, 1640};
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 1, 0).x, 796);
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 3, 0).x, 597);
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 3, 1).x, 796);
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 3, 2).x, 995);
    // A new badge joining three: the three move left by 99.5 and it lands at
    // x0 + 3 * 99.5.
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 4, 3).x, 796 + 3 * 99.5f);
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 4, 0).x,
                    TrophyModel::stripPosition(c, 3, 0).x - 99.5f);
    EXPECT_FLOAT_EQ(TrophyModel::stripPosition(c, 4, 2).y, 1640);
}

TEST_F(TrophyModelTest, BadgesTheGameDoesNotHaveStayOutOfTheStrip) {
    // Three entries must go: an unknown id, a known id with an unknown grade, and a negative id
    // with an empty grade. Each leaves one line in the log.
    ctx()->achievements = {{42, "bronze", 0}, {1, "platinum", 0}, {5, "bronze", 0}, {-3, "", 0}};
    engine::testing::LogCapture log;
    TrophyModel model;
    model.load(*ctx());
    ASSERT_EQ(model.strip().size(), 1u);
    EXPECT_EQ(model.strip()[0].id, 5);
    EXPECT_EQ(log.count("TROPHY:"), 3);
    ASSERT_TRUE(model.current());
    EXPECT_EQ(model.current()->id, 2) << "the challenges are untouched";
}

TEST_F(TrophyModelTest, NamesOfPicturesAndTexts) {
    // Picture names pad the id to two digits, while the text keys below use it unpadded.
    EXPECT_EQ(TrophyModel::badgeFrame(2, "bronze"), "trophy_badge_02_bronze.png");
    EXPECT_EQ(TrophyModel::iconFrame(7), "trophy_icon_07.png");
    EXPECT_EQ(TrophyModel::titleKey(4), "trophy_challenge_title_4");
    EXPECT_EQ(TrophyModel::descriptionKey(4), "trophy_challenge_descr_4");
}

}  // namespace

}  // namespace vantile
