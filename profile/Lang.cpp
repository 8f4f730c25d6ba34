#include "profile/Lang.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace vantile {

const std::string Lang::SplashScreenStart = "splash_screen_start";
const std::string Lang::LevelButtonTitle = "level_button_title";
const std::string Lang::SettingsWindowTitle = "settings_window_title";
const std::string Lang::SettingsPrivacyPolicy = "settings_privacy_policy";
const std::string Lang::SettingsConsentManagement = "settings_consent_management";
const std::string Lang::SettingsMusicOption = "settings_music_option";
const std::string Lang::SettingsSoundsOption = "settings_sounds_option";
const std::string Lang::SettingsNotificationsOption = "settings_notifications_option";
const std::string Lang::LivesWindowTitle = "lives_window_title";
const std::string Lang::LivesWatchAd = "lives_watch_ad";
const std::string Lang::LivesDontWatchAd = "lives_dont_watch_ad";
const std::string Lang::BoostersWindowTitle = "boosters_window_title";
const std::string Lang::BoostersGunWindowTitle = "boosters_gun_window_title";
const std::string Lang::BoostersRocketWindowTitle = "boosters_rocket_window_title";
const std::string Lang::BoostersBombWindowTitle = "boosters_bomb_window_title";
const std::string Lang::BoostersDynamiteWindowTitle = "boosters_dynamite_window_title";
const std::string Lang::BoostersWatchAd = "boosters_watch_ad";
const std::string Lang::LotterySpin = "lottery_spin";
const std::string Lang::LotteryWatchAd = "lottery_watch_ad";
const std::string Lang::LotteryClaim = "lottery_claim";
const std::string Lang::GiftClaim = "gift_claim";
const std::string Lang::WindowLevelTitle = "window_level_title";
const std::string Lang::GoalsPlay = "goals_play";
const std::string Lang::WinPlayNext = "win_play_next";
const std::string Lang::LoseWatchAdFor7Moves = "lose_watch_ad_for_7_moves";
const std::string Lang::LosePlayAgain = "lose_play_again";
const std::string Lang::LoseNoMoreLives = "lose_no_more_lives";
const std::string Lang::TooManyShuffleKeepTrying = "too_many_shuffle_keep_trying";
const std::string Lang::TooManyShufflePlayAgain = "too_many_shuffle_play_again";
const std::string Lang::TooManyShuffleNoMoreLives = "too_many_shuffle_no_more_lives";
const std::string Lang::QuitGoToMap = "quit_go_to_map";
const std::string Lang::TutorialSkip = "tutorial_skip";
const std::string Lang::TutorialBoosterRocket = "tutorial_booster_rocket";
const std::string Lang::TutorialBoosterGun = "tutorial_booster_gun";
const std::string Lang::TutorialBoosterBomb = "tutorial_booster_bomb";
const std::string Lang::TutorialBoosterDynamite = "tutorial_booster_dynamite";
const std::string Lang::TrophyTotalScore = "trophy_total_score";
const std::string Lang::TrophyScoreCount = "trophy_score_count";
const std::string Lang::TrophyChallengeClaim = "trophy_challenge_claim";
const std::string Lang::RateAppYesOrNo = "rate_app_yes_or_no";
const std::string Lang::RateAppYes = "rate_app_yes";
const std::string Lang::RateAppNo = "rate_app_no";

std::string Lang::unescapeNewlines(std::string text) {
    // One pass gives the same result as replacing the first pair again and
    // again: a replacement never forms a new pair.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void Lang::load(const std::string& file, const std::string& lang) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
    items_.clear();
    if (root.empty()) {
        engine::log(engine::LogLevel::Warn, "LANG: %s has no texts", file.c_str());
    }
    for (const auto& [key, value] : root) {
        Item item;
        const engine::ValueMap& langs = value.asValueMap();
        auto it = langs.find(lang);
        if (it != langs.end() && it->second.getType() == engine::Value::Type::Map) {
            const engine::ValueMap& entry = it->second.asValueMap();
            item.size = engine::valueAt(entry, "size").asInt();
            item.text = unescapeNewlines(engine::valueAt(entry, "text").asString());
        }
        items_[key] = std::move(item);
    }
}

Lang::Item Lang::get(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? Item{} : it->second;
}

}  // namespace vantile
