// Time from starting the vantile process to its first frame, and its peak memory then.
//
// Each iteration starts the program with a script that quits at once: the script only starts
// after the first frame is shown, so the process ends right after it. Measured: the wall time
// from spawning to the end of the process (process start, launch, the first frame, and a
// quick exit), the program's own time from main() to the end of its first frame
// ("first_frame_ms", from its JSON line), and the peak resident memory of the process
// ("peak_mb", from the kernel's accounting of the child). The data folder is kept between
// iterations, so these are returning players' starts (the first, warm-up run makes it).
//
//   bench_app                          headless
//   xvfb-run -a bench_app              also the window (needs a display)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"

extern char** environ;

namespace {

struct Start {
    bool ok = false;
    double wallMs = 0;
    double firstFrameMs = 0;  // the program's own figure
    double peakMb = 0;
};

double field(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::atof(json.c_str() + at + key.size() + 4);
}

Start startOnce(const engine::testing::TempDir& dir, bool headless) {
    std::vector<std::string> args = {VANTILE_PROGRAM, "--data-dir", dir.file("data"), "--script",
                                     dir.file("quit.script")};
    if (headless) args.emplace_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir.file("out.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Start s;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        s.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        s.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::stringstream json;
    json << in.rdbuf();
    s.firstFrameMs = field(json.str(), "firstFrameMs");
    return s;
}

void startToFirstFrame(benchmark::State& state, bool headless) {
    if (!headless && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run for the window");
        return;
    }
    engine::testing::TempDir dir("vantile-bench-app");
    dir.write("quit.script", "quit\n");
    if (!startOnce(dir, headless).ok) {  // warm-up: makes the player's data
        state.SkipWithError("the program did not run");
        return;
    }
    double firstFrame = 0, peak = 0;
    for (auto _ : state) {
        Start s = startOnce(dir, headless);
        if (!s.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(s.wallMs / 1000.0);
        firstFrame += s.firstFrameMs;
        peak = std::max(peak, s.peakMb);
    }
    state.counters["first_frame_ms"] =
        benchmark::Counter(firstFrame / static_cast<double>(state.iterations()));
    state.counters["peak_mb"] = benchmark::Counter(peak);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    startToFirstFrame(state, true);
}
void BM_StartToFirstFrameWindow(benchmark::State& state) {
    startToFirstFrame(state, false);
}

BENCHMARK(BM_StartToFirstFrameHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_StartToFirstFrameWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
