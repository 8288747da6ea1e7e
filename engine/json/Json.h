#pragma once
// Entry points of the JSON layer: write any declared type as JSON text or a Value, and read
// text or a Value back with the plain or the general profile (see Convert.h for the rules).
// Reading never throws: the result is a value, "nothing" (empty text or a top-level null), or
// an error message.
//
//     auto result = engine::json::Parse<LevelConditions>(text, engine::json::Profile::Plain);
//     if (result.failed()) Log::Error("level file: {0}", result.error);
//     std::string text = engine::json::ToJson(record, engine::json::Indent::Pretty);

#include <string>
#include <string_view>

#include "engine/json/Convert.h"
#include "engine/json/ParseResult.h"
#include "engine/json/Record.h"
#include "engine/json/Value.h"

namespace engine::json {

template <class T>
Value ToValue(const T& value) {
    return ::engine::json::Write(value);
}

template <class T>
std::string ToJson(const T& value, Indent indent = Indent::Compact) {
    return Dump(::engine::json::Write(value), indent);
}

// Reads `json` over the current contents of `target`: members that are absent keep what
// `target` holds. On failure `target` may be partly updated.
template <class T>
Status ReadInto(const Value& json, T& target, Profile profile) {
    ReadContext ctx(profile);
    try {
        ::engine::json::Read(json, target, ctx);
        return Ok();
    } catch (const ReadFailure& failure) {
        return Error(failure.message);
    }
}

// A null Value yields nothing; anything else is read into a default-constructed T.
template <class T>
ParseResult<T> FromValue(const Value& json, Profile profile) {
    if (json.is_null()) return std::optional<T>();
    T value{};
    if (Status read = ReadInto(json, value, profile); !read) return Error(read.error());
    return std::optional<T>(std::move(value));
}

template <class T>
ParseResult<T> Parse(std::string_view text, Profile profile) {
    ParseResult<Value> document = ParseValue(text);
    if (!document) return Error(document.error());
    if (!*document) return std::optional<T>();
    return FromValue<T>(**document, profile);
}

}  // namespace engine::json
