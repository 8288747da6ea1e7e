#pragma once
// The outcome of reading JSON text: a value, "nothing" (empty text, white space only or the
// literal null: an empty optional), or a failure with a readable message. None of the readers
// throws.
//
//     ParseResult<T> parsed = Parse<T>(text, profile);
//     if (!parsed) ...          // unreadable: parsed.error() says why
//     else if (!*parsed) ...    // nothing there
//     else Use(**parsed);

#include <optional>

#include "engine/core/Result.h"

namespace engine::json {

template <class T>
using ParseResult = Result<std::optional<T>>;

}  // namespace engine::json
