/*
 * Checks text helpers that work on UTF-8: comparison, trimming, case mapping, splitting,
 * searching, cuts measured in UTF-16 units, and decoding. Three orders are kept apart: plain
 * bytes, an ignore-case order, and a culture order that falls back to bytes on a tie. Malformed
 * input does not fail; case mapping leaves such bytes alone, while DecodeUtf8 yields U+FFFD.
 */
#include "engine/util/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Strings, OrdinalComparisonIsByteOrder) {
    EXPECT_LT(engine::CompareOrdinal("A", "a"), 0);
    EXPECT_LT(engine::CompareOrdinal("Z", "a"), 0);
    EXPECT_GT(engine::CompareOrdinal("ab", "a"), 0);
    EXPECT_EQ(engine::CompareOrdinal("x", "x"), 0);
    EXPECT_FALSE(engine::EqualsOrdinal("Paid", "paid"));
}

TEST(Strings, IgnoreCaseFoldsSimpleLettersOnly) {
    EXPECT_TRUE(engine::EqualsIgnoreCase("PAID", "paid"));
    EXPECT_TRUE(engine::EqualsIgnoreCase("Content-Type", "content-type"));
    EXPECT_TRUE(engine::EqualsIgnoreCase("\xC3\x84rger", "\xC3\xA4RGER"));              // Ärger
    EXPECT_TRUE(engine::EqualsIgnoreCase("\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD0\xA0\xD0\x98"));  // При
    EXPECT_TRUE(engine::EqualsIgnoreCase("\xC5\x81\xC3\xB3""d\xC5\xBA", "\xC5\x82\xC3\x93""D\xC5\xB9"));  // Łódź
    // Folding maps one letter to one letter, so ß does not become SS.
    EXPECT_FALSE(engine::EqualsIgnoreCase("Stra\xC3\x9F" "e", "STRASSE"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("paid", "paid "));
    // Upper-case folding puts letters before "_", as an ordinal ignore-case comparison does.
    EXPECT_LT(engine::CompareIgnoreCase("a", "_"), 0);
    EXPECT_EQ(engine::CompareIgnoreCase("abc", "ABC"), 0);
}

TEST(Strings, CultureCompareIsCaseInsensitiveThenOrdinal) {
    // In the input b comes before B but A before a, so a stable sort alone could not give capitals
    // first in both pairs. Unlike CompareIgnoreCase, this order puts the underscore before
    // letters.
    std::vector<std::string> keys = {"b", "A", "a", "_x", "B", "ab", "Aa"};
    std::stable_sort(keys.begin(), keys.end(), engine::CultureLess{});
    EXPECT_EQ(keys, (std::vector<std::string>{"_x", "A", "a", "Aa", "ab", "B", "b"}));
}

TEST(Strings, TrimRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(engine::Trim(" \t\r\n code \n"), "code");
    EXPECT_EQ(engine::Trim("\xC2\xA0" "A1B2\xE3\x80\x80\xE2\x80\x89"), "A1B2");  // U+00A0, U+3000, U+2009
    EXPECT_EQ(engine::Trim("a \xC2\xA0 b"), "a \xC2\xA0 b");
    EXPECT_EQ(engine::TrimStart("  a  "), "a  ");
    EXPECT_EQ(engine::TrimEnd("  a  "), "  a");
    EXPECT_EQ(engine::Trim("   "), "");
    EXPECT_EQ(engine::Trim("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // U+200B is not white space
    EXPECT_TRUE(engine::IsNullOrWhiteSpace("\xE2\x80\x83 \t"));
    // An empty optional counts as null.
    EXPECT_TRUE(engine::IsNullOrWhiteSpace(std::optional<std::string>()));
    EXPECT_FALSE(engine::IsNullOrWhiteSpace(std::string(" x ")));
    EXPECT_TRUE(engine::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(engine::IsNullOrEmpty(std::optional<std::string>(" ")));
}

TEST(Strings, InvariantCaseMapping) {
    EXPECT_EQ(engine::ToLowerInvariant("Heading1 \xC3\x80\xC3\x89"), "heading1 \xC3\xA0\xC3\xA9");
    // ÿ is U+00FF and its capital is U+0178, outside the Latin-1 block.
    EXPECT_EQ(engine::ToUpperInvariant("list_item \xC3\xBF"), "LIST_ITEM \xC5\xB8");
    // Malformed bytes pass through unchanged.
    EXPECT_EQ(engine::ToLowerInvariant("A\xFF" "B"), "a\xFF" "b");
}

TEST(Strings, SplitReplaceAndAffixes) {
    // A separator at the end leaves a last empty piece, and empty text gives one empty piece
    // rather than none.
    EXPECT_EQ(engine::Split("a\n\nb\n\n", "\n\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(engine::Split("a\n\nb\n\n", "\n\n", engine::SplitOptions::RemoveEmpty),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine::Split("", ","), (std::vector<std::string>{""}));
    // Matching goes from left to right without overlap: the first two letters become b and the
    // third stays.
    EXPECT_EQ(engine::ReplaceAll("aaa", "aa", "b"), "ba");
    // Inserted text is not searched again, otherwise the ampersand in the replacement would be
    // replaced without end.
    EXPECT_EQ(engine::ReplaceAll("a&b&c", "&", "&amp;"), "a&amp;b&amp;c");
    EXPECT_EQ(engine::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_TRUE(engine::StartsWithIgnoreCase("Bearer abc", "bearer "));
    EXPECT_FALSE(engine::StartsWithIgnoreCase("Bear", "bearer"));
    EXPECT_TRUE(engine::EndsWithIgnoreCase("photo.PNG", ".png"));
    // The suffix is longer than the text, which must give false rather than read before its start.
    EXPECT_FALSE(engine::EndsWithIgnoreCase("png", ".png"));
    EXPECT_TRUE(engine::EndsWithIgnoreCase("x\xC3\x84", "\xC3\xA4"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("terms_NOT_accepted!", "not_accepted"));
    EXPECT_FALSE(engine::ContainsIgnoreCase("abc", "abd"));
    EXPECT_TRUE(engine::StartsWith("abc", "ab"));
    EXPECT_TRUE(engine::EndsWith("abc", "bc"));
}

TEST(Strings, Utf16LengthsAndCutsNeverSplitACodePoint) {
    // In UTF-16 units this is 1 + 1 + 2 + 1 = 5, because the emoji needs a surrogate pair.
    const std::string text = "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b";  // a € 😀 b
    EXPECT_EQ(engine::Utf16Length(""), 0u);
    EXPECT_EQ(engine::Utf16Length(text), 5u);
    EXPECT_EQ(engine::Utf16Length("\xFF\xFE"), 2u);
    EXPECT_EQ(engine::Utf16Prefix(text, 0), "");
    EXPECT_EQ(engine::Utf16Prefix(text, 2), "a\xE2\x82\xAC");
    EXPECT_EQ(engine::Utf16Prefix(text, 3), "a\xE2\x82\xAC");  // the pair does not fit
    EXPECT_EQ(engine::Utf16Prefix(text, 4), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(engine::Utf16Prefix(text, 99), text);
    EXPECT_EQ(engine::Utf16Suffix(text, 1), "b");
    // Two units from the end would cut the pair in half, so the result is one unit shorter than
    // asked.
    EXPECT_EQ(engine::Utf16Suffix(text, 2), "b");
    EXPECT_EQ(engine::Utf16Suffix(text, 3), "\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(engine::Utf16Suffix(text, 99), text);
}

TEST(Strings, Utf8DecodingReplacesMalformedSequences) {
    std::size_t pos = 0;
    // C0 AF is a two-byte spelling of the slash, 0x2F. Just the lead byte is consumed, so decoding
    // goes on at AF.
    const std::string overlong = "\xC0\xAF";
    EXPECT_EQ(engine::DecodeUtf8(overlong, pos), U'\uFFFD');
    EXPECT_EQ(pos, 1u);
    const std::string truncated = "\xE2\x82";
    pos = 0;
    EXPECT_EQ(engine::DecodeUtf8(truncated, pos), U'\uFFFD');
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    const std::string surrogate = "\xED\xA0\x80";
    pos = 0;
    EXPECT_EQ(engine::DecodeUtf8(surrogate, pos), U'\uFFFD');
    std::string out;
    engine::AppendUtf8(out, U'\U0001F600');
    engine::AppendUtf8(out, U'\u00E9');
    EXPECT_EQ(out, "\xF0\x9F\x98\x80\xC3\xA9");
}

}  // namespace
