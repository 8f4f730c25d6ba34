/*
 * Turns a folder of level files into win and score figures by playing the levels on a pool of
 * threads. Loading goes through the shared Level::list and is copied out before a worker starts.
 * The workers take play numbers from one atomic counter and write to result slots fixed in
 * advance, while the calling thread waits for the levels in list order and hands their results to
 * a callback. In runSimulation that callback summarises, prints the JSON line and fills the report
 * rows, so output and report are touched by one thread.
 */
#include "tools/levelsim/Simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "profile/Scores.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"
#include "tools/levelsim/Bot.h"
#include "tools/levelsim/Report.h"

namespace vantile {

namespace {

// Seconds between progress lines while one level is still being played.
constexpr int kProgressSeconds = 5;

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
    // Tests for the prefix at position 0 only: "levels/level_001.txt" becomes "level_001.txt",
    // while a path without the prefix passes through unchanged.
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
    // The error_code overloads keep a folder that cannot be opened from throwing, so the system's
    // reason ends up in the returned message.
    if (ec) {
        error = "levelsim: cannot read the level folder '" + dir + "': " + ec.message();
        return false;
    }
    LevelFolderFiles files(dir);
    if (!files.exists(Level::pathOf(1))) {
        error = "levelsim: no level_001.txt in '" + dir + "'";
        return false;
    }
    // The loader fills the static Level::list, so levels from an earlier call are reset first. The
    // caller gets its own copy, which a later load does not change.
    Level::resetLoaded();
    (void)Level::loadAll(files, 0);
    levels = Level::list;
    // Reached when the first file exists but no level came out of it, hence a different message
    // from the one above.
    if (levels.empty()) {
        error = "levelsim: cannot read level_001.txt in '" + dir + "'";
        return false;
    }
    return true;
}

void playLevels(const std::vector<Level>& levels, int runs, int threads, uint64_t userSeed,
                const std::function<void(std::size_t, const std::vector<RunResult>&)>& done,
                const std::function<void(std::size_t, std::size_t)>& running,
                const std::vector<int>& references, BotStyle style) {
    const std::size_t perLevel = static_cast<std::size_t>(std::max(runs, 0));
    const std::size_t jobs = levels.size() * perLevel;
    // Both tables get their full size before a thread starts. Workers then write to separate
    // elements, and no vector is resized under them.
    std::vector<std::vector<RunResult>> results(levels.size(), std::vector<RunResult>(perLevel));
    std::vector<std::size_t> finished(levels.size(), 0);
    std::mutex lock;
    std::condition_variable progress;
    std::atomic<std::size_t> nextJob{0};

    // Jobs are taken level by level, so the first levels finish first and
    // their lines can be printed while later levels are still being played.
    auto work = [&]() {
        // One counter numbers the plays of all levels. With 100 runs per level, job 250 is run 50
        // of the level at index 2. With zero runs there are no jobs, so the loop body, and with it
        // the division by perLevel, is not reached.
        for (std::size_t job = nextJob++; job < jobs; job = nextJob++) {
            const std::size_t l = job / perLevel;
            const std::size_t run = job % perLevel;
            const Level& level = levels[l];
            const int reference = l < references.size() ? references[l] : 0;
            // The play itself runs without the lock, since the slot belongs to this job alone.
            // Only the count below is shared.
            results[l][run] = playRun(level, runSeed(level.seed, static_cast<int>(run), userSeed),
                                      reference, style);
            std::lock_guard<std::mutex> guard(lock);
            // The count rises after the result is stored, and under the lock, so a full count
            // means that the waiting thread sees every result of the level. A single notify is
            // enough because only the calling thread waits.
            if (++finished[l] == perLevel) progress.notify_one();
        }
    };
    // No more threads than jobs: 8 threads for 3 plays start 3 workers. Without a job one worker
    // still starts and ends at once.
    const std::size_t workers = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(threads, 1)), 1, std::max<std::size_t>(jobs, 1));
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (std::size_t t = 0; t < workers; ++t) pool.emplace_back(work);
    for (std::size_t l = 0; l < levels.size(); ++l) {
        {
            std::unique_lock<std::mutex> guard(lock);
            // A long level reports how far it got every few seconds.
            while (!progress.wait_for(guard, std::chrono::seconds(kProgressSeconds),
                                      [&] { return finished[l] == perLevel; })) {
                // The lock is held during this call, which keeps the count steady but stops
                // workers from recording finished plays. The callback should stay short.
                if (running) running(l, finished[l]);
            }
        }
        // Called after the lock is released, so the workers go on with later levels while this one
        // is summarised and printed.
        done(l, results[l]);
    }
    for (std::thread& t : pool) t.join();
}

std::vector<RunResult> playLevel(const Level& level, int runs, int threads, uint64_t userSeed,
                                 int reference, BotStyle style) {
    std::vector<RunResult> out;
    // A list of one level makes the callback run exactly once. The capture by reference holds
    // because playLevels returns only after that call and after joining its threads.
    playLevels(
        {level}, runs, threads, userSeed,
        [&](std::size_t, const std::vector<RunResult>& results) { out = results; }, {}, {reference},
        style);
    return out;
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
    // A last level of 0 stands for the end of the folder.
    const int last = options.lastLevel == 0 ? count : options.lastLevel;
    if (first > count || last > count) {
        err << "levelsim: '" << options.dir << "' has levels 1 to " << count << ", not "
            << (first > count ? first : last) << '\n';
        return 2;
    }
    int threads = options.threads;
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // asked for.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int total = last - first + 1;
    // Level numbers start at 1 and the end iterator is exclusive: levels 3 to 5 copy indexes 2, 3
    // and 4. From here on index i means level first + i in chosen, references and report alike.
    const std::vector<Level> chosen(levels.begin() + (first - 1), levels.begin() + last);
    for (int n = first; n <= last; ++n) {
        const int moves = levels[static_cast<std::size_t>(n - 1)].moves;
        // Only a warning: the level is still played, with its plays cut at the cap.
        if (moves > kMaxPlayMoves) {
            err << "levelsim: level " << n << " asks for " << moves << " moves; plays stop after "
                << kMaxPlayMoves << '\n';
        }
    }
    auto running = [&](std::size_t i, std::size_t played) {
        err << "levelsim: level " << first + static_cast<int>(i) << ": " << played << "/"
            << options.runs << " runs\n"
            << std::flush;
    };
    // The reference table is read here, on one thread, before the plays start.
    std::vector<int> references;
    for (int n = first; n <= last; ++n) references.push_back(getLevelBestScore(n));
    std::vector<ReportLevel> report;
    // The bots to play with, in the order their lines are printed.
    std::vector<std::pair<BotStyle, std::string>> bots;
    if (options.bot == "both") {
        bots = {{BotStyle::Greedy, "greedy"}, {BotStyle::Weak, "weak"}};
    } else if (options.bot == "weak") {
        bots = {{BotStyle::Weak, "weak"}};
    } else {
        // An empty name also lands here. It plays the greedy bot and later selects the JSON line
        // without the bot keys.
        bots = {{BotStyle::Greedy, options.bot}};
    }
    for (std::size_t b = 0; b < bots.size(); ++b) {
        // Plain names, not a structured binding: the lambda below captures `name`.
        const BotStyle style = bots[b].first;
        const std::string& name = bots[b].second;
        playLevels(
            chosen, options.runs, threads, options.seed,
            [&, b](std::size_t i, const std::vector<RunResult>& results) {
                const int n = first + static_cast<int>(i);
                const LevelSummary summary = summarise(n, results, references[i]);
                // Without --bot the lines stay as they always were.
                out << (name.empty() ? toJsonLine(summary)
                                     : toJsonLine(summary, name, chosen[i].moves))
                    << '\n'
                    << std::flush;
                // The first bot creates the rows. As levels arrive in list order, row i is level
                // i, which lets the second bot of "both" add its summary by index.
                if (b == 0) {
                    ReportLevel entry;
                    entry.summary = summary;
                    entry.moves = chosen[i].moves;
                    entry.mascot = chosen[i].space;
                    entry.planet = chosen[i].background;
                    for (const auto& [kind, wanted] : chosen[i].goals) {
                        if (!entry.goals.empty()) entry.goals += ' ';
                        entry.goals += std::to_string(kind) + "x" + std::to_string(wanted);
                    }
                    report.push_back(entry);
                } else {
                    report[i].weak = summary;
                    report[i].hasWeak = true;
                }
                // Counted from the one start before the first bot, so the second bot's lines
                // include the first bot's time.
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                char line[200];
                std::snprintf(line, sizeof line,
                              "levelsim: level %d done (%d/%d)%s%s, %d runs, %.2f s\n", n,
                              static_cast<int>(i) + 1, total, name.empty() ? "" : ", bot ",
                              name.c_str(), options.runs, seconds);
                err << line << std::flush;
            },
            running, references, style);
    }
    // Goes to err, so that out carries nothing but JSON lines.
    err << "levelsim: " << headlineText(headlineOf(report)) << '\n';
    if (!options.report.empty()) {
        // The JSON lines are already printed by now; a failed report changes the exit status but
        // does not take them back.
        if (!writeReport(options.report, report, error)) {
            err << error << '\n';
            return 2;
        }
        err << "levelsim: report written to " << options.report << "/" << kReportPage << '\n';
    }
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "levelsim: %d levels, %d runs each, %d threads, %.2f s\n", total, options.runs,
                  threads, std::chrono::duration<double>(Clock::now() - start).count());
    err << summary << std::flush;
    return 0;
}

}  // namespace vantile
