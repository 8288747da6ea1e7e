#pragma once
// Cloud save: one text value per user and key. Loading a key that was never saved succeeds
// with an empty value, which the game reads as "no server copy yet".

#include "server/ApiResult.h"
#include "server/Database.h"
#include "server/ServerConfig.h"

namespace kelvado::server {

class CloudSaveService {
public:
    CloudSaveService(const ServerConfig& config, Database& database);

    ApiResponse Save(const std::string& userId, const nlohmann::json& body, std::int64_t now);
    ApiResponse Load(const std::string& userId, const std::string& key);

private:
    const ServerConfig& _config;
    Database& _database;
};

}  // namespace kelvado::server
