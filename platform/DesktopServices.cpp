/*
 * Wires the desktop services together at start-up and unhooks them at the end. The setting is
 * loaded first because the activity and the remote configuration are each built from a copy of it.
 */
#include "platform/DesktopServices.h"

#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "platform/detail/Log.h"

namespace platform {

DesktopServices::DesktopServices(const std::string& writableDir, const std::string& settingFile,
                                 std::function<double()> now) {
    std::string dir = writableDir;
    // One trailing slash is dropped, so "/data/" and "/data" both lead to "/data/services.json".
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    const std::string file =
        settingFile.empty() ? dir + "/" + ServicesSetting::kFileName : settingFile;
    setting_ = ServicesSetting::load(file);
    activity_ = std::make_unique<DesktopActivity>(setting_, dir, std::move(now));
    activity_->install(Activity::instance());
    Analytics::instance().setOutputFile(dir + "/" + Analytics::kFileName);
    remoteConfig_ = std::make_unique<RemoteConfig>(setting_.remote);
    globalRemoteConfig = remoteConfig_.get();
    detail::logInfo("PLATFORM: desktop services from %s", file.c_str());
}

DesktopServices::~DesktopServices() {
    // Another instance may have set the global since; its pointer is left alone.
    if (globalRemoteConfig == remoteConfig_.get()) globalRemoteConfig = nullptr;
    // The registered lambdas point into activity_, which is destroyed only after this body, so the
    // registry is emptied first.
    Activity::instance().clear();
    Analytics::instance().setOutputFile("");
}

}  // namespace platform
