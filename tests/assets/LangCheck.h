#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "profile/languages/Languages.h"

// Reading lang.plist as raw data and checking it against the rules its texts
// must follow. The loader keeps everything it finds, wrong types included, so
// that each check can say exactly what is wrong with which key and language.
// Every check returns a list of problems, one readable line each; an empty
// list means the table passes.
namespace langcheck {

// The language codes of the game (vantile::kLanguages), in the order the settings show them.
inline const std::vector<std::string> kLanguages = [] {
    std::vector<std::string> codes;
    for (const vantile::Language& language : vantile::kLanguages) codes.emplace_back(language.code);
    return codes;
}();

// One language's entry under a key, as found in the file.
struct LangEntry {
    bool isDict = false;              // the entry is a dictionary at all
    std::optional<int64_t> size;      // "size" when it is an integer
    bool sizeIsOtherType = false;     // "size" exists but is not an integer
    std::optional<std::string> text;  // "text" when it is a string
    bool textIsOtherType = false;     // "text" exists but is not a string
};

// One top-level key of the file.
struct KeyEntry {
    bool isDict = false;                     // the key's value is a dictionary
    std::map<std::string, LangEntry> langs;  // language code -> entry
};

using LangTable = std::map<std::string, KeyEntry>;

// Parses an XML property list into a table. Returns false and sets error when
// the text is not a property list or its root is not a dictionary.
bool parseLangPlist(const std::string& xml, LangTable& out, std::string& error);

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);

// --- Text helpers ----------------------------------------------------------

// Decodes UTF-8 into code points; nullopt on any malformed or overlong sequence.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);

// The printf conversions of a pattern in order, each written as found
// ("%d", "%02d", "%s"); "%%" is a literal percent and is not listed. A
// lone "%" at the end, or one followed by no conversion letter, yields "%?"
// so that it can never pass for a real conversion.
std::vector<std::string> printfConversions(std::string_view pattern);

// The stored text split at the two-character line marks (backslash, "n").
std::vector<std::string> splitLines(std::string_view stored);

// The line as it is drawn at its widest: "%%" becomes "%", a number conversion
// five digits ("88888") and a string conversion eight wide letters.
std::string expandConversions(std::string_view line);

// Estimated width in em (multiply by the font size to get design points) of one
// line of UTF-8 text, from per-character advances typical of a rounded display
// font, calibrated to a wide sans; conversions count as expandConversions says.
double estimateLineEm(std::string_view line);

// --- Checks ----------------------------------------------------------------

// Every key is a dictionary holding exactly the seven languages, each a
// dictionary with an integer "size" above zero and a non-empty string "text".
std::vector<std::string> checkLanguagesAndTypes(const LangTable& table);

// No literal line break, tab or other control character; no space at the start
// or end of the text or of any line; no double spaces; no empty line; a
// backslash only as the start of a line mark.
std::vector<std::string> checkWhitespace(const LangTable& table);

// Keys listed in formatted get exactly those conversions, in that order, in
// every language; every other key holds no "%" at all (it is never formatted).
std::vector<std::string> checkConversions(
    const LangTable& table, const std::map<std::string, std::vector<std::string>>& formatted);

// Texts are valid UTF-8 in the blocks the two game fonts must cover (Basic
// Latin, Latin-1, Latin Extended-A, Cyrillic); Russian texts use no Latin
// letters and the other languages no Cyrillic ones.
std::vector<std::string> checkScripts(const LangTable& table);

// Every language other than English differs from the English text when the
// English text has letters, except for the (key, language) pairs allowed,
// where a word is the same in both languages.
std::vector<std::string> checkTranslated(const LangTable& table,
                                         const std::set<std::pair<std::string, std::string>>& same);

// Within a key, no language's size is below minRatio of the largest one: sizes
// are consistent, only a little smaller where a language runs long.
std::vector<std::string> checkSizesConsistent(const LangTable& table, double minRatio);

// Where a text is drawn: the width and height it may take (design points) and
// how many lines fit.
struct Place {
    std::string name;
    double width = 0;
    int maxLines = 1;
    double height = 0;
};

// A line of text takes this many times its font size in height.
inline constexpr double kLineHeight = 1.2;

// Each key's text, at its own size, fits the place the key is drawn in: every
// line within the width, no more lines than the place holds, and all lines
// together within its height.
std::vector<std::string> checkFit(const LangTable& table,
                                  const std::map<std::string, Place>& placeOfKey);

// Every required key is in the table.
std::vector<std::string> checkRequired(const LangTable& table, const std::set<std::string>& keys);

}  // namespace langcheck
