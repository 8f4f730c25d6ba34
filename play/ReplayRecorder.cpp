#include "play/ReplayRecorder.h"

namespace vantile {

void ReplayRecorder::start(int levelNumber, const Level& level, uint32_t engineSeed,
                           const BoosterStock& boosters) {
    record_ = ReplayRecord{};
    record_.level = levelNumber;
    record_.digest = level.hash;
    record_.boardSeed = level.seed;
    record_.engineSeed = engineSeed;
    record_.boosters = boosters;
    fileName_.clear();
    started_ = true;
    finished_ = false;
}

void ReplayRecorder::add(const ReplayInput& input) {
    if (!started_) return;
    record_.inputs.push_back(input);
}

bool ReplayRecorder::finish(double endTime, const ReplayOutcome& outcome) {
    if (!started_) return false;
    record_.endTime = endTime;
    record_.outcome = outcome;
    finished_ = true;
    if (!writing_) return true;
    if (fileName_.empty()) fileName_ = store_.reserveName(record_.level);
    return store_.write(fileName_, record_);
}

}  // namespace vantile
