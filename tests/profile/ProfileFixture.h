#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "profile/Context.h"
#include "tests/world/ProfileWorld.h"

namespace vantile {

// A fresh player context in a temporary writable folder, on a virtual clock,
// with an activity whose methods record what the game asked for.
class ProfileTest : public ::testing::Test {
protected:
    // One request to the device. The cancel methods have only an id, so their text stays empty and
    // their delay 0.
    struct Call {
        std::string method;
        std::string text;
        int delay = 0;
        int id = 0;
        bool operator==(const Call&) const = default;
    };

    // All of this has to be in place before load(), which reads the writable folder and asks the
    // activity for the language.
    void SetUp() override {
        dir_ = temp_.path();
        files()->setWritablePath(dir_);
        files()->addSearchPath(std::string(VANTILE_PROFILE_FIXTURES), true);
        engine::setClock(&clock_);
        engine::setLogToStderr(false);
        installActivity();
        setLevels(12);
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    static Context* ctx() { return Context::getInstance(); }

    // Replaces the shared level list with n default levels, so tests do not depend on real level
    // data.
    void setLevels(int n) { vantile::Level::list.assign(static_cast<size_t>(n), vantile::Level{}); }

    void installActivity() {
        auto& a = platform::Activity::instance();
        // Reads the member at each call, so a test may still change the language after SetUp.
        a.define("getDefaultLanguage", platform::Activity::kStringSig,
                 platform::Activity::StringMethod([this] { return deviceLanguage_; }));
        // The name is captured by value, because the loop variable is gone when the game calls the
        // method.
        for (std::string name : {"showFullOfLives", "showReminder1Day", "showReminder3Day"}) {
            a.define(name, platform::Activity::kTextIntIntSig,
                     platform::Activity::TextIntIntMethod(
                         [this, name](const std::string& text, int delay, int id) {
                             calls_.push_back({name, text, delay, id});
                         }));
        }
        for (std::string name : {"cancelFullOfLives", "cancelReminder1Day", "cancelReminder3Day"}) {
            a.define(name, platform::Activity::kIntArgSig,
                     platform::Activity::IntArgMethod([this, name](int id) {
                         calls_.push_back({name, "", 0, id});
                     }));
        }
    }

    [[nodiscard]] std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the method returns.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Gives an empty string for a missing file too; use exists() to tell the two apart.
    [[nodiscard]] std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    [[nodiscard]] bool exists(const std::string& name) const {
        return std::filesystem::exists(path(name));
    }
    // The saved profile as a dictionary.
    [[nodiscard]] engine::ValueMap saved() const {
        // Reads the file again each time, so it shows what was really saved and not what the
        // context holds.
        return files()->getValueMapFromFile(path(Context::kFileName));
    }
    // Names of the analytics events sent so far.
    [[nodiscard]] static std::vector<std::string> eventNames() {
        std::vector<std::string> out;
        for (const auto& e : platform::Analytics::instance().sent()) out.push_back(e.name);
        return out;
    }

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    engine::testing::TempDir temp_{"vantile-profile"};
    std::string dir_;
    // In seconds. Time stands still between calls of advance(), so exact comparisons with now()
    // are possible.
    engine::VirtualClock clock_{1'700'000'000.0};
    std::string deviceLanguage_ = "en";
    std::vector<Call> calls_;
};

// A plist document with the given body inside the root dictionary.
inline std::string plistDict(const std::string& body) {
    // The body goes in as it is, so characters such as & and < must already be written as XML
    // entities.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

}  // namespace vantile
