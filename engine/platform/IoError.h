#pragma once
// The error thrown by file operations of the platform layer. Its message names the operation,
// the path and the system's reason, so a caller can log or show it as it stands.

#include <stdexcept>
#include <string>

namespace engine {

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& message) : std::runtime_error(message) {}

    // "<operation> '<path>': <strerror(errorNumber)>"
    static IoError FromErrno(const std::string& operation, const std::string& path, int errorNumber);
};

}  // namespace engine
