#pragma once
// Recharge orders and purchase verification. Create binds a new order number to the user and
// product; submit and recover verify the store's purchase token and grant the product's reward
// exactly once per purchase, whatever is repeated, concurrently or after a crash: the grant is
// one row under UNIQUE constraints written in the same transaction as the order's new state.
//
// Status values: "created" (no purchase yet), "pending" (the store has not confirmed the
// payment), "paid" (this very answer granted the reward) and "granted" (granted by an earlier
// answer). "paid" is answered once per purchase, because the game adds the product's base
// reward every time it sees "paid".

#include "server/ApiResult.h"
#include "server/Database.h"
#include "server/ProductCatalog.h"
#include "server/ServerConfig.h"

namespace kelvado::server {

class RechargeService {
public:
    RechargeService(const ServerConfig& config, Database& database, const ProductCatalog& catalog);

    ApiResponse Create(const std::string& userId, const nlohmann::json& body, std::int64_t now);
    ApiResponse Submit(const std::string& userId, const nlohmann::json& body, std::int64_t now);
    ApiResponse Recover(const std::string& userId, const nlohmann::json& body, std::int64_t now);
    ApiResponse Query(const std::string& userId, const std::string& orderNo);

private:
    const ServerConfig& _config;
    Database& _database;
    const ProductCatalog& _catalog;
};

}  // namespace kelvado::server
