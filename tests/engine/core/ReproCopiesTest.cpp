// The committed copies of the repros (tests/fixtures/repros, for a clone without shared/ beside
// it) are the very files of ../shared/corpora/repros, so the tests that feed them show what the
// repros show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReproCopies, MatchTheSharedRepros) {
    const std::filesystem::path shared = std::string(VANTILE_CORPORA_DIR) + "/repros";
    if (!std::filesystem::is_directory(shared)) GTEST_SKIP() << "no shared repros at " << shared;
    int compared = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VANTILE_TEST_FIXTURES) + "/repros")) {
        const std::filesystem::path original = shared / entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(original)) << original;
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(original)) << entry.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, 5);
}

}  // namespace
