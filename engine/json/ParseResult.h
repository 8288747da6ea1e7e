#pragma once
// The outcome of reading JSON text: a value, "nothing" (empty text or a top-level null), or a
// failure with a readable message. Callers tell the three apart; none of them throws.

#include <string>
#include <utility>

namespace engine::json {

template <class T>
struct ParseResult {
    T value{};               // the value read when ok(); default-constructed otherwise
    bool isNothing = false;  // the text was empty, white space only, or the literal null
    std::string error;       // why reading failed; empty unless failed()

    bool ok() const { return !isNothing && error.empty(); }
    bool failed() const { return !error.empty(); }

    static ParseResult Ok(T v) {
        ParseResult r;
        r.value = std::move(v);
        return r;
    }
    static ParseResult Nothing() {
        ParseResult r;
        r.isNothing = true;
        return r;
    }
    static ParseResult Failure(std::string message) {
        ParseResult r;
        r.error = std::move(message);
        return r;
    }
};

}  // namespace engine::json
