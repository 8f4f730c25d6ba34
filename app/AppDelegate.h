#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/FirstScene.h"
#include "app/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace platform {
class AdService;
class DesktopServices;
}  // namespace platform

namespace vantile {

class AdOverlay;
class CrashReporting;
class KeyRouter;

// The game's application object. At launch it sets the frame interval, the design space
// with show-all and the content scale factor for the frame, starts the desktop stand-ins for
// the outside services (activity, analytics, advertising, crash reporting, remote
// configuration), loads the configuration and the player's profile, and runs the splash.
// Going to the background stops the frame loop and pauses every sound; coming back resumes
// both; nothing is written then (the profile is saved after every change). Due
// notifications are handed out at launch and every minute.
class AppDelegate : public engine::Application {
public:
    // What the program decided before launching.
    struct Setup {
        std::string writablePath;         // the player's data folder (it exists)
        std::string servicesFile;         // the services setting; "" = the folder's services.json
        std::string crashLibrary;         // the crash library unless the setting names another
        CrashReporting* crash = nullptr;  // the loader to use; nullptr = the process's
        bool levelFile = false;  // --level: the first scene is the level file's goals popup
    };

    // The steps of the launch, in the order they run (tests read them back).
    enum class LaunchStep {
        FrameInterval,
        DesignResolution,
        ContentScale,
        Services,
        Analytics,
        Ads,
        CrashReporting,
        RemoteConfig,
        Config,
        Profile,
        Notifications,
        FirstScene,
    };

    static constexpr const char* kWindowTitle = "vantile";
    static constexpr const char* kDataFolderName = "vantile";
    static constexpr float kNotificationInterval = 60.0f;  // seconds between deliveries

    // The engine's options for this program: design space, title, data folder.
    [[nodiscard]] static engine::ApplicationOptions options();
    // The drawing surface the game asks for (applySurfaceAttributes hands it to the video
    // system before the window opens).
    [[nodiscard]] static SurfaceAttributes surfaceAttributes() { return SurfaceAttributes{}; }

    explicit AppDelegate(Setup setup);
    // Ends the scenes, the audio engine and the services, in that order.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    [[nodiscard]] const std::vector<LaunchStep>& launchSteps() const { return steps_; }
    [[nodiscard]] platform::DesktopServices* services() const { return services_.get(); }
    [[nodiscard]] platform::AdService* ads() const { return ads_.get(); }
    [[nodiscard]] AdOverlay* adOverlay() const { return overlay_.get(); }
    [[nodiscard]] CrashReporting& crashReporting() const { return *crash_; }

private:
    // The routes between the screens, built once before the first screen; every scene keeps
    // a reference into them, so they live as long as the program.
    Routes routes_;
    void startCrashReporting();
    void deliverNotifications();

    Setup setup_;
    CrashReporting* crash_;
    std::vector<LaunchStep> steps_;
    std::unique_ptr<platform::DesktopServices> services_;
    std::unique_ptr<platform::AdService> ads_;
    std::unique_ptr<AdOverlay> overlay_;
    std::unique_ptr<KeyRouter> keys_;  // Escape as every screen's back key
    engine::LogHook previousLogHook_;  // put back when this object goes
    bool logHookSet_ = false;
    bool launched_ = false;
};

}  // namespace vantile
