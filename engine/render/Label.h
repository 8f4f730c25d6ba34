#pragma once
// Label: a node that shows a UTF-8 text in a TrueType font through SDL2_ttf. Line breaks
// ('\n'), word wrapping inside a fixed width, horizontal and vertical alignment inside fixed
// dimensions, line spacing, underline, text colour and a hard shadow (colour, offset; blur
// is accepted and ignored). Its content size is the text block in design points (or the
// fixed dimensions). Rendered text goes through a process-wide cache, so equal labels share
// one texture and an unchanged label is never rasterised again. A font file that is missing
// logs once and falls back to a font that exists (DejaVu Sans).

#include <string>

#include "engine/core/Node.h"

namespace engine {

class SdlTexture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // A label in a font file (a name resolved through the search paths, or a full path; ""
    // for the default font) at a size in design points. A zero dimension means "as large as the
    // text".
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::kZero,
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    ~Label() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    // What the test harness reads.
    [[nodiscard]] std::string getDisplayedText() const override { return text_; }

    void setFontFile(const std::string& fontFile);
    [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return fontSize_; }

    // Fixed box; zero width or height means that side follows the text.
    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return Size(width_, height_); }

    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Extra space between lines in points (negative pulls lines together).
    void setLineSpacing(float spacing);
    [[nodiscard]] float getLineSpacing() const { return lineSpacing_; }

    void enableUnderline();
    void disableUnderline();
    [[nodiscard]] bool isUnderlined() const { return underline_; }

    // Hard shadow: colour (alpha counts), offset in points (x right, y up). Blur above 0 is
    // not drawn (the game uses 0).
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void disableShadow();
    [[nodiscard]] bool isShadowEnabled() const { return shadow_; }
    [[nodiscard]] const Color4B& getShadowColor() const { return shadowColor_; }
    [[nodiscard]] const Size& getShadowOffset() const { return shadowOffset_; }
    [[nodiscard]] int getShadowBlurRadius() const { return shadowBlur_; }

    // Colour of the glyphs (the node's colour and opacity multiply on top).
    void setTextColor(const Color4B& color);
    [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }

    // Number of lines after breaking and wrapping.
    [[nodiscard]] int getStringNumLines();

    // The texture the label shows at design scale (rasterised when needed).
    SdlTexture* getTexture();

    // A content size set from outside (a layout box) does not stretch the text: the text
    // keeps its own size and sits in the box by the label's alignment. Size::kZero goes back
    // to the text's own size.
    void setContentSize(const Size& size) override;
    // The text block's own size in points (equal to the content size unless a box was set).
    [[nodiscard]] const Size& getTextSize() const { return textSize_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;

    // Drops every cached text texture (labels keep their own).
    static void clearTextCache();
    // Number of cached text textures and rasterisations done (for tests and figures).
    static size_t getTextCacheSize();
    static size_t getRasterizeCount();

protected:
    Label();

private:
    void markDirty();
    void refresh();  // rasterises at design scale when dirty, updates the content size
    SdlTexture* textureAtScale(float pixelsPerPoint);

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;  // resolved full path
    float fontSize_ = 24.f;
    float width_ = 0.f, height_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineSpacing_ = 0.f;
    bool underline_ = false;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    Color4B textColor_{255, 255, 255, 255};

    bool dirty_ = true;
    bool customSize_ = false;  // content size set from outside
    Size textSize_;            // the rendered block, points
    int lineCount_ = 0;
    RefPtr<SdlTexture> texture_;      // design-scale texture
    RefPtr<SdlTexture> drawTexture_;  // texture at the last drawn scale
    float drawScale_ = 0.f;           // pixels per point of drawTexture_
};

}  // namespace engine
