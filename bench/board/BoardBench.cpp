// Settled moves per second on headless boards filled from the packaged levels,
// and the time to read, hash and parse every packaged level.
//
// A settled move: swap a candidate, run the whole settle loop, and compute the
// candidate list of the settled board (settle() does the last step itself).
// Boards are rebuilt from their level, outside the timing, when a level's
// move limit is used up or the board gets stuck.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile {

namespace {

// Used when the packaged levels are missing: a plain five-colour board with a
// few blockers, tiles and a walker.
const char* kFallbackLevel =
    "77 30 astronaut mars\n"
    "5 1 1 2 1 3 1 4 1 5 1\n"
    "1 1 30\n"
    "1 2 3 4 5 1 2 3 4\n"
    "2 3 4 5 1 2 3 4 5\n"
    "3 4 22/5 1 2 3 22/4 5 1\n"
    "4 5 1 2 3/34 4 5 1 2\n"
    "5 1 2 3/31 4/31 5 1 2 3\n"
    "1 2 3 4 15 1 2 3 4\n"
    "2 3 4 5 1 2 3 4 5\n"
    "3 4 5 1 2 3 4 5 1\n"
    "4 5 1 2 3 4 5 1 2\n"
    "0\n";

// The packaged levels, or every level of the folder named by the environment
// variable VANTILE_BENCH_LEVELS (level_001.txt, level_002.txt, ... up to the
// first gap), so that a designer's whole set can be measured.
std::vector<Level>& levels() {
    static std::vector<Level> all = [] {
        std::vector<Level> out;
        const char* folder = std::getenv("VANTILE_BENCH_LEVELS");
        if (folder != nullptr && *folder != '\0') {
            DirectoryLevelFiles files(folder);
            char name[32];
            for (int n = 1;; ++n) {
                std::snprintf(name, sizeof name, "level_%03d.txt", n);
                if (!files.exists(name)) break;
                out.emplace_back(files.wholeText(name), files.md5Hex(name));
            }
            std::fprintf(stderr, "BENCH: %zu levels from %s\n", out.size(), folder);
        } else {
            DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
            for (int n = 1; files.exists(Level::pathOf(n)); ++n) {
                out.emplace_back(files.wholeText(Level::pathOf(n)), files.md5Hex(Level::pathOf(n)));
            }
        }
        if (out.empty()) {
            std::fprintf(stderr, "BENCH: no packaged levels, using a built-in level\n");
            out.emplace_back(kFallbackLevel, "");
        }
        return out;
    }();
    return all;
}

struct Game {
    const Level* level = nullptr;
    std::unique_ptr<GenBoard> board;
    CandidateList candidates;
    int movesLeft = 0;

    void start(const Level& l, uint32_t seedOffset) {
        level = &l;
        board = std::make_unique<GenBoard>(&l);
        board->fill(l);
        board->setRandom(board->getRandom() + seedOffset % 1000);
        settle(*board, true, candidates);
        movesLeft = l.moves > 0 ? l.moves : 30;
    }
};

// Settled moves over a list of levels, each played from its start until its
// moves run out, then the next.
void settledMoves(benchmark::State& state, const std::vector<Level>& all) {
    std::mt19937 pick(12345);
    Game game;
    size_t next = 0;
    uint32_t round = 0;
    auto restart = [&] {
        game.start(all[next % all.size()], round++);
        ++next;
    };
    restart();
    int64_t moves = 0;
    int64_t cascades = 0;
    int64_t candidates = 0;
    int64_t shuffles = 0;
    for (auto _ : state) {
        if (game.candidates.empty() || game.movesLeft <= 0) {
            state.PauseTiming();
            restart();
            while (game.candidates.empty()) restart();
            state.ResumeTiming();
        }
        const Candidate& c = game.candidates[pick() % game.candidates.size()];
        game.board->swap(c.first, c.second);
        SettleReport r = settle(*game.board, true, game.candidates);
        --game.movesLeft;
        ++moves;
        cascades += r.matches;
        shuffles += r.shuffles;
        candidates += static_cast<int64_t>(game.candidates.size());
        benchmark::DoNotOptimize(game.candidates.data());
    }
    state.SetItemsProcessed(moves);
    state.counters["cascades/move"] = benchmark::Counter(static_cast<double>(cascades) / moves);
    state.counters["candidates/move"] = benchmark::Counter(static_cast<double>(candidates) / moves);
    state.counters["shuffles/move"] = benchmark::Counter(static_cast<double>(shuffles) / moves);
    state.counters["levels"] = benchmark::Counter(static_cast<double>(all.size()));
}

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_SettledMove(benchmark::State& state) {
    settledMoves(state, levels());
}
BENCHMARK(BM_SettledMove);

// The same on a plain five-colour board with a few blockers, tiles and a walker.
// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_SettledMovePlain(benchmark::State& state) {
    static const std::vector<Level> kPlain = {Level(kFallbackLevel, "")};
    settledMoves(state, kPlain);
}
BENCHMARK(BM_SettledMovePlain);

// The look-ahead step a bot makes per candidate: copy the live board into a
// fresh headless board, swap, settle.
// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_CopyAndPlayAhead(benchmark::State& state) {
    Game game;
    game.start(levels().front(), 0);
    int64_t n = 0;
    for (auto _ : state) {
        const Candidate& c = game.candidates[static_cast<size_t>(n++) % game.candidates.size()];
        GenBoard copy(game.level);
        copyBoard(*game.board, copy);
        copy.swap(c.first, c.second);
        CandidateList list;
        SettleReport r = settle(copy, true, list);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_CopyAndPlayAhead);

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_Candidates(benchmark::State& state) {
    Game game;
    game.start(levels().front(), 0);
    CandidateList list;
    for (auto _ : state) {
        game.board->getCandidates(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_Candidates);

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_MatchNothing(benchmark::State& state) {
    Game game;
    game.start(levels().front(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(game.board->match());
}
BENCHMARK(BM_MatchNothing);

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_DownSettled(benchmark::State& state) {
    Game game;
    game.start(levels().front(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(game.board->down());
}
BENCHMARK(BM_DownSettled);

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_ReadHashParseAllLevels(benchmark::State& state) {
    DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
    int64_t count = 0;
    for (auto _ : state) {
        std::vector<Level> list;
        for (int n = 1; files.exists(Level::pathOf(n)); ++n) {
            std::string path = Level::pathOf(n);
            std::string text = files.wholeText(path);
            std::string hash = files.md5Hex(path);
            list.emplace_back(text, hash);
        }
        count = static_cast<int64_t>(list.size());
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["levels"] = benchmark::Counter(static_cast<double>(count));
}
BENCHMARK(BM_ReadHashParseAllLevels);

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ names
void BM_ParseOnly(benchmark::State& state) {
    DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
    std::vector<std::string> texts;
    for (int n = 1; files.exists(Level::pathOf(n)); ++n)
        texts.push_back(files.wholeText(Level::pathOf(n)));
    if (texts.empty()) texts.emplace_back(kFallbackLevel);
    for (auto _ : state) {
        for (const std::string& t : texts) {
            Level l(t, "");
            benchmark::DoNotOptimize(l.seed);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ParseOnly);

}  // namespace

}  // namespace vantile

BENCHMARK_MAIN();
