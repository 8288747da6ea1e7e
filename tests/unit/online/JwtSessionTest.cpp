#include <gtest/gtest.h>

#include <limits>

#include "engine/core/App.h"
#include "engine/platform/Prefs.h"
#include "src/online/JwtSession.h"

using Kelvado::OnlineSdk::AuthResponseData;
using Kelvado::OnlineSdk::JwtSession;

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

struct JwtSessionFixture : ::testing::Test {
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    engine::App app;
    engine::Prefs prefs = engine::Prefs::InMemory();

    JwtSessionFixture() {
        clock->SetUnixSeconds(kNow);
        app.SetWallClock(clock);
    }

    JwtSession SignedIn(std::int64_t expiresAt) {
        JwtSession s = JwtSession::Load(prefs);
        s.Token = "token";
        s.ExpiresAt = expiresAt;
        return s;
    }
};

TEST_F(JwtSessionFixture, SaveAndLoadRoundTripTheFourKeys) {
    JwtSession s = JwtSession::Load(prefs);
    AuthResponseData auth{"jwt.abc", "u_42", "Ada", kNow + 500, 0, true};
    s.UpdateFromAuth(&auth);
    s.Save();
    EXPECT_EQ(prefs.GetString("auth_token"), "jwt.abc");
    EXPECT_EQ(prefs.GetString("auth_user_id"), "u_42");
    EXPECT_EQ(prefs.GetString("auth_display_name"), "Ada");
    EXPECT_EQ(prefs.GetString("auth_expires_at"), "1700000500");

    JwtSession loaded = JwtSession::Load(prefs);
    EXPECT_EQ(loaded.Token, "jwt.abc");
    EXPECT_EQ(loaded.UserId, "u_42");
    EXPECT_EQ(loaded.DisplayName, "Ada");
    EXPECT_EQ(loaded.ExpiresAt, kNow + 500);
    EXPECT_TRUE(loaded.HasValidToken());
}

TEST_F(JwtSessionFixture, UnreadableOrMissingExpiryLoadsAsZero) {
    for (const char* stored : {"abc", "", "12x", "99999999999999999999", "1.5"}) {
        prefs.SetString("auth_token", "t");
        prefs.SetString("auth_expires_at", stored);
        JwtSession s = JwtSession::Load(prefs);
        EXPECT_EQ(s.ExpiresAt, 0) << stored;
        EXPECT_FALSE(s.HasValidToken()) << stored;
    }
    engine::Prefs empty = engine::Prefs::InMemory();
    JwtSession s = JwtSession::Load(empty);
    EXPECT_EQ(s.Token, "");
    EXPECT_EQ(s.ExpiresAt, 0);
}

TEST_F(JwtSessionFixture, ExpiryFromExpiresInIsAddedIn64Bits) {
    JwtSession s = JwtSession::Load(prefs);
    AuthResponseData relative{"t", "u", "n", 0, 7200, false};
    s.UpdateFromAuth(&relative);
    EXPECT_EQ(s.ExpiresAt, kNow + 7200);

    AuthResponseData both{"t", "u", "n", kNow + 10, 7200, false};
    s.UpdateFromAuth(&both);
    EXPECT_EQ(s.ExpiresAt, kNow + 10);

    // A lifetime that would wrap a 32-bit sum past 2038 still lies in the future.
    AuthResponseData huge{"t", "u", "n", -5, std::numeric_limits<int>::max(), false};
    s.UpdateFromAuth(&huge);
    EXPECT_EQ(s.ExpiresAt, kNow + std::numeric_limits<int>::max());
    EXPECT_TRUE(s.HasValidToken());

    s.UpdateFromAuth(nullptr);  // ignored
    EXPECT_EQ(s.Token, "t");
}

TEST_F(JwtSessionFixture, ValidityAndRefreshWindowBoundaries) {
    EXPECT_FALSE(SignedIn(kNow).HasValidToken());
    EXPECT_TRUE(SignedIn(kNow + 1).HasValidToken());
    EXPECT_TRUE(SignedIn(kNow + 3600).ShouldRefreshToken(3600));
    EXPECT_FALSE(SignedIn(kNow + 3601).ShouldRefreshToken(3600));
    EXPECT_TRUE(SignedIn(std::numeric_limits<std::int64_t>::min()).ShouldRefreshToken(3600));
    EXPECT_FALSE(SignedIn(std::numeric_limits<std::int64_t>::max()).ShouldRefreshToken(3600));

    JwtSession signedOut = JwtSession::Load(prefs);
    EXPECT_TRUE(signedOut.ShouldRefreshToken(0));
    EXPECT_FALSE(signedOut.HasValidToken());
}

TEST_F(JwtSessionFixture, ClearWritesNothingUntilSave) {
    JwtSession s = SignedIn(kNow + 100);
    s.UserId = "u";
    s.Save();
    s.Clear();
    EXPECT_EQ(s.Token, "");
    EXPECT_EQ(s.ExpiresAt, 0);
    EXPECT_EQ(prefs.GetString("auth_token"), "token");
    s.Save();
    EXPECT_EQ(prefs.GetString("auth_token"), "");
    EXPECT_EQ(prefs.GetString("auth_user_id"), "");
    EXPECT_EQ(prefs.GetString("auth_expires_at"), "0");
}

TEST_F(JwtSessionFixture, LoadWithoutAStoreServiceIsSignedOutAndSavesNothing) {
    JwtSession s = JwtSession::Load();
    EXPECT_EQ(s.Token, "");
    s.Token = "t";
    s.Save();  // no store: nothing to write to, and no crash

    auto store = std::make_shared<engine::Prefs>(engine::Prefs::InMemory());
    store->SetString("auth_token", "from-service");
    app.SetService(store);
    EXPECT_EQ(JwtSession::Load().Token, "from-service");
}

}  // namespace
