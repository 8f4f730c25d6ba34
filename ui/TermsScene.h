#pragma once

#include "ui/UIWindowScene.h"

namespace vantile {

struct ScreenRoutes;

// The privacy terms: the notice, an underlined link to the full policy (through
// the activity's "toPrivacyPolicy") and an "ACCEPT" button. Shown after the splash
// on every start until the player accepts; accepting is saved in the profile and
// leads on with the play flow after the terms (playAfterTerms, PlayFlow.h).
// Sends "privacy_shown" when built, "privacy_clicked" when the link opened the
// policy and "privacy_accepted" on accepting.
class TermsScene : public UIWindowScene {
public:
    // A new terms screen, autoreleased; null when it cannot be built.
    static TermsScene* createScene(const ScreenRoutes& routes);

    bool init(const ScreenRoutes& routes);
    using UIWindowScene::init;
    // Accept: the event, the saved acceptance, and on.
    void buttonMiddleCallback() override;

    // The notice, word for word.
    static constexpr const char* kNotice =
        "We've updated our Privacy Policy,\nby clicking \"Accept\" you agree\n that you "
        "acknowledge\nQuorin Games Privacy Policy.";
    // Design points kept free on each side of the notice.
    static constexpr float kNoticeMargin = 60.0f;
    // The name of the link's menu item.
    static constexpr const char* kLinkName = "privacy_link";

private:
    const ScreenRoutes* routes_ = nullptr;  // the program's, for what follows
};

}  // namespace vantile
