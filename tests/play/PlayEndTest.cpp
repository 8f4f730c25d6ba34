// The end of a play over the real popups and the rewarded videos of the advertising stand-in:
// a video pushed over the play and popped again does not end it; the play is recorded once,
// when it really ends, reports its result at most once and costs one life; and a play with a
// boosters video and a moves video in the middle replays to its outcome from that record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/Menu.h"
#include "play/BoostersPopup.h"
#include "play/ExtraPopups.h"
#include "play/QuitPopup.h"
#include "play/ReplayPlayer.h"
#include "play/ReplayStore.h"
#include "tests/play/LevelPopupFixture.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/ads/RewardVideoScene.h"

namespace playtest {
namespace {

using vantile::GameScene;
using vantile::PlayEnd;
using vantile::ReplayInputKind;
using vantile::ReplayRecord;
using vantile::ReplayStore;
using vantile::RewardVideoScene;

constexpr int kLevel = 7;  // level 8: a full board, no tutorial
constexpr int kGun = 1;

class PlayEndTest : public LevelPopupTest {
protected:
    void SetUp() override {
        LevelPopupTest::SetUp();
        if (HasFatalFailure()) return;
        routes_.quit = vantile::showQuitPopup;
        routes_.tooManyShuffles = vantile::showTooManyShufflesPopup;
        routes_.boosters = vantile::showBoostersPopup;
    }

    // A hard play of level 8 (two moves, goals out of reach) with boosters unlocked, the
    // plus buttons out and no gun in stock.
    GameScene* startHardPlay() {
        ctx()->activateBoosters(true);
        ctx()->boosters["gun"] = 0;
        makeHard(kLevel);
        GameScene* play = start(kLevel);
        if (play == nullptr || !settle() || play->plusButton(kGun) == nullptr) return nullptr;
        return play;
    }

    // The gun's plus button, its video watched to the reward, and the popup's beats to
    // their end. True when the gun was granted and the play runs again.
    bool watchGunVideo(GameScene* play) {
        if (!harness_.tapNode(play->plusButton(kGun))) return false;
        harness_.advance(1.0);
        if (!tapNamed("boosters_watch_ad") || runningAs<RewardVideoScene>() == nullptr)
            return false;
        EXPECT_EQ(replays(), 0u) << "the video pushed over the play ends nothing";
        if (!runUntil([play] { return running() == play; }, 15)) return false;
        harness_.advance(3.5);  // the prize's beats; the popup closes
        return ctx()->getBooster("gun") == 1 &&
               harness_.findByName(vantile::BoostersPopup::kName) == nullptr;
    }

    // The lose popup's video watched to its seven moves. True when the play goes on.
    bool watchMovesVideo(GameScene* play) {
        if (!tapNamed("lose_watch_ad") || runningAs<RewardVideoScene>() == nullptr) return false;
        EXPECT_EQ(replays(), 0u) << "the video pushed over the lost play ends nothing";
        if (!runUntil([play] { return running() == play; }, 15)) return false;
        harness_.advance(1.0);
        return play->state() == State::Idle && play->movesLeft() == vantile::LosePopup::kExtraMoves;
    }

    static std::size_t replays() { return ReplayStore().list().size(); }
    static std::string lastReplay() {
        const std::vector<std::string> names = ReplayStore().list();
        return names.empty() ? std::string() : ReplayStore().pathOf(names.back());
    }

    // The "success" values of the report_game events sent.
    static std::vector<int64_t> reports() {
        std::vector<int64_t> out;
        for (const auto& event : platform::Analytics::instance().sent())
            if (event.name == "report_game")
                out.push_back(std::get<int64_t>(*event.find("success")));
        return out;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Plays the replay file with nothing else running; its status.
    int replay(const std::string& path) {
        stopAds();
        engine::Director::getInstance()->reset();
        out_.str("");
        err_.str("");
        return vantile::runReplayFile(path, out_, err_);
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(PlayEndTest, APlayWithABoostersAndAMovesVideoIsRecordedOnceAtItsEndAndReplays) {
    startAds("{}");
    GameScene* play = startHardPlay();
    ASSERT_NE(play, nullptr);
    const engine::RefPtr<GameScene> keep = play;

    // A gun for a video, armed and fired.
    ASSERT_TRUE(watchGunVideo(play));
    EXPECT_EQ(replays(), 0u);
    ASSERT_TRUE(harness_.tapNode(play->boosterButton(kGun)));
    ASSERT_EQ(play->armedBooster(), vantile::PowerUp(vantile::PowerUp::Horizontal));
    harness_.tap(play->cellPoint({4, 4}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ctx()->getBooster("gun"), 0) << "the granted gun was spent";

    // Lost, seven moves for a video, lost again, and the popup's way to the map.
    ASSERT_NE(loseAgain(), nullptr);
    EXPECT_EQ(replays(), 0u) << "the lose popup is not yet the end";
    EXPECT_EQ(reports(), std::vector<int64_t>{});
    ASSERT_TRUE(watchMovesVideo(play));
    EXPECT_EQ(replays(), 0u);
    ASSERT_NE(loseAgain(), nullptr);
    EXPECT_EQ(play->losses(), 2);
    const vantile::ReplayOutcome outcome = play->outcome();
    EXPECT_EQ(replays(), 0u);
    ASSERT_TRUE(tapNamed("lose_close"));
    ASSERT_NE(runningAs<vantile::StartScene>(), nullptr);

    // One record, written once, one result reported, one life spent.
    EXPECT_EQ(replays(), 1u);
    EXPECT_EQ(play->recorder().writes(), 1);
    EXPECT_EQ(reports(), std::vector<int64_t>{0});
    EXPECT_EQ(ctx()->getLives(), 4);
    ReplayRecord record;
    ASSERT_TRUE(vantile::loadReplayFile(lastReplay(), record).ok());
    EXPECT_EQ(record.outcome, outcome);
    EXPECT_EQ(record.outcome.end, PlayEnd::Lost);
    EXPECT_EQ(record.boosters.counts[kGun], 0);
    auto countOf = [&record](ReplayInputKind kind) {
        return std::count_if(record.inputs.begin(), record.inputs.end(),
                             [kind](const vantile::ReplayInput& i) { return i.kind == kind; });
    };
    EXPECT_EQ(countOf(ReplayInputKind::Reward), 1);
    EXPECT_EQ(countOf(ReplayInputKind::ExtraMoves), 1);
    EXPECT_EQ(countOf(ReplayInputKind::Apply), 1);
    EXPECT_EQ(countOf(ReplayInputKind::Swap), 2 + vantile::LosePopup::kExtraMoves);

    const std::string text = read(lastReplay());
    ASSERT_EQ(replay(lastReplay()), 0) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find("\"matches\":true"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("\"refused_inputs\":0"), std::string::npos) << out_.str();

    // Without the reward or without the moves the same inputs come to another end.
    struct Cut {
        const char* what;
        const char* word;
    };
    for (const Cut& cut :
         {Cut{"no reward", " reward gun"}, Cut{"no extra moves", " extra_moves "}}) {
        std::string edited = text;
        const std::size_t at = edited.find(cut.word);
        ASSERT_NE(at, std::string::npos) << cut.what;
        const std::size_t begin = edited.rfind('\n', at) + 1;
        edited.erase(begin, edited.find('\n', at) + 1 - begin);
        const std::size_t end = edited.rfind("end ");
        edited.replace(end, std::string::npos,
                       "end " + std::to_string(record.inputs.size() - 1) + "\n");
        dir_.write("cut.replay", edited);
        EXPECT_EQ(replay(dir_.file("cut.replay")), 1)
            << cut.what << ": " << out_.str() << err_.str();
        EXPECT_NE(out_.str().find("\"matches\":false"), std::string::npos) << cut.what;
    }
}

// Every way a play ends: the record written once with that end, the results reported, and
// the lives left (five at the start; the play takes one, a win gives it back).
enum class Way {
    QuitToMap,           // home, the quit popup's way to the map
    VideoThenQuit,       // a boosters video, then home and the map
    LostToMap,           // lost, the lose popup's close
    LostPlayAgain,       // lost, play again (a new play, another life)
    LostProgramCloses,   // lost, the program closes with the popup up
    MovesThenWon,        // lost, the moves video, then the goals met
    MovesThenLostToMap,  // lost, the moves video, lost again, the map
};

struct EndCase {
    const char* name;
    Way way;
    PlayEnd end;
    std::vector<int64_t> reports;
    int lives;
};

class PlayEnds : public PlayEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlayEnds, RecordOnceReportAtMostOnceAndChargeOneLife) {
    const EndCase& c = GetParam();
    startAds("{}");
    GameScene* play = startHardPlay();
    ASSERT_NE(play, nullptr);
    const engine::RefPtr<GameScene> keep = play;
    ASSERT_EQ(ctx()->getLives(), 4);

    auto quitToMap = [&] {
        ASSERT_TRUE(tapNamed("button_home"));
        harness_.advance(1.0);
        ASSERT_TRUE(tapNamed("quit_to_map"));
    };
    switch (c.way) {
        case Way::QuitToMap:
            quitToMap();
            break;
        case Way::VideoThenQuit:
            ASSERT_TRUE(watchGunVideo(play));
            quitToMap();
            break;
        case Way::LostToMap:
            ASSERT_NE(loseAgain(), nullptr);
            ASSERT_TRUE(tapNamed("lose_close"));
            break;
        case Way::LostPlayAgain:
            ASSERT_NE(loseAgain(), nullptr);
            ASSERT_TRUE(tapNamed("lose_play_again"));
            ASSERT_NE(runningAs<GameScene>(), nullptr);
            ASSERT_NE(running(), play);
            {
                // The lost play's result goes before the next play's start.
                std::vector<std::string> names = sentNames();
                names.erase(std::remove_if(names.begin(), names.end(),
                                           [](const std::string& n) {
                                               return n != "report_game" && n != "level_start";
                                           }),
                            names.end());
                EXPECT_EQ(names,
                          (std::vector<std::string>{"level_start", "report_game", "level_start"}));
            }
            break;
        case Way::LostProgramCloses:
            ASSERT_NE(loseAgain(), nullptr);
            stopAds();
            engine::Director::getInstance()->reset();
            break;
        case Way::MovesThenWon:
            ASSERT_NE(loseAgain(), nullptr);
            ASSERT_TRUE(watchMovesVideo(play));
            while (play->rules()->toCollect() > 0)
                for (const auto& [kind, count] : play->rules()->goals())
                    if (count > 0) play->collect(kind, true);
            play->done();
            ASSERT_TRUE(runUntil([play] { return play->state() == State::Ended; }));
            harness_.advance(1.0);
            ASSERT_TRUE(tapNamed("win_close"));
            break;
        case Way::MovesThenLostToMap:
            ASSERT_NE(loseAgain(), nullptr);
            ASSERT_TRUE(watchMovesVideo(play));
            ASSERT_NE(loseAgain(), nullptr);
            ASSERT_TRUE(tapNamed("lose_close"));
            break;
    }
    harness_.step();
    EXPECT_EQ(play->recorder().writes(), 1);
    EXPECT_EQ(replays(), 1u);
    ReplayRecord record;
    ASSERT_TRUE(vantile::loadReplayFile(lastReplay(), record).ok());
    EXPECT_EQ(record.outcome.end, c.end);
    EXPECT_EQ(record.outcome.score, play->score());
    EXPECT_EQ(reports(), c.reports);
    EXPECT_EQ(sentCount("level_up"), c.end == PlayEnd::Won ? 1 : 0);
    EXPECT_EQ(ctx()->getLives(), c.lives);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayEnds,
    ::testing::Values(
        EndCase{"quit_to_map", Way::QuitToMap, PlayEnd::Left, {}, 4},
        EndCase{"video_then_quit", Way::VideoThenQuit, PlayEnd::Left, {}, 4},
        EndCase{"lost_to_map", Way::LostToMap, PlayEnd::Lost, {0}, 4},
        EndCase{"lost_play_again", Way::LostPlayAgain, PlayEnd::Lost, {0}, 3},
        EndCase{"lost_program_closes", Way::LostProgramCloses, PlayEnd::Lost, {0}, 4},
        EndCase{"moves_then_won", Way::MovesThenWon, PlayEnd::Won, {1}, 5},
        EndCase{"moves_then_lost_to_map", Way::MovesThenLostToMap, PlayEnd::Lost, {0}, 4}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace playtest
