/*
 * Parses a JSON request body, reads typed members from it and formats times. The readers either
 * fill `out` or return the error to answer, so a caller can stop at the first one that is set.
 */
#include "server/RequestBody.h"

#include <ctime>

namespace kelvado::server {

std::optional<nlohmann::json> ParseJsonObject(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::optional<ApiResponse> ReadStringMember(const nlohmann::json& body, const char* name, std::string& out,
                                            Presence presence) {
    auto it = body.find(name);
    // An empty string counts as missing too. When the member is optional, `out` is cleared so that
    // no earlier value survives.
    if (it == body.end() || it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())) {
        if (presence == Presence::Required)
            return BusinessError(ErrorCode::InvalidRequest, std::string("invalid_request: ") + name + " is required");
        out.clear();
        return std::nullopt;
    }
    if (!it->is_string())
        return BusinessError(ErrorCode::InvalidRequest, std::string("invalid_request: ") + name + " must be a string");
    out = it->get<std::string>();
    return std::nullopt;
}

// Absent and null both read as false; 1 or "true" is refused, not converted.
std::optional<ApiResponse> ReadBoolMember(const nlohmann::json& body, const char* name, bool& out) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        out = false;
        return std::nullopt;
    }
    if (!it->is_boolean())
        return BusinessError(ErrorCode::InvalidRequest, std::string("invalid_request: ") + name + " must be a boolean");
    out = it->get<bool>();
    return std::nullopt;
}

std::string FormatUtc(std::int64_t unixSeconds) {
    const std::time_t time = std::time_t(unixSeconds);
    // gmtime_r fills this local value and no shared buffer. A four-digit year gives 20 characters
    // plus the terminator, which fit in `text`.
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace kelvado::server
