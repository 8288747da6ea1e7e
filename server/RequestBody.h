#pragma once
// Readers for the members of a JSON request body, with the business error for a member that
// is missing or of the wrong type.

#include "server/ApiResult.h"

#include <optional>
#include <string>

namespace kelvado::server {

enum class Presence { Required, Optional };

// nullopt on success; otherwise the error to answer. A JSON null counts as missing.
std::optional<ApiResponse> ReadStringMember(const nlohmann::json& body, const char* name, std::string& out,
                                            Presence presence);
std::optional<ApiResponse> ReadBoolMember(const nlohmann::json& body, const char* name, bool& out);

// ISO 8601 UTC text of Unix seconds ("2025-01-31T12:00:00Z").
std::string FormatUtc(std::int64_t unixSeconds);

}  // namespace kelvado::server
