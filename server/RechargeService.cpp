/*
 * Records recharge orders, checks purchase tokens against them and writes the grants. Create
 * stores an order, and Query only reads one. Submit and Recover verify the token first, then open
 * a transaction and leave the decision to ApplyPurchase. That function does not commit: it reports
 * through its answer whether its writes are to be kept, and the caller commits before it answers
 * with success.
 */
#include "server/RechargeService.h"

#include "server/RequestBody.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/SandboxPurchaseToken.h"

namespace kelvado::server {
namespace {

using devtokens::PurchaseState;
using devtokens::SandboxPurchaseClaims;
using nlohmann::json;

// Filled only after the checks in VerifyPurchase have passed, so later steps work from the token's
// claims and not from the request's members.
struct VerifiedPurchase {
    SandboxPurchaseClaims claims;
    std::string tokenHash;  // purchase tokens are kept only as hashes
};

// Either `error` or `status` is set. `commit` is true when rows were written that must be kept;
// repeating a granted purchase writes nothing and leaves it false. `reward` stays empty unless
// this very call made the grant, so a repeated answer does not hand the reward out again.
struct PurchaseAnswer {
    std::optional<ApiResponse> error;
    std::string status;
    bool isFirstPurchase = false;
    Reward reward;
    std::string orderNo;
    bool commit = false;
};

// "verified" is about the token, not the payment: a pending purchase is answered with true as
// well, and only "status" tells the two apart.
json PurchaseData(const PurchaseAnswer& answer) {
    return {{"verified", true},
            {"status", answer.status},
            {"is_first_purchase", answer.isFirstPurchase},
            {"reward", answer.reward.ToJson()}};
}

std::string NewOrderNo() { return "ko_" + devtokens::RandomHex(12); }

// Reads and checks the token and the request members that must agree with it.
std::optional<ApiResponse> VerifyPurchase(const ServerConfig& config, const json& body, VerifiedPurchase& out) {
    std::string productId, token, storeOrderId;
    if (auto e = ReadStringMember(body, "product_id", productId, Presence::Required)) return e;
    if (auto e = ReadStringMember(body, "purchase_token", token, Presence::Required)) return e;
    if (auto e = ReadStringMember(body, "order_id", storeOrderId, Presence::Optional)) return e;
    if (config.sandboxStoreKey.empty())
        return BusinessError(ErrorCode::PurchasesUnavailable, "purchases_unavailable: no store verification configured");
    auto verified = devtokens::VerifySandboxPurchaseToken(token, config.sandboxStoreKey);
    if (!verified.Ok())
        return BusinessError(ErrorCode::InvalidPurchaseToken,
                             std::string("invalid_purchase_token: ") + devtokens::ToString(verified.error));
    // The token decides what was bought. The request must name the same product, so a token for
    // one product cannot be presented as another.
    if (verified.claims.productId != productId)
        return BusinessError(ErrorCode::PurchaseMismatch, "purchase_mismatch: product_id differs from the purchase");
    // The store's order id may be left out of the request, which skips this check; when it is
    // given, it must agree with the token.
    if (!storeOrderId.empty() && storeOrderId != verified.claims.orderId)
        return BusinessError(ErrorCode::PurchaseMismatch, "purchase_mismatch: order_id differs from the purchase");
    out.claims = std::move(verified.claims);
    // Hashed from the token text exactly as sent, so the same token gives the same hash and
    // ApplyPurchase can find its grant again.
    out.tokenHash = devtokens::Sha256Hex(token);
    return std::nullopt;
}

// The purchase against one order, inside the caller's transaction.
PurchaseAnswer ApplyPurchase(Connection& db, const ProductCatalog& catalog, const std::string& userId,
                             const std::string& orderNo, const VerifiedPurchase& purchase, std::int64_t now) {
    // The order of the checks matters: the order must be this user's and for this product, then an
    // existing grant settles the answer, and only then do the attached store order and the payment
    // state count.
    PurchaseAnswer answer;
    answer.orderNo = orderNo;
    const auto& claims = purchase.claims;
    Statement order(db, "SELECT user_id, product_id, status, store_order_id FROM recharge_orders WHERE order_no = ?");
    order.Bind(1, orderNo);
    // Another user's order gets the same answer as a missing one, so the reply does not reveal
    // that the number exists.
    if (!order.Step() || order.ColumnText(0) != userId) {
        answer.error = BusinessError(ErrorCode::OrderNotFound, "order_not_found");
        return answer;
    }
    if (order.ColumnText(1) != claims.productId) {
        answer.error = BusinessError(ErrorCode::PurchaseMismatch, "purchase_mismatch: the order is for another product");
        return answer;
    }
    const std::string attachedStoreOrder = order.ColumnText(3);

    // Finds a grant that shares the token, the store order or our order. Say order A was granted
    // for store order S1: S1 on A again matches on both and answers "granted", while S1 on order
    // B, or S2 on A, finds a row that matches only in part and is refused as already fulfilled.
    Statement grant(db,
                    "SELECT order_no, store_order_id, is_first_purchase FROM recharge_grants"
                    " WHERE purchase_token_hash = ? OR store_order_id = ? OR order_no = ?");
    grant.Bind(1, purchase.tokenHash).Bind(2, claims.orderId).Bind(3, orderNo);
    if (grant.Step()) {
        if (grant.ColumnText(0) == orderNo && grant.ColumnText(1) == claims.orderId) {
            answer.status = "granted";
            // Read back from the grant and not worked out again, since by now the grant itself
            // would make the purchase look like a later one.
            answer.isFirstPurchase = grant.ColumnInt(2) != 0;
        } else {
            answer.error = BusinessError(ErrorCode::OrderAlreadyFulfilled, "order_already_fulfilled");
        }
        return answer;
    }
    // A pending purchase has already attached its store order. An order waiting for S1 therefore
    // refuses S2, but lets S1 through when it comes back paid.
    if (!attachedStoreOrder.empty() && attachedStoreOrder != claims.orderId) {
        answer.error = BusinessError(ErrorCode::PurchaseMismatch, "purchase_mismatch: the order belongs to another purchase");
        return answer;
    }

    // No grant row is written while the payment is open, so the same purchase can be submitted
    // again later and go on to the grant below.
    if (claims.purchaseState == PurchaseState::Pending) {
        Statement update(db,
                         "UPDATE recharge_orders SET status = 'pending', store_order_id = ?, updated_at = ?"
                         " WHERE order_no = ?");
        update.Bind(1, claims.orderId).Bind(2, now).Bind(3, orderNo).Step();
        answer.status = "pending";
        answer.commit = true;
        return answer;
    }

    // Looked up only after the grant check, so repeating a granted purchase is still answered when
    // its product has left the table.
    const Product* product = catalog.FindAny(claims.productId);
    if (product == nullptr) {
        answer.error = BusinessError(ErrorCode::UnknownProduct, "unknown_product");
        return answer;
    }
    // Must run before the insert below, or the new row would count as an earlier purchase. Grants
    // are what count here: an order that is merely created or pending does not use up the bonus.
    Statement earlier(db, "SELECT 1 FROM recharge_grants WHERE user_id = ? AND product_id = ? LIMIT 1");
    earlier.Bind(1, userId).Bind(2, claims.productId);
    answer.isFirstPurchase = !earlier.Step();
    answer.reward = product->reward;
    if (answer.isFirstPurchase) answer.reward.Add(product->firstPurchaseBonus);

    // ON CONFLICT DO NOTHING turns a clash with a unique key into zero changed rows, which is
    // tested below. The reward is stored as granted, so a later change to the catalog does not
    // alter the record.
    Statement insert(db,
                     "INSERT INTO recharge_grants (purchase_token_hash, store_order_id, order_no, user_id, product_id,"
                     " reward, is_first_purchase, granted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    insert.Bind(1, purchase.tokenHash).Bind(2, claims.orderId).Bind(3, orderNo).Bind(4, userId);
    insert.Bind(5, claims.productId).Bind(6, answer.reward.ToJson().dump());
    insert.Bind(7, std::int64_t(answer.isFirstPurchase)).Bind(8, now).Step();
    if (db.Changes() == 0) {
        // Unreachable while writers hold the database lock; the constraint is the last guard.
        answer.error = BusinessError(ErrorCode::OrderAlreadyFulfilled, "order_already_fulfilled");
        return answer;
    }
    Statement update(db,
                     "UPDATE recharge_orders SET status = 'granted', store_order_id = ?, updated_at = ?"
                     " WHERE order_no = ?");
    update.Bind(1, claims.orderId).Bind(2, now).Bind(3, orderNo).Step();
    // The row now says "granted" while this answer says "paid": a repeat or a Query reads the row
    // and so does not see "paid" again.
    answer.status = "paid";
    answer.commit = true;
    return answer;
}

}  // namespace

// Keeps references only, so the configuration, database and catalog must outlive the service.
RechargeService::RechargeService(const ServerConfig& config, Database& database, const ProductCatalog& catalog)
    : _config(config), _database(database), _catalog(catalog) {}

// A disabled product is answered like one that is not in the table. The order starts as "created"
// with no store order attached; ApplyPurchase fills that in later.
ApiResponse RechargeService::Create(const std::string& userId, const json& body, std::int64_t now) {
    std::string productId;
    if (auto e = ReadStringMember(body, "product_id", productId, Presence::Required)) return *e;
    if (_catalog.Find(productId) == nullptr) return BusinessError(ErrorCode::UnknownProduct, "unknown_product");
    const std::string orderNo = NewOrderNo();
    auto db = _database.Acquire();
    Statement insert(*db,
                     "INSERT INTO recharge_orders (order_no, user_id, product_id, status, created_at, updated_at)"
                     " VALUES (?, ?, ?, 'created', ?, ?)");
    insert.Bind(1, orderNo).Bind(2, userId).Bind(3, productId).Bind(4, now).Bind(5, now).Step();
    return Success({{"order_no", orderNo}});
}

ApiResponse RechargeService::Submit(const std::string& userId, const json& body, std::int64_t now) {
    std::string orderNo;
    if (auto e = ReadStringMember(body, "order_no", orderNo, Presence::Required)) return *e;
    VerifiedPurchase purchase;
    if (auto e = VerifyPurchase(_config, body, purchase)) return *e;
    // A purchase that lost its account id may still be submitted for one of the user's orders
    // of the same product; one naming another order may not.
    const std::string& accountId = purchase.claims.obfuscatedAccountId;
    if (!accountId.empty() && accountId != orderNo)
        return BusinessError(ErrorCode::PurchaseMismatch, "purchase_mismatch: the purchase was made for another order");

    // Acquired only after the token has passed, so a refused token never holds up the database.
    auto db = _database.Acquire();
    Transaction transaction(*db);
    PurchaseAnswer answer = ApplyPurchase(*db, _catalog, userId, orderNo, purchase, now);
    if (answer.error) return *answer.error;
    // Committed before the answer is built: the game must not hear "paid" for a grant that was not
    // stored.
    if (answer.commit) transaction.Commit();
    return Success(PurchaseData(answer));
}

// Needs no order number from the client. It takes the one in the token, else the order already
// tied to this purchase, else it makes a new order, and then applies the purchase as Submit does.
// The trace id is stored only on an order made here.
ApiResponse RechargeService::Recover(const std::string& userId, const json& body, std::int64_t now) {
    std::string traceId;
    if (auto e = ReadStringMember(body, "client_trace_id", traceId, Presence::Optional)) return *e;
    VerifiedPurchase purchase;
    if (auto e = VerifyPurchase(_config, body, purchase)) return *e;
    const auto& claims = purchase.claims;

    auto db = _database.Acquire();
    // Opened before the lookup, so that a newly made order and the grant on it are committed
    // together.
    Transaction transaction(*db);
    // Not trusted as it stands: ApplyPurchase still checks that this order exists, belongs to the
    // user and is for the same product.
    std::string orderNo = claims.obfuscatedAccountId;
    bool createdOrder = false;
    if (orderNo.empty()) {
        // A purchase without our order number: find the order an earlier recovery made for it
        // (or the one its grant went to), else make one now.
        Statement known(*db,
                        "SELECT order_no FROM recharge_grants WHERE purchase_token_hash = ? OR store_order_id = ?"
                        " UNION ALL SELECT order_no FROM recharge_orders WHERE store_order_id = ? AND user_id = ?");
        // The grants half is not limited to the user. A purchase granted to somebody else thus
        // yields that person's order, which ApplyPurchase answers with order_not_found, and no
        // second order is made for it.
        known.Bind(1, purchase.tokenHash).Bind(2, claims.orderId).Bind(3, claims.orderId).Bind(4, userId);
        if (known.Step()) {
            orderNo = known.ColumnText(0);
        } else {
            // Checked before the insert, so a product missing from the table does not lead to a
            // new order.
            if (_catalog.FindAny(claims.productId) == nullptr)
                return BusinessError(ErrorCode::UnknownProduct, "unknown_product");
            orderNo = NewOrderNo();
            createdOrder = true;
            Statement insert(*db,
                             "INSERT INTO recharge_orders (order_no, user_id, product_id, status, client_trace_id,"
                             " recovery_mode, created_at, updated_at) VALUES (?, ?, ?, 'created', ?, 1, ?, ?)");
            insert.Bind(1, orderNo).Bind(2, userId).Bind(3, claims.productId).Bind(4, traceId);
            insert.Bind(5, now).Bind(6, now).Step();
        }
    }
    PurchaseAnswer answer = ApplyPurchase(*db, _catalog, userId, orderNo, purchase, now);
    if (answer.error) return *answer.error;
    if (answer.commit || createdOrder) transaction.Commit();
    json data = PurchaseData(answer);
    // The client may not know this number, as it can come from the token, an earlier recovery or
    // the insert above.
    data["order_no"] = answer.orderNo;
    data["recovery_mode"] = true;
    return Success(std::move(data));
}

ApiResponse RechargeService::Query(const std::string& userId, const std::string& orderNo) {
    if (orderNo.empty()) return BusinessError(ErrorCode::InvalidRequest, "invalid_request: order_no is required");
    auto db = _database.Acquire();
    // The LEFT JOIN keeps orders that have no grant yet, and COALESCE turns their NULL into 0, so
    // they report is_first_purchase as false.
    Statement query(*db,
                    "SELECT o.status, COALESCE(g.is_first_purchase, 0) FROM recharge_orders o"
                    " LEFT JOIN recharge_grants g ON g.order_no = o.order_no"
                    " WHERE o.order_no = ? AND o.user_id = ?");
    query.Bind(1, orderNo).Bind(2, userId);
    if (!query.Step()) return BusinessError(ErrorCode::OrderNotFound, "order_not_found");
    const std::string status = query.ColumnText(0);
    const bool granted = status == "granted";
    // Apart from the first-purchase flag, the members follow from the status. "pending" gives
    // verified true, not_granted, both states 0 and can_retry true; "granted" gives both states 1
    // and can_retry false. The reward is always empty, so a query cannot be taken for a grant.
    return Success({
        {"verified", status != "created"},
        {"status", status},
        {"is_first_purchase", query.ColumnInt(1) != 0},
        {"grant_status", granted ? "granted" : "not_granted"},
        {"acknowledgement_state", granted ? 1 : 0},
        {"consumption_state", granted ? 1 : 0},
        {"can_retry", !granted},
        {"reward", json::object()},
    });
}

}  // namespace kelvado::server
