#include "engine/core/Value.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {

const ValueVector emptyVector;
const ValueMap emptyMap;

// Saturating conversion of a real to an integer type, truncating toward zero.
template <typename Int>
Int truncateReal(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // max() + 1 is a power of two and exact as a double.
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hiExclusive) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

int64_t parseLeadingInt(const std::string& s) {
    // Text like " 12abc" reads as 12, "3.9" as 3, "abc" as 0.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return 0;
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

std::string formatDouble(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Whole numbers print without an exponent (scores, times); the rest in shortest form.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        if (v == 0.0) return "0";
        return std::to_string(static_cast<long long>(v));
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

Value::Value(bool v) : _type(Type::Bool) {
    _field.boolValue = v;
}
Value::Value(int v) : _type(Type::Integer) {
    _field.intValue = v;
}
Value::Value(unsigned v) {
    if (v <= static_cast<unsigned>(std::numeric_limits<int>::max())) {
        _type = Type::Integer;
        _field.intValue = static_cast<int>(v);
    } else {
        _type = Type::Int64;
        _field.int64Value = v;
    }
}
Value::Value(long v) : Value(static_cast<long long>(v)) {}
Value::Value(long long v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        _type = Type::Integer;
        _field.intValue = static_cast<int>(v);
    } else {
        _type = Type::Int64;
        _field.int64Value = v;
    }
}
Value::Value(unsigned long v) : Value(static_cast<unsigned long long>(v)) {}
Value::Value(unsigned long long v)
    : Value(static_cast<long long>(
          std::min<unsigned long long>(v, std::numeric_limits<long long>::max()))) {}
Value::Value(float v) : _type(Type::Double) {
    _field.doubleValue = v;
}
Value::Value(double v) : _type(Type::Double) {
    _field.doubleValue = v;
}
Value::Value(const char* v) : _type(Type::String) {
    _field.stringValue = new std::string(v ? v : "");
}
Value::Value(std::string v) : _type(Type::String) {
    _field.stringValue = new std::string(std::move(v));
}
Value::Value(ValueVector v) : _type(Type::Vector) {
    _field.vectorValue = new ValueVector(std::move(v));
}
Value::Value(ValueMap v) : _type(Type::Map) {
    _field.mapValue = new ValueMap(std::move(v));
}

Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(other);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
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
    switch (_type) {
        case Type::String:
            delete _field.stringValue;
            break;
        case Type::Vector:
            delete _field.vectorValue;
            break;
        case Type::Map:
            delete _field.mapValue;
            break;
        default:
            break;
    }
    _type = Type::None;
    _field.int64Value = 0;
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    switch (other._type) {
        case Type::String:
            _field.stringValue = new std::string(*other._field.stringValue);
            break;
        case Type::Vector:
            _field.vectorValue = new ValueVector(*other._field.vectorValue);
            break;
        case Type::Map:
            _field.mapValue = new ValueMap(*other._field.mapValue);
            break;
        default:
            _field = other._field;
            break;
    }
}

void Value::moveFrom(Value& other) noexcept {
    _type = other._type;
    _field = other._field;
    other._type = Type::None;
    other._field.int64Value = 0;
}

bool Value::isNumber() const {
    return _type == Type::Integer || _type == Type::Int64 || _type == Type::Double;
}

bool Value::asBool() const {
    switch (_type) {
        case Type::Bool:
            return _field.boolValue;
        case Type::Integer:
            return _field.intValue != 0;
        case Type::Int64:
            return _field.int64Value != 0;
        case Type::Double:
            return _field.doubleValue != 0.0;
        case Type::String: {
            const std::string& s = *_field.stringValue;
            return !(s.empty() || s == "0" || s == "false" || s == "NO" || s == "no");
        }
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (_type) {
        case Type::Bool:
            return _field.boolValue ? 1 : 0;
        case Type::Integer:
            return _field.intValue;
        case Type::Int64:
            return _field.int64Value;
        case Type::Double:
            return truncateReal<int64_t>(_field.doubleValue);
        case Type::String:
            return parseLeadingInt(*_field.stringValue);
        default:
            return 0;
    }
}

int Value::asInt() const {
    switch (_type) {
        case Type::Double:
            return truncateReal<int>(_field.doubleValue);
        default: {
            int64_t v = asInt64();
            if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            return static_cast<int>(v);
        }
    }
}

unsigned Value::asUnsignedInt() const {
    if (_type == Type::Double) return truncateReal<unsigned>(_field.doubleValue);
    int64_t v = asInt64();
    if (v < 0) return 0;
    if (v > std::numeric_limits<unsigned>::max()) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(v);
}

double Value::asDouble() const {
    switch (_type) {
        case Type::Bool:
            return _field.boolValue ? 1.0 : 0.0;
        case Type::Integer:
            return _field.intValue;
        case Type::Int64:
            return static_cast<double>(_field.int64Value);
        case Type::Double:
            return _field.doubleValue;
        case Type::String:
            return parseLeadingDouble(*_field.stringValue);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (_type) {
        case Type::Bool:
            return _field.boolValue ? "true" : "false";
        case Type::Integer:
            return std::to_string(_field.intValue);
        case Type::Int64:
            return std::to_string(_field.int64Value);
        case Type::Double:
            return formatDouble(_field.doubleValue);
        case Type::String:
            return *_field.stringValue;
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::Vector ? *_field.vectorValue : emptyVector;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::Map ? *_field.mapValue : emptyMap;
}

ValueVector& Value::asValueVector() {
    if (_type != Type::Vector) *this = Value(ValueVector{});
    return *_field.vectorValue;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::Map) *this = Value(ValueMap{});
    return *_field.mapValue;
}

bool Value::operator==(const Value& other) const {
    // Integers compare by value whatever their width.
    if ((_type == Type::Integer || _type == Type::Int64) &&
        (other._type == Type::Integer || other._type == Type::Int64))
        return asInt64() == other.asInt64();
    if (_type != other._type) return false;
    switch (_type) {
        case Type::None:
            return true;
        case Type::Bool:
            return _field.boolValue == other._field.boolValue;
        case Type::Double:
            return _field.doubleValue == other._field.doubleValue;
        case Type::String:
            return *_field.stringValue == *other._field.stringValue;
        case Type::Vector:
            return *_field.vectorValue == *other._field.vectorValue;
        case Type::Map:
            return *_field.mapValue == *other._field.mapValue;
        default:
            return false;
    }
}

std::string Value::getDescription() const {
    switch (_type) {
        case Type::None:
            return "null";
        case Type::String:
            return "\"" + *_field.stringValue + "\"";
        case Type::Vector: {
            std::string out = "[";
            bool first = true;
            for (const Value& v : *_field.vectorValue) {
                if (!first) out += ", ";
                first = false;
                out += v.getDescription();
            }
            return out + "]";
        }
        case Type::Map: {
            std::string out = "{";
            bool first = true;
            for (const auto& [key, v] : *_field.mapValue) {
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

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

}  // namespace engine
