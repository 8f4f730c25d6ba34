/*
 * Builds the play screen's configuration as a single libplist tree. buildConfig takes the planet
 * names and fills the dictionaries under ui_game from three sources: the depth constants here, the
 * table behind explosions(), and the positions playLayout() derives from the mock-up tables. Small
 * helpers create a node and hand it to its parent, so the finished tree hangs from one root and is
 * released with it. Nothing is saved to disk here; the caller receives the root.
 */
#include "tools/artgen/Config.h"

#include <vector>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Items.h"
#include "tools/artgen/Layout.h"
#include "tools/artgen/Names.h"

namespace artgen {

namespace {

// Depths of the play screen, back to front: base cells, hidden relics, floor tiles (their
// lower layers below them), pieces, blockers (their upper layers above them), the heads-up
// display, collected items flying to the goals, explosions, tutorial overlays.
constexpr int kBaseDepth = 1, kHiddenDepth = 3, kBottomDepth = 10, kObjectDepth = 20,
              kBlockerDepth = 25, kPowerUpDepth = 1;
constexpr int kHudDepth = 30, kStarsDepth = 31, kMenuDepth = 40, kCharacterDepth = 39,
              kMovesDepth = 42, kIconsDepth = 41;
constexpr int kLabelsDepth = 43, kCollectedDepth = 50, kBombFxDepth = 60, kLineFxDepth = 61,
              kTutorialDepth = 100;

void setInt(plist_t d, const char* key, int64_t v) {
    plist_dict_set_item(d, key, plistInt(v));
}
void setReal(plist_t d, const char* key, double v) {
    plist_dict_set_item(d, key, plist_new_real(v));
}
void setStr(plist_t d, const char* key, const std::string& v) {
    plist_dict_set_item(d, key, plist_new_string(v.c_str()));
}
// The new dictionary belongs to d, because plist_dict_set_item takes ownership; the returned
// pointer is for filling it and must not be freed separately. An entry already stored under the
// key is replaced, so call this once per key of a dictionary.
plist_t child(plist_t d, const char* key) {
    plist_t c = plist_new_dict();
    plist_dict_set_item(d, key, c);
    return c;
}
// Unlike child(), this returns a node without a parent: the caller has to attach it to a
// dictionary or an array, or it leaks.
plist_t xy(int x, int y) {
    plist_t d = plist_new_dict();
    setInt(d, "x", x);
    setInt(d, "y", y);
    return d;
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid. A kind may appear
// just once: buildConfig uses it as a dictionary key, and a later entry would replace the earlier
// one.
const std::vector<Explosion>& explosions() {
    static const std::vector<Explosion> kList = [] {
        std::vector<Explosion> v;
        for (int kind = 1; kind <= 6; ++kind) {
            Rgba c = pieceColour(kind);
            // The tint follows the piece's own colour. The casts drop the fraction, so a channel
            // of 0.5 gives 127.
            v.push_back(
                {kind, "vfx_pop_%d.png", 6, 0.3, int(c.r * 255), int(c.g * 255), int(c.b * 255)});
        }
        for (int kind : {7, 11, 52}) v.push_back({kind, "vfx_pop_%d.png", 6, 0.3, 220, 220, 235});
        v.push_back({8, "vfx_shards_%d.png", 6, 0.35, 160, 235, 255});
        v.push_back({12, "vfx_pop_%d.png", 6, 0.3, 184, 240, 106});
        v.push_back({22, "vfx_shards_%d.png", 6, 0.35, 190, 240, 255});
        v.push_back({21, "vfx_shards_%d.png", 6, 0.35, 200, 235, 255});
        v.push_back({23, "vfx_shards_%d.png", 6, 0.35, 170, 180, 200});
        v.push_back({24, "vfx_shards_%d.png", 6, 0.35, 150, 140, 170});
        v.push_back({25, "vfx_shards_%d.png", 6, 0.35, 255, 120, 190});
        v.push_back({55, "vfx_shards_%d.png", 6, 0.35, 180, 110, 220});
        v.push_back({26, "vfx_dust_%d.png", 5, 0.3, 80, 200, 120});
        v.push_back({27, "vfx_dust_%d.png", 5, 0.3, 120, 220, 235});
        v.push_back({31, "vfx_dust_%d.png", 5, 0.3, 220, 205, 175});
        v.push_back({32, "vfx_dust_%d.png", 5, 0.3, 220, 130, 235});
        v.push_back({34, "vfx_dust_%d.png", 5, 0.3, 200, 210, 225});
        v.push_back({35, "vfx_dust_%d.png", 5, 0.3, 255, 140, 60});
        return v;
    }();
    return kList;
}

plist_t buildConfig(const std::set<std::string>& planets) {
    plist_t root = plist_new_dict();
    // Rewarded video unit texts: placeholders of the test build, not read by the ad flows.
    plist_t rv = child(root, "rewarded_video");
    setStr(rv, "test", "test-rewarded");
    setStr(rv, "lottery", "test-rewarded-lottery");
    setStr(rv, "live", "test-rewarded-live");
    setStr(rv, "move", "test-rewarded-move");

    plist_t ui = child(root, "ui_game");
    plist_t bg = child(ui, "backgrounds");
    for (const std::string& p : planets) setStr(bg, p.c_str(), backgroundFile(p));

    plist_t el = child(ui, "elements_indexes");
    for (const char* n : {"hud_goals_panel.png", "hud_moves_panel.png", "hud_score_bar.png",
                          "hud_mascot_pad.png", "hud_booster_bar.png"})
        setInt(el, n, kHudDepth);
    for (int i = 1; i <= 3; ++i) setInt(el, fmt("hud_star_%d.png", i).c_str(), kStarsDepth);
    // These names have to match the booster_display elements that playScreen() creates in
    // Layout.cpp. At depth 40 they lie in front of the booster bar, which is at 30.
    for (int i = 1; i <= 4; ++i) setInt(el, fmt("booster_display_%02d.png", i).c_str(), kMenuDepth);

    plist_t items = child(ui, "items_indexes");
    setInt(items, "base", kBaseDepth);
    setInt(items, "collected", kCollectedDepth);
    setInt(items, "powerup", kPowerUpDepth);
    setInt(items, "object", kObjectDepth);
    setInt(items, "blocker", kBlockerDepth);
    setInt(items, "bottom", kBottomDepth);
    setInt(items, "hidden", kHiddenDepth);

    plist_t vfx = child(ui, "vfx");
    plist_t bomb = child(vfx, "bomb_explosion");
    setInt(bomb, "index", kBombFxDepth);
    setReal(bomb, "duration", 0.48);
    plist_t lineFx = child(vfx, "line_explosion");
    setInt(lineFx, "index", kLineFxDepth);
    setReal(lineFx, "duration", 0.36);
    plist_t ex = child(vfx, "object_explosions");
    for (const Explosion& e : explosions()) {
        plist_t d = child(ex, std::to_string(e.kind).c_str());
        // Object explosions share depth 50 with collected items, so bomb effects (60) and line
        // effects (61) appear over them. The entry's count is not stored in the plist.
        setInt(d, "index", kCollectedDepth);
        setReal(d, "duration", e.duration);
        setStr(d, "frames", e.frames);
        // A negative r leaves the whole color dictionary out, which differs from storing zeros:
        // those would be a black tint.
        if (e.r >= 0) {
            plist_t c = child(d, "color");
            setInt(c, "R", e.r);
            setInt(c, "G", e.g);
            setInt(c, "B", e.b);
        }
    }

    plist_t stars = child(ui, "stars");
    plist_t names = plist_new_array();
    for (int i = 1; i <= 3; ++i)
        plist_array_append_item(names, plist_new_string(fmt("hud_star_%d.png", i).c_str()));
    plist_dict_set_item(stars, "names", names);

    const PlayLayout& L = playLayout();
    plist_t ch = child(ui, "character");
    setStr(ch, "name", "space");
    setInt(ch, "index", kCharacterDepth);
    plist_dict_set_item(ch, "coords", xy(L.characterX, L.characterY));
    setReal(ch, "scale", 1.0);

    plist_t moves = child(ui, "moves_left");
    plist_dict_set_item(moves, "coords", xy(L.movesX, L.movesY));
    setInt(moves, "index", kMovesDepth);
    setInt(child(moves, "font"), "size", L.movesFont);

    plist_t icons = child(ui, "count_icons");
    plist_t coords = plist_new_array();
    // Icon i here and offset i in count_labels belong to the same goal slot. One loop in
    // playLayout() fills both lists, which keeps their length and order equal.
    for (auto [x, y] : L.goalIcons) plist_array_append_item(coords, xy(x, y));
    plist_dict_set_item(icons, "coords", coords);
    setInt(icons, "index", kIconsDepth);

    plist_t labels = child(ui, "count_labels");
    plist_t offsets = plist_new_array();
    for (auto [x, y] : L.goalLabelOffsets) plist_array_append_item(offsets, xy(x, y));
    plist_dict_set_item(labels, "offsets", offsets);
    setInt(labels, "index", kLabelsDepth);
    setInt(child(labels, "font"), "size", L.goalLabelFont);

    plist_t tut = child(ui, "tutorial");
    setInt(child(tut, "blank"), "index", kTutorialDepth);
    // Depth 103, in front of the blank at 100.
    setInt(child(tut, "pointer"), "index", kTutorialDepth + 3);
    setInt(child(ui, "menu"), "index", kMenuDepth);
    setInt(child(ui, "board"), "offset_y", L.boardOffsetY);
    return root;
}

}  // namespace artgen
