/*
 * Signs and verifies three-part tokens of the form header.claims.signature, each part in URL-safe
 * Base64 and the signature an HMAC-SHA256 over the first two parts as text. Verification goes from
 * shape to algorithm to signature, and parses the claims last. It does not judge what the claims
 * say: expiry, issuer and the like are left to the caller, who can fetch them with the two Read
 * functions.
 */
#include "server/devtokens/CompactToken.h"

#include "engine/util/Base64.h"
#include "server/devtokens/Crypto.h"

namespace kelvado::devtokens {
namespace {

// The header is the same for every token signed here, so it is encoded once.
const std::string& EncodedHeader() {
    static const std::string header = engine::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
    return header;
}

std::optional<nlohmann::json> DecodeObject(std::string_view part) {
    auto bytes = engine::Base64UrlDecodeCanonical(part);
    if (!bytes) return std::nullopt;
    auto value = nlohmann::json::parse(*bytes, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

}  // namespace

const char* ToString(TokenError error) {
    switch (error) {
        case TokenError::None: return "none";
        case TokenError::Malformed: return "malformed token";
        case TokenError::UnsupportedAlgorithm: return "unsupported algorithm";
        case TokenError::BadSignature: return "bad signature";
        case TokenError::WrongIssuer: return "wrong issuer";
        case TokenError::WrongAudience: return "wrong audience";
        case TokenError::Expired: return "expired";
        case TokenError::NonceMismatch: return "nonce mismatch";
        case TokenError::MissingClaim: return "missing claim";
        case TokenError::InvalidClaim: return "invalid claim";
    }
    // Reached for a value outside the enum. With no default case above, compilers can warn when a
    // new enumerator lacks its text.
    return "unknown";
}

std::string SignCompactToken(const nlohmann::json& claims, std::string_view key) {
    std::string signingInput = EncodedHeader();
    signingInput += '.';
    // With its default settings dump throws on strings that are not valid UTF-8, so claims must
    // hold valid text.
    signingInput += engine::Base64UrlEncode(claims.dump());
    const std::string signature = HmacSha256(key, signingInput);
    signingInput += '.';
    signingInput += engine::Base64UrlEncode(signature);
    return signingInput;
}

CompactTokenResult VerifyCompactToken(std::string_view token, std::string_view key) {
    CompactTokenResult result;
    const auto firstDot = token.find('.');
    const auto secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    // Exactly two dots are accepted; one too few or too many makes the token malformed.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        result.error = TokenError::Malformed;
        return result;
    }
    const std::string_view headerPart = token.substr(0, firstDot);
    // For "aa.bbb.cc" the dots are at 2 and 6, so the claims start at 3 and are 6 - 2 - 1 = 3
    // characters long.
    const std::string_view claimsPart = token.substr(firstDot + 1, secondDot - firstDot - 1);
    const std::string_view signaturePart = token.substr(secondDot + 1);
    // An empty signature part is not caught here; it goes on to the signature check.
    if (headerPart.empty() || claimsPart.empty()) {
        result.error = TokenError::Malformed;
        return result;
    }
    auto header = DecodeObject(headerPart);
    if (!header) {
        result.error = TokenError::Malformed;
        return result;
    }
    auto alg = header->find("alg");
    // The algorithm is pinned, so the token cannot choose how it is verified: "none" or any other
    // name is refused before the key is used.
    if (alg == header->end() || !alg->is_string() || alg->get<std::string>() != "HS256") {
        result.error = TokenError::UnsupportedAlgorithm;
        return result;
    }
    auto signature = engine::Base64UrlDecodeCanonical(signaturePart);
    // The HMAC covers the received text up to the second dot. Re-encoding the parsed JSON could
    // change spacing or member order and so break a valid signature.
    const std::string expected = HmacSha256(key, token.substr(0, secondDot));
    // An ordinary comparison may stop at the first differing byte, and its duration would then
    // tell how much of a guess was right.
    if (!signature || !ConstantTimeEquals(*signature, expected)) {
        result.error = TokenError::BadSignature;
        return result;
    }
    auto claims = DecodeObject(claimsPart);
    if (!claims) {
        result.error = TokenError::Malformed;
        return result;
    }
    result.claims = std::move(*claims);
    return result;
}

// On false, out keeps its old value, so a caller must test the result before using it.
bool ReadStringClaim(const nlohmann::json& claims, const char* name, std::string& out) {
    auto it = claims.find(name);
    if (it == claims.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadIntClaim(const nlohmann::json& claims, const char* name, std::int64_t& out) {
    auto it = claims.find(name);
    // Numbers written with a fraction or an exponent, such as 1600.0 or 1e3, are parsed as
    // floating point and refused, as is the string "1600".
    if (it == claims.end() || !it->is_number_integer()) return false;
    out = it->get<std::int64_t>();
    return true;
}

}  // namespace kelvado::devtokens
