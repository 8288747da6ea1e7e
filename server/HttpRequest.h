#pragma once
// One HTTP request as the game server's handlers see it, independent of the HTTP engine that
// read it: the method, the target as received, the decoded path and query, headers and body.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvado::server {

struct HttpRequest {
    std::string method;
    std::string rawPath;  // the target before any '?', exactly as received: what the log shows
    std::string path;     // rawPath percent-decoded: what the routes match
    std::vector<std::pair<std::string, std::string>> params;   // the query, decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;

    // The first header of that name, ignoring case; empty when absent.
    std::string Header(std::string_view name) const;
    // The first query parameter of that name; empty when absent.
    std::string Param(std::string_view name) const;
};

// Splits a request target into rawPath, path and params.
void SetTarget(HttpRequest& request, std::string_view target);

// "%41" and, where `plusIsSpace`, "+" decoded; a malformed escape is kept as it is.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

}  // namespace kelvado::server
