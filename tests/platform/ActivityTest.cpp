/*
 * Checks a table of callables that are found by name plus signature string, the way Java methods
 * are looked up through JNI. Each test defines methods on the fixture's object, calls them through
 * the typed call functions, and tells a found method from a failed lookup by the result: an empty
 * optional where a value is expected, false for void calls.
 */
#include <gtest/gtest.h>

#include "platform/Activity.h"

using platform::Activity;

namespace {

// GoogleTest builds a new fixture for each test, so methods defined in one are not there in the
// next.
class ActivityTest : public ::testing::Test {
protected:
    Activity activity_;
};

TEST_F(ActivityTest, LooksMethodsUpByNameAndSignature) {
    int calls = 0;
    // The lambda counts its runs by reference, which lets the test prove below that failed lookups
    // never reach it.
    activity_.define("checkedConsent", Activity::kBoolSig, Activity::BoolMethod([&] {
                         ++calls;
                         return true;
                     }));
    EXPECT_EQ(activity_.callBool("checkedConsent", "()Z"), std::optional<bool>(true));
    // Same name, another signature: the lookup fails and nothing is called.
    EXPECT_EQ(activity_.callInt("checkedConsent", "()I"), std::nullopt);
    EXPECT_FALSE(activity_.callVoid("checkedConsent", "()V"));
    // Three calls were made, but only the one with the matching signature ran the lambda.
    EXPECT_EQ(calls, 1);
}

TEST_F(ActivityTest, RemovedMethodFailsTheLookup) {
    activity_.define("getDefaultLanguage", Activity::kStringSig,
                     Activity::StringMethod([] { return std::string("de"); }));
    // Calling before the removal shows that the later nullopt comes from remove and not from a
    // definition that never worked.
    EXPECT_EQ(activity_.callString("getDefaultLanguage", Activity::kStringSig),
              std::optional<std::string>("de"));
    activity_.remove("getDefaultLanguage");
    EXPECT_FALSE(activity_.has("getDefaultLanguage", Activity::kStringSig));
    EXPECT_EQ(activity_.callString("getDefaultLanguage", Activity::kStringSig), std::nullopt);
}

TEST_F(ActivityTest, PassesArguments) {
    std::string text;
    int delay = 0, id = 0, cancelled = 0;
    activity_.define("showFullOfLives", Activity::kTextIntIntSig,
                     Activity::TextIntIntMethod([&](const std::string& t, int d, int i) {
                         text = t;
                         delay = d;
                         id = i;
                     }));
    activity_.define("cancelFullOfLives", Activity::kIntArgSig,
                     Activity::IntArgMethod([&](int i) { cancelled = i; }));
    // The signature is spelled out here, so the constant used in define must hold this very text.
    // The values 3000 and 1 differ so that swapped integers would show.
    EXPECT_TRUE(activity_.callVoid("showFullOfLives", "(Ljava/lang/String;II)V", "Full", 3000, 1));
    EXPECT_TRUE(activity_.callVoid("cancelFullOfLives", "(I)V", 7));
    EXPECT_EQ(text, "Full");
    EXPECT_EQ(delay, 3000);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(cancelled, 7);
    // This name was never defined, so the call reports false even though its signature matches
    // another method's.
    EXPECT_FALSE(activity_.callVoid("cancelReminder1Day", "(I)V", 2));
}

TEST_F(ActivityTest, ReplacesAndClears) {
    activity_.define("consentErrorCode", Activity::kIntSig, Activity::IntMethod([] { return 1; }));
    // A second define under the same name and signature replaces the first, hence 2 and not 1
    // below.
    activity_.define("consentErrorCode", Activity::kIntSig, Activity::IntMethod([] { return 2; }));
    EXPECT_EQ(activity_.callInt("consentErrorCode", "()I"), std::optional<int>(2));
    activity_.clear();
    EXPECT_EQ(activity_.callInt("consentErrorCode", "()I"), std::nullopt);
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
