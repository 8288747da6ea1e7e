// The sign-in answer of the game server (the session token, user and expiry in the envelope's
// data) as the client takes it over into the stored session.
// Properties: nothing throws; a session taken over from an answer is stored and reads back
// from the store unchanged.

#include <cstdint>

#include "engine/platform/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ServerAnswer.h"
#include "src/online/GameServerRecords.h"
#include "src/online/JwtSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kelvado::OnlineSdk;
    static kelvado_fuzz::FuzzApp fuzzApp;
    auto result = kelvado_fuzz::ParseBothWays<AuthResponseData>(kelvado_fuzz::AsText(data, size));
    if (!result.Success) return 0;

    engine::Prefs prefs = engine::Prefs::InMemory();
    JwtSession session = JwtSession::Load(prefs);
    session.UpdateFromAuth(result.Data);
    session.Save();
    session.HasValidToken();
    session.ShouldRefreshToken(300);

    JwtSession reloaded = JwtSession::Load(prefs);
    KELVADO_FUZZ_CHECK(reloaded.Token == session.Token);
    KELVADO_FUZZ_CHECK(reloaded.UserId == session.UserId);
    KELVADO_FUZZ_CHECK(reloaded.DisplayName == session.DisplayName);
    KELVADO_FUZZ_CHECK(reloaded.ExpiresAt == session.ExpiresAt);
    return 0;
}
