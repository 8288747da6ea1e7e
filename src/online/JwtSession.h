#pragma once
// The session bearer token the game server issued at sign-in, with the user id, display name
// and expiry, kept across launches in the engine's preference store under "auth_*" keys.
// One instance per process, shared by the bootstrap flow and the game-server API.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/online/GameServerRecords.h"

namespace engine {
class Prefs;
}

namespace Kelvado::OnlineSdk {

class JwtSession {
public:
    static constexpr std::string_view TokenKey = "auth_token";
    static constexpr std::string_view UserIdKey = "auth_user_id";
    static constexpr std::string_view DisplayNameKey = "auth_display_name";
    static constexpr std::string_view ExpireAtKey = "auth_expires_at";

    std::string Token;
    std::string UserId;
    std::string DisplayName;
    std::int64_t ExpiresAt = 0;  // Unix seconds (UTC); 0 when signed out

    // Reads the four keys from `prefs`; the session keeps the store for Save (the store must
    // outlive it). Never fails: a missing or unreadable expiry reads as 0.
    static JwtSession Load(engine::Prefs& prefs);
    // The same on the app's preference store service; without one the session is signed out
    // and Save stores nothing.
    static JwtSession Load();

    // Writes the four keys (left to the store's own flushing).
    void Save() const;
    // Empties the record in memory only; callers follow it with Save.
    void Clear();

    bool HasValidToken() const;
    bool ShouldRefreshToken(std::int64_t minRemainingSeconds) const;
    // Takes over a successful sign-in answer; nothing for null.
    void UpdateFromAuth(const AuthResponseData* authData);
    void UpdateFromAuth(const std::optional<AuthResponseData>& authData) { UpdateFromAuth(authData ? &*authData : nullptr); }

private:
    engine::Prefs* _prefs = nullptr;
};

}  // namespace Kelvado::OnlineSdk
