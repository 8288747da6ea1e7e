/*
 * Turns text into integers, booleans, floating-point values and decimals, and narrows numbers by
 * rounding and saturating. Integer text is accumulated directly with overflow checks.
 * Floating-point and decimal text goes through ScanNumberBody, which fills a NumberParts;
 * ScientificText then rebuilds it for std::from_chars, while PlainText writes the decimal's
 * canonical form. Callers of the scanner consume the sign themselves and must check that the whole
 * text was used, because scanning stops at the first character it doesn't recognise. Failed parses
 * give nullopt, and no state is kept between calls.
 */
#include "engine/util/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/util/Strings.h"

namespace engine {
namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. The C
// library's isspace is not used, so the locale has no influence.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    // Only the outside is trimmed, so a space between the sign and the digits fails the digit
    // check below.
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate negatively so that the minimum value parses without overflow.
    T value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        // The builtins report overflow for the width of T itself, so one template serves both 32
        // and 64 bits. With int32, "2147483649" reaches -214748364, then -2147483640, and
        // subtracting 9 overflows, giving nullopt.
        if (__builtin_mul_overflow(value, T(10), &value)) return std::nullopt;
        if (__builtin_sub_overflow(value, T(c - '0'), &value)) return std::nullopt;
    }
    if (negative) return value;
    // The minimum has no positive counterpart: "2147483648" accumulates to INT32_MIN, and negating
    // that would overflow. With a minus sign the same digits are valid and were returned above.
    if (value == std::numeric_limits<T>::min()) return std::nullopt;
    return static_cast<T>(-value);
}

// Keeps the later cast to int32 defined, since casting an out-of-range double is undefined
// behaviour. NaN passes both comparisons unchanged, so callers must handle it first.
double Clamp32(double v) {
    if (v >= 2147483647.0) return 2147483647.0;
    if (v <= -2147483648.0) return -2147483648.0;
    return v;
}

// The pieces of a number text after its style has been checked: digits without grouping,
// where the decimal point was, and the exponent.
struct NumberParts {
    bool negative = false;
    std::string digits;      // integer digits followed by fraction digits
    int fractionDigits = 0;  // how many of `digits` were after the point
    long exponent = 0;
};

enum class Special { None, NaN, PositiveInfinity, NegativeInfinity };

// Matching is exact and case-sensitive, on text already trimmed. Other spellings such as
// "infinity" or "-NaN" yield None and then fail in the digit scan.
Special ReadSpecial(std::string_view s) {
    if (s == "NaN") return Special::NaN;
    if (s == "Infinity" || s == "+Infinity" || s == "\u221E" || s == "+\u221E") return Special::PositiveInfinity;
    if (s == "-Infinity" || s == "-\u221E") return Special::NegativeInfinity;
    return Special::None;
}

// Scans digits [, digits] [. digits] [e [sign] digits] from `s` at `i`.
bool ScanNumberBody(std::string_view s, std::size_t& i, NumberParts& parts, bool allowThousands) {
    bool anyDigit = false;
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            parts.digits.push_back(s[i]);
            anyDigit = true;
        } else if (allowThousands && s[i] == ',' && anyDigit) {
            // grouping separators are accepted anywhere after the first digit, as the original does
        } else {
            break;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            parts.digits.push_back(s[i]);
            ++parts.fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    // Either side of the point may be empty, so "5." and ".5" pass, but "." alone has no digit and
    // fails.
    if (!anyDigit) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        if (j >= s.size() || !IsDigit(s[j])) return false;
        long e = 0;
        while (j < s.size() && IsDigit(s[j])) {
            // Stops growing once it reaches 100000, so it stays below 1000000 and cannot overflow
            // a long, however many exponent digits follow. The remaining digits are still
            // consumed.
            if (e < 100000) e = e * 10 + (s[j] - '0');
            ++j;
        }
        parts.exponent = negativeExponent ? -e : e;
        i = j;
    }
    return true;
}

// Builds "digits[.digits]" with the point moved by the exponent; the scale is what remains
// after the point.
std::string PlainText(const NumberParts& parts, int& scale) {
    std::string digits = parts.digits;
    // Index in `digits` where the point falls after the exponent is applied. For "1.5e-3" it is 2
    // - 1 - 3 = -2, so two zeros are put in front and the result is "0.0015" with scale 4. For
    // "1.5e3" it is 4, so zeros are appended to give "1500" with scale 0.
    long pointPosition = static_cast<long>(digits.size()) - parts.fractionDigits + parts.exponent;
    if (pointPosition < 0) {
        digits = std::string(static_cast<std::size_t>(-pointPosition), '0').append(parts.digits);
        pointPosition = 0;
    }
    if (pointPosition > static_cast<long>(digits.size())) digits.append(pointPosition - digits.size(), '0');
    std::string integer = digits.substr(0, static_cast<std::size_t>(pointPosition));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointPosition));
    // Leading zeros go, but an empty or all-zero integer part becomes a single "0". Trailing zeros
    // of the fraction stay, because they carry the written scale.
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    scale = static_cast<int>(fraction.size());
    if (!fraction.empty()) integer.append(".").append(fraction);
    return integer;
}

// "digits.fractione<exponent>" for from_chars. Built by appending (GCC 12 warns falsely about
// insert and operator+ on strings at -O3).
std::string ScientificText(const NumberParts& parts) {
    std::size_t integerDigits = parts.digits.size() - static_cast<std::size_t>(parts.fractionDigits);
    std::string text;
    text.reserve(parts.digits.size() + 24);
    text.append(parts.digits, 0, integerDigits);
    if (parts.fractionDigits > 0) {
        text.push_back('.');
        text.append(parts.digits, integerDigits, std::string::npos);
    }
    text.push_back('e');
    text.append(std::to_string(parts.exponent));
    return text;
}

double ToDouble(const NumberParts& parts) {
    std::string text = ScientificText(parts);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reports overflow and underflow with the same error, so the two must be told apart
    // here. A zero is never out of range, so a nonzero digit exists. "1e400" has magnitude 1 - 0 +
    // 400 = 401 and becomes infinity; "0.001e-400" has 1 - 3 - 400 = -402 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by where the first significant digit is.
        std::size_t first = parts.digits.find_first_not_of('0');
        long magnitude = static_cast<long>(parts.digits.size() - parts.fractionDigits) -
                         static_cast<long>(first) + parts.exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return parts.negative ? -value : value;
}

}  // namespace

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    // Exactly halfway, the even neighbour wins: 2.5 has floor 2 and stays 2, while -2.5 has floor
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

float RoundHalfToEven(float value) {
    if (!std::isfinite(value)) return value;
    float floor = std::floor(value);
    float diff = value - floor;
    if (diff < 0.5f) return floor;
    if (diff > 0.5f) return floor + 1.0f;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

std::int32_t RoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    // Rounding comes before clamping, so the value handed to the cast is already integral and
    // within int32.
    return static_cast<std::int32_t>(Clamp32(RoundHalfToEven(value)));
}

std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(Clamp32(std::trunc(value)));
}

std::int32_t FloorToInt32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(Clamp32(std::floor(value)));
}

std::int32_t CeilToInt32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(Clamp32(std::ceil(value)));
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The bound is 2^63, because INT64_MAX has no exact double. Doubles below it are at most 2^63
    // - 1024, so the cast, which truncates toward zero, stays in range.
    if (value >= 9223372036854775808.0) return INT64_MAX;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

std::int32_t SaturateToInt32(std::int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is formed in 64 bits, where two int32 values cannot overflow, and only then
    // narrowed.
    return SaturateToInt32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view trimmed = TrimView(text);
    if (EqualsIgnoreCase(trimmed, "true")) return true;
    if (EqualsIgnoreCase(trimmed, "false")) return false;
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view s = TrimAscii(text);
    switch (ReadSpecial(s)) {
        case Special::NaN: return std::numeric_limits<double>::quiet_NaN();
        case Special::PositiveInfinity: return std::numeric_limits<double>::infinity();
        case Special::NegativeInfinity: return -std::numeric_limits<double>::infinity();
        case Special::None: break;
    }
    NumberParts parts;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) parts.negative = s[i++] == '-';
    // Requiring `i` to reach the end rejects trailing characters, as in "1.5x".
    if (!ScanNumberBody(s, i, parts, true) || i != s.size()) return std::nullopt;
    return ToDouble(parts);
}

std::optional<float> ParseFloat(std::string_view text) {
    auto d = ParseDouble(text);
    if (!d) return std::nullopt;
    // NaN and infinities are converted directly, since they may come from words that hold no
    // digits to scan again.
    if (!std::isfinite(*d)) return static_cast<float>(*d);
    // Read the digits straight into a float: rounding twice (to double, then to float) can be
    // off by one unit for some texts.
    std::string_view s = TrimAscii(text);
    NumberParts parts;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) parts.negative = s[i++] == '-';
    // The result can be ignored: ParseDouble has already accepted this same text with the same
    // scan.
    ScanNumberBody(s, i, parts, true);
    std::string plain = ScientificText(parts);
    float value = 0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // The double is finite here and shows which way the float range was left: 1e39 becomes
        // infinity, 1e-60 becomes 0.
        value = std::fabs(*d) > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return parts.negative ? -value : value;
}

// Reads optional parts in a fixed order: opening parenthesis, leading sign, number, trailing sign,
// closing parenthesis, with currency signs and spaces allowed between them. "(1,234.50)" gives
// text "-1234.50", scale 2 and value -1234.5.
std::optional<DecimalNumber> ParseDecimalText(std::string_view text) {
    std::string_view s = TrimView(text);
    static constexpr std::string_view kCurrency = "\u00A4";
    auto skipCurrencyAndSpace = [&](std::size_t& i) {
        while (true) {
            if (s.substr(i, kCurrency.size()) == kCurrency) i += kCurrency.size();
            else if (i < s.size() && IsAsciiSpace(s[i])) ++i;
            else break;
        }
    };
    NumberParts parts;
    std::size_t i = 0;
    bool parentheses = false, sign = false;
    skipCurrencyAndSpace(i);
    if (i < s.size() && s[i] == '(') {
        parentheses = true;
        ++i;
    }
    skipCurrencyAndSpace(i);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i++] == '-';
        sign = true;
    }
    skipCurrencyAndSpace(i);
    if (!ScanNumberBody(s, i, parts, true)) return std::nullopt;
    skipCurrencyAndSpace(i);
    // A trailing sign counts only when no leading one was read, so "5-" is -5, while "-5-" leaves
    // a character over and fails.
    if (!sign && i < s.size() && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i++] == '-';
        sign = true;
        skipCurrencyAndSpace(i);
    }
    if (parentheses) {
        // Parentheses already mean negative, so combining them with either sign, as in "(-5)", is
        // refused.
        if (sign || i >= s.size() || s[i] != ')') return std::nullopt;
        parts.negative = true;
        ++i;
        skipCurrencyAndSpace(i);
    }
    if (i != s.size()) return std::nullopt;
    // Far beyond what a decimal holds; also keeps the written-out text small.
    if (parts.exponent > 64 || parts.exponent < -64) return std::nullopt;
    DecimalNumber number;
    std::string plain = PlainText(parts, number.scale);
    bool isZero = plain.find_first_not_of("0.") == std::string::npos;
    // Zero is written without a minus sign, so "-0.00" gives the text "0.00".
    if (parts.negative && !isZero) number.text.push_back('-');
    number.text.append(plain);
    number.value = ToDouble(parts);
    if (!std::isfinite(number.value)) return std::nullopt;
    return number;
}

}  // namespace engine
