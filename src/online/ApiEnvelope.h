#pragma once
// The JSON object the game server answers every endpoint with: `code` 0 for success (any other
// value is a business error), `message` the error or status text, `data` the payload.

#include <optional>
#include <string>

#include "engine/json/Record.h"

namespace Kelvado::OnlineSdk {

template <class T>
struct ApiEnvelope {
    int code = 0;
    std::string message;
    std::optional<T> data;  // absent or null: nothing

    KELVADO_JSON_MEMBERS(ApiEnvelope, JSON_FIELD(code), JSON_FIELD(message), JSON_FIELD(data));
};

}  // namespace Kelvado::OnlineSdk
