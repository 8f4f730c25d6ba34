/*
 * Turns the XML of a language property list into plain C++ maps and runs independent checks over
 * them. Parsing copies everything out of the plist tree and records wrong types instead of
 * stopping, so a check can run on a damaged table and skips the entries it cannot use. The checks
 * share no state and may run in any order; each reads the table and returns its own problem lines.
 * The text checks rest on a few scanners for line marks, printf conversions and UTF-8, which have
 * to agree on what counts as a mark or a conversion. Widths are estimates from a table of
 * advances, so no font is loaded.
 */
#include "LangCheck.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace langcheck {

namespace {

// Calls f(key, value) for every entry of a plist dictionary.
template <typename F>
void forEachItem(plist_t dict, F&& f) {
    // Stays null if no iterator could be made, in which case f is not called at all.
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    if (it == nullptr) {
        return;
    }
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        // A null value is how libplist reports the end of the dictionary.
        if (value == nullptr) {
            std::free(key);
            break;
        }
        // The key is copied into a std::string because libplist allocates it and it is freed on
        // the next line. The value still belongs to the dictionary, so f must copy what it wants
        // to keep and must not free it.
        f(std::string(key != nullptr ? key : ""), value);
        std::free(key);
    }
    std::free(it);
}

LangEntry readLangEntry(plist_t node) {
    LangEntry entry;
    // An entry of another type comes back with isDict false and nothing else set, which
    // checkLanguagesAndTypes reports as "not a dictionary".
    if (plist_get_node_type(node) != PLIST_DICT) {
        return entry;
    }
    entry.isDict = true;
    // The item is borrowed from the dictionary and is not freed here, unlike the string copy taken
    // for the text below.
    if (plist_t size = plist_dict_get_item(node, "size")) {
        if (plist_get_node_type(size) == PLIST_UINT) {
            uint64_t v = 0;
            plist_get_uint_val(size, &v);
            // A size of -5 is held as 2^64 - 5 and the cast brings back -5, so the check can print
            // the number as it was written.
            entry.size = static_cast<int64_t>(v);  // negative sizes are stored wrapped
        } else {
            entry.sizeIsOtherType = true;
        }
    }
    if (plist_t text = plist_dict_get_item(node, "text")) {
        if (plist_get_node_type(text) == PLIST_STRING) {
            char* s = nullptr;
            plist_get_string_val(text, &s);
            entry.text = std::string(s != nullptr ? s : "");
            std::free(s);
        } else {
            entry.textIsOtherType = true;
        }
    }
    return entry;
}

std::string where(const std::string& key, const std::string& lang) {
    return key + " [" + lang + "]";
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isCyrillic(char32_t c) {
    return c >= 0x400 && c <= 0x4FF;
}
// Latin-1 and the Latin Extended blocks count from U+00C0, without the multiplication sign
// (U+00D7) and the division sign (U+00F7), which lie among the letters. Digits and punctuation are
// no letters, so they fit either script.
bool isLetter(char32_t c) {
    return isAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || isCyrillic(c);
}

// The blocks both game fonts are asked to cover.
bool inCoveredBlocks(char32_t c) {
    // Narrower than isCyrillic: U+0490 is a Cyrillic letter there but lies outside the blocks
    // here. The gap from 0x7F to 0x9F leaves out the control characters.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x17F) || (c >= 0x400 && c <= 0x45F);
}

// How much wider a wide sans draws the same text than the advances below say.
constexpr double kWideFaceFactor = 1.14;

// Advance of one code point in em, for a rounded display font.
double advanceEm(char32_t c) {
    // The first match wins, so single characters must be tested before the ranges that contain
    // them: "i" gets 0.28 here and would get 0.52 from the a to z range.
    if (c == ' ') return 0.28;
    if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '!' || c == '.' || c == ',' ||
        c == ':' || c == ';' || c == '\'' || c == '|' || c == 0xA1)
        return 0.28;
    if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-') return 0.38;
    if (c == 'm' || c == 'w') return 0.78;
    if (c == 'M' || c == 'W') return 0.86;
    if (c == '%') return 0.8;
    if (c >= '0' && c <= '9') return 0.56;
    if (c >= 'A' && c <= 'Z') return 0.64;
    if (c >= 'a' && c <= 'z') return 0.52;
    if (c == '?' || c == 0xBF || c == '+') return 0.5;
    if (c >= 0xC0 && c <= 0xDE) return 0.64;                          // Latin-1 capitals
    if (c >= 0xDF && c <= 0xFF) return 0.52;                          // Latin-1 small letters
    if (c >= 0x100 && c <= 0x17F) return (c % 2 == 0) ? 0.64 : 0.52;  // Extended-A pairs
    // Cyrillic: the wide letters first.
    switch (c) {
        case U'Ж':
        case U'Ш':
        case U'Щ':
        case U'Ы':
        case U'Ю':
        case U'М':
            return 0.9;
        case U'ж':
        case U'ш':
        case U'щ':
        case U'ы':
        case U'ю':
        case U'м':
            return 0.78;
        default:
            break;
    }
    // Reached by the Cyrillic letters not named in the switch: capitals up to U+042F, small
    // letters from U+0430.
    if ((c >= 0x400 && c <= 0x42F)) return 0.68;
    if ((c >= 0x430 && c <= 0x45F)) return 0.56;
    // Whatever no rule above names, such as "/" or "&", gets a middling width.
    return 0.6;
}

// The stored text as a reader sees its letters: line marks become spaces and
// printf conversions (which the code fills in) are dropped.
std::string plainText(std::string_view stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        // The mark is two characters in the stored text, a backslash and an "n". Both are
        // consumed, or the "n" would later count as a Latin letter.
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            out += ' ';
            ++i;
        } else if (stored[i] == '%' && i + 1 < stored.size() && stored[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (stored[i] == '%') {
            size_t j = i + 1;
            while (j < stored.size() && !std::isalpha(static_cast<unsigned char>(stored[j]))) ++j;
            // Length modifiers are letters too, so the loop above stops at the "l" of "%ld".
            // Without this step the "d" would stay in the text and checkScripts would take it for
            // a Latin letter in a Russian one.
            while (j < stored.size() &&
                   std::string_view("hlLqjzt").find(stored[j]) != std::string_view::npos)
                ++j;
            i = j;
        } else {
            out += stored[i];
        }
    }
    return out;
}

}  // namespace

bool parseLangPlist(const std::string& xml, LangTable& out, std::string& error) {
    // Cleared first, so a failed parse leaves an empty table and not the entries of an earlier
    // one.
    out.clear();
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    if (root == nullptr) {
        error = "not an XML property list";
        return false;
    }
    if (plist_get_node_type(root) != PLIST_DICT) {
        // The tree exists even though its root has the wrong type, so this way out has to free it
        // as well.
        plist_free(root);
        error = "the root is not a dictionary";
        return false;
    }
    // A key whose value is not a dictionary still gets an entry, with isDict false and no
    // languages, so that the checks can name it.
    forEachItem(root, [&](const std::string& key, plist_t value) {
        KeyEntry entry;
        if (plist_get_node_type(value) == PLIST_DICT) {
            entry.isDict = true;
            forEachItem(value, [&](const std::string& lang, plist_t item) {
                entry.langs[lang] = readLangEntry(item);
            });
        }
        out[key] = std::move(entry);
    });
    // Freed only after both loops are done, since the values they visit belong to this tree. The
    // table holds copies and outlives it.
    plist_free(root);
    return true;
}

std::optional<std::string> readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, not
    // nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs a sequence of this length; anything lower was written
        // with more bytes than necessary.
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // The byte cannot start a sequence: it is a continuation byte (0x80 to 0xBF) or 0xF8
            // and above.
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, so the loop below stays inside the text.
        // A lone 0xC3 at the end has extra = 1 and no byte to go with it.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) {
            return std::nullopt;  // cut short
        }
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: for C3 A9, 0x03 shifted by six is 0xC0, and
            // with 0x29 it makes U+00E9.
            cp = (cp << 6) | (b & 0x3F);
        }
        // C0 80 decodes to 0, which is below 0x80, and is refused.
        if (extra > 0 && cp < min) {
            return std::nullopt;  // overlong
        }
        // Four bytes can encode more than Unicode has: F4 90 80 80 gives 0x110000. Surrogates
        // belong to UTF-16 and are not valid in UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<std::string> printfConversions(std::string_view p) {
    std::vector<std::string> out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%') {
            continue;
        }
        if (i + 1 < p.size() && p[i + 1] == '%') {
            ++i;
            continue;
        }
        // The loops follow the order printf prescribes: flags, width, precision, length,
        // conversion letter. In "%-5.2lf" they take "-", "5", ".2" and "l" and leave j at the "f".
        // A space is a flag, so "50% done" yields "% d".
        size_t j = i + 1;
        while (j < p.size() && std::string_view("-+ #0").find(p[j]) != std::string_view::npos) ++j;
        while (j < p.size() && (std::isdigit(static_cast<unsigned char>(p[j])) || p[j] == '*')) ++j;
        if (j < p.size() && p[j] == '.') {
            ++j;
            while (j < p.size() && (std::isdigit(static_cast<unsigned char>(p[j])) || p[j] == '*'))
                ++j;
        }
        while (j < p.size() && std::string_view("hlLqjzt").find(p[j]) != std::string_view::npos)
            ++j;
        if (j < p.size() &&
            std::string_view("diouxXeEfFgGaAcspn").find(p[j]) != std::string_view::npos) {
            // Kept as written, so "%2d" and "%02d" count as different when checkConversions
            // compares them.
            out.emplace_back(p.substr(i, j - i + 1));
            i = j;
        } else {
            out.emplace_back("%?");
            // The loop's own step then lands on the character that did not fit, so a conversion
            // starting there is still found: "%%" aside, "%y%d" gives "%?" and "%d".
            i = j - 1;
        }
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view stored) {
    // Starts with one line, so an empty text is one empty line and not none. A mark at the very
    // end likewise leaves an empty last line, which checkWhitespace reports.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += stored[i];
        }
    }
    return lines;
}

std::string expandConversions(std::string_view line) {
    std::string expanded;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            expanded += '%';
            ++i;
            continue;
        }
        if (line[i] == '%') {
            // The cast matters because isalpha is undefined for negative values, which the bytes
            // of non-ASCII letters can be where char is signed.
            size_t j = i + 1;
            while (j < line.size() && !std::isalpha(static_cast<unsigned char>(line[j]))) ++j;
            while (j < line.size() &&
                   std::string_view("hlLqjzt").find(line[j]) != std::string_view::npos)
                ++j;
            // A "%" with no letter after it is measured as a number.
            const char conv = j < line.size() ? line[j] : 'd';
            expanded += (conv == 's') ? "MMMMMMMM" : "88888";
            i = j;
            continue;
        }
        expanded += line[i];
    }
    return expanded;
}

double estimateLineEm(std::string_view line) {
    double em = 0;
    const std::string expanded = expandConversions(line);
    const auto cps = decodeUtf8(expanded);
    if (!cps) {
        return static_cast<double>(expanded.size());  // malformed text never fits
    }
    // For "%d/%d" the line is "88888/88888": ten digits at 0.56 and a slash at 0.6 make 6.2 em,
    // and the factor below brings that to about 7.07.
    for (char32_t c : *cps) {
        em += advanceEm(c);
    }
    // The advances above are of a narrow rounded face; this brings the total up
    // to what a wide sans (DejaVu Sans, measured) draws, so that either fits.
    return em * kWideFaceFactor;
}

std::vector<std::string> checkLanguagesAndTypes(const LangTable& table) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        if (!entry.isDict) {
            problems.push_back(key + ": value is not a dictionary");
            continue;
        }
        // This loop finds languages that should not be there and the next one those that are
        // absent; together they require the exact set.
        for (const auto& [lang, _] : entry.langs) {
            if (std::find(kLanguages.begin(), kLanguages.end(), lang) == kLanguages.end()) {
                problems.push_back(key + ": unknown language \"" + lang + "\"");
            }
        }
        for (const auto& lang : kLanguages) {
            auto it = entry.langs.find(lang);
            if (it == entry.langs.end()) {
                problems.push_back(where(key, lang) + ": missing");
                continue;
            }
            const LangEntry& e = it->second;
            if (!e.isDict) {
                problems.push_back(where(key, lang) + ": not a dictionary");
                // Without a dictionary there is neither size nor text, and reporting those as well
                // would only repeat the problem.
                continue;
            }
            // Size and text are judged separately, so one entry can add two lines.
            if (!e.size) {
                problems.push_back(where(key, lang) +
                                   (e.sizeIsOtherType ? ": size is not an integer" : ": no size"));
            } else if (*e.size <= 0) {
                problems.push_back(where(key, lang) + ": size " + std::to_string(*e.size) +
                                   " is not positive");
            }
            if (!e.text) {
                problems.push_back(where(key, lang) +
                                   (e.textIsOtherType ? ": text is not a string" : ": no text"));
            } else if (e.text->empty()) {
                problems.push_back(where(key, lang) + ": empty text");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkWhitespace(const LangTable& table) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        if (key.empty() || key.find_first_of(" \t\r\n") != std::string::npos) {
            problems.push_back("key \"" + key + "\": empty or has whitespace");
        }
        for (const auto& [lang, e] : entry.langs) {
            // A text that is absent or of the wrong type is left to checkLanguagesAndTypes, here
            // and in the checks below.
            if (!e.text) continue;
            const std::string& t = *e.text;
            const std::string at = where(key, lang);
            // Read as unsigned, since the bytes of a UTF-8 letter could otherwise be negative and
            // pass for control characters. The loop stops at the first hit, so a text gets one
            // line from it.
            for (unsigned char c : t) {
                if (c == '\n' || c == '\r') {
                    problems.push_back(at + ": literal line break (write backslash and n)");
                    break;
                }
                if (c < 0x20 || c == 0x7F) {
                    problems.push_back(at + ": control character");
                    break;
                }
            }
            for (size_t i = 0; i < t.size(); ++i) {
                if (t[i] == '\\' && (i + 1 >= t.size() || t[i + 1] != 'n')) {
                    problems.push_back(at + ": backslash that is not a line mark");
                    break;
                }
                // Steps over the "n" of a mark that has just been accepted.
                if (t[i] == '\\') ++i;
            }
            if (t.find("  ") != std::string::npos) {
                problems.push_back(at + ": double space");
            }
            const auto lines = splitLines(t);
            for (size_t n = 0; n < lines.size(); ++n) {
                const std::string& line = lines[n];
                // Has to come before the edge tests, because front() and back() are undefined on
                // an empty string.
                if (line.empty()) {
                    problems.push_back(at + ": empty line " + std::to_string(n + 1));
                    continue;
                }
                // U+00A0 (no-break space) counts as whitespace here too.
                const bool leads = line.front() == ' ' || line.rfind("\xC2\xA0", 0) == 0;
                // A no-break space is the two bytes C2 A0 in UTF-8, so the end is compared as a
                // pair once the line is long enough to hold one.
                const bool trails =
                    line.back() == ' ' ||
                    (line.size() >= 2 && line.compare(line.size() - 2, 2, "\xC2\xA0") == 0);
                if (leads || trails) {
                    problems.push_back(at + ": space at the edge of line " + std::to_string(n + 1));
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> checkConversions(
    const LangTable& table, const std::map<std::string, std::vector<std::string>>& formatted) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        auto f = formatted.find(key);
        for (const auto& [lang, e] : entry.langs) {
            if (!e.text) continue;
            const std::string at = where(key, lang);
            if (f == formatted.end()) {
                // Even "%%" is refused here: with no formatting step to shorten it, both signs
                // would be drawn.
                if (e.text->find('%') != std::string::npos) {
                    problems.push_back(at + ": \"%\" in a text that is never formatted");
                }
                continue;
            }
            // Number, order and spelling must all match. "%%" is not in the list, so "%d%%"
            // satisfies a key that expects "%d".
            const auto got = printfConversions(*e.text);
            if (got != f->second) {
                std::string g, w;
                for (const auto& s : got) g += s + " ";
                for (const auto& s : f->second) w += s + " ";
                problems.push_back(at + ": conversions [ " + g + "] but the code passes [ " + w +
                                   "]");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkScripts(const LangTable& table) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        for (const auto& [lang, e] : entry.langs) {
            if (!e.text) continue;
            const std::string at = where(key, lang);
            // The conversions and line marks are removed first, because their letters are Latin in
            // every language.
            const auto cps = decodeUtf8(plainText(*e.text));
            if (!cps) {
                problems.push_back(at + ": not valid UTF-8");
                continue;
            }
            // Collected over the whole text, so each kind of problem is reported once and not for
            // every character.
            bool latin = false, cyrillic = false, outside = false;
            for (char32_t c : *cps) {
                if (!inCoveredBlocks(c)) outside = true;
                if (isCyrillic(c)) cyrillic = true;
                if (isLetter(c) && !isCyrillic(c)) latin = true;
            }
            if (outside) {
                problems.push_back(at +
                                   ": character outside Latin-1, Latin Extended-A and Cyrillic");
            }
            const vantile::Language* language = vantile::findLanguage(lang);
            // A language code that findLanguage does not know is held to the rules for Latin
            // script.
            const bool inCyrillic = language && language->script == vantile::Script::Cyrillic;
            if (inCyrillic && latin) {
                problems.push_back(at + ": Latin letters in a Cyrillic-script text");
            }
            if (!inCyrillic && cyrillic) {
                problems.push_back(at + ": Cyrillic letters in a Latin-script text");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkTranslated(
    const LangTable& table, const std::set<std::pair<std::string, std::string>>& same) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        auto en = entry.langs.find("en");
        // With no English text there is nothing to compare against, so the key is passed over.
        if (en == entry.langs.end() || !en->second.text) continue;
        const auto cps = decodeUtf8(plainText(*en->second.text));
        // A text such as "%d/%d" is reduced to "/" and may be the same in every language.
        if (!cps || std::none_of(cps->begin(), cps->end(), isLetter)) continue;
        for (const auto& [lang, e] : entry.langs) {
            if (lang == "en" || !e.text) continue;
            // The stored texts are compared, marks included, so a different line break alone is
            // enough to count as different.
            if (*e.text == *en->second.text && same.count({key, lang}) == 0) {
                problems.push_back(where(key, lang) + ": same as English (\"" + *e.text + "\")");
            }
        }
    }
    return problems;
}

std::vector<std::string> checkSizesConsistent(const LangTable& table, double minRatio) {
    std::vector<std::string> problems;
    for (const auto& [key, entry] : table) {
        int64_t largest = 0;
        // The largest size has to be known before any can be judged, hence two passes. Entries
        // without a size take part in neither.
        for (const auto& [_, e] : entry.langs) {
            if (e.size) largest = std::max(largest, *e.size);
        }
        for (const auto& [lang, e] : entry.langs) {
            // The limit itself passes: with a ratio of 0.75 and a largest size of 40, 30 is
            // accepted and 29 reported.
            if (e.size && static_cast<double>(*e.size) < minRatio * static_cast<double>(largest)) {
                problems.push_back(where(key, lang) + ": size " + std::to_string(*e.size) +
                                   " is far below the largest size " + std::to_string(largest));
            }
        }
    }
    return problems;
}

std::vector<std::string> checkFit(const LangTable& table,
                                  const std::map<std::string, Place>& placeOfKey) {
    std::vector<std::string> problems;
    // The places drive the loop, so a key with no place is not measured. One that is missing from
    // the table is skipped, as reporting it is the work of checkRequired.
    for (const auto& [key, place] : placeOfKey) {
        auto it = table.find(key);
        if (it == table.end()) continue;
        for (const auto& [lang, e] : it->second.langs) {
            if (!e.text || !e.size) continue;
            const auto lines = splitLines(*e.text);
            const std::string at = where(key, lang);
            if (static_cast<int>(lines.size()) > place.maxLines) {
                problems.push_back(at + ": " + std::to_string(lines.size()) + " lines, " +
                                   place.name + " holds " + std::to_string(place.maxLines));
            }
            // Two lines at size 40 come to 2 * 1.2 * 40 = 96 design points. Line count and height
            // are separate limits, and a text can break both.
            const double h =
                static_cast<double>(lines.size()) * kLineHeight * static_cast<double>(*e.size);
            if (h > place.height) {
                problems.push_back(at + ": " + std::to_string(lines.size()) + " lines at size " +
                                   std::to_string(*e.size) + " are about " +
                                   std::to_string(static_cast<int>(h)) + " high, " + place.name +
                                   " is " + std::to_string(static_cast<int>(place.height)));
            }
            for (const auto& line : lines) {
                const double w = estimateLineEm(line) * static_cast<double>(*e.size);
                // The comparison uses the full value while the message drops the fraction, so a
                // width of 100.4 against 100 is reported as 100 wide in a place of 100.
                if (w > place.width) {
                    problems.push_back(at + ": \"" + line + "\" is about " +
                                       std::to_string(static_cast<int>(w)) + " wide, " +
                                       place.name + " is " +
                                       std::to_string(static_cast<int>(place.width)));
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> checkRequired(const LangTable& table, const std::set<std::string>& keys) {
    std::vector<std::string> problems;
    for (const auto& key : keys) {
        // Presence is all that counts here; a key whose value has the wrong type still passes.
        if (table.count(key) == 0) {
            problems.push_back(key + ": required but missing");
        }
    }
    return problems;
}

}  // namespace langcheck
