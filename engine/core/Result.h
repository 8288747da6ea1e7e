#pragma once
// The outcome of an operation that can fail: a value, or a readable message saying why not.
// `Status` is the same for operations with nothing to return. Both must be looked at:
//
//     engine::Result<Image> read = ReadPng(path);
//     if (!read) return engine::Error("Cannot load the icon: " + read.error());
//     Use(read.value());
//
// A function returns its value or `engine::Error(message)`; `engine::Ok()` is the successful
// Status.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why an operation failed; converts to any Result or Status.
struct Error {
    explicit Error(std::string text) : message(std::move(text)) {}
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : _state(std::in_place_index<1>, std::move(error.message)) {}

    bool ok() const { return _state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only after checking ok().
    const T& value() const& {
        assert(ok() && "reading the value of a failed Result");
        return std::get<0>(_state);
    }
    T& value() & {
        assert(ok() && "reading the value of a failed Result");
        return std::get<0>(_state);
    }
    T&& value() && {
        assert(ok() && "reading the value of a failed Result");
        return std::get<0>(std::move(_state));
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Why it failed; empty when ok().
    const std::string& error() const {
        static const std::string kNone;
        return ok() ? kNone : std::get<1>(_state);
    }

private:
    std::variant<T, std::string> _state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : _error(std::move(error.message)), _failed(true) {}

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    // Why it failed; empty when ok().
    const std::string& error() const { return _error; }

private:
    std::string _error;
    bool _failed = false;
};

using Status = Result<void>;

inline Status Ok() { return Status(); }

}  // namespace engine
