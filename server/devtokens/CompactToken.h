#pragma once
// Compact signed tokens: base64url(header) "." base64url(claims) "." base64url(HMAC-SHA256),
// the JWT form with the HS256 algorithm only. The development identity tokens, the sandbox
// purchase tokens and the server's session tokens all use it.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace kelvado::devtokens {

enum class TokenError {
    None,
    Malformed,             // not three base64url parts, or header/claims not JSON objects
    UnsupportedAlgorithm,  // header "alg" other than "HS256" (also "none")
    BadSignature,
    WrongIssuer,
    WrongAudience,
    Expired,
    NonceMismatch,
    MissingClaim,  // a required claim is absent or of the wrong JSON type
    InvalidClaim,  // a claim has a value outside its allowed set
};

const char* ToString(TokenError error);

// Signs `claims` (a JSON object) with `key`; the header is {"alg":"HS256","typ":"JWT"}.
std::string SignCompactToken(const nlohmann::json& claims, std::string_view key);

struct CompactTokenResult {
    TokenError error = TokenError::None;
    nlohmann::json claims;  // the verified claims object when `error` is None
    bool Ok() const { return error == TokenError::None; }
};

// Checks form, algorithm and signature (in constant time) before the claims are parsed.
CompactTokenResult VerifyCompactToken(std::string_view token, std::string_view key);

// Claim readers for the typed tokens: false when absent or of another JSON type.
bool ReadStringClaim(const nlohmann::json& claims, const char* name, std::string& out);
bool ReadIntClaim(const nlohmann::json& claims, const char* name, std::int64_t& out);

}  // namespace kelvado::devtokens
