#include "app/AppDelegate.h"

#include <unistd.h>

#include <filesystem>

#include "app/AdOverlay.h"
#include "app/CrashReporting.h"
#include "app/FirstScene.h"
#include "app/KeyRouter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "platform/Ads.h"
#include "platform/DesktopServices.h"
#include "platform/RemoteConfig.h"
#include "profile/Config.h"
#include "profile/Context.h"

#ifndef VANTILE_VERSION
#define VANTILE_VERSION "0"
#endif

namespace vantile {
namespace {

constexpr const char* kNotificationsKey = "app.notifications";

// A named services setting that is missing keeps the defaults; the setting's reader stays
// silent for a missing file (the usual case of the data folder's), so the one line is said
// here. One that cannot be read (a folder, a pipe, a device, too long) the reader reports.
void checkServicesFile(const std::string& named, const std::string& writable) {
    namespace fs = std::filesystem;
    const std::string path =
        named.empty() ? writable + platform::ServicesSetting::kFileName : named;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    if (!exists && !named.empty()) {
        engine::log(engine::LogLevel::Warn, "APP: services setting %s not found, defaults used",
                    path.c_str());
    }
}

}  // namespace

engine::ApplicationOptions AppDelegate::options() {
    engine::ApplicationOptions o;
    o.designSize = kDesignResolutionSize;
    o.resolutionPolicy = engine::ResolutionPolicy::ShowAll;
    o.windowTitle = kWindowTitle;
    o.dataFolderName = kDataFolderName;
    return o;
}

AppDelegate::AppDelegate(Setup setup)
    : Application(options()),
      setup_(std::move(setup)),
      crash_(setup_.crash != nullptr ? setup_.crash : &CrashReporting::process()) {
    if (!setup_.writablePath.empty() && setup_.writablePath.back() != '/')
        setup_.writablePath += '/';
}

AppDelegate::~AppDelegate() {
    auto* director = engine::Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    keys_.reset();
    overlay_.reset();
    // The scenes (and the ad objects they own) go before the services they use.
    director->reset();
    engine::AudioEngine::end();
    if (globalAdService == ads_.get()) globalAdService = nullptr;
    ads_.reset();
    services_.reset();
    if (logHookSet_) engine::setLogHook(previousLogHook_);
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (launched_) return true;  // launching runs once per process
    launched_ = true;
    auto* director = engine::Director::getInstance();

    // The view and its title come from the engine's options (ApplicationOptions): the window
    // backend opened before launching is the game's view.
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    steps_.push_back(LaunchStep::FrameInterval);
    director->setDesignResolutionSize(kDesignResolutionSize.width, kDesignResolutionSize.height,
                                      engine::ResolutionPolicy::ShowAll);
    steps_.push_back(LaunchStep::DesignResolution);
    director->setContentScaleFactor(
        contentScaleFactorForFrameHeight(director->getFrameSize().height));
    steps_.push_back(LaunchStep::ContentScale);

    // What writes cut short by a crash or a power cut left behind in the data folders.
    for (const char* sub : {"", "replays", "crashes"})
        (void)engine::FileUtils::getInstance()->removeStaleTemporaries(setup_.writablePath + sub);

    // The services object: activity, analytics, remote configuration.
    checkServicesFile(setup_.servicesFile, setup_.writablePath);
    services_ = std::make_unique<platform::DesktopServices>(
        setup_.writablePath, setup_.servicesFile, [] { return engine::now(); });
    steps_.push_back(LaunchStep::Services);
    steps_.push_back(LaunchStep::Analytics);  // DesktopServices pointed analytics at its file

    // Advertising: started and not waited for; each ad flow initializes its own ad.
    ads_ = std::make_unique<platform::AdService>(services_->setting().ads, engine::now());
    globalAdService = ads_.get();
    (void)ads_->initialize();
    overlay_ = std::make_unique<AdOverlay>(*ads_);
    overlay_->start();
    steps_.push_back(LaunchStep::Ads);
    // Escape is every screen's back key; it reaches the scenes unless the ad covers them.
    keys_ = std::make_unique<KeyRouter>([this] { return overlay_ && overlay_->isShowing(); });
    keys_->start();

    startCrashReporting();
    steps_.push_back(LaunchStep::CrashReporting);

    // globalRemoteConfig is set by the services object; values are fetched by the splash.
    steps_.push_back(LaunchStep::RemoteConfig);

    Config::load("config.plist");
    steps_.push_back(LaunchStep::Config);
    Context::getInstance()->load();
    steps_.push_back(LaunchStep::Profile);

    deliverNotifications();
    director->getScheduler()->schedule([this](float) { deliverNotifications(); }, this,
                                       kNotificationInterval, false, kNotificationsKey);
    steps_.push_back(LaunchStep::Notifications);

    engine::Scene* first =
        setup_.levelFile ? createLevelFileScene(routes_) : createFirstScene(routes_);
    if (first == nullptr) {
        engine::log(engine::LogLevel::Error, "APP: the first scene could not be built");
        return false;
    }
    director->runWithScene(first);
    steps_.push_back(LaunchStep::FirstScene);
    return true;
}

void AppDelegate::startCrashReporting() {
    // A services setting may name another library: only an absolute path, never one looked
    // up on a search path.
    std::string library = setup_.crashLibrary;
    const std::string& named = services_->setting().crashLibrary;
    if (!named.empty()) {
        if (named.front() == '/') {
            library = named;
        } else {
            engine::log(engine::LogLevel::Warn,
                        "APP: crashLibrary \"%s\" is not an absolute path, ignored", named.c_str());
        }
    }
    if (!crash_->initialize(library)) return;
    const std::string folder = setup_.writablePath + "crashes";
    (void)engine::FileUtils::getInstance()->createDirectory(folder);
    crash_->set("directory", folder);
    crash_->set("version", VANTILE_VERSION);
    // Every log line also goes to the crash library, which keeps the last ones for a report.
    CrashReporting* crash = crash_;
    engine::LogHook previous = engine::getLogHook();
    previousLogHook_ = previous;
    logHookSet_ = true;
    engine::setLogHook([crash, previous](engine::LogLevel level, const std::string& line) {
        crash->log(line);
        if (previous) previous(level, line);
    });
}

void AppDelegate::deliverNotifications() {
    if (services_) services_->activity().deliverDue();
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::resumeAll();
}

}  // namespace vantile
