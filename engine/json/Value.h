#pragma once
// The JSON document tree (nlohmann's ordered_json, so objects keep document order) and the few
// helpers game code needs on it: token kinds, member lookup with or without case, compact text,
// and parsing with a nesting limit.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/ParseResult.h"

namespace engine::json {

using Value = nlohmann::ordered_json;

enum class TokenKind { Null, Boolean, Integer, Float, String, Array, Object };
TokenKind KindOf(const Value& value);
// "null", "boolean", "integer", "float", "string", "array", "object".
std::string_view KindName(TokenKind kind);
inline bool IsInteger(const Value& value) { return value.is_number_integer(); }
inline bool IsFloat(const Value& value) { return value.is_number_float(); }

enum class Indent { Compact, Pretty };  // Pretty: 4 spaces per level, one member per line

// The JSON text of a value: nlohmann's default escaping (UTF-8 kept, only '"', '\\' and control
// characters escaped); invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string Dump(const Value& value, Indent indent = Indent::Compact);

// The first member with exactly this name; nullptr when absent or `object` is not an object.
const Value* FindMember(const Value& object, std::string_view name);
Value* FindMember(Value& object, std::string_view name);
// An exact match if there is one, else the first member whose name matches ignoring case.
const Value* FindMemberIgnoreCase(const Value& object, std::string_view name);
Value* FindMemberIgnoreCase(Value& object, std::string_view name);

// Input nested deeper than this many arrays/objects is refused before it is parsed.
constexpr std::size_t kMaxNestingDepth = 256;

// Parses a document. Empty or white-space-only text and the literal null give "nothing";
// malformed JSON, anything but white space after the value (a NUL byte included), and nesting
// beyond kMaxNestingDepth, give an error message. Every reader of the JSON layer parses here.
ParseResult<Value> ParseValue(std::string_view text);

}  // namespace engine::json
