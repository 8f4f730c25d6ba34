#include "app/FirstScene.h"

#include <filesystem>
#include <system_error>

#include "board/Level.h"
#include "board/LevelFiles.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "play/ExtraPopups.h"
#include "play/LevelPopups.h"
#include "play/PlayPopups.h"
#include "play/PlayWiring.h"
#include "play/WinPopup.h"
#include "ui/Audio.h"
#include "ui/IntroScene.h"
#include "ui/MapRoutes.h"
#include "ui/RewardedVideo.h"
#include "ui/SceneRoutes.h"
#include "ui/StartScene.h"
#include "ui/TermsScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

namespace {

// Larger than any level file the format allows a use for.
constexpr std::uintmax_t kMaxLevelFileBytes = 1 << 20;

// The level index a --level run plays (0-based).
int gLevelFileIndex = 0;

// One level file as every packaged level 1 to `count`: whatever level index a play, a retry
// or a "next level" asks for, it is this file.
class OneLevelFile : public LevelFiles {
public:
    OneLevelFile(std::string text, std::string digest, int count)
        : text_(std::move(text)), digest_(std::move(digest)), count_(count) {}
    bool exists(const std::string& path) override {
        for (int n = 1; n <= count_; ++n) {
            if (path == Level::pathOf(n)) return true;
        }
        return false;
    }
    std::string wholeText(const std::string&) override { return text_; }
    std::string md5Hex(const std::string&) override { return digest_; }

private:
    std::string text_;
    std::string digest_;
    int count_;
};

// The number in a name like level_027.txt (its reference score and its title), else 1.
int numberOfName(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (name.size() != 13 || name.rfind("level_", 0) != 0 || name.substr(9) != ".txt") return 1;
    int n = 0;
    for (char c : name.substr(6, 3)) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + (c - '0');
    }
    return n >= 1 ? n : 1;
}

}  // namespace

void wireRoutes() {
    // The start screens: the terms, the first level, the map and the daily gift.
    SceneRoutes::set(SceneRoute::Terms, [] { return TermsScene::createScene(); });
    registerPlayRoutes();
    MapRoutes::registerSceneRoutes();
    // The goals popup on the map and after the scene between levels, the win and lose
    // popups of a play, the rate-app popup after a win.
    registerLevelPopups();
    // The quit, too-many-shuffles and boosters popups of a play.
    registerPlayExtraPopups();
    // The rewarded videos of the map's screens.
    RewardedVideo::setHook(RewardedVideo::Purpose::Lives, watchAdLives);
    RewardedVideo::setHook(RewardedVideo::Purpose::Lottery, watchAdLottery);
}

std::vector<RouteState> routeStates() {
    const PlayPopups& play = PlayPopups::get();
    return {
        {"terms", SceneRoutes::has(SceneRoute::Terms)},
        {"daily gift", SceneRoutes::has(SceneRoute::DailyGift)},
        {"level play", SceneRoutes::has(SceneRoute::LevelPlay)},
        {"map", SceneRoutes::has(SceneRoute::Map)},
        {"map: goals popup", MapRoutes::hasGoalsPopup()},
        {"map: lives video", RewardedVideo::hasHook(RewardedVideo::Purpose::Lives)},
        {"map: lottery video", RewardedVideo::hasHook(RewardedVideo::Purpose::Lottery)},
        {"between levels: goals popup", UIWindowInterstitialScene::hasGoalsPopupOpener()},
        {"play: win popup", static_cast<bool>(play.win)},
        {"play: lose popup", static_cast<bool>(play.lose)},
        {"play: quit popup", static_cast<bool>(play.quit)},
        {"play: too-many-shuffles popup", static_cast<bool>(play.tooManyShuffles)},
        {"play: boosters popup", static_cast<bool>(play.boosters)},
        {"win popup: rate-app popup", WinPopup::hasRateAppOpener()},
    };
}

engine::Scene* createFirstScene() {
    wireRoutes();
    return IntroScene::createScene();
}

bool loadLevelFile(const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    using engine::FileUtils;
    std::error_code ec;
    const std::string absolute = fs::absolute(file, ec).string();
    std::string text;
    int code = 0;
    switch (FileUtils::getInstance()->readText(absolute, text, kMaxLevelFileBytes, &code)) {
        case FileUtils::ReadStatus::Ok:
            break;
        case FileUtils::ReadStatus::Missing:
        case FileUtils::ReadStatus::NotAFile:
            error = "level " + file + ": not a readable file";
            return false;
        case FileUtils::ReadStatus::TooLarge:
            error = "level " + file + ": longer than a megabyte";
            return false;
        case FileUtils::ReadStatus::Failed:
            error = "level " + file + ": cannot be read";
            return false;
    }
    const int number = numberOfName(file);
    OneLevelFile files(text, FileUtils::md5Of(text.data(), text.size()), number);
    Level::resetLoaded();
    (void)Level::loadAll(files, 0);
    gLevelFileIndex = number - 1;
    return true;
}

engine::Scene* createLevelFileScene() {
    wireRoutes();
    // What the splash loads while its bar grows; the map and the play screen expect it.
    for (const char* atlas : IntroScene::kPreloadList) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    Audio::preload();
    StartScene* map = StartScene::createScene(gLevelFileIndex, -1);
    if (map == nullptr) return nullptr;
    (void)MapRoutes::openGoalsPopup(map, gLevelFileIndex);
    return map;
}

const char* const kLevelFileScript =
    "wait-for goals_play 30\n"
    "wait 1\n"
    "screenshot level_goals\n"
    "tap-node goals_play\n"
    "wait 3\n"
    "screenshot level_play\n"
    "quit\n";

}  // namespace vantile
