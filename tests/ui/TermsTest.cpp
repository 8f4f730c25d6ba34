// The privacy terms: the notice, the link that opens the policy through the activity, the
// accept button, their events, and the acceptance that a restart remembers.
#include <gtest/gtest.h>

#include "SplashTestSupport.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/testing/LogCapture.h"
#include "profile/Context.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

using engine::Vec2;

// Drives the terms scene in two ways: showTerms builds it directly, for its look and its link,
// while playFromANewSplash goes through the splash to check which scene a start leads to. Both
// share the Context, Analytics and Activity singletons, so a test sets the profile before the
// scene is made and clears the sent events before the tap it measures.
class Terms : public uitest::SplashTest {
protected:
    // The terms as the game shows them: after the splash loaded its atlases.
    TermsScene* showTerms() {
        loadSplashAtlases();
        TermsScene* terms = TermsScene::createScene(routes_);
        harness_.runScene(terms);
        return terms;
    }
    engine::Node* acceptButton() const { return harness_.findByName(UIElement::MiddleButton); }
    engine::Node* link() const { return harness_.findByName(TermsScene::kLinkName); }
};

TEST_F(Terms, NoticeLinkAndAcceptButton) {
    // Set before the scene is built; the English texts expected below show that the terms ignore
    // the language.
    Context::getInstance()->setLang("ru");
    showTerms();
    auto* notice = dynamic_cast<UILabel*>(harness_.findByText(TermsScene::kNotice));
    ASSERT_NE(notice, nullptr);
    // The lookup above uses the same constant and would follow a change of wording, so the wording
    // is pinned here.
    EXPECT_EQ(std::string(TermsScene::kNotice),
              "We've updated our Privacy Policy,\nby clicking \"Accept\" you agree\n that you "
              "acknowledge\nQuorin Games Privacy Policy.");
    EXPECT_EQ(notice->getPosition(), Vec2(796, 1877));
    EXPECT_FLOAT_EQ(notice->getFontSize(), 100);
    EXPECT_EQ(notice->getLocalZOrder(), 2);
    EXPECT_EQ(notice->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // However wide the font, the notice stays on the screen between its margins.
    const auto box = notice->getBoundingBox();
    // Half a point of slack absorbs rounding; 1592 is the screen's width, and the notice's x of
    // 796 is its middle.
    EXPECT_GE(box.getMinX(), TermsScene::kNoticeMargin - 0.5f);
    EXPECT_LE(box.getMaxX(), 1592 - TermsScene::kNoticeMargin + 0.5f);

    auto* item = dynamic_cast<engine::MenuItemLabel*>(link());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLabel()->getString(), "Privacy Policy");
    EXPECT_TRUE(item->getLabel()->isUnderlined());
    EXPECT_FLOAT_EQ(item->getLabel()->getFontSize(), 100);
    EXPECT_EQ(item->getLabel()->getFontFile(), "fonts/Aire.ttf");
    // Compares the item's anchor point in world space, so the positions of its parents count too.
    EXPECT_EQ(item->convertToWorldSpaceAR(Vec2(0, 0)), kDesignCentre);

    auto* accept = dynamic_cast<UIButton*>(acceptButton());
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->getTitleText(), "ACCEPT");  // in every language
    EXPECT_FLOAT_EQ(accept->getTitleFontSize(), 100 / uitest::kScale);
    EXPECT_EQ(sentNames(), std::vector<std::string>{"privacy_shown"});
}

TEST_F(Terms, TheLinkOpensThePolicyWhenTheActivityCan) {
    showTerms();
    // Drops the privacy_shown sent on showing, so that the check after the tap sees only what the
    // tap sent.
    platform::Analytics::instance().clearSent();
    ASSERT_TRUE(harness_.tapNode(link()));
    EXPECT_TRUE(sent().empty());  // no "toPrivacyPolicy": nothing opened, nothing sent
    int opened = 0;
    // Defined while the scene is already running: the second tap works only if the activity is
    // asked at tap time.
    platform::Activity::instance().define("toPrivacyPolicy", platform::Activity::kVoidSig,
                                          platform::Activity::VoidMethod([&opened] { ++opened; }));
    ASSERT_TRUE(harness_.tapNode(link()));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sentNames(), std::vector<std::string>{"privacy_clicked"});
    EXPECT_EQ(running(), "terms");
}

struct AcceptCase {
    const char* name;
    bool boosters;
    // How many scores, from the first, are set to 500: 3 fills scores[0] to scores[2].
    int wonLevels;
    const char* expected;
};

class Accept : public Terms, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(Accept, IsSavedAndLeadsOnPastTheTerms) {
    Context* context = Context::getInstance();
    context->activateBoosters(GetParam().boosters);
    for (int i = 0; i < GetParam().wonLevels; ++i) context->scores[i] = 500;
    context->update();
    playFromANewSplash();
    ASSERT_EQ(running(), "terms");
    platform::Analytics::instance().clearSent();
    ASSERT_TRUE(harness_.tapNode(acceptButton()));
    harness_.step();
    EXPECT_EQ(running(), GetParam().expected);
    // Only the first event is compared, so events of the scene that follows do not matter.
    EXPECT_EQ(sentNames().front(), "privacy_accepted");
    EXPECT_TRUE(context->isTermsAccepted());

    // A restart reads the acceptance back from the profile and goes past the terms.
    context->reset();
    // Shows that memory was cleared, so the acceptance seen after load comes from the stored
    // profile.
    EXPECT_FALSE(context->isTermsAccepted());
    context->load();
    EXPECT_TRUE(context->isTermsAccepted());
    IntroScene::resetLoading();
    playFromANewSplash();
    // The same branch again needs the boosters and scores to be restored too, not just the
    // acceptance.
    EXPECT_EQ(running(), GetParam().expected);
}

// GiftDue differs from NewPlayer only in its boosters, ReturningPlayer only in its three won
// levels, so each case isolates what picks its scene. The names become test name suffixes and must
// be unique.
INSTANTIATE_TEST_SUITE_P(Branches, Accept,
                         ::testing::Values(AcceptCase{"NewPlayer", false, 0, "level"},
                                           AcceptCase{"GiftDue", true, 0, "gift"},
                                           AcceptCase{"ReturningPlayer", false, 3, "map"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Terms, UntilAcceptedEveryStartShowsTheTerms) {
    playFromANewSplash();
    EXPECT_EQ(running(), "terms");
    // Nothing was accepted, so this second start fails if merely showing the terms stores an
    // acceptance.
    Context::getInstance()->reset();
    Context::getInstance()->load();
    IntroScene::resetLoading();
    playFromANewSplash();
    EXPECT_EQ(running(), "terms");
}

}  // namespace

}  // namespace vantile
