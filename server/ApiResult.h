#pragma once
// What a handler answers: the HTTP status and the envelope {"code","message","data"}.
// Business errors travel with HTTP 200 and a non-zero code, so that the game can read their
// message; only transport-level rejections use 4xx/5xx statuses.

#include <nlohmann/json.hpp>

#include <string>

namespace kelvado::server {

// Envelope codes. Messages of business errors are stable texts the client may compare.
namespace ErrorCode {
inline constexpr int Ok = 0;
inline constexpr int BadRequest = 400;     // HTTP 400: body is not a JSON object
inline constexpr int Unauthorized = 401;   // HTTP 401: missing, invalid or expired bearer token
inline constexpr int BadSignature = 403;   // HTTP 403: application signature rejected
inline constexpr int NotFound = 404;       // HTTP 404: no such endpoint
inline constexpr int MethodNotAllowed = 405;
inline constexpr int PayloadTooLarge = 413;
inline constexpr int Internal = 500;       // HTTP 500
inline constexpr int InvalidRequest = 1000;     // a member is missing or of the wrong type
inline constexpr int TermsNotAccepted = 1001;   // message "terms_not_accepted"
inline constexpr int InvalidIdToken = 1002;
inline constexpr int SignInUnavailable = 1003;
inline constexpr int UnknownProduct = 2001;
inline constexpr int OrderNotFound = 2002;
inline constexpr int InvalidPurchaseToken = 2003;
inline constexpr int PurchaseMismatch = 2004;
inline constexpr int OrderAlreadyFulfilled = 2005;
inline constexpr int PurchasesUnavailable = 2006;
inline constexpr int InvalidSaveKey = 3001;
inline constexpr int SaveValueTooLarge = 3002;
inline constexpr int GiftCodeNotFound = 4001;
inline constexpr int GiftCodeExpired = 4002;
inline constexpr int GiftCodeUsedUp = 4003;
inline constexpr int GiftCodeAlreadyRedeemed = 4004;
}  // namespace ErrorCode

struct ApiResponse {
    int httpStatus = 200;
    int code = ErrorCode::Ok;
    std::string message = "ok";
    nlohmann::json data;  // omitted from the envelope when null

    nlohmann::json Envelope() const;
};

ApiResponse Success(nlohmann::json data);
ApiResponse BusinessError(int code, std::string message);
ApiResponse HttpError(int httpStatus, int code, std::string message);

}  // namespace kelvado::server
