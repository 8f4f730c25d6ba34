// The screens of the gallery, one line each: a later screen joins by adding its line here
// (and its target to the tool's dependencies in CMakeLists.txt).
#include "app/FirstScene.h"
#include "engine/render/SpriteFrameCache.h"
#include "platform/Activity.h"
#include "play/testing/PlayGallery.h"
#include "tools/screens/AdScreens.h"
#include "tools/screens/BoardScreens.h"
#include "tools/screens/Gallery.h"
#include "tools/screens/LevelPopupScreens.h"
#include "tools/screens/MapScreens.h"
#include "tools/screens/PopupScreens.h"
#include "tools/screens/ToolkitSample.h"
#include "ui/IntroScene.h"
#include "ui/TermsScene.h"

namespace vantile::screens {

namespace {

// Each splash starts its loading from the beginning.
engine::Scene* freshSplash() {
    // The loading progress belongs to the class and not to one scene, so it outlives the picture
    // that started it. Without the reset, a second splash, or the same one in another language,
    // could open with its bar already advanced. The reset has to come before createScene. Two
    // entries share this builder and differ only in time: 1.0 s catches the bar halfway, 3.0 s the
    // play button.
    IntroScene::resetLoading();
    return IntroScene::createScene(galleryRoutes().screens);
}

// A consent process that never finishes.
engine::Scene* splashWaitingForConsent() {
    // Replaces the activity's answer before the splash is created, so the splash finds no finished
    // consent from its first question on. The gallery prepares a clean activity before each build,
    // which keeps this answer out of the following pictures. The entry runs for 5.0 s, longer than
    // the 3.0 s of the plain splash, so the bar is full and consent is the one thing still
    // awaited.
    platform::Activity::instance().define("checkedConsent", platform::Activity::kBoolSig,
                                          platform::Activity::BoolMethod([] { return false; }));
    return freshSplash();
}

// The terms come after the splash, which has loaded the atlases by then.
engine::Scene* termsAfterTheSplash() {
    // The terms are built here without a splash before them, so the atlases are added by hand,
    // from the splash's own list. An atlas added to that list is therefore picked up here too.
    // This must happen before createScene, which may look up sprite frames while it builds.
    for (const char* atlas : IntroScene::kPreloadList)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    return TermsScene::createScene(galleryRoutes().screens);
}

}  // namespace

// Both lists are built on the first call and live until the program ends, so the returned
// reference, and references to its entries, stay valid. Later calls return the same list without
// building anything.
const std::vector<ScreenEntry>& screens() {
    // Listing a builder does not run it; the scene is made when the gallery calls `build`. Each
    // name becomes part of a file name and is what the `only` option selects, so it must be
    // unique. The times belong together with the delays inside the builders: lose_popup ends its
    // play at 0.5 s and is taken at 2.0 s, which gives the popup 1.5 s to arrive. When a delay in
    // a builder changes, check the time here as well.
    static const std::vector<ScreenEntry> kScreens = {
        {"splash_loading", "splash, half of the atlases loaded", 1.0, freshSplash},
        {"splash", "splash with its play button", 3.0, freshSplash},
        {"splash_consent_wait", "splash on a full bar, consent never answered", 5.0,
         splashWaitingForConsent},
        {"terms", "privacy terms", 1.0, termsAfterTheSplash},
        {"toolkit", "toolkit parts: window, title, buttons, boosters, a popup over them", 1.5,
         createToolkitSample},
        {"map_start", "level map of a new player", 1.0, mapStart},
        {"map_middle", "middle of a 202-level map, daily buttons and hints", 0.6, mapMiddle},
        {"map_top", "top of a 202-level map, every level won", 1.0, mapTop},
        {"map_level_won", "back on the map after winning level 5", 0.75, mapLevelWon},
        {"lottery_free_spin", "daily wheel with the free spin", 1.0, lotteryFreeSpin},
        {"lottery_prize", "daily wheel after its spin, the prize", 6.5, lotteryPrize},
        {"lottery_watch_ad", "daily wheel, the spin used, the video ready", 1.0, lotteryWatchAd},
        {"lottery_cooldown", "daily wheel, the video's cool-down", 1.0, lotteryCooldown},
        {"trophy_claim", "trophy room, the first badge to claim", 1.0, trophyClaim},
        {"trophy_progress", "trophy room, four badges, the next in progress", 1.0, trophyProgress},
        {"trophy_claiming", "trophy room during a claim", 1.3, trophyClaiming},
        {"lives_popup", "lives popup over the map, the video ready", 1.5, livesPopup},
        {"lives_popup_empty", "lives popup without lives, the cool-down", 1.5, livesPopupEmpty},
        {"gift", "daily gift waiting for its tap", 1.0, giftWaiting},
        {"gift_opened", "daily gift opened", 2.0, giftOpened},
        {"settings", "settings popup over the map", 1.5, settingsPopup},
        {"credits", "credits", 0.5, credits},
        {"board_rest", "board of the gallery level at rest", 0.75, boardAtRest},
        {"board_cascade", "board half a second after a bomb and a line", 0.75, boardInCascade},
        {"board_magic", "board in a magic swap: rays and glows", 0.85, boardInMagicSwap},
        {"reward_video_waiting", "rewarded video: the ad loading", 1.5, createRewardVideoWaiting},
        {"reward_video_failed", "rewarded video: no ad to show", 2.0, createRewardVideoFailed},
        {"reward_video_no_reward", "rewarded video: closed without the reward", 4.0,
         createRewardVideoNoReward},
        {"reward_video_success", "rewarded video: back on the screen that asked, rewarded", 4.5,
         createRewardVideoSuccess},
        {"interstitial_edu", "between levels: the tip alone (no ad due)", 1.5,
         createInterstitialEdu},
        {"interstitial_waiting", "between levels: the interstitial loading", 1.5,
         createInterstitialWaiting},
        {"interstitial_failed", "between levels: the interstitial failed", 2.5,
         createInterstitialFailed},
        {"goals_popup", "goals popup of level 8 over the map, won before with two stars", 1.5,
         goalsPopup},
        {"goals_popup_between_levels", "goals popup of level 6 between levels (no ad due)", 4.5,
         goalsPopupBetweenLevels},
        {"goals_popup_four_goals", "goals popup of level 150: four goals", 1.5,
         goalsPopupFourGoals},
        {"goals_popup_five_goals", "goals popup of level 130: five goals", 1.5,
         goalsPopupFiveGoals},
        {"win_popup_1_star", "win popup of level 8, a score worth one star", 2.5, winPopupOneStar},
        {"win_popup_2_stars", "win popup of level 8, two stars", 2.5, winPopupTwoStars},
        {"win_popup_3_stars", "win popup of level 8, three stars", 2.5, winPopupThreeStars},
        {"win_popup_four_goals", "win popup of level 150: four goals", 2.5, winPopupFourGoals},
        {"win_popup_five_goals", "win popup of level 130: five goals", 2.5, winPopupFiveGoals},
        {"lose_popup", "lose popup of level 8: seven moves for a video, play again", 2.0,
         losePopup},
        {"lose_popup_moves_used", "lose popup after the extra moves were spent: no offer", 2.0,
         losePopupMovesUsed},
        {"lose_popup_no_lives", "lose popup without a life left: no more lives", 2.0,
         losePopupNoLives},
        {"popup_quit", "quit popup over level 8: the life the play costs", 1.5, quitPopup},
        {"popup_too_many_shuffles", "too-many-shuffles popup, lives left: play again", 1.5,
         tooManyShufflesPopup},
        {"popup_too_many_shuffles_no_lives", "too-many-shuffles popup without lives", 1.5,
         tooManyShufflesNoLives},
        {"popup_boosters", "boosters popup of the gun, the video ready", 1.5, boostersPopup},
        {"popup_boosters_cooldown", "boosters popup of the bomb, the video's cool-down", 1.5,
         boostersPopupCooldown},
        {"popup_boosters_reward", "boosters popup after its video paid: the dynamite", 4.3,
         boostersPopupReward},
        {"popup_rate_app", "rate-app popup after level 9", 1.5, rateAppPopup},
    };
    // The play screen's pictures (play/testing/PlayGallery.h) follow, in their own order.
    static const std::vector<ScreenEntry> kWithPlay = [] {
        // Works on a copy because kScreens is const; the lambda lets the joined list be const too,
        // although it is filled in a loop.
        std::vector<ScreenEntry> all = kScreens;
        // The entries are converted field by field. ScreenEntry keeps name and description as
        // plain pointers, so the text behind them is not copied and must live as long as this
        // static list.
        for (const PlayScreen& play : playScreens())
            all.push_back({play.name, play.description, play.time, play.build});
        return all;
    }();
    // Callers get the joined list; kScreens alone would leave out the play screen's pictures.
    return kWithPlay;
}

}  // namespace vantile::screens
