#pragma once

#include <iosfwd>
#include <string>

namespace vantile {

// `vantile --headless --replay FILE`: sets up what a launch sets up for a play (frame interval,
// design space and content scale factor for a frame of width x height pixels, the search
// paths, "config.plist", a profile, the level files) on a scratch writable folder of its own,
// so the player's data folder is neither read nor written, then plays the replay through the
// real game scene on the virtual clock (runReplayFile): one JSON line on `out`, refusals and
// failures as one line on `err`. Returns 0 when the outcome matches the record, 1 when it
// does not, 2 for a refused file (or no scratch folder). The scratch folder is removed.
int runReplayAtLaunch(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err);

}  // namespace vantile
