// Every reader of a file from outside the program, given what is not a file: a pipe (nothing
// ever writes to it), the endless device /dev/zero, a folder, a link to each, and a file one byte
// over the reader's limit (and a link to it). Each reader must give up at once, with its usual
// fallback: none may wait on the pipe for ever, nor read the device until memory runs out.
//
// Each case runs in a child process under an alarm, so that a reader that hangs or runs away
// fails its case (killed by the alarm) instead of the whole test binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FirstScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/TempDir.h"
#include "platform/DesktopActivity.h"
#include "platform/ServicesSetting.h"
#include "play/ReplayStore.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "profile/Lang.h"

namespace vantile {
namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

// A reader: its name in the data folder or the game's files, its limit, and a call that reads
// the path and says whether the reader refused it the way it refuses a bad file.
struct Reader {
    const char* name;
    const char* file;
    size_t limit;
    std::function<bool(const std::string& path)> refuses;
};

// A kind of entry put in the file's place; it returns the path to hand to the reader.
struct Kind {
    const char* name;
    std::function<std::string(const engine::testing::TempDir& dir, const Reader& reader)> make;
};

std::string overLimit(const engine::testing::TempDir& dir, const Reader& reader) {
    const std::string path = dir.file(reader.file);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A sparse file: its length is over the limit, its blocks are not.
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(reader.limit) + 1) != 0) return {};
    ::close(fd);
    return path;
}

std::string linkTo(const engine::testing::TempDir& dir, const Reader& reader,
                   const std::string& target) {
    const std::string path = dir.file(reader.file);
    std::error_code ec;
    fs::create_symlink(target, path, ec);
    return ec ? std::string() : path;
}

std::string fifo(const engine::testing::TempDir& dir, const Reader& reader, const char* suffix) {
    const std::string path = dir.file(std::string(reader.file) + suffix);
    return ::mkfifo(path.c_str(), 0644) == 0 ? path : std::string();
}

std::string folder(const engine::testing::TempDir& dir, const Reader& reader, const char* suffix) {
    const std::string path = dir.file(std::string(reader.file) + suffix);
    std::error_code ec;
    fs::create_directory(path, ec);
    return ec ? std::string() : path;
}

const Kind kKinds[] = {
    {"a pipe", [](const auto& d, const Reader& r) { return fifo(d, r, ""); }},
    {"/dev/zero", [](const auto&, const Reader&) { return std::string("/dev/zero"); }},
    {"a folder", [](const auto& d, const Reader& r) { return folder(d, r, ""); }},
    {"a link to a pipe",
     [](const auto& d, const Reader& r) { return linkTo(d, r, fifo(d, r, ".fifo")); }},
    {"a link to /dev/zero",
     [](const auto& d, const Reader& r) { return linkTo(d, r, "/dev/zero"); }},
    {"a link to a folder",
     [](const auto& d, const Reader& r) { return linkTo(d, r, folder(d, r, ".folder")); }},
    {"a file over the limit", overLimit},
    {"a link to a file over the limit",
     [](const auto& d, const Reader& r) {
         Reader big = r;
         const std::string file = std::string(r.file) + ".big";
         big.file = file.c_str();
         return linkTo(d, r, overLimit(d, big));
     }},
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> kAll = {
        {"services setting", "services.json", platform::ServicesSetting::kMaxFileBytes,
         [](const std::string& p) {
             const auto s = platform::ServicesSetting::load(p);
             return s.remote.values.empty() && s.crashLibrary.empty();
         }},
        {"pending notifications", "notifications.json", platform::DesktopActivity::kMaxFileBytes,
         [](const std::string& p) { return platform::DesktopActivity::readFile(p).empty(); }},
        {"profile", "context.plist", Context::kMaxFileBytes,
         [](const std::string& p) {
             FileUtils::getInstance()->setWritablePath(fs::path(p).parent_path().string());
             Context::getInstance()->load();
             return Context::getInstance()->getLastLevel() <= 1;
         }},
        {"configuration", "config.plist", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             Config::load(p);
             return true;
         }},
        {"texts", "lang.plist", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             Lang lang;
             lang.load(p, "en");
             return true;
         }},
        {"atlas", "atlas.plist", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(p) == 0;
         }},
        {"skeleton", "skeleton.json", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             return engine::SkeletonAnimation::createWithFile(p, p) == nullptr;
         }},
        {"particles", "particles.plist", FileUtils::kMaxAssetBytes,
         [](const std::string& p) { return engine::ParticleSystem::create(p) == nullptr; }},
        {"image", "picture.png", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             return engine::TextureCache::getInstance()->addImage(p) == nullptr;
         }},
        {"font", "face.ttf", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             // Laid out at once; a fallback font may draw it.
             engine::Label* label = engine::Label::createWithTTF("Ag", p, 24.f);
             return label == nullptr || label->getStringNumLines() >= 0;
         }},
        {"sound", "tone.mp3", FileUtils::kMaxAssetBytes,
         [](const std::string& p) {
             engine::AudioEngine::setNoDeviceForTesting(true);
             return engine::AudioEngine::play(p) == engine::AudioEngine::kInvalidAudioId;
         }},
        {"level file", "level_001.txt", size_t{1} << 20,
         [](const std::string& p) {
             std::string error;
             return !loadLevelFile(p, error) && !error.empty();
         }},
        {"replay", "play.replay", size_t{64} << 20,
         [](const std::string& p) {
             ReplayRecord record;
             return loadReplayFile(p, record).error == ReplayError::NotAReplay;
         }},
        {"digest", "level_002.txt", FileUtils::kMaxAssetBytes,
         [](const std::string& p) { return FileUtils::getInstance()->getFileMD5(p).empty(); }},
    };
    return kAll;
}

// Runs the reader on the path in a child; "" when it refused in time, else what went wrong.
std::string runChild(const Reader& reader, const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        engine::setLogToStderr(false);
        ::alarm(5);
        ::_exit(reader.refuses(path) ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "cannot run a child";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "still reading after 5 s"
                                           : "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return "took it as a file";
    return {};
}

TEST(FileKinds, EveryReaderRefusesWhatIsNotAFileOfItsSize) {
    for (const Reader& reader : readers()) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
            engine::testing::TempDir dir("vantile-kinds");
            const std::string path = kind.make(dir, reader);
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(runChild(reader, path), "");
        }
    }
}

// The bounded reader itself says which of these it met.
TEST(FileKinds, TheReaderNamesWhatItRefused) {
    const Reader plain{"plain", "plain.txt", 1000, nullptr};
    struct Case {
        const Kind& kind;
        FileUtils::ReadStatus status;
    };
    const Case cases[] = {
        {kKinds[0], FileUtils::ReadStatus::NotAFile},
        {kKinds[1], FileUtils::ReadStatus::NotAFile},
        {kKinds[2], FileUtils::ReadStatus::NotAFile},
        {kKinds[6], FileUtils::ReadStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        engine::testing::TempDir dir("vantile-kinds");  // removed with what the case made
        const std::string path = c.kind.make(dir, plain);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(FileUtils::getInstance()->readFile(path, bytes, plain.limit), c.status);
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
}  // namespace vantile
