// Atomic writes: a writer killed at random moments leaves the old or the new complete file;
// a failed write reports failure and leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/testing/LogCapture.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The tests write through the shared FileUtils object into a temporary directory of their own and
// judge a write by what is on disk afterwards. Where the writer has to die or run short of space,
// a forked child does the writing and the parent waits for it before reading. bigMap supplies
// content that is long enough to be caught half written, and the seed changes the values so that
// two maps give different text.
ValueMap bigMap(int seed) {
    ValueMap map;
    for (int i = 0; i < 3000; ++i)
        map["key" + std::to_string(i)] = Value("value " + std::to_string(i * seed));
    map["seed"] = Value(seed);
    return map;
}

TEST(AtomicWrite, KilledWriterLeavesOldOrNewCompleteFile) {
    enginetest::TempDir dir;
    engine::setLogToStderr(false);
    std::string path = dir.file("context.plist");
    ValueMap a = bigMap(1), b = bigMap(2);
    std::string xmlA, xmlB;
    ASSERT_TRUE(engine::valueToPlistXml(Value(a), xmlA));
    ASSERT_TRUE(engine::valueToPlistXml(Value(b), xmlB));
    ASSERT_NE(xmlA, xmlB);
    // Kill times are spread over a few writes, however fast this machine writes.
    auto started = std::chrono::steady_clock::now();
    // The writes alternate a, b, a, b, so the average covers both contents.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(i % 2 ? b : a, path));
    auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count() /
                    4;
    std::mt19937 rng(12345);
    // The floor of 100 keeps a useful range when a write takes almost no time. With 500
    // microseconds per write the waits run from 0 to 2000.
    std::uniform_int_distribution<long> waitUs(0, std::max<long>(100, perWrite * 4));
    const int rounds = 150;
    int sawA = 0, sawB = 0;
    for (int round = 0; round < rounds; ++round) {
        // Every round starts from a complete a, while the child begins with b. A kill before the
        // first replacement therefore leaves a, and one just after it leaves b.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(a, path));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child can't fall through into the parent's checks or
            // destroy its copy of dir. Only the signal ends it.
            for (int i = 0;; ++i)
                engine::FileUtils::getInstance()->writeValueMapToFile(i % 2 ? a : b, path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(rng)));
        ::kill(child, SIGKILL);
        // Waiting ensures that the writer is gone before the file is read, and reaps the child so
        // that zombies don't pile up over the rounds.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string onDisk = engine::FileUtils::getInstance()->getStringFromFile(path);
        // A byte-for-byte comparison rejects a truncated file as well as a mixture of both
        // contents.
        bool whole = onDisk == xmlA || onDisk == xmlB;
        ASSERT_TRUE(whole) << "round " << round << ": " << onDisk.size() << " bytes on disk";
        (onDisk == xmlA ? sawA : sawB)++;
    }
    engine::setLogToStderr(true);
    // The writer really was interrupted at different points.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

TEST(AtomicWrite, FailedWriteKeepsTheOldFile) {
    enginetest::TempDir dir;
    std::string path = dir.file("keep.plist");
    ValueMap old{{"version", Value(1)}};
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(old, path));
    std::string before = engine::FileUtils::getInstance()->getStringFromFile(path);
    // A child whose file-size limit is tiny cannot write the new content.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit and the signal setting apply to the child alone. With SIGXFSZ at its default
        // action, passing the limit would kill the process before the write could return a
        // failure.
        engine::setLogToStderr(false);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when the write fails, as it should here. _exit skips destructors, so
        // the child doesn't remove the directory the parent still has to inspect.
        bool ok = engine::FileUtils::getInstance()->writeValueMapToFile(bigMap(3), path);
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, so a normal exit is required first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write claimed success";
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), before);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "the temporary file was left behind";
}

TEST(AtomicWrite, WriteOverADirectoryFailsAndLeavesIt) {
    enginetest::TempDir dir;
    // The nested directory makes the target non-empty, so a rename can't replace it, and it shows
    // afterwards whether the contents survived.
    std::filesystem::create_directories(dir.file("taken/inside"));
    engine::testing::LogCapture capture;
    EXPECT_FALSE(engine::FileUtils::getInstance()->writeStringToFile("x", dir.file("taken")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken/inside")));
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->writeStringToFile("x", dir.file("no/such/dir/f")));
    // One line is expected for each of the two failed writes.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(AtomicWrite, LeftoversOfCrashedWritesAreCleanedUp) {
    enginetest::TempDir dir;
    // The unnamed stream closes at the end of the statement, so no later flush can renew the file
    // time that is set back below.
    std::ofstream(dir.file(".context.plist.tmp-abc123")) << "half a file";
    std::ofstream(dir.file(".other.plist.tmp-abc123")) << "someone else's";
    // Left by a run long ago; one written just now may be another running copy's write.
    std::filesystem::last_write_time(
        dir.file(".context.plist.tmp-abc123"),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(dir.file(".context.plist.tmp-now123")) << "being written";
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeStringToFile("new", dir.file("context.plist")));
    EXPECT_FALSE(std::filesystem::exists(dir.file(".context.plist.tmp-abc123")));
    EXPECT_TRUE(std::filesystem::exists(dir.file(".context.plist.tmp-now123")));
    EXPECT_TRUE(std::filesystem::exists(dir.file(".other.plist.tmp-abc123")));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(dir.file("context.plist")),
              "new");
}

}  // namespace
