#pragma once
// Where the game's packaged files are, and whether they are whole.
//
// The search paths, first match wins: the folder of --assets; else the folders of
// VANTILE_ASSET_PATH; else the installed folder next to the program (<prefix>/bin/vantile
// reads <prefix>/share/vantile); else the source and build trees the program was built from.
//
// An installed or built asset folder holds "assets.manifest": one line per generated file,
// "<size in bytes> <name>". At start-up every picture it lists (images, atlases, skeletons)
// must be there at its full size: a picture that is missing or cut short stops the game with
// one message, instead of a screen without its buttons. Sounds and fonts are left to the
// engine, which goes on without a sound and draws text in a fallback font.
#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

struct AssetDamage {
    int count = 0;       // damaged or missing pictures
    std::string first;   // the first of them, by name
    std::string detail;  // what is wrong with it ("missing", "100 of 2048 bytes")
    std::string folder;  // the folder whose manifest lists it
};

class Assets {
public:
    static constexpr const char* kManifestName = "assets.manifest";
    static constexpr size_t kMaxManifestBytes = 1 << 20;
    // The face most of the game's text is set in.
    static constexpr const char* kDisplayFont = "fonts/dimbo.ttf";

    // <program's folder>/../share/vantile, when that folder holds the game's config.plist;
    // "" otherwise (a program run from the build tree).
    static std::string installedFolder(const std::string& program);
    // The full path of the running program ("" when /proc/self/exe cannot be read).
    static std::string runningProgram();

    // Points the engine's search paths at the game's files: the given folder when not empty,
    // else the installed folder of the running program when there is one and no
    // VANTILE_ASSET_PATH; otherwise the paths stay as the engine set them.
    static void choose(const std::string& folder);

    // Whether the folder holds a readable manifest (a built or installed copy of the game's
    // files does).
    static bool hasManifest(const std::string& folder);
    // Checks the pictures listed by the manifests of these folders.
    static AssetDamage check(const std::vector<std::string>& folders);
    // Whether the name is a picture the game cannot do without.
    static bool isPicture(const std::string& name);
};

}  // namespace vantile
