// DirectoryLevelFiles: lookups under a root folder, MD5 digests from libmd,
// refusal of paths that leave the folder, and the loader over a real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/Level.h"
#include "engine/testing/TempDir.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile {

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary root with a "levels" folder. Level keeps its list and loaded
// state in statics, which outlive the fixture, so both ends of a test reset them.
class FolderFiles : public ::testing::Test {
protected:
    engine::testing::TempDir temp_{"vantile-levelfiles"};
    fs::path root_;
    void SetUp() override {
        root_ = temp_.path();
        fs::create_directories(root_ / "levels");
        Level::resetLoaded();
    }
    void TearDown() override {
        Level::resetLoaded();
        Level::list.clear();
    }
    void write(const std::string& rel, const std::string& text) {
        // Binary mode keeps line ends untouched, so the digest covers exactly the given bytes. The
        // temporary stream closes at the end of the statement, and the file is complete before
        // anyone reads it. The parent folder must already exist.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(FolderFiles, ReadsTextAndKnownDigests) {
    write("levels/a.txt", "abc");
    write("levels/empty.txt", "");
    DirectoryLevelFiles files(root_);
    EXPECT_TRUE(files.exists("levels/a.txt"));
    EXPECT_FALSE(files.exists("levels/b.txt"));
    EXPECT_FALSE(files.exists("levels"));  // a folder is not a level file
    EXPECT_EQ(files.wholeText("levels/a.txt"), "abc");
    EXPECT_EQ(files.md5Hex("levels/a.txt"), "900150983cd24fb0d6963f7d28e17f72");
    // An empty file still has a digest, the well-known MD5 of no input. A missing file gives an
    // empty string instead, so the two cases can be told apart.
    EXPECT_EQ(files.md5Hex("levels/empty.txt"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DirectoryLevelFiles::md5OfText("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(FolderFiles, MissingFilesGiveEmptyResults) {
    DirectoryLevelFiles files(root_);
    EXPECT_EQ(files.wholeText("levels/none.txt"), "");
    EXPECT_EQ(files.md5Hex("levels/none.txt"), "");
}

TEST_F(FolderFiles, RefusesPathsOutsideTheRoot) {
    write("levels/a.txt", "abc");
    fs::create_directories(root_ / "inner");
    // The root is the sibling folder "inner", so the file written above really exists but lies
    // outside. A refusal therefore comes from the path check and not from a missing file.
    DirectoryLevelFiles files(root_ / "inner");
    EXPECT_FALSE(files.exists("../levels/a.txt"));
    EXPECT_EQ(files.wholeText("../levels/a.txt"), "");
    // An absolute path is refused too. Joining one to a root with std::filesystem would drop the
    // root altogether.
    EXPECT_FALSE(files.exists((root_ / "levels/a.txt").string()));
    EXPECT_FALSE(files.exists(""));
}

TEST_F(FolderFiles, RefusesLinksThatLeadOutOfTheRoot) {
    write("levels/a.txt", "abc");
    fs::create_directories(root_ / "inner" / "levels");
    // The link's own path lies inside the root and contains no "..", so checking the text of the
    // path is not enough; the target has to be resolved first.
    fs::create_symlink(root_ / "levels" / "a.txt", root_ / "inner" / "levels" / "out.txt");
    std::ofstream(root_ / "inner" / "levels" / "in.txt") << "in";
    fs::create_symlink(root_ / "inner" / "levels" / "in.txt",
                       root_ / "inner" / "levels" / "link.txt");
    DirectoryLevelFiles files(root_ / "inner");
    EXPECT_FALSE(files.exists("levels/out.txt"));
    EXPECT_EQ(files.wholeText("levels/out.txt"), "");
    EXPECT_TRUE(files.exists("levels/link.txt"));  // a link that stays inside is fine
    EXPECT_EQ(files.wholeText("levels/link.txt"), "in");
}

TEST_F(FolderFiles, LoaderReadsTheFolderAndHashesEveryFile) {
    write("levels/level_001.txt", "5 10 a b 1 1 1 0");
    write("levels/level_002.txt", "6 11 a b 1 2 1 0");
    DirectoryLevelFiles files(root_);
    ASSERT_TRUE(Level::loadAll(files, 0));
    ASSERT_EQ(Level::list.size(), 2u);
    // The second number of a level text is its moves, 11 in level_002.txt. That file lands at
    // index 1, one below the number in its name.
    EXPECT_EQ(Level::list[1].moves, 11);
    EXPECT_EQ(Level::list[0].hash, DirectoryLevelFiles::md5OfText("5 10 a b 1 1 1 0"));
}

TEST(PackagedLevels, EveryPackagedLevelLoadsWithAHash) {
    fs::path assets(VANTILE_ASSETS_DIR);
    ASSERT_TRUE(fs::exists(assets / "levels" / "level_001.txt"))
        << "no packaged levels in " << assets;
    // This test does not use the fixture, so it has to clear the static loader state itself before
    // and after.
    Level::resetLoaded();
    DirectoryLevelFiles files(assets);
    ASSERT_TRUE(Level::loadAll(files, 0));
    ASSERT_FALSE(Level::list.empty());
    for (size_t i = 0; i < Level::list.size(); ++i) {
        // An MD5 digest has 16 bytes, written as 32 hex digits. An empty hash would mean the file
        // could not be read for hashing.
        EXPECT_EQ(Level::list[i].hash.size(), 32u) << i;
        EXPECT_GT(Level::list[i].moves, 0) << "level " << i + 1;
        EXPECT_FALSE(Level::list[i].colors.empty()) << "level " << i + 1;
    }
    Level::resetLoaded();
    Level::list.clear();
}

}  // namespace vantile
