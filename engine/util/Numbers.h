#pragma once
// Locale-free number parsing and rounding with the accepted forms and rounding rules the game's
// texts and saves were written with: invariant culture (full stop as decimal point), halves to
// even, and conversions to 32-bit integers that saturate instead of overflowing.
// Shortest round-trip texts of floats and doubles are engine::FloatToString/DoubleToString
// (engine/core/Format.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Nearest integral value, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
double RoundHalfToEven(double value);
float RoundHalfToEven(float value);

// Conversions to int32: NaN gives 0, values beyond the range give INT32_MIN/INT32_MAX.
std::int32_t RoundToInt32(double value);  // halves to even
std::int32_t TruncateToInt32(double value);
std::int32_t FloorToInt32(double value);
std::int32_t CeilToInt32(double value);
std::int64_t TruncateToInt64(double value);

// The low 32 bits as a signed value, as an unchecked narrowing cast does.
constexpr std::int32_t WrapToInt32(std::int64_t value) { return static_cast<std::int32_t>(value); }
std::int32_t SaturateToInt32(std::int64_t value);
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

// Decimal integers: optional white space around, an optional "+" or "-", then digits only.
// Fails (nullopt) on anything else and on overflow.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// "true" / "false" in any case, with optional white space around.
std::optional<bool> ParseBool(std::string_view text);

// Invariant floating-point text: white space around, optional sign, digits with an optional
// "." fraction, optional exponent ("1e5", "-2.5E-3"), thousands separators "," in the integer
// part, and "NaN", "Infinity", "-Infinity", "∞". Overflow reads as an infinity.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// A decimal number read with any number style of the invariant culture: white space, a leading
// or trailing sign, parentheses for negative, thousands separators, a decimal point, an
// exponent, and the currency sign "¤". `text` is the canonical invariant text keeping the
// written scale ("0.990" stays "0.990", "1.5e1" gives "15"), without grouping.
struct DecimalNumber {
    double value = 0;
    int scale = 0;     // digits after the decimal point
    std::string text;  // e.g. "-1234.50"
};
std::optional<DecimalNumber> ParseDecimalText(std::string_view text);

}  // namespace engine
