/*
 * Runs the gift code service against a database file in a temporary directory, passing the time in
 * as an argument so that expiry needs no waiting. The fixture inserts three users, Add stores a
 * code worth 500 coins and 2 undos, and Redeem sends the request body for one user. The tests
 * check how uses are counted and which error each refusal gives.
 */
#include "server/GiftCodeService.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

class GiftCodeServiceTest : public ::testing::Test {
protected:
    GiftCodeServiceTest() : _database((_temp.Path() / "db.sqlite").string()), _service(_database) {
        _database.Acquire()->Exec(
            "INSERT INTO users (user_id, provider, subject, created_at, last_sign_in_at) VALUES"
            " ('u_a', 'p', 'a', 0, 0), ('u_b', 'p', 'b', 0, 0), ('u_c', 'p', 'c', 0, 0)");
    }

    // An expiresAt of 0 means no expiry: codes added with the default are still redeemable at
    // kNow.
    void Add(const std::string& code, int uses, std::int64_t expiresAt = 0) {
        std::string error;
        ASSERT_TRUE(_service.Add({code, ParseRewardText("coin=500,undo=2").value(), expiresAt, uses}, kNow, error))
            << error;
    }

    ApiResponse Redeem(const std::string& user, const std::string& code, std::int64_t now = kNow) {
        return _service.Redeem(user, {{"code", code}}, now);
    }

    // Declaration order matters: the directory must exist before the database file is opened in
    // it, and the service needs the database. Destruction runs backwards, so the directory goes
    // last.
    testing::TempDirectory _temp;
    Database _database;
    GiftCodeService _service;
};

TEST_F(GiftCodeServiceTest, RedeemsOncePerUserUpToTheTotalUses) {
    Add("Spring25", 2);
    // The code was stored as "Spring25", so the lookup must ignore both case and surrounding
    // blanks.
    auto first = Redeem("u_a", "  spring25 ");
    ASSERT_EQ(first.code, 0) << first.message;
    EXPECT_EQ(first.data["reward"], nlohmann::json::parse(R"({"rewards":{"coin":500,"undo":2}})"));
    EXPECT_EQ(Redeem("u_a", "SPRING25").code, ErrorCode::GiftCodeAlreadyRedeemed);
    EXPECT_EQ(Redeem("u_b", "SPRING25").code, 0);
    auto usedUp = Redeem("u_c", "SPRING25");
    EXPECT_EQ(usedUp.code, ErrorCode::GiftCodeUsedUp);
    EXPECT_EQ(usedUp.message, "This gift code has already been used up.");
    // Four attempts were made but only the two that succeeded count.
    EXPECT_EQ(_service.List().front().usedCount, 2);
    // A refused redemption leaves no trace, so the user is not marked as having redeemed it.
    EXPECT_EQ(Redeem("u_c", "SPRING25").code, ErrorCode::GiftCodeUsedUp);
}

TEST_F(GiftCodeServiceTest, UnknownExpiredAndInvalidCodesAreBusinessErrors) {
    Add("OLD", 5, kNow);
    // Expiry is exclusive: a code that expires at kNow still works at kNow - 1 and is refused at
    // kNow itself.
    EXPECT_EQ(Redeem("u_a", "OLD", kNow - 1).code, 0);
    EXPECT_EQ(Redeem("u_b", "OLD", kNow).code, ErrorCode::GiftCodeExpired);
    EXPECT_EQ(Redeem("u_a", "NOPE").code, ErrorCode::GiftCodeNotFound);
    EXPECT_EQ(Redeem("u_a", std::string(65, 'A')).code, ErrorCode::GiftCodeNotFound);
    EXPECT_EQ(_service.Redeem("u_a", {{"code", 7}}, kNow).code, ErrorCode::InvalidRequest);

    std::string error;
    // "old" collides with the stored "OLD", since codes differing only in case are duplicates.
    EXPECT_FALSE(_service.Add({"old", ParseRewardText("coin=1").value(), 0, 1}, kNow, error));
    EXPECT_FALSE(_service.Add({"EMPTY", Reward(), 0, 1}, kNow, error));
    EXPECT_FALSE(_service.Add({"ZERO", ParseRewardText("coin=1").value(), 0, 0}, kNow, error));
}

}  // namespace
}  // namespace kelvado::server
