#pragma once
// Product details as the store library delivers them, and the parameters of a product-details
// query. Objects the library may leave out (an offer, a list) are shared pointers that may be
// null, as the Java references are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace billingclient {

template <class T>
using ObjectList = std::vector<std::shared_ptr<const T>>;

// The one-time purchase offer of a product: its price as the store formats it for the player.
class OneTimePurchaseOfferDetails {
public:
    std::string formattedPrice;      // "$0.99", currency included
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode;   // "USD"
    std::string offerToken;

    const std::string& getFormattedPrice() const { return formattedPrice; }
    std::int64_t getPriceAmountMicros() const { return priceAmountMicros; }
    const std::string& getPriceCurrencyCode() const { return priceCurrencyCode; }
    const std::string& getOfferToken() const { return offerToken; }
};

class ProductDetails {
public:
    std::string productId;
    std::string productType = "inapp";
    std::string title;
    std::string name;
    std::string description;
    std::shared_ptr<const OneTimePurchaseOfferDetails> oneTimePurchaseOfferDetails;  // null: no offer

    const std::string& getProductId() const { return productId; }
    const std::string& getProductType() const { return productType; }
    const std::string& getTitle() const { return title; }
    const std::string& getName() const { return name; }
    const std::string& getDescription() const { return description; }
    std::shared_ptr<const OneTimePurchaseOfferDetails> getOneTimePurchaseOfferDetails() const {
        return oneTimePurchaseOfferDetails;
    }
};

// A requested product the store had no details for.
class UnfetchedProduct {
public:
    std::string productId;
    std::string productType = "inapp";
    const std::string& getProductId() const { return productId; }
};

class QueryProductDetailsResult {
public:
    std::shared_ptr<const ObjectList<ProductDetails>> productDetailsList;  // may be null
    std::shared_ptr<const ObjectList<UnfetchedProduct>> unfetchedProductList;  // may be null

    std::shared_ptr<const ObjectList<ProductDetails>> getProductDetailsList() const { return productDetailsList; }
    std::shared_ptr<const ObjectList<UnfetchedProduct>> getUnfetchedProductList() const { return unfetchedProductList; }
};

class QueryProductDetailsParams {
public:
    class Product {
    public:
        class Builder;
        static Builder newBuilder();
        const std::string& getProductId() const { return _productId; }
        const std::string& getProductType() const { return _productType; }

    private:
        friend class Builder;
        std::string _productId, _productType;
    };

    class Builder;
    static Builder newBuilder();
    const std::vector<Product>& getProductList() const { return _products; }

private:
    friend class Builder;
    std::vector<Product> _products;
};

class QueryProductDetailsParams::Product::Builder {
public:
    Builder& setProductId(std::string id) { _product._productId = std::move(id); return *this; }
    Builder& setProductType(std::string type) { _product._productType = std::move(type); return *this; }
    Product build() const { return _product; }

private:
    Product _product;
};

class QueryProductDetailsParams::Builder {
public:
    Builder& setProductList(std::vector<Product> list) { _params._products = std::move(list); return *this; }
    QueryProductDetailsParams build() const { return _params; }

private:
    QueryProductDetailsParams _params;
};

inline QueryProductDetailsParams::Product::Builder QueryProductDetailsParams::Product::newBuilder() { return {}; }
inline QueryProductDetailsParams::Builder QueryProductDetailsParams::newBuilder() { return {}; }

}  // namespace billingclient
