// Crash reporting: the loader's failures (crash reporting off, one line, the game goes on),
// its one-time start, and a child that crashes with the library loaded leaving one complete
// report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/CrashReporting.h"
#include "engine/core/Director.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

// These tests check the loader at three levels: a CrashReporting object alone, the application
// launched in this process, and a separate program that really dies. The first two read their
// results from captured log lines and isOn(). A real crash would take the test program with it, so
// runChild() starts the child program, waits for it and returns its raw wait status. The crash
// tests then compare that status with what lies in the child's data folder.
extern char** environ;

namespace vantile {
namespace {

TEST(CrashReportingTest, AMissingLibraryOrEntryPointTurnsItOffWithOneLine) {
    struct Case {
        const char* name;
        std::string path;
        const char* line;
    };
    // libm.so.6 is a real library that the system loader finds by name, so that case gets past
    // opening and fails at the entry point lookup instead.
    const Case cases[] = {
        {"no file", "/nonexistent/libvantile-crash.so", "no crash library"},
        {"no path", "", "no crash library"},
        {"no entry points", "libm.so.6", "no entry point external_api_initialize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture log;
        CrashReporting crash;
        EXPECT_FALSE(crash.initialize(c.path));
        EXPECT_FALSE(crash.isOn());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.line), std::string::npos) << log.lines()[0];
        crash.log("nobody hears this");  // off: a no-op
    }
}

TEST(CrashReportingTest, OnlyTheFirstStartCounts) {
    engine::testing::LogCapture log;
    CrashReporting crash;
    EXPECT_FALSE(crash.initialize("/nonexistent/libvantile-crash.so"));
    // This path does load, as the second object below shows, so false here can only be the kept
    // result of the first call. That result belongs to the object and not to the process.
    EXPECT_FALSE(crash.initialize(VANTILE_CRASH_LIBRARY)) << "the first result stays";
    EXPECT_EQ(log.lines().size(), 1u);

    CrashReporting other;
    EXPECT_TRUE(other.initialize(VANTILE_CRASH_LIBRARY));
    EXPECT_TRUE(other.isOn());
}

// Without the library the game starts and says so once.
TEST_F(AppTest, WithoutTheCrashLibraryTheGameStartsAndLogsOnce) {
    launch("/nonexistent/libvantile-crash.so");
    EXPECT_EQ(log_.count("CRASH:"), 1);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_FALSE(app_->crashReporting().isOn());
}

// A crash library named by the services setting must be an absolute path.
TEST_F(AppTest, TheSettingMayNameAnotherCrashLibraryByItsFullPath) {
    setting(R"({"crashLibrary": "libvantile-crash.so"})");
    launch("/nonexistent/libvantile-crash.so");
    EXPECT_EQ(log_.count("not an absolute path"), 1);
    EXPECT_FALSE(app_->crashReporting().isOn());
}

struct Child {
    int status = 0;
};

// Returns the status as waitpid() encodes it, or -1 if the child could not be started. WIFSIGNALED
// is false for -1, so the callers' first assertion stops there.
Child runChild(const std::string& library, const std::string& dir, const std::string& mode) {
    std::vector<std::string> args = {VANTILE_CRASH_CHILD, library, dir, mode};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The sanitizers keep their hands off the signals: the child dies of them as a player's
    // game would.
    std::vector<std::string> env = {
        "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:"
        "detect_leaks=0",
        "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Child child;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child.status = -1;
    } else {
        waitpid(pid, &child.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(CrashChildTest, ACrashLeavesOneCompleteReport) {
    struct Case {
        const char* mode;
        int signal;
        const char* name;
    };
    // The overflow case has no stack left on its thread when SIGSEGV arrives, so a report can only
    // be written by a handler running on a separate signal stack.
    const Case cases[] = {{"segv", SIGSEGV, "SIGSEGV"},
                          {"abort", SIGABRT, "SIGABRT"},
                          {"overflow-thread", SIGSEGV, "SIGSEGV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new folder for each mode keeps the count of exactly one report valid.
        engine::testing::TempDir dir("vantile-crash");
        Child child = runChild(VANTILE_CRASH_LIBRARY, dir.path(), c.mode);
        // A child that exits by itself fails here. Its exit code sits in the high byte: 66, for a
        // mode it doesn't know, is printed as 16896.
        ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
        EXPECT_EQ(WTERMSIG(child.status), c.signal) << "the signal took its course";

        std::vector<std::filesystem::path> reports;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("crashes"))) {
            reports.push_back(e.path());
        }
        ASSERT_EQ(reports.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(reports[0].filename().string().rfind("crash-", 0), 0u);
        const std::string report = readAll(reports[0]);
        for (const std::string& part :
             {std::string("vantile crash report\n"), std::string("version: ") + VANTILE_VERSION,
              std::string("signal: ") + std::to_string(c.signal) + " " + c.name,
              std::string("backtrace:\n  #0 0x"), std::string("memory map:\n"),
              std::string("app_crash_child"), std::string("last log lines:\n"),
              std::string("CHILD: the last line before the crash")}) {
            EXPECT_NE(report.find(part), std::string::npos) << "missing: " << part;
        }
        const std::string end = "end of report\n";
        // On a shorter report the unsigned subtraction below would wrap around and substr() would
        // throw.
        ASSERT_GE(report.size(), end.size());
        EXPECT_EQ(report.substr(report.size() - end.size()), end) << "complete";
        EXPECT_LT(report.find("CHILD: a line before"), report.find("CHILD: the last line"))
            << "the log lines keep their order";
    }
}

TEST(CrashChildTest, WithoutTheLibraryACrashLeavesNoReport) {
    engine::testing::TempDir dir("vantile-crash");
    Child child = runChild("/nonexistent/libvantile-crash.so", dir.path(), "abort");
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dir.file("crashes")));
}

}  // namespace
}  // namespace vantile
