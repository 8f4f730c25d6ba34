// Both fonts draw every character of every language of vantile::kLanguages: the texts of
// lang.plist when it is there, and the full alphabets of the languages in every case.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>

#include "profile/languages/Languages.h"
#include "tests/tools/artgen/TestSupport.h"

namespace artgen::test {
namespace {

// The top bits of the first byte give the length, its low bits start the code point, and each
// following byte adds six more. "Ä" is C3 84: C3 >> 5 is 6, so the length is 2, the start value is
// 3, and (3 << 6) | 4 gives U+00C4. A sequence cut off by the end of the string is decoded from
// the bytes that are there.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The letters, digits and punctuation every language shares.
constexpr const char* kSharedLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?'\"-()%/+*#&";

// The languages whose texts the game draws with the font (their rows of the table).
std::vector<std::string> servedBy(const std::string& font) {
    std::vector<std::string> codes;
    for (const vantile::Language& language : vantile::kLanguages)
        if (language.font == font) codes.emplace_back(language.code);
    return codes;
}

// Every text of lang.plist in one language ("" when the file is not there yet).
std::string langTexts(const std::string& code) {
    Plist lang(packaged("lang.plist"));
    std::string all;
    // The file is ordered by key first and language second, so one language's texts are gathered
    // across all keys. They are joined with no separator, which is enough for a check of single
    // characters.
    for (const std::string& key : keysOf(lang.root))
        all += strOf(at(at(at(lang.root, key.c_str()), code.c_str()), "text"));
    return all;
}

class FontFile : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&lib_), 0);
        ASSERT_EQ(FT_New_Face(lib_, generated(GetParam()).c_str(), 0, &face_), 0) << GetParam();
    }
    // googletest calls this even when an ASSERT in SetUp failed, so either handle may still be
    // null. The face goes first because it belongs to the library, and releasing the library would
    // take its faces with it.
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    // FreeType gives glyph index 0 for a character the font does not map. Control characters below
    // 0x20, line breaks among them, need no glyph and are passed over. A character that is lacking
    // appears once for each time the text uses it.
    std::vector<uint32_t> missing(const std::string& text) {
        std::vector<uint32_t> m;
        for (uint32_t cp : decodeUtf8(text))
            if (cp >= 0x20 && cp != 0x0a && FT_Get_Char_Index(face_, cp) == 0) m.push_back(cp);
        return m;
    }
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

TEST_P(FontFile, DrawsEveryLetterOfEveryLanguage) {
    EXPECT_TRUE(missing(kSharedLetters).empty()) << GetParam() << " lacks plain Latin letters";
    for (const vantile::Language& language : vantile::kLanguages) {
        EXPECT_TRUE(missing(std::string(language.letters)).empty())
            << GetParam() << " lacks letters of " << language.code;
    }
}

TEST_P(FontFile, DrawsEveryTextOfTheLanguagesItServes) {
    ASSERT_FALSE(servedBy(GetParam()).empty()) << "no language of kLanguages uses " << GetParam();
    bool haveTexts = std::filesystem::exists(packaged("lang.plist"));
    for (const std::string& code : servedBy(GetParam())) {
        std::string texts = langTexts(code);
        if (haveTexts) {
            EXPECT_GT(texts.size(), 100u) << "no texts read for " << code;
        }
        std::vector<uint32_t> m = missing(texts);
        EXPECT_TRUE(m.empty()) << GetParam() << " lacks U+" << std::hex << (m.empty() ? 0 : m[0])
                               << " used by " << code;
    }
}

TEST_P(FontFile, HasItsLicenceBeside) {
    // Cuts off the four characters of ".ttf", so fonts/Aire.ttf needs fonts/Aire.LICENSE.txt.
    std::string base = GetParam().substr(0, GetParam().size() - 4);
    EXPECT_TRUE(std::filesystem::exists(generated(base + ".LICENSE.txt")));
}

INSTANTIATE_TEST_SUITE_P(Game, FontFile, ::testing::Values("fonts/dimbo.ttf", "fonts/Aire.ttf"),
                         [](const auto& tp) {
                             // Test names may hold only letters, digits and underscores, so the
                             // path itself cannot serve as one.
                             return tp.param == "fonts/Aire.ttf" ? "Aire" : "dimbo";
                         });

TEST(FontCoverage, RejectsALetterTheFontLacks) {
    // The check itself must be able to fail: a CJK character is in neither font.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, generated("fonts/dimbo.ttf").c_str(), 0, &face), 0);
    EXPECT_EQ(FT_Get_Char_Index(face, 0x6f22), 0u);
    // Shows that the 0 above comes from the missing character and not from a face that maps
    // nothing.
    EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
}  // namespace artgen::test
