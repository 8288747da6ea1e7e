/*
 * Creates the data directory with its subfolders and then copies in the built-in default files
 * that are absent. Folders come first because the files are written into them, and the first error
 * ends the work.
 */
#include "server/DataDirectory.h"

#include "server/EmbeddedDefaults.h"
#include "server/OwnerOnlyFile.h"

namespace kelvado::server {
namespace fs = std::filesystem;

namespace {

bool CreateOwnerOnly(const fs::path& dir, std::error_code& ec) {
    const bool created = fs::create_directories(dir, ec);
    // Permissions are set only on a folder made just now; one that was already there keeps its
    // mode.
    if (created) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return created;
}

}  // namespace

std::string PrepareDataDirectory(const DataDirectory& directory) {
    std::error_code ec;
    CreateOwnerOnly(directory.root, ec);
    if (ec) return "cannot create data directory " + directory.root.string() + ": " + ec.message();
    CreateOwnerOnly(directory.root / "tls", ec);
    if (ec) return "cannot create " + (directory.root / "tls").string() + ": " + ec.message();
    // Remembered here, because after this call the folder exists either way and the loop could not
    // tell a new one apart.
    const bool legalCreated = CreateOwnerOnly(directory.LegalDirectory(), ec);
    if (ec) return "cannot create " + directory.LegalDirectory().string() + ": " + ec.message();

    for (const auto& file : DefaultDataFiles()) {
        const fs::path target = directory.root / fs::path(file.relativePath);
        const bool isLegal = file.relativePath.starts_with("legal/");
        if ((isLegal && !legalCreated) || fs::exists(target, ec)) continue;
        if (auto error = WriteOwnerOnlyFile(target, file.content); !error.empty()) return error;
    }
    return {};
}

}  // namespace kelvado::server
