#pragma once
// A loosely typed value as read from property lists: null, bool, int, 64-bit int, double,
// text, a vector of values or a map from text to values. Reading a value as another type
// converts the way the game expects: a real read as an int is truncated (saturating at the
// int range), a number read as a flag is true when non-zero, an int read as a double is
// widened, and a missing (null) value reads as 0, "" or false.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;  // ordered, so written files are stable

class Value {
public:
    enum class Type { None, Bool, Integer, Int64, Double, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(unsigned v);
    Value(long v);
    Value(long long v);
    Value(unsigned long v);       // saturates above the int64 range
    Value(unsigned long long v);  // saturates above the int64 range
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    [[nodiscard]] Type getType() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::None; }
    [[nodiscard]] bool isNumber() const;

    // Flag: numbers are true when non-zero; text is false when "", "0" or "false".
    [[nodiscard]] bool asBool() const;
    // Whole number: reals truncate toward zero and saturate; text parses its leading number.
    [[nodiscard]] int asInt() const;
    [[nodiscard]] int64_t asInt64() const;
    [[nodiscard]] unsigned asUnsignedInt() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    // Text: numbers print in their shortest exact form, flags as "true"/"false".
    [[nodiscard]] std::string asString() const;
    // Containers: a value of another type reads as an empty container.
    [[nodiscard]] const ValueVector& asValueVector() const;
    [[nodiscard]] const ValueMap& asValueMap() const;
    // Mutable access: a value of another type first becomes an empty container.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A readable dump for logs and test failures.
    [[nodiscard]] std::string getDescription() const;

    static const Value kNull;

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_ = Type::None;
    union {
        bool boolValue;
        int intValue;
        int64_t int64Value;
        double doubleValue;
        std::string* stringValue;
        ValueVector* vectorValue;
        ValueMap* mapValue;
    } field_{};
};

// Reads a key of a map, or Value::kNull when it is missing.
[[nodiscard]] const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
