#pragma once

// The languages the game speaks, one row each, in the order the settings popup shows their
// flags. Everything that knows the list reads it here: the profile (which codes a device
// language may select, the font of a language), the settings popup (its flags), the art
// generator (the flag pictures, their frame names and places in the mock-up), the screen
// gallery and the tests (every language's texts fit, both fonts draw its letters). The
// texts themselves are in tools/langgen/lang_source.py, which writes assets/lang.plist;
// profile/README.md says how to add a language.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantile {

// How a flag is drawn from its colours (the art generator draws "ui_flag_<code>.png").
enum class FlagPattern {
    HorizontalBands,  // equal bands of the colours, top to bottom
    VerticalBands,    // equal bands of the colours, hoist to fly
    BandsAndShield,   // horizontal bands, and a shield of the first colour towards the hoist
    HoistAndRing,     // the first colour on the hoist's two fifths, the second on the rest, a
                      // ring of the third on their seam
    CrossesOnField,   // a field of the first colour; the diagonals and an upright cross, each a
                      // broad stroke of the second colour under a narrow one of the third
};

// A flag: its pattern and the colours it takes, as 0xRRGGBB.
struct Flag {
    FlagPattern pattern = FlagPattern::HorizontalBands;
    std::array<std::uint32_t, 4> colours{};
    std::size_t colourCount = 0;  // the colours used, from the first
};

// The alphabet a language is written in (the text checks hold its texts to it).
enum class Script { Latin, Cyrillic };

// The two faces of the game's texts; the art generator writes both files.
inline constexpr std::string_view kDisplayFontFile = "fonts/dimbo.ttf";  // the playful face
inline constexpr std::string_view kSecondFontFile = "fonts/Aire.ttf";    // for pl and ru

struct Language {
    std::string_view code;  // two lower-case letters: lang.plist, the profile, the frames
    std::string_view name;  // in English, for people reading logs, tests and reports
    std::string_view font;  // the font file its texts are drawn with
    Script script = Script::Latin;
    std::string_view letters;  // the letters its texts use beyond the plain Latin ones, the
                               // digits and the punctuation all share (both faces must draw
                               // them: tests/tools/artgen/FontTest.cpp)
    Flag flag;
};

// clang-format off
inline constexpr std::array kLanguages{
    Language{"en", "English", kDisplayFontFile, Script::Latin,
             "",
             {FlagPattern::CrossesOnField, {0x012169, 0xffffff, 0xc8102e}, 3}},
    Language{"pl", "Polish", kSecondFontFile, Script::Latin,
             "ĄĆĘŁŃÓŚŹŻąćęłńóśźż",
             {FlagPattern::HorizontalBands, {0xffffff, 0xdc143c}, 2}},
    Language{"es", "Spanish", kDisplayFontFile, Script::Latin,
             "ÁÉÍÓÚÑÜáéíóúñü¡¿",
             {FlagPattern::BandsAndShield, {0xaa151b, 0xf1bf00, 0xf1bf00, 0xaa151b}, 4}},
    Language{"pt", "Portuguese", kDisplayFontFile, Script::Latin,
             "ÁÂÃÀÇÉÊÍÓÔÕÚáâãàçéêíóôõú",
             {FlagPattern::HoistAndRing, {0x006600, 0xff0000, 0xffcc00}, 3}},
    Language{"de", "German", kDisplayFontFile, Script::Latin,
             "ÄÖÜäöüß„“",
             {FlagPattern::HorizontalBands, {0x111111, 0xdd0000, 0xffce00}, 3}},
    Language{"fr", "French", kDisplayFontFile, Script::Latin,
             "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸàâæçéèêëîïôœùûüÿ«»",
             {FlagPattern::VerticalBands, {0x0055a4, 0xffffff, 0xef4135}, 3}},
    Language{"ru", "Russian", kSecondFontFile, Script::Cyrillic,
             "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№",
             {FlagPattern::HorizontalBands, {0xffffff, 0x0039a6, 0xd52b1e}, 3}},
};
// clang-format on

// The language of a new profile, and of one whose device speaks none of the others.
inline constexpr char kDefaultLanguage[] = "en";

// The row of a code, or null when the game does not speak that language.
[[nodiscard]] constexpr const Language* findLanguage(std::string_view code) {
    for (const Language& language : kLanguages)
        if (language.code == code) return &language;
    return nullptr;
}

// The atlas frame of a language's flag, "ui_flag_<code>.png".
[[nodiscard]] inline std::string flagFrame(std::string_view code) {
    return "ui_flag_" + std::string(code) + ".png";
}

namespace detail {
[[nodiscard]] constexpr bool isTwoLowerLetters(std::string_view code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}
// The colours each pattern needs: at least one band; the shield, the hoist and ring and the
// crosses take exactly what they draw.
[[nodiscard]] constexpr bool fitsItsPattern(const Flag& flag) {
    switch (flag.pattern) {
        case FlagPattern::HorizontalBands:
        case FlagPattern::VerticalBands:
        case FlagPattern::BandsAndShield:
            return flag.colourCount >= 1 && flag.colourCount <= flag.colours.size();
        case FlagPattern::HoistAndRing:
        case FlagPattern::CrossesOnField:
            return flag.colourCount == 3;
    }
    return false;
}
[[nodiscard]] constexpr bool rowsAreSound() {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        const Language& row = kLanguages[i];
        if (!isTwoLowerLetters(row.code) || row.name.empty() || !fitsItsPattern(row.flag))
            return false;
        if (row.font != kDisplayFontFile && row.font != kSecondFontFile) return false;
        for (std::size_t j = i + 1; j < kLanguages.size(); ++j)
            if (kLanguages[j].code == row.code) return false;
    }
    return true;
}
// Whether a row has this code. A bool, not findLanguage's pointer: comparing the address of a
// table row with nullptr is not a constant expression under the sanitizers' instrumentation.
[[nodiscard]] constexpr bool hasRow(std::string_view code) {
    for (const Language& language : kLanguages)
        if (language.code == code) return true;
    return false;
}
}  // namespace detail

static_assert(detail::rowsAreSound(),
              "kLanguages: each row needs a new two-letter lower-case code, a name, one of the "
              "two font files and as many flag colours as its pattern draws");
static_assert(detail::hasRow(kDefaultLanguage),
              "kLanguages: the default language must be one of the rows");

}  // namespace vantile
