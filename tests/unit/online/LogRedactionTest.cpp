#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <stdlib.h>

#include "engine/json/Value.h"
#include "src/online/LogRedaction.h"

using Kelvado::OnlineSdk::LogRedaction;

TEST(LogRedaction, TrimForLogKeeps1200Utf16Units) {
    EXPECT_EQ(LogRedaction::TrimForLog(""), "");
    EXPECT_EQ(LogRedaction::TrimForLog(std::string(1200, 'a')), std::string(1200, 'a'));
    EXPECT_EQ(LogRedaction::TrimForLog(std::string(1201, 'a')), std::string(1200, 'a') + "...<truncated>");
    // 600 two-byte characters are 600 units, not 1200 bytes' worth.
    std::string accents;
    for (int i = 0; i < 1200; ++i) accents += "é";
    EXPECT_EQ(LogRedaction::TrimForLog(accents), accents);
    // A character outside the BMP takes two units and is never cut in half.
    std::string emoji = std::string(1199, 'a') + "\U0001F600";
    EXPECT_EQ(LogRedaction::TrimForLog(emoji), std::string(1199, 'a') + "...<truncated>");
}

TEST(LogRedaction, MaskMiddleNeverShowsAWholeValue) {
    struct Case {
        std::string value;
        int keep;
        std::string expected;
    } cases[] = {
        {"", 6, "<empty>"},
        {"abcdef", 6, "<masked>(6)"},
        {"abcdefg", 6, "abcdef...(7)"},
        {"0123456789abcdef0123456789abcdef", 6, "012345...(32)"},
        {"abc", 0, "...(3)"},
        {"abc", -4, "...(3)"},
        {"ab", 8, "<masked>(2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::MaskMiddle(c.value, c.keep), c.expected) << c.value;
}

TEST(LogRedaction, HeaderValuesAreMaskedByName) {
    struct Case {
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Authorization", "Bearer eyJ.secret.sig", "Bearer <redacted>"},
        {"authorization", "Bearer x", "Bearer <redacted>"},
        {"X-Sign", "0123456789abcdef0123456789abcdef", "012345...(32)"},
        {"x-sign", "0123456789abcdef0123456789abcdef", "012345...(32)"},
        {"X-App-Id", "kelvado", "kelvado"},
        {"X-Timestamp", "", "<empty>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::MaskHeaderValue(c.name, c.value), c.expected) << c.name;
}

TEST(LogRedaction, HeaderSummaryFollowsHeaderOrder) {
    engine::OrderedMap<std::string, std::string> headers;
    EXPECT_EQ(LogRedaction::BuildHeaderSummary(nullptr), "{}");
    EXPECT_EQ(LogRedaction::BuildHeaderSummary(&headers), "{}");
    headers.InsertOrAssign("X-App-Id", "app");
    headers.InsertOrAssign("X-Sign", "0123456789abcdef0123456789abcdef");
    headers.InsertOrAssign("Authorization", "Bearer tok");
    EXPECT_EQ(LogRedaction::BuildHeaderSummary(&headers),
              "{X-App-Id=app, X-Sign=012345...(32), Authorization=Bearer <redacted>}");
}

TEST(LogRedaction, SanitizeJsonMasksCredentialMembersAnywhere) {
    struct Case {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"", "<empty>"},
        {R"j({"id_token":"","nonce":null,"display_name":"Ada"})j",
         R"j({"id_token":"<empty>","nonce":"<empty>","display_name":"Ada"})j"},
        {R"j({"ID_TOKEN":"eyJhbGciOiJIUzI1NiJ9.payload.sig","Nonce":"0123456789"})j",
         R"j({"ID_TOKEN":"eyJhbGci...(32)","Nonce":"01234567...(10)"})j"},
        {R"j({"code":0,"message":"ok","data":{"token":"abcdefghijkl","user_id":"u_1"}})j",
         R"j({"code":0,"message":"ok","data":{"token":"abcdefgh...(12)","user_id":"u_1"}})j"},
        {R"j({"code":"SPRING25"})j", R"j({"code":"<masked>(8)"})j"},
        {R"j({"code":"SPRING2025GIFT"})j", R"j({"code":"<masked>(14)"})j"},
        {R"j([{"purchase_token":"short"},{"items":[{"token":{"a":1}}]}])j",
         R"j([{"purchase_token":"<masked>(5)"},{"items":[{"token":"<masked>(7)"}]}])j"},
        {R"j({"token":12345678901})j", R"j({"token":"12345678...(11)"})j"},
        {"null", "null"},
        {R"j(  {"a" : 1}  )j", R"j({"a":1})j"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::SanitizeJson(c.raw), c.expected) << c.raw;
}

TEST(LogRedaction, SanitizedBodiesAreTrimmedAfterMasking) {
    std::string body = R"({"value":")" + std::string(1500, 'x') + R"("})";
    std::string logged = LogRedaction::SanitizeJson(body);
    EXPECT_EQ(logged, body.substr(0, 1200) + "...<truncated>");
}

TEST(LogRedaction, NonJsonBodiesShowOnlyLengthAndARedactedPreview) {
    struct Case {
        std::string raw;
        std::string expected;
    } cases[] = {
        {"<html>502 Bad Gateway</html>", "<non-json length=28> <html>502 Bad Gateway</h..."},
        {"token=abcdefghijklmnop&x=1", "<non-json length=26> token=<redacted>&x=1"},
        {R"({"purchase_token": "abcdefghijklmnopqrstuvwxyz)", "<non-json length=46> {\"purchase_token\": <reda..."},
        {"nonce : 12345 tokenizer=ok", "<non-json length=26> nonce : <redacted> token..."},
        {"short", "<non-json length=5> short"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::SanitizeJson(c.raw), c.expected) << c.raw;
}

TEST(LogRedaction, KeyValueRedactionCoversEveryCredentialName) {
    EXPECT_EQ(LogRedaction::RedactKeyValues(R"(id_token='a b' Token: x, code=ABC; NONCE="q\"r" other=1)"),
              R"(id_token=<redacted> Token: <redacted>, code=<redacted>; NONCE=<redacted> other=1)");
    EXPECT_EQ(LogRedaction::RedactKeyValues("mytoken=1 token_type=2 tokens"), "mytoken=1 token_type=2 tokens");
}

// The log file's rules: a credential that reached a line in clear is replaced; a line the API
// layer already masked, or one without credentials, is stored exactly as stderr shows it.
TEST(LogRedaction, LogLinesLoseEveryCredentialShownInClear) {
    const std::string jwt = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl";
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"Authorization: Bearer abc.DEF-123_~+/=", "Authorization: Bearer <redacted>"},
        {"headers {authorization=bearer  tok3n-12, X-Id=1}", "headers {authorization=bearer  <redacted>, X-Id=1}"},
        {R"(login body {"id_token":")" + jwt + R"(","x":1})", R"(login body {"id_token":<redacted>,"x":1})"},
        {"id_token=" + jwt + "&state=1", "id_token=<redacted>&state=1"},
        {"Google sign-in gave " + jwt + ".", "Google sign-in gave <redacted>."},
        {"nonce: q9q9q9 code=ABCD-1234 code=200", "nonce: <redacted> code=<redacted> code=200"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::RedactLogLine(c.line), c.expected) << c.line;

    const std::string unchanged[] = {
        "Request POST /v1/login headers={Authorization=Bearer <redacted>, X-Sign=abcdef...(64)} body=" +
            LogRedaction::SanitizeJson(R"({"id_token":")" + jwt + R"(","nonce":"n0nce-value-long","code":"GIFT"})"),
        LogRedaction::SanitizeJson(R"({"token":"short"})"),
        "Level 12 loaded: 5 boxes, bearer of good news, tokens=3, eyJ alone, code=1003",
        "CurrentLevel.json is unreadable: parse error at byte 7",
    };
    for (const std::string& line : unchanged) EXPECT_EQ(LogRedaction::RedactLogLine(line), line);
}

// What the game's log file finally holds, through the sink the platform services install.
TEST(LogRedaction, TheLogFileGetsNoTokenInClear) {
    char pattern[] = "/tmp/kelvado-logfile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/kelvado-puzzle.log";
    {
        engine::FileLogOptions options;
        options.redactor = std::make_shared<Kelvado::OnlineSdk::LogLineRedactor>();
        auto sink = std::make_shared<engine::FileLogSink>(path, options);
        engine::Log::AddSink(sink);
        engine::Log::Warning("retrying with Authorization: Bearer sk_live_0123456789");
        engine::Log::Info(R"(sign-in payload {"id_token":"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln"})");
        engine::Log::RemoveSink(sink);
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(text, "[Warning] retrying with Authorization: Bearer <redacted>\n"
                    "[Info] sign-in payload {\"id_token\":<redacted>}\n");
}

// The log sanitizer decides on its own what is JSON; it must agree with the JSON reader.
TEST(LogRedaction, SanitizerAcceptsExactlyWhatTheJsonReaderAccepts) {
    const std::string deep(300, '[');
    const char* bodies[] = {
        R"({"a":[1,-2.5e+3,0,true,false,null,"x"],"b":{}})",
        R"("just a string")",
        "42",
        R"({"s":"\u00e9\ud83d\ude00\n\"\\\/"})",
        R"({"a":1,})",
        R"({"a" 1})",
        R"([1 2])",
        "01",
        "1.",
        "-",
        "tru",
        R"({"a":1} trailing)",
        "\"bad \\x escape\"",
        "\"lone \\udc00 surrogate\"",
        "\"raw\tcontrol\"",
        "\"bad utf8 \xC3\x28\"",
        "\"overlong \xC0\xAF\"",
        "{\"unterminated\":\"abc",
    };
    for (const char* body : bodies) {
        const bool reader = engine::json::ParseValue(body).ok();
        const bool sanitizer = LogRedaction::SanitizeJson(body).rfind("<non-json", 0) != 0;
        EXPECT_EQ(sanitizer, reader) << body;
    }
    EXPECT_EQ(LogRedaction::SanitizeJson(deep + std::string(300, ']')).rfind("<non-json", 0), 0u);
}

TEST(LogRedaction, MaskedStringsAreDecodedBeforeMaskingAndWrittenEscaped) {
    EXPECT_EQ(LogRedaction::SanitizeJson(R"({"token":"\u0041\"BCDEFGHIJ"})"), R"j({"token":"A\"BCDEFG...(11)"})j");
    // Everything else keeps its written form.
    EXPECT_EQ(LogRedaction::SanitizeJson("{ \"name\" : \"caf\\u00e9\" ,\n \"n\": 1.50 }"), R"({"name":"caf\u00e9","n":1.50})");
}
