#include "engine/json/Value.h"

#include <unordered_map>
#include <vector>

#include "engine/util/Strings.h"

namespace engine::json {
namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Depth of the deepest array/object, stopping early once it exceeds the limit. Brackets inside
// strings do not count. Malformed text is left for the parser to report.
bool NestingWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNestingDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// nlohmann's messages start with an id such as "[json.exception.parse_error.101] ".
std::string WithoutExceptionId(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        std::size_t end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Builds the tree from parser events. The library's own builder looks every member name up
// in the (vector-backed) ordered object before inserting it, which is quadratic in the object's
// size; this one appends and keeps a hash index per open object for repeated names, where the
// last value wins as before.
class TreeBuilder : public nlohmann::json_sax<Value> {
public:
    Value root;
    std::string error;

    bool null() override { return Place(Value(nullptr)); }
    bool boolean(bool v) override { return Place(Value(v)); }
    bool number_integer(number_integer_t v) override { return Place(Value(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Place(Value(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Place(Value(v)); }
    bool string(string_t& v) override { return Place(Value(std::move(v))); }
    bool binary(binary_t& v) override { return Place(Value::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Value::object()); }
    bool start_array(std::size_t) override { return Open(Value::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& frame = _open.back();
        auto& members = static_cast<Value::object_t::Container&>(frame.value->get_ref<Value::object_t&>());
        std::size_t position = members.size();
        if (members.size() < kIndexFrom) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == name) position = i;
            }
        } else {
            if (frame.index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
            }
            position = frame.index.try_emplace(name, members.size()).first->second;
        }
        if (position == members.size()) members.emplace_back(std::move(name), Value());
        _pendingMember = &members[position].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // Small objects are searched directly; larger ones get a name index.
    static constexpr std::size_t kIndexFrom = 16;

    struct Frame {
        Value* value;
        std::unordered_map<std::string, std::size_t> index;  // member name -> position, once indexed
    };

    Value* Slot() {
        if (_open.empty()) return &root;
        Value* parent = _open.back().value;
        if (parent->is_array()) {
            parent->get_ref<Value::array_t&>().emplace_back();
            return &parent->get_ref<Value::array_t&>().back();
        }
        return _pendingMember;
    }

    bool Place(Value&& v) {
        *Slot() = std::move(v);
        return true;
    }

    // Pointers to open containers stay valid: only the innermost one grows, and it is held by
    // its parent, which does not grow until the inner one is closed.
    bool Open(Value&& container) {
        Value* slot = Slot();
        *slot = std::move(container);
        _open.push_back(Frame{slot, {}});
        return true;
    }

    bool Close() {
        _open.pop_back();
        return true;
    }

    std::vector<Frame> _open;
    Value* _pendingMember = nullptr;
};

template <class V>
V* FindExact(V& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == name) return &it.value();
    }
    return nullptr;
}

template <class V>
V* FindIgnoringCase(V& object, std::string_view name) {
    if (V* exact = FindExact(object, name)) return exact;
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}

}  // namespace

TokenKind KindOf(const Value& value) {
    switch (value.type()) {
        case Value::value_t::boolean: return TokenKind::Boolean;
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned: return TokenKind::Integer;
        case Value::value_t::number_float: return TokenKind::Float;
        case Value::value_t::string: return TokenKind::String;
        case Value::value_t::array: return TokenKind::Array;
        case Value::value_t::object: return TokenKind::Object;
        default: return TokenKind::Null;
    }
}

std::string_view KindName(TokenKind kind) {
    switch (kind) {
        case TokenKind::Null: return "null";
        case TokenKind::Boolean: return "boolean";
        case TokenKind::Integer: return "integer";
        case TokenKind::Float: return "float";
        case TokenKind::String: return "string";
        case TokenKind::Array: return "array";
        case TokenKind::Object: return "object";
    }
    return "null";
}

std::string Dump(const Value& value, Indent indent) {
    return value.dump(indent == Indent::Pretty ? 4 : -1, ' ', false, Value::error_handler_t::replace);
}

const Value* FindMember(const Value& object, std::string_view name) { return FindExact(object, name); }
Value* FindMember(Value& object, std::string_view name) { return FindExact(object, name); }
const Value* FindMemberIgnoreCase(const Value& object, std::string_view name) { return FindIgnoringCase(object, name); }
Value* FindMemberIgnoreCase(Value& object, std::string_view name) { return FindIgnoringCase(object, name); }

ParseResult<Value> ParseValue(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsJsonSpace(text[first])) ++first;
    if (first == text.size()) return std::optional<Value>();
    // The parser takes a NUL byte for the end of the input and would accept whatever follows
    // it. JSON text never holds a raw NUL (inside strings it must be escaped), so any is refused:
    // nothing but white space may follow the value.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return Error("unexpected NUL byte at offset " + std::to_string(nul));
    if (!NestingWithinLimit(text))
        return Error("JSON nesting is deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    TreeBuilder builder;
    bool parsed = false;
    try {
        parsed = Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, false);
    } catch (const Value::exception& e) {
        return Error(WithoutExceptionId(e.what()));
    }
    if (!parsed) return Error(WithoutExceptionId(builder.error));
    if (builder.root.is_null()) return std::optional<Value>();
    return std::optional<Value>(std::move(builder.root));
}

}  // namespace engine::json
