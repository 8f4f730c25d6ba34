#pragma once
// Plays a recorded play again through the real game scene, as fast as the machine allows, on
// a virtual clock: the scene is made with the record's level and engine seed and the booster
// stock the play started with; each input is given at its recorded time on the play's clock
// (or, when the scene is busy then, as soon as it can take it); the run ends where the record
// ended (won, lost, or left at its end time), and the scene's outcome is compared with the
// record's (at a left record's end, as leaving would have recorded it: GameScene::outcomeAs).
//
// runReplayFile is the whole `vantile --headless --replay FILE`: it refuses a file that is cut
// short, of a newer format or made on another level file with one line and status 2, plays a
// good one without touching the player's profile (the writable folder points into a scratch
// folder meanwhile) and prints the outcome as one JSON line: status 0 when it matches the
// record, 1 when not.

#include <iosfwd>
#include <string>

#include "play/Replay.h"

namespace engine {
class VirtualClock;
}

namespace vantile {

// What one replay came to.
struct ReplayResult {
    bool played = false;     // the scene could be made
    ReplayOutcome outcome;   // the scene's, at the end of the run
    int refused = 0;         // inputs the scene did not take
    double playSeconds = 0;  // the play's clock at the end
    [[nodiscard]] bool matches(const ReplayRecord& record) const {
        return played && outcome == record.outcome;
    }
};

class ReplayPlayer {
public:
    // Seconds of one frame (the director's animation interval by default).
    explicit ReplayPlayer(double frame = 0);

    // Plays the record through a new GameScene, which becomes the director's running scene
    // (replacing what ran). Frames step on `clock`, which must be the engine's clock. The
    // popups of the level are silenced for the run, and nothing is drawn. The levels must be
    // loaded and the record checked against them (checkReplayLevel). Not from inside a frame.
    ReplayResult play(const ReplayRecord& record, engine::VirtualClock& clock);

    // Longest wait (play seconds) for the scene to take an input or reach the record's end.
    static constexpr double kPatience = 120.0;

private:
    void step(engine::VirtualClock& clock, double dt);
    double frame_;
};

// The outcome as one JSON line (without the newline).
[[nodiscard]] std::string replayResultJson(const std::string& file, const ReplayRecord& record,
                                           const ReplayResult& result, double wallSeconds);

// Reads, checks and plays a replay file (see the top of this file); prints the JSON line on
// `out` and a refusal or failure as one line on `err`. Loads the level files when nobody has.
// Returns 0 (the outcome matches), 1 (it does not) or 2 (refused).
int runReplayFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vantile
