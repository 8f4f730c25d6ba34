#pragma once

#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace platform {
class AdPresentation;
class AdService;
}  // namespace platform

namespace vantile {

// How the desktop program presents the advertising stand-in's ads: over the running scene,
// a full-screen stand-in advertisement (a picture, the purpose, a countdown and a close
// button named "ad_close") that swallows every touch below it. It closes when the player
// presses close (the service then closes the ad) or when the ad's time runs out; it goes
// when the service says the ad closed. Once a frame it also moves the service's time to the
// engine's clock (platform::AdService::advanceTo). Main thread.
class AdOverlay {
public:
    static constexpr const char* kNodeName = "ad_overlay";
    static constexpr const char* kCloseName = "ad_close";
    static constexpr int kDepth = 1000000;  // over every popup

    explicit AdOverlay(platform::AdService& service);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Runs step() every frame from the director's scheduler.
    void start();
    // One frame: the service's time, then the ad on show.
    void step();

    [[nodiscard]] bool isShowing() const { return shown_ != nullptr; }

private:
    void build();
    void remove();
    void refresh();

    platform::AdService& service_;
    std::shared_ptr<platform::AdPresentation> shown_;
    engine::RefPtr<engine::Node> root_;
    engine::Label* countdown_ = nullptr;
    int secondsShown_ = -1;
    bool started_ = false;
};

}  // namespace vantile
