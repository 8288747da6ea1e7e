/*
 * Masks and shortens text bound for the log in two stages. Header values and bodies are masked by
 * field and trimmed while a message is being formed; RedactLogLine later scans the finished line
 * for named values, bearer tokens and web tokens in turn. The scanners share one pattern: without
 * a match at the current position they copy one character, otherwise they write a placeholder and
 * jump past the secret. IsMaskedValue links the stages by letting values that were masked earlier
 * through the line scan.
 */
#include "src/online/LogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/util/Strings.h"
#include "src/online/JsonLogSanitizer.h"

namespace Kelvado::OnlineSdk {
namespace {

constexpr int kSignatureKeepPrefix = 6;

// Names whose values the free-text redaction replaces (those masked in JSON bodies).
constexpr std::array<std::string_view, 5> kMaskedNames = {"id_token", "token", "purchase_token", "nonce", "code"};

// The cast is needed because std::isalnum is undefined for negative values, which UTF-8 bytes give
// where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsBareValue(char c) {
    return IsSpace(c) || c == ',' || c == '&' || c == ';' || c == '}' || c == ']' || c == '"' || c == '\'';
}

// At `i`, a credential name followed by ":" or "=": the position of its value, else npos.
std::size_t ValueAfterName(std::string_view text, std::size_t i, std::string_view* matchedName = nullptr) {
    // Names match as whole words only: "barcode=7" is stopped here, and "codec=7" by the test
    // after the name.
    if (i > 0 && IsWordChar(text[i - 1])) return std::string_view::npos;
    for (std::string_view name : kMaskedNames) {
        // Callers keep i below text.size(), so this subtraction cannot wrap.
        if (text.size() - i < name.size() || !engine::EqualsIgnoreCase(text.substr(i, name.size()), name)) continue;
        std::size_t j = i + name.size();
        if (j < text.size() && IsWordChar(text[j])) continue;
        // Steps over the closing quote of a quoted key, so that "token": "x" is recognised as well
        // as token=x.
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        while (j < text.size() && IsSpace(text[j])) ++j;
        if (j >= text.size() || (text[j] != ':' && text[j] != '=')) continue;
        ++j;
        while (j < text.size() && IsSpace(text[j])) ++j;
        if (matchedName) *matchedName = name;
        return j;
    }
    return std::string_view::npos;
}

// Returns the position just past the value. A quoted value includes both quotes, so the
// placeholder replaces them too; one that is never closed runs to the end of the text.
std::size_t EndOfValue(std::string_view text, std::size_t start) {
    if (start < text.size() && (text[start] == '"' || text[start] == '\'')) {
        const char quote = text[start];
        for (std::size_t k = start + 1; k < text.size(); ++k) {
            // Skips the escaped character, so that \" inside the value does not end it early.
            if (text[k] == '\\') ++k;
            else if (text[k] == quote) return k + 1;
        }
        return text.size();
    }
    std::size_t k = start;
    while (k < text.size() && !EndsBareValue(text[k])) ++k;
    return k;
}

std::string UnparsedSummary(std::string_view raw) {
    // The preview is cut from the redacted text, while the length reported is that of the raw
    // body: token=abc gives "<non-json length=9> token=<redacted>".
    std::string redacted = LogRedaction::RedactKeyValues(raw);
    std::string preview = engine::Utf16Prefix(redacted, LogRedaction::UnparsedPreviewLength);
    const bool cut = preview.size() < redacted.size();
    return "<non-json length=" + std::to_string(engine::Utf16Length(raw)) + "> " + preview + (cut ? "..." : "");
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value the masking has already shortened: "<empty>", "<redacted>", "<masked>(5)",
// "abcdefgh...(900)", quoted or not.
bool IsMaskedValue(std::string_view value) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value == "<empty>" || value == "<redacted>") return true;
    const std::size_t open = value.rfind('(');
    // The order of these tests matters: an empty value stops at npos before back() is read, and
    // the closing parenthesis ensures that the digit count cannot wrap. For "<masked>(5)" the size
    // is 11 and open is 8, which leaves one digit.
    if (open == std::string_view::npos || value.back() != ')' || !AllDigits(value.substr(open + 1, value.size() - open - 2)))
        return false;
    const std::string_view before = value.substr(0, open);
    return before == "<masked>" || before.ends_with("...");
}

std::string RedactNamedValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view name;
        const std::size_t valueAt = ValueAfterName(text, i, &name);
        if (valueAt == std::string_view::npos) {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t valueEnd = EndOfValue(text, valueAt);
        const std::string_view value = text.substr(valueAt, valueEnd - valueAt);
        out.append(text.substr(i, valueAt - i));
        // A numeric code such as code=404 stays readable, while code=AB12 is replaced. An empty
        // value gets the placeholder as well, so "token=," becomes "token=<redacted>,".
        if (IsMaskedValue(value) || (name == "code" && AllDigits(value))) out.append(value);
        else out.append("<redacted>");
        i = valueEnd;
    }
    return out;
}

bool IsBase64UrlChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool IsTokenChar(char c) { return IsBase64UrlChar(c) || c == '.' || c == '~' || c == '+' || c == '/' || c == '='; }

// Tokens are far longer; the word in prose ("bearer of") is followed by a short one.
constexpr std::size_t kMinBearerTokenLength = 8;

std::size_t TokenLengthAt(std::string_view text, std::size_t i) {
    std::size_t j = i;
    while (j < text.size() && IsTokenChar(text[j])) ++j;
    return j - i;
}

// "Bearer <token>" in any case: the token goes.
std::string RedactBearerTokens(std::string_view text) {
    constexpr std::string_view kBearer = "bearer";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The strict size comparison requires at least one character after the word.
        const bool atWord = (i == 0 || !IsWordChar(text[i - 1])) && text.size() - i > kBearer.size() &&
                            engine::EqualsIgnoreCase(text.substr(i, kBearer.size()), kBearer);
        std::size_t j = i + kBearer.size();
        if (atWord) {
            while (j < text.size() && IsSpace(text[j])) ++j;
        }
        const std::size_t tokenLength = atWord ? TokenLengthAt(text, j) : 0;
        // Both white space and a long enough token must follow the word. "Bearer <redacted>"
        // passes unchanged because '<' is not a token character, which makes the length 0.
        if (j == i + kBearer.size() || tokenLength < kMinBearerTokenLength) {
            out.push_back(text[i++]);
            continue;
        }
        out.append(text.substr(i, j - i)).append("<redacted>");
        i = j + tokenLength;
    }
    return out;
}

// The end of a JSON web token ("eyJ" header, payload and signature in base64url, joined by
// dots) starting at `i`, else npos.
std::size_t EndOfJwt(std::string_view text, std::size_t i) {
    // A match may not begin inside a longer base64url run, so the character before it is checked.
    if (!text.substr(i).starts_with("eyJ") || (i > 0 && IsBase64UrlChar(text[i - 1]))) return std::string_view::npos;
    std::size_t j = i;
    for (int part = 0; part < 3; ++part) {
        const std::size_t start = j;
        while (j < text.size() && IsBase64UrlChar(text[j])) ++j;
        // The last part may be empty, so an unsigned token ending in a dot still matches; the
        // first two parts must have content and a dot after them.
        if (part == 2) return j;
        if (j == start || j >= text.size() || text[j] != '.') return std::string_view::npos;
        ++j;
    }
    return j;
}

std::string RedactJwts(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t end = EndOfJwt(text, i); end != std::string_view::npos) {
            out.append("<redacted>");
            i = end;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

}  // namespace

std::string LogRedaction::RedactLogLine(std::string_view line) {
    // The placeholder one pass writes does not set off the next. The web-token pass catches tokens
    // that have neither a known name nor "Bearer" in front.
    return RedactJwts(RedactBearerTokens(RedactNamedValues(line)));
}

std::string LogRedaction::TrimForLog(std::string_view value) {
    if (value.empty()) return {};
    // UTF-8 text never has more UTF-16 units than bytes, so the cheap byte test spares short
    // values the count.
    if (value.size() <= MaxLogFieldLength || engine::Utf16Length(value) <= MaxLogFieldLength) return std::string(value);
    return engine::Utf16Prefix(value, MaxLogFieldLength) + "...<truncated>";
}

std::string LogRedaction::MaskMiddle(std::string_view value, int keepPrefixLength) {
    if (value.empty()) return "<empty>";
    // Negative prefixes are raised to 0 before the cast, which would otherwise turn them into huge
    // sizes.
    const std::size_t keep = static_cast<std::size_t>(std::max(0, keepPrefixLength));
    const std::size_t length = engine::Utf16Length(value);
    const std::string lengthText = std::to_string(length);
    if (length <= keep) return "<masked>(" + lengthText + ")";
    // For example, "abcdefghij" with a prefix of 6 gives "abcdef...(10)".
    return engine::Utf16Prefix(value, keep) + "...(" + lengthText + ")";
}

std::string LogRedaction::MaskHeaderValue(std::string_view name, std::string_view value) {
    // Tested before the names, so an empty Authorization header shows as "<empty>" and not as a
    // redacted token.
    if (value.empty()) return "<empty>";
    if (engine::EqualsIgnoreCase(name, "Authorization")) return "Bearer <redacted>";
    if (engine::EqualsIgnoreCase(name, "X-Sign")) return MaskMiddle(value, kSignatureKeepPrefix);
    return TrimForLog(value);
}

std::string LogRedaction::BuildHeaderSummary(const engine::OrderedMap<std::string, std::string>* headers) {
    if (!headers || headers->empty()) return "{}";
    std::string summary = "{";
    bool first = true;
    for (const auto& [name, value] : *headers) {
        if (!first) summary += ", ";
        first = false;
        summary.append(name).append("=").append(MaskHeaderValue(name, value));
    }
    summary += "}";
    // Values were trimmed one by one, but together they can still exceed the limit. This second
    // cut may drop the closing brace.
    return TrimForLog(summary);
}

std::string LogRedaction::SanitizeJson(std::string_view raw) {
    if (raw.empty()) return "<empty>";
    // The sanitizer applies the length limit itself, so its result needs no further trimming.
    std::optional<std::string> sanitized = SanitizeJsonForLog(raw, MaxLogFieldLength);
    return sanitized ? std::move(*sanitized) : UnparsedSummary(raw);
}

// Stricter than RedactNamedValues: it replaces every matched value, including numeric codes and
// values already masked, so code=200 becomes code=<redacted>.
std::string LogRedaction::RedactKeyValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t valueAt = ValueAfterName(text, i);
        if (valueAt == std::string_view::npos) {
            out.push_back(text[i++]);
            continue;
        }
        out.append(text.substr(i, valueAt - i)).append("<redacted>");
        i = EndOfValue(text, valueAt);
    }
    return out;
}

}  // namespace Kelvado::OnlineSdk
