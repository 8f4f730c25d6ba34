/*
 * Holds the rules the language texts are checked against: which keys must exist, where each is
 * drawn and how much room it has there, and which conversions it takes. The fixed keys come from
 * one table; keys for tutorial steps and badges are built from numbers. Callers first read the
 * step counts from the level files and the ids from the badge table, then pass the same two sets
 * to requiredKeys and placeOfKeys, so that both describe the same keys. The tables are built on
 * first use and don't change afterwards.
 */
#include "LangRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

namespace langrules {

namespace {

// Place names, shared by the two tables below.
constexpr const char* kTitle = "popup title";
constexpr const char* kSplash = "splash play button";
constexpr const char* kSingle = "single popup button";
constexpr const char* kPair = "pair popup button";
constexpr const char* kMiddle = "middle button";
constexpr const char* kLottery = "lottery wheel button";
constexpr const char* kBanner = "banner over the board";
constexpr const char* kLotteryClaim = "lottery claim button";
constexpr const char* kTrophyClaim = "trophy claim button";
constexpr const char* kSwitch = "settings switch label";
constexpr const char* kLink = "consent link";
constexpr const char* kPanel = "tutorial panel";
constexpr const char* kSkip = "tutorial skip link";
constexpr const char* kMapLevel = "map level button";
constexpr const char* kTrophyLabel = "trophy label";
constexpr const char* kBadgeTitle = "badge title";
constexpr const char* kBadgeDescr = "badge description";
constexpr const char* kRateText = "rate request";
constexpr const char* kPageNotice = "browser page notice";  // over the canvas, at its width

// Reads a number the way the level parser does: an optional sign, then the
// leading digits of the token; no digits reads 0; beyond 32 bits, the limit.
int readInt(const std::string& token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // Wider than int on purpose: v is at most 2147483648 before a step, so v * 10 + 9 still fits
    // easily.
    long long v = 0;
    bool any = false;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        any = true;
        v = v * 10 + (token[i] - '0');
        // The cap is one above INT_MAX, so that a negative number can still reach INT_MIN. Further
        // digits are read but leave v at the cap.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            v = static_cast<long long>(INT_MAX) + 1;
        }
    }
    // Covers an empty token, a lone sign and a word such as "x". For "2x" the loop has stopped
    // after the 2, and that is the result.
    if (!any) return 0;
    // For "-2147483648" v is INT_MAX + 1, which has no positive int, so INT_MIN is returned
    // directly; "-2147483647" still goes through -v.
    if (negative) return v > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

// The returned reference stays valid for the rest of the program. Look names up with at(), as
// placeOfKeys does, so that an unknown name throws instead of giving an empty budget.
const std::map<std::string, langcheck::Place>& places() {
    // Sizes in design points of the art each text sits on, less a margin for
    // the text shadow and the button's rounded ends: width, lines, height. The
    // popup buttons are 860 (single) and 1000 (pair, bottom) wide; the pair
    // budget also leaves room for drawing the two buttons side by side.
    static const std::map<std::string, langcheck::Place> kTable = [] {
        std::map<std::string, langcheck::Place> m;
        auto add = [&](const char* name, double width, int lines, double height) {
            // The name is stored twice, as the key for lookups and inside the Place for messages.
            // Adding a name again would replace the earlier budget.
            m[name] = langcheck::Place{name, width, lines, height};
        };
        add(kTitle, 960, 1, 170);
        add(kSplash, 640, 1, 220);
        add(kSingle, 760, 2, 220);
        add(kPair, 680, 2, 190);
        add(kMiddle, 860, 2, 190);
        add(kLottery, 560, 2, 200);
        add(kBanner, 1400, 1, 300);
        add(kLotteryClaim, 760, 1, 200);
        add(kTrophyClaim, 540, 1, 190);
        add(kSwitch, 640, 1, 120);
        add(kLink, 1400, 1, 120);
        add(kPanel, 1480, 2, 252);  // the panel is 1.5 board rows high
        add(kSkip, 290, 1, 150);    // centred at x 1442: it must end before the screen edge
        add(kMapLevel, 340, 1, 180);
        add(kTrophyLabel, 700, 1, 160);
        add(kBadgeTitle, 780, 1, 110);
        add(kBadgeDescr, 780, 2, 160);
        add(kRateText, 1200, 4, 560);
        add(kPageNotice, 1480, 3, 200);
        return m;
    }();
    return kTable;
}

// One row per fixed key: the key, the name of its place and the conversions passed to its text,
// empty when it is shown unformatted. A new row at once makes the key required, placed and a known
// form. Its place must be in places(), and a key may appear only once, which the tests check by
// counting.
const std::vector<StaticKey>& staticKeys() {
    static const std::vector<StaticKey> kKeys = {
        {"splash_screen_start", kSplash, {}},
        {"level_button_title", kMapLevel, {"%d"}},
        {"settings_window_title", kTitle, {}},
        {"settings_privacy_policy", kMiddle, {}},
        {"settings_consent_management", kLink, {}},
        {"settings_credits", kLink, {}},
        {"countdown", kLottery, {}},
        {"countdown_two_lines", kLottery, {}},
        {"win_banner", kBanner, {}},
        {"praise_cosmically", kBanner, {}},
        {"praise_great", kBanner, {}},
        {"praise_futuristic", kBanner, {}},
        {"settings_music_option", kSwitch, {}},
        {"settings_sounds_option", kSwitch, {}},
        {"settings_notifications_option", kSwitch, {}},
        {"lives_window_title", kTitle, {"%d"}},
        {"lives_watch_ad", kPair, {}},
        {"lives_dont_watch_ad", kPair, {}},
        {"boosters_window_title", kTitle, {}},
        {"boosters_gun_window_title", kTitle, {}},
        {"boosters_rocket_window_title", kTitle, {}},
        {"boosters_bomb_window_title", kTitle, {}},
        {"boosters_dynamite_window_title", kTitle, {}},
        {"boosters_watch_ad", kSingle, {}},
        {"lottery_spin", kLottery, {}},
        {"lottery_watch_ad", kLottery, {}},
        {"lottery_claim", kLotteryClaim, {}},
        {"gift_claim", kMiddle, {}},
        {"web_storage_refused", kPageNotice, {}},
        {"window_level_title", kTitle, {"%d"}},
        {"goals_play", kSingle, {}},
        {"win_play_next", kSingle, {}},
        {"lose_watch_ad_for_7_moves", kPair, {}},
        {"lose_play_again", kPair, {}},
        {"lose_no_more_lives", kPair, {}},
        {"too_many_shuffle_keep_trying", kPair, {}},
        {"too_many_shuffle_play_again", kPair, {}},
        {"too_many_shuffle_no_more_lives", kPair, {}},
        {"quit_go_to_map", kSingle, {}},
        {"tutorial_skip", kSkip, {}},
        {"tutorial_booster_rocket", kPanel, {}},
        {"tutorial_booster_gun", kPanel, {}},
        {"tutorial_booster_bomb", kPanel, {}},
        {"tutorial_booster_dynamite", kPanel, {}},
        {"trophy_total_score", kTrophyLabel, {}},
        {"trophy_score_count", kTrophyLabel, {"%d"}},
        {"trophy_challenge_claim", kTrophyClaim, {}},
        {"rate_app_yes_or_no", kRateText, {}},
        {"rate_app_yes", kPair, {}},
        {"rate_app_no", kPair, {}},
    };
    return kKeys;
}

// The second number is the id that the text keys are built from. Ids 1, 2 and 5 have a bronze and
// a silver row that share one title and description, so nine rows need texts for six ids.
const std::vector<Badge>& badges() {
    static const std::vector<Badge> kTable = {
        {27, 2, "fruit", "bronze"},   {32, 1, "water", "bronze"},   {75, 5, "alien", "bronze"},
        {84, 7, "diamond", "bronze"}, {87, 1, "water", "silver"},   {105, 2, "fruit", "silver"},
        {130, 4, "cloud", "bronze"},  {161, 6, "flower", "bronze"}, {999, 5, "alien", "silver"},
    };
    return kTable;
}

std::set<int> badgeIds(const std::vector<Badge>& table) {
    std::set<int> ids;
    for (const auto& b : table) ids.insert(b.id);
    return ids;
}

// Finds the step count by position alone. Line breaks mean nothing, as the text is cut at any
// white space. With 4 colours and 1 goal: 4 header tokens, the colour count, 8 tokens of pairs,
// the goal count, 2 more and 81 cells, so the count is token 97, counting from 0. What follows it
// isn't looked at.
int tutorialStepCount(const std::string& levelText) {
    std::vector<std::string> tokens;
    std::istringstream in(levelText);
    for (std::string t; in >> t;) tokens.push_back(t);
    size_t pos = 0;
    auto next = [&]() -> std::string {
        // Past the end this gives an empty token, which readInt turns into 0; a file that is cut
        // short thus counts as having no tutorial.
        return pos < tokens.size() ? tokens[pos++] : std::string();
    };
    auto skip = [&](long long n) {
        // Stops at the end of the tokens. The sum is done in long long because a count near
        // INT_MAX, doubled, no longer fits an int.
        pos = static_cast<size_t>(std::min<long long>(static_cast<long long>(tokens.size()),
                                                      static_cast<long long>(pos) + n));
    };
    skip(4);  // seed, moves, mascot word, planet word
    const int colours = readInt(next());
    // Each colour has two tokens. Zero and negative counts skip nothing, so the position can't
    // move backwards.
    if (colours > 0) skip(2LL * colours);
    const int goals = readInt(next());
    if (goals > 0) skip(2LL * goals);
    skip(81);  // the grid
    const int steps = readInt(next());
    return steps > 0 ? steps : 0;
}

// Level numbers must follow one another from 1: the first missing file ends the search, and files
// after a gap are not read.
std::map<int, int> tutorialStepsOfLevels(const std::string& levelsDir) {
    std::map<int, int> out;
    for (int n = 1;; ++n) {
        char name[32];
        // Pads to three digits, so level 7 is level_007.txt; from 1000 on the name simply grows.
        // The longest int still fits the buffer.
        std::snprintf(name, sizeof name, "level_%03d.txt", n);
        const auto path = std::filesystem::path(levelsDir) / name;
        if (!std::filesystem::is_regular_file(path)) break;
        const auto text = langcheck::readFile(path.string());
        // A file that exists but can't be read is kept with 0 steps, and the search goes on with
        // the next number.
        out[n] = text ? tutorialStepCount(*text) : 0;
    }
    return out;
}

// Numbers are written without padding, as in tutorial_level_12_step_3. The patterns in
// isKnownKeyForm describe the same forms, so a change here needs one there.
std::string tutorialKey(int level, int step) {
    return "tutorial_level_" + std::to_string(level) + "_step_" + std::to_string(step);
}
std::string badgeTitleKey(int id) {
    return "trophy_challenge_title_" + std::to_string(id);
}
std::string badgeDescrKey(int id) {
    return "trophy_challenge_descr_" + std::to_string(id);
}

// A set, so a key that came from two sources would be asked for once. It must be built from the
// same keys as placeOfKeys below.
std::set<std::string> requiredKeys(const std::map<int, int>& tutorialSteps,
                                   const std::set<int>& ids) {
    std::set<std::string> keys;
    for (const auto& k : staticKeys()) keys.insert(k.key);
    for (const auto& [level, steps] : tutorialSteps) {
        // Steps are numbered from 1, so a level with 0 steps adds nothing.
        for (int s = 1; s <= steps; ++s) keys.insert(tutorialKey(level, s));
    }
    for (int id : ids) {
        keys.insert(badgeTitleKey(id));
        keys.insert(badgeDescrKey(id));
    }
    return keys;
}

std::map<std::string, langcheck::Place> placeOfKeys(const std::map<int, int>& tutorialSteps,
                                                    const std::set<int>& ids) {
    std::map<std::string, langcheck::Place> out;
    // Throws std::out_of_range when a row of staticKeys names a place that places() lacks, so a
    // typing error there shows at once.
    for (const auto& k : staticKeys()) out[k.key] = places().at(k.place);
    for (const auto& [level, steps] : tutorialSteps) {
        for (int s = 1; s <= steps; ++s) out[tutorialKey(level, s)] = places().at(kPanel);
    }
    for (int id : ids) {
        out[badgeTitleKey(id)] = places().at(kBadgeTitle);
        out[badgeDescrKey(id)] = places().at(kBadgeDescr);
    }
    return out;
}

// Only fixed keys can appear here. Tutorial and badge texts are not in the result, so a check that
// is given this map treats them as never formatted.
std::map<std::string, std::vector<std::string>> formattedKeys() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& k : staticKeys()) {
        if (!k.conversions.empty()) out[k.key] = k.conversions;
    }
    return out;
}

// Judges the spelling, not whether the level, step or badge exists: tutorial_level_999_step_1
// passes.
bool isKnownKeyForm(const std::string& key) {
    for (const auto& k : staticKeys()) {
        if (k.key == key) return true;
    }
    // Static, so the patterns are compiled once and not for each key. regex_match needs the whole
    // key to fit, so extra text before or after is refused.
    static const std::regex kTutorial("tutorial_level_[1-9][0-9]*_step_[1-9][0-9]*");
    static const std::regex kBadge("trophy_challenge_(title|descr)_[1-9][0-9]*");
    return std::regex_match(key, kTutorial) || std::regex_match(key, kBadge);
}

// Pairs of key and language that may repeat the English text. The exception holds for that
// language alone; the same key in another one is still compared.
const std::set<std::pair<std::string, std::string>>& sameAsEnglish() {
    // Words that the language borrows unchanged.
    static const std::set<std::pair<std::string, std::string>> kPairs = {
        {"window_level_title", "de"},              // "Level %d"
        {"settings_notifications_option", "fr"},   // "Notifications"
        {"boosters_dynamite_window_title", "fr"},  // "Dynamite"
    };
    return kPairs;
}

}  // namespace langrules
