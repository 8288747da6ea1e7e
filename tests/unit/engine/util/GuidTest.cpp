/*
 * Checks the form and uniqueness of generated ids and the length of random byte strings, including
 * zero.
 */
#include "engine/util/Guid.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/util/SecureRandom.h"

namespace {

TEST(NewGuidN, Is32LowerCaseHexDigitsOfAVersion4Guid) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = engine::NewGuidN();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        // Without hyphens, digit 12 is the version and digit 16 holds the variant, whose top bits
        // 10 allow 8, 9, a or b.
        EXPECT_EQ(id[12], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(SecureRandomBytes, GivesTheRequestedCountOfUnpredictableBytes) {
    EXPECT_TRUE(engine::SecureRandomBytes(0).empty());
    auto a = engine::SecureRandomBytes(24);
    auto b = engine::SecureRandomBytes(24);
    EXPECT_EQ(a.size(), 24u);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine::SecureRandomBytes(100000).size(), 100000u);
}

}  // namespace
