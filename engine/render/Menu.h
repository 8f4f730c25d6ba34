#pragma once
// Menus: a Menu holds MenuItems and turns touches into taps on them. A touch that starts on
// an enabled, visible item selects it (the item shows its selected look), moving onto
// another item moves the selection, and lifting the finger over a selected item activates
// it (its callback runs). A menu whose touch was dragged further than kTapSlop points while
// it sits in a scroll view treats the touch as a scroll, not a tap.
//
// A Menu's node space is its parent's: its anchor point does not move it (a menu at (0, 0)
// with items at design positions puts them at those positions, whatever its anchor).
//
// Items: MenuItemLabel (a text), MenuItemSprite (normal, selected and disabled images).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/ScopedTouchListener.h"

namespace engine {

class Label;
class Sprite;
class Touch;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);

    void setCallback(const Callback& callback) { callback_ = callback; }
    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    [[nodiscard]] bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's space.
    [[nodiscard]] Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemLabel : public MenuItem {
public:
    // A text item; the label becomes the item's child and sets its size.
    static MenuItemLabel* create(Label* label, const Callback& callback = nullptr);
    // A text item with a new label in a font.
    static MenuItemLabel* create(const std::string& text, const std::string& fontFile,
                                 float fontSize, const Callback& callback = nullptr);

    [[nodiscard]] Label* getLabel() const { return label_; }
    void setLabel(Label* label);
    void setString(const std::string& text);
    [[nodiscard]] std::string getDisplayedText() const override;

    // Selected: the text grows by 10 %; disabled: the text is grey.
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

protected:
    MenuItemLabel() = default;

private:
    void fitToLabel();
    Label* label_ = nullptr;  // child
    Color3B enabledColor_ = Color3B::kWhite;
    Color3B disabledColor_{126, 126, 126};
    float baseScale_ = 1.f;
};

class MenuItemSprite : public MenuItem {
public:
    // Images become children placed at the item's origin (their anchors set to (0, 0));
    // selected and disabled may be null (the normal image then stands in).
    static MenuItemSprite* create(Node* normal, Node* selectedImage, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selectedImage, const Callback& callback) {
        return create(normal, selectedImage, nullptr, callback);
    }

    [[nodiscard]] Node* getNormalImage() const { return normal_; }
    [[nodiscard]] Node* getSelectedImage() const { return selected_; }
    [[nodiscard]] Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImages();
    Node* normal_ = nullptr;  // children
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

class Menu : public Node {
public:
    static Menu* create();
    template <typename... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void setAnchorPoint(const Vec2& anchor) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] MenuItem* getSelectedItem() const { return selectedItem_; }

    // Lays the items out in a column / row, centred on the menu's origin.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

    // The enabled, visible item under a design-space point, or nullptr.
    [[nodiscard]] MenuItem* getItemForTouch(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

    // Drag distance (points) beyond which a touch inside a scroll view is a scroll.
    static constexpr float kTapSlop = 40.f;

protected:
    Menu() = default;
    bool init() override;

private:
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled();
    [[nodiscard]] bool insideScrollView() const;

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;  // a child while tracking
    bool tracking_ = false;
    ScopedTouchListener touch_;  // registered while the menu is in the running scene
};

}  // namespace engine
