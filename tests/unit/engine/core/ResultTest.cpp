/*
 * Checks that Result and Status test as true on success and otherwise carry an error text, which
 * is empty on success.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Returns a move-only type, so Result has to work without copying. Half(8) holds 4 and Half(3)
// holds the error "3 is odd".
engine::Result<std::unique_ptr<int>> Half(int n) {
    if (n % 2 != 0) return engine::Error(std::to_string(n) + " is odd");
    return std::make_unique<int>(n / 2);
}

TEST(Result, HoldsAValueOrTheReasonItFailed) {
    engine::Result<std::unique_ptr<int>> half = Half(8);
    ASSERT_TRUE(half) << half.error();
    // The first star reaches the unique_ptr, the second the int.
    EXPECT_EQ(**half, 4);
    EXPECT_EQ(half.error(), "");
    std::unique_ptr<int> taken = std::move(half).value();  // move-only values move out
    EXPECT_EQ(*taken, 4);

    engine::Result<std::unique_ptr<int>> odd = Half(3);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.error(), "3 is odd");
}

TEST(Result, StatusIsOkOrAnError) {
    engine::Status ok = engine::Ok();
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.error(), "");
    engine::Status failed = engine::Error("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");
}

}  // namespace
