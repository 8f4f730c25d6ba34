/*
 * Stores one hook per purpose and passes a video request to it together with the caller's done
 * callback. With no hook, show answers false before it returns, so a caller must be ready for done
 * to run inside the call.
 */
#include "ui/RewardedVideo.h"

#include <utility>

#include "engine/core/Log.h"

namespace vantile {

namespace {

RewardedVideo::Hook& hookOf(RewardedVideo::Purpose purpose) {
    static RewardedVideo::Hook lives;
    static RewardedVideo::Hook lottery;
    // Anything but Lives falls to the lottery hook, so a further purpose would need its own slot.
    return purpose == RewardedVideo::Purpose::Lives ? lives : lottery;
}

const char* nameOf(RewardedVideo::Purpose purpose) {
    return purpose == RewardedVideo::Purpose::Lives ? "lives" : "lottery";
}

}  // namespace

void RewardedVideo::setHook(Purpose purpose, Hook hook) {
    hookOf(purpose) = std::move(hook);
}

bool RewardedVideo::hasHook(Purpose purpose) {
    return static_cast<bool>(hookOf(purpose));
}

void RewardedVideo::show(Purpose purpose, Done done) {
    // A copy: the hook may replace itself while it runs.
    const Hook hook = hookOf(purpose);
    if (hook) {
        hook(std::move(done));
        return;
    }
    engine::log("ADS: no rewarded video flow for %s yet; not watched", nameOf(purpose));
    if (done) done(false);
}

}  // namespace vantile
