#pragma once
// Files the server writes are for its own user only, whatever the umask: users, cloud saves,
// gift codes and keys live in them.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvado::server {

// An open descriptor of the file (created when missing) at mode 0600, or -1 with errno set.
// `flags` are open()'s access flags, e.g. O_WRONLY | O_TRUNC; O_CREAT and O_CLOEXEC are added.
int OpenOwnerOnly(const std::filesystem::path& path, int flags);

// Creates the file (mode 0600) when missing, or takes group and other access from it when
// present. Empty on success, else the reason.
std::string MakeOwnerOnlyFile(const std::filesystem::path& path);

// Replaces the file's content; the file is mode 0600 before the first byte is written.
std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content);

}  // namespace kelvado::server
