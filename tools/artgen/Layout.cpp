/*
 * Holds the design tables that say where each picture sits on its screen, and answers lookups by
 * frame name. A box is given by its centre and size on a 1592 x 2816 canvas with y up, so (796,
 * 1408) is the middle. One builder per screen returns its boxes, mockups() gathers them once, and
 * index() maps names to pointers into that list for hasElement() and element(). playLayout() adds
 * the play screen's numbers and reads the character's position back through element(). Builders
 * must not call these lookups, as that would re-enter a static that is still being initialised.
 */
#include "tools/artgen/Layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Math.h"
#include "profile/languages/Languages.h"

namespace artgen {

namespace {

// The play screen: the board fills x 40..1552 and y 420..1932; the heads-up display sits
// above it and the booster bar below it.
constexpr int kBoardY = 420;
constexpr int kBoosterY = 235;
const int kBoosterX[4] = {306, 626, 966, 1286};  // rocket, gun, bomb, dynamite
// The settings popup's language flags in a row (two rows hold eight).
constexpr int kFlagsPerRow = 4;

// A button and its _down twin get the same box here and in the other tables, so pressing it does
// not shift the picture.
std::vector<Element> playScreen() {
    std::vector<Element> e = {
        {"hud_goals_panel.png", 1290, 2440, 560, 600}, {"hud_moves_panel.png", 796, 2600, 330, 330},
        {"hud_score_bar.png", 796, 2280, 640, 290},    {"score_ui_txt.png", 796, 2222, 400, 90},
        {"hud_star_1.png", 630, 2330, 104, 104},       {"hud_star_2.png", 796, 2348, 116, 116},
        {"hud_star_3.png", 962, 2330, 104, 104},       {"hud_mascot_pad.png", 270, 1985, 430, 100},
        {"UI_character.png", 270, 1996, 24, 24},       {"button_home.png", 112, 2716, 160, 160},
        {"button_home_down.png", 112, 2716, 160, 160}, {"icon_checked.png", 1130, 2480, 96, 96},
        {"hud_booster_bar.png", 796, 205, 1572, 330},
    };
    const char* boosters[4] = {"booster_rocket.png", "booster_gun.png", "booster_bomb.png",
                               "booster_dynamite.png"};
    for (int i = 0; i < 4; ++i) {
        // The counter and the plus button are placed relative to the booster, so moving kBoosterX
        // or kBoosterY moves the whole group. For the first booster at (306, 235) the counter is
        // at (306, 135) and the plus button at (398, 323).
        double x = kBoosterX[i];
        e.push_back({boosters[i], x, kBoosterY, 220, 220});
        char name[64];
        // File names count from 01 while i counts from 0. The buffer can be reused for the next
        // name because the element keeps its own string.
        std::snprintf(name, sizeof name, "booster_display_%02d.png", i + 1);
        e.push_back({name, x, kBoosterY - 100, 150, 84});
        std::snprintf(name, sizeof name, "button_plus_%02d.png", i + 1);
        e.push_back({name, x + 92, kBoosterY + 88, 92, 92});
        std::snprintf(name, sizeof name, "button_plus_%02d_down.png", i + 1);
        e.push_back({name, x + 92, kBoosterY + 88, 92, 92});
    }
    return e;
}

// Every popup shares one window; the content of each popup uses some of these boxes.
std::vector<Element> popupWindow() {
    // The boxes are alternatives, not one arrangement: button_3 covers y 515..715 and button_4
    // covers 420..620, so a popup using both would show them overlapping.
    return {
        {"window_base.png", 796, 1400, 1440, 2040}, {"title_txt.png", 796, 2330, 980, 170},
        {"button_x.png", 1418, 2336, 176, 176},     {"button_x_down.png", 1418, 2336, 176, 176},
        {"stars_frame.png", 796, 2010, 900, 300},   {"window_star_1.png", 566, 1990, 230, 230},
        {"window_star_2.png", 796, 2048, 270, 270}, {"window_star_3.png", 1026, 1990, 230, 230},
        {"score_txt.png", 796, 1790, 640, 130},     {"window_large.png", 796, 1350, 1240, 720},
        {"window_small.png", 796, 1408, 1100, 900}, {"content_txt_large.png", 796, 1350, 1080, 600},
        {"content_pixel.png", 796, 1430, 16, 16},   {"shadow.png", 796, 1135, 520, 110},
        {"button_1.png", 796, 780, 860, 230},       {"button_1_down.png", 796, 780, 860, 230},
        {"button_2.png", 796, 850, 1000, 200},      {"button_2_down.png", 796, 850, 1000, 200},
        {"button_3.png", 796, 615, 1000, 200},      {"button_3_down.png", 796, 615, 1000, 200},
        {"button_4.png", 796, 520, 1000, 200},      {"button_4_down.png", 796, 520, 1000, 200},
    };
}

std::vector<Element> settings() {
    std::vector<Element> e = {{"checker_boxes.png", 796, 1760, 1180, 660}};
    const char* on[3] = {"music_on.png", "sounds_on.png", "notif_on.png"};
    const char* txt[3] = {"music_txt.png", "sounds_txt.png", "notifications_txt.png"};
    for (int i = 0; i < 3; ++i) {
        // Rows at y 1960, 1760 and 1560, centred on the checker_boxes panel, which spans
        // 1430..2090. The switch and its caption share a row through the same index in on and txt.
        double y = 1960 - 200 * i;
        e.push_back({on[i], 420, y, 150, 150});
        e.push_back({txt[i], 890, y, 700, 120});
    }
    // Flags in display order, in rows of four (seven: four, then three) from the top, each
    // row centred on the popup, 240 points from flag to flag and 220 from row to row.
    const int count = static_cast<int>(vantile::kLanguages.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / kFlagsPerRow;
        // The last row may be short, and its own length decides where it starts. With seven
        // languages, row 0 has four flags at x 436, 676, 916 and 1156, y 1250; flag 4 opens row 1,
        // which has three at x 556, 796 and 1036, y 1030. A ninth language would start a row at y
        // 810, inside the button_1 box of the popup window (665..895).
        const int inRow = std::min(kFlagsPerRow, count - row * kFlagsPerRow);
        double x = 796 - 120 * (inRow - 1) + 240 * (i % kFlagsPerRow);
        double y = 1250 - 220 * row;
        e.push_back({vantile::flagFrame(vantile::kLanguages[i].code), x, y, 176, 120});
    }
    return e;
}

std::vector<Element> mapTopBar() {
    std::vector<Element> e = {
        {"UI_map_lives.png", 250, 2706, 380, 170},
        {"UI_map_lives_button.png", 150, 2706, 160, 160},
        {"UI_map_lives_button_down.png", 150, 2706, 160, 160},
        {"UI_lives_txt.png", 150, 2700, 100, 80},
        {"UI_map_settings.png", 1480, 2710, 180, 180},
        {"UI_map_settings_button.png", 1480, 2710, 146, 146},
        {"UI_map_settings_button_down.png", 1480, 2710, 146, 146},
        {"UI_map_trophy.png", 990, 2600, 236, 236},
        {"UI_map_trophy_button.png", 990, 2600, 190, 190},
        {"UI_map_trophy_button_down.png", 990, 2600, 190, 190},
        {"UI_map_lottery.png", 1280, 2600, 236, 236},
        {"UI_map_lottery_button.png", 1280, 2600, 190, 190},
        {"UI_map_lottery_button_down.png", 1280, 2600, 190, 190},
    };
    for (int n = 1; n <= 12; ++n) {
        // Twelve lights, 30 degrees apart, clockwise from the top: sine drives x and cosine drives
        // y. Light 1 is at (1280, 2732) and light 4 at (1412, 2600). The centre repeats the
        // position of UI_map_lottery.png above, so the two must be moved together.
        double a = (n - 1) * engine::kPi / 6;
        e.push_back({"UI_map_light_" + std::to_string(n) + ".png", 1280 + 132 * std::sin(a),
                     2600 + 132 * std::cos(a), 40, 40});
    }
    return e;
}

// One page of the map (one screen height): level slots, the path band, the nebula
// x positions and the sixty twinkling stars.
std::vector<Element> mapPage() {
    std::vector<Element> e;
    const double slots[6][2] = {{560, 330},   {1060, 730}, {680, 1140},
                                {1110, 1560}, {560, 1960}, {1000, 2360}};
    for (int s = 0; s < 6; ++s)
        e.push_back(
            {"map_position_" + std::to_string(s + 1) + ".png", slots[s][0], slots[s][1], 40, 40});
    // The two path pieces cover y 0..1440 and 1370..2810, overlapping by 70 so that no gap shows
    // between them.
    e.push_back({"path_nebula_1.png", 796, 720, 1300, 1440});
    e.push_back({"path_nebula_2.png", 796, 2090, 1300, 1440});
    e.push_back({"nebula_1.png", 520, 800, 1000, 860});
    e.push_back({"nebula_2.png", 1080, 2000, 1000, 860});
    e.push_back({"clouds_1.png", 900, 1300, 1200, 560});
    e.push_back({"clouds_2.png", 640, 2500, 1200, 560});
    // Stars: a fixed scatter (golden-angle spiral folded into the page).
    for (int n = 1; n <= 60; ++n) {
        // The position depends on n alone, so each run gives the same sky. Star 1 has fx 0.748 and
        // fy 0.165, which puts it near (1161, 505) with size 63. Centres stay at least 60 from the
        // page edges and sizes run from 26 to 73, so no star crosses the border of the page.
        double fx = std::fmod(n * 0.618034 + 0.13, 1.0);
        double fy = std::fmod(n * 0.7548777 + 0.41, 1.0);
        double size = 26 + (n * 37) % 48;
        e.push_back(
            {"star_" + std::to_string(n) + ".png", 60 + fx * 1472, 60 + fy * 2696, size, size});
    }
    return e;
}

std::vector<Element> lottery() {
    std::vector<Element> e = {
        {"daily_lottery_sign.png", 796, 2400, 1100, 600},
        {"daily_lottery_wheel_back.png", 796, 1470, 1300, 1420},
        {"daily_lottery_wheel.png", 796, 1560, 1040, 1040},
        {"daily_lottery_vokra.png", 1290, 620, 20, 20},
        {"daily_lottery_button_1.png", 690, 560, 660, 220},
        {"daily_lottery_button_1_down.png", 690, 560, 660, 220},
        {"daily_lottery_button_2.png", 690, 560, 660, 220},
        {"daily_lottery_button_2_down.png", 690, 560, 660, 220},
        {"daily_lottery_button.png", 796, 290, 860, 220},
        {"daily_lottery_button_down.png", 796, 290, 860, 220},
    };
    for (int i = 0; i < 12; ++i) {
        // Bulbs run clockwise from the top around the wheel's centre (796, 1560): bulb 1 is at
        // (796, 2135), bulb 4 at (1371, 1560). At radius 575 with a half size of 38 they begin 537
        // from the centre, just outside the wheel's radius of 520. Changing the wheel's box means
        // changing these numbers too.
        double a = i * engine::kPi / 6;
        e.push_back({"bulb_on_" + std::to_string(i + 1) + ".png", 796 + 575 * std::sin(a),
                     1560 + 575 * std::cos(a), 76, 76});
    }
    // The six prizes: the screens show them centred on positions of their own (the spin
    // button, the popups' content), sometimes before any screen has cleared their offsets,
    // so they sit on the mock-up's centre and their offset is zero either way.
    for (const char* prize : {"rocket", "live", "gun", "bomb", "dynamite", "three_lives"})
        e.push_back({std::string("daily_lottery_") + prize + ".png", 796, 1408, 300, 300});
    return e;
}

std::vector<Element> trophy() {
    std::vector<Element> e = {
        {"trophy_rays.png", 796, 1408, 900, 900},
        {"trophy_head_cup.png", 796, 2330, 460, 520},
        {"trophy_ribbon.png", 796, 2040, 1100, 230},
        {"trophy_total_score_txt.png", 796, 2052, 700, 100},
        {"trophy_score_count_txt.png", 796, 1880, 700, 110},
        {"trophy_challenge_badges_display.png", 796, 1640, 1480, 250},
        {"trophy_challenge_area.png", 796, 1160, 1440, 640},
        {"trophy_challenge_title_txt.png", 790, 1350, 700, 110},
        {"trophy_challenge_description_txt.png", 790, 1170, 700, 160},
        {"trophy_challenge_progress_txt.png", 790, 960, 700, 90},
        {"trophy_badge_position.png", 1330, 1160, 20, 20},
        {"trophy_booster_pack.png", 1230, 650, 300, 260},
        {"trophy_button.png", 640, 650, 640, 210},
        {"trophy_button_down.png", 640, 650, 640, 210},
    };
    // All the icons share one box, so one can take another's place without a jump.
    for (int id : {1, 2, 3, 4, 5, 6, 7}) {
        char name[64];
        std::snprintf(name, sizeof name, "trophy_icon_%02d.png", id);
        e.push_back({name, 250, 1160, 230, 230});
    }
    return e;
}

std::vector<Element> splash() {
    // Frame, background and bar are nested around one centre, (796, 460). The bar is 18 smaller
    // than the background on each side; keep the three in step when resizing.
    return {
        {"splash_load_frame.png", 796, 460, 1030, 136},
        {"splash_load_bg.png", 796, 460, 1000, 110},
        {"splash_load.png", 796, 460, 964, 74},
        {"splash_play.png", 796, 760, 760, 420},
        {"splash_play_button.png", 796, 760, 600, 220},
        {"splash_play_button_down.png", 796, 760, 600, 220},
    };
}

std::vector<Element> words() {
    return {
        {"txt_you_won.png", 796, 1408, 1400, 420},
        {"txt_great.png", 796, 1408, 1000, 320},
        {"txt_cosmically.png", 796, 1408, 1200, 320},
        {"txt__futuristic.png", 796, 1408, 1300, 320},
    };
}

std::vector<Mockup> buildMockups() {
    return {
        {"play", playScreen()},   {"popup", popupWindow()}, {"settings", settings()},
        {"map_top", mapTopBar()}, {"map_page", mapPage()},  {"lottery", lottery()},
        {"trophy", trophy()},     {"splash", splash()},     {"words", words()},
    };
}

}  // namespace

const std::vector<Mockup>& mockups() {
    static const std::vector<Mockup> kAll = buildMockups();
    return kAll;
}

namespace {
// Names are looked up without their screen, so they have to be unique across all tables: emplace
// keeps the first entry and silently ignores a later one of the same name. The stored pointers
// stay valid because the list in mockups() is constant and is never changed after it is built.
const std::map<std::string, const Element*>& index() {
    static const std::map<std::string, const Element*> kByName = [] {
        std::map<std::string, const Element*> m;
        for (const Mockup& mk : mockups())
            for (const Element& e : mk.elements) m.emplace(e.name, &e);
        return m;
    }();
    return kByName;
}
}  // namespace

bool hasElement(const std::string& frameName) {
    return index().count(frameName) != 0;
}

// Use hasElement() first when a name may be missing. An unknown name is reported on stderr and
// stops a build with assertions; with NDEBUG the caller gets a shared empty element, so the
// reference is valid either way.
const Element& element(const std::string& frameName) {
    auto it = index().find(frameName);
    if (it == index().end()) {
        std::fprintf(stderr, "ARTGEN: no mock-up element %s\n", frameName.c_str());
        assert(false && "frame missing from the mock-up tables: add it in Layout.cpp");
        static const Element kNone{};
        return kNone;
    }
    return *it->second;
}

const PlayLayout& playLayout() {
    static const PlayLayout kLayout = [] {
        PlayLayout p;
        // Lower edge of the board. Its 1512 units in each direction make nine cells of 168, the
        // board cell size given in Items.h.
        p.boardOffsetY = kBoardY;
        p.movesX = 796;
        p.movesY = 2592;
        p.movesFont = 140;
        // Goal slots: three columns, two rows inside the goals panel.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                // Slots are filled row by row from the top left: (1130, 2590), (1290, 2590),
                // (1450, 2590), then the same columns at y 2340. Each icon gets its label offset
                // in the same step, 104 below it, so the lists stay parallel.
                p.goalIcons.push_back({1130 + 160 * col, 2590 - 250 * row});
                p.goalLabelOffsets.push_back({0, -104});
            }
        p.goalLabelFont = 64;
        // The small UI_character.png box marks the spot, so the character moves with the table.
        // The casts would cut off a fraction; the table holds whole numbers, 270 and 1996.
        const Element& c = element("UI_character.png");
        p.characterX = static_cast<int>(c.x);
        p.characterY = static_cast<int>(c.y);
        return p;
    }();
    return kLayout;
}

}  // namespace artgen
