#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "profile/Context.h"
#include "tests/world/ProfileWorld.h"

namespace vantile::testing {

// Sets TZ for the life of the object (local dates depend on it).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (had_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// A level list of n levels; the planets repeat the words the packaged levels
// use, so every button has a picture.
inline void setLevels(int n) {
    static const char* const kPlanets[] = {"moon", "mars", "ice", "jungle"};
    Level::list.assign(static_cast<size_t>(n), Level{});
    for (int i = 0; i < n; ++i) Level::list[static_cast<size_t>(i)].background = kPlanets[i % 4];
}

// Gives levels 0 .. n-1 a score (the first n levels won).
inline void winLevels(int n, int score = 500) {
    for (int i = 0; i < n; ++i) Context::getInstance()->scores[i] = score;
}

// Names of the analytics events sent so far.
inline std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    for (const auto& e : platform::Analytics::instance().sent()) out.push_back(e.name);
    return out;
}

// Screen names of the "screen_view" events sent so far.
inline std::vector<std::string> screenViewNames() {
    std::vector<std::string> out;
    for (const auto& e : platform::Analytics::instance().sent()) {
        if (e.name != "screen_view") continue;
        if (const auto* v = e.find("screen_name")) out.push_back(std::get<std::string>(*v));
    }
    return out;
}

// The real player context, loaded from a temporary writable folder, on a
// virtual clock that starts at noon UTC of 14 November 2023, with a level list
// of `levels` entries whose planets cycle through the packaged planet words,
// an activity that answers the device language with "en", and analytics kept
// in memory.
class PlayerTest : public ::testing::Test {
public:
    static constexpr double kNoon = 1'699'963'200.0;  // 2023-11-14 12:00:00 UTC

protected:
    void SetUp() override {
        files()->setWritablePath(temp_.path());
        engine::setClock(&clock_);
        engine::setLogToStderr(false);
        platform::Activity::instance().define(
            "getDefaultLanguage", platform::Activity::kStringSig,
            platform::Activity::StringMethod([] { return std::string("en"); }));
        setLevels(12);
        ctx()->load();
        platform::Analytics::instance().clearSent();
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    static Context* ctx() { return Context::getInstance(); }

    // The profile as saved on disk.
    [[nodiscard]] engine::ValueMap saved() const {
        return files()->getValueMapFromFile(temp_.file(Context::kFileName));
    }

    [[nodiscard]] static std::vector<std::string> events() { return eventNames(); }
    [[nodiscard]] static std::vector<std::string> screenViews() { return screenViewNames(); }

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    ScopedTimeZone zone_{"UTC"};
    engine::testing::TempDir temp_{"vantile-ui"};
    engine::VirtualClock clock_{kNoon};
};

}  // namespace vantile::testing
