// The cost of one profile save: Context::update with 200 scored levels and the
// nine badges claimed, written atomically to a temporary writable folder.
// Reports microseconds per save and the bytes of the file written, and apart
// from it the time of building the dictionary and its XML text alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/testing/TempDir.h"
#include "profile/Context.h"
#include "profile/Scores.h"

namespace vantile {
namespace {

// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ naming
void BM_ContextUpdate(benchmark::State& state) {
    const engine::testing::TempDir dir("vantile-bench-profile");
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::VirtualClock clock(1'700'000'000.0);
    engine::setClock(&clock);
    engine::setLogToStderr(false);

    Context* c = Context::getInstance();
    c->reset();
    c->load();
    for (int level = 0; level < 200; ++level) c->scores[level] = 500 + level * 7;
    for (const Achievement& a : vantile::achievements)
        c->achievements.push_back({a.id, a.grade, 0});
    c->boosters = {{"rocket", 3}, {"gun", 2}, {"bomb", 1}, {"dynamite", 4}};

    for (auto _ : state) {
        bool ok = c->update();
        benchmark::DoNotOptimize(ok);
    }
    const auto bytes = std::filesystem::file_size(Context::filePath());
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.counters["saves_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));

    engine::setClock(nullptr);
    engine::setLogToStderr(true);
    engine::FileUtils::getInstance()->setWritablePath("");
}

BENCHMARK(BM_ContextUpdate)->Unit(benchmark::kMicrosecond);

// The share of a save spent building the dictionary and its XML text, without
// the file system.
// NOLINTNEXTLINE(readability-identifier-naming): Google Benchmark's BM_ naming
void BM_ContextSerialize(benchmark::State& state) {
    Context* c = Context::getInstance();
    c->reset();
    c->userid = "1700000000000-123456789";
    c->lang = "en";
    for (int level = 0; level < 200; ++level) c->scores[level] = 500 + level * 7;
    for (const Achievement& a : vantile::achievements)
        c->achievements.push_back({a.id, a.grade, 0});
    size_t bytes = 0;
    for (auto _ : state) {
        std::string xml;
        bool ok = engine::valueToPlistXml(engine::Value(c->toValueMap()), xml);
        benchmark::DoNotOptimize(ok);
        bytes = xml.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_ContextSerialize)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantile

BENCHMARK_MAIN();
