/*
 * Turns a format string and a list of typed arguments into text. FormatArgs scans the string once,
 * copies literal characters and hands each valid placeholder to ApplyFormatSpecifier, which picks
 * integer, hexadecimal or fixed-point output from the argument's stored kind. Whatever a specifier
 * can't handle falls back to FormatValue, the plain form, so a bad specifier changes the look of
 * the text but does not lose the value.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// A float must be converted as a float: 0.1f prints "0.1", whereas the same value treated as a
// double prints "0.10000000149011612". NaN and infinities are handled first because to_chars would
// spell them "nan" and "inf".
std::string ShortestText(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                      : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string PadLeft(std::string digits, std::size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Applies a .NET-style numeric specifier (D, X, x, F, N with an optional precision) to an integer.
std::string FormatInteger(std::int64_t signedValue, std::uint64_t magnitude, bool negative,
                          char kind, int precision) {
    (void)signedValue;
    switch (kind) {
        case 'D': case 'd': {
            // Padding counts digits only and the sign goes on afterwards, so -5 with D3 gives
            // "-005".
            std::string s = PadLeft(std::to_string(magnitude), precision < 0 ? 0 : precision);
            return negative ? "-" + s : s;
        }
        case 'X': case 'x': {
            // Negative values print their two's-complement bits, as the original did.
            std::uint64_t bits = negative ? static_cast<std::uint64_t>(signedValue) : magnitude;
            char buf[32];
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(bits));
            return PadLeft(buf, precision < 0 ? 0 : precision);
        }
        default:
            // Empty text tells the caller that the kind is not an integer one; the cases above
            // always yield at least one digit.
            return {};
    }
}

std::string FormatFixed(double v, int precision) {
    char buf[512];
    // Without a precision two decimals are printed, so 1.5 with F gives "1.50". Output beyond the
    // buffer is cut off by snprintf.
    std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : precision, v);
    return buf;
}

std::string ApplyFormatSpecifier(const FormatArg& arg, std::string_view specifier) {
    if (specifier.empty()) return FormatValue(arg);
    char kind = specifier[0];
    int precision = -1;
    if (specifier.size() > 1) {
        int p = 0;
        auto r = std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), p);
        // The rest of the specifier must be a number to its last character; "D2x" is ignored as a
        // whole and the value prints plainly.
        if (r.ec == std::errc() && r.ptr == specifier.data() + specifier.size()) precision = p;
        else return FormatValue(arg);
    }
    if (auto* i = std::get_if<std::int64_t>(&arg.value)) {
        bool neg = *i < 0;
        // Negating in unsigned arithmetic keeps the smallest int64 valid, since its magnitude,
        // 2^63, does not fit the signed type.
        std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        if (kind == 'F' || kind == 'f') return FormatFixed(static_cast<double>(*i), precision);
        auto s = FormatInteger(*i, mag, neg, kind, precision);
        return s.empty() ? FormatValue(arg) : s;
    }
    if (auto* u = std::get_if<std::uint64_t>(&arg.value)) {
        if (kind == 'F' || kind == 'f') return FormatFixed(static_cast<double>(*u), precision);
        auto s = FormatInteger(static_cast<std::int64_t>(*u), *u, false, kind, precision);
        return s.empty() ? FormatValue(arg) : s;
    }
    if (auto* d = std::get_if<double>(&arg.value)) {
        if (kind == 'F' || kind == 'f') return FormatFixed(*d, precision);
    }
    if (auto* f = std::get_if<float>(&arg.value)) {
        if (kind == 'F' || kind == 'f') return FormatFixed(*f, precision);
    }
    return FormatValue(arg);
}

}  // namespace

std::string FloatToString(float v) { return ShortestText(v, true); }
std::string DoubleToString(double v) { return ShortestText(v, false); }

std::string FormatValue(const FormatArg& arg) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return ShortestText(v, false); }
        std::string operator()(float v) const { return ShortestText(v, true); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, arg.value);
}

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and uses no
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        std::size_t close = format.find('}', i);
        // With no closing brace left, the remainder is literal text and the scan ends.
        if (close == std::string_view::npos) { out.append(format.substr(i)); break; }
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view specifier;
        // For "{1:D2}" the specifier is "D2" and the body shrinks to "1"; if argument 1 is the
        // integer 7, "07" is appended.
        if (auto colon = body.find(':'); colon != std::string_view::npos) {
            specifier = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        std::size_t index = 0;
        auto r = std::from_chars(body.data(), body.data() + body.size(), index);
        if (body.empty() || r.ec != std::errc() || r.ptr != body.data() + body.size() || index >= args.size()) {
            out.append(format.substr(i, close - i + 1));
        } else {
            out += ApplyFormatSpecifier(args[index], specifier);
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace engine
