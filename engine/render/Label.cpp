/*
 * Rasterises text into textures and draws each label as one textured quad. Setters store a style
 * value and call markDirty, which refreshes at once through textureAtScale and a cache shared by
 * the labels. The pass at scale 1 also sets the line count, the text size and, unless a custom one
 * is set, the content size. draw may use a second, smaller texture, but it places the quad by the
 * scale-1 size, so the layout stays the same.
 */
#include "engine/render/Label.h"

#include <cmath>
#include <list>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/core/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/detail/SdlTextureAccess.h"
#include "engine/render/detail/TextRaster.h"

namespace engine {

namespace {

// Rendered texts by style key, least recently used first out once the cache holds more
// than kTextCacheBytes of pixels. Labels retain their own textures, so eviction never
// pulls a texture from under a label.
constexpr size_t kTextCacheBytes = 32u << 20;

// The list owns the entries and the index points into it, one index entry per list entry.
// Iterators of std::list survive splicing and the removal of other entries, so moving an entry to
// the front needs no change in the index.
struct TextCache {
    struct Entry {
        std::string key;
        RefPtr<SdlTexture> texture;  // null for an empty text
        int lines = 0;
        Size size;  // surface size in pixels
    };
    std::list<Entry> order;  // most recent at the front
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    // Counts cache misses over the whole run; clear leaves it as it is.
    size_t rasterized = 0;

    static TextCache& get() {
        static TextCache cache;
        return cache;
    }
    ~TextCache() { clear(); }

    // The reference points into the list and holds only until the entry is evicted or the cache
    // cleared, so callers should take what they need before another lookup.
    const Entry& lookup(const detail::TextStyle& style) {
        std::string key = style.cacheKey();
        auto it = index.find(key);
        if (it != index.end()) {
            order.splice(order.begin(), order, it->second);
            return *it->second;
        }
        detail::RasterText r = detail::rasterizeText(style);
        ++rasterized;
        Entry e;
        e.key = key;
        e.lines = r.lineCount;
        e.size = Size(float(r.width), float(r.height));
        if (r.surface) e.texture = detail::SdlTextureAccess::createWithSurface(r.surface);
        // Four bytes per pixel: a 200 x 50 text counts 40,000. trim subtracts the same product
        // from the stored size, so the two must stay in step.
        bytes += size_t(r.width) * size_t(r.height) * 4;
        order.push_front(std::move(e));
        index[key] = order.begin();
        trim();
        return order.front();
    }

    void trim() {
        // The entry just added is at the front and the last one left is never dropped. lookup can
        // therefore return it even when it alone exceeds the limit.
        while (bytes > kTextCacheBytes && order.size() > 1) {
            Entry& e = order.back();
            bytes -= size_t(e.size.width) * size_t(e.size.height) * 4;
            // Must come before pop_back, since e refers to the entry that is removed there.
            index.erase(e.key);
            order.pop_back();
        }
    }

    void clear() {
        order.clear();
        index.clear();
        bytes = 0;
    }
};

detail::TextHAlign toDetail(TextHAlignment a) {
    switch (a) {
        case TextHAlignment::Center:
            return detail::TextHAlign::Center;
        case TextHAlignment::Right:
            return detail::TextHAlign::Right;
        default:
            return detail::TextHAlign::Left;
    }
}

detail::TextVAlign toDetail(TextVAlignment a) {
    switch (a) {
        case TextVAlignment::Center:
            return detail::TextVAlign::Center;
        case TextVAlignment::Bottom:
            return detail::TextVAlign::Bottom;
        default:
            return detail::TextVAlign::Top;
    }
}

// A missing font keeps its name: the font library logs it once and falls back.
std::string resolveFont(const std::string& fontFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    return full.empty() ? fontFile : full;
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* l = new Label();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    // The fields are set directly, not through the setters, so that the text is rasterised once by
    // markDirty and not after each value.
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontPath_ = resolveFont(fontFile);
    l->fontSize_ = fontSize;
    l->width_ = dimensions.width;
    l->height_ = dimensions.height;
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->markDirty();
    l->autorelease();
    return l;
}

void Label::markDirty() {
    dirty_ = true;
    // The content size is part of the label's contract, so it is brought up to date now
    // (cached texts make this cheap).
    refresh();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markDirty();
}

void Label::setFontFile(const std::string& fontFile) {
    // An unchanged name is not skipped here, so setting it again looks the path up again.
    fontFile_ = fontFile;
    fontPath_ = resolveFont(fontFile);
    markDirty();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    markDirty();
}

void Label::setDimensions(float width, float height) {
    width_ = std::max(0.f, width);
    height_ = std::max(0.f, height);
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    markDirty();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    // Both values are stored before one refresh; two separate setters could rasterise a layout
    // that is never shown.
    hAlign_ = h;
    vAlign_ = v;
    markDirty();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    markDirty();
}

void Label::enableUnderline() {
    if (underline_) return;
    underline_ = true;
    markDirty();
}

void Label::disableUnderline() {
    if (!underline_) return;
    underline_ = false;
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
    markDirty();
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    markDirty();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    // This colour is part of the rasterised text, so a change needs a new texture. The node's own
    // colour and opacity are applied to the vertices in draw and need none.
    textColor_ = color;
    markDirty();
}

int Label::getStringNumLines() {
    refresh();
    return lineCount_;
}

SdlTexture* Label::getTexture() {
    refresh();
    return texture_;
}

SdlTexture* Label::textureAtScale(float pixelsPerPoint) {
    detail::TextStyle st;
    st.text = text_;
    st.fontPath = fontPath_;
    // Lengths are scaled together so the layout keeps its proportions: at 0.5 a font size of 24
    // becomes 12 and a box 200 wide becomes 100.
    st.fontSize = fontSize_ * pixelsPerPoint;
    st.width = width_ * pixelsPerPoint;
    st.height = height_ * pixelsPerPoint;
    st.hAlign = toDetail(hAlign_);
    st.vAlign = toDetail(vAlign_);
    st.lineSpacing = lineSpacing_ * pixelsPerPoint;
    st.underline = underline_;
    st.color = {textColor_.r, textColor_.g, textColor_.b, textColor_.a};
    st.shadow = shadow_;
    st.shadowColor = {shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowColor_.a};
    st.shadowDx = shadowOffset_.width * pixelsPerPoint;
    st.shadowDy = shadowOffset_.height * pixelsPerPoint;
    const auto& e = TextCache::get().lookup(st);
    // Only the scale-1 pass may set these values. Rounding can make a smaller raster differ
    // slightly, and the content size would then change while drawing.
    if (pixelsPerPoint == 1.f) {
        lineCount_ = e.lines;
        textSize_ = e.size;
        // Calls the base class directly, because Label::setContentSize would mark a non-zero size
        // as custom and the box would stop following the text.
        if (!customSize_) Node::setContentSize(e.size);
    }
    return e.texture;
}

void Label::refresh() {
    if (!dirty_) return;
    dirty_ = false;
    texture_ = textureAtScale(1.f);
    // The reduced texture shows the old style; without it the next draw that needs one makes it
    // anew.
    drawTexture_.reset();
    drawScale_ = 0.f;
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                 Color3B displayedColor) {
    refresh();
    if (!texture_) return;
    // A label drawn much smaller than design size (a small window, the headless backend)
    // is rasterised at the output's resolution: sharper, and fewer pixels to draw.
    SdlTexture* tex = texture_;
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&renderer)) {
        float s = sdl->getPixelsPerPoint();
        // The lengths of the transformed axes, so rotation does not count as scaling: a quarter
        // turn has a = 0 and b = 1 or -1, which still gives 1.
        float sx = std::sqrt(world.a * world.a + world.b * world.b);
        float sy = std::sqrt(world.c * world.c + world.d * world.d);
        // The larger axis decides, so that a label squeezed in one direction keeps enough pixels
        // in the other.
        s *= std::max(sx, sy);
        // Quantised so that a pulsing label does not rasterise every frame.
        float q = std::max(0.125f, std::round(s * 8.f) / 8.f);
        // With steps of 1/8, s = 0.52 gives q = 0.5 and a reduced texture, while s = 0.95 rounds
        // to 1 and keeps the full one. The reduced scales thus run from 0.125 to 0.875, and
        // enlarged labels stretch the scale-1 texture.
        if (q < 0.9f) {
            if (q != drawScale_ || !drawTexture_) {
                drawTexture_ = textureAtScale(q);
                drawScale_ = q;
            }
            if (drawTexture_) tex = drawTexture_;
        }
    }
    // The text block inside the content box, placed by the alignment.
    const Size& box = getContentSize();
    const Size& ts = textSize_;
    // Zero serves left and bottom, as y runs upwards. A text of 80 x 30 centred in a box of 200 x
    // 100 starts at (60, 35); one larger than its box gets negative offsets and hangs over evenly.
    float x0 = 0, y0 = 0;
    if (hAlign_ == TextHAlignment::Center) x0 = (box.width - ts.width) * 0.5f;
    if (hAlign_ == TextHAlignment::Right) x0 = box.width - ts.width;
    if (vAlign_ == TextVAlignment::Top) y0 = box.height - ts.height;
    if (vAlign_ == TextVAlignment::Center) y0 = (box.height - ts.height) * 0.5f;
    Color4B c(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity);
    Vertex v[6];
    const Vec2 pos[4] = {Vec2(x0, y0), Vec2(x0 + ts.width, y0), Vec2(x0 + ts.width, y0 + ts.height),
                         Vec2(x0, y0 + ts.height)};
    // Texture rows start at the top while node space starts at the bottom, so the lower corners
    // take v = 1.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        int k = kOrder[i];
        v[i].position = world.apply(pos[k]);
        v[i].color = c;
        v[i].u = uv[k][0];
        v[i].v = uv[k][1];
    }
    renderer.drawTriangles(tex, v, 6, BlendMode::Alpha);
}

void Label::setContentSize(const Size& size) {
    // A zero size ends the custom box: the content size returns to the text's own size and follows
    // it again.
    customSize_ = size != Size::kZero;
    Node::setContentSize(customSize_ ? size : textSize_);
}

// Existing labels keep drawing with the textures they hold; only later lookups have to rasterise
// again.
void Label::clearTextCache() {
    TextCache::get().clear();
}
size_t Label::getTextCacheSize() {
    return TextCache::get().order.size();
}
size_t Label::getRasterizeCount() {
    return TextCache::get().rasterized;
}

}  // namespace engine
