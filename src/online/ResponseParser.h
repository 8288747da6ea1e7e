#pragma once
// Turns what the transport delivered into a ServiceResult, first match wins: no response;
// transport failure (the body is not read); a body that does not parse; an empty body or
// literal null; code 0 (success); any other code (business error). A 401, whether a transport
// failure or with a business error, signs the session out and stores that before returning.

#include <string>

#include "engine/json/Json.h"
#include "src/online/ApiEnvelope.h"
#include "src/online/JwtSession.h"
#include "src/online/NetworkRequest.h"
#include "src/online/ParseErrorText.h"
#include "src/online/ServiceResult.h"

namespace Kelvado::OnlineSdk {

inline void ClearStoredSessionOnUnauthorized(std::int64_t statusCode, JwtSession* session) {
    if (statusCode != 401 || !session) return;
    session->Clear();
    session->Save();
}

template <class T>
ServiceResult<T> ParseResponse(const NetworkResponse* response, JwtSession* session) {
    using Result = ServiceResult<T>;
    if (!response) return Result::Fail("Network layer returned no response.", 0, "");
    if (!response->Success) {
        ClearStoredSessionOnUnauthorized(response->StatusCode, session);
        std::string message = response->ErrorMessage.empty() ? "Network request failed." : response->ErrorMessage;
        return Result::Fail(std::move(message), response->StatusCode, response->Body);
    }
    auto envelope = engine::json::Parse<ApiEnvelope<T>>(response->Body, engine::json::Profile::General);
    if (!envelope) {
        return Result::Fail("Response parse failed: " + ParseErrorText(envelope.error()), response->StatusCode,
                            response->Body);
    }
    if (!*envelope) return Result::Fail("Response payload is empty.", response->StatusCode, response->Body);
    ApiEnvelope<T>& body = **envelope;
    if (body.code == 0) return Result::Ok(std::move(body.data), response->StatusCode, response->Body);
    ClearStoredSessionOnUnauthorized(response->StatusCode, session);
    std::string message = body.message.empty() ? "Server returned a business error." : std::move(body.message);
    return Result::Fail(std::move(message), response->StatusCode, response->Body);
}

}  // namespace Kelvado::OnlineSdk
