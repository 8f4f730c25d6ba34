// Replays of real plays: a play recorded by the scene plays again to the same outcome
// through runReplayFile (status 0 and one JSON line); the same file with one input changed
// does not (status 1); a file cut short, made on another level file or by a newer game is
// refused with one line (status 2), and the player's own profile is never touched.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/Menu.h"
#include "play/ReplayPlayer.h"
#include "play/ReplayStore.h"
#include "tests/play/PlayFixture.h"

namespace playtest {
namespace {

using vantile::Context;
using vantile::GameScene;
using vantile::PlayEnd;
using vantile::ReplayInputKind;
using vantile::ReplayRecord;
using vantile::ReplayStore;

class ReplayPlayTest : public PlayTest {
protected:
    // The one replay the play wrote, as a full path.
    std::string writtenReplay() {
        const std::vector<std::string> names = ReplayStore().list();
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : ReplayStore().pathOf(names.back());
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string writeFile(const std::string& name, const std::string& text) {
        dir_.write(name, text);
        return dir_.file(name);
    }
    // Runs the replay; the play's own scene is let go first.
    int replay(const std::string& path) {
        leaveScene();
        out_.str("");
        err_.str("");
        return vantile::runReplayFile(path, out_, err_);
    }
    void leaveScene() { engine::Director::getInstance()->reset(); }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ReplayPlayTest, AWonPlayReplaysToItsOutcomeAndAChangedInputDoesNot) {
    GameScene* play = start(0);
    const auto& m = vantile::Level::list[0].tutorialMoves[0];
    ASSERT_TRUE(playSwap({m.x1, m.y1}, {m.x2, m.y2}));
    harness_.advance(1.3);  // an idle moment, with a hint, before going on
    playOut();
    for (int i = 0; i < 60 * 20 && play->state() != GameScene::State::Ended; ++i) harness_.step();
    ASSERT_EQ(play->state(), GameScene::State::Ended);
    const vantile::ReplayOutcome outcome = play->outcome();
    ASSERT_EQ(outcome.end, PlayEnd::Won);
    const std::string path = writtenReplay();
    ReplayRecord record;
    ASSERT_TRUE(vantile::loadReplayFile(path, record).ok());
    EXPECT_EQ(record.outcome, outcome);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.digest, vantile::Level::list[0].hash);
    EXPECT_EQ(record.engineSeed, play->engineSeed());
    EXPECT_GE(record.inputs.size(), 2u);
    const std::string profile = read(Context::filePath());

    ASSERT_EQ(replay(path), 0) << out_.str() << err_.str();
    const std::string line = out_.str();
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    EXPECT_NE(line.find("\"matches\":true"), std::string::npos) << line;
    EXPECT_NE(line.find("\"outcome\":\"won\""), std::string::npos);
    EXPECT_NE(line.find("\"score\":" + std::to_string(outcome.score)), std::string::npos);
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(read(Context::filePath()), profile) << "the replay left the profile alone";
    EXPECT_EQ(ReplayStore().list().size(), 1u) << "a replay records nothing";

    // The second swap goes to another neighbour: the play goes elsewhere.
    std::string text = read(path);
    const std::size_t first = text.find(" swap ");
    const std::size_t second = text.find(" swap ", first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::size_t eol = text.find('\n', second);
    std::istringstream cells(text.substr(second + 6, eol - second - 6));
    int x1, y1, x2, y2;
    ASSERT_TRUE(cells >> x1 >> y1 >> x2 >> y2);
    const int nx = x1 < 8 ? x1 + 1 : x1 - 1;
    text.replace(second + 6, eol - second - 6,
                 std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(nx) + " " +
                     std::to_string(y1));
    EXPECT_EQ(replay(writeFile("changed.replay", text)), 1) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find("\"matches\":false"), std::string::npos) << out_.str();
}

TEST_F(ReplayPlayTest, ALostPlayGivenMovesBackAndABoosterPlayReplay) {
    Context::getInstance()->activateBoosters(true);
    levelAt(4).moves = 2;
    GameScene* play = start(4);
    ASSERT_TRUE(harness_.tapNode(play->boosterButton(2)));
    harness_.tap(play->cellPoint({4, 4}));
    ASSERT_TRUE(settle());
    playOut(2);
    for (int i = 0; i < 600 && play->state() != GameScene::State::Lost; ++i) harness_.step();
    ASSERT_EQ(play->state(), GameScene::State::Lost);
    harness_.advance(1.0);
    play->backInGame(7);
    playOut(3);
    play->homeButtonCallback();
    harness_.advance(0.5);
    const vantile::ReplayOutcome outcome = play->outcome();
    harness_.runScene(engine::Scene::create());  // leaves the level
    const std::string path = writtenReplay();
    ReplayRecord record;
    ASSERT_TRUE(vantile::loadReplayFile(path, record).ok());
    EXPECT_EQ(record.outcome.end, PlayEnd::Left);
    EXPECT_EQ(record.outcome.score, outcome.score);
    EXPECT_EQ(record.outcome.movesLeft, 4);
    EXPECT_EQ(record.boosters.activated, true);
    EXPECT_EQ(record.boosters.counts[2], 3);
    bool extra = false;
    for (const auto& input : record.inputs) extra |= input.kind == ReplayInputKind::ExtraMoves;
    EXPECT_TRUE(extra);

    // The replay finds the booster stock of the record, not the profile's.
    Context::getInstance()->boosters["bomb"] = 0;
    Context::getInstance()->update();
    EXPECT_EQ(replay(path), 0) << out_.str() << err_.str();
    EXPECT_EQ(Context::getInstance()->getBooster("bomb"), 0);
}

// A play recorded at another frame rate than the replay's (a window's frames are not the
// replay's 1/60 s) still replays to its outcome: the inputs wait for the scene, and the
// celebration's bombs do not depend on how many hints the frames let show.
TEST_F(ReplayPlayTest, APlayRecordedAtAnotherFrameRateReplaysToItsOutcome) {
    // Level 8 with one goal that its first move meets, and moves to spare for the bombs.
    GameScene::PlayOptions quiet;
    quiet.writeReplay = false;
    GameScene* probe = start(7, quiet);
    vantile::Candidate chosen{};
    int kind = 0;
    for (const vantile::Candidate& c : probe->candidates()) {
        for (const auto& [k, n] : collectedBy(c))
            if (k >= 1 && k <= 6 && n >= 3 && kind == 0) {
                chosen = c;
                kind = k;
            }
    }
    ASSERT_NE(kind, 0);
    levelAt(7).goals = {{kind, 3}};
    levelAt(7).moves = 10;

    engine::Director::getInstance()->setAnimationInterval(1.0 / 47);
    GameScene* play = start(7);
    harness_.advance(8.0);  // idle long enough for a hint
    ASSERT_TRUE(playSwap(chosen.first, chosen.second));
    for (int i = 0; i < 47 * 30 && play->state() != GameScene::State::Ended; ++i) harness_.step();
    ASSERT_EQ(play->state(), GameScene::State::Ended);
    const vantile::ReplayOutcome outcome = play->outcome();
    EXPECT_EQ(outcome.movesLeft, 9);
    EXPECT_GT(outcome.score, 9 * 10) << "the moves left and their bombs count";
    const std::string path = writtenReplay();

    // Replayed at 1/60 s a frame.
    EXPECT_EQ(replay(path), 0) << out_.str() << err_.str();
}

// A play that goes (the program closes) after its goals were met but before the celebration
// ended is recorded as left, and replays to that: the replay stops where the record ended
// and reads the scene as the record did.
struct LeftCase {
    const char* name;
    GameScene::State state;  // where the play is when it goes
};

class ReplayLeftLate : public ReplayPlayTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(ReplayLeftLate, APlayLeftAfterItsGoalsWereMetReplaysAsLeft) {
    GameScene::PlayOptions quiet;
    quiet.writeReplay = false;
    GameScene* probe = start(7, quiet);
    vantile::Candidate chosen{};
    int kind = 0;
    for (const vantile::Candidate& c : probe->candidates())
        for (const auto& [k, n] : collectedBy(c))
            if (k >= 1 && k <= 6 && n >= 3 && kind == 0) {
                chosen = c;
                kind = k;
            }
    ASSERT_NE(kind, 0);
    levelAt(7).goals = {{kind, 3}};
    levelAt(7).moves = 10;

    GameScene* play = start(7);
    strokeCells(chosen.first, chosen.second);
    for (int i = 0; i < 60 * 10 && play->state() != GetParam().state; ++i) harness_.step();
    ASSERT_EQ(play->state(), GetParam().state);
    harness_.advance(0.2);
    ASSERT_EQ(play->state(), GetParam().state);
    const engine::RefPtr<GameScene> keep = play;
    leaveScene();
    const vantile::ReplayRecord& record = play->recorder().record();
    EXPECT_EQ(record.outcome.end, PlayEnd::Left);
    EXPECT_EQ(record.outcome.stars, 0);
    EXPECT_EQ(record.outcome.movesLeft, 9);
    EXPECT_EQ(replay(writtenReplay()), 0) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find("\"outcome\":\"left\""), std::string::npos) << out_.str();
}

INSTANTIATE_TEST_SUITE_P(States, ReplayLeftLate,
                         ::testing::Values(LeftCase{"waiting_for_the_celebration",
                                                    GameScene::State::WonWaiting},
                                           LeftCase{"celebrating", GameScene::State::Celebrating}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReplayPlayTest, FilesCutShortOfAnotherLevelFileOrANewerGameAreRefused) {
    start(4);
    ASSERT_EQ(playOut(1), 1);
    harness_.runScene(engine::Scene::create());
    const std::string good = read(writtenReplay());

    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    std::string otherDigest = good;
    const std::size_t digest = otherDigest.find("digest ") + 7;
    otherDigest[digest] = otherDigest[digest] == '0' ? '1' : '0';
    std::string newer = good;
    newer.replace(0, newer.find('\n'), "vantile replay 9");
    const std::vector<Case> cases = {
        {"cut in its last line", good.substr(0, good.size() - 3), "cut short"},
        {"cut after its inputs", good.substr(0, good.find("end_time")), "cut short"},
        {"made on another level file", otherDigest, "another file of level 5"},
        {"from a newer game", newer, "newer"},
        {"not a replay", "hello\n", "not a replay"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replay(writeFile("bad.replay", c.text)), 2) << c.what;
        EXPECT_EQ(out_.str(), "") << c.what << ": nothing is played";
        const std::string err = err_.str();
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": one line, " << err;
        EXPECT_NE(err.find("REPLAY: refused"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_EQ(replay(dir_.file("missing.replay")), 2);
}

}  // namespace
}  // namespace playtest
