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

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsBareValue(char c) {
    return IsSpace(c) || c == ',' || c == '&' || c == ';' || c == '}' || c == ']' || c == '"' || c == '\'';
}

// At `i`, a credential name followed by ":" or "=": the position of its value, else npos.
std::size_t ValueAfterName(std::string_view text, std::size_t i) {
    if (i > 0 && IsWordChar(text[i - 1])) return std::string_view::npos;
    for (std::string_view name : kMaskedNames) {
        if (text.size() - i < name.size() || !engine::EqualsIgnoreCase(text.substr(i, name.size()), name)) continue;
        std::size_t j = i + name.size();
        if (j < text.size() && IsWordChar(text[j])) continue;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        while (j < text.size() && IsSpace(text[j])) ++j;
        if (j >= text.size() || (text[j] != ':' && text[j] != '=')) continue;
        ++j;
        while (j < text.size() && IsSpace(text[j])) ++j;
        return j;
    }
    return std::string_view::npos;
}

std::size_t EndOfValue(std::string_view text, std::size_t start) {
    if (start < text.size() && (text[start] == '"' || text[start] == '\'')) {
        const char quote = text[start];
        for (std::size_t k = start + 1; k < text.size(); ++k) {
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
    std::string redacted = LogRedaction::RedactKeyValues(raw);
    std::string preview = engine::Utf16Prefix(redacted, LogRedaction::UnparsedPreviewLength);
    const bool cut = preview.size() < redacted.size();
    return "<non-json length=" + std::to_string(engine::Utf16Length(raw)) + "> " + preview + (cut ? "..." : "");
}

}  // namespace

std::string LogRedaction::TrimForLog(std::string_view value) {
    if (value.empty()) return {};
    if (value.size() <= MaxLogFieldLength || engine::Utf16Length(value) <= MaxLogFieldLength) return std::string(value);
    return engine::Utf16Prefix(value, MaxLogFieldLength) + "...<truncated>";
}

std::string LogRedaction::MaskMiddle(std::string_view value, int keepPrefixLength) {
    if (value.empty()) return "<empty>";
    const std::size_t keep = static_cast<std::size_t>(std::max(0, keepPrefixLength));
    const std::size_t length = engine::Utf16Length(value);
    const std::string lengthText = std::to_string(length);
    if (length <= keep) return "<masked>(" + lengthText + ")";
    return engine::Utf16Prefix(value, keep) + "...(" + lengthText + ")";
}

std::string LogRedaction::MaskHeaderValue(std::string_view name, std::string_view value) {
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
    return TrimForLog(summary);
}

std::string LogRedaction::SanitizeJson(std::string_view raw) {
    if (raw.empty()) return "<empty>";
    std::optional<std::string> sanitized = SanitizeJsonForLog(raw, MaxLogFieldLength);
    return sanitized ? std::move(*sanitized) : UnparsedSummary(raw);
}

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
