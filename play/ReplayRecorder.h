#pragma once
// Records one play as it happens: the game scene starts it when the level is set up, adds
// every input it accepts, and finishes it once, when the play is over for good (won; lost
// and the lose popup left; left). Finishing writes the record into the replays folder; after
// it the record is closed: later inputs and a second finish are refused with one log line
// (a play is one file, written once). A recorder that is switched off (a replay being
// played) keeps the record in memory only.

#include <string>

#include "play/Replay.h"
#include "play/ReplayStore.h"

namespace vantile {

class ReplayRecorder {
public:
    // Starts a new record for the level number (1-based) played from `level`.
    void start(int levelNumber, const Level& level, uint32_t engineSeed,
               const BoosterStock& boosters);
    // Adds an accepted input (its time is the play's clock); ignored before start and after
    // finish.
    void add(const ReplayInput& input);
    // Sets the outcome and writes the file (when writing is on). True when written or off;
    // false before start, when the file cannot be written, and for a second finish (which
    // changes nothing).
    bool finish(double endTime, const ReplayOutcome& outcome);

    // Whether finish() writes files (on by default).
    void setWriting(bool on) { writing_ = on; }
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] const ReplayRecord& record() const { return record_; }
    // The file name given at the write ("" before).
    [[nodiscard]] const std::string& fileName() const { return fileName_; }
    // How many times the record was written (0 or 1).
    [[nodiscard]] int writes() const { return writes_; }

private:
    ReplayStore store_;
    ReplayRecord record_;
    std::string fileName_;
    int writes_ = 0;
    bool writing_ = true;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace vantile
