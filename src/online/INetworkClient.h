#pragma once
// The transport of the game-server API: sends one request and hands the outcome to a callback.

#include <functional>

#include "engine/core/Routine.h"
#include "src/online/NetworkRequest.h"

namespace Kelvado::OnlineSdk {

using NetworkCallback = std::function<void(NetworkResponse)>;

class INetworkClient {
public:
    virtual ~INetworkClient() = default;
    // A routine the caller awaits (`co_await client.Send(...)`); it ends once the exchange has
    // finished and `callback` (if any) has run, exactly once. Stopping the awaiting routine
    // abandons the exchange and releases it; the callback then never runs.
    virtual engine::Routine Send(NetworkRequest request, NetworkCallback callback) = 0;
};

}  // namespace Kelvado::OnlineSdk
