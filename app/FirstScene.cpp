#include "app/FirstScene.h"

#include <filesystem>
#include <system_error>

#include "board/Level.h"
#include "board/LevelFiles.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "play/ExtraPopups.h"
#include "play/GameScene.h"
#include "play/LevelPopups.h"
#include "ui/Audio.h"
#include "ui/IntroScene.h"
#include "ui/StartScene.h"
#include "ui/TermsScene.h"
#include "ui/UIWindowGiftScene.h"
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

Routes::Routes() {
    wireRoutes(*this);
}

void wireRoutes(Routes& routes) {
    ScreenRoutes& screens = routes.screens;
    PlayRoutes& play = routes.play;
    // The start screens: the terms, the daily gift, the first level and the map (centred on
    // the last unlocked level).
    screens.terms = [&screens] { return TermsScene::createScene(screens); };
    screens.dailyGift = [&screens] { return UIWindowGiftScene::createScene(screens); };
    screens.levelPlay = [&play] { return GameScene::createScene(play, 0); };
    screens.map = [&screens] { return StartScene::createScene(screens, -1, -1); };
    // The goals popup on the map and after the scene between levels.
    screens.mapGoalsPopup = [&play](engine::Node* map, int level) {
        return mapGoalsPopup(play, map, level);
    };
    screens.betweenLevelsGoalsPopup = [&play](engine::Scene* scene, int level) {
        showBetweenLevelsGoalsPopup(play, scene, level);
    };
    // The rewarded videos of the map's screens.
    screens.livesVideo = watchAdLives;
    screens.lotteryVideo = watchAdLottery;
    // The win and lose popups of a play, its quit, too-many-shuffles and boosters popups,
    // and the rate-app popup after a win.
    play.win = showWinPopup;
    play.lose = showLosePopup;
    play.quit = showQuitPopup;
    play.tooManyShuffles = showTooManyShufflesPopup;
    play.boosters = showBoostersPopup;
    play.rateApp = [&play](engine::Node* scene, int level) {
        showRateAppPopup(play, scene, level);
    };
}

std::vector<RouteState> routeStates(const Routes& routes) {
    const ScreenRoutes& screens = routes.screens;
    const PlayRoutes& play = routes.play;
    return {
        {"terms", static_cast<bool>(screens.terms)},
        {"daily gift", static_cast<bool>(screens.dailyGift)},
        {"level play", static_cast<bool>(screens.levelPlay)},
        {"map", static_cast<bool>(screens.map)},
        {"map: goals popup", static_cast<bool>(screens.mapGoalsPopup)},
        {"map: lives video", static_cast<bool>(screens.livesVideo)},
        {"map: lottery video", static_cast<bool>(screens.lotteryVideo)},
        {"between levels: goals popup", static_cast<bool>(screens.betweenLevelsGoalsPopup)},
        {"play: win popup", static_cast<bool>(play.win)},
        {"play: lose popup", static_cast<bool>(play.lose)},
        {"play: quit popup", static_cast<bool>(play.quit)},
        {"play: too-many-shuffles popup", static_cast<bool>(play.tooManyShuffles)},
        {"play: boosters popup", static_cast<bool>(play.boosters)},
        {"win popup: rate-app popup", static_cast<bool>(play.rateApp)},
    };
}

engine::Scene* createFirstScene(const Routes& routes) {
    return IntroScene::createScene(routes.screens);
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

engine::Scene* createLevelFileScene(const Routes& routes) {
    // What the splash loads while its bar grows; the map and the play screen expect it.
    for (const char* atlas : IntroScene::kPreloadList) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    Audio::preload();
    StartScene* map = StartScene::createScene(routes.screens, gLevelFileIndex, -1);
    if (map == nullptr) return nullptr;
    (void)routes.screens.openMapGoalsPopup(map, gLevelFileIndex);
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
