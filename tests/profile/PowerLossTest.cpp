// The power going at any moment: a first start that creates the data folder and then a player's
// saves run under a trace of every file operation (engine/testing/PowerLoss.h). Every prefix of
// the trace is replayed in a model of a disk that drops what was not flushed; in every state the
// profile must be the last one the game was told is saved, or the one being written then, byte
// for byte: never a cut file, never an older one, never none after the first save (a reset).
//
// The test command replays every prefix of a short journey; scripts/powerloss replays every
// prefix of a whole one (VANTILE_POWERLOSS_SAVES saves) and prints its figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/PowerLoss.h"
#include "tests/profile/ProfileFixture.h"

namespace vantile {
namespace {

using engine::testing::CrashState;
using engine::testing::FileOp;
using engine::testing::FileTrace;

class PowerLossTest : public ProfileTest {
protected:
    // A first start in a data folder that does not exist yet, then the saves of a journey:
    // levels won, lives spent and given back, boosters, the music switched. Each save the game
    // is told succeeded is acknowledged in the trace.
    void journey(FileTrace& trace, const std::string& data, int saves) {
        files()->setWritablePath(data);
        const std::string profile = data + "/" + Context::kFileName;
        ctx()->reset();
        ctx()->load();
        ASSERT_TRUE(std::filesystem::exists(profile)) << "a first start saves";
        trace.acknowledge(profile);
        for (int i = 0; i < saves; ++i) {
            switch (i % 4) {
                case 0:
                    ctx()->scores[i / 4] = 1000 + 37 * i;
                    break;
                case 1:
                    ctx()->lives = (ctx()->lives + 4) % 6;
                    break;
                case 2:
                    ctx()->boosters["rocket"] = i;
                    break;
                default:
                    ctx()->musicOn = !ctx()->musicOn;
                    break;
            }
            ASSERT_TRUE(ctx()->update());
            trace.acknowledge(profile);
        }
    }

    struct Figures {
        size_t points = 0;
        size_t states = 0;
        size_t survived = 0;
    };

    // Replays the trace; every state must hold an acknowledged profile or the one in flight.
    Figures replay(const FileTrace& trace, const std::string& profile) {
        std::vector<std::string> acknowledged;
        for (const FileOp& op : trace.ops())
            if (op.kind == FileOp::Kind::Acknowledge) acknowledged.push_back(op.bytes);
        Figures f;
        int reported = 0;
        f.points = engine::testing::forEachCrashState(trace, 1, [&](const CrashState& s) {
            ++f.states;
            const std::optional<std::string> found = s.file(profile);
            const int n = s.acknowledged;
            bool ok = false;
            if (n == 0 && !found) ok = true;  // before the first save: a first start again
            if (found && n > 0 && *found == acknowledged[n - 1]) ok = true;
            if (found && n < static_cast<int>(acknowledged.size()) && *found == acknowledged[n])
                ok = true;  // the save being written
            if (ok) {
                ++f.survived;
            } else if (reported++ < 5) {
                ADD_FAILURE() << "after " << s.point << " operations (" << s.model << ", " << n
                              << " saves acknowledged) the profile is "
                              << (found ? std::to_string(found->size()) +
                                              " bytes that are "
                                              "neither save"
                                        : std::string("missing"));
            }
        });
        return f;
    }
};

TEST_F(PowerLossTest, EveryCrashStateOfAFirstStartAndItsSavesKeepsTheOldOrTheNewProfile) {
    const char* env = std::getenv("VANTILE_POWERLOSS_SAVES");
    const int saves = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 12;
    const std::string data = path("data");
    FileTrace trace(dir_);
    journey(trace, data, saves);
    ASSERT_FALSE(HasFatalFailure());

    int folderMade = 0, folderFlushed = 0;
    for (const FileOp& op : trace.ops()) {
        folderMade += op.kind == FileOp::Kind::MakeFolder && op.path == trace.folder() + "/data";
        folderFlushed += op.kind == FileOp::Kind::FlushFolder && op.path == trace.folder();
    }
    EXPECT_EQ(folderMade, 1) << "the first start makes the data folder";
    EXPECT_GE(folderFlushed, 1) << "and makes it durable in its parent";

    const Figures f = replay(trace, data + "/" + Context::kFileName);
    EXPECT_EQ(f.survived, f.states);
    EXPECT_GT(f.states, f.points) << "the models differ at some points";
    std::printf(
        "power loss: %d saves, %zu operations, %zu crash points, %zu states, %zu survived\n",
        saves + 1, trace.ops().size(), f.points, f.states, f.survived);
}

// The model itself: a file written and renamed without its flushes is lost or cut in some
// crash state, so the test above would see a missing flush in the game's writes.
TEST_F(PowerLossTest, TheModelLosesWhatWasNotFlushed) {
    const std::string target = path("file");
    writeFile("file", "old");
    FileTrace trace(dir_);
    const std::string pattern = path(".file.tmp-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    engine::FileOps& ops = trace;
    const int fd = ops.makeTemporary(name.data(), 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ops.write(fd, "new", 3), 3);
    ops.close(fd);  // no flush of the data
    ASSERT_EQ(ops.rename(name.data(), target.c_str()), 0);
    ASSERT_EQ(ops.flushFolder(dir_.c_str()), 0);
    trace.acknowledge(target);

    std::vector<std::string> seen;
    engine::testing::forEachCrashState(trace, 1, [&](const CrashState& s) {
        const auto found = s.file(target);
        seen.push_back(std::to_string(s.point) + " " + s.model + " " + found.value_or("-"));
    });
    // The name is the new file's from the rename on (as the names were kept), or from the
    // folder's flush on (strict); its bytes were never flushed, so they are gone.
    for (const char* expected : {"3 strict old", "3 names ", "3 all new", "4 strict "}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end())
            << expected << " in " << ::testing::PrintToString(seen);
    }
}

}  // namespace
}  // namespace vantile
