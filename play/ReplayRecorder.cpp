/*
 * Keeps one record in memory and moves it through three stages: start() empties and opens it,
 * add() appends to it, finish() closes it and hands it to the store. started_ and finished_ decide
 * which calls count, while writing_ is left alone by start() and so holds across plays.
 */
#include "play/ReplayRecorder.h"

#include "engine/core/Log.h"

namespace vantile {

void ReplayRecorder::start(int levelNumber, const Level& level, uint32_t engineSeed,
                           const BoosterStock& boosters) {
    // Assigning a fresh record drops the inputs and outcome of the play before, even one that was
    // never finished.
    record_ = ReplayRecord{};
    record_.level = levelNumber;
    record_.digest = level.hash;
    record_.boardSeed = level.seed;
    record_.engineSeed = engineSeed;
    record_.boosters = boosters;
    fileName_.clear();
    writes_ = 0;
    started_ = true;
    finished_ = false;
}

void ReplayRecorder::add(const ReplayInput& input) {
    if (!started_) return;
    if (finished_) {
        engine::log(engine::LogLevel::Warn, "PLAY: a %s input after the play's record was closed",
                    replayInputWord(input.kind));
        return;
    }
    record_.inputs.push_back(input);
}

bool ReplayRecorder::finish(double endTime, const ReplayOutcome& outcome) {
    if (!started_) return false;
    if (finished_) {
        engine::log(engine::LogLevel::Warn,
                    "PLAY: the record of this play of level %d was closed already (%s); not "
                    "written again as %s",
                    record_.level, playEndWord(record_.outcome.end), playEndWord(outcome.end));
        return false;
    }
    record_.endTime = endTime;
    record_.outcome = outcome;
    // Closed before the write, so a failed write is not retried by a second finish.
    finished_ = true;
    if (!writing_) return true;
    fileName_ = store_.reserveName(record_.level);
    ++writes_;
    return store_.write(fileName_, record_);
}

}  // namespace vantile
