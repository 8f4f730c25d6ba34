// The journey headless: a new player's first hour through the real program, then its second
// start on the same data folder, which must land on the map with the progress kept; and the
// same pictures, byte for byte, on two runs with the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "tests/journey/Profile.h"
#include "tests/journey/Run.h"

namespace {

using journey::Outcome;

const std::vector<std::string> kHeadless = {"--headless", "--size", "450x796"};

// Both runs of the journey into `folder`: the first start (data/ empty) and the second.
struct Journey {
    Outcome first;
    Outcome second;
    journey::Profile afterFirst;  // the profile between the two starts
    std::string data;
    std::string shots;
};

Journey playJourney(const std::string& folder, const std::string& seed) {
    Journey j;
    j.data = folder + "/data";
    j.shots = folder + "/shots";
    std::vector<std::string> args = kHeadless;
    for (const std::string& a : {std::string("--seed"), seed, std::string("--data-dir"), j.data,
                                 std::string("--screenshot-dir"), j.shots})
        args.push_back(a);
    j.first = journey::run(folder, "first", args);
    j.afterFirst = journey::readProfile(j.data);
    j.second = journey::run(folder, "second", args);
    return j;
}

// The replay files the program wrote, by level number: their outcome lines.
std::vector<std::string> replayOutcomes(const std::string& data) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/replays", ec))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> outcomes;
    for (const std::string& file : files) {
        const std::string text = journey::readAll(file);
        const size_t level = text.find("\nlevel ");
        const size_t outcome = text.find("\noutcome ");
        if (level == std::string::npos || outcome == std::string::npos) continue;
        const std::string number = text.substr(level + 7, text.find('\n', level + 1) - level - 7);
        const std::string word =
            text.substr(outcome + 9, text.find(' ', outcome + 9) - outcome - 9);
        outcomes.push_back(number + " " + word);
    }
    return outcomes;
}

// The replay file of a level's last play ("" when there is none).
std::string replayFile(const std::string& data, int level) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-level%03d.replay", level);
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/replays", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > std::strlen(suffix) &&
            name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files.empty() ? "" : files.back();
}

TEST(JourneyTest, ANewPlayersFirstHourPlaysAndTheSecondStartIsOnTheMap) {
    engine::testing::TempDir dir("vantile-journey");
    const Journey j = playJourney(dir.path(), "5");

    ASSERT_EQ(j.first.status, 0) << j.first.err;
    EXPECT_NE(j.first.out.find("\"ok\": true, \"finished\": true"), std::string::npos)
        << j.first.out;
    for (const std::string& name : journey::screenshotNames(VANTILE_JOURNEY_SCRIPT)) {
        EXPECT_NE(j.first.out.find("\"" + j.shots + "/" + name + "\""), std::string::npos) << name;
        std::error_code ec;
        const auto size = std::filesystem::file_size(j.shots + "/" + name, ec);
        EXPECT_TRUE(!ec && size > 1000u) << name;
    }
    // The plays as the game recorded them: level 1 won with its tutorial, level 2 lost, then
    // won, and levels 3 to 7.
    const std::vector<std::string> plays = replayOutcomes(j.data);
    EXPECT_EQ(plays, (std::vector<std::string>{"1 won", "2 lost", "2 won", "3 won", "4 won",
                                               "5 won", "6 won", "7 won"}));
    EXPECT_NE(j.first.out.find("\"scene\": \"StartScene\""), std::string::npos)
        << "the journey ends on the map: " << j.first.out;
    const journey::Profile& afterFirst = j.afterFirst;
    ASSERT_TRUE(afterFirst.whole);
    EXPECT_GT(afterFirst.terms, 0) << "the terms were accepted";
    for (int level = 0; level < 7; ++level) {
        EXPECT_GT(afterFirst.scores.count(level) != 0 ? afterFirst.scores.at(level) : 0, 0)
            << "level " << level + 1 << " is won";
    }
    // (level 8's goals popup reads its best score, which leaves a 0 entry)
    EXPECT_EQ(afterFirst.scores.count(7) != 0 ? afterFirst.scores.at(7) : 0, 0)
        << "level 8 is not played";
    EXPECT_TRUE(afterFirst.boostersActivated) << "level 7 unlocks the boosters";
    // Three of each on unlocking, one rocket used by the tutorial, and the wheel's prize: a
    // booster or lives.
    int boosters = 0;
    for (const auto& [name, count] : afterFirst.boosters) boosters += count;
    EXPECT_EQ(afterFirst.boosters.size(), 4u);
    EXPECT_TRUE(boosters == 11 || boosters == 12) << boosters << " boosters";
    EXPECT_GT(afterFirst.lastDailyLotteryClaimed, 0) << "the free spin was taken";
    EXPECT_EQ(afterFirst.lastDailyGiftClaimed, 0) << "the gift comes on the second start";
    EXPECT_EQ(afterFirst.lang, "en") << "the language was changed and changed back";

    // Level 7's play followed the booster tutorial (the rocket armed and put down before the
    // first swap) and plays again to the same outcome.
    const std::string level7 = replayFile(j.data, 7);
    ASSERT_FALSE(level7.empty());
    const std::string record = journey::readAll(level7);
    const size_t armed = record.find(" booster rocket\n");
    const size_t applied = record.find(" apply ");
    EXPECT_NE(armed, std::string::npos) << record;
    EXPECT_NE(applied, std::string::npos) << record;
    EXPECT_LT(armed, applied) << record;
    EXPECT_LT(applied, record.find(" swap ")) << record;
    const Outcome again = journey::run(dir.path(), "replay7",
                                       {"--headless", "--size", "450x796", "--replay", level7});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("\"matches\":true"), std::string::npos) << again.out;

    // The second start: the daily gift, then the map.
    ASSERT_EQ(j.second.status, 0) << j.second.err;
    EXPECT_NE(j.second.out.find("\"scene\": \"StartScene\""), std::string::npos) << j.second.out;
    EXPECT_NE(j.second.out.find("\"ok\": true, \"finished\": true"), std::string::npos)
        << j.second.out;
    for (const std::string& name : journey::screenshotNames(VANTILE_RETURN_SCRIPT)) {
        EXPECT_NE(j.second.out.find("\"" + j.shots + "/" + name + "\""), std::string::npos) << name;
    }
    const journey::Profile afterSecond = journey::readProfile(j.data);
    std::string why;
    EXPECT_TRUE(journey::keeps(afterFirst, afterSecond, 0, why)) << why;
    EXPECT_GT(afterSecond.lastDailyGiftClaimed, 0) << "the gift was opened";
    EXPECT_EQ(afterSecond.lastDailyLotteryClaimed, afterFirst.lastDailyLotteryClaimed)
        << "no second free spin on the same day";
    EXPECT_EQ(replayOutcomes(j.data), plays) << "the second start plays no level";

    std::printf(
        "journey: first start %.2f s wall (firstFrameMs %s, peakKb %s, drawnMsMedian %s, "
        "drawnMsP99 %s); second start %.2f s\n",
        j.first.seconds, journey::member(j.first.out, "firstFrameMs").c_str(),
        journey::member(j.first.out, "peakKb").c_str(),
        journey::member(j.first.out, "drawnMsMedian").c_str(),
        journey::member(j.first.out, "drawnMsP99").c_str(), j.second.seconds);
}

TEST(JourneyTest, TheSameSeedGivesTheSamePicturesAtEveryScreen) {
    engine::testing::TempDir dir("vantile-journey-twice");
    std::vector<std::string> names = journey::screenshotNames(VANTILE_JOURNEY_SCRIPT);
    for (const std::string& name : journey::screenshotNames(VANTILE_RETURN_SCRIPT))
        names.push_back(name);
    ASSERT_GT(names.size(), 5u);

    std::vector<std::vector<std::string>> digests;
    for (const char* run : {"one", "two"}) {
        const std::string folder = dir.path() + "/" + run;
        std::filesystem::create_directories(folder);
        const Journey j = playJourney(folder, "9");
        ASSERT_EQ(j.first.status, 0) << j.first.err;
        ASSERT_EQ(j.second.status, 0) << j.second.err;
        std::vector<std::string> d;
        for (const std::string& name : names)
            d.push_back(engine::FileUtils::getInstance()->getFileMD5(j.shots + "/" + name));
        digests.push_back(d);
    }
    std::set<std::string> distinct;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(digests[0][i].empty()) << names[i];
        EXPECT_EQ(digests[0][i], digests[1][i]) << names[i];
        distinct.insert(digests[0][i]);
    }
    // Every screen is a picture of its own (a run stuck on one screen would repeat it).
    EXPECT_GE(distinct.size(), names.size() - 1);
}

}  // namespace
