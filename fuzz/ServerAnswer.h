#pragma once
// One server answer as the game-server API handles it: the envelope unwrapped into a result
// (ParseResponse) and the exchange written to the log with its credentials masked. The answer
// is tried as a success (200) and as an unauthorized one (401), which signs the session out.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "src/online/GameServerApi.h"
#include "src/online/JwtSession.h"
#include "src/online/NetworkRequest.h"
#include "src/online/ResponseParser.h"

namespace kelvado_fuzz {

// A signed-in session on an in-memory store, fresh for each input.
struct SignedInSession {
    engine::Prefs prefs = engine::Prefs::InMemory();
    Kelvado::OnlineSdk::JwtSession session = Kelvado::OnlineSdk::JwtSession::Load(prefs);

    SignedInSession() {
        session.Token = "stored-token";
        session.UserId = "u_1";
        session.ExpiresAt = 4'000'000'000;
        session.Save();
    }
};

template <class T>
Kelvado::OnlineSdk::ServiceResult<T> ParseAnswer(std::string_view body, std::int64_t status,
                                                Kelvado::OnlineSdk::JwtSession& session) {
    using namespace Kelvado::OnlineSdk;
    NetworkRequest request;
    request.Url = "https://game.example/api/v1/endpoint";
    request.Method = "POST";
    NetworkResponse response{status < 400, status, std::string(body), status < 400 ? "" : "HTTP error"};
    ServiceResult<T> result = ParseResponse<T>(&response, &session);
    GameServerApi::LogResponse("0a1b2c3d", &request, &response, result);
    KELVADO_FUZZ_CHECK(result.Success == result.ErrorMessage.empty());
    KELVADO_FUZZ_CHECK(result.RawBody == body);
    return result;
}

// The answer as a success, then as a 401; returns the success's result.
template <class T>
Kelvado::OnlineSdk::ServiceResult<T> ParseBothWays(std::string_view body) {
    SignedInSession signedIn;
    auto result = ParseAnswer<T>(body, 200, signedIn.session);
    ParseAnswer<T>(body, 401, signedIn.session);
    KELVADO_FUZZ_CHECK(signedIn.session.Token.empty());
    KELVADO_FUZZ_CHECK(signedIn.prefs.GetString(Kelvado::OnlineSdk::JwtSession::TokenKey).empty());
    return result;
}

}  // namespace kelvado_fuzz
