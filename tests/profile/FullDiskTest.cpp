// Saving on a full disk: every save fails (a file-size limit on this process makes each write
// fail with EFBIG, as a full disk fails it with ENOSPC), the saved file stays as it was, the
// game is told by update()'s result, and the log says so once per spell of failures.
#include <sys/resource.h>

#include "tests/profile/ProfileFixture.h"

namespace vantile {
namespace {

// No file may grow past a few bytes while it lives.
class DiskFull {
public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct rlimit tiny = previous_;
        tiny.rlim_cur = 16;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~DiskFull() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    struct rlimit previous_ {};
    bool ok_ = false;
};

class FullDiskTest : public ProfileTest {};

TEST_F(FullDiskTest, SavesFailQuietlyAfterOneLineAndTheFileStaysAsItWas) {
    ctx()->load();
    ctx()->setMusicOn(true);
    const std::string before = readFile("context.plist");
    ASSERT_FALSE(before.empty());
    engine::testing::LogCapture capture;
    {
        DiskFull full;
        ASSERT_TRUE(full.ok());
        // One change after another, as a session makes them.
        ctx()->setMusicOn(false);
        ctx()->setSoundOn(false);
        ctx()->acceptTerms();
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(ctx()->update());
    }
    EXPECT_EQ(capture.count("PROFILE: cannot save context.plist (File too large); the last saved "
                            "profile is kept"),
              1);
    EXPECT_EQ(capture.lines().size(), 1u) << "no line from the writer as well";
    EXPECT_EQ(readFile("context.plist"), before);
    EXPECT_FALSE(ctx()->musicOn) << "the game goes on with what the player did";
    EXPECT_TRUE(ctx()->isTermsAccepted());
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().rfind(".context.plist.tmp-", 0),
                  std::string::npos)
            << entry.path();
    }

    // Room again: the next save writes everything, and says so once.
    capture.clear();
    EXPECT_TRUE(ctx()->update());
    EXPECT_TRUE(ctx()->update());
    EXPECT_EQ(capture.count("PROFILE: context.plist is saved again"), 1);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(saved().at("musicOn").asBool());
    EXPECT_FALSE(saved().at("soundOn").asBool());
    EXPECT_EQ(saved().at("terms").asInt(), 1);

    // A second spell of failures is told again.
    capture.clear();
    {
        DiskFull full;
        EXPECT_FALSE(ctx()->update());
        EXPECT_FALSE(ctx()->update());
    }
    EXPECT_EQ(capture.count("PROFILE: cannot save"), 1);
}

}  // namespace
}  // namespace vantile
