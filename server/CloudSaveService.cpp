/*
 * Stores and returns text values per user and key. Both directions apply the same key check before
 * they take a database connection, and every query is limited to the given user id, so equal keys
 * of different users stay apart.
 */
#include "server/CloudSaveService.h"

#include "server/RequestBody.h"

namespace kelvado::server {
namespace {

constexpr std::size_t kMaxKeyLength = 200;

std::optional<ApiResponse> CheckKey(const std::string& key) {
    if (key.empty()) return BusinessError(ErrorCode::InvalidSaveKey, "invalid_key: key is required");
    // The length is counted in bytes, so a key with multi-byte characters reaches the limit
    // sooner.
    if (key.size() > kMaxKeyLength) return BusinessError(ErrorCode::InvalidSaveKey, "invalid_key: key is too long");
    return std::nullopt;
}

}  // namespace

CloudSaveService::CloudSaveService(const ServerConfig& config, Database& database)
    : _config(config), _database(database) {}

ApiResponse CloudSaveService::Save(const std::string& userId, const nlohmann::json& body, std::int64_t now) {
    std::string key, value;
    if (auto e = ReadStringMember(body, "key", key, Presence::Required)) return *e;
    if (auto e = ReadStringMember(body, "value", value, Presence::Optional)) return *e;
    if (auto e = CheckKey(key)) return *e;
    if (value.size() > _config.maxCloudValueBytes)
        return BusinessError(ErrorCode::SaveValueTooLarge, "value_too_large");
    auto db = _database.Acquire();
    // A single statement inserts or overwrites, so the last save wins without a separate lookup.
    // It relies on user and key being unique together in the table.
    Statement upsert(*db,
                     "INSERT INTO cloud_saves (user_id, save_key, value, updated_at) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (user_id, save_key) DO UPDATE SET value = excluded.value,"
                     " updated_at = excluded.updated_at");
    upsert.Bind(1, userId).Bind(2, key).Bind(3, value).Bind(4, now).Step();
    return Success({{"key", key}, {"updated_at", FormatUtc(now)}});
}

ApiResponse CloudSaveService::Load(const std::string& userId, const std::string& key) {
    if (auto e = CheckKey(key)) return *e;
    auto db = _database.Acquire();
    Statement query(*db, "SELECT value, updated_at FROM cloud_saves WHERE user_id = ? AND save_key = ?");
    query.Bind(1, userId).Bind(2, key);
    // A key never saved is a success, not an error. The empty `updated_at` tells it apart from a
    // saved empty value.
    if (!query.Step()) return Success({{"value", ""}, {"updated_at", ""}});
    return Success({{"value", query.ColumnText(0)}, {"updated_at", FormatUtc(query.ColumnInt(1))}});
}

}  // namespace kelvado::server
