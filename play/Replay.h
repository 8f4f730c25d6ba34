#pragma once
// The record of one play of a level, and its text form.
//
// Every play is recorded: which level (number and the digest of its file), the seeds that
// make it repeat (the board's, from the level file, and the engine's shared generator's,
// drawn when the play starts), the booster stock it started with, every input the scene
// accepted with its time on the play's clock, and how the play ended. A replay is that
// record played again through the real scene (ReplayPlayer.h).
//
// The text form, one item per line, words separated by one space:
//
//     vantile replay 1
//     level 7
//     digest 9e107d9d372bb6826bd81d3542a419d6
//     board_seed 1007
//     engine_seed 3735928559
//     boosters 1 3 3 3 3            activated, then rocket gun bomb dynamite counts
//     input 2.350 swap 3 4 3 5      seconds on the play's clock, then the input
//     input 4.100 booster rocket
//     input 5.000 apply 4 6
//     end_time 31.200
//     outcome won 1234 3 5          won|lost|left, score, stars, moves left
//     end 3                         the number of input lines: a file without it is cut short
//
// Versioning: the first line names the format. A reader refuses a newer format (it cannot
// know what the new lines mean) and reads every older one it knows; a change that alters
// the meaning of a line makes a new format number.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Coords.h"
#include "board/Level.h"

namespace vantile {

// What the player did. Each kind is one entry point of the game scene.
enum class ReplayInputKind {
    Swap,                 // an accepted stroke: from a to b
    Booster,              // a booster button tapped (arms, disarms or switches): name
    Apply,                // the armed booster applied to a cell: a
    Disarm,               // the armed booster touched off the board and put down
    SkipTutorial,         // the swap tutorial's skip item
    SkipBoosterTutorial,  // the booster tutorial's skip item
    Home,                 // the home button while the level is played
    Reward,               // a booster earned through its plus button: name
    ExtraMoves,           // moves given back after a lost play (rewarded video): count
};

// The text word of an input kind ("swap", "booster", ...).
[[nodiscard]] const char* replayInputWord(ReplayInputKind kind);

// One accepted input.
struct ReplayInput {
    double time = 0;  // seconds on the play's clock (0 = the scene's first frame)
    ReplayInputKind kind = ReplayInputKind::Swap;
    Coords a;          // Swap: from; Apply: the cell
    Coords b;          // Swap: to
    std::string name;  // Booster, Reward: "rocket", "gun", "bomb" or "dynamite"
    int count = 0;     // ExtraMoves
    bool operator==(const ReplayInput&) const = default;
};

// How a play ended.
enum class PlayEnd {
    Won,
    Lost,
    Left,  // the player went back to the map before the end
};

// The text word of an end ("won", "lost", "left").
[[nodiscard]] const char* playEndWord(PlayEnd end);

// What a play came to: compared between a record and its replay.
struct ReplayOutcome {
    PlayEnd end = PlayEnd::Left;
    int score = 0;
    int stars = 0;  // 0 unless won
    int movesLeft = 0;
    bool operator==(const ReplayOutcome&) const = default;
};

// The booster stock a play started with: whether boosters were activated, and the counts
// of "rocket", "gun", "bomb", "dynamite" in this order.
struct BoosterStock {
    bool activated = false;
    int counts[4] = {0, 0, 0, 0};
    bool operator==(const BoosterStock&) const = default;
};

// One recorded play.
struct ReplayRecord {
    static constexpr int kFormat = 1;  // the format this code writes

    int format = kFormat;
    int level = 0;       // level number, 1-based (the level index + 1)
    std::string digest;  // MD5 hex of the level file, as Level::hash holds it
    int32_t boardSeed = 0;
    uint32_t engineSeed = 0;
    BoosterStock boosters;
    std::vector<ReplayInput> inputs;  // in the order they were accepted
    double endTime = 0;               // the play's clock when it ended
    ReplayOutcome outcome;
    bool operator==(const ReplayRecord&) const = default;
};

// Why a replay text was refused.
enum class ReplayError {
    None,
    NotAReplay,   // the first line is not a replay header
    NewerFormat,  // written by a newer game
    Truncated,    // the end line is missing or counts other inputs than the file holds
    Malformed,    // a line that cannot be read
    OtherLevel,   // the level file it was recorded on is not the one this game has
};

// The result of reading a replay, with a one-line reason for a refusal.
struct ReplayReadResult {
    ReplayError error = ReplayError::None;
    int line = 0;        // 1-based line of the fault, 0 when none
    std::string reason;  // short English text, "" when read

    [[nodiscard]] bool ok() const { return error == ReplayError::None; }
};

// The text of a record (as described at the top of this file).
[[nodiscard]] std::string writeReplayText(const ReplayRecord& record);

// Reads the text of a record into `record`. A refusal leaves `record` in an unspecified
// state and says why. Never throws; the work is bounded by the text's length.
[[nodiscard]] ReplayReadResult readReplayText(std::string_view text, ReplayRecord& record);

// Checks that the record was made on the level file the game has now: the level number
// exists (the index wraps around the list, as the game scene plays it) and the digest and
// board seed agree. OtherLevel with a reason otherwise.
[[nodiscard]] ReplayReadResult checkReplayLevel(const ReplayRecord& record,
                                                const std::vector<Level>& levels);

}  // namespace vantile
