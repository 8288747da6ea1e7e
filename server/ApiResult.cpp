/*
 * Builds the answers that handlers return and turns them into the JSON envelope; each builder sets
 * only the fields that differ from a plain success.
 */
#include "server/ApiResult.h"

namespace kelvado::server {

nlohmann::json ApiResponse::Envelope() const {
    nlohmann::json envelope = {{"code", code}, {"message", message}};
    // Only null drops the member; an empty object or array is still sent.
    if (!data.is_null()) envelope["data"] = data;
    return envelope;
}

ApiResponse Success(nlohmann::json data) {
    ApiResponse response;
    response.data = std::move(data);
    return response;
}

ApiResponse BusinessError(int code, std::string message) {
    ApiResponse response;
    response.code = code;
    response.message = std::move(message);
    return response;
}

ApiResponse HttpError(int httpStatus, int code, std::string message) {
    ApiResponse response;
    response.httpStatus = httpStatus;
    response.code = code;
    response.message = std::move(message);
    return response;
}

}  // namespace kelvado::server
