// A child process for the crash tests: launches the game's application object headless with
// the crash library given, logs a line, then crashes as asked.
//   app_crash_child LIBRARY DATA_DIR segv|abort|overflow-thread
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SignalStack.h"

namespace {

// Recurses until the stack runs out; the frame's bytes are used so that no call is folded away.
volatile int gNoEnd = -1;  // never reached: the stack ends first

int overflow(int depth) {
    if (depth == gNoEnd) return 0;
    volatile char frame[1024];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return overflow(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    engine::AudioEngine::setNoDeviceForTesting(true);
    engine::FileUtils::getInstance()->setWritablePath(argv[2]);
    vantile::AppDelegate::Setup setup;
    setup.writablePath = argv[2];
    setup.crashLibrary = argv[1];
    vantile::AppDelegate app(setup);
    engine::Director::getInstance()->setFrameSize(796, 1408);
    if (!app.applicationDidFinishLaunching()) return 65;
    engine::log("CHILD: a line before the crash");
    engine::log("CHILD: the last line before the crash");
    std::fflush(nullptr);
    if (std::strcmp(argv[3], "segv") == 0) {
        // A store to an address that is never mapped (not null, which the sanitizers catch
        // themselves).
        volatile uintptr_t address = 64;
        *reinterpret_cast<volatile int*>(address) = 1;
    } else if (std::strcmp(argv[3], "abort") == 0) {
        std::abort();
    } else if (std::strcmp(argv[3], "overflow-thread") == 0) {
        // On a thread started as the game starts its own (the advertising, remote-configuration
        // and drawing workers).
        engine::startThread([] { std::exit(overflow(0)); }).join();
    }
    return 66;
}
