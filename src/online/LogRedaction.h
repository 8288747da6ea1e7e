#pragma once
// Shortening and masking of what the game-server API writes to the engine log. Secrets never
// reach a log line whole: the bearer token is replaced, the signature keeps 6 characters, the
// members of JSON bodies that carry credentials (ID tokens, tokens, purchase tokens, nonces)
// keep 8, and gift codes none. Lengths count UTF-16 code units; cuts never split a character.

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/util/OrderedMap.h"

namespace Kelvado::OnlineSdk {

class LogRedaction {
public:
    // Characters kept of any one logged field.
    static constexpr std::size_t MaxLogFieldLength = 1200;
    // Characters shown of a body that is not JSON.
    static constexpr std::size_t UnparsedPreviewLength = 24;

    // "" for empty; the first 1200 characters plus "...<truncated>" for a longer value.
    static std::string TrimForLog(std::string_view value);
    // "<empty>" for empty; "<masked>(length)" for a value no longer than the prefix (it would
    // otherwise print whole); else the first `keepPrefixLength` characters, "...(length)".
    static std::string MaskMiddle(std::string_view value, int keepPrefixLength);
    static std::string MaskHeaderValue(std::string_view name, std::string_view value);
    // "{name=masked value, ...}" in header order; "{}" for none.
    static std::string BuildHeaderSummary(const engine::OrderedMap<std::string, std::string>* headers);
    // The body as compact JSON with credential members masked, trimmed; "<empty>" for an
    // empty body. A body that is not JSON shows only its length and a short redacted preview.
    static std::string SanitizeJson(std::string_view raw);
    // Replaces the values after credential names ("token": "...", nonce=...) in free text.
    static std::string RedactKeyValues(std::string_view text);
    // A whole log line as the log file stores it: credential values after their names (left as
    // they are when already masked, and a numeric `code`), the token after "Bearer" and anything
    // shaped like a JSON web token become "<redacted>". Lines the API layer formed, already
    // masked, pass unchanged.
    static std::string RedactLogLine(std::string_view line);
};

// The log file's redactor: RedactLogLine for every line. The game installs it at start-up.
class LogLineRedactor : public engine::ILogRedactor {
public:
    std::string Redact(std::string_view message) const override { return LogRedaction::RedactLogLine(message); }
};

}  // namespace Kelvado::OnlineSdk
