// The program on a full disk: a player with a saved profile starts the game where no file can
// grow any more (a file-size limit on the process: every write fails as on a full disk). The
// game plays on, keeps the old profile byte for byte, and says once that it cannot save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/testing/TempDir.h"
#include "tests/app/ProgramRun.h"

namespace vantile {
namespace {

using testing::linesWith;
using testing::ProgramOutcome;
using testing::runProgram;

// Splash, play, the privacy terms accepted (a save), then time for the timers' saves.
const char* const kAcceptScript = R"(wait-for splash_play_button 40
tap-node splash_play_button
wait-for button_4 5
tap-node button_4
wait 5
quit
)";

const char* const kFirstStartScript = R"(wait-for splash_play_button 40
wait 1
quit
)";

TEST(FullDisk, TheOldProfileIsKeptAndTheGameSaysOnceThatItCannotSave) {
    engine::testing::TempDir dir("vantile-full");
    dir.write("first.script", kFirstStartScript);
    dir.write("accept.script", kAcceptScript);
    const std::string data = dir.file("data");
    const std::string profile = data + "/context.plist";

    ProgramOutcome first = runProgram(dir, {"--headless", "--data-dir", data, "--script",
                                            dir.file("first.script"), "--seed", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string before = testing::readWholeFile(profile);
    ASSERT_NE(before.find("<key>terms</key>"), std::string::npos) << before;
    ASSERT_GT(before.size(), 256u);

    // No file may grow past 256 bytes: the profile cannot be written again.
    ProgramOutcome full =
        runProgram(dir, {"--headless", "--data-dir", data, "--script", dir.file("accept.script")},
                   {.fileSizeLimit = 256});
    EXPECT_EQ(full.signal, 0) << full.err;
    ASSERT_EQ(full.status, 0) << full.err << full.out;
    EXPECT_NE(full.out.find("\"ok\": true, \"finished\": true"), std::string::npos) << full.out;
    EXPECT_EQ(linesWith(full.err,
                        "PROFILE: cannot save context.plist (File too large); the last "
                        "saved profile is kept"),
              1)
        << full.err;
    EXPECT_EQ(linesWith(full.err, "context.plist"), 1) << "nothing else about it: " << full.err;
    EXPECT_EQ(testing::readWholeFile(profile), before);
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".context.plist.tmp-"), std::string::npos)
            << "a temporary file was left: " << entry.path();
    }

    // With room again, the same steps save the accepted terms.
    ProgramOutcome room =
        runProgram(dir, {"--headless", "--data-dir", data, "--script", dir.file("accept.script")});
    ASSERT_EQ(room.status, 0) << room.err;
    EXPECT_EQ(linesWith(room.err, "PROFILE: cannot save"), 0) << room.err;
    EXPECT_NE(testing::readWholeFile(profile), before);
}

}  // namespace
}  // namespace vantile
