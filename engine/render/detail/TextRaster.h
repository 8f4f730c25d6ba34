#pragma once
// Internal: turns a styled UTF-8 text into an RGBA surface with SDL2_ttf.
// No compatibility promise; Label is the public face of this.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _TTF_Font;

namespace engine::detail {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Everything that decides how a text looks. Two equal styles give equal pixels,
// which is what the text cache keys on.
struct TextStyle {
    std::string text;                      // UTF-8, '\n' breaks a line
    std::string fontPath;                  // full path of a .ttf file
    float fontSize = 24.f;                 // in design points (one point = one pixel here)
    float width = 0.f;                     // fixed box width, 0 = as wide as the text
    float height = 0.f;                    // fixed box height, 0 = as tall as the text
    TextHAlign hAlign = TextHAlign::Left;  // alignment of each line inside the box
    TextVAlign vAlign = TextVAlign::Top;   // alignment of the block inside a fixed height
    float lineSpacing = 0.f;               // extra points between lines (may be negative)
    bool underline = false;
    Rgba color;  // text colour, baked into the pixels
    bool shadow = false;
    Rgba shadowColor{0, 0, 0, 255};
    float shadowDx = 0.f;  // shadow offset, x right
    float shadowDy = 0.f;  // shadow offset, y UP (design space)

    [[nodiscard]] std::string cacheKey() const;
};

// Opens fonts by (path, size) and keeps them open. A path that cannot be opened
// logs once and falls back to the first fallback font that opens.
class FontLibrary {
public:
    static FontLibrary& instance();

    // Returns an open font at that pixel size, or nullptr when neither the file nor any
    // fallback can be opened (logged once).
    _TTF_Font* font(const std::string& path, int pixelSize);

    // Adds a font tried when a requested one is missing (checked in the order added).
    void addFallback(const std::string& path);

    // The fallback fonts tried, in order.
    [[nodiscard]] const std::vector<std::string>& fallbacks() const { return fallbacks_; }

    // Closes every font (TTF stays initialised).
    void clear();

    ~FontLibrary();

private:
    FontLibrary();
    struct Entry {
        std::string path;
        int size = 0;
        _TTF_Font* font = nullptr;
    };
    // Opens a font from its file's bytes, read through the engine's bounded reader and kept
    // (the font library reads them while the font is open); nullptr when it cannot.
    _TTF_Font* open(const std::string& path, int pixelSize);
    std::vector<Entry> fonts_;
    std::map<std::string, std::vector<uint8_t>> bytes_;  // by path, while a font of it is open
    std::vector<std::string> fallbacks_;
    std::vector<std::string> reportedMissing_;
};

// Result of laying a text out: the surface (caller owns, may be null for an empty
// text with no fixed box) and its size in pixels.
struct RasterText {
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int lineCount = 0;
};

// Lays out and draws the text. Never fails hard: an unusable font yields an empty
// (transparent) surface of the fixed box size, or nothing.
RasterText rasterizeText(const TextStyle& style);

// Splits a text into lines on '\n' and, when maxWidth > 0, wraps words so that no line is
// wider than maxWidth pixels in that font (a single word wider than that gets a line to
// itself). Exposed for tests.
std::vector<std::string> breakLines(_TTF_Font* font, const std::string& text, int maxWidth);

// Composites src over dst at (x, y) with straight (non-premultiplied) alpha. Both
// surfaces must be SDL_PIXELFORMAT_RGBA32.
void blendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y);

}  // namespace engine::detail
