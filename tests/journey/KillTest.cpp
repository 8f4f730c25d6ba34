// Restart safety of a real session: the journey is stopped with SIGKILL at random moments
// (seeded) and the program started again on the same data folder. Right before each kill the
// process is frozen (SIGSTOP) and the profile on disk read: a write in progress would show
// there as a torn file. After the kill the game must start (status 0, its result line ok) and
// keep everything that was saved: levels won and their scores, boosters, lives, daily claims,
// badges, the accepted terms. Only the play in progress may be lost.
//
// VANTILE_KILLS (default 50, 20 under the sanitizers) and VANTILE_KILL_SEED (default 1) set the
// number of kills and the seed, for longer runs outside the test suite.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Sanitized.h"
#include "engine/testing/TempDir.h"
#include "tests/journey/Profile.h"
#include "tests/journey/Run.h"

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

std::vector<std::string> args(const std::string& data) {
    return {"--headless", "--size", "225x398", "--seed", "3", "--data-dir", data};
}

// The start after a kill, whatever the journey had reached: the splash's play button leads to
// the terms, level 1 or the map, and the game runs there for a while.
const char* const kRestart = R"(wait-for splash_play_button 40
tap-node splash_play_button
wait 3
quit
)";

struct KillResult {
    double at = 0;  // seconds after the start
    bool restarted = false;
    std::string failure;  // empty when everything held
};

// One kill: the journey on a fresh data folder, frozen and killed `at` seconds in, then the
// program started again on the same folder.
KillResult killOnce(const std::string& folder, double at) {
    KillResult k;
    k.at = at;
    const std::string data = folder + "/data";
    journey::Running r = journey::start(folder, "killed", args(data));
    if (r.pid <= 0) {
        k.failure = "the program did not start";
        return k;
    }
    usleep(static_cast<useconds_t>(at * 1e6));
    kill(r.pid, SIGSTOP);
    const journey::Profile saved = journey::readProfile(data);
    kill(r.pid, SIGKILL);
    const journey::Outcome killed = journey::finish(r);
    if (saved.present && !saved.whole) {
        k.failure = "a torn profile on disk at the kill";
        return k;
    }
    if (killed.signal != SIGKILL) {
        // It ended before the kill: the journey was shorter than the moment.
        if (killed.status != 0) k.failure = "the journey failed: " + killed.err;
        return k;
    }

    const std::string restart = folder + "/restart.script";
    FILE* f = std::fopen(restart.c_str(), "w");
    if (f != nullptr) {
        std::fputs(kRestart, f);
        std::fclose(f);
    }
    std::vector<std::string> againArgs = args(data);
    againArgs.push_back("--script");
    againArgs.push_back(restart);
    const journey::Outcome again = journey::run(folder, "again", againArgs);
    k.restarted = true;
    if (again.status != 0 || again.out.find("\"ok\": true") == std::string::npos) {
        k.failure = "the game did not start again (status " + std::to_string(again.status) +
                    "): " + again.out + again.err.substr(0, 400);
        return k;
    }
    std::string why;
    // A restart that lands in level 1 (the kill came before it was won) starts that play
    // again, which takes its life.
    const int spent = again.out.find("\"scene\": \"GameScene\"") != std::string::npos ? 1 : 0;
    if (!journey::keeps(saved, journey::readProfile(data), spent, why)) {
        k.failure = "after the restart: " + why;
    }
    return k;
}

TEST(KillTest, TheGameStartsAgainAfterEveryKillAndKeepsWhatWasSaved) {
    engine::testing::TempDir dir("vantile-kill");
    // The journey's length on this machine, so that the moments spread over all of it.
    const std::string reference = dir.path() + "/reference";
    std::filesystem::create_directories(reference);
    const journey::Outcome whole = journey::run(reference, "whole", args(reference + "/data"));
    ASSERT_EQ(whole.status, 0) << whole.err;
    const double length = whole.seconds;

    // Fifty in the Release build; under the sanitizers, where each start takes ten times as
    // long, twenty (the profile's writes are the same code in both).
    const int kills = envInt("VANTILE_KILLS", engine::testing::kSanitized ? 20 : 50);
    std::mt19937 random(static_cast<uint32_t>(envInt("VANTILE_KILL_SEED", 1)));
    std::uniform_real_distribution<double> moment(0.0, length);
    std::vector<double> moments(static_cast<size_t>(kills));
    for (double& m : moments) m = moment(random);

    // A few at a time, each in a folder of its own.
    std::vector<KillResult> results(moments.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned parallel = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u);
    for (unsigned w = 0; w < parallel; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < moments.size(); i = next++) {
                const std::string folder = dir.path() + "/kill-" + std::to_string(i);
                std::filesystem::create_directories(folder);
                results[i] = killOnce(folder, moments[i]);
                // A journey that ended before its moment (the reference run was slowed by a
                // busy machine) is tried again earlier, in a fresh folder, so that every kill
                // lands inside a running journey.
                for (double at = moments[i] / 2;
                     !results[i].restarted && results[i].failure.empty() && at > 0.05; at /= 2) {
                    std::error_code ec;
                    std::filesystem::remove_all(folder, ec);
                    std::filesystem::create_directories(folder);
                    results[i] = killOnce(folder, at);
                }
                std::error_code ec;
                if (results[i].failure.empty()) std::filesystem::remove_all(folder, ec);
            }
        });
    }
    for (std::thread& t : workers) t.join();

    int restarted = 0;
    for (const KillResult& k : results) {
        restarted += k.restarted ? 1 : 0;
        EXPECT_TRUE(k.failure.empty()) << "killed at " << k.at << " s: " << k.failure;
    }
    // Nearly every moment falls inside the journey (a loaded machine may stretch it).
    EXPECT_GE(restarted, kills * 9 / 10);
    std::printf(
        "kill: %d kills over a %.2f s journey, %d restarted, %zu failures\n", kills, length,
        restarted,
        static_cast<size_t>(std::count_if(results.begin(), results.end(),
                                          [](const KillResult& k) { return !k.failure.empty(); })));
}

}  // namespace
