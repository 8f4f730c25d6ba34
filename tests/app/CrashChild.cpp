// A child process for the crash tests: launches the game's application object headless with
// the crash library given, logs a line, then crashes as asked.
//   app_crash_child LIBRARY DATA_DIR segv|abort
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
    }
    return 66;
}
