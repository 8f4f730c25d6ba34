/*
 * Checks the text form of a replay and the match between a replay and its level. One record using
 * every kind of line is written to text, and most tests then cut, replace or remove part of that
 * text and expect the reader to refuse it with a particular error, often with a line number. The
 * good text is thus the shared base: a change to the record or to the written format has to be
 * carried into the literal lines the tests search for. The last test leaves the text aside and
 * compares a record with a list of levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/Replay.h"

namespace vantile {
namespace {

// A record that uses every line and every input kind.
ReplayRecord fullRecord() {
    ReplayRecord r;
    r.level = 7;
    r.digest = "9e107d9d372bb6826bd81d3542a419d6";
    r.boardSeed = -1007;
    // Above the signed 32-bit maximum of 2147483647 but within the unsigned range, so a reader
    // that parsed this seed as signed would fail; the board seed above is negative for the
    // opposite reason.
    r.engineSeed = 4000000000u;
    r.boosters.activated = true;
    r.boosters.counts[0] = 3;
    r.boosters.counts[1] = 0;
    r.boosters.counts[2] = 12;
    r.boosters.counts[3] = 1;
    // The returned reference points into r.inputs and is good only until the next add, whose
    // push_back may move the elements. Fill in an input before adding another.
    auto add = [&r](double t, ReplayInputKind kind) -> ReplayInput& {
        ReplayInput in;
        in.time = t;
        in.kind = kind;
        r.inputs.push_back(in);
        return r.inputs.back();
    };
    ReplayInput& swap = add(1.25, ReplayInputKind::Swap);
    swap.a = {3, 4};
    swap.b = {3, 5};
    add(2.0, ReplayInputKind::SkipTutorial);
    // Shares its time with the input before it: equal times are allowed and keep their order, only
    // a step back is refused.
    add(2.0, ReplayInputKind::SkipBoosterTutorial);
    add(2.5, ReplayInputKind::Booster).name = "rocket";
    add(3.1, ReplayInputKind::Apply).a = {8, 0};
    add(3.5, ReplayInputKind::Booster).name = "dynamite";
    add(3.9, ReplayInputKind::Disarm);
    add(4.0, ReplayInputKind::Reward).name = "gun";
    add(9.0, ReplayInputKind::ExtraMoves).count = 7;
    add(10.0, ReplayInputKind::Home);
    r.endTime = 12.5;
    r.outcome = ReplayOutcome{PlayEnd::Won, 1234, 3, 5};
    return r;
}

TEST(ReplayTextTest, EveryLineAndInputKindReadsBackAsWritten) {
    const ReplayRecord record = fullRecord();
    const std::string text = writeReplayText(record);
    ReplayRecord back;
    ReplayReadResult result = readReplayText(text, back);
    ASSERT_TRUE(result.ok()) << result.reason << " (line " << result.line << ")";
    EXPECT_EQ(back, record);
    // And the text form of the read record is the same text.
    EXPECT_EQ(writeReplayText(back), text);
    // The last line carries the number of inputs, ten here, and "end 10\n" is seven characters
    // long, so nothing may follow it.
    EXPECT_EQ(text.rfind("end 10\n"), text.size() - 7);
}

TEST(ReplayTextTest, TimesKeepMillisecondsAndEveryEndReadsBack) {
    for (PlayEnd end : {PlayEnd::Won, PlayEnd::Lost, PlayEnd::Left}) {
        ReplayRecord record = fullRecord();
        record.outcome.end = end;
        record.outcome.stars = end == PlayEnd::Won ? 2 : 0;
        // Written with three decimals this becomes 0.017; cutting off the digits instead of
        // rounding would give 0.016. It stays the earliest input, so the order of times still
        // holds.
        record.inputs[0].time = 0.0166666;
        ReplayRecord back;
        ASSERT_TRUE(readReplayText(writeReplayText(record), back).ok());
        EXPECT_EQ(back.outcome, record.outcome);
        EXPECT_DOUBLE_EQ(back.inputs[0].time, 0.017);
    }
}

// A file cut anywhere is never read as a (shorter) play: every prefix is refused, and once
// the header is complete the reason is that it was cut short.
TEST(ReplayTextTest, EveryCutOfAFileIsRefused) {
    const std::string text = writeReplayText(fullRecord());
    // One past the first newline. A shorter cut leaves the header incomplete, and there the test
    // asks only for a refusal with a reason, not for a certain error.
    const std::size_t headerEnd = text.find('\n') + 1;
    // Runs from the empty text to the text lacking just its final newline, which must count as cut
    // short too.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        ReplayRecord back;
        ReplayReadResult result = readReplayText(std::string_view(text).substr(0, cut), back);
        ASSERT_FALSE(result.ok()) << "a file cut at byte " << cut << " was read";
        if (cut >= headerEnd) {
            EXPECT_EQ(result.error, ReplayError::Truncated)
                << "cut at " << cut << ": " << result.reason;
        }
        EXPECT_FALSE(result.reason.empty());
    }
}

TEST(ReplayTextTest, ANewerFormatIsRefusedAndOlderHeadersAreNotReplays) {
    std::string text = writeReplayText(fullRecord());
    std::string newer = text;
    // Only the first line changes and the body stays valid, so the refusal can come from nothing
    // but the version.
    newer.replace(0, text.find('\n'), "vantile replay 2");
    ReplayRecord back;
    ReplayReadResult result = readReplayText(newer, back);
    EXPECT_EQ(result.error, ReplayError::NewerFormat);
    EXPECT_EQ(result.line, 1);

    for (const char* header : {"", "vantile", "vantile replays 1", "VANTILE REPLAY 1", "hello"}) {
        std::string other = text;
        other.replace(0, text.find('\n'), header);
        EXPECT_EQ(readReplayText(other, back).error, ReplayError::NotAReplay) << header;
    }
}

// One line of a good file replaced by something else: each must be refused as malformed,
// naming the line.
TEST(ReplayTextTest, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        std::string from;  // a line of the good file
        std::string to;    // what it becomes
    };
    const std::vector<Case> cases = {
        {"level 7", "level 0"},
        {"level 7", "level seven"},
        {"digest 9e107d9d372bb6826bd81d3542a419d6", "digest 9E107D9D372BB6826BD81D3542A419D6"},
        {"digest 9e107d9d372bb6826bd81d3542a419d6", "digest 9e10"},
        {"board_seed -1007", "board_seed 99999999999"},
        {"engine_seed 4000000000", "engine_seed -1"},
        {"boosters 1 3 0 12 1", "boosters 2 3 0 12 1"},
        {"boosters 1 3 0 12 1", "boosters 1 3 0 12"},
        {"input 1.250 swap 3 4 3 5", "input 1.250 swap 3 4 4 5"},  // not neighbours
        {"input 1.250 swap 3 4 3 5", "input 1.250 swap 3 8 3 9"},  // outside
        {"input 1.250 swap 3 4 3 5", "input -1.000 swap 3 4 3 5"},
        {"input 1.250 swap 3 4 3 5", "input nan swap 3 4 3 5"},
        {"input 1.250 swap 3 4 3 5", "input 1e400 swap 3 4 3 5"},
        {"input 1.250 swap 3 4 3 5", "input 1.250 jump 3 4"},
        {"input 2.500 booster rocket", "input 2.500 booster hammer"},
        {"input 3.100 apply 8 0", "input 3.100 apply 9 0"},
        {"input 3.900 disarm", "input 3.900 disarm now"},
        {"input 9.000 extra_moves 7", "input 9.000 extra_moves 0"},
        {"input 10.000 home", "input 0.500 home"},  // time goes back
        {"end_time 12.500", "end_time 1.000"},      // before the last input
        {"outcome won 1234 3 5", "outcome won 1234 4 5"},
        {"outcome won 1234 3 5", "outcome draw 1234 3 5"},
        {"level 7", "colour blue"},
        {"engine_seed 4000000000", "board_seed 5"},  // a repeated line
    };
    const std::string good = writeReplayText(fullRecord());
    for (const Case& c : cases) {
        // The newline makes the match reach the end of the line, so a longer line that merely
        // starts the same is not taken. It is left out of the replaced length below and so stays
        // in the text.
        const std::size_t at = good.find(c.from + "\n");
        ASSERT_NE(at, std::string::npos) << c.from;
        std::string text = good;
        text.replace(at, c.from.size(), c.to);
        const int line = 1 + static_cast<int>(std::count(good.begin(), good.begin() + at, '\n'));
        ReplayRecord back;
        ReplayReadResult result = readReplayText(text, back);
        EXPECT_EQ(result.error, ReplayError::Malformed) << c.to << ": " << result.reason;
        // For faults between two lines, such as a time going back, the line reported is the later
        // one that breaks the order.
        EXPECT_EQ(result.line, line) << c.to;
    }
}

TEST(ReplayTextTest, AMissingHeaderLineIsRefused) {
    const std::string good = writeReplayText(fullRecord());
    for (const char* key : {"level ", "digest ", "board_seed ", "engine_seed ", "boosters ",
                            "end_time ", "outcome "}) {
        std::string text = good;
        // The leading newline ties the key to the start of a line; adding 1 steps over it to the
        // key's first character.
        const std::size_t at = text.find(std::string("\n") + key) + 1;
        // Erases the line with its newline, so no blank line is left to cause the refusal: for
        // "level 7\n" that is 8 characters.
        text.erase(at, text.find('\n', at) - at + 1);
        ReplayRecord back;
        EXPECT_FALSE(readReplayText(text, back).ok()) << key;
    }
}

TEST(ReplayTextTest, TheEndLineMustCountTheInputs) {
    std::string text = writeReplayText(fullRecord());
    // One input line dropped from the middle: the count no longer agrees.
    const std::size_t at = text.find("input 2.000 skip_tutorial\n");
    // The remaining times still rise and each line is valid, so only the count of 10 against nine
    // inputs can give it away.
    text.erase(at, std::string("input 2.000 skip_tutorial\n").size());
    ReplayRecord back;
    EXPECT_EQ(readReplayText(text, back).error, ReplayError::Truncated);
}

TEST(ReplayLevelTest, TheLevelFileMustBeTheOneRecorded) {
    Level one;
    one.hash = "00000000000000000000000000000001";
    one.seed = 1001;
    Level two;
    two.hash = "00000000000000000000000000000002";
    two.seed = 1002;
    const std::vector<Level> levels = {one, two};

    ReplayRecord r;
    r.level = 2;
    r.digest = two.hash;
    r.boardSeed = 1002;
    EXPECT_TRUE(checkReplayLevel(r, levels).ok());
    // A level number beyond the list plays the level at index modulo the count, as the
    // scene does: level 4 is index 3, which wraps to the second file.
    r.level = 4;
    EXPECT_TRUE(checkReplayLevel(r, levels).ok());

    r.level = 2;
    // This digest belongs to a level in the list, yet it is refused: the level is picked by
    // number, never looked up by digest.
    r.digest = one.hash;
    ReplayReadResult other = checkReplayLevel(r, levels);
    EXPECT_EQ(other.error, ReplayError::OtherLevel);
    EXPECT_NE(other.reason.find(one.hash), std::string::npos);

    r.digest = two.hash;
    // With the digest right again, a different board seed alone is enough to refuse.
    r.boardSeed = 5;
    EXPECT_EQ(checkReplayLevel(r, levels).error, ReplayError::OtherLevel);
    // With no levels there is no count to wrap the number by, so the empty list has to give an
    // error before any modulo.
    EXPECT_EQ(checkReplayLevel(r, {}).error, ReplayError::OtherLevel);
}

}  // namespace
}  // namespace vantile
