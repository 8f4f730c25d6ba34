// The repros (tests/fixtures/repros) are the very inputs that once broke the game, so the tests
// that feed them show what the repros showed: each file still has the digest it had when it was
// found (tests/fixtures/repros.sha256), and no file is there without one. An editor, a formatter
// or a line-ending conversion that touched one would quietly turn it into another input.
#include <gtest/gtest.h>
#include <sha2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sha256Of(const std::string& bytes) {
    char hex[SHA256_DIGEST_STRING_LENGTH] = {};
    SHA256Data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), hex);
    return hex;
}

// The digests file, as sha256sum writes it: "<digest>  <name>" per line.
std::map<std::string, std::string> recordedDigests(const std::filesystem::path& path) {
    std::map<std::string, std::string> digests;
    std::istringstream lines(bytesOf(path));
    std::string digest, name;
    while (lines >> digest >> name) digests[name] = digest;
    return digests;
}

TEST(ReproCopies, KeepTheDigestsTheyWereFoundWith) {
    const std::filesystem::path fixtures = VANTILE_TEST_FIXTURES;
    const std::map<std::string, std::string> recorded = recordedDigests(fixtures / "repros.sha256");
    ASSERT_FALSE(recorded.empty());
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures / "repros"))
        found[entry.path().filename().string()] = sha256Of(bytesOf(entry.path()));
    EXPECT_EQ(found, recorded);
}

}  // namespace
