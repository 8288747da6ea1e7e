/*
 * Checks the standard and URL-safe Base64 codecs against fixed vectors, malformed text and round
 * trips. The encoders return text, while the decoders return an optional that is empty when the
 * input is refused. The URL decoder tolerates padding, but the canonical one refuses it, along
 * with spare bits that are not zero.
 */
#include "engine/util/Base64.h"

#include <gtest/gtest.h>

namespace {

struct Vector {
    const char* bytes;
    const char* encoded;
};

// RFC 4648 section 10.
const Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    for (const auto& v : kRfcVectors) {
        EXPECT_EQ(engine::Base64Encode(v.bytes), v.encoded);
        EXPECT_EQ(engine::Base64Decode(v.encoded), v.bytes) << v.encoded;
    }
}

TEST(Base64, UrlFormReplacesSymbolsAndDropsPadding) {
    const std::string bytes("\xFB\xFF\xBF", 3);  // "+/+/" in the standard alphabet
    EXPECT_EQ(engine::Base64Encode(bytes), "+/+/");
    EXPECT_EQ(engine::Base64UrlEncode(bytes), "-_-_");
    EXPECT_EQ(engine::Base64UrlEncode("f"), "Zg");
    EXPECT_EQ(engine::Base64UrlEncode("fooba"), "Zm9vYmE");
    EXPECT_EQ(engine::Base64UrlDecode("-_-_"), bytes);
    EXPECT_EQ(engine::Base64UrlDecode("Zg"), "f");
    EXPECT_EQ(engine::Base64UrlDecode("Zg=="), "f");
    for (const auto& v : kRfcVectors) {
        EXPECT_EQ(engine::Base64UrlDecode(engine::Base64UrlEncode(v.bytes)), v.bytes);
    }
}

TEST(Base64, Nonce24BytesGives32UrlCharacters) {
    // 24 bytes make 8 groups of 3, and each group gives 4 characters, so the 32 need no padding.
    std::string bytes(24, '\xAB');
    EXPECT_EQ(engine::Base64UrlEncode(bytes).size(), 32u);
}

TEST(Base64, RejectsMalformedText) {
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm9vY", "Zm 9v", "-_8="}) {
        EXPECT_FALSE(engine::Base64Decode(bad).has_value()) << bad;
    }
    for (const char* bad : {"Zm9vY", "+/8", "Zg=A"}) {
        EXPECT_FALSE(engine::Base64UrlDecode(bad).has_value()) << bad;
    }
}

TEST(Base64, CanonicalUrlFormRoundTripsEveryLengthAndAcceptsOneTextPerValue) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
        auto decoded = engine::Base64UrlDecodeCanonical(engine::Base64UrlEncode(bytes));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
        // Appending after the check lets the first pass cover empty input. The cast keeps the low
        // 8 bits, so 250 is followed by 287 - 256 = 31.
        bytes += static_cast<char>(i * 37 + 250);
    }
    // The last character holds 4 data bits and 2 spare bits: 8 is 111100, while 9 is 111101 and so
    // sets a spare bit.
    EXPECT_EQ(engine::Base64UrlEncode("\xfb\xff"), "-_8");
    for (const char* bad : {"ab=c", "Zg==", "ab+c", "abcde", "-_9"}) {
        EXPECT_FALSE(engine::Base64UrlDecodeCanonical(bad).has_value()) << bad;
    }
}

}  // namespace
