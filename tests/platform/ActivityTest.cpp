#include <gtest/gtest.h>

#include "platform/Activity.h"

using platform::Activity;

namespace {

class ActivityTest : public ::testing::Test {
protected:
    Activity activity;
};

TEST_F(ActivityTest, LooksMethodsUpByNameAndSignature) {
    int calls = 0;
    activity.define("checkedConsent", Activity::kBoolSig, Activity::BoolMethod([&] {
                        ++calls;
                        return true;
                    }));
    EXPECT_EQ(activity.callBool("checkedConsent", "()Z"), std::optional<bool>(true));
    // Same name, another signature: the lookup fails and nothing is called.
    EXPECT_EQ(activity.callInt("checkedConsent", "()I"), std::nullopt);
    EXPECT_FALSE(activity.callVoid("checkedConsent", "()V"));
    EXPECT_EQ(calls, 1);
}

TEST_F(ActivityTest, RemovedMethodFailsTheLookup) {
    activity.define("getDefaultLanguage", Activity::kStringSig,
                    Activity::StringMethod([] { return std::string("de"); }));
    EXPECT_EQ(activity.callString("getDefaultLanguage", Activity::kStringSig),
              std::optional<std::string>("de"));
    activity.remove("getDefaultLanguage");
    EXPECT_FALSE(activity.has("getDefaultLanguage", Activity::kStringSig));
    EXPECT_EQ(activity.callString("getDefaultLanguage", Activity::kStringSig), std::nullopt);
}

TEST_F(ActivityTest, PassesArguments) {
    std::string text;
    int delay = 0, id = 0, cancelled = 0;
    activity.define("showFullOfLives", Activity::kTextIntIntSig,
                    Activity::TextIntIntMethod([&](const std::string& t, int d, int i) {
                        text = t;
                        delay = d;
                        id = i;
                    }));
    activity.define("cancelFullOfLives", Activity::kIntArgSig,
                    Activity::IntArgMethod([&](int i) { cancelled = i; }));
    EXPECT_TRUE(activity.callVoid("showFullOfLives", "(Ljava/lang/String;II)V", "Full", 3000, 1));
    EXPECT_TRUE(activity.callVoid("cancelFullOfLives", "(I)V", 7));
    EXPECT_EQ(text, "Full");
    EXPECT_EQ(delay, 3000);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(cancelled, 7);
    EXPECT_FALSE(activity.callVoid("cancelReminder1Day", "(I)V", 2));
}

TEST_F(ActivityTest, ReplacesAndClears) {
    activity.define("consentErrorCode", Activity::kIntSig, Activity::IntMethod([] { return 1; }));
    activity.define("consentErrorCode", Activity::kIntSig, Activity::IntMethod([] { return 2; }));
    EXPECT_EQ(activity.callInt("consentErrorCode", "()I"), std::optional<int>(2));
    activity.clear();
    EXPECT_EQ(activity.callInt("consentErrorCode", "()I"), std::nullopt);
}

TEST(ActivitySignature, BelongsToTheKindOfCallable) {
    EXPECT_STREQ(Activity::signatureOf(Activity::BoolMethod{}), "()Z");
    EXPECT_STREQ(Activity::signatureOf(Activity::IntMethod{}), "()I");
    EXPECT_STREQ(Activity::signatureOf(Activity::VoidMethod{}), "()V");
    EXPECT_STREQ(Activity::signatureOf(Activity::StringMethod{}), "()Ljava/lang/String;");
    EXPECT_STREQ(Activity::signatureOf(Activity::IntArgMethod{}), "(I)V");
    EXPECT_STREQ(Activity::signatureOf(Activity::TextIntIntMethod{}), "(Ljava/lang/String;II)V");
}

}  // namespace
