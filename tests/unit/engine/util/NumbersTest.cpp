/*
 * Checks the numeric helpers: rounding, conversion to integers and parsing of text. Conversions
 * have no way to report failure, so they clamp out-of-range values and turn NaN into 0, apart from
 * the wrapping one. The parsers return an optional that is empty for bad text. Integer overflow
 * counts as bad text, while floating-point overflow gives infinity and underflow gives 0.
 */
#include "engine/util/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundHalfToEven, RoundsHalvesToTheEvenNeighbour) {
    // A half goes to the even side: 2.5 gives 2 and 3.5 gives 4. Since 0.0 equals -0.0, the -0.5
    // case does not check the sign of zero.
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, -0.0},
                                               {-1.5, -2}, {-2.5, -2}, {24.5, 24}, {2.4999, 2},  {2.5001, 3},
                                               {-7.2, -7}, {1e300, 1e300}};
    for (auto [in, out] : cases) EXPECT_EQ(engine::RoundHalfToEven(in), out) << in;
    EXPECT_EQ(engine::RoundHalfToEven(2.5f), 2.0f);
    EXPECT_EQ(engine::RoundHalfToEven(3.5f), 4.0f);
    // At 2^23 + 1 neighbouring floats are 1 apart, so a method that adds 0.5 first would end at
    // 8388610.
    EXPECT_EQ(engine::RoundHalfToEven(8388609.0f), 8388609.0f);  // already integral, odd
    EXPECT_TRUE(std::isnan(engine::RoundHalfToEven(std::nan(""))));
}

TEST(IntegerConversions, SaturateAndMapNaNToZero) {
    EXPECT_EQ(engine::RoundToInt32(2.5), 2);
    EXPECT_EQ(engine::RoundToInt32(1e12), INT32_MAX);
    EXPECT_EQ(engine::RoundToInt32(-1e12), INT32_MIN);
    EXPECT_EQ(engine::RoundToInt32(std::nan("")), 0);
    EXPECT_EQ(engine::TruncateToInt32(-2.9), -2);
    EXPECT_EQ(engine::FloorToInt32(-2.1), -3);
    EXPECT_EQ(engine::CeilToInt32(2.1), 3);
    EXPECT_EQ(engine::TruncateToInt64(1e30), INT64_MAX);
    // Wrapping keeps the low 32 bits: 2^32 + 5 gives 5, and 2^31 gives the minimum.
    EXPECT_EQ(engine::WrapToInt32(0x1'0000'0005LL), 5);
    EXPECT_EQ(engine::WrapToInt32(2'147'483'648LL), INT32_MIN);
    EXPECT_EQ(engine::SaturateToInt32(5'000'000'000LL), INT32_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT32_MIN, -1), INT32_MIN);
}

TEST(ParseInt, AcceptsWhiteSpaceAndSignAndRejectsTheRest) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"42", 42},
        {"  42 ", 42},
        {"\t-5\n", -5},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"1,000", std::nullopt},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(engine::ParseInt32(text), expected) << '"' << text << '"';
    EXPECT_EQ(engine::ParseInt64("9223372036854775807"), INT64_MAX);
    // The minimum has no positive counterpart in 64 bits, so it cannot be parsed as a positive
    // number and then negated.
    EXPECT_EQ(engine::ParseInt64(" -9223372036854775808"), INT64_MIN);
    EXPECT_EQ(engine::ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(engine::ParseInt64("1704067200"), 1704067200);
}

TEST(ParseBool, IgnoresCaseAndSurroundingWhiteSpace) {
    EXPECT_EQ(engine::ParseBool("true"), true);
    EXPECT_EQ(engine::ParseBool(" TRUE\t"), true);
    EXPECT_EQ(engine::ParseBool("False"), false);
    for (const char* bad : {"", "yes", "1", "0", "truee", "t rue"}) EXPECT_EQ(engine::ParseBool(bad), std::nullopt) << bad;
}

TEST(ParseDouble, ReadsInvariantTextOnly) {
    // Commas are skipped as group separators, so 1,234.5 is 1234.5. A bare leading or trailing
    // point and outer white space are accepted too.
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5},    {" -2.5e-3 ", -2.5e-3}, {"+3", 3},           {".5", 0.5},    {"5.", 5},
        {"1E2", 100},    {"1,234.5", 1234.5},    {"1e400", INFINITY}, {"1e-400", 0.0}, {"-1e400", -INFINITY},
        {"0.1", 0.1},    {"Infinity", INFINITY}, {"-Infinity", -INFINITY},
    };
    for (auto [text, expected] : good) {
        auto value = engine::ParseDouble(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, expected) << text;
    }
    EXPECT_TRUE(std::isnan(*engine::ParseDouble("NaN")));
    // The short or lower-case forms inf and nan fail although Infinity and NaN pass. A comma needs
    // a digit before it, and an exponent needs digits.
    for (const char* bad : {"", "abc", "1.2.3", ",1", "e5", "1e", "1e+", "0x1p3", "1 2", "inf", "nan", "1,5e"}) {
        EXPECT_FALSE(engine::ParseDouble(bad).has_value()) << bad;
    }
    // A decimal comma is a thousands separator in the invariant culture.
    EXPECT_EQ(engine::ParseDouble("1,5"), 15.0);
}

TEST(ParseFloat, RoundsOnceToSinglePrecision) {
    EXPECT_EQ(engine::ParseFloat("0.1"), 0.1f);
    // 2^24 + 1 lies halfway between two floats, and the tie goes to the even one, 2^24.
    EXPECT_EQ(engine::ParseFloat("-16777217"), -16777216.0f);
    // Halfway between two floats only after an intermediate rounding to double.
    EXPECT_EQ(engine::ParseFloat("1.000000059604644775390625000001"), 1.00000011920928955078125f);
    EXPECT_EQ(engine::ParseFloat("1.00000005960464477539062499999"), 1.0f);
    EXPECT_EQ(engine::ParseFloat("1e39"), INFINITY);
    EXPECT_FALSE(engine::ParseFloat("1.5f").has_value());
}

TEST(ParseDecimalText, AcceptsAnyNumberStyleAndKeepsTheScale) {
    struct Case {
        const char* text;
        const char* canonical;
        int scale;
        double value;
    };
    // The scale is the number of decimals after the exponent is applied: 1.50E1 has 2 - 1 = 1 and
    // gives 15.0, and 2.5e-3 has 1 + 3 = 4. Brackets or a trailing minus make the number negative,
    // and a zero loses its sign but keeps its scale.
    const Case cases[] = {
        {"0.99", "0.99", 2, 0.99},       {" 1,234.50 ", "1234.50", 2, 1234.5}, {"(5)", "-5", 0, -5},
        {"5-", "-5", 0, -5},             {"+0.990", "0.990", 3, 0.99},         {"1.5e1", "15", 0, 15},
        {"1.50E1", "15.0", 1, 15},       {"2.5e-3", "0.0025", 4, 0.0025},      {"\u00A4" "3.00", "3.00", 2, 3},
        {"-0.00", "0.00", 2, 0},         {"12", "12", 0, 12},                   {".5", "0.5", 1, 0.5},
    };
    for (const auto& c : cases) {
        auto number = engine::ParseDecimalText(c.text);
        ASSERT_TRUE(number.has_value()) << c.text;
        EXPECT_EQ(number->text, c.canonical) << c.text;
        EXPECT_EQ(number->scale, c.scale) << c.text;
        EXPECT_DOUBLE_EQ(number->value, c.value) << c.text;
    }
    // Two signs fail, as does a minus before brackets or an unclosed bracket. 1e100 is refused,
    // whereas ParseDouble turns even 1e400 into infinity.
    for (const char* bad : {"", "abc", "1.2.3", "(5", "-(5)", "--5", "5--", "1e100", "1 2"}) {
        EXPECT_FALSE(engine::ParseDecimalText(bad).has_value()) << bad;
    }
}

}  // namespace
