/*
 * Holds the SQL that builds the database, as one script per schema version, and hands out the
 * whole list by reference. A script contains several statements, so whatever runs it must execute
 * all of them and not stop after the first.
 */
#include "server/Schema.h"

namespace kelvado::server {

// The list is a function-local static: it is built on the first call, that initialisation is
// thread-safe, and the returned reference stays valid until the program's static objects are
// destroyed.
const std::vector<std::string>& SchemaMigrations() {
    // Several rules live in the constraints themselves. An update that lifts used_count above
    // total_uses fails, and the (code, user_id) key refuses a second redemption of a code by the
    // same user. In recharge_grants store_order_id is UNIQUE and NOT NULL, so two grants holding
    // the same text there, even an empty one, collide. Referenced tables are created before the
    // tables that point to them.
    static const std::vector<std::string> migrations = {
        // 1: accounts, cloud saves, recharge orders with their grants, gift codes.
        R"sql(
CREATE TABLE users (
    user_id TEXT PRIMARY KEY,
    provider TEXT NOT NULL,
    subject TEXT NOT NULL,
    display_name TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    last_sign_in_at INTEGER NOT NULL,
    accepted_policy_set_id TEXT NOT NULL DEFAULT '',
    accepted_at INTEGER NOT NULL DEFAULT 0,
    UNIQUE (provider, subject)
);
CREATE TABLE cloud_saves (
    user_id TEXT NOT NULL REFERENCES users(user_id),
    save_key TEXT NOT NULL,
    value TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, save_key)
);
CREATE TABLE recharge_orders (
    order_no TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(user_id),
    product_id TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('created', 'pending', 'granted')),
    store_order_id TEXT NOT NULL DEFAULT '',
    client_trace_id TEXT NOT NULL DEFAULT '',
    recovery_mode INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX recharge_orders_user ON recharge_orders (user_id);
-- One row per granted purchase. Each UNIQUE constraint alone stops a second grant: by token,
-- by the store's order id (a later token for the same purchase) and by our order number.
CREATE TABLE recharge_grants (
    purchase_token_hash TEXT NOT NULL UNIQUE,
    store_order_id TEXT NOT NULL UNIQUE,
    order_no TEXT NOT NULL UNIQUE REFERENCES recharge_orders(order_no),
    user_id TEXT NOT NULL REFERENCES users(user_id),
    product_id TEXT NOT NULL,
    reward TEXT NOT NULL,
    is_first_purchase INTEGER NOT NULL,
    granted_at INTEGER NOT NULL
);
CREATE INDEX recharge_grants_user_product ON recharge_grants (user_id, product_id);
CREATE TABLE gift_codes (
    code TEXT PRIMARY KEY,
    reward TEXT NOT NULL,
    expires_at INTEGER NOT NULL DEFAULT 0,
    total_uses INTEGER NOT NULL CHECK (total_uses > 0),
    used_count INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    CHECK (used_count <= total_uses)
);
CREATE TABLE gift_code_redemptions (
    code TEXT NOT NULL REFERENCES gift_codes(code),
    user_id TEXT NOT NULL REFERENCES users(user_id),
    redeemed_at INTEGER NOT NULL,
    PRIMARY KEY (code, user_id)
);
)sql",
    };
    return migrations;
}

}  // namespace kelvado::server
