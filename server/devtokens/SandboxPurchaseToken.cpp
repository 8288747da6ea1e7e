/*
 * Issues and checks the signed record of a sandbox purchase. The purchase state travels as text
 * and is turned back into the enum after the signature, required claims and issuer have passed.
 * Ok() covers pending purchases too, so a caller must also read purchaseState before treating the
 * purchase as paid.
 */
#include "server/devtokens/SandboxPurchaseToken.h"

namespace kelvado::devtokens {

const char* ToString(PurchaseState state) {
    return state == PurchaseState::Pending ? "PENDING" : "PURCHASED";
}

std::optional<PurchaseState> ParsePurchaseState(std::string_view text) {
    // The match is exact and case-sensitive; "purchased" gives nullopt, which the verifier reports
    // as InvalidClaim.
    if (text == "PURCHASED") return PurchaseState::Purchased;
    if (text == "PENDING") return PurchaseState::Pending;
    return std::nullopt;
}

std::string CreateSandboxPurchaseToken(const SandboxPurchaseClaims& claims, std::string_view storeKey) {
    nlohmann::json payload = {
        {"iss", kSandboxStoreIssuer},
        {"product_id", claims.productId},
        {"order_id", claims.orderId},
        {"purchase_state", ToString(claims.purchaseState)},
        {"obfuscated_account_id", claims.obfuscatedAccountId},
        {"iat", claims.issuedAt},
    };
    return SignCompactToken(payload, storeKey);
}

SandboxPurchaseVerification VerifySandboxPurchaseToken(std::string_view token, std::string_view storeKey) {
    SandboxPurchaseVerification result;
    auto verified = VerifyCompactToken(token, storeKey);
    if (!verified.Ok()) {
        result.error = verified.error;
        return result;
    }
    const auto& c = verified.claims;
    std::string issuer;
    std::string state;
    SandboxPurchaseClaims& out = result.claims;
    // Product and order ids must be non-empty as well as present; an empty one counts as
    // MissingClaim.
    if (!ReadStringClaim(c, "iss", issuer) || !ReadStringClaim(c, "product_id", out.productId) ||
        !ReadStringClaim(c, "order_id", out.orderId) || !ReadStringClaim(c, "purchase_state", state) ||
        out.productId.empty() || out.orderId.empty()) {
        result.error = TokenError::MissingClaim;
        return result;
    }
    // Both claims are optional, so their read results are ignored.
    ReadStringClaim(c, "obfuscated_account_id", out.obfuscatedAccountId);
    ReadIntClaim(c, "iat", out.issuedAt);
    if (issuer != kSandboxStoreIssuer) {
        result.error = TokenError::WrongIssuer;
        return result;
    }
    auto parsed = ParsePurchaseState(state);
    // On this and the earlier error returns purchaseState still holds its default, Purchased, so
    // it has meaning only when Ok() is true.
    if (!parsed) {
        result.error = TokenError::InvalidClaim;
        return result;
    }
    out.purchaseState = *parsed;
    return result;
}

}  // namespace kelvado::devtokens
