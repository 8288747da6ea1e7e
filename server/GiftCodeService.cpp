/*
 * Redeems, adds and lists gift codes kept in the database. Redeeming claims the code for the
 * player and counts one use inside a single transaction, so either both are stored or neither is.
 * Codes are normalized the same way when added and when redeemed, which lets the lookup compare
 * exact text. An unknown, expired, repeated or used-up code comes back as a business error, while
 * database failures throw.
 */
#include "server/GiftCodeService.h"

#include "server/RequestBody.h"

#include <algorithm>
#include <cctype>

namespace kelvado::server {
namespace {

constexpr std::size_t kMaxCodeLength = 64;

}  // namespace

// Trims and upper-cases, so " spring24 " becomes "SPRING24"; blanks alone give an empty string,
// which the callers here refuse.
std::string NormalizeGiftCode(std::string_view code) {
    const auto first = code.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = code.find_last_not_of(" \t\r\n");
    std::string out(code.substr(first, last - first + 1));
    // Taking the character as unsigned char matters: toupper is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

GiftCodeService::GiftCodeService(Database& database) : _database(database) {}

ApiResponse GiftCodeService::Redeem(const std::string& userId, const nlohmann::json& body, std::int64_t now) {
    std::string typed;
    if (auto e = ReadStringMember(body, "code", typed, Presence::Required)) return *e;
    const std::string code = NormalizeGiftCode(typed);
    if (code.empty() || code.size() > kMaxCodeLength)
        return BusinessError(ErrorCode::GiftCodeNotFound, "This gift code does not exist.");

    auto db = _database.Acquire();
    // Each early return below leaves this uncommitted, and its destructor rolls back; that removes
    // the player's redemption row when the code turns out to be used up.
    Transaction transaction(*db);
    Statement find(*db, "SELECT reward, expires_at, total_uses, used_count FROM gift_codes WHERE code = ?");
    find.Bind(1, code);
    if (!find.Step()) return BusinessError(ErrorCode::GiftCodeNotFound, "This gift code does not exist.");
    const std::string reward = find.ColumnText(0);
    const std::int64_t expiresAt = find.ColumnInt(1);
    // Zero or less means no expiry; otherwise the stated second is already too late: at expiresAt
    // 1000, now 999 passes and 1000 does not.
    if (expiresAt > 0 && now >= expiresAt) return BusinessError(ErrorCode::GiftCodeExpired, "This gift code has expired.");

    Statement redeemed(*db,
                       "INSERT INTO gift_code_redemptions (code, user_id, redeemed_at) VALUES (?, ?, ?)"
                       " ON CONFLICT DO NOTHING");
    redeemed.Bind(1, code).Bind(2, userId).Bind(3, now).Step();
    // The insert doubles as the check: an existing row makes it change nothing.
    if (db->Changes() == 0)
        return BusinessError(ErrorCode::GiftCodeAlreadyRedeemed, "You have already redeemed this gift code.");
    // The limit is part of the UPDATE, so with total_uses 1 and used_count 1 no row matches and
    // the change count is 0.
    Statement use(*db, "UPDATE gift_codes SET used_count = used_count + 1 WHERE code = ? AND used_count < total_uses");
    use.Bind(1, code).Step();
    if (db->Changes() == 0)
        return BusinessError(ErrorCode::GiftCodeUsedUp, "This gift code has already been used up.");
    transaction.Commit();
    return Success({{"reward", nlohmann::json::parse(reward)}});
}

bool GiftCodeService::Add(const GiftCode& code, std::int64_t now, std::string& error) {
    const std::string normalized = NormalizeGiftCode(code.code);
    if (normalized.empty() || normalized.size() > kMaxCodeLength) {
        error = "a gift code has 1 to 64 characters";
        return false;
    }
    if (code.reward.Empty()) {
        error = "a gift code needs a reward";
        return false;
    }
    if (code.totalUses <= 0) {
        error = "a gift code needs at least one use";
        return false;
    }
    auto db = _database.Acquire();
    Statement insert(*db,
                     "INSERT INTO gift_codes (code, reward, expires_at, total_uses, created_at) VALUES (?, ?, ?, ?, ?)"
                     " ON CONFLICT DO NOTHING");
    insert.Bind(1, normalized).Bind(2, code.reward.ToJson().dump()).Bind(3, code.expiresAt);
    insert.Bind(4, std::int64_t(code.totalUses)).Bind(5, now).Step();
    if (db->Changes() == 0) {
        error = "gift code " + normalized + " exists already";
        return false;
    }
    return true;
}

std::vector<GiftCode> GiftCodeService::List() {
    std::vector<GiftCode> codes;
    auto db = _database.Acquire();
    Statement query(*db, "SELECT code, reward, expires_at, total_uses, used_count FROM gift_codes ORDER BY code");
    while (query.Step()) {
        GiftCode code;
        code.code = query.ColumnText(0);
        // Parsing without exceptions keeps one unreadable reward from ending the list; the code is
        // still listed, with a default reward.
        if (auto parsed = ParseReward(nlohmann::json::parse(query.ColumnText(1), nullptr, false)); parsed)
            code.reward = *parsed;
        code.expiresAt = query.ColumnInt(2);
        code.totalUses = int(query.ColumnInt(3));
        code.usedCount = int(query.ColumnInt(4));
        codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace kelvado::server
