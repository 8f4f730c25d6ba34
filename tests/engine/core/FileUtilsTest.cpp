// Files: search paths, the writable folder, whole-file reads, MD5, writes, renames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"

namespace {

// Runs the file helper against a real directory tree that is built fresh for each test, with the
// single shared FileUtils object pointed at it. The name shared.txt exists in both search folders
// with different text, so the content read back tells which folder won the lookup. Later tests
// write through the same object and then inspect the disk, the captured log lines or the change
// listener. Because that object outlives each test, setup and teardown must bracket what a test
// changes on it.
class FileUtilsTest : public ::testing::Test {
protected:
    enginetest::TempDir dir_;
    engine::FileUtils* files_ = engine::FileUtils::getInstance();
    // The shared object's paths from before the test, taken in SetUp before they are replaced and
    // given back in TearDown.
    std::vector<std::string> savedPaths_;

    void SetUp() override {
        savedPaths_ = files_->getSearchPaths();
        // The folders come first because an ofstream creates no directories; opening a file in a
        // missing one would fail without a word.
        std::filesystem::create_directories(dir_.file("packaged/levels"));
        std::filesystem::create_directories(dir_.file("generated"));
        // Each unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(dir_.file("packaged/levels/level_001.txt")) << "level one";
        std::ofstream(dir_.file("packaged/shared.txt")) << "from packaged";
        std::ofstream(dir_.file("generated/shared.txt")) << "from generated";
        std::ofstream(dir_.file("generated/art.png")) << "png";
        files_->setSearchPaths({dir_.file("packaged"), dir_.file("generated")});
    }
    void TearDown() override {
        files_->setSearchPaths(savedPaths_);
        // An empty path drops the override, so the writable folder is again worked out from the
        // environment and the folder name.
        files_->setWritablePath("");
        // A listener may refer to a test's local variables, so it must not remain set after the
        // test, even when a failed ASSERT returned early.
        files_->setChangeListener(nullptr);
    }
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrder) {
    EXPECT_EQ(files_->fullPathForFilename("levels/level_001.txt"),
              dir_.file("packaged/") + "levels/level_001.txt");
    EXPECT_EQ(files_->getStringFromFile("shared.txt"), "from packaged");
    EXPECT_EQ(files_->getStringFromFile("art.png"), "png");
    EXPECT_TRUE(files_->isFileExist("art.png"));
    EXPECT_FALSE(files_->isFileExist("missing.png"));
    EXPECT_EQ(files_->fullPathForFilename("missing.png"), "");
    // The flag puts the folder at the front. The same name now gives the other file, so an earlier
    // lookup must not fix the answer.
    files_->addSearchPath(dir_.file("generated"), true);
    EXPECT_EQ(files_->getStringFromFile("shared.txt"), "from generated");
}

TEST_F(FileUtilsTest, ParentReferencesAreRefused) {
    engine::testing::LogCapture capture;
    // The path would lead to a file that exists, so the empty result comes from the refusal and
    // not from a failed lookup.
    EXPECT_EQ(files_->fullPathForFilename("../packaged/shared.txt"), "");
    EXPECT_FALSE(files_->writeStringToFile("x", "../escape.txt"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithOneLine) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(files_->getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files_->getDataFromFile("nothing.txt").empty());
    // The size query answers -1 for a missing file. Three calls leave two lines in total, which
    // fits one for each content read and none for the size.
    EXPECT_EQ(files_->getFileSize("nothing.txt"), -1);
    EXPECT_EQ(capture.lines().size(), 2u);
}

// readFile tells apart what its callers must treat differently: a first start (missing), damage
// (too large, not a file) and a file that is there but cannot be read now.
TEST_F(FileUtilsTest, ReadFileSaysHowTheReadEnded) {
    using Status = engine::FileUtils::ReadStatus;
    std::ofstream(dir_.file("ten.txt")) << "0123456789";
    std::filesystem::create_directory(dir_.file("folder"));
    ASSERT_EQ(::mkfifo(dir_.file("pipe").c_str(), 0600), 0);  // must not block the read
    // On Linux this opens like an ordinary file, but a read at offset 0 hits an unmapped address
    // and fails with EIO, giving a read error after a successful open.
    std::filesystem::create_symlink("/proc/self/mem", dir_.file("io-error"));
    std::filesystem::create_symlink(dir_.file("gone"), dir_.file("dangling"));
    struct Case {
        std::string name;
        size_t limit;
        Status status;
        std::string bytes;
        int error;
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and are TooLarge with 9. A
    // relative name that no search folder holds is Missing with error 0, while a full path carries
    // the system's ENOENT, or ENOTDIR when a plain file stands where a folder is needed.
    const Case cases[] = {
        {dir_.file("ten.txt"), 10, Status::Ok, "0123456789", 0},
        {dir_.file("ten.txt"), 9, Status::TooLarge, "", 0},
        {"shared.txt", 100, Status::Ok, "from packaged", 0},
        {"nothing.txt", 100, Status::Missing, "", 0},
        {dir_.file("nothing.txt"), 100, Status::Missing, "", ENOENT},
        {dir_.file("ten.txt/below"), 100, Status::Missing, "", ENOTDIR},
        {dir_.file("dangling"), 100, Status::Missing, "", ENOENT},
        {dir_.file("folder"), 100, Status::NotAFile, "", 0},
        {dir_.file("pipe"), 100, Status::NotAFile, "", 0},
        {dir_.file("io-error"), 100, Status::Failed, "", EIO},
    };
    engine::testing::LogCapture capture;
    for (const Case& c : cases) {
        // The buffer and the error start with junk, so the checks below prove that both are
        // overwritten in every case, including the failures.
        std::vector<uint8_t> out{1, 2, 3};
        int error = -1;
        EXPECT_EQ(files_->readFile(c.name, out, c.limit, &error), c.status) << c.name;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Nothing is logged for any outcome; the status and the error number are the whole report.
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(FileUtilsTest, Md5MatchesKnownDigests) {
    std::ofstream(dir_.file("abc.txt")) << "abc";
    std::ofstream(dir_.file("empty.txt")) << "";
    EXPECT_EQ(files_->getFileMD5(dir_.file("abc.txt")), "900150983cd24fb0d6963f7d28e17f72");
    // An empty file has a real digest, that of zero bytes. The empty string is left to mean that
    // the file could not be read.
    EXPECT_EQ(files_->getFileMD5(dir_.file("empty.txt")), "d41d8cd98f00b204e9800998ecf8427e");
    engine::testing::LogCapture capture;
    EXPECT_EQ(files_->getFileMD5(dir_.file("none.txt")), "");
}

// The folder's name is the program's, given at start-up; the engine has none of its own.
TEST_F(FileUtilsTest, WritablePathIsTheProgramsFolderInXdgDataHomeAndIsCreated) {
    const std::string nameBefore = files_->getDataFolderName();
    files_->setDataFolderName("some-game");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir_.file("xdg").c_str(), 1);
    files_->setWritablePath("");
    EXPECT_EQ(files_->getWritablePath(), dir_.file("xdg/some-game/"));
    EXPECT_TRUE(files_->isDirectoryExist(dir_.file("xdg/some-game")));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    ::setenv("HOME", dir_.file("home").c_str(), 1);
    // No setter is called between the two reads, so the path must follow the environment each time
    // and not be remembered from the first call.
    EXPECT_EQ(files_->getWritablePath(), dir_.file("home/.local/share/some-game/"));
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    files_->setWritablePath(dir_.file("override"));
    EXPECT_EQ(files_->getWritablePath(), dir_.file("override/"));
    files_->setDataFolderName(nameBefore);
}

// A name that could leave the data directory is refused and the old one stays.
TEST_F(FileUtilsTest, DataFolderNameMustBeAPlainName) {
    const std::string nameBefore = files_->getDataFolderName();
    files_->setDataFolderName("kept");
    // The capture is created anew for each name, so the count of one holds for that name alone. A
    // single dot has no separator but would mean the data directory itself.
    for (const char* bad : {"..", "../escape", "a/b", "/abs", "."}) {
        engine::testing::LogCapture capture;
        files_->setDataFolderName(bad);
        EXPECT_EQ(files_->getDataFolderName(), "kept") << bad;
        EXPECT_EQ(capture.count("FILES: refusing data folder name"), 1) << bad;
    }
    files_->setDataFolderName(nameBefore);
}

TEST_F(FileUtilsTest, RelativeWritesGoIntoTheWritableFolder) {
    files_->setWritablePath(dir_.file("data"));
    // SetUp makes no data folder, so it has to be created by the time this first write lands.
    ASSERT_TRUE(files_->writeStringToFile("hello", "note.txt"));
    EXPECT_EQ(files_->getStringFromFile(dir_.file("data/note.txt")), "hello");
    // The bytes 0 and 255 show that the data is neither cut at a NUL nor treated as text.
    std::vector<uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(files_->writeDataToFile(bytes, "bytes.bin"));
    EXPECT_EQ(files_->getDataFromFile(dir_.file("data/bytes.bin")), bytes);
    // Both names are relative and both resolve in the writable folder, as the full paths below
    // confirm.
    ASSERT_TRUE(files_->renameFile("note.txt", "renamed.txt"));
    EXPECT_FALSE(files_->isFileExist(dir_.file("data/note.txt")));
    EXPECT_EQ(files_->getStringFromFile(dir_.file("data/renamed.txt")), "hello");
    EXPECT_TRUE(files_->removeFile("renamed.txt"));
    EXPECT_FALSE(files_->isFileExist(dir_.file("data/renamed.txt")));
    // No temporary files are left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.file("data"))) {
        (void)e;
        ++entries;
    }
    // The note was renamed and then removed, so bytes.bin is the one entry expected.
    EXPECT_EQ(entries, 1);
}

// The browser build flushes the data folder to the browser's storage on every change: the
// listener hears each write, rename and removal that happened, and none that failed.
TEST_F(FileUtilsTest, TheChangeListenerHearsEveryChangeThatHappened) {
    files_->setWritablePath(dir_.file("data"));
    int changes = 0;
    files_->setChangeListener([&changes] { ++changes; });
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool succeeds;
    };
    // The order matters: the first step creates a.txt, the rename turns it into d.txt, and the
    // removal needs d.txt to exist.
    const std::vector<Step> steps = {
        {"a string written", [&] { return files_->writeStringToFile("a", "a.txt"); }, true},
        {"bytes written",
         [&] {
             return files_->writeDataToFile({1, 2}, "b.bin");
         },
         true},
        {"a property list written",
         [&] {
             return files_->writeValueMapToFile({{"k", engine::Value(1)}}, "c.plist");
         },
         true},
        {"a rename", [&] { return files_->renameFile("a.txt", "d.txt"); }, true},
        {"a removal", [&] { return files_->removeFile("d.txt"); }, true},
        {"a write outside the folder", [&] { return files_->writeStringToFile("x", "../x.txt"); },
         false},
        {"a rename of a missing file", [&] { return files_->renameFile("none", "other"); }, false},
        {"a write into a missing folder",
         [&] { return files_->writeStringToFile("x", dir_.file("no/such/folder/x.txt")); }, false},
    };
    engine::testing::LogCapture quiet;
    for (const Step& step : steps) {
        const int before = changes;
        EXPECT_EQ(step.run(), step.succeeds) << step.what;
        // The difference is taken per step, so a missed call in one step cannot be hidden by a
        // double call in another.
        EXPECT_EQ(changes - before, step.succeeds ? 1 : 0) << step.what;
    }
    files_->setChangeListener(nullptr);
    ASSERT_TRUE(files_->writeStringToFile("after", "e.txt"));
    // Five steps succeed above, and the write after the listener was removed must not raise the
    // count.
    EXPECT_EQ(changes, 5);
}

}  // namespace
