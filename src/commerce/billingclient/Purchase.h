#pragma once
// A purchase record as the store library reports it, and the parameters of a purchases query.

#include <memory>
#include <string>
#include <vector>

namespace billingclient {

// The account identifiers attached to a purchase at launch.
class AccountIdentifiers {
public:
    std::string obfuscatedAccountId;
    std::string obfuscatedProfileId;
    const std::string& getObfuscatedAccountId() const { return obfuscatedAccountId; }
    const std::string& getObfuscatedProfileId() const { return obfuscatedProfileId; }
};

class Purchase {
public:
    // Purchase.PurchaseState
    enum PurchaseState { UNSPECIFIED_STATE = 0, PURCHASED = 1, PENDING = 2 };

    std::vector<std::string> products;
    std::string purchaseToken;
    std::string orderId;  // empty for a pending purchase
    int purchaseState = UNSPECIFIED_STATE;
    long long purchaseTime = 0;  // milliseconds since the Unix epoch
    std::shared_ptr<const AccountIdentifiers> accountIdentifiers;  // null: none attached

    const std::vector<std::string>& getProducts() const { return products; }
    const std::string& getPurchaseToken() const { return purchaseToken; }
    const std::string& getOrderId() const { return orderId; }
    int getPurchaseState() const { return purchaseState; }
    long long getPurchaseTime() const { return purchaseTime; }
    std::shared_ptr<const AccountIdentifiers> getAccountIdentifiers() const { return accountIdentifiers; }
};

class QueryPurchasesParams {
public:
    class Builder;
    static Builder newBuilder();
    const std::string& getProductType() const { return _productType; }

private:
    friend class Builder;
    std::string _productType;
};

class QueryPurchasesParams::Builder {
public:
    Builder& setProductType(std::string type) { _params._productType = std::move(type); return *this; }
    QueryPurchasesParams build() const { return _params; }

private:
    QueryPurchasesParams _params;
};

inline QueryPurchasesParams::Builder QueryPurchasesParams::newBuilder() { return {}; }

}  // namespace billingclient
