#include "app/ReplayLaunch.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "play/ReplayPlayer.h"
#include "profile/Config.h"
#include "profile/Context.h"

namespace vantile {

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes ("" when none could be made).
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "vantile-replay-launch-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int runReplayAtLaunch(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err) {
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        err << "REPLAY: cannot make a scratch folder for " << file << "\n";
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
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
    engine::setClock(nullptr);
    files->setWritablePath("");
    return status;
}

}  // namespace vantile
