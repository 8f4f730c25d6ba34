/*
 * Loads the texts of one language from a property list and decides, at load, which of them may
 * later serve as printf patterns. load() stores an item per key in items_ and, in arguments_, the
 * argument kinds that argumentKinds() reads from the English text. acceptsArguments() compares a
 * caller's kinds with that record, and get() hands out a copy of the item. Context::getLangItemf()
 * formats only after acceptsArguments() has agreed, since a pattern that disagrees with its
 * arguments is undefined behaviour in snprintf.
 */
#include "profile/Lang.h"

#include <optional>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace vantile {

// These strings are built during static initialization, so static initializers in other source
// files cannot rely on them.
const std::string Lang::SplashScreenStart = "splash_screen_start";
const std::string Lang::LevelButtonTitle = "level_button_title";
const std::string Lang::SettingsWindowTitle = "settings_window_title";
const std::string Lang::SettingsPrivacyPolicy = "settings_privacy_policy";
const std::string Lang::SettingsConsentManagement = "settings_consent_management";
const std::string Lang::SettingsCredits = "settings_credits";
const std::string Lang::Countdown = "countdown";
const std::string Lang::CountdownTwoLines = "countdown_two_lines";
const std::string Lang::WinBanner = "win_banner";
const std::string Lang::PraiseCosmically = "praise_cosmically";
const std::string Lang::PraiseGreat = "praise_great";
const std::string Lang::PraiseFuturistic = "praise_futuristic";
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
const std::string Lang::WebStorageRefused = "web_storage_refused";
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
        // A backslash that ends the text, or stands before another character, is kept. There is no
        // escape for the backslash itself: two backslashes and an n become one backslash and a
        // line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// Largest width or precision a pattern may give: glibc sets aside a work area of that size.
constexpr int kMaxFieldWidth = 64;

// Reads the digits at `at` (advancing it); false when they make a number above kMaxFieldWidth.
bool skipFieldWidth(std::string_view text, size_t& at) {
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        // Checking after each digit keeps value at 649 or less, so a long run of digits cannot
        // overflow the int. "64" passes, "65" fails.
        if (value > kMaxFieldWidth) return false;
        ++at;
    }
    // No digits at all is a success too, because width and precision digits are optional.
    return true;
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// The item of one language of a key's entry, when it has one.
std::optional<Lang::Item> entryOf(const engine::ValueMap& langs, const std::string& lang) {
    auto it = langs.find(lang);
    if (it == langs.end()) return std::nullopt;
    Lang::Item item;
    if (it->second.getType() == engine::Value::Type::Map) {
        const engine::ValueMap& entry = it->second.asValueMap();
        item.size = engine::valueAt(entry, "size").asInt();
        item.text = Lang::unescapeNewlines(engine::valueAt(entry, "text").asString());
    }
    return item;
}

}  // namespace

// Walks the text as printf would and appends one letter per argument: "Level %d: %s" gives "is",
// and a text without conversions gives "". The letters must stay the same as those of
// Context::argumentKind(), because the two strings are compared. No value means that the text must
// not be used as a pattern.
std::optional<std::string> Lang::argumentKinds(std::string_view text) {
    std::string kinds;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // The increment steps past the '%' in either case; "%%" takes no argument.
        if (++i < text.size() && text[i] == '%') continue;
        while (i < text.size() && isOneOf(text[i], "-+ #0'")) ++i;
        if (!skipFieldWidth(text, i)) return std::nullopt;
        // A '$' picks its argument by number and a '*' takes an extra int, so the kinds could not
        // be listed simply in text order. In "%2$s" the 2 has just been read as a width, and the
        // '$' is caught here.
        if (i < text.size() && (text[i] == '$' || text[i] == '*')) return std::nullopt;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (i < text.size() && text[i] == '*') return std::nullopt;
            if (!skipFieldWidth(text, i)) return std::nullopt;
        }
        std::string_view length;
        // The two-letter lengths go first, or "%lld" would be read as length "l" with an unknown
        // conversion 'l'. Here i is at most text.size(), where substr() returns an empty view
        // instead of throwing.
        if (text.substr(i, 2) == "hh" || text.substr(i, 2) == "ll") {
            length = text.substr(i, 2);
        } else if (i < text.size() && isOneOf(text[i], "hlLjzt")) {
            length = text.substr(i, 1);
        }
        i += length.size();
        if (i >= text.size()) return std::nullopt;  // a '%' the text ends in
        const char conversion = text[i];
        if (isOneOf(conversion, "diouxX") || (conversion == 'c' && length.empty())) {
            // Arguments narrower than int are promoted to int, so "h" and "hh" need the same kind
            // as no length. Signed and unsigned share a letter, as in Context::argumentKind().
            // Lengths without a letter, as in "%zu", are refused.
            if (length.empty() || length == "h" || length == "hh")
                kinds += 'i';
            else if (length == "l")
                kinds += 'l';
            else if (length == "ll")
                kinds += 'q';
            else
                return std::nullopt;
        } else if (isOneOf(conversion, "fFeEgGaA") && (length.empty() || length == "l")) {
            // A float is promoted to double and "l" changes nothing here, so one letter is enough.
            // "%Lf" needs a long double and is refused.
            kinds += 'f';
        } else if (conversion == 's' && length.empty()) {
            kinds += 's';
        } else {
            return std::nullopt;  // %n writes to memory, %p and the rest take nothing we pass
        }
    }
    return kinds;
}

void Lang::load(const std::string& file, const std::string& lang) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
    // Nothing of the former language survives a load, even when the new file is empty. Clearing
    // refusedCalls_ lets a refused key be logged again.
    items_.clear();
    arguments_.clear();
    refusedCalls_.clear();
    if (root.empty()) {
        engine::log(engine::LogLevel::Warn, "LANG: %s has no texts", file.c_str());
    }
    for (const auto& [key, value] : root) {
        const engine::ValueMap& langs = value.asValueMap();
        // The English text says what a key takes; a key without one takes nothing.
        const std::optional<Item> english = entryOf(langs, "en");
        const std::optional<std::string> expected =
            english ? argumentKinds(english->text) : std::optional<std::string>("");
        if (!expected) {
            engine::log(engine::LogLevel::Warn,
                        "LANG: the English text of \"%s\" is not a safe printf pattern: it is "
                        "never formatted",
                        key.c_str());
        }
        // Only a key that takes arguments is ever used as a pattern: the texts of the others
        // are shown as they are, so a '%' in them is just a character.
        Item item = entryOf(langs, lang).value_or(Item{});
        // The order counts: if the English "%d of %s" gives "is", a translation "%s: %d" gives
        // "si" and is replaced. An unsafe translation has no kinds and so differs as well. An
        // empty one stays empty.
        if (lang != "en" && expected && !expected->empty() && !item.text.empty() &&
            argumentKinds(item.text) != expected) {
            engine::log(engine::LogLevel::Warn,
                        "LANG: the %s text of \"%s\" does not take the arguments of the English "
                        "one: English used",
                        lang.c_str(), key.c_str());
            // A non-empty expected implies that english has a value, so the fallback is not
            // reached.
            item = english.value_or(Item{});
        }
        // A key whose English text was refused gets no entry, which makes acceptsArguments()
        // return false for it whatever the kinds.
        if (expected) arguments_[key] = *expected;
        // Stored even when the language has no entry for the key, so that acceptsArguments() still
        // counts the key as known.
        items_[key] = std::move(item);
    }
}

bool Lang::acceptsArguments(const std::string& key, std::string_view kinds) const {
    auto it = arguments_.find(key);
    if (it != arguments_.end() && it->second == kinds) return true;
    // insert() reports true only the first time, which limits the log to one line per key until
    // the next load; unknown keys are not logged. This changes refusedCalls_ in a const method, so
    // concurrent calls on one Lang would race.
    if (items_.count(key) > 0 && refusedCalls_.insert(key).second) {
        engine::log(engine::LogLevel::Warn,
                    "LANG: \"%s\" is not formatted with these arguments: its text is shown as it "
                    "is",
                    key.c_str());
    }
    return false;
}

Lang::Item Lang::get(const std::string& key) const {
    auto it = items_.find(key);
    // An unknown key gives a default item without a log line. The result is a copy, so
    // getLangItemf() can overwrite its text without touching items_.
    return it == items_.end() ? Item{} : it->second;
}

}  // namespace vantile
