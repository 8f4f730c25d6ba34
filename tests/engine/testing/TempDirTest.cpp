// The tests' temporary folder: a fresh, empty folder each time, files written and read in it,
// everything removed at the end, and a refusal that stops the test when it cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/testing/TempDir.h"

namespace fs = std::filesystem;
using engine::testing::TempDir;

namespace {

TEST(TempDir, IsAFreshEmptyFolderOfItsOwn) {
    TempDir a("vantile-tempdir");
    TempDir b("vantile-tempdir");
    EXPECT_NE(a.path(), b.path());
    for (const TempDir* dir : {&a, &b}) {
        EXPECT_TRUE(fs::is_directory(dir->path()));
        EXPECT_TRUE(fs::is_empty(dir->path()));
        EXPECT_EQ(fs::path(dir->path()).parent_path(), fs::temp_directory_path());
        EXPECT_EQ(fs::path(dir->path()).filename().string().rfind("vantile-tempdir-", 0), 0u);
    }
}

TEST(TempDir, WritesAndReadsItsFiles) {
    TempDir dir;
    dir.write("a.txt", std::string("one\0two", 7));
    EXPECT_EQ(dir.read("a.txt"), std::string("one\0two", 7));
    EXPECT_EQ(dir.file("a.txt"), dir.path() + "/a.txt");
    dir.write("a.txt", "replaced");
    EXPECT_EQ(dir.read("a.txt"), "replaced");
    EXPECT_EQ(dir.read("missing.txt"), "");
}

TEST(TempDir, RemovesEverythingInItAtTheEnd) {
    std::string path;
    {
        TempDir dir;
        path = dir.path();
        fs::create_directories(dir.file("deep/er"));
        dir.write("deep/er/file.txt", "x");
        dir.write("top.txt", "y");
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempDir, ThrowsWhenTheFolderOrAFileCannotBeMade) {
    // The prefix names a folder that does not exist, so mkdtemp has nowhere to create.
    try {
        TempDir dir("no-such-folder-for-vantile/sub");
        FAIL() << "made " << dir.path();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
            << e.what();
    }
    TempDir dir;
    EXPECT_THROW(dir.write("no-such-sub/file.txt", "x"), std::runtime_error);
}

}  // namespace
