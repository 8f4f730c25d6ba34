// Value conversions the game relies on.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Value.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A table of values, each with the bool, int, double and string it must read as, is run through
// one parameterised test that checks all four readings of a row. The plain tests after it cover
// what a row cannot show: which type a number is stored as, containers read from other types,
// copying and equality, and lookups of missing keys.
struct ConversionCase {
    const char* name;
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    const char* asString;
};

class ValueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, ReadsAsEveryType) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// The bool is not simply the int compared with zero: 0.25 and "hello" both read as int 0 and yet
// as true. Reals lose their fraction toward zero, so -2.7 gives -2, and 1e12 stops at the largest
// int instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(ConversionCase{"null", Value(), false, 0, 0.0, ""},
                      ConversionCase{"true", Value(true), true, 1, 1.0, "true"},
                      ConversionCase{"false", Value(false), false, 0, 0.0, "false"},
                      ConversionCase{"int", Value(42), true, 42, 42.0, "42"},
                      ConversionCase{"zero", Value(0), false, 0, 0.0, "0"},
                      ConversionCase{"negative", Value(-7), true, -7, -7.0, "-7"},
                      ConversionCase{"realTruncates", Value(3.99), true, 3, 3.99, "3.99"},
                      ConversionCase{"negRealTruncatesTowardZero", Value(-2.7), true, -2, -2.7,
                                     "-2.7"},
                      ConversionCase{"smallRealIsTrue", Value(0.25), true, 0, 0.25, "0.25"},
                      ConversionCase{"realZeroIsFalse", Value(0.0), false, 0, 0.0, "0"},
                      ConversionCase{"hugeRealSaturates", Value(1e12), true,
                                     std::numeric_limits<int>::max(), 1e12, "1000000000000"},
                      ConversionCase{"textNumber", Value("17"), true, 17, 17.0, "17"},
                      ConversionCase{"textReal", Value("2.5"), true, 2, 2.5, "2.5"},
                      ConversionCase{"textEmpty", Value(""), false, 0, 0.0, ""},
                      ConversionCase{"textZero", Value("0"), false, 0, 0.0, "0"},
                      ConversionCase{"textWord", Value("hello"), true, 0, 0.0, "hello"}),
    [](const ::testing::TestParamInfo<ConversionCase>& param) {
        // GoogleTest builds the test name from this, so every row needs a unique name of letters
        // and digits.
        return std::string(param.param.name);
    });

TEST(Value, Int64KeepsItsRangeAndIntSaturates) {
    Value big(static_cast<long long>(5000000000LL));
    EXPECT_EQ(big.getType(), Value::Type::Int64);
    EXPECT_EQ(big.asInt64(), 5000000000LL);
    EXPECT_EQ(big.asInt(), std::numeric_limits<int>::max());
    EXPECT_DOUBLE_EQ(big.asDouble(), 5e9);
    Value small(static_cast<long long>(12));
    // The stored type follows the size of the number, not the C++ type passed in: 12 fits an int,
    // while 5000000000 exceeds 2147483647 and stays Int64.
    EXPECT_EQ(small.getType(), Value::Type::Integer);
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so such values need
    // handling before the cast.
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).asInt(), 0);
    EXPECT_EQ(Value(-1e300).asInt64(), std::numeric_limits<int64_t>::min());
}

TEST(Value, ContainersOfOtherTypesReadEmpty) {
    // Being const selects the reading access, which yields an empty container and leaves the
    // number as it is.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    Value editable(5);
    // Access through a non-const value turns it into a map, and the 5 is lost.
    editable.asValueMap()["k"] = Value(1);
    EXPECT_EQ(editable.getType(), Value::Type::Map);
    EXPECT_EQ(editable.asValueMap().at("k").asInt(), 1);
}

TEST(Value, CopiesAreDeepAndEqualityIsByContent) {
    ValueMap inner{{"a", Value(1)}, {"b", Value(ValueVector{Value("x"), Value(2.5)})}};
    Value original(inner);
    Value copy = original;
    EXPECT_EQ(copy, original);
    copy.asValueMap()["a"] = Value(2);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.asValueMap().at("a").asInt(), 1);
    // Assigning a value from inside itself keeps the data.
    Value nested(ValueMap{{"child", Value(ValueMap{{"x", Value(9)}})}});
    // The source lives inside the target, so clearing the target before copying would destroy what
    // is being assigned.
    nested = nested.asValueMap().at("child");
    EXPECT_EQ(nested.asValueMap().at("x").asInt(), 9);
    EXPECT_EQ(Value(3), Value(static_cast<long long>(3)));
    // Equality looks at the stored type as well: 3 and 3.0 differ, while the long long 3 above
    // equals the int because both are stored as Integer.
    EXPECT_NE(Value(3), Value(3.0));
}

TEST(Value, MissingKeyReadsAsNull) {
    ValueMap map{{"lives", Value(5)}};
    EXPECT_EQ(engine::valueAt(map, "lives").asInt(), 5);
    // A missing key gives a null value instead of an error, so the readings below are those of the
    // table's null row.
    EXPECT_TRUE(engine::valueAt(map, "gold").isNull());
    EXPECT_EQ(engine::valueAt(map, "gold").asInt(), 0);
    EXPECT_FALSE(engine::valueAt(map, "gold").asBool());
    EXPECT_EQ(engine::valueAt(map, "gold").asString(), "");
}

}  // namespace
