// The property-list reader, XML and binary, and our writer after it: whatever reads must not
// crash, and whatever it read and the writer accepts must read back as the same value.
#include "engine/core/Plist.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::Value;

// Equality that takes two NaNs as equal (a real read as "nan" is still the same value).
bool same(const Value& a, const Value& b) {
    if (a.getType() == Value::Type::Double && b.getType() == Value::Type::Double &&
        std::isnan(a.asDouble()) && std::isnan(b.asDouble()))
        return true;
    if (a.getType() != b.getType()) return false;
    if (a.getType() == Value::Type::Vector) {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    if (a.getType() == Value::Type::Map) {
        const auto& x = a.asValueMap();
        const auto& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second)) return false;
        return true;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const Value value = engine::plistToValue(bytes, "input");
    if (value.isNull()) return 0;
    std::string xml;
    if (!engine::valueToPlistXml(value, xml)) return 0;
    const Value back = engine::plistToValue(std::vector<uint8_t>(xml.begin(), xml.end()), "back");
    if (!same(value, back)) fuzz::fail("a value written as XML reads back different");
    return 0;
}
