/*
 * Carries the choices for one purchase launch from the caller to BillingClient::launchBillingFlow.
 * Values are built from the inside out: a product with its offer token first, then the list of
 * those together with the account id. The finished objects offer only getters, and changes go
 * through the builders. Nothing here checks for completeness, so a skipped setter shows up as null
 * details, an empty token, an empty list or an empty id.
 */
#pragma once
// The parameters of a purchase screen launch: the product (with its offer) and the obfuscated
// account id the store attaches to the purchase.

#include <memory>
#include <string>
#include <vector>

#include "src/commerce/billingclient/ProductDetails.h"

namespace billingclient {

class BillingFlowParams {
public:
    class ProductDetailsParams {
    public:
        // Only declared here, because the builder holds a ProductDetailsParams by value and so
        // needs the enclosing class to be complete first.
        class Builder;
        static Builder newBuilder();
        const std::shared_ptr<const ProductDetails>& getProductDetails() const { return _details; }
        const std::string& getOfferToken() const { return _offerToken; }

    private:
        friend class Builder;
        // Shared with whoever else holds the details; copying the parameters copies the pointer,
        // not the product.
        std::shared_ptr<const ProductDetails> _details;
        std::string _offerToken;
    };

    class Builder;
    static Builder newBuilder();
    const std::vector<ProductDetailsParams>& getProductDetailsParamsList() const { return _list; }
    const std::string& getObfuscatedAccountId() const { return _accountId; }

private:
    friend class Builder;
    std::vector<ProductDetailsParams> _list;
    std::string _accountId;
};

class BillingFlowParams::ProductDetailsParams::Builder {
public:
    Builder& setProductDetails(std::shared_ptr<const ProductDetails> details) {
        _params._details = std::move(details);
        return *this;
    }
    Builder& setOfferToken(std::string token) { _params._offerToken = std::move(token); return *this; }
    // Returns a copy, so the builder can be changed and used again without touching parameters
    // already built.
    ProductDetailsParams build() const { return _params; }

private:
    ProductDetailsParams _params;
};

class BillingFlowParams::Builder {
public:
    // Replaces the whole list; a second call does not append to the first.
    Builder& setProductDetailsParamsList(std::vector<ProductDetailsParams> list) {
        _params._list = std::move(list);
        return *this;
    }
    Builder& setObfuscatedAccountId(std::string id) { _params._accountId = std::move(id); return *this; }
    BillingFlowParams build() const { return _params; }

private:
    BillingFlowParams _params;
};

// Defined after the builders because returning one by value needs its full type, and inline
// because several sources may include this header.
inline BillingFlowParams::ProductDetailsParams::Builder BillingFlowParams::ProductDetailsParams::newBuilder() { return {}; }
inline BillingFlowParams::Builder BillingFlowParams::newBuilder() { return {}; }

}  // namespace billingclient
