#pragma once
// The records that cross the transport boundary: one request as the game-server API built it,
// and one completed exchange as the transport saw it.

#include <cstdint>
#include <string>

#include "engine/util/OrderedMap.h"

namespace Kelvado::OnlineSdk {

struct NetworkRequest {
    std::string Url;     // absolute URL
    std::string Method;  // "GET" or "POST"
    std::string Body;    // UTF-8; empty for GET
    int TimeoutSeconds = 0;  // whole seconds; 0 = no time-out
    engine::OrderedMap<std::string, std::string> Headers;  // sent in insertion order
    // PEM file of the authorities trusted for this server instead of the system's; empty = system.
    std::string CaBundlePath;
};

struct NetworkResponse {
    bool Success = false;         // the exchange completed and the status is below 400
    std::int64_t StatusCode = 0;  // 0 when no response arrived
    std::string Body;             // also kept for 4xx and 5xx
    std::string ErrorMessage;     // the transport's error text when Success is false
};

}  // namespace Kelvado::OnlineSdk
