/*
 * Turns styled UTF-8 text into an RGBA32 surface on the CPU. The font library finds or opens a
 * font for a path and pixel size, the text is split into lines that fit the box, and each line is
 * rendered through SDL_ttf and blended into one transparent surface, shadow first. Fonts, the file
 * bytes they read from and failed lookups are shared by all callers and stay cached until the
 * library is cleared.
 */
#include "engine/render/detail/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/FileUtils.h"
#include "engine/render/detail/RenderLog.h"

namespace engine::detail {

// A style field that changes the picture has to appear here, or two different looks would share a
// key. Sizes are rounded, so widths 100.001 and 100.004 both become 100.00 and count as the same
// style.
std::string TextStyle::cacheKey() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "|%.3f|%.2f|%.2f|%d|%d|%.3f|%d|%02x%02x%02x%02x|%d|%02x%02x%02x%02x|%.3f|%.3f|",
                  fontSize, width, height, static_cast<int>(hAlign), static_cast<int>(vAlign),
                  lineSpacing, underline ? 1 : 0, color.r, color.g, color.b, color.a,
                  shadow ? 1 : 0, shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a,
                  shadowDx, shadowDy);
    return fontPath + buf + text;
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    // Debian's fonts-dejavu-core puts its fonts here; the game's own fonts are asked for
    // by path and fall back to these when the art has not been generated.
    fallbacks_.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Fallbacks are tried front to back, so the regular face comes before the bold one.
    fallbacks_.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

FontLibrary::~FontLibrary() {
    clear();
}

void FontLibrary::addFallback(const std::string& path) {
    if (std::find(fallbacks_.begin(), fallbacks_.end(), path) == fallbacks_.end()) {
        // Goes to the front, so the font added last is tried first. Lookups already cached keep
        // their result, even a miss, until clear().
        fallbacks_.insert(fallbacks_.begin(), path);
    }
}

void FontLibrary::clear() {
    // Once SDL_ttf has shut down its fonts can no longer be closed, so the entries are only
    // dropped.
    if (TTF_WasInit()) {
        for (auto& e : fonts_) {
            if (e.font) TTF_CloseFont(e.font);
        }
    }
    fonts_.clear();
    // Must come after the fonts are closed: they read from these bytes while open.
    bytes_.clear();
}

// Reads a file once per path and opens all sizes from the same bytes. SDL_RWFromConstMem does not
// copy, so the bytes must outlive the fonts opened on them.
_TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    auto found = bytes_.find(path);
    if (found == bytes_.end()) {
        std::vector<uint8_t> bytes;
        if (FileUtils::getInstance()->readFile(path, bytes, FileUtils::kMaxAssetBytes) !=
            FileUtils::ReadStatus::Ok)
            return nullptr;
        found = bytes_.emplace(path, std::move(bytes)).first;
    }
    SDL_RWops* rw =
        SDL_RWFromConstMem(found->second.data(), static_cast<int>(found->second.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails. An empty file
    // gives a null stream and so no font.
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    const bool inUse = std::any_of(fonts_.begin(), fonts_.end(), [&](const Entry& e) {
        return e.font != nullptr && e.path == path;
    });
    if (font == nullptr && !inUse) bytes_.erase(found);
    return font;
}

// The result is stored under the requested path even when a fallback served it, so a file that
// turns up later is not used until clear(). The library owns the font: callers must not close it,
// and clear() leaves their pointers dangling.
_TTF_Font* FontLibrary::font(const std::string& path, int pixelSize) {
    // Clamped before the lookup, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 2000);
    for (auto& e : fonts_) {
        if (e.size == pixelSize && e.path == path) return e.font;
    }
    // This failure is not cached, so the next uncached request tries to start the library again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        renderWarn("LABEL: cannot start the font library: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* f = path.empty() ? nullptr : open(path, pixelSize);
    if (!f) {
        // No font named at all means the default font: nothing to report.
        if (!path.empty() && std::find(reportedMissing_.begin(), reportedMissing_.end(), path) ==
                                 reportedMissing_.end()) {
            // Kept per path, not per size, so each missing font is reported once.
            reportedMissing_.push_back(path);
            renderWarn("LABEL: font \"%s\" cannot be opened, using a fallback font", path.c_str());
        }
        for (const auto& fb : fallbacks_) {
            if (fb == path) continue;
            f = open(fb, pixelSize);
            if (f) break;
        }
    }
    // A miss is remembered too (font nullptr) so that a missing file is not retried every
    // frame.
    fonts_.push_back({path, pixelSize, f});
    return f;
}

namespace {

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero wide, so breakLines takes it as fitting.
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits on spaces, keeping the separators' meaning (one space between words).
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Product of two 0..255 values scaled back to 0..255 and rounded: 3 * 128 gives 511 / 255 = 2, and
// 255 leaves the other factor unchanged.
uint8_t mul8(int a, int b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

// Splits at newlines, then fills each line greedily with words. Lines that already fit keep their
// spacing; wrapped ones have runs of spaces reduced to one. A maxWidth of 0 or less turns wrapping
// off.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> hard;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            hard.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    // Added even when empty, so empty text gives one line and a trailing newline adds a blank one.
    hard.push_back(cur);
    if (maxWidth <= 0 || !font) return hard;

    std::vector<std::string> out;
    for (const auto& line : hard) {
        if (textWidth(font, line) <= maxWidth) {
            out.push_back(line);
            continue;
        }
        std::string acc;
        for (const auto& w : words(line)) {
            std::string candidate = acc.empty() ? w : acc + " " + w;
            // A word is taken unmeasured at the start of a line, so one wider than maxWidth stands
            // alone and overflows instead of leaving an empty line before it.
            if (acc.empty() || textWidth(font, candidate) <= maxWidth) {
                acc = candidate;
            } else {
                out.push_back(acc);
                acc = w;
            }
        }
        out.push_back(acc);
    }
    return out;
}

// Both surfaces must hold four bytes per pixel with alpha last. Pixels falling outside dst are
// skipped, so x and y may be negative.
void blendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* srow = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
        auto* drow = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const uint8_t* s = srow + sx * 4;
            uint8_t* d = drow + dx * 4;
            int sa = s[3];
            if (sa == 0) continue;
            int da = d[3];
            if (sa == 255 || da == 0) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = static_cast<uint8_t>(sa);
                continue;
            }
            // Straight-alpha "over": outA = sa + da (1 - sa), colour weighted by coverage.
            int outA = sa + mul8(da, 255 - sa);
            // The division by outA returns the colour to straight alpha. With sa 128 over an
            // opaque pixel, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
            for (int k = 0; k < 3; ++k) {
                int num = s[k] * sa + d[k] * mul8(da, 255 - sa);
                d[k] = static_cast<uint8_t>(std::clamp(num / std::max(outA, 1), 0, 255));
            }
            d[3] = static_cast<uint8_t>(outA);
        }
    }
}

namespace {

// Renders one line in one colour as an RGBA32 surface (caller frees), or null for an
// empty line.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, Rgba c) {
    if (line.empty()) return nullptr;
    SDL_Color col{c.r, c.g, c.b, 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), col);
    if (!raw) return nullptr;
    // The blending code indexes bytes as R, G, B, A, which SDL_ttf's own blended format does not
    // guarantee.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // The line was rendered opaque, so its alpha is pure glyph coverage, scaled here: coverage 128
    // at colour alpha 128 becomes 64.
    if (rgba && c.a != 255) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = mul8(row[x * 4 + 3], c.a);
        }
        SDL_UnlockSurface(rgba);
    }
    return rgba;
}

}  // namespace

namespace {
// Sizes from outside are clamped to what a texture can sensibly be (NaN becomes lo).
float sane(float v, float lo, float hi) {
    // A NaN fails the comparison and takes the lo branch; std::clamp would pass it on to an
    // undefined conversion to int.
    return v >= lo ? std::min(v, hi) : lo;
}
constexpr int kMaxTextPixels = 8192;
}  // namespace

RasterText rasterizeText(const TextStyle& style) {
    RasterText out;
    TTF_Font* font = FontLibrary::instance().font(
        style.fontPath, static_cast<int>(std::lround(sane(style.fontSize, 1.f, 1000.f))));
    int boxW = static_cast<int>(std::ceil(sane(style.width, 0.f, float(kMaxTextPixels))));
    int boxH = static_cast<int>(std::ceil(sane(style.height, 0.f, float(kMaxTextPixels))));

    std::vector<std::string> lines;
    int lineSkip = 0;
    if (font) {
        // The font is shared through the cache, so the style is set on every call; otherwise an
        // earlier label's underline would carry over.
        TTF_SetFontStyle(font, style.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
        lines = breakLines(font, style.text, boxW);
        lineSkip = TTF_FontLineSkip(font);
    }
    out.lineCount = static_cast<int>(lines.size());
    // At least 1, so strongly negative spacing cannot make lines run upwards: a skip of 20 with
    // spacing -30 gives 1, not -10.
    int step = std::max(
        1, static_cast<int>(std::lround(lineSkip + sane(style.lineSpacing, -1000.f, 1000.f))));
    int fontHeight = font ? TTF_FontHeight(font) : 0;

    int textW = 0;
    for (const auto& l : lines) textW = std::max(textW, font ? textWidth(font, l) : 0);
    // The last line counts with its font height, not a full step: three lines at step 24 and
    // height 19 take 67 rows.
    int textH = lines.empty() ? 0 : step * (static_cast<int>(lines.size()) - 1) + fontHeight;

    int sdx = style.shadow ? static_cast<int>(std::lround(sane(style.shadowDx, -500.f, 500.f))) : 0;
    int sdy = style.shadow ? -static_cast<int>(std::lround(sane(style.shadowDy, -500.f, 500.f)))
                           : 0;  // rows go down
    int padW = std::abs(sdx), padH = std::abs(sdy);

    // Without a fixed box the surface grows to hold the shadow too, so nothing is clipped.
    int w = std::min(kMaxTextPixels, boxW > 0 ? boxW : textW + padW);
    int h = std::min(kMaxTextPixels, boxH > 0 ? boxH : textH + padH);
    // Empty text without a box or shadow ends here, with lineCount set but no surface made.
    if (w <= 0 || h <= 0) return out;

    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return out;
    SDL_FillRect(surf, nullptr, 0);
    out.surface = surf;
    out.width = w;
    out.height = h;
    if (!font || lines.empty()) return out;

    // The text block before shadow padding; the shadow shifts left/up pad the block.
    int originX = sdx < 0 ? -sdx : 0;
    // With sdx -3 and sdy 2 the text starts at column 3, row 0, and the shadow at column 0, row 2.
    int originY = sdy < 0 ? -sdy : 0;
    int innerW = boxW > 0 ? boxW : textW;
    int innerH = boxH > 0 ? boxH : textH;
    // Text taller than the box makes this negative: 67 rows in a box of 40 give -27 for Bottom,
    // and blendOver drops the rows above the surface.
    int blockY = 0;
    if (boxH > 0) {
        if (style.vAlign == TextVAlign::Center) blockY = (innerH - textH) / 2;
        if (style.vAlign == TextVAlign::Bottom) blockY = innerH - textH;
    }

    SDL_LockSurface(surf);
    // Pass 0 draws the shadow of all lines before pass 1 draws the text, so no line's shadow
    // covers a neighbouring line's glyphs.
    for (int pass = style.shadow ? 0 : 1; pass < 2; ++pass) {
        Rgba c = pass == 0 ? style.shadowColor : style.color;
        int ox = originX + (pass == 0 ? sdx : 0);
        int oy = originY + (pass == 0 ? sdy : 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            SDL_Surface* ls = renderLine(font, lines[i], c);
            // A blank line draws nothing but still takes up its row, since y comes from the line
            // index.
            if (!ls) continue;
            int lw = ls->w;
            int x = 0;
            if (style.hAlign == TextHAlign::Center) x = (innerW - lw) / 2;
            if (style.hAlign == TextHAlign::Right) x = innerW - lw;
            int y = blockY + static_cast<int>(i) * step;
            SDL_LockSurface(ls);
            blendOver(surf, ls, ox + x, oy + y);
            SDL_UnlockSurface(ls);
            SDL_FreeSurface(ls);
        }
    }
    SDL_UnlockSurface(surf);
    return out;
}

}  // namespace engine::detail
