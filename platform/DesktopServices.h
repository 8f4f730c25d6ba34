#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/DesktopActivity.h"
#include "platform/RemoteConfig.h"
#include "platform/ServicesSetting.h"

namespace platform {

// Everything the desktop program needs to stand in for the outside services, in
// one object that start-up creates and keeps for the life of the process:
// - reads the desktop services setting ("services.json" of the writable
//   directory, or the file given);
// - fills the activity registry with the desktop activity;
// - sends analytics to "analytics.jsonl" of the writable directory;
// - creates the remote-configuration service and makes it globalRemoteConfig.
// Destroying it empties the registry and clears globalRemoteConfig.
class DesktopServices {
public:
    // writableDir: the player's data folder. settingFile: "" for the folder's
    // "services.json". now: the clock of notification due times (the engine's).
    DesktopServices(const std::string& writableDir, const std::string& settingFile,
                    std::function<double()> now);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    [[nodiscard]] const ServicesSetting& setting() const { return setting_; }
    [[nodiscard]] DesktopActivity& activity() { return *activity_; }
    [[nodiscard]] RemoteConfig& remoteConfig() { return *remoteConfig_; }

private:
    ServicesSetting setting_;
    std::unique_ptr<DesktopActivity> activity_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
};

}  // namespace platform
