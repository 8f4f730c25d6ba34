// Files: search paths, the writable folder, whole-file reads, MD5, writes, renames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    enginetest::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> savedPaths;

    void SetUp() override {
        savedPaths = files->getSearchPaths();
        std::filesystem::create_directories(dir.file("packaged/levels"));
        std::filesystem::create_directories(dir.file("generated"));
        std::ofstream(dir.file("packaged/levels/level_001.txt")) << "level one";
        std::ofstream(dir.file("packaged/shared.txt")) << "from packaged";
        std::ofstream(dir.file("generated/shared.txt")) << "from generated";
        std::ofstream(dir.file("generated/art.png")) << "png";
        files->setSearchPaths({dir.file("packaged"), dir.file("generated")});
    }
    void TearDown() override {
        files->setSearchPaths(savedPaths);
        files->setWritablePath("");
    }
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrder) {
    EXPECT_EQ(files->fullPathForFilename("levels/level_001.txt"),
              dir.file("packaged/") + "levels/level_001.txt");
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from packaged");
    EXPECT_EQ(files->getStringFromFile("art.png"), "png");
    EXPECT_TRUE(files->isFileExist("art.png"));
    EXPECT_FALSE(files->isFileExist("missing.png"));
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    files->addSearchPath(dir.file("generated"), true);
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from generated");
}

TEST_F(FileUtilsTest, ParentReferencesAreRefused) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(files->fullPathForFilename("../packaged/shared.txt"), "");
    EXPECT_FALSE(files->writeStringToFile("x", "../escape.txt"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithOneLine) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(files->getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("nothing.txt").empty());
    EXPECT_EQ(files->getFileSize("nothing.txt"), -1);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(FileUtilsTest, Md5MatchesKnownDigests) {
    std::ofstream(dir.file("abc.txt")) << "abc";
    std::ofstream(dir.file("empty.txt")) << "";
    EXPECT_EQ(files->getFileMD5(dir.file("abc.txt")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(files->getFileMD5(dir.file("empty.txt")), "d41d8cd98f00b204e9800998ecf8427e");
    engine::testing::LogCapture capture;
    EXPECT_EQ(files->getFileMD5(dir.file("none.txt")), "");
}

// The folder's name is the program's, given at start-up; the engine has none of its own.
TEST_F(FileUtilsTest, WritablePathIsTheProgramsFolderInXdgDataHomeAndIsCreated) {
    const std::string nameBefore = files->getDataFolderName();
    files->setDataFolderName("some-game");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), dir.file("xdg/some-game/"));
    EXPECT_TRUE(files->isDirectoryExist(dir.file("xdg/some-game")));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    ::setenv("HOME", dir.file("home").c_str(), 1);
    EXPECT_EQ(files->getWritablePath(), dir.file("home/.local/share/some-game/"));
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    files->setWritablePath(dir.file("override"));
    EXPECT_EQ(files->getWritablePath(), dir.file("override/"));
    files->setDataFolderName(nameBefore);
}

// A name that could leave the data directory is refused and the old one stays.
TEST_F(FileUtilsTest, DataFolderNameMustBeAPlainName) {
    const std::string nameBefore = files->getDataFolderName();
    files->setDataFolderName("kept");
    for (const char* bad : {"..", "../escape", "a/b", "/abs", "."}) {
        engine::testing::LogCapture capture;
        files->setDataFolderName(bad);
        EXPECT_EQ(files->getDataFolderName(), "kept") << bad;
        EXPECT_EQ(capture.count("FILES: refusing data folder name"), 1) << bad;
    }
    files->setDataFolderName(nameBefore);
}

TEST_F(FileUtilsTest, RelativeWritesGoIntoTheWritableFolder) {
    files->setWritablePath(dir.file("data"));
    ASSERT_TRUE(files->writeStringToFile("hello", "note.txt"));
    EXPECT_EQ(files->getStringFromFile(dir.file("data/note.txt")), "hello");
    std::vector<uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(files->writeDataToFile(bytes, "bytes.bin"));
    EXPECT_EQ(files->getDataFromFile(dir.file("data/bytes.bin")), bytes);
    ASSERT_TRUE(files->renameFile("note.txt", "renamed.txt"));
    EXPECT_FALSE(files->isFileExist(dir.file("data/note.txt")));
    EXPECT_EQ(files->getStringFromFile(dir.file("data/renamed.txt")), "hello");
    EXPECT_TRUE(files->removeFile("renamed.txt"));
    EXPECT_FALSE(files->isFileExist(dir.file("data/renamed.txt")));
    // No temporary files are left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("data"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
