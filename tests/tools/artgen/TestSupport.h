// Helpers shared by the asset tests: paths, property-list reading and PNG sizes.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artgen/Names.h"

namespace artgen::test {

inline std::string generated(const std::string& rel) {
    return (std::filesystem::path(VANTILE_GENERATED_ASSETS_DIR) / rel).string();
}
inline std::string packaged(const std::string& rel) {
    return (std::filesystem::path(VANTILE_ASSETS_DIR) / rel).string();
}

// A path that can't be opened gives an empty string, which the Plist constructor and pngSize
// handle as "nothing to read".
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns a parsed property list (null when the file is missing or not a plist).
struct Plist {
    plist_t root = nullptr;
    explicit Plist(const std::string& path) {
        std::string xml = readFile(path);
        // Empty text skips the parser, so root keeps its null.
        if (!xml.empty()) plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    }
    ~Plist() {
        if (root) plist_free(root);
    }
    // The destructor frees root, so a copy would free the same tree twice.
    Plist(const Plist&) = delete;
    Plist& operator=(const Plist&) = delete;
};

// Null and non-dictionary nodes give null instead of an error, so lookups can be nested. The node
// returned still belongs to the tree and must not outlive its Plist.
inline plist_t at(plist_t dict, const char* key) {
    return dict && plist_get_node_type(dict) == PLIST_DICT ? plist_dict_get_item(dict, key)
                                                           : nullptr;
}
inline bool isType(plist_t n, plist_type t) {
    return n && plist_get_node_type(n) == t;
}
inline int64_t intOf(plist_t n) {
    uint64_t v = 0;
    plist_get_uint_val(n, &v);
    return static_cast<int64_t>(v);
}
inline double realOf(plist_t n) {
    double v = 0;
    plist_get_real_val(n, &v);
    return v;
}
// libplist hands out an allocated copy of the text, so it is freed here once it is in the
// std::string; a pointer left null becomes "".
inline std::string strOf(plist_t n) {
    char* s = nullptr;
    plist_get_string_val(n, &s);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}
inline std::vector<std::string> keysOf(plist_t dict) {
    std::vector<std::string> keys;
    if (!isType(dict, PLIST_DICT)) return keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(dict, it, &key, &val);
        // A key left null marks the end of the dictionary. Each key is the caller's to free, while
        // val stays owned by the tree.
        if (!key) break;
        keys.push_back(key);
        std::free(key);
    }
    std::free(it);
    return keys;
}

// Width and height from a PNG header; (0, 0) when the file is not a PNG.
inline std::pair<int, int> pngSize(const std::string& path) {
    std::string d = readFile(path);
    // Width and height are the big-endian words at bytes 16 and 20, so 24 bytes must be there
    // before be() may index them. Bytes 00 00 01 00 give 256.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t o) {
        return (uint32_t(uint8_t(d[o])) << 24) | (uint32_t(uint8_t(d[o + 1])) << 16) |
               (uint32_t(uint8_t(d[o + 2])) << 8) | uint32_t(uint8_t(d[o + 3]));
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

inline LevelWords levelWords() {
    return readLevelWords(packaged("levels"));
}

// Every frame name of every atlas the game loads, with its atlas.
inline std::map<std::string, std::string> allFrames(const std::vector<std::string>& atlases) {
    std::map<std::string, std::string> frames;
    for (const std::string& a : atlases) {
        Plist p(generated(a));
        // emplace keeps the first entry, so a frame name found in two atlases stays with the one
        // listed earlier. An atlas that does not load adds no names.
        for (const std::string& f : keysOf(at(p.root, "frames"))) frames.emplace(f, a);
    }
    return frames;
}

}  // namespace artgen::test
