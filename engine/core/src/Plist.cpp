#include "engine/core/Plist.h"

#include <plist/plist.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Deeper documents are refused: our conversion recurses, and no game file nests this deep.
constexpr int kMaxDepth = 128;
// Seconds between the Unix epoch and the plist epoch (2001-01-01).
constexpr double kPlistEpoch = 978307200.0;

struct PlistHolder {
    plist_t node = nullptr;
    ~PlistHolder() {
        if (node) plist_free(node);
    }
};

// Why a parsed document was refused.
enum class Refusal {
    Unsupported,  // a node type we do not read, or nesting beyond kMaxDepth
    NulInText,    // a text with a NUL character: XML cannot hold one, nor can a C string
};

bool convert(plist_t node, Value& out, int depth, Refusal& why) {
    if (depth > kMaxDepth) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = Value(b != 0);
            return true;
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            int64_t s;
            std::memcpy(&s, &v, sizeof s);  // libplist keeps signed integers in two's complement
            out = Value(static_cast<long long>(s));
            return true;
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            out = Value(v);
            return true;
        }
        case PLIST_STRING: {
            // By its length: the library's copying getter asserts on a NUL inside the text.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text == nullptr) length = 0;
            if (length > 0 && std::memchr(text, 0, length) != nullptr) {
                why = Refusal::NulInText;
                return false;
            }
            out = Value(std::string(text != nullptr ? text : "", length));
            return true;
        }
        case PLIST_KEY: {
            // A bare key outside a dictionary; keys hold no NUL (hasNulInBinaryText).
            char* text = nullptr;
            plist_get_key_val(node, &text);
            out = Value(std::string(text != nullptr ? text : ""));
            std::free(text);
            return true;
        }
        case PLIST_DATA: {
            // Data reads as a text of its bytes, NULs and all: a reader that takes it as a
            // text must check (the profile does).
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            out = Value(std::string(bytes != nullptr ? bytes : "", bytes != nullptr ? length : 0));
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            out = Value(kPlistEpoch + sec + usec / 1e6);
            return true;
        }
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            out = Value(static_cast<unsigned long long>(uid));
            return true;
        }
        case PLIST_ARRAY: {
            ValueVector vector;
            uint32_t n = plist_array_get_size(node);
            vector.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                plist_t item = plist_array_get_item(node, i);
                if (!item) return false;
                Value v;
                if (!convert(item, v, depth + 1, why)) return false;
                vector.push_back(std::move(v));
            }
            out = Value(std::move(vector));
            return true;
        }
        case PLIST_DICT: {
            ValueMap map;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            if (!iter) return false;
            bool ok = true;
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iter, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                Value v;
                if (!convert(item, v, depth + 1, why)) {
                    std::free(key);
                    ok = false;
                    break;
                }
                map[key ? key : ""] = std::move(v);
                std::free(key);
            }
            std::free(iter);
            if (!ok) return false;
            out = Value(std::move(map));
            return true;
        }
        default:
            return false;
    }
}

// Big-endian unsigned integer of `size` bytes (1 to 8).
uint64_t bigEndian(const uint8_t* p, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether a binary document holds a UTF-16 text with a NUL character. The library gives such a
// text to a dictionary key with its full length and then asserts when the key is read, so the
// document is refused before it is parsed. Every object the library can reach is listed in the
// offset table; a damaged table or object is left for the library to refuse. Texts may overlap
// (many entries can point into one long text), so the NULs are found in one pass over the file
// and each text is then checked at once.
bool hasNulInBinaryText(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (size < kHeader + kTrailer || size > std::numeric_limits<uint32_t>::max()) return false;
    const uint8_t* trailer = data + size - kTrailer;
    const size_t offsetSize = trailer[6];
    const uint64_t objects = bigEndian(trailer + 8, 8);
    const uint64_t tableStart = bigEndian(trailer + 24, 8);
    const size_t end = size - kTrailer;  // objects and the table lie before the trailer
    if (offsetSize < 1 || offsetSize > 8 || tableStart > end ||
        objects > (end - tableStart) / offsetSize)
        return false;
    std::vector<std::pair<size_t, size_t>> texts;  // first byte, UTF-16 units
    for (uint64_t i = 0; i < objects; ++i) {
        // Any offset inside the file counts, the header's bytes too: the library reads them.
        const uint64_t at = bigEndian(data + tableStart + i * offsetSize, offsetSize);
        if (at >= end || (data[at] >> 4) != 0x6) continue;  // 0x6n: a UTF-16 text
        uint64_t units = data[at] & 0x0f;
        uint64_t first = at + 1;
        if (units == 0x0f) {  // the length follows as an integer object of 2^n bytes
            if (first >= end || (data[first] >> 4) != 0x1 || (data[first] & 0x0f) > 4) continue;
            const size_t lengthSize = size_t{1} << (data[first] & 0x0f);
            if (lengthSize > end - first - 1) continue;
            const size_t low = lengthSize > 8 ? lengthSize - 8 : 0;  // a 16-byte one: its low half
            units = bigEndian(data + first + 1 + low, lengthSize - low);
            first += 1 + lengthSize;
        }
        if (units > 0 && first <= end && units <= (end - first) / 2)
            texts.emplace_back(first, units);
    }
    if (texts.empty()) return false;
    // nextNul[p]: the first q >= p of p's parity where bytes q and q + 1 are both 0 (or end).
    std::vector<uint32_t> nextNul(end + 2, static_cast<uint32_t>(end));
    for (size_t p = end; p-- > 0;) {
        const bool nul = p + 1 < end && data[p] == 0 && data[p + 1] == 0;
        nextNul[p] = nul ? static_cast<uint32_t>(p) : nextNul[p + 2];
    }
    for (const auto& [first, units] : texts) {
        if (nextNul[first] < first + 2 * units) return true;
    }
    return false;
}

bool parse(const std::vector<uint8_t>& bytes, const std::string& origin, Value& out) {
    if (bytes.empty()) {
        log(LogLevel::Warn, "PLIST: %s is empty or missing", origin.c_str());
        return false;
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        log(LogLevel::Warn, "PLIST: %s is too large", origin.c_str());
        return false;
    }
    PlistHolder holder;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    auto length = static_cast<uint32_t>(bytes.size());
    if (length >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
        if (hasNulInBinaryText(bytes.data(), bytes.size())) {
            log(LogLevel::Warn, "PLIST: %s has a NUL character in a text", origin.c_str());
            return false;
        }
        plist_from_bin(data, length, &holder.node);
    } else {
        plist_from_xml(data, length, &holder.node);
    }
    if (!holder.node) {
        log(LogLevel::Warn, "PLIST: %s is not a valid property list", origin.c_str());
        return false;
    }
    Refusal why = Refusal::Unsupported;
    if (!convert(holder.node, out, 0, why)) {
        if (why == Refusal::NulInText)
            log(LogLevel::Warn, "PLIST: %s has a NUL character in a text", origin.c_str());
        else
            log(LogLevel::Warn, "PLIST: %s has unsupported or too deeply nested content",
                origin.c_str());
        return false;
    }
    return true;
}

// The placeholders' marker, different for every document. It must not be guessable from the
// content, but it must never come from the game's random generators either: a save would then
// shift every seeded sequence by the number of saves. So it mixes a per-process salt (start
// time, process id, an address) with a counter, through the splitmix64 finaliser.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::string nextMarker() {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t kSalt =
        mix(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<uint64_t>(::getpid()) << 32) ^ reinterpret_cast<uintptr_t>(&counter));
    const uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "exact-value-%016llx%016llx-",
                  static_cast<unsigned long long>(kSalt),
                  static_cast<unsigned long long>(mix(kSalt + n)));
    return buffer;
}

// Values that libplist's XML writer cannot be trusted with are written as placeholder
// strings first and replaced by their exact text afterwards.
struct Writer {
    std::string marker;                                             // unique per document
    std::vector<std::pair<std::string, std::string>> replacements;  // placeholder element, final
    bool nulInText = false;  // a text or key that the library would cut at its NUL

    plist_t placeholder(const char* tag, const std::string& text) {
        std::string id = marker + std::to_string(replacements.size());
        replacements.emplace_back("<string>" + id + "</string>",
                                  std::string("<") + tag + ">" + text + "</" + tag + ">");
        return plist_new_string(id.c_str());
    }

    static bool realIsUnsafe(double v) { return !std::isfinite(v) || std::fabs(v) >= 9.2e18; }

    static std::string realText(double v) {
        if (std::isnan(v)) return "nan";
        if (std::isinf(v)) return v > 0 ? "+infinity" : "-infinity";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }

    plist_t build(const Value& v) {
        switch (v.getType()) {
            case Value::Type::Bool:
                return plist_new_bool(v.asBool() ? 1 : 0);
            case Value::Type::Integer:
            case Value::Type::Int64: {
                int64_t i = v.asInt64();
                if (i == std::numeric_limits<int64_t>::min())
                    return placeholder("integer", "-9223372036854775808");
                uint64_t u;
                std::memcpy(&u, &i, sizeof u);
                return plist_new_uint(u);
            }
            case Value::Type::Double: {
                double d = v.asDouble();
                if (realIsUnsafe(d)) return placeholder("real", realText(d));
                return plist_new_real(d);
            }
            case Value::Type::String:
                if (v.asString().find('\0') != std::string::npos) nulInText = true;
                return plist_new_string(v.asString().c_str());
            case Value::Type::None:
                return plist_new_string("");
            case Value::Type::Vector: {
                plist_t array = plist_new_array();
                for (const Value& item : v.asValueVector())
                    plist_array_append_item(array, build(item));
                return array;
            }
            case Value::Type::Map: {
                plist_t dict = plist_new_dict();
                for (const auto& [key, item] : v.asValueMap()) {
                    if (item.isNull()) continue;
                    if (key.find('\0') != std::string::npos) nulInText = true;
                    plist_dict_set_item(dict, key.c_str(), build(item));
                }
                return dict;
            }
        }
        return plist_new_string("");
    }
};

}  // namespace

Value plistToValue(const std::vector<uint8_t>& bytes, const std::string& origin) {
    Value out;
    if (!parse(bytes, origin, out)) return Value();
    return out;
}

ValueMap plistToValueMap(const std::vector<uint8_t>& bytes, const std::string& origin) {
    Value out;
    if (!parse(bytes, origin, out)) return {};
    if (out.getType() != Value::Type::Map) {
        log(LogLevel::Warn, "PLIST: %s is not a dictionary", origin.c_str());
        return {};
    }
    return std::move(out.asValueMap());
}

ValueVector plistToValueVector(const std::vector<uint8_t>& bytes, const std::string& origin) {
    Value out;
    if (!parse(bytes, origin, out)) return {};
    if (out.getType() != Value::Type::Vector) {
        log(LogLevel::Warn, "PLIST: %s is not an array", origin.c_str());
        return {};
    }
    return std::move(out.asValueVector());
}

bool valueToPlistXml(const Value& root, std::string& out) {
    Writer writer;
    writer.marker = nextMarker();
    PlistHolder holder;
    holder.node = writer.build(root);
    if (writer.nulInText) {
        log(LogLevel::Error, "PLIST: serialising failed (a text holds a NUL character)");
        return false;
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(holder.node, &xml, &length);
    if (!xml) {
        log(LogLevel::Error, "PLIST: serialising failed");
        return false;
    }
    std::string text(xml, length);
    plist_to_xml_free(xml);
    for (const auto& [from, to] : writer.replacements) {
        size_t at = text.find(from);
        if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) {
            log(LogLevel::Error, "PLIST: serialising failed (placeholder clash)");
            return false;
        }
        text.replace(at, from.size(), to);
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
