// The packaged texts measured with the game's own fonts (the build writes them
// into generated_assets/fonts): every line, drawn at its size in the font of
// its language, with the text shadow, fits the place it is drawn in. Skipped
// when the fonts have not been generated.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LangCheck.h"
#include "LangRules.h"
#include "profile/languages/Languages.h"

namespace {

// The font file of a language, from the table the context reads for the game font.
std::string fontOf(const std::string& lang) {
    const vantile::Language* language = vantile::findLanguage(lang);
    return std::string(language ? language->font : vantile::kDisplayFontFile);
}

class FontFit : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = VANTILE_GENERATED_ASSETS_DIR;
        for (const char* f : {"fonts/dimbo.ttf", "fonts/Aire.ttf"}) {
            ASSERT_TRUE(std::filesystem::is_regular_file(dir + "/" + f))
                << f << " has not been generated (the build's vantile-assets target writes it)";
        }
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const auto xml = langcheck::readFile(std::string(VANTILE_ASSETS_DIR) + "/lang.plist");
        ASSERT_TRUE(xml.has_value());
        std::string error;
        ASSERT_TRUE(langcheck::parseLangPlist(*xml, table_, error)) << error;
    }

    void TearDown() override {
        for (auto& [_, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
        if (TTF_WasInit()) TTF_Quit();
    }

    // Width in points of one line drawn in the language's font at size, or -1
    // when the font cannot be opened or the text not measured.
    int measure(const std::string& lang, int size, const std::string& line) {
        const auto key = std::make_pair(fontOf(lang), size);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            const std::string path = std::string(VANTILE_GENERATED_ASSETS_DIR) + "/" + key.first;
            it = fonts_.emplace(key, TTF_OpenFont(path.c_str(), size)).first;
        }
        if (it->second == nullptr) return -1;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(it->second, line.c_str(), &w, &h) != 0) return -1;
        return w;
    }

    langcheck::LangTable table_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TEST_F(FontFit, EveryLineFitsWhereItIsDrawn) {
    const auto steps =
        langrules::tutorialStepsOfLevels(std::string(VANTILE_ASSETS_DIR) + "/levels");
    const auto places = langrules::placeOfKeys(steps, langrules::badgeIds(langrules::badges()));
    std::vector<std::string> problems;
    int measured = 0;
    for (const auto& [key, place] : places) {
        auto entry = table_.find(key);
        if (entry == table_.end()) continue;  // missing keys are another test's finding
        for (const auto& [lang, e] : entry->second.langs) {
            if (!e.text || !e.size || *e.size <= 0) continue;
            const int size = static_cast<int>(*e.size);
            for (const auto& line : langcheck::splitLines(*e.text)) {
                const int w = measure(lang, size, langcheck::expandConversions(line));
                ASSERT_GE(w, 0) << "cannot measure " << key << " [" << lang << "]";
                ++measured;
                const int drawn = w + size / 10;  // the shadow sits size / 10 to the right
                if (drawn > place.width) {
                    problems.push_back(key + " [" + lang + "]: \"" + line + "\" is " +
                                       std::to_string(drawn) + " wide in " + fontOf(lang) + ", " +
                                       place.name + " is " +
                                       std::to_string(static_cast<int>(place.width)));
                }
            }
        }
    }
    EXPECT_GT(measured, 0);
    std::string all;
    for (const auto& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(FontFit, AWiderTextMeasuresWider) {
    // The measurement itself: more text is wider, and a bigger size is wider.
    EXPECT_GT(measure("en", 80, "Next level"), measure("en", 80, "Next"));
    EXPECT_GT(measure("en", 100, "Next"), measure("en", 80, "Next"));
    EXPECT_GT(measure("ru", 80, "Пропустить"), measure("ru", 80, "Про"));
}

}  // namespace
