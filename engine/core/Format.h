#pragma once
// Composite formatting with positional placeholders: "{0}", "{1:D2}", "{0:X2}", "{{" and "}}".
// Booleans print as "True"/"False", enumerations by the name a ToString(E) overload gives,
// numbers in the invariant form (full stop, no grouping), so log lines and texts read the same
// on every machine.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One formatted argument, reduced to the few kinds the format specs act on.
struct FormatArg {
    std::variant<std::string, std::int64_t, std::uint64_t, double, float, bool> value;
};

// Finds a ToString(E) overload by argument-dependent lookup, for enumerations.
template <class T>
concept HasToString = requires(const T& v) { { ToString(v) } -> std::convertible_to<std::string>; };

template <class T>
FormatArg MakeFormatArg(const T& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return {v};
    } else if constexpr (std::is_enum_v<U>) {
        if constexpr (HasToString<U>) return {std::string(ToString(v))};
        else return {static_cast<std::int64_t>(v)};
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return {static_cast<std::int64_t>(v)};
    } else if constexpr (std::is_integral_v<U>) {
        return {static_cast<std::uint64_t>(v)};
    } else if constexpr (std::is_same_v<U, float>) {
        return {v};
    } else if constexpr (std::is_floating_point_v<U>) {
        return {static_cast<double>(v)};
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return {std::string(std::string_view(v))};
    } else if constexpr (HasToString<U>) {
        return {std::string(ToString(v))};
    } else {
        static_assert(sizeof(U) == 0, "no text form for this argument type");
    }
}

// Formats one value the way an argument without a format prints ("True", "1.5", "-3").
std::string FormatValue(const FormatArg& arg);

// The composite formatter. Unknown indices and malformed braces are kept as written, so a bad
// message text never throws out of a log call.
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatArgs(format, std::vector<FormatArg>{MakeFormatArg(args)...});
}

// Shortest text that reads back to the same float / double, invariant culture.
std::string FloatToString(float v);
std::string DoubleToString(double v);

}  // namespace engine
