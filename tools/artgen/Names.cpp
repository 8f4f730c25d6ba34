/*
 * Expands a few fixed tables, together with the mascot and planet words of the level files, into
 * the names that the art and sound files must carry. readLevelWords() collects two sets of
 * distinct words, and requiredNames() combines them with kinds(), badgeIds(), boosters() and
 * sounds() through the fmt() patterns. The tables are function-local statics, built on first call
 * and returned by const reference, so callers may keep the reference. An entry added to a table
 * that requiredNames() loops over brings its names along; names spelled out there are edited by
 * hand.
 */
#include "tools/artgen/Names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "profile/languages/Languages.h"

namespace artgen {

namespace fs = std::filesystem;

// The pattern must hold exactly one int conversion, because snprintf cannot check it against the
// argument. Output beyond 255 characters is cut off. "level_%03d.txt" with 7 gives
// "level_007.txt".
std::string fmt(const char* pattern, int value) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

std::string fmt(const char* pattern, int a, int b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::string fmt(const char* pattern, const std::string& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, s.c_str());
    return buf;
}

// An empty word fails too, which is how readLevelWords() notices a header that ended early. The
// ranges are compared directly because islower() depends on the locale. Dots, slashes and spaces
// fail, so a word cannot alter the path it is put into.
bool isPlainWord(const std::string& word) {
    if (word.empty() || word.size() > 64) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

LevelWords readLevelWords(const std::string& levelsDir) {
    LevelWords words;
    for (int n = 1;; ++n) {
        fs::path path = fs::path(levelsDir) / fmt("level_%03d.txt", n);
        std::ifstream in(path);
        // The first number that cannot be opened ends the scan: with files 1, 2 and 4 only 1 and 2
        // are read, and without level 1 both sets stay empty.
        if (!in) break;
        // The numbers are read only to step over them to the words. If one fails to parse, the
        // stream stays failed and both strings remain empty, so the checks below log and skip them
        // and the scan goes on with the next level.
        long long seed = 0, moves = 0;
        std::string mascot, planet;
        in >> seed >> moves >> mascot >> planet;
        if (isPlainWord(mascot))
            words.mascots.insert(mascot);
        else
            std::fprintf(stderr, "ARTGEN: %s: mascot word skipped\n", path.string().c_str());
        if (isPlainWord(planet))
            words.planets.insert(planet);
        else
            std::fprintf(stderr, "ARTGEN: %s: planet word skipped\n", path.string().c_str());
    }
    return words;
}

// A kind may stand in several lists, and each list adds its own names: 13 is a piece, an animated
// kind and a goal, so requiredNames() asks for obj_13.png, a skeleton and icon_13.png.
// stagedSkeleton is not set here and keeps its default of 55, which is also a key in blockers.
const Kinds& kinds() {
    static const Kinds kKinds = [] {
        Kinds v;
        v.colours = {1, 2, 3, 4, 5, 6};
        v.pieces = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 51, 52, 100};
        v.animated = {13, 14, 15, 16, 17, 18, 19, 51};
        v.blockers = {{21, 1}, {22, 3}, {23, 3}, {24, 3}, {25, 5}, {26, 1}, {27, 1}, {55, 5}};
        v.bottoms = {{31, 1}, {32, 1}, {34, 3}, {35, 4}};
        v.hidden = {41};
        // Holds every kind of the lists above except 100. A new kind that can be a goal must be
        // added here as well.
        v.goals = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                   19, 21, 22, 23, 24, 25, 26, 27, 31, 32, 34, 35, 41, 51, 52, 55};
        return v;
    }();
    return kKinds;
}

// Returns the smaller of S - 1 and the layer count, but at least 1. Blocker 25 with 5 layers has S
// = 6 and gives 5; blocker 22 with 3 layers has S = 4 and gives 3; bottom 35 with 4 layers has S =
// 5 and gives 4. The caller must pass the right bottom flag, since it decides which special values
// of S apply.
int lastStage(int kind, int layers, bool bottom) {
    // A crack shows stage S - layers left, S being 6 for blockers 25 and 55, 5 for bottom
    // 35 and 4 otherwise; an intact item shows stage 1.
    int s = 4;
    if (!bottom && (kind == 25 || kind == 55)) s = 6;
    if (bottom && kind == 35) s = 5;
    return std::max(1, s - 1 > layers ? layers : s - 1);
}

// The ids skip 3. A new id also needs a case in badgePicture(), or it falls to the default
// picture, "star".
const std::vector<int>& badgeIds() {
    static const std::vector<int> kIds = {1, 2, 4, 5, 6, 7};
    return kIds;
}

const std::vector<std::string>& badgeGrades() {
    static const std::vector<std::string> kGrades = {"bronze", "silver", "gold"};
    return kGrades;
}

std::string badgePicture(int id) {
    switch (id) {
        case 1:
            return "water";
        case 2:
            return "fruit";
        case 4:
            return "cloud";
        case 5:
            return "alien";
        case 6:
            return "flower";
        case 7:
            return "diamond";
        default:
            return "star";
    }
}

const std::vector<std::string>& boosters() {
    static const std::vector<std::string> kBoosters = {"rocket", "gun", "bomb", "dynamite"};
    return kBoosters;
}

// requiredNames() does not loop over this list: it takes lottery frames from boosters() and spells
// out those for live and three_lives. A new prize therefore needs its daily_lottery_ frame added
// there.
const std::vector<std::string>& prizes() {
    static const std::vector<std::string> kPrizes = {"rocket",   "gun",  "bomb",
                                                     "dynamite", "live", "three_lives"};
    return kPrizes;
}

const std::vector<std::string>& sounds() {
    static const std::vector<std::string> kSounds = {
        "button_down", "prize", "star1", "star2",        "star3", "win",
        "lose",        "txt",   "match", "no_match",     "move",  "powerup_line",
        "bomb",        "magic", "alien", "to_inventory", "map",   "game"};
    return kSounds;
}

std::string backgroundFile(const std::string& planet) {
    return "background_" + planet + ".jpg";
}

// Words go into the names as they are, so they should have passed isPlainWord(), as those from
// readLevelWords() have. With empty sets the fixed names are still listed, but there are no planet
// map frames or backgrounds, and the creatures are just the gorilla and the cat.
RequiredNames requiredNames(const LevelWords& words) {
    RequiredNames r;
    r.atlases = {"ui/window_1-0.plist",
                 "ui/window_1-1.plist",
                 "ui/window_1-2.plist",
                 "ui/window_3.plist",
                 "items/items.plist",
                 "items.plist",
                 "map/map_atlas-0.plist",
                 "map/map_atlas-1.plist",
                 "map/map_atlas-2.plist",
                 "map/map_atlas-3.plist",
                 "map/map_atlas-4.plist",
                 "map/map_atlas-5.plist",
                 "map/map_atlas-6.plist",
                 "ui/trophy-0.plist",
                 "ui/trophy-1.plist",
                 "ui/daily_lottery-0.plist",
                 "ui/daily_lottery-1.plist",
                 "vfx/vfx_magic.plist",
                 "ui/ui.plist",
                 "ui/txt.plist",
                 "ui/splash.plist",
                 "ui/tutorials-0.plist",
                 "ui/tutorials-1.plist",
                 "vfx/vfx_atlas.plist"};
    auto& f = r.frames;
    auto add = [&f](const std::string& n) { f.push_back(n); };
    auto twin = [&f](const std::string& base) {
        f.push_back(base + ".png");
        f.push_back(base + "_down.png");
    };
    const Kinds& k = kinds();
    // Board pieces, blockers, bottom tiles, hidden items and goal icons.
    add("base_01.png");
    add("arrow_down.png");
    for (int kind : k.pieces) add(fmt("obj_%02d.png", kind));
    for (int kind : k.colours) {
        add(fmt("obj_%02d_b.png", kind));
        add(fmt("obj_%02d_alien.png", kind));
    }
    for (const char* o : {"obj_vertical.png", "obj_horizontal.png", "obj_cross.png"}) add(o);
    // Kind 22 with 3 layers gives obj_22.png and then obj_22_01.png to obj_22_03.png. A
    // single-layer blocker such as 21 gets no stage frames.
    for (auto [kind, layers] : k.blockers) {
        add(fmt("obj_%02d.png", kind));
        if (layers > 1)
            for (int s = 1; s <= lastStage(kind, layers, false); ++s)
                add(fmt("obj_%02d_%02d.png", kind, s));
    }
    // The same scheme with the bottom flag set, so kind 35 with its 4 layers gives obj_35_01.png
    // to obj_35_04.png.
    for (auto [kind, layers] : k.bottoms) {
        add(fmt("obj_%02d.png", kind));
        if (layers > 1)
            for (int s = 1; s <= lastStage(kind, layers, true); ++s)
                add(fmt("obj_%02d_%02d.png", kind, s));
    }
    for (int kind : k.hidden) add(fmt("obj_%02d.png", kind));
    for (int kind : k.goals) add(fmt("icon_%02d.png", kind));
    add("icon_checked.png");
    // Effects.
    add("vfx_line1.png");
    for (int i = 1; i <= 8; ++i) add(fmt("vfx_bomb_%02d.png", i));
    add("vfx_magic_00.png");
    add("vfx_magic_glow.png");
    // Heads-up display and boosters.
    for (const std::string& b : boosters()) {
        add("booster_" + b + ".png");
        add("daily_lottery_" + b + ".png");
    }
    for (int i = 1; i <= 4; ++i) {
        add(fmt("booster_display_%02d.png", i));
        twin(fmt("button_plus_%02d", i));
    }
    for (const char* n : {"score_ui_txt.png", "UI_character.png", "txt_cosmically.png",
                          "txt_great.png", "txt__futuristic.png", "txt_you_won.png"})
        add(n);
    // Windows and popups.
    for (const char* n :
         {"window_base.png", "window_small.png", "window_large.png", "title_txt.png",
          "window_star_1.png", "window_star_2.png", "window_star_3.png", "stars_frame.png",
          "score_txt.png", "content_pixel.png", "content_txt_large.png", "shadow.png",
          "daily_lottery_live.png", "daily_lottery_three_lives.png", "trophy_rays.png",
          "button_home.png", "button_home_down.png"})
        add(n);
    for (const char* b :
         {"button_1", "button_2", "button_3", "button_4", "daily_lottery_button", "button_x"})
        twin(b);
    // Level map.
    for (const char* b : {"UI_map_lives", "UI_map_settings", "UI_map_lottery", "UI_map_trophy"}) {
        add(std::string(b) + ".png");
        twin(std::string(b) + "_button");
    }
    add("UI_lives_txt.png");
    for (int n = 1; n <= 12; ++n) add(fmt("UI_map_light_%d.png", n));
    for (const char* n :
         {"nebula_1.png", "nebula_2.png", "clouds_1.png", "clouds_2.png", "path_nebula_1.png",
          "path_nebula_2.png", "map_asteroids.png", "map_constelation1.png", "map_new_probe.png",
          "map_constelation2.png", "map_ufo.png", "map_constelation3.png", "map_comet.png",
          "map_flag.png", "map_star_1.png", "map_star_2.png", "map_star_3.png"})
        add(n);
    for (int n = 1; n <= 60; ++n) add(fmt("star_%d.png", n));
    for (int n = 1; n <= 6; ++n) add(fmt("map_position_%d.png", n));
    for (const std::string& planet : words.planets) add(fmt("map_%s.png", planet));
    // Splash.
    for (const char* n :
         {"splash_load_bg.png", "splash_load_frame.png", "splash_load.png", "splash_play.png"})
        add(n);
    twin("splash_play_button");
    // Lottery.
    for (const char* n : {"daily_lottery_sign.png", "daily_lottery_wheel.png",
                          "daily_lottery_wheel_back.png", "daily_lottery_vokra.png"})
        add(n);
    for (int n = 1; n <= 12; ++n) add(fmt("bulb_on_%d.png", n));
    twin("daily_lottery_button_1");
    twin("daily_lottery_button_2");
    // Trophy room.
    for (const char* n : {"trophy_head_cup.png", "trophy_ribbon.png", "trophy_total_score_txt.png",
                          "trophy_score_count_txt.png", "trophy_challenge_badges_display.png",
                          "trophy_challenge_area.png", "trophy_challenge_progress_txt.png",
                          "trophy_challenge_title_txt.png", "trophy_challenge_description_txt.png",
                          "trophy_badge_position.png", "trophy_booster_pack.png"})
        add(n);
    twin("trophy_button");
    for (int id : badgeIds()) {
        add(fmt("trophy_icon_%02d.png", id));
        // fmt() fills in the id and the grade is appended, as in trophy_badge_04_gold.png. Six ids
        // and three grades make 18 badges.
        for (const std::string& g : badgeGrades()) add(fmt("trophy_badge_%02d_", id) + g + ".png");
    }
    // Settings.
    for (const char* n : {"checker_boxes.png", "music_on.png", "sounds_on.png", "notif_on.png",
                          "music_txt.png", "sounds_txt.png", "notifications_txt.png"})
        add(n);
    for (const vantile::Language& l : vantile::kLanguages) add(vantile::flagFrame(l.code));
    // Tips between levels.
    for (int n = 1; n <= 8; ++n) add(fmt("tutorial_inter_%d.png", n));

    // Plain files.
    auto& files = r.files;
    for (const char* n :
         {"map/map.jpg", "backgrounds/splash_screen_bg.jpg", "backgrounds/credits_v1.jpg",
          "items/hand.png", "fonts/dimbo.ttf", "fonts/Aire.ttf", "vfx/vfx_confetti.plist",
          "vfx/rocket_smoke.plist", "vfx/vfx_spark.plist", "vfx/vfx_fuse.plist"})
        files.push_back(n);
    for (const std::string& planet : words.planets)
        files.push_back("backgrounds/" + backgroundFile(planet));
    for (const std::string& s : sounds()) files.push_back("audio/" + s + ".mp3");
    for (const std::string& a : r.atlases) files.push_back(a);

    // Skeletons.
    std::set<std::string> creatures = words.mascots;
    // These two are asked for whether or not a level names them, and the set keeps them from
    // appearing twice. creatures is a copy, so the caller's words stay unchanged.
    creatures.insert("gorilla");
    creatures.insert("cat");
    for (const std::string& c : creatures)
        r.skeletons["animations/space_" + c + "_export_small"] = {"idle", "bored", "happy", "win",
                                                                  "lose"};
    for (int kind : k.animated) r.skeletons[fmt("items/animations/obj_%02d", kind)] = {"animation"};
    // The staged skeleton's animations are named by stage number and start at 00, one before the
    // first crack frame. lastStage(55, 5, false) is 5, which gives 00 to 05. The literal 5 repeats
    // the layer count of kind 55 in kinds() and must change with it.
    std::vector<std::string> stages;
    for (int s = 0; s <= lastStage(k.stagedSkeleton, 5, false); ++s)
        stages.push_back(fmt("%02d", s));
    r.skeletons[fmt("items/animations/obj_%02d", k.stagedSkeleton)] = stages;
    r.skeletons["animations/VOKRA_ANIMATION"] = {"animation"};
    r.skeletons["animations/daily_gift"] = {"animation", "loop"};
    return r;
}

}  // namespace artgen
