#pragma once
// Readers for the members of a JSON request body, with the business error for a member that
// is missing or of the wrong type.

#include "server/ApiResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvado::server {

// The body of a POST: one JSON object and nothing after it but white space. A NUL byte is
// refused wherever it stands, since the JSON parser would take it for the end of the text.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text);

enum class Presence { Required, Optional };

// nullopt on success; otherwise the error to answer. A JSON null counts as missing.
std::optional<ApiResponse> ReadStringMember(const nlohmann::json& body, const char* name, std::string& out,
                                            Presence presence);
std::optional<ApiResponse> ReadBoolMember(const nlohmann::json& body, const char* name, bool& out);

// ISO 8601 UTC text of Unix seconds ("2025-01-31T12:00:00Z").
std::string FormatUtc(std::int64_t unixSeconds);

}  // namespace kelvado::server
