#pragma once
// Button: an image button with a released and a pressed image (and an optional disabled
// one), taken from atlas frames or image files, and an optional title label centred on it.
// A touch that starts on an enabled, visible button is claimed and swallowed; listeners
// hear began, moved, ended (lifted over the button) and cancelled (lifted elsewhere, or the
// touch was taken away). While pressed the pressed image shows.

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/ScopedTouchListener.h"
#include "engine/render/Label.h"

namespace engine {

class Sprite;
class Touch;

class Button : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    enum class ImageSource { File, Frame };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    // Images by frame name (ImageSource::Frame) or file name; empty pressed or disabled
    // names mean "none". nullptr (logged by the caches) when the normal image is missing.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          ImageSource source = ImageSource::Frame);
    ~Button() override;

    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    // A plain tap (ended) callback, for code that only wants that.
    void addClickEventListener(const std::function<void(Ref*)>& callback) { click_ = callback; }

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isHighlighted() const { return pressed_; }

    // Title: text, font, size, colour, alignment; the label itself for shadow, line spacing.
    void setTitleText(const std::string& text);
    [[nodiscard]] std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    [[nodiscard]] std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    [[nodiscard]] float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    void setTitleAlignment(TextHAlignment h);
    void setTitleAlignment(TextHAlignment h, TextVAlignment v);
    // The title label, created on first use (centred, the button's size as its box).
    Label* getTitleLabel();
    [[nodiscard]] Label* peekTitleLabel() const { return title_; }
    [[nodiscard]] std::string getDisplayedText() const override;

    // The images, for looks (opacity, tint); the disabled one may be null.
    [[nodiscard]] Sprite* getRendererNormal() const { return normal_; }
    [[nodiscard]] Sprite* getRendererClicked() const { return pressedImage_; }
    [[nodiscard]] Sprite* getRendererDisabled() const { return disabledImage_; }

    // True when a design-space point falls on the button.
    [[nodiscard]] bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

protected:
    Button();

private:
    void updateImages();
    void layoutTitle();
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled();
    void fire(TouchEventType type);

    Sprite* normal_ = nullptr;  // children
    Sprite* pressedImage_ = nullptr;
    Sprite* disabledImage_ = nullptr;
    Label* title_ = nullptr;
    std::string titleFont_;  // empty: the default font
    float titleSize_ = 24.f;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool swallow_ = true;
    bool pressed_ = false;
    bool tracking_ = false;
    TouchCallback touchCallback_;
    std::function<void(Ref*)> click_;
    ScopedTouchListener touch_;  // registered while the button is in the running scene
};

}  // namespace engine
