/*
 * Checks how a raw request target becomes a path and query parameters, how headers are looked up,
 * and how text from a request is escaped before it reaches a log line.
 */
#include "server/HttpRequest.h"
#include "server/ServerLog.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

TEST(HttpRequestTest, TargetsSplitIntoTheRawPathTheDecodedPathAndTheQuery) {
    struct Case {
        std::string target, rawPath, path, key;
    };
    // Parameters are split before decoding, so %26 and %3D stay inside the value. The raw path
    // keeps %2F while the decoded path gets a slash, the first of repeated keys wins, and broken
    // escapes such as %zz stay as written.
    const Case cases[] = {
        {"/api/v1/gamedata/load?key=a.b", "/api/v1/gamedata/load", "/api/v1/gamedata/load", "a.b"},
        {"/x%2Fy?key=player%20data%26x%3D1", "/x%2Fy", "/x/y", "player data&x=1"},
        {"/p?key=a+b&key=second", "/p", "/p", "a b"},
        {"/p?other=1&&key", "/p", "/p", ""},
        {"/bad%zz%4?key=%", "/bad%zz%4", "/bad%zz%4", "%"},
        {"/%0A%00", "/%0A%00", std::string("/\n\0", 3), ""},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        SetTarget(request, c.target);
        EXPECT_EQ(request.rawPath, c.rawPath) << c.target;
        EXPECT_EQ(request.path, c.path) << c.target;
        EXPECT_EQ(request.Param("key"), c.key) << c.target;
    }
}

TEST(HttpRequestTest, HeadersAreFoundIgnoringCase) {
    HttpRequest request;
    request.headers = {{"X-App-Id", "first"}, {"x-app-id", "second"}};
    // Of two headers that differ only in case, the first one is returned.
    EXPECT_EQ(request.Header("x-APP-id"), "first");
    EXPECT_EQ(request.Header("Authorization"), "");
}

TEST(ServerLogTest, EscapedTextStaysOnePrintableLine) {
    EXPECT_EQ(EscapeLogText("plain /path?x=1"), "plain /path?x=1");
    // The explicit length of 11 is needed because the text holds a NUL byte, which would otherwise
    // end it.
    EXPECT_EQ(EscapeLogText(std::string("a\nb\x1b[2J\0\\\xc3\xa9", 11)), "a\\x0ab\\x1b[2J\\x00\\\\\\xc3\\xa9");
}

TEST(ServerLogTest, RequestLinesAreJsonWithEveryByteOutsideAsciiEscaped) {
    std::string line;
    ServerLog log([&line](const std::string& l) { line = l; });
    // The empty user is logged as null, and time 0 gives the 1970 date.
    log.Request({"GET", std::string("/a\"\\\n\x7f\xff", 7), 404, 404, 1.5, "", 0});
    EXPECT_EQ(line, R"({"time":"1970-01-01T00:00:00Z","method":"GET","path":"/a\"\\\u000a\u007f\u00ff",)"
                    R"("status":404,"code":404,"duration_ms":1.50,"user":null})");
}

}  // namespace
}  // namespace kelvado::server
