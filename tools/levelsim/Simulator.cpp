#include "tools/levelsim/Simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "tools/levelfiles/DirectoryLevelFiles.h"
#include "tools/levelsim/Bot.h"

namespace {

// The loader asks for "levels/level_NNN.txt"; the simulator's folder is the
// levels folder itself, so the prefix is dropped before the folder is asked.
class LevelFolderFiles : public LevelFiles {
public:
    explicit LevelFolderFiles(const std::string& dir) : files_(dir) {}
    bool exists(const std::string& path) override { return files_.exists(strip(path)); }
    std::string wholeText(const std::string& path) override {
        return files_.wholeText(strip(path));
    }
    std::string md5Hex(const std::string& path) override { return files_.md5Hex(strip(path)); }

private:
    static std::string strip(const std::string& path) {
        const std::string prefix = "levels/";
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
    DirectoryLevelFiles files_;
};

}  // namespace

bool loadLevelFolder(const std::string& dir, std::vector<Level>& levels, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "levelsim: no level folder at '" + dir + "'";
        return false;
    }
    // Listing the folder tells a folder we may not read from one we may.
    fs::directory_iterator probe(dir, ec);
    if (ec) {
        error = "levelsim: cannot read the level folder '" + dir + "': " + ec.message();
        return false;
    }
    LevelFolderFiles files(dir);
    if (!files.exists(Level::pathOf(1))) {
        error = "levelsim: no level_001.txt in '" + dir + "'";
        return false;
    }
    Level::resetLoaded();
    (void)Level::loadAll(files, 0);
    levels = Level::list;
    if (levels.empty()) {
        error = "levelsim: cannot read level_001.txt in '" + dir + "'";
        return false;
    }
    return true;
}

std::vector<RunResult> playLevel(const Level& level, int runs, int threads, uint64_t userSeed) {
    std::vector<RunResult> results(static_cast<std::size_t>(std::max(runs, 0)));
    std::atomic<int> nextRun{0};
    auto work = [&]() {
        for (int i = nextRun++; i < runs; i = nextRun++) {
            results[static_cast<std::size_t>(i)] = playRun(level, runSeed(level.seed, i, userSeed));
        }
    };
    const int workers = std::clamp(threads, 1, std::max(runs, 1));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

int runSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<Level> levels;
    std::string error;
    if (!loadLevelFolder(options.dir, levels, error)) {
        err << error << '\n';
        return 2;
    }
    const int count = static_cast<int>(levels.size());
    const int first = options.firstLevel;
    const int last = options.lastLevel == 0 ? count : options.lastLevel;
    if (first > count || last > count) {
        err << "levelsim: '" << options.dir << "' has levels 1 to " << count << ", not "
            << (first > count ? first : last) << '\n';
        return 2;
    }
    int threads = options.threads;
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int total = last - first + 1;
    for (int n = first; n <= last; ++n) {
        const Level& level = levels[static_cast<std::size_t>(n - 1)];
        const auto results = playLevel(level, options.runs, threads, options.seed);
        out << toJsonLine(summarise(n, results)) << '\n' << std::flush;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        char line[160];
        std::snprintf(line, sizeof line, "levelsim: level %d done (%d/%d), %d runs, %.2f s\n", n,
                      n - first + 1, total, options.runs, seconds);
        err << line << std::flush;
    }
    return 0;
}
