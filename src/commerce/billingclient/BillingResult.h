#pragma once
// The store library's answer to a call: a response code and a debug message. A typed mirror of
// the billing library the store bridge drives; the desktop sandbox store implements it, and an
// Android build puts the real library behind the same classes.

#include <string>

namespace billingclient {

// The response codes the library answers with (BillingClient.BillingResponseCode).
namespace BillingResponseCode {
inline constexpr int SERVICE_DISCONNECTED = -1;
inline constexpr int OK = 0;
inline constexpr int USER_CANCELED = 1;
inline constexpr int SERVICE_UNAVAILABLE = 2;
inline constexpr int BILLING_UNAVAILABLE = 3;
inline constexpr int ITEM_UNAVAILABLE = 4;
inline constexpr int DEVELOPER_ERROR = 5;
inline constexpr int ERROR = 6;
inline constexpr int ITEM_ALREADY_OWNED = 7;
inline constexpr int ITEM_NOT_OWNED = 8;
inline constexpr int NETWORK_ERROR = 12;
}  // namespace BillingResponseCode

// The library's product type of one-time products.
namespace ProductType {
inline constexpr const char* INAPP = "inapp";
}

class BillingResult {
public:
    BillingResult() = default;
    BillingResult(int responseCode, std::string debugMessage)
        : _responseCode(responseCode), _debugMessage(std::move(debugMessage)) {}

    int getResponseCode() const { return _responseCode; }
    const std::string& getDebugMessage() const { return _debugMessage; }

private:
    int _responseCode = BillingResponseCode::OK;
    std::string _debugMessage;
};

}  // namespace billingclient
