/*
 * Checks how plays are stored as files and read back: names are reserved, records written into a
 * `replays` folder, old ones pruned, and files loaded again by path. Each test points the shared
 * writable path at its own temporary folder. Numbering and listing follow what lies in that
 * folder, so a fresh ReplayStore sees the files an earlier one wrote. The last test takes the same
 * path through ReplayRecorder, which has to be started before it takes inputs and writes its file
 * only when finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "play/ReplayRecorder.h"
#include "play/ReplayStore.h"

namespace vantile {
namespace {

namespace fs = std::filesystem;

class ReplayStoreTest : public ::testing::Test {
protected:
    // FileUtils is a single shared instance, so this path holds for every store a test makes and
    // for the files a recorder writes; it outlives the fixture, hence the reset in TearDown.
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(dir_.path()); }
    void TearDown() override { engine::FileUtils::getInstance()->setWritablePath(""); }

    static ReplayRecord record(int level, int score) {
        ReplayRecord r;
        r.level = level;
        // The text form takes a digest only as 32 lowercase hex digits, so this filler has to keep
        // that length to be read back.
        r.digest = std::string(32, 'a');
        r.outcome = ReplayOutcome{PlayEnd::Lost, score, 0, 0};
        return r;
    }

    engine::testing::TempDir dir_{"vantile-replays"};
};

TEST_F(ReplayStoreTest, APlayIsWrittenIntoReplaysAndReadBack) {
    ReplayStore store;
    const std::string name = store.reserveName(7);
    EXPECT_EQ(name, "000001-level007.replay");
    ASSERT_TRUE(store.write(name, record(7, 40)));
    EXPECT_EQ(store.pathOf(name), dir_.path() + "/replays/" + name);

    ReplayRecord back;
    ASSERT_TRUE(loadReplayFile(store.pathOf(name), back).ok());
    EXPECT_EQ(back, record(7, 40));
    // Nothing but the replay is left in the folder (no temporary of the atomic write).
    int entries = 0;
    // Counts raw directory entries, because list() passes over names that are not the store's and
    // would hide a leftover file.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.path() + "/replays"))
        ++entries;
    EXPECT_EQ(entries, 1);

    // A name written again is replaced, not a second file made.
    ASSERT_TRUE(store.write(name, record(7, 90)));
    ASSERT_TRUE(loadReplayFile(store.pathOf(name), back).ok());
    EXPECT_EQ(back.outcome.score, 90);
    EXPECT_EQ(store.list().size(), 1u);
    // The sequence runs across levels: level 3 gets 2 because level 7 took 1, and writing the same
    // name twice used up no number.
    EXPECT_EQ(store.reserveName(3), "000002-level003.replay");
}

TEST_F(ReplayStoreTest, OnlyTheLastFiftyAreKeptAndOtherFilesAreLeftAlone) {
    ReplayStore store;
    ASSERT_TRUE(fs::create_directories(dir_.path() + "/replays"));
    dir_.write("replays/notes.txt", "mine");
    // Ends like a replay but has no digits after `level`, so it must be neither counted among the
    // fifty nor pruned.
    dir_.write("replays/0042-levelx.replay", "not one of ours");
    for (int i = 0; i < 53; ++i)
        ASSERT_TRUE(store.write(store.reserveName(1 + i % 3), record(1, i)));

    const std::vector<std::string> names = store.list();
    ASSERT_EQ(names.size(), 50u);
    // 53 writes less 50 kept drops sequences 1 to 3. Sequence 4 was written at i = 3, so its level
    // is 1 + 3 % 3 = 1 and its score 3; the last, at i = 52, has level 1 + 52 % 3 = 2.
    EXPECT_EQ(names.front(), "000004-level001.replay");
    EXPECT_EQ(names.back(), "000053-level002.replay");
    EXPECT_EQ(dir_.read("replays/notes.txt"), "mine");
    EXPECT_EQ(dir_.read("replays/0042-levelx.replay"), "not one of ours");
    ReplayRecord back;
    ASSERT_TRUE(loadReplayFile(store.pathOf(names.front()), back).ok());
    EXPECT_EQ(back.outcome.score, 3);
}

TEST_F(ReplayStoreTest, SequenceNumbersSortAsNumbersPastSixDigits) {
    ReplayStore store;
    ASSERT_TRUE(fs::create_directories(dir_.path() + "/replays"));
    // Empty files are enough here, as reserving, listing and pruning go by the name and not the
    // content.
    dir_.write("replays/999999-level001.replay", "");
    EXPECT_EQ(store.reserveName(1), "1000000-level001.replay");
    dir_.write("replays/1000000-level001.replay", "");
    // Compared as text, "1000000" comes before "999999", so pruning by text order would delete the
    // newest file and keep the older one.
    store.prune(1);
    EXPECT_EQ(store.list(), std::vector<std::string>{"1000000-level001.replay"});
    EXPECT_EQ(ReplayStore::sequenceOf("000012-level007.replay"), 12);
    // In turn: no level digits, no sequence digits, a letter before the sequence, something after
    // the extension, and no dash between the two parts.
    for (const char* bad : {"12-level.replay", "-level007.replay", "x12-level007.replay",
                            "000012-level007.replay.tmp", "000012level007.replay"})
        EXPECT_EQ(ReplayStore::sequenceOf(bad), -1) << bad;
}

TEST_F(ReplayStoreTest, AFolderThatCannotBeMadeFailsWithOneLine) {
    // A file where the folder should be.
    dir_.write("replays", "a file");
    engine::testing::LogCapture capture;
    ReplayStore store;
    EXPECT_FALSE(store.write(store.reserveName(1), record(1, 1)));
    // One failed write gives exactly one line, so a caller need not log the failure again.
    EXPECT_EQ(capture.count("REPLAY:"), 1);
}

TEST_F(ReplayStoreTest, UnreadableOrHugeFilesAreNotReplays) {
    ReplayRecord back;
    EXPECT_EQ(loadReplayFile(dir_.file("missing.replay"), back).error, ReplayError::NotAReplay);
    EXPECT_EQ(loadReplayFile(dir_.path(), back).error, ReplayError::NotAReplay);
    {
        // The inner block closes the stream, so the file has its full length before it is loaded.
        std::ofstream big(dir_.file("big.replay"), std::ios::binary);
        // Seeking past the end and writing one byte gives a length of 65 MiB plus one without
        // writing the bytes between.
        big.seekp(65ll * 1024 * 1024);
        big.put('\n');
    }
    ReplayReadResult result = loadReplayFile(dir_.file("big.replay"), back);
    EXPECT_EQ(result.error, ReplayError::NotAReplay);
    // The error is the same as for a missing file, so only the reason shows that the size check
    // refused it.
    EXPECT_EQ(result.reason, "too large for a replay");
}

TEST_F(ReplayStoreTest, TheRecorderWritesOnceAtTheEndAndThenRefusesMore) {
    Level level;
    level.hash = std::string(32, 'b');
    level.seed = 77;
    ReplayRecorder recorder;
    recorder.add(ReplayInput{});  // before start: ignored
    EXPECT_FALSE(recorder.finish(1.0, {})) << "nothing started";
    recorder.start(12, level, 99, BoosterStock{true, {1, 2, 3, 4}});
    ReplayInput swap;
    swap.time = 1.5;
    swap.a = {0, 0};
    swap.b = {1, 0};
    recorder.add(swap);
    EXPECT_EQ(ReplayStore().list().size(), 0u) << "nothing is written before the end";
    ASSERT_TRUE(recorder.finish(4.0, ReplayOutcome{PlayEnd::Lost, 30, 0, 0}));
    const std::string name = recorder.fileName();
    EXPECT_EQ(name, "000001-level012.replay");
    EXPECT_EQ(recorder.writes(), 1);

    ReplayRecord back;
    ASSERT_TRUE(loadReplayFile(ReplayStore().pathOf(name), back).ok());
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.digest, level.hash);
    EXPECT_EQ(back.boardSeed, 77);
    EXPECT_EQ(back.engineSeed, 99u);
    EXPECT_EQ(back.boosters, (BoosterStock{true, {1, 2, 3, 4}}));
    EXPECT_EQ(back.inputs, std::vector<ReplayInput>{swap});
    EXPECT_EQ(back.endTime, 4.0);

    // The record is closed: a later input and a second end change nothing, each with a line.
    {
        engine::testing::LogCapture log;
        ReplayInput more;
        more.time = 6.0;
        more.kind = ReplayInputKind::ExtraMoves;
        more.count = 7;
        recorder.add(more);
        EXPECT_FALSE(recorder.finish(9.0, ReplayOutcome{PlayEnd::Won, 130, 2, 4}));
        EXPECT_EQ(log.count("PLAY: a extra_moves input after the play's record was closed"), 1);
        // The line names both ends, the one kept and the one turned away, since the first end
        // stands.
        EXPECT_EQ(log.count("was closed already (lost); not written again as won"), 1);
    }
    EXPECT_EQ(recorder.writes(), 1);
    EXPECT_EQ(recorder.record().outcome.end, PlayEnd::Lost);
    EXPECT_EQ(recorder.record().inputs.size(), 1u);
    ASSERT_TRUE(loadReplayFile(ReplayStore().pathOf(name), back).ok());
    EXPECT_EQ(back.outcome, (ReplayOutcome{PlayEnd::Lost, 30, 0, 0}));
    EXPECT_EQ(back.inputs.size(), 1u);
    EXPECT_EQ(ReplayStore().list().size(), 1u);

    // Started again (the next play), it records and writes a file of its own.
    recorder.start(12, level, 5, {});
    EXPECT_FALSE(recorder.finished());
    // The write count belongs to the current play: start() takes it from 1 back to 0 and reopens
    // the record.
    EXPECT_EQ(recorder.writes(), 0);
    ASSERT_TRUE(recorder.finish(2.0, ReplayOutcome{PlayEnd::Left, 0, 0, 20}));
    EXPECT_EQ(recorder.fileName(), "000002-level012.replay");
    EXPECT_EQ(ReplayStore().list().size(), 2u);

    // A recorder with writing off (a replay being played) leaves the folder alone.
    ReplayRecorder quiet;
    quiet.setWriting(false);
    quiet.start(1, level, 1, {});
    // True means the record was closed, not that a file exists; with writing off, the empty file
    // name tells the difference.
    EXPECT_TRUE(quiet.finish(1.0, {}));
    EXPECT_TRUE(quiet.fileName().empty());
    EXPECT_EQ(quiet.writes(), 0);
    EXPECT_EQ(ReplayStore().list().size(), 2u);
}

}  // namespace
}  // namespace vantile
