#pragma once
// Gift codes: a table of codes with a reward, an optional expiry and a number of uses; each
// user redeems a code at most once. A redemption is one transaction whose UNIQUE key and
// guarded use counter make two concurrent redemptions of a last use grant once.

#include "server/ApiResult.h"
#include "server/Database.h"
#include "server/Reward.h"

#include <vector>

namespace kelvado::server {

struct GiftCode {
    std::string code;  // stored upper-case; typed codes are matched ignoring case
    Reward reward;
    std::int64_t expiresAt = 0;  // Unix seconds; 0 never expires
    int totalUses = 1;
    int usedCount = 0;
};

// Trimmed and upper-cased; the form codes are stored and looked up in.
std::string NormalizeGiftCode(std::string_view code);

class GiftCodeService {
public:
    explicit GiftCodeService(Database& database);

    ApiResponse Redeem(const std::string& userId, const nlohmann::json& body, std::int64_t now);

    // Administration. Add fails (false, with a reason) for an invalid or existing code.
    bool Add(const GiftCode& code, std::int64_t now, std::string& error);
    std::vector<GiftCode> List();

private:
    Database& _database;
};

}  // namespace kelvado::server
