#pragma once
// Conversion between C++ values and the JSON tree, driven by the declarations of Record.h.
//
// Writing: records become objects with their fields in declaration order; std::optional writes
// null when empty; floats write the shortest text that reads back to the same float (0.1f ->
// 0.1); non-finite numbers write null; enums by name or number as their table says; maps with
// integer keys become objects keyed by the decimal text.
//
// Reading, common to both profiles: a member that is absent, or null where the field cannot
// hold null, leaves the field as it was (its default); unknown members are ignored; wrong JSON
// types, integers outside the field's range and fractional numbers for integer fields are
// errors naming the member ("member \"levelMeta.ids[2]\": expected a 32-bit integer but found
// a string"). Lists and maps are replaced, not appended to. A Value member takes any JSON as is.
//   Plain:   member names match exactly; enum names match exactly.
//   General: member names match ignoring case (an exact match wins); enum names likewise.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/Record.h"
#include "engine/json/Value.h"
#include "engine/util/OrderedMap.h"

namespace engine::json {

enum class Profile { Plain, General };

// Where the reader is in the document, for error messages, and which profile applies.
class ReadContext {
public:
    explicit ReadContext(Profile profile) : _profile(profile) {}

    Profile profile() const { return _profile; }
    void PushMember(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop() { _path.pop_back(); }

    // Stops reading with a message naming the current member.
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailExpected(std::string_view expected, const Value& found) const;

private:
    Profile _profile;
    std::vector<std::string> _path;  // ".name" or "[index]" segments
};

// The exception that carries a read failure to the entry points of Json.h; never escapes them.
struct ReadFailure {
    std::string message;
};

// Customisation point for types that are not records: specialise with
//   static Value Write(const T&);
//   static void Read(const Value&, T&, ReadContext&);   // ctx.Fail(...) on bad input
template <class T>
struct Converter {};

namespace detail {

template <class T>
concept HasConverter = requires(const T& v, const Value& j, T& out, ReadContext& ctx) {
    { Converter<T>::Write(v) } -> std::convertible_to<Value>;
    Converter<T>::Read(j, out, ctx);
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A> struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class K, class V, class E> struct IsMap<engine::OrderedMap<K, V, E>> : std::true_type {};

template <class T>
constexpr bool kAlwaysFalse = false;

// "a 32-bit integer", "an unsigned 8-bit integer", ...
template <class I>
std::string IntegerName() {
    std::string bits = std::to_string(sizeof(I) * 8);
    return std::is_signed_v<I> ? "a " + bits + "-bit integer" : "an unsigned " + bits + "-bit integer";
}

std::string DescribeNumber(const Value& j);
Value FloatValue(float f);
Value DoubleValue(double d);
bool EnumNameMatches(std::string_view declared, std::string_view text, Profile profile);
std::optional<std::int64_t> ParseMapKey(std::string_view key);

template <class I>
void ReadInteger(const Value& j, I& out, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (!std::in_range<I>(u)) ctx.Fail(DescribeNumber(j) + " is outside the range of " + IntegerName<I>());
        out = static_cast<I>(u);
    } else if (j.is_number_integer()) {
        auto s = j.get<std::int64_t>();
        if (!std::in_range<I>(s)) ctx.Fail(DescribeNumber(j) + " is outside the range of " + IntegerName<I>());
        out = static_cast<I>(s);
    } else if (j.is_number_float()) {
        // An integral float such as 5.0 or 1e3 is accepted; a fraction is not.
        double d = j.get<double>();
        // Not constexpr: only gcc folds std::ldexp in a constant expression; clang rejects it.
        const double lo = std::is_signed_v<I> ? -std::ldexp(1.0, sizeof(I) * 8 - 1) : 0.0;
        const double hi = std::ldexp(1.0, std::is_signed_v<I> ? sizeof(I) * 8 - 1 : sizeof(I) * 8);
        if (!std::isfinite(d) || std::trunc(d) != d) ctx.FailExpected(IntegerName<I>(), j);
        if (d < lo || d >= hi) ctx.Fail(DescribeNumber(j) + " is outside the range of " + IntegerName<I>());
        out = static_cast<I>(d);
    } else {
        ctx.FailExpected(IntegerName<I>(), j);
    }
}

template <class F>
void ReadFloating(const Value& j, F& out, ReadContext& ctx) {
    if (!j.is_number()) ctx.FailExpected("a number", j);
    double d = j.get<double>();
    if constexpr (std::is_same_v<F, float>) {
        // Below 2^128 - 2^103 a double still rounds to the largest float; from there on it would
        // be an infinity.
        constexpr double kFloatRoundingLimit = 0x1.ffffffp127;
        if (std::fabs(d) >= kFloatRoundingLimit) {
            ctx.Fail(DescribeNumber(j) + " is outside the range of a single-precision number");
        }
        constexpr double kMax = std::numeric_limits<float>::max();
        out = static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
    } else {
        out = static_cast<F>(d);
    }
}

template <class E>
void ReadEnum(const Value& j, E& out, ReadContext& ctx) {
    using U = std::underlying_type_t<E>;
    if (j.is_number()) {
        U raw{};
        detail::ReadInteger(j, raw, ctx);
        out = static_cast<E>(raw);
        return;
    }
    if constexpr (NamedEnum<E>) {
        constexpr auto table = EnumTableOf<E>();
        if (!j.is_string()) ctx.FailExpected(std::string("a name or number of ") + std::string(table.typeName), j);
        const auto& text = j.get_ref<const std::string&>();
        // An exact name wins over one that only matches ignoring case.
        for (const auto& entry : table.entries) {
            if (entry.name == text) {
                out = entry.value;
                return;
            }
        }
        for (const auto& entry : table.entries) {
            if (EnumNameMatches(entry.name, text, ctx.profile())) {
                out = entry.value;
                return;
            }
        }
        ctx.Fail("\"" + text + "\" is not a name of " + std::string(table.typeName));
    } else {
        ctx.FailExpected("an integer", j);
    }
}

}  // namespace detail

template <class T>
Value Write(const T& value);
template <class T>
void Read(const Value& j, T& out, ReadContext& ctx);

template <class T, class C, class M>
void ReadField(const Value& j, T& out, const FieldInfo<C, M>& field, ReadContext& ctx) {
    const Value* member = ctx.profile() == Profile::Plain ? FindMember(j, field.name)
                                                          : FindMemberIgnoreCase(j, field.name);
    if (member == nullptr) return;
    ctx.PushMember(field.name);
    ::engine::json::Read(*member, out.*(field.member), ctx);
    ctx.Pop();
}

template <class T, class C, class M>
void ReadField(const Value&, T&, const SkippedFieldInfo<C, M>&, ReadContext&) {}

template <class T, class C, class M>
void WriteField(Value& object, const T& value, const FieldInfo<C, M>& field) {
    object[std::string(field.name)] = ::engine::json::Write(value.*(field.member));
}

template <class T, class C, class M>
void WriteField(Value&, const T&, const SkippedFieldInfo<C, M>&) {}

template <class T>
void ReadRecord(const Value& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) ctx.FailExpected("an object", j);
    constexpr auto fields = FieldsOf<T>();
    std::apply([&](const auto&... field) { (::engine::json::ReadField(j, out, field, ctx), ...); }, fields);
}

template <class T>
Value Write(const T& value) {
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (detail::HasConverter<T>) {
        return Converter<T>::Write(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ::engine::json::Write(*value) : Value(nullptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            if constexpr (EnumTableOf<T>().style == EnumStyle::Name) {
                if (auto name = EnumName(value)) return Value(std::string(*name));
            }
        }
        return Value(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::FloatValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return detail::DoubleValue(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(value);
    } else if constexpr (detail::IsVector<T>::value) {
        Value array = Value::array();
        for (const auto& element : value) array.push_back(::engine::json::Write(element));
        return array;
    } else if constexpr (detail::IsMap<T>::value) {
        using K = std::decay_t<decltype(value.begin()->first)>;
        Value object = Value::object();
        for (const auto& [key, element] : value) {
            if constexpr (std::is_integral_v<K>) object[std::to_string(key)] = ::engine::json::Write(element);
            else object[std::string(key)] = ::engine::json::Write(element);
        }
        return object;
    } else if constexpr (Record<T>) {
        Value object = Value::object();
        constexpr auto fields = FieldsOf<T>();
        std::apply([&](const auto&... field) { (::engine::json::WriteField(object, value, field), ...); }, fields);
        return object;
    } else {
        static_assert(detail::kAlwaysFalse<T>,
                      "no JSON form for this type: declare it with KELVADO_JSON_RECORD/KELVADO_JSON_MEMBERS "
                      "or specialise engine::json::Converter");
    }
}

template <class T>
void Read(const Value& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, Value>) {
        out = j;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type element{};
            ::engine::json::Read(j, element, ctx);
            out = std::move(element);
        }
    } else {
        if (j.is_null()) return;  // keeps the field's default
        if constexpr (detail::HasConverter<T>) {
            Converter<T>::Read(j, out, ctx);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.FailExpected("a boolean", j);
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            detail::ReadEnum(j, out, ctx);
        } else if constexpr (std::is_integral_v<T>) {
            detail::ReadInteger(j, out, ctx);
        } else if constexpr (std::is_floating_point_v<T>) {
            detail::ReadFloating(j, out, ctx);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) ctx.FailExpected("a string", j);
            out = j.get_ref<const std::string&>();
        } else if constexpr (detail::IsVector<T>::value) {
            if (!j.is_array()) ctx.FailExpected("an array", j);
            T result;
            result.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                ctx.PushIndex(i);
                typename T::value_type element{};
                ::engine::json::Read(j[i], element, ctx);
                result.push_back(std::move(element));
                ctx.Pop();
            }
            out = std::move(result);
        } else if constexpr (detail::IsMap<T>::value) {
            using K = std::decay_t<decltype(out.begin()->first)>;
            using V = std::decay_t<decltype(out.begin()->second)>;
            if (!j.is_object()) ctx.FailExpected("an object", j);
            T result;
            for (auto it = j.begin(); it != j.end(); ++it) {
                ctx.PushMember(it.key());
                V element{};
                ::engine::json::Read(it.value(), element, ctx);
                if constexpr (std::is_integral_v<K>) {
                    auto key = detail::ParseMapKey(it.key());
                    if (!key || !std::in_range<K>(*key)) ctx.Fail("the key is not " + detail::IntegerName<K>());
                    result[static_cast<K>(*key)] = std::move(element);
                } else {
                    result[K(it.key())] = std::move(element);
                }
                ctx.Pop();
            }
            out = std::move(result);
        } else if constexpr (Record<T>) {
            ::engine::json::ReadRecord(j, out, ctx);
        } else {
            static_assert(detail::kAlwaysFalse<T>,
                          "no JSON form for this type: declare it with KELVADO_JSON_RECORD/KELVADO_JSON_MEMBERS "
                          "or specialise engine::json::Converter");
        }
    }
}

}  // namespace engine::json
