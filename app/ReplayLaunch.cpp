/*
 * Plays one replay on scratch surroundings, then resets the director, the clock and the writable
 * path. The folder, virtual clock and silent audio are set up first, then the director's sizes,
 * then configuration and profile, all before runReplayFile starts. Its status is held while the
 * teardown runs and returned last.
 */
#include "app/ReplayLaunch.h"

#include <ostream>

#include "app/ScratchFolder.h"
#include "app/Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "play/ReplayPlayer.h"
#include "profile/Config.h"
#include "profile/Context.h"

namespace vantile {

int runReplayAtLaunch(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err) {
    ScratchFolder scratch("vantile-replay-launch");
    // Returning here needs no teardown, since no shared engine state has been changed yet.
    if (scratch.path().empty()) {
        err << "REPLAY: cannot make a scratch folder for " << file << "\n";
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Must come before Context loads, so that the profile is a fresh one in the scratch folder.
    files->setWritablePath(scratch.path());

    engine::VirtualClock clock;
    engine::setClock(&clock);
    engine::AudioEngine::setNoDeviceForTesting(true);  // no sound device headless

    // What the launch sets before the first scene, for the same frame as a headless run.
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    director->setDesignResolutionSize(kDesignResolutionSize.width, kDesignResolutionSize.height,
                                      engine::ResolutionPolicy::ShowAll);
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->setContentScaleFactor(contentScaleFactorForFrameHeight(static_cast<float>(height)));
    Config::load("config.plist");
    Context::getInstance()->load();  // a first start's profile, in the scratch folder

    const int status = runReplayFile(file, out, err);

    director->reset();
    engine::AudioEngine::end();
    // The clock is a local, so the engine must let go of its address before this function returns.
    engine::setClock(nullptr);
    files->setWritablePath("");
    return status;
}

}  // namespace vantile
