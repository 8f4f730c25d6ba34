/*
 * Drives the desktop side of the platform calls: a DesktopActivity installs handlers in an
 * Activity, and the tests reach them by method name and signature. Results are then read from the
 * returned values, the notifications file, or the arguments that a launched script wrote down.
 * Time comes from a clock the fixture holds, so due times are exact and nothing waits for them.
 * The last tests build DesktopServices, which connects the process-wide Activity, remote config
 * and analytics for as long as it lives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/Analytics.h"
#include "platform/DesktopActivity.h"
#include "platform/DesktopServices.h"
#include "platform/Spawn.h"

using platform::Activity;
using platform::DesktopActivity;
using platform::ServicesSetting;

namespace {

// A stand-in program that writes each of its arguments on a line of a file, so
// that a test sees exactly the list it was given.
std::string writeRecorder(const engine::testing::TempDir& dir, const std::string& name) {
    // The script writes beside itself: "notifier" leaves its arguments in "notifier.args", the
    // name a test later gives to waitForFile.
    std::string out = dir.file(name + ".args");
    // Written whole and then renamed, so that a reader never sees part of it.
    dir.write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                        ".part' && mv '" + out + ".part' '" + out + "'\n");
    ::chmod(dir.file(name).c_str(), 0755);
    return out;
}

// The launched program runs on its own after the call returns, so its output is polled for: 500
// tries, 10 ms apart, about 5 seconds at most. Empty text counts as not written yet.
std::string waitForFile(const engine::testing::TempDir& dir, const std::string& name) {
    for (int i = 0; i < 500; ++i) {
        std::string text = dir.read(name);
        if (!text.empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Giving up returns an empty text, so the caller's comparison fails instead of the test
    // hanging.
    return {};
}

class DesktopActivityTest : public ::testing::Test {
protected:
    // Runs before each test body, so a test that wants a program launched sets its own path
    // afterwards and before make().
    void SetUp() override {
        setting_.notifier = "";
        setting_.opener = "";
    }
    // A DesktopActivity made in the test body is already destroyed here, so the handlers it
    // installed are dropped without being called.
    void TearDown() override { activity_.clear(); }

    // Fill in setting_ before calling this. The clock reads now_ on each call, so a test moves
    // time later by assigning now_. The caller must hold the result while it uses activity_.
    std::unique_ptr<DesktopActivity> make() {
        auto d = std::make_unique<DesktopActivity>(setting_, dir_.path(), [this] { return now_; });
        d->install(activity_);
        return d;
    }

    // One directory serves the whole test, so a second make() finds the files that the first one
    // left.
    engine::testing::TempDir dir_{"vantile-platform"};
    ServicesSetting setting_;
    Activity activity_;
    double now_ = 1000.0;
};

TEST_F(DesktopActivityTest, ConsentAnswersComeFromTheSetting) {
    // In order: consent checked, ads may be requested, error code. The two flags differ, so
    // swapped answers would show.
    setting_.consent = {false, true, 3};
    auto d = make();
    EXPECT_EQ(activity_.callBool("checkedConsent", "()Z"), std::optional<bool>(false));
    EXPECT_EQ(activity_.callBool("canRequestAds", "()Z"), std::optional<bool>(true));
    EXPECT_EQ(activity_.callInt("consentErrorCode", "()I"), std::optional<int>(3));
    EXPECT_TRUE(activity_.callVoid("showConsentForm", "()V"));
}

TEST_F(DesktopActivityTest, LanguageOverrideWins) {
    setting_.language = "ru";
    auto d = make();
    EXPECT_EQ(activity_.callString("getDefaultLanguage", "()Ljava/lang/String;"),
              std::optional<std::string>("ru"));
}

// The language is the two letters before "_", "." or the end, in lower case: "sr_RS@latin" gives
// "sr". A name that does not start with two letters, such as "C.UTF-8" or "1x_YY", falls back to
// "en", as does "POSIX".
TEST(DesktopLocale, TwoLetterLanguageOfTheLocale) {
    struct Case {
        const char* locale;
        const char* lang;
    };
    for (Case c : {Case{"de_DE.UTF-8", "de"}, Case{"pt_BR", "pt"}, Case{"fr", "fr"},
                   Case{"C", "en"}, Case{"POSIX", "en"}, Case{"", "en"}, Case{"C.UTF-8", "en"},
                   Case{"sr_RS@latin", "sr"}, Case{"EN_us", "en"}, Case{"1x_YY", "en"}}) {
        EXPECT_EQ(DesktopActivity::languageOfLocale(c.locale), c.lang) << c.locale;
    }
}

TEST_F(DesktopActivityTest, LanguageOfTheEnvironmentLocale) {
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    // LC_ALL overrides the other locale variables, so the answer does not depend on the machine's
    // own locale.
    auto d = make();
    EXPECT_EQ(d->defaultLanguage(), "es");
    ::unsetenv("LC_ALL");
}

TEST_F(DesktopActivityTest, NotificationsAreRecordedWithTheirDueTime) {
    auto d = make();
    // The arguments are the text, the delay in seconds and the id. The due time is the clock plus
    // the delay: 1000 + 3000 = 4000 here, and 1000 + 86400 = 87400 for the next one.
    EXPECT_TRUE(
        activity_.callVoid("showFullOfLives", Activity::kTextIntIntSig, "Full of lives!", 3000, 1));
    EXPECT_TRUE(
        activity_.callVoid("showReminder1Day", Activity::kTextIntIntSig, "Ready?", 86400, 2));
    auto onDisk = DesktopActivity::readFile(dir_.file(DesktopActivity::kNotificationsFile));
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[0], (DesktopActivity::Notification{1, "showFullOfLives", "Full of lives!",
                                                        3000, 4000.0}));
    EXPECT_EQ(onDisk[1].due, 87400.0);
    EXPECT_EQ(onDisk, d->pending());

    // The file is read again after the cancel because it must follow each change, not just
    // additions; id 1 goes and id 2 stays.
    EXPECT_TRUE(activity_.callVoid("cancelFullOfLives", Activity::kIntArgSig, 1));
    onDisk = DesktopActivity::readFile(dir_.file(DesktopActivity::kNotificationsFile));
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0].id, 2);

    // A new one with the same id replaces the pending one.
    now_ = 2000.0;
    // Counted from the moved clock: 2000 + 86400 = 88400. Were the old entry kept, the player
    // would be reminded twice.
    activity_.callVoid("showReminder1Day", Activity::kTextIntIntSig, "Ready?", 86400, 2);
    ASSERT_EQ(d->pending().size(), 1u);
    EXPECT_EQ(d->pending()[0].due, 88400.0);
}

// The file was written through a predictable temporary name ("<file>.tmp-<pid>") opened
// without exclusive creation, so a link planted there was written through. Links planted at that
// name and at the file itself now leave their targets alone, and the file is a plain file.
TEST_F(DesktopActivityTest, PlantedLinksAreNotWrittenThrough) {
    const std::string file = dir_.file(DesktopActivity::kNotificationsFile);
    engine::testing::TempDir elsewhere("vantile-victim");
    elsewhere.write("a", "keep me");
    elsewhere.write("b", "keep me too");
    std::filesystem::create_symlink(elsewhere.file("a"),
                                    file + ".tmp-" + std::to_string(::getpid()));
    std::filesystem::create_symlink(elsewhere.file("b"), file);
    engine::testing::LogCapture log;
    auto d = make();
    EXPECT_TRUE(activity_.callVoid("showFullOfLives", Activity::kTextIntIntSig, "Full!", 60, 1));
    EXPECT_EQ(elsewhere.read("a"), "keep me");
    EXPECT_EQ(elsewhere.read("b"), "keep me too");
    // symlink_status looks at the name itself and does not follow a link, so a link still standing
    // here would not pass as a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_EQ(DesktopActivity::readFile(file), d->pending());
    EXPECT_EQ(log.count("cannot write"), 0);
}

// A file that cannot be written says so (the engine's write checks every step) and the pending
// list in memory stays right.
TEST_F(DesktopActivityTest, FailedWriteIsReported) {
    // A directory at the file's path cannot be replaced by a file, even when the tests run as
    // root, whom permission bits would not stop.
    std::filesystem::create_directory(dir_.file(DesktopActivity::kNotificationsFile));
    engine::testing::LogCapture log;
    auto d = make();
    activity_.callVoid("showReminder1Day", Activity::kTextIntIntSig, "Ready?", 86400, 2);
    EXPECT_EQ(log.count("PLATFORM: cannot write"), 1);
    ASSERT_EQ(d->pending().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.file(DesktopActivity::kNotificationsFile)));
}

TEST_F(DesktopActivityTest, PendingNotificationsSurviveARestart) {
    {
        auto d = make();
        activity_.callVoid("showReminder3Day", Activity::kTextIntIntSig, "Ready to play?", 259200,
                           3);
        // Cleared while the first object still lives, so no handler outlasts the object that
        // installed it.
        activity_.clear();
    }
    // Nothing is scheduled on this second object, so its one entry must have come from the file.
    auto d = make();
    ASSERT_EQ(d->pending().size(), 1u);
    EXPECT_EQ(d->pending()[0].text, "Ready to play?");
}

TEST_F(DesktopActivityTest, DueNotificationGoesToTheNotifierAsAnArgumentList) {
    std::string args = writeRecorder(dir_, "notifier");
    setting_.notifier = dir_.file("notifier");
    auto d = make();
    // A shell would expand or split this text; passed as one argument, it must arrive character
    // for character.
    std::string text = "Full; $(touch pwned) `x` 'q' \"d\"";
    activity_.callVoid("showFullOfLives", Activity::kTextIntIntSig, text, 3000, 1);
    EXPECT_EQ(d->deliverDue(), 0);  // not due yet
    now_ = 4000.0;
    // The due moment itself counts: 1000 + 3000 = 4000 equals the clock. Delivery also takes the
    // entry off the pending list, so it is not shown again.
    EXPECT_EQ(d->deliverDue(), 1);
    EXPECT_TRUE(d->pending().empty());
    std::string got = waitForFile(dir_, "notifier.args");
    // The recorder writes one line per argument, so four lines mean four arguments. The "--" ends
    // the options, which keeps a text starting with a dash from being read as one.
    EXPECT_EQ(got, "--app-name=vantile\n--\nvantile\n" + text + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pwned")));
}

TEST_F(DesktopActivityTest, OpensOnlyConfiguredWebAddresses) {
    std::string args = writeRecorder(dir_, "opener");
    setting_.opener = dir_.file("opener");
    setting_.privacyPolicyUrl = "https://example.org/privacy?a=1&b=2;x";
    setting_.rateAppUrl = "file:///etc/passwd";
    auto d = make();
    EXPECT_TRUE(activity_.callVoid("toPrivacyPolicy", "()V"));
    // The call still returns true because a handler ran; the refusal shows in opened(), which
    // holds just the privacy address.
    EXPECT_TRUE(activity_.callVoid("rateApp", "()V"));  // refused: not http(s)
    ASSERT_EQ(d->opened().size(), 1u);
    EXPECT_EQ(waitForFile(dir_, "opener.args"), setting_.privacyPolicyUrl + "\n");
}

// Two separate reasons: the first call has an address but its opener cannot be found, and the
// second has no address set.
TEST_F(DesktopActivityTest, NothingOpensWithoutAnAddressOrOpener) {
    setting_.opener = "no-such-opener-program";
    setting_.privacyPolicyUrl = "https://example.org/";
    auto d = make();
    activity_.callVoid("toPrivacyPolicy", "()V");
    activity_.callVoid("rateApp", "()V");
    EXPECT_TRUE(d->opened().empty());
}

// The scheme is matched in either case and something must follow it. Spaces and newlines are
// refused, and so is a leading dash, which a program could take for an option.
TEST(WebAddress, OnlyHttpAndHttps) {
    EXPECT_TRUE(platform::isWebAddress("https://example.org/x"));
    EXPECT_TRUE(platform::isWebAddress("HTTP://example.org"));
    EXPECT_FALSE(platform::isWebAddress("https://"));
    EXPECT_FALSE(platform::isWebAddress("ftp://example.org"));
    EXPECT_FALSE(platform::isWebAddress("-https://example.org"));
    EXPECT_FALSE(platform::isWebAddress("https://example.org/a b"));
    EXPECT_FALSE(platform::isWebAddress("https://example.org/\n--x"));
    EXPECT_FALSE(platform::isWebAddress("javascript:alert(1)"));
}

TEST(Spawn, ExitStatusAndMissingProgram) {
    EXPECT_EQ(platform::spawnAndWait({"sh", "-c", "exit 3"}), 3);
    // An exit status is never negative, so -1 cannot be mistaken for a program's own result.
    EXPECT_EQ(platform::spawnAndWait({"no-such-program-xyz"}), -1);
    EXPECT_TRUE(platform::findProgram("no-such-program-xyz").empty());
    EXPECT_FALSE(platform::findProgram("sh").empty());
}

}  // namespace

namespace {

TEST(DesktopServices, WiresEveryStandIn) {
    engine::testing::TempDir dir("vantile-platform");
    // The remote value is JSON held inside a JSON string, so it loses one level of escaping and is
    // read back below as {"after": 5}.
    dir.write("services.json", R"({"language": "pl", "consent": {"errorCode": 4},
        "remoteConfig": {"values": {"interstitial_ad": "{\"after\": 5}"}}})");
    {
        platform::DesktopServices services(dir.path(), "", [] { return 100.0; });
        auto& a = Activity::instance();
        EXPECT_EQ(a.callString("getDefaultLanguage", Activity::kStringSig),
                  std::optional<std::string>("pl"));
        EXPECT_EQ(a.callInt("consentErrorCode", Activity::kIntSig), std::optional<int>(4));
        ASSERT_EQ(globalRemoteConfig, &services.remoteConfig());
        globalRemoteConfig->ensureInitialized();
        globalRemoteConfig->fetchAndActivate();
        // Requests finish on another thread, and values can be read only after the fetch has
        // activated them, so the test waits before getString.
        globalRemoteConfig->waitIdle();
        EXPECT_EQ(globalRemoteConfig->getString("interstitial_ad"), R"({"after": 5})");
        platform::Analytics::instance().logEvent("e", {});
        EXPECT_NE(dir.read(platform::Analytics::kFileName).find("\"event\":\"e\""),
                  std::string::npos);
    }
    // Leaving the scope must withdraw the global pointer and the handlers, or later tests in this
    // process would reach a destroyed object.
    EXPECT_EQ(globalRemoteConfig, nullptr);
    EXPECT_FALSE(Activity::instance().has("getDefaultLanguage", Activity::kStringSig));
}

TEST(DesktopServices, SettingFileGivenExplicitly) {
    engine::testing::TempDir dir("vantile-platform");
    // The file does not have the usual name services.json, so it is found through the path given
    // to the constructor.
    dir.write("other.json", R"({"language": "es"})");
    platform::DesktopServices services(dir.path(), dir.file("other.json"), {});
    EXPECT_EQ(services.setting().language, "es");
}

}  // namespace
