/*
 * A value that holds nothing, a bool, an integer, a real, a string, a vector or a map, and
 * converts between them on request. type_ says which member of field_ is in use; strings, vectors
 * and maps are heap objects owned by exactly one Value, so copies are deep and moves hand over the
 * pointer. Constructors pick the narrowest integer type, and the as...() readers never fail: they
 * clamp numbers out of range and give zero, false or an empty result where no conversion exists.
 * Assignment and destruction go through reset(), copyFrom() and moveFrom(), which keep type_ and
 * field_ in step.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::kNull;

namespace {

// The const container readers return references, so they need objects that outlive the call when
// the type does not match.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Saturating conversion of a real to an integer type, truncating toward zero.
template <typename Int>
Int truncateReal(double v) {
    // Casting NaN or an out-of-range real to an integer is undefined behaviour, so those cases
    // return before the cast.
    if (std::isnan(v)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    // max() + 1 is a power of two and exact as a double.
    constexpr double kHighExclusive = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    // For int64_t, max() already rounds up to 2^63 as a double and adding 1 leaves it there, so >=
    // still catches the first value that does not fit.
    if (v <= kLow) return std::numeric_limits<Int>::min();
    if (v >= kHighExclusive) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

int64_t parseLeadingInt(const std::string& s) {
    // Text like " 12abc" reads as 12, "3.9" as 3, "abc" as 0.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // No digits were read, as in "abc" or ".5".
    if (end == p) return 0;
    // strtoll stops at the point or exponent, so the text is read again as a real: "1e3" gives
    // 1000, not 1. This path has only double precision: "9007199254740993.0" gives
    // 9007199254740992, while the same digits without ".0" stay exact.
    if (*end == '.' || *end == 'e' || *end == 'E')
        return truncateReal<int64_t>(std::strtod(p, nullptr));
    return v;
}

double parseLeadingDouble(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    double v = std::strtod(p, &end);
    return end == p ? 0.0 : v;
}

// 100000.0 prints as "100000", where the shortest form would be "1e+05"; 1e15 and above take the
// shortest form.
std::string formatDouble(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Whole numbers print without an exponent (scores, times); the rest in shortest form.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        if (v == 0.0) return "0";
        return std::to_string(static_cast<long long>(v));
    }
    char buffer[64];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point to_chars: the fewest digits
    // that read back as the same number, as to_chars would choose.
    for (int digits = 1; digits <= 17; ++digits) {
        // 17 significant digits are enough for any double to read back exactly, so the loop ends
        // with a correct text even without the break; 0.1 stops at one digit.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
#else
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
#endif
}

}  // namespace

Value::Value(bool v) : type_(Type::Bool) {
    field_.boolValue = v;
}
Value::Value(int v) : type_(Type::Integer) {
    field_.intValue = v;
}
// Integers that fit an int are stored as Integer whatever type they came from, so 5u and 5LL give
// the same type as 5, while 3000000000u becomes Int64.
Value::Value(unsigned v) {
    if (v <= static_cast<unsigned>(std::numeric_limits<int>::max())) {
        type_ = Type::Integer;
        field_.intValue = static_cast<int>(v);
    } else {
        type_ = Type::Int64;
        field_.int64Value = v;
    }
}
Value::Value(long v) : Value(static_cast<long long>(v)) {}
Value::Value(long long v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        type_ = Type::Integer;
        field_.intValue = static_cast<int>(v);
    } else {
        type_ = Type::Int64;
        field_.int64Value = v;
    }
}
Value::Value(unsigned long v) : Value(static_cast<unsigned long long>(v)) {}
// There is no unsigned 64-bit type here, so values above the signed maximum are stored as that
// maximum.
Value::Value(unsigned long long v)
    : Value(static_cast<long long>(
          std::min<unsigned long long>(v, std::numeric_limits<long long>::max()))) {}
// The float is widened, not rounded to its short decimal: 0.1f reads back as the string
// "0.10000000149011612".
Value::Value(float v) : type_(Type::Double) {
    field_.doubleValue = v;
}
Value::Value(double v) : type_(Type::Double) {
    field_.doubleValue = v;
}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and beats the one to std::string. A null pointer gives an empty string.
Value::Value(const char* v) : type_(Type::String) {
    field_.stringValue = new std::string(v ? v : "");
}
Value::Value(std::string v) : type_(Type::String) {
    field_.stringValue = new std::string(std::move(v));
}
Value::Value(ValueVector v) : type_(Type::Vector) {
    field_.vectorValue = new ValueVector(std::move(v));
}
Value::Value(ValueMap v) : type_(Type::Map) {
    field_.mapValue = new ValueMap(std::move(v));
}

Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(other);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy before freeing: other may be an element of this value's own container, and if the
        // copy throws, this value is unchanged.
        Value copy(other);
        reset();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // other may live inside this value's container: take it out before freeing.
        Value taken;
        taken.moveFrom(other);
        reset();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() {
    reset();
}

void Value::reset() {
    switch (type_) {
        case Type::String:
            delete field_.stringValue;
            break;
        case Type::Vector:
            delete field_.vectorValue;
            break;
        case Type::Map:
            delete field_.mapValue;
            break;
        default:
            break;
    }
    // Back to None, so a second reset() frees nothing.
    type_ = Type::None;
    field_.int64Value = 0;
}

// Overwrites field_ without freeing it, so the value must own nothing when this is called; the
// same holds for moveFrom().
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    switch (other.type_) {
        case Type::String:
            field_.stringValue = new std::string(*other.field_.stringValue);
            break;
        case Type::Vector:
            field_.vectorValue = new ValueVector(*other.field_.vectorValue);
            break;
        case Type::Map:
            field_.mapValue = new ValueMap(*other.field_.mapValue);
            break;
        default:
            field_ = other.field_;
            break;
    }
}

void Value::moveFrom(Value& other) noexcept {
    type_ = other.type_;
    field_ = other.field_;
    // The source gives up the pointer and becomes None, otherwise both destructors would delete
    // the same object.
    other.type_ = Type::None;
    other.field_.int64Value = 0;
}

// Goes by the stored type: a Bool or a string such as "12" is not a number, although asInt64()
// converts both.
bool Value::isNumber() const {
    return type_ == Type::Integer || type_ == Type::Int64 || type_ == Type::Double;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
            return field_.boolValue;
        case Type::Integer:
            return field_.intValue != 0;
        case Type::Int64:
            return field_.int64Value != 0;
        case Type::Double:
            return field_.doubleValue != 0.0;
        case Type::String: {
            const std::string& s = *field_.stringValue;
            // The match is exact and case-sensitive, so "False" and "0.0" count as true.
            return !(s.empty() || s == "0" || s == "false" || s == "NO" || s == "no");
        }
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool:
            return field_.boolValue ? 1 : 0;
        case Type::Integer:
            return field_.intValue;
        case Type::Int64:
            return field_.int64Value;
        case Type::Double:
            return truncateReal<int64_t>(field_.doubleValue);
        case Type::String:
            return parseLeadingInt(*field_.stringValue);
        default:
            return 0;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::Double:
            return truncateReal<int>(field_.doubleValue);
        default: {
            int64_t v = asInt64();
            // Clamped, not wrapped: an Int64 of 5000000000 gives 2147483647.
            if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            return static_cast<int>(v);
        }
    }
}

unsigned Value::asUnsignedInt() const {
    if (type_ == Type::Double) return truncateReal<unsigned>(field_.doubleValue);
    int64_t v = asInt64();
    // Negative values become 0 instead of wrapping to a huge number.
    if (v < 0) return 0;
    if (v > std::numeric_limits<unsigned>::max()) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(v);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
            return field_.boolValue ? 1.0 : 0.0;
        case Type::Integer:
            return field_.intValue;
        case Type::Int64:
            return static_cast<double>(field_.int64Value);
        case Type::Double:
            return field_.doubleValue;
        case Type::String:
            return parseLeadingDouble(*field_.stringValue);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return field_.boolValue ? "true" : "false";
        case Type::Integer:
            return std::to_string(field_.intValue);
        case Type::Int64:
            return std::to_string(field_.int64Value);
        case Type::Double:
            return formatDouble(field_.doubleValue);
        case Type::String:
            return *field_.stringValue;
        default:
            // None, vectors and maps give an empty string; getDescription() is the one that writes
            // them out.
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::Vector ? *field_.vectorValue : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::Map ? *field_.mapValue : kEmptyMap;
}

// Unlike the const overload, this turns a value of another type into an empty vector and discards
// what it held. A non-const Value picks this overload even for a plain read, so read through a
// const reference to leave it untouched. asValueMap() below does the same for maps.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) *this = Value(ValueVector{});
    return *field_.vectorValue;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) *this = Value(ValueMap{});
    return *field_.mapValue;
}

bool Value::operator==(const Value& other) const {
    // Integers compare by value whatever their width.
    if ((type_ == Type::Integer || type_ == Type::Int64) &&
        (other.type_ == Type::Integer || other.type_ == Type::Int64))
        return asInt64() == other.asInt64();
    // Nothing is converted across other types, so Integer 1 and Double 1.0 are not equal.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::None:
            return true;
        case Type::Bool:
            return field_.boolValue == other.field_.boolValue;
        case Type::Double:
            return field_.doubleValue == other.field_.doubleValue;
        case Type::String:
            return *field_.stringValue == *other.field_.stringValue;
        case Type::Vector:
            // Containers compare element by element through this same operator, so the integer
            // rule above holds at every depth.
            return *field_.vectorValue == *other.field_.vectorValue;
        case Type::Map:
            return *field_.mapValue == *other.field_.mapValue;
        default:
            return false;
    }
}

// Strings are quoted here but not in asString(), so the text "1" and the number 1 look different.
// Containers recurse: a map of "a" to a vector of 1 and "x" gives {"a": [1, "x"]}.
std::string Value::getDescription() const {
    switch (type_) {
        case Type::None:
            return "null";
        case Type::String:
            return "\"" + *field_.stringValue + "\"";
        case Type::Vector: {
            std::string out = "[";
            bool first = true;
            for (const Value& v : *field_.vectorValue) {
                if (!first) out += ", ";
                first = false;
                out += v.getDescription();
            }
            return out + "]";
        }
        case Type::Map: {
            std::string out = "{";
            bool first = true;
            for (const auto& [key, v] : *field_.mapValue) {
                if (!first) out += ", ";
                first = false;
                out += "\"" + key + "\": " + v.getDescription();
            }
            return out + "}";
        }
        default:
            return asString();
    }
}

// Looks up without inserting, unlike operator[], so it works on a const map. The reference points
// into the map when the key exists, and must not be used after that entry is gone.
const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::kNull : it->second;
}

}  // namespace engine
