/*
 * Reads and writes the window's place as a small property list. Loading is all or nothing: each
 * value must have the right type and lie in its range, or the caller gets no placement at all.
 * Saving writes the same five keys, so the two functions must change together.
 */
#include "app/WindowPlacement.h"

#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/Value.h"

namespace vantile {

namespace {

constexpr size_t kMaxBytes = 4096;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;
// Places may be negative, as on a screen to the left of or above the main one.
constexpr int kMaxPlace = 65535;

// A whole number within [low, high] under the key, else nothing.
std::optional<int> whole(const engine::ValueMap& map, const char* key, int low, int high) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    // Checked before the conversion, so a number stored as text or as a real is refused.
    const engine::Value::Type type = it->second.getType();
    if (type != engine::Value::Type::Integer && type != engine::Value::Type::Int64)
        return std::nullopt;
    const int64_t value = it->second.asInt64();
    // Compared at 64 bits before narrowing: 4294967396 is refused here, where a bare cast would
    // turn it into 100.
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::load(const std::string& path) {
    std::vector<uint8_t> bytes;
    const auto status = engine::FileUtils::getInstance()->readFile(path, bytes, kMaxBytes);
    if (status == engine::FileUtils::ReadStatus::Missing) return std::nullopt;
    if (status != engine::FileUtils::ReadStatus::Ok) {
        engine::log(engine::LogLevel::Warn,
                    "WINDOW: %s cannot be read, the window opens at its default size", kFileName);
        return std::nullopt;
    }
    const engine::ValueMap map = engine::plistToValueMap(bytes, kFileName);
    if (map.empty()) return std::nullopt;  // the property-list reader said why
    WindowPlacement p;
    const auto x = whole(map, "x", -kMaxPlace, kMaxPlace);
    const auto y = whole(map, "y", -kMaxPlace, kMaxPlace);
    const auto w = whole(map, "width", kMinSide, kMaxSide);
    const auto h = whole(map, "height", kMinSide, kMaxSide);
    // Looked up apart from the rest because whole() accepts only integers.
    const auto fullscreen = map.find("fullscreen");
    if (!x || !y || !w || !h || fullscreen == map.end() ||
        fullscreen->second.getType() != engine::Value::Type::Bool) {
        engine::log(engine::LogLevel::Warn,
                    "WINDOW: %s holds no usable size and place, the window opens at its "
                    "default size",
                    kFileName);
        return std::nullopt;
    }
    p.x = *x;
    p.y = *y;
    p.width = *w;
    p.height = *h;
    p.fullscreen = fullscreen->second.asBool();
    return p;
}

// Ranges are not checked here: a width of 0, the default, is written but makes the next load
// refuse the file.
bool WindowPlacement::save(const std::string& path) const {
    engine::ValueMap map;
    map["x"] = engine::Value(x);
    map["y"] = engine::Value(y);
    map["width"] = engine::Value(width);
    map["height"] = engine::Value(height);
    map["fullscreen"] = engine::Value(fullscreen);
    return engine::FileUtils::getInstance()->writeValueMapToFile(map, path);
}

}  // namespace vantile
