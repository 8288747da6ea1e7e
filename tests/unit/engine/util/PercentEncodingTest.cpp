/*
 * Checks percent-encoding of query values byte by byte and its strict reversal, where a broken
 * escape gives an empty optional.
 */
#include "engine/util/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(engine::PercentEncode("AZaz09-._~"), "AZaz09-._~");
    // Reserved characters of RFC 3986 section 2.2 are all escaped in a query value.
    EXPECT_EQ(engine::PercentEncode(":/?#[]@!$&'()*+,;="), "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D");
    EXPECT_EQ(engine::PercentEncode("order no&x=1"), "order%20no%26x%3D1");
    // The percent sign itself must be escaped, or decoding would take it for the start of an
    // escape.
    EXPECT_EQ(engine::PercentEncode("%"), "%25");
}

TEST(PercentEncode, EscapesEachUtf8ByteInUpperCaseHex) {
    // RFC 3986 section 2.5: "À" (U+00C0) is the octets C3 80.
    EXPECT_EQ(engine::PercentEncode("\xC3\x80"), "%C3%80");
    EXPECT_EQ(engine::PercentEncode("zh-\xE4\xB8\xAD"), "zh-%E4%B8%AD");
    // The length is given because the text starts with a zero byte, which would end a C string.
    EXPECT_EQ(engine::PercentEncode(std::string_view("\0\x7F", 2)), "%00%7F");
}

TEST(PercentDecode, ReversesEncodingAndRejectsBadEscapes) {
    EXPECT_EQ(engine::PercentDecode("%C3%80%20a"), "\xC3\x80 a");
    EXPECT_EQ(engine::PercentDecode("%c3%80"), "\xC3\x80");
    // A plus sign stays as it is; it does not stand for a space.
    EXPECT_EQ(engine::PercentDecode("a+b"), "a+b");
    const std::string text = "key=v\xC3\xA9 & ~";
    EXPECT_EQ(engine::PercentDecode(engine::PercentEncode(text)), text);
    for (const char* bad : {"%", "%2", "%zz", "a%G0", "%%"}) {
        EXPECT_FALSE(engine::PercentDecode(bad).has_value()) << bad;
    }
}

}  // namespace
