#pragma once

#include <string>
#include <vector>

#include "ui/Popup.h"

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

namespace vantile {

struct ScreenRoutes;

// The settings popup, over the map: three switches (music, sounds,
// notifications), one flag per language of kLanguages
// (profile/languages/Languages.h) in its order, the privacy policy button and the
// consent link. Every change is saved at once and reported. A new language
// rebuilds the popup in that language at once; closing it rebuilds the map.
// Its "Credits" link under the consent link, and its title, open the credits.
class SettingsPopup : public Popup {
public:
    // A new popup for the scene (the flag has no effect); the caller adds it with
    // addToScene. Autoreleased; null when it cannot be built.
    static SettingsPopup* create(engine::Node* scene, const ScreenRoutes& routes, bool unused);

    virtual bool initWithScene(engine::Node* scene, const ScreenRoutes& routes, bool unused);
    // The switches' panel and the three switches.
    virtual void initCheckboxes();
    // The flags; the flag of the current language is drawn half as large again.
    virtual void initLanguages();
    virtual engine::Node* createMusicOnOff();
    virtual engine::Node* createSoundOnOff();
    virtual engine::Node* createNotifOnOff();
    // Replaces the running scene with a new map centred on the level in play.
    void back() override;

    // The flag items, in display order.
    [[nodiscard]] const std::vector<engine::MenuItemSprite*>& flags() const { return flags_; }
    [[nodiscard]] engine::Node* scene() const { return scene_; }

    bool init(engine::Node* scene, const ScreenRoutes& routes, bool unused) {
        return initWithScene(scene, routes, unused);
    }

protected:
    using Popup::init;

private:
    // One switch: the "on" picture over the panel, a hit area over it and its
    // label; a tap flips the player's flag.
    struct SwitchRow;
    engine::Node* createSwitch(const SwitchRow& row);
    // Chooses a language and shows a new popup in it.
    void chooseLanguage(const std::string& code);

    engine::Node* scene_ = nullptr;  // the scene the popup is shown on (it outlives the popup)
    const ScreenRoutes* routes_ = nullptr;  // the map's, for the map it rebuilds
    bool rebuildMap_ = false;
    std::vector<engine::MenuItemSprite*> flags_;
    engine::Node* switches_ = nullptr;  // the menu of the three switches
};

}  // namespace vantile
