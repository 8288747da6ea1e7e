/*
 * Groups the JSON bodies exchanged with the game server as plain structs, each paired with a
 * registration line that lists its members for the JSON layer. JSON_FIELD receives only the
 * member's identifier, so the C++ name doubles as the wire name and renaming a member changes the
 * protocol. A member added to a struct also needs an entry in its registration line. Since missing
 * response members keep their defaults, the flags start out false and a sparse payload grants
 * nothing by omission.
 */
#pragma once
// The request bodies and response payloads of the game server, with their JSON member names.
// Requests are written compact with every member in the order declared; responses are read
// with case-insensitive member matching, missing members keeping these defaults.

#include <cstdint>
#include <string>

#include "engine/json/Record.h"
#include "engine/json/Value.h"

namespace Kelvado::OnlineSdk {

// ---- requests ----

struct GoogleAuthRequest {
    // SanitizeJsonForLog recognises id_token and nonce by name, so renaming either one needs the
    // matching change in its name list.
    std::string id_token;
    std::string nonce;
    std::string display_name;
    bool accepted_terms = false;
};
KELVADO_JSON_RECORD(GoogleAuthRequest, JSON_FIELD(id_token), JSON_FIELD(nonce), JSON_FIELD(display_name),
                    JSON_FIELD(accepted_terms));

struct RechargeCreateRequest {
    std::string product_id;
};
KELVADO_JSON_RECORD(RechargeCreateRequest, JSON_FIELD(product_id));

struct RechargeSubmitRequest {
    std::string order_no;
    std::string product_id;
    // Also matched by name when JSON is masked for the log, here and in the recover request.
    std::string purchase_token;
    std::string order_id;
};
KELVADO_JSON_RECORD(RechargeSubmitRequest, JSON_FIELD(order_no), JSON_FIELD(product_id), JSON_FIELD(purchase_token),
                    JSON_FIELD(order_id));

struct RechargeRecoverRequest {
    std::string product_id;
    std::string purchase_token;
    std::string order_id;
    std::string client_trace_id;
};
KELVADO_JSON_RECORD(RechargeRecoverRequest, JSON_FIELD(product_id), JSON_FIELD(purchase_token), JSON_FIELD(order_id),
                    JSON_FIELD(client_trace_id));

struct CloudSaveRequest {
    std::string key;
    std::string value;
};
KELVADO_JSON_RECORD(CloudSaveRequest, JSON_FIELD(key), JSON_FIELD(value));

struct RedeemRequest {
    // Has to stay a string: the log masking hides a member called code only when its value starts
    // with a quote, and would print a number in full.
    std::string code;
};
KELVADO_JSON_RECORD(RedeemRequest, JSON_FIELD(code));

// ---- response payloads (the envelope's `data`) ----

struct AuthResponseData {
    std::string token;
    std::string user_id;
    std::string display_name;
    std::int64_t expires_at = 0;  // 0 or less: no expiry given, use expires_in
    int expires_in = 0;
    bool is_new_user = false;
};
KELVADO_JSON_RECORD(AuthResponseData, JSON_FIELD(token), JSON_FIELD(user_id), JSON_FIELD(display_name),
                    JSON_FIELD(expires_at), JSON_FIELD(expires_in), JSON_FIELD(is_new_user));

struct RechargeCreateResponseData {
    std::string order_no;
};
KELVADO_JSON_RECORD(RechargeCreateResponseData, JSON_FIELD(order_no));

struct RechargeSubmitResponseData {
    bool verified = false;
    std::string status;  // "paid" (any case) marks a completed order
    bool is_first_purchase = false;
    // Held as a generic JSON value, so no reward layout is enforced while reading; whoever uses it
    // has to check its shape.
    engine::json::Value reward;
};
KELVADO_JSON_RECORD(RechargeSubmitResponseData, JSON_FIELD(verified), JSON_FIELD(status),
                    JSON_FIELD(is_first_purchase), JSON_FIELD(reward));

// Unlike the submit case, the request carries no order_no, so the order number comes back from the
// server here.
struct RechargeRecoverResponseData {
    bool verified = false;
    std::string order_no;
    std::string status;
    bool is_first_purchase = false;
    bool recovery_mode = false;
    engine::json::Value reward;
};
KELVADO_JSON_RECORD(RechargeRecoverResponseData, JSON_FIELD(verified), JSON_FIELD(order_no), JSON_FIELD(status),
                    JSON_FIELD(is_first_purchase), JSON_FIELD(recovery_mode), JSON_FIELD(reward));

struct RechargeQueryResponseData {
    bool verified = false;
    std::string status;
    bool is_first_purchase = false;
    std::string grant_status;
    // An omitted state number reads as 0, the same as a 0 the server sent, so the two cases can't
    // be told apart.
    int acknowledgement_state = 0;
    int consumption_state = 0;
    bool can_retry = false;
    engine::json::Value reward;
};
KELVADO_JSON_RECORD(RechargeQueryResponseData, JSON_FIELD(verified), JSON_FIELD(status), JSON_FIELD(is_first_purchase),
                    JSON_FIELD(grant_status), JSON_FIELD(acknowledgement_state), JSON_FIELD(consumption_state),
                    JSON_FIELD(can_retry), JSON_FIELD(reward));

struct CloudSaveLoadData {
    std::string value;
    // Kept as the text received; nothing here checks or converts it to a time.
    std::string updated_at;
};
KELVADO_JSON_RECORD(CloudSaveLoadData, JSON_FIELD(value), JSON_FIELD(updated_at));

struct RedeemResponseData {
    engine::json::Value reward;
};
KELVADO_JSON_RECORD(RedeemResponseData, JSON_FIELD(reward));

}  // namespace Kelvado::OnlineSdk
