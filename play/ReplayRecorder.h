#pragma once
// Records one play as it happens: the game scene starts it when the level is set up, adds
// every input it accepts, and finishes it when the play ends (won, lost, left). Finishing
// writes the record into the replays folder; a lost play that goes on with extra moves is
// finished again later and replaces its file. A recorder that is switched off (a replay being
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
    // Adds an accepted input (its time is the play's clock).
    void add(const ReplayInput& input);
    // Sets the outcome and writes the file (when writing is on). True when written or off.
    bool finish(double endTime, const ReplayOutcome& outcome);

    // Whether finish() writes files (on by default).
    void setWriting(bool on) { writing_ = on; }
    [[nodiscard]] bool writing() const { return writing_; }
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] const ReplayRecord& record() const { return record_; }
    // The file name given at the first write ("" before).
    [[nodiscard]] const std::string& fileName() const { return fileName_; }

private:
    ReplayStore store_;
    ReplayRecord record_;
    std::string fileName_;
    bool writing_ = true;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace vantile
