#pragma once
// What every game-server call hands its callback, exactly once, on the main thread: whether it
// succeeded (transport and business), the HTTP status, the reason of a failure, the body as
// received and, on success, the payload.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Kelvado::OnlineSdk {

template <class T>
struct ServiceResult {
    bool Success = false;
    std::int64_t StatusCode = 0;  // 0 when no response arrived
    std::string ErrorMessage;     // empty on success
    std::string RawBody;          // empty when there was none
    std::optional<T> Data;        // the envelope's data on success; nothing on failure

    static ServiceResult Ok(std::optional<T> data, std::int64_t statusCode, std::string rawBody) {
        return {true, statusCode, {}, std::move(rawBody), std::move(data)};
    }
    static ServiceResult Fail(std::string errorMessage, std::int64_t statusCode, std::string rawBody) {
        return {false, statusCode, std::move(errorMessage), std::move(rawBody), std::nullopt};
    }
};

template <class T>
using ServiceCallback = std::function<void(ServiceResult<T>)>;

}  // namespace Kelvado::OnlineSdk
