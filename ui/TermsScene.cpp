#include "ui/TermsScene.h"

#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "services/Consent.h"
#include "ui/PlayFlow.h"
#include "ui/UILabel.h"

namespace vantile {

TermsScene* TermsScene::createScene(const ScreenRoutes& routes) {
    return createAutoreleased<TermsScene>(routes);
}

bool TermsScene::init(const ScreenRoutes& routes) {
    if (!UIWindowScene::init()) return false;
    routes_ = &routes;
    initBackground();

    UILabel* notice = UILabel::create(kNotice, 100);
    notice->setPosition(engine::Vec2(796, 1877));
    notice->setHorizontalAlignment(engine::TextHAlignment::Center);
    // The notice is drawn at 100 points; in a font wider than the one it was written for
    // its longest line would run off the screen, so it is shrunk to fit between margins.
    const float room = kDesignWidth - 2 * kNoticeMargin;
    const float width = notice->getContentSize().width;
    if (width > room) notice->setScale(room / width);
    addChild(notice, 2);

    engine::Label* text =
        engine::Label::createWithTTF("Privacy Policy", Context::getInstance()->getFont(), 100);
    text->enableUnderline();
    auto* link = engine::MenuItemLabel::create(text, [](engine::Ref*) { openPrivacyPolicy(); });
    link->setPosition(kDesignCentre);
    link->setName(kLinkName);
    engine::Menu* menu = engine::Menu::create(link);
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, 2);

    initButtonMiddle(Lang::Item{100, "ACCEPT"});
    logEvent("privacy_shown");
    return true;
}

void TermsScene::buttonMiddleCallback() {
    logEvent("privacy_accepted");
    Context::getInstance()->acceptTerms();
    playAfterTerms(*routes_);
}

}  // namespace vantile
