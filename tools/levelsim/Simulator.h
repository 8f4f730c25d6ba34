#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/Level.h"
#include "tools/levelsim/Bot.h"
#include "tools/levelsim/SimOptions.h"
#include "tools/levelsim/SimStats.h"

namespace vantile {

// Loads the level files of a folder through the board library's loading loop
// over DirectoryLevelFiles. False, with a one-line reason, when the folder is
// missing or unreadable or holds no level_001.txt.
bool loadLevelFolder(const std::string& dir, std::vector<Level>& levels, std::string& error);

// Plays one level `runs` times on `threads` worker threads, scoring against
// `reference`. Play i is seeded from the level's seed, i and userSeed alone,
// and lands in slot i, so the result does not depend on the number of threads.
[[nodiscard]] std::vector<RunResult> playLevel(const Level& level, int runs, int threads,
                                               uint64_t userSeed, int reference = 0,
                                               BotStyle style = BotStyle::Greedy);

// Plays every level of the list `runs` times on one pool of `threads` worker
// threads and calls `done` on the calling thread for each level in list
// order, as soon as that level and every level before it are finished. While
// a level is still being played, `running` (if set) hears every few seconds
// how many of its plays are done. Level i scores against references[i] (0
// when the list is shorter). `style` picks the player of every play.
void playLevels(const std::vector<Level>& levels, int runs, int threads, uint64_t userSeed,
                const std::function<void(std::size_t, const std::vector<RunResult>&)>& done,
                const std::function<void(std::size_t, std::size_t)>& running = {},
                const std::vector<int>& references = {}, BotStyle style = BotStyle::Greedy);

// The whole tool: loads, plays the chosen levels, prints one JSON line per
// level on `out` and progress lines on `err`, and writes the report when
// options.report is set. With --bot both, every level is played by each bot
// (greedy first) and the report compares their curves. Levels score against the reference table by
// their number. Returns the exit status: 0, or 2 for a folder that cannot be used, levels that are
// not in it or a report folder that cannot be written.
int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantile
