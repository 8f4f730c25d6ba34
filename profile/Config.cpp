/*
 * Reads the play screen's layout constants from a property list into plain members and keeps one
 * shared instance. The constructor walks the nested sections through small lookup helpers that
 * turn missing or mismatched entries into empty sections, zeros or empty texts, so it needs no
 * check at each level. load() must run before get() is used, and a later load() replaces the whole
 * object.
 */
#include "profile/Config.h"

#include <cstdlib>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace vantile {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Owns the shared Config; empty until the first load().
std::unique_ptr<Config> Config::instance_;

namespace {

// A dictionary inside a dictionary; an empty one when missing or of another kind.
const ValueMap& dict(const ValueMap& map, const char* key) {
    // Returns a reference, not a copy, so the map passed in must outlive the result.
    return engine::valueAt(map, key).asValueMap();
}
const ValueVector& array(const ValueMap& map, const char* key) {
    return engine::valueAt(map, key).asValueVector();
}
const Value& at(const ValueMap& map, const char* key) {
    return engine::valueAt(map, key);
}

// Clamped before narrowing, since a plain cast would wrap: 300 gives 255 rather than 44, and -5
// gives 0.
uint8_t component(const ValueMap& map, const char* key) {
    int v = at(map, key).asInt();
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Each element yields a point, (0, 0) when its coordinates are missing, so positions in the result
// still match the slots in the list.
std::vector<Config::Point> points(const ValueVector& list) {
    std::vector<Config::Point> out;
    for (const Value& e : list) {
        const ValueMap& m = e.asValueMap();
        out.emplace_back(at(m, "x").asInt(), at(m, "y").asInt());
    }
    return out;
}

}  // namespace

Config::Config(const std::string& file) {
    // The section references below point into this map, so it has to live until the constructor
    // ends; the members receive their own copies.
    ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(file);
    // Only logged: the reads below go on and leave the members at 0 or empty.
    if (root.empty()) engine::log(engine::LogLevel::Warn, "CONFIG: %s is empty", file.c_str());

    const ValueMap& rv = dict(root, "rewarded_video");
    rewardedVideo.test = at(rv, "test").asString();
    rewardedVideo.lottery = at(rv, "lottery").asString();
    rewardedVideo.live = at(rv, "live").asString();
    rewardedVideo.move = at(rv, "move").asString();

    const ValueMap& ui = dict(root, "ui_game");
    for (const auto& [planet, name] : dict(ui, "backgrounds"))
        backgrounds[planet] = name.asString();
    for (const auto& [frame, depth] : dict(ui, "elements_indexes")) {
        elementsIndexes[frame] = depth.asInt();
    }
    const ValueMap& items = dict(ui, "items_indexes");
    baseIndex = at(items, "base").asInt();
    collectedIndex = at(items, "collected").asInt();
    powerupIndex = at(items, "powerup").asInt();
    objectIndex = at(items, "object").asInt();
    blockerIndex = at(items, "blocker").asInt();
    bottomIndex = at(items, "bottom").asInt();
    hiddenIndex = at(items, "hidden").asInt();

    const ValueMap& vfx = dict(ui, "vfx");
    for (const auto& [key, value] : dict(vfx, "object_explosions")) {
        const ValueMap& e = value.asValueMap();
        Explosion x;
        x.duration = at(e, "duration").asFloat();
        x.index = at(e, "index").asInt();
        x.frames = at(e, "frames").asString();
        // The type is checked because a missing colour would otherwise read as an empty map and
        // tint the animation black; without the entry the optional stays unset.
        if (at(e, "color").getType() == Value::Type::Map) {
            const ValueMap& c = dict(e, "color");
            x.color = engine::Color3B(component(c, "R"), component(c, "G"), component(c, "B"));
        }
        // Keys are decimal numbers; one that is not reads as 0 (the C library's
        // conversion, clamped to the int range).
        long kind = std::strtol(key.c_str(), nullptr, 10);
        // Where long is wider than int, a key such as "3000000000" would change value in the cast
        // below; here it becomes 2147483647. Keys that give the same number share one entry, and
        // the one read last stays.
        if (kind > INT32_MAX) kind = INT32_MAX;
        if (kind < INT32_MIN) kind = INT32_MIN;
        objectExplosions[static_cast<int>(kind)] = std::move(x);
    }
    const ValueMap& bomb = dict(vfx, "bomb_explosion");
    bombExplosionIndex = at(bomb, "index").asInt();
    bombExplosionDuration = at(bomb, "duration").asFloat();
    const ValueMap& line = dict(vfx, "line_explosion");
    lineExplosionIndex = at(line, "index").asInt();
    lineExplosionDuration = at(line, "duration").asFloat();

    for (const Value& name : array(dict(ui, "stars"), "names"))
        starNames.push_back(name.asString());

    const ValueMap& character = dict(ui, "character");
    characterName = at(character, "name").asString();
    characterIndex = at(character, "index").asInt();
    // Lookups can be chained: without "coords" the inner one gives an empty map and the outer one
    // 0.
    characterX = at(dict(character, "coords"), "x").asInt();
    characterY = at(dict(character, "coords"), "y").asInt();
    characterScale = at(character, "scale").asFloat();

    const ValueMap& moves = dict(ui, "moves_left");
    movesLeftX = at(dict(moves, "coords"), "x").asInt();
    movesLeftY = at(dict(moves, "coords"), "y").asInt();
    movesLeftIndex = at(moves, "index").asInt();
    movesLeftFontSize = at(dict(moves, "font"), "size").asInt();

    const ValueMap& icons = dict(ui, "count_icons");
    countIconsCoords = points(array(icons, "coords"));
    countIconsIndex = at(icons, "index").asInt();

    const ValueMap& labels = dict(ui, "count_labels");
    // Read independently of the icon coordinates; the two lists are not checked for equal length,
    // so each needs its own bound when indexed by goal slot.
    countLabelsOffsets = points(array(labels, "offsets"));
    countLabelsIndex = at(labels, "index").asInt();
    countLabelsFontSize = at(dict(labels, "font"), "size").asInt();

    const ValueMap& tutorial = dict(ui, "tutorial");
    tutorialBlankIndex = at(dict(tutorial, "blank"), "index").asInt();
    tutorialPointerIndex = at(dict(tutorial, "pointer"), "index").asInt();
    menuIndex = at(dict(ui, "menu"), "index").asInt();
    boardOffsetY = at(dict(ui, "board"), "offset_y").asInt();
}

// The new Config is complete before it replaces the old one, which is then destroyed. Pointers and
// references obtained through an earlier get() dangle after that.
void Config::load(const std::string& file) {
    instance_ = std::make_unique<Config>(file);
}

// The pointer is borrowed: callers must not delete it, and it is null until load() has run.
Config* Config::get() {
    return instance_.get();
}

}  // namespace vantile
