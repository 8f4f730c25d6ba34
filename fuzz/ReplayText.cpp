// The replay reader (play/Replay.h): any text is read or refused with a reason, the work
// bounded by its length. A text that is read must write and read back: the written text reads
// to a record that writes the same text again (times are kept to the millisecond, so the first
// write may round them; nothing else may change), its times still never go back, and the level
// check accepts the record against the level it names and refuses it against another file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Level.h"
#include "fuzz/FuzzSupport.h"
#include "play/Replay.h"
#include "play/ReplayStore.h"

namespace {

bool sameButTimes(vantile::ReplayRecord a, vantile::ReplayRecord b) {
    if (a.inputs.size() != b.inputs.size()) return false;
    if (std::fabs(a.endTime - b.endTime) > 0.0005001) return false;
    a.endTime = b.endTime = 0;
    for (std::size_t i = 0; i < a.inputs.size(); ++i) {
        if (std::fabs(a.inputs[i].time - b.inputs[i].time) > 0.0005001) return false;
        a.inputs[i].time = b.inputs[i].time = 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Through the file, as --replay reads it.
    vantile::ReplayRecord record;
    const vantile::ReplayReadResult read =
        vantile::loadReplayFile(fuzz::writeScratch("play.replay", data, size), record);
    if (!read.ok()) {
        if (read.reason.empty()) fuzz::fail("a refusal without a reason");
        return 0;
    }
    if (!read.reason.empty() || read.line != 0) fuzz::fail("a read text with a refusal's reason");

    const std::string written = vantile::writeReplayText(record);
    vantile::ReplayRecord again;
    if (!vantile::readReplayText(written, again).ok()) fuzz::fail("a written record is refused");
    if (vantile::writeReplayText(again) != written) fuzz::fail("write, read, write differs");
    if (!sameButTimes(record, again)) fuzz::fail("a record changed beyond its times' rounding");
    double last = 0;
    for (const vantile::ReplayInput& input : again.inputs) {
        if (input.time < last) fuzz::fail("rounded input times go back");
        last = input.time;
    }
    if (again.endTime < last) fuzz::fail("the rounded end time comes before an input");

    // The level check, against a list whose entry for the record's level is the file it names,
    // and against one where that file is another.
    std::vector<vantile::Level> levels(3);
    const std::size_t index = static_cast<std::size_t>(record.level - 1) % levels.size();
    levels[index].hash = record.digest;
    levels[index].seed = record.boardSeed;
    if (!vantile::checkReplayLevel(record, levels).ok()) fuzz::fail("its own level is refused");
    levels[index].seed = record.boardSeed ^ 1;
    if (vantile::checkReplayLevel(record, levels).ok())
        fuzz::fail("another board seed is accepted");
    levels[index].seed = record.boardSeed;
    levels[index].hash[0] = levels[index].hash[0] == '0' ? '1' : '0';
    if (vantile::checkReplayLevel(record, levels).ok())
        fuzz::fail("another level file is accepted");
    return 0;
}
