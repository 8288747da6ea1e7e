/*
 * Rewrites a JSON text in compact form for logging, with the values of credential members masked.
 * Scanner walks the input once by recursive descent and writes accepted pieces to a Sink, which
 * stops growing once its limit is passed. Scanning goes on after that point, so the syntax of the
 * whole input is still checked. Any syntax error makes SanitizeJsonForLog return nullopt, and the
 * partly written text is discarded.
 */
#include "src/online/JsonLogSanitizer.h"

#include <array>

#include "engine/json/Value.h"
#include "engine/util/Strings.h"
#include "src/online/LogRedaction.h"

namespace Kelvado::OnlineSdk {
namespace {

constexpr int kKeepPrefix = 8;

// Members whose values are credentials and keep a prefix of 8 characters in the log.
constexpr std::array<std::string_view, 4> kMaskedNames = {"id_token", "token", "purchase_token", "nonce"};
// The gift code of a redeem request: a bearer credential until redeemed, and short, so no part
// of it is shown. Only a string is masked, so the envelope's numeric `code` stays readable.
constexpr std::string_view kGiftCodeName = "code";

enum class Masking { None, Prefix, Whole };

// valueStart is the first character of the member's value. With it, {"code":0} stays readable
// while {"code":"AB12"} is masked whole; the other listed names are masked whatever type their
// value has.
Masking MaskingOf(std::string_view name, char valueStart) {
    for (std::string_view masked : kMaskedNames) {
        if (engine::EqualsIgnoreCase(name, masked)) return Masking::Prefix;
    }
    if (valueStart == '"' && engine::EqualsIgnoreCase(name, kGiftCodeName)) return Masking::Whole;
    return Masking::None;
}

// UTF-16 units of valid UTF-8: one per code point, two for those above U+FFFF.
std::size_t Utf16Units(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes (10xxxxxx) add nothing, and a lead byte of 0xF0 or more adds a second
        // unit. So C3 A9 counts 1 and F0 9F 98 80 counts 2.
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A JSON string literal as the JSON writer escapes it.
std::string Quoted(std::string_view text) {
    // Masked text goes through the writer again because it was decoded first and may contain
    // quotes or control characters that need escaping.
    return engine::json::Dump(engine::json::Value(std::string(text)));
}

// Where output goes: the log text (which stops growing past its limit) or a small buffer.
struct Sink {
    std::string* text;
    std::size_t limit = 0;  // 0: unlimited
    std::size_t units = 0;
    // Once set it stays set, and later appends are ignored.
    bool over = false;

    void Append(std::string_view s) {
        if (over) return;
        // The piece is added whole before the limit is tested, so the text can overshoot: with
        // limit 10, 8 units held and a piece of 5, it ends at 13 and over is set. The caller cuts
        // it back. Exactly 10 units is not over.
        text->append(s);
        if (limit == 0) return;
        units += Utf16Units(s);
        if (units > limit) over = true;
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
};

// Each parsing method expects _pos on the first character of its element and on success leaves it
// just past the last one. After a failure the position and depth are meaningless, because the
// whole scan is abandoned.
class Scanner {
public:
    explicit Scanner(std::string_view in) : _in(in) {}

    bool Document(Sink& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        // Anything but whitespace after the top-level value makes the document invalid.
        return _pos == _in.size();
    }

private:
    bool Value(Sink& out) {
        if (_pos >= _in.size()) return false;
        switch (_in[_pos]) {
            case '{': return Object(out);
            case '[': return Array(out);
            case '"': {
                std::string_view raw;
                // Passing no decode buffer still validates the literal; the raw text is copied
                // with its escapes as written.
                if (!String(raw, nullptr)) return false;
                out.Append(raw);
                return true;
            }
            case 't': return Literal("true", out);
            case 'f': return Literal("false", out);
            case 'n': return Literal("null", out);
            default: return Number(out);
        }
    }

    bool Object(Sink& out) {
        // Bounds the recursion, so deeply nested input is refused before it can exhaust the stack.
        // Close lowers the depth again.
        if (++_depth > engine::json::kMaxNestingDepth) return false;
        ++_pos;
        out.Append('{');
        SkipSpace();
        if (Peek('}')) return Close('}', out);
        for (bool first = true;; first = false) {
            if (!first) out.Append(',');
            std::string_view rawName;
            std::string name;
            SkipSpace();
            if (_pos >= _in.size() || _in[_pos] != '"' || !String(rawName, &name)) return false;
            SkipSpace();
            if (!Peek(':')) return false;
            ++_pos;
            SkipSpace();
            // The masking decision below reads the value's first character, so the end of input
            // has to be ruled out first.
            if (_pos >= _in.size()) return false;
            out.Append(rawName);
            out.Append(':');
            if (Masking masking = MaskingOf(name, _in[_pos]); masking != Masking::None) {
                if (!MaskedValue(out, masking)) return false;
            } else if (!Value(out)) {
                return false;
            }
            SkipSpace();
            if (Peek('}')) return Close('}', out);
            if (!Peek(',')) return false;
            ++_pos;
        }
    }

    bool Array(Sink& out) {
        if (++_depth > engine::json::kMaxNestingDepth) return false;
        ++_pos;
        out.Append('[');
        SkipSpace();
        if (Peek(']')) return Close(']', out);
        for (bool first = true;; first = false) {
            if (!first) out.Append(',');
            SkipSpace();
            // After a trailing comma, as in [1,], this meets the bracket, falls through to Number
            // and fails.
            if (!Value(out)) return false;
            SkipSpace();
            if (Peek(']')) return Close(']', out);
            if (!Peek(',')) return false;
            ++_pos;
        }
    }

    bool Close(char c, Sink& out) {
        ++_pos;
        --_depth;
        out.Append(c);
        return true;
    }

    // null: "<empty>"; a string: its text masked; anything else: its compact text masked.
    bool MaskedValue(Sink& out, Masking masking) {
        std::string masked;
        if (_in[_pos] == '"') {
            std::string_view raw;
            std::string text;
            if (!String(raw, &text)) return false;
            // The length is counted on the decoded text in UTF-16 units: "AB12CD" becomes
            // <masked>(6). An empty string takes the other branch.
            masked = masking == Masking::Whole && !text.empty()
                         ? "<masked>(" + std::to_string(engine::Utf16Length(text)) + ")"
                         : LogRedaction::MaskMiddle(text, kKeepPrefix);
        } else if (_in[_pos] == 'n') {
            std::string ignored;
            // The word is still verified in full, but goes to a throwaway sink so that only the
            // replacement reaches the log.
            Sink none{&ignored};
            if (!Literal("null", none)) return false;
            masked = "<empty>";
        } else {
            std::string compact;
            // A separate unlimited sink collects the value, so the outer limit doesn't cut it
            // before masking. Members inside an object or array pass through the same name check
            // on the way.
            Sink capture{&compact};
            if (!Value(capture)) return false;
            masked = LogRedaction::MaskMiddle(compact, kKeepPrefix);
        }
        // The result is written as a string even when the input held a number, object or null.
        out.Append(Quoted(masked));
        return true;
    }

    bool Literal(std::string_view word, Sink& out) {
        // Near the end substr returns a shorter piece, which simply compares unequal. For "truex"
        // the word matches here and the caller then refuses the x.
        if (_in.substr(_pos, word.size()) != word) return false;
        _pos += word.size();
        out.Append(word);
        return true;
    }

    bool Number(Sink& out) {
        const std::size_t start = _pos;
        if (Peek('-')) ++_pos;
        // A leading zero ends the integer part: in "012" only the 0 is taken, and the caller fails
        // on the 1. The digits are copied as text, so no precision is lost.
        if (Peek('0')) {
            ++_pos;
        } else if (!Digits()) {
            return false;
        }
        if (Peek('.')) {
            ++_pos;
            if (!Digits()) return false;
        }
        if (Peek('e') || Peek('E')) {
            ++_pos;
            if (Peek('+') || Peek('-')) ++_pos;
            if (!Digits()) return false;
        }
        out.Append(_in.substr(start, _pos - start));
        return true;
    }

    bool Digits() {
        const std::size_t start = _pos;
        while (_pos < _in.size() && _in[_pos] >= '0' && _in[_pos] <= '9') ++_pos;
        return _pos > start;
    }

    // A string literal: its raw text (quotes included) and, when asked, its decoded value.
    // Refuses what the JSON reader refuses: control characters, bad escapes, bad UTF-8.
    bool String(std::string_view& raw, std::string* decoded) {
        const std::size_t start = _pos++;
        while (_pos < _in.size()) {
            const auto c = static_cast<unsigned char>(_in[_pos]);
            if (c == '"') {
                ++_pos;
                raw = _in.substr(start, _pos - start);
                return true;
            }
            // Control characters are valid in a JSON string only as escapes.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!Escape(decoded)) return false;
            } else if (c >= 0x80) {
                const std::size_t from = _pos;
                if (!Utf8Sequence()) return false;
                if (decoded) decoded->append(_in.substr(from, _pos - from));
            } else {
                if (decoded) decoded->push_back(static_cast<char>(c));
                ++_pos;
            }
        }
        return false;
    }

    bool Escape(std::string* decoded) {
        // Steps from the backslash to the escape letter; input that ends right after the backslash
        // is refused.
        if (++_pos >= _in.size()) return false;
        const char e = _in[_pos++];
        char plain = 0;
        switch (e) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                char32_t unit = 0;
                if (!Hex4(unit)) return false;
                // A low surrogate can't come first; it is accepted only as the second half of a
                // pair, read below.
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    char32_t low = 0;
                    if (_in.substr(_pos, 2) != "\\u") return false;
                    _pos += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                if (decoded) engine::AppendUtf8(*decoded, unit);
                return true;
            }
            default: return false;
        }
        if (decoded) decoded->push_back(plain);
        return true;
    }

    bool Hex4(char32_t& value) {
        if (_pos + 4 > _in.size()) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(_in[_pos++]);
            if (digit < 0) return false;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates).
    bool Utf8Sequence() {
        const auto lead = static_cast<unsigned char>(_in[_pos]);
        int length = 0;
        // These bounds apply to the second byte only. Raising low after E0 or F0 refuses overlong
        // forms such as E0 80 80; lowering high after ED refuses surrogates, and after F4 anything
        // above U+10FFFF. Later bytes use the plain 80 to BF range.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead == 0xE0) length = 3, low = 0xA0;
        else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
        else if (lead == 0xED) length = 3, high = 0x9F;
        else if (lead >= 0xEE && lead <= 0xEF) length = 3;
        else if (lead == 0xF0) length = 4, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
        else if (lead == 0xF4) length = 4, high = 0x8F;
        else return false;
        if (_pos + static_cast<std::size_t>(length) > _in.size()) return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(_in[_pos + static_cast<std::size_t>(i)]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        _pos += static_cast<std::size_t>(length);
        return true;
    }

    // False at the end of input, so callers need no bounds check of their own.
    bool Peek(char c) const { return _pos < _in.size() && _in[_pos] == c; }
    void SkipSpace() {
        while (_pos < _in.size() && (_in[_pos] == ' ' || _in[_pos] == '\t' || _in[_pos] == '\n' || _in[_pos] == '\r')) ++_pos;
    }

    // Views the caller's text without copying it, so that text must outlive the scanner.
    std::string_view _in;
    std::size_t _pos = 0;
    std::size_t _depth = 0;
};

}  // namespace

std::optional<std::string> SanitizeJsonForLog(std::string_view raw, std::size_t maxUnits) {
    std::string text;
    // Three bytes per unit is enough for valid UTF-8: a character of up to three bytes is one
    // unit, and a four-byte one is two.
    text.reserve(std::min(raw.size(), maxUnits * 3) + 16);
    Sink out{&text, maxUnits};
    // An error beyond the limit still gives nullopt. A maxUnits of 0 means no limit, as in Sink.
    if (!Scanner(raw).Document(out)) return std::nullopt;
    if (!out.over) return text;
    // The cut can fall inside a literal or an open object, so truncated output is for reading and
    // not for parsing.
    return engine::Utf16Prefix(text, maxUnits) + "...<truncated>";
}

}  // namespace Kelvado::OnlineSdk
