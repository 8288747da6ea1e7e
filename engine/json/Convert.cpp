#include "engine/json/Convert.h"

#include <charconv>

#include "engine/core/Format.h"
#include "engine/util/Numbers.h"
#include "engine/util/Strings.h"

namespace engine::json {

void ReadContext::PushMember(std::string_view name) {
    std::string segment;
    segment.reserve(name.size() + 1);
    segment.push_back('.');
    segment.append(name);
    _path.push_back(std::move(segment));
}

void ReadContext::PushIndex(std::size_t index) {
    std::string segment(1, '[');
    segment.append(std::to_string(index)).push_back(']');
    _path.push_back(std::move(segment));
}

void ReadContext::Fail(const std::string& what) const {
    if (_path.empty()) throw ReadFailure{what};
    std::string path;
    for (const auto& segment : _path) path += segment;
    if (path.front() == '.') path.erase(0, 1);
    throw ReadFailure{"member \"" + path + "\": " + what};
}

void ReadContext::FailExpected(std::string_view expected, const Value& found) const {
    // String contents stay out of the message: they may be tokens, and messages get logged.
    std::string description;
    switch (KindOf(found)) {
        case TokenKind::Null: description = "null"; break;
        case TokenKind::Boolean: description = "a boolean"; break;
        case TokenKind::Integer: description = "an integer (" + Dump(found) + ")"; break;
        case TokenKind::Float: description = "a float (" + Dump(found) + ")"; break;
        case TokenKind::String: description = "a string"; break;
        case TokenKind::Array: description = "an array"; break;
        case TokenKind::Object: description = "an object"; break;
    }
    Fail("expected " + std::string(expected) + " but found " + description);
}

namespace detail {

std::string DescribeNumber(const Value& j) { return "the number " + Dump(j); }

Value FloatValue(float f) {
    if (!std::isfinite(f)) return Value(nullptr);
    // The shortest float text, stored as the double it denotes, so that the writer prints the
    // same short text (0.1f -> 0.1, not 0.10000000149011612) and reading it back gives f again.
    std::string text = engine::FloatToString(f);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Value(d);
}

Value DoubleValue(double d) {
    if (!std::isfinite(d)) return Value(nullptr);
    return Value(d);
}

bool EnumNameMatches(std::string_view declared, std::string_view text, Profile profile) {
    return profile == Profile::General ? EqualsIgnoreCase(declared, text) : declared == text;
}

std::optional<std::int64_t> ParseMapKey(std::string_view key) { return ParseInt64(key); }

}  // namespace detail
}  // namespace engine::json
