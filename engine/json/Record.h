#pragma once
// How a type declares its JSON form once, for both reading and writing.
//
// Records list their fields in the order they are written; each JSON name is the member's name
// unless given. Skipped fields are declared (so the list mirrors the struct) but never written
// or read, and their type needs no JSON form.
//
//     struct LevelConditions { int totalTime = -1; int totalMoves = 0; std::vector<int> ids; Obsolete old; };
//     KELVADO_JSON_RECORD(LevelConditions, JSON_FIELD(totalTime), JSON_FIELD(totalMoves),
//                         JSON_FIELD(ids), JSON_SKIP(old));
//
//     struct Legal { std::optional<std::string> documentType;
//                    KELVADO_JSON_MEMBERS(Legal, JSON_FIELD_AS("document_type", documentType)) };
//
// KELVADO_JSON_RECORD goes at namespace scope after the struct, in the struct's namespace.
// KELVADO_JSON_MEMBERS goes inside the class body; it is the form for class templates
// (`template <class T> struct ApiEnvelope { ...; KELVADO_JSON_MEMBERS(ApiEnvelope, ...) };`).
// Fields of a base class can be listed in a derived record.
//
// Enumerations get a name table, at namespace scope in the enum's namespace; the macro picks
// how the enum is written (by name or by number). Reading accepts both forms either way.
//
//     enum class ProductKind { Consumable, NonConsumable };
//     KELVADO_JSON_ENUM_BY_NAME(ProductKind, JSON_ENUM_VALUE(Consumable), JSON_ENUM_VALUE(NonConsumable));
//
// Any other type can take part by specialising engine::json::Converter<T> (see Convert.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine::json {

template <class C, class M>
struct FieldInfo {
    std::string_view name;
    M C::*member;
};

template <class C, class M>
struct SkippedFieldInfo {
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr FieldInfo<C, M> Field(std::string_view name, M C::*member) {
    return {name, member};
}

template <class C, class M>
constexpr SkippedFieldInfo<C, M> Skip(std::string_view name, M C::*member) {
    return {name, member};
}

enum class EnumStyle { Name, Number };

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E, std::size_t N>
struct EnumTable {
    std::string_view typeName;
    EnumStyle style;
    std::array<EnumEntry<E>, N> entries;
};

template <class E, class... Entries>
constexpr auto MakeEnumTable(std::string_view typeName, EnumStyle style, Entries... entries) {
    return EnumTable<E, sizeof...(Entries)>{typeName, style, {{entries...}}};
}

// A type is a record when a field list for it is found by argument-dependent lookup.
template <class T>
concept Record = requires { KelvadoJsonFields(static_cast<const T*>(nullptr)); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { KelvadoJsonEnum(static_cast<const E*>(nullptr)); };

template <class T>
constexpr auto FieldsOf() {
    return KelvadoJsonFields(static_cast<const T*>(nullptr));
}

template <NamedEnum E>
constexpr auto EnumTableOf() {
    return KelvadoJsonEnum(static_cast<const E*>(nullptr));
}

// The declared name of an enumerator; nullopt for a value missing from the table.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const auto& entry : EnumTableOf<E>().entries) {
        if (entry.value == value) return entry.name;
    }
    return std::nullopt;
}

}  // namespace engine::json

#define KELVADO_JSON_RECORD(Type, ...)                                   \
    [[maybe_unused]] constexpr auto KelvadoJsonFields(const Type*) {     \
        using Self = Type;                                               \
        return std::make_tuple(__VA_ARGS__);                             \
    }                                                                    \
    static_assert(true)

#define KELVADO_JSON_MEMBERS(Type, ...)                                  \
    friend constexpr auto KelvadoJsonFields(const Type*) {               \
        using Self = Type;                                               \
        return std::make_tuple(__VA_ARGS__);                             \
    }                                                                    \
    static_assert(true)

#define JSON_FIELD(member) ::engine::json::Field(#member, &Self::member)
#define JSON_FIELD_AS(jsonName, member) ::engine::json::Field(jsonName, &Self::member)
#define JSON_SKIP(member) ::engine::json::Skip(#member, &Self::member)

#define KELVADO_JSON_ENUM_BY_NAME(Type, ...)                                                            \
    [[maybe_unused]] constexpr auto KelvadoJsonEnum(const Type*) {                                      \
        using Self = Type;                                                                              \
        return ::engine::json::MakeEnumTable<Type>(#Type, ::engine::json::EnumStyle::Name, __VA_ARGS__); \
    }                                                                                                   \
    static_assert(true)

#define KELVADO_JSON_ENUM_BY_NUMBER(Type, ...)                                                            \
    [[maybe_unused]] constexpr auto KelvadoJsonEnum(const Type*) {                                        \
        using Self = Type;                                                                                \
        return ::engine::json::MakeEnumTable<Type>(#Type, ::engine::json::EnumStyle::Number, __VA_ARGS__); \
    }                                                                                                     \
    static_assert(true)

#define JSON_ENUM_VALUE(enumerator) ::engine::json::EnumEntry<Self>{Self::enumerator, #enumerator}
