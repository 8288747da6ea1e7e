/*
 * Splits a request target into path and query, decodes them, and looks up headers and parameters
 * by name. SetTarget cuts at '?', '&' and '=' before decoding, so an escaped separator stays part
 * of its value.
 */
#include "server/HttpRequest.h"

#include "engine/util/Strings.h"

namespace kelvado::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, 'A', while in "a%4" the '%' is
        // kept and the text goes on unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

// For example, "/a%20b?x=1&&y" gives rawPath "/a%20b", path "/a b" and the params x = "1" and y =
// "". The empty pair between the ampersands is skipped.
void SetTarget(HttpRequest& request, std::string_view target) {
    const std::size_t question = target.find('?');
    request.rawPath = std::string(target.substr(0, question));
    // A '+' means a space only in the query; in a path it stays a plus.
    request.path = PercentDecode(request.rawPath, false);
    request.params.clear();
    if (question == std::string_view::npos) return;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        request.params.emplace_back(PercentDecode(pair.substr(0, eq), true),
                                    eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true));
    }
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (engine::EqualsIgnoreCase(key, name)) return value;
    return {};
}

std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params)
        if (key == name) return value;
    return {};
}

}  // namespace kelvado::server
