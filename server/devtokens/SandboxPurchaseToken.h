#pragma once
// Sandbox purchase tokens: what the desktop sandbox store returns as the purchase token of a
// purchase, and what the server verifies before it grants anything. A compact HS256 token
// signed with the sandbox store key; the obfuscated account id carries the server order number.

#include "server/devtokens/CompactToken.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvado::devtokens {

inline constexpr std::string_view kSandboxStoreIssuer = "kelvado-sandbox-store";

enum class PurchaseState { Purchased, Pending };

// "PURCHASED" or "PENDING", the wire spelling of the claim.
const char* ToString(PurchaseState state);
std::optional<PurchaseState> ParsePurchaseState(std::string_view text);

// Claims: product_id, order_id, purchase_state, obfuscated_account_id, iat; iss is always
// kSandboxStoreIssuer.
struct SandboxPurchaseClaims {
    std::string productId;
    std::string orderId;  // the store's order id, unique per purchase
    PurchaseState purchaseState = PurchaseState::Purchased;
    std::string obfuscatedAccountId;  // the game server's order number, may be empty
    std::int64_t issuedAt = 0;
};

std::string CreateSandboxPurchaseToken(const SandboxPurchaseClaims& claims, std::string_view storeKey);

struct SandboxPurchaseVerification {
    TokenError error = TokenError::None;
    SandboxPurchaseClaims claims;
    bool Ok() const { return error == TokenError::None; }
};

SandboxPurchaseVerification VerifySandboxPurchaseToken(std::string_view token, std::string_view storeKey);

}  // namespace kelvado::devtokens
