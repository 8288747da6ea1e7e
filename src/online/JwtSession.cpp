/*
 * Moves the sign-in record between the preference store, memory and authentication answers, and
 * decides from its expiry whether the token is still usable. Load ties a session to its store,
 * UpdateFromAuth and Clear change memory alone, and a change reaches the store only when Save is
 * called.
 */
#include "src/online/JwtSession.h"

#include "engine/core/App.h"
#include "engine/platform/Prefs.h"
#include "engine/util/Numbers.h"
#include "src/online/GameServerRecords.h"
#include "src/online/Utility.h"

namespace Kelvado::OnlineSdk {

JwtSession JwtSession::Load(engine::Prefs& prefs) {
    JwtSession session;
    session._prefs = &prefs;
    // The expiry is stored as decimal text, the form Save writes. Text that does not parse gives
    // 0, which HasValidToken treats as long expired even when a token was stored.
    session.ExpiresAt = engine::ParseInt64(prefs.GetString(ExpireAtKey, "0")).value_or(0);
    session.Token = prefs.GetString(TokenKey, "");
    session.UserId = prefs.GetString(UserIdKey, "");
    session.DisplayName = prefs.GetString(DisplayNameKey, "");
    return session;
}

JwtSession JwtSession::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Prefs* prefs = app ? app->GetService<engine::Prefs>() : nullptr;
    return prefs ? Load(*prefs) : JwtSession{};
}

void JwtSession::Save() const {
    if (!_prefs) return;
    _prefs->SetString(TokenKey, Token);
    _prefs->SetString(UserIdKey, UserId);
    _prefs->SetString(DisplayNameKey, DisplayName);
    _prefs->SetString(ExpireAtKey, std::to_string(ExpiresAt));
}

void JwtSession::Clear() {
    Token.clear();
    UserId.clear();
    DisplayName.clear();
    ExpiresAt = 0;
}

bool JwtSession::HasValidToken() const { return !Token.empty() && ExpiresAt > Utility::GetCurTimeStamp(); }

bool JwtSession::ShouldRefreshToken(std::int64_t minRemainingSeconds) const {
    if (Token.empty()) return true;
    // A stored expiry can be any 64-bit value: subtract without overflowing.
    std::int64_t remaining = 0;
    // With a positive clock, only a hugely negative expiry can overflow here. It lies far in the
    // past, so the answer is to refresh.
    if (__builtin_sub_overflow(ExpiresAt, Utility::GetCurTimeStamp(), &remaining)) return ExpiresAt < 0;
    // The limit itself counts: with a minimum of 300, a token with 300 seconds left is refreshed
    // and one with 301 is not.
    return remaining <= minRemainingSeconds;
}

// An absolute expires_at wins over the relative expires_in. With expires_at 0, expires_in 3600 and
// a clock of 1000, the expiry becomes 4600.
void JwtSession::UpdateFromAuth(const AuthResponseData* authData) {
    if (!authData) return;
    Token = authData->token;
    UserId = authData->user_id;
    DisplayName = authData->display_name;
    // Added in 64 bits: a large lifetime must not wrap into an expiry in the past.
    ExpiresAt = authData->expires_at > 0 ? authData->expires_at
                                         : Utility::GetCurTimeStamp() + static_cast<std::int64_t>(authData->expires_in);
}

}  // namespace Kelvado::OnlineSdk
