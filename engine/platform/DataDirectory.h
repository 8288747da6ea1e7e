#pragma once
// The persistent data directory: the one folder where the game keeps its own files (level
// snapshots, the preference store). File operations are confined to it, whole-file writes are
// atomic, and failures throw IoError with the path and the system's reason.

#include <string>
#include <string_view>

#include "engine/platform/IoError.h"

namespace engine {

// The default location: $XDG_DATA_HOME/kelvado-puzzle, else $HOME/.local/share/kelvado-puzzle
// (relative or empty variables are ignored, as the XDG rules say). Throws IoError when neither
// variable gives an absolute path. The app uses it unless "--data-dir D" was given.
std::string DefaultDataDirectoryPath();

class DataDirectory {
public:
    // Creates the folder (and missing parents) with owner-only access (0700) when missing.
    // Throws IoError when it cannot be created or is not a directory.
    explicit DataDirectory(std::string root);

    const std::string& Root() const { return _root; }

    // Root + "/" + name. The name is relative ("CurrentLevel.json", "saves/a.json") and may not
    // be empty, absolute or contain a ".." component; otherwise IoError.
    std::string Join(std::string_view name) const;

    // Every operation below takes either a relative name or a path inside the directory as
    // Join returns it; anything else throws IoError.

    bool Exists(std::string_view path) const;
    // The whole file as bytes. Throws IoError when it cannot be opened or read.
    std::string ReadAllText(std::string_view path) const;
    // Replaces the whole file atomically: a temporary file in the same folder is written, synced
    // and renamed over the target, then the folder is synced. After a crash the file holds either
    // the old or the new text. On error throws IoError and leaves the old file untouched.
    // New files are owner-only (0600).
    void WriteAllText(std::string_view path, std::string_view text) const;
    // Copies the text of one file to another; atomic at the destination like WriteAllText.
    void CopyText(std::string_view from, std::string_view to) const;
    // Returns whether a file was removed. A missing file is not an error; other failures throw.
    bool DeleteIfExists(std::string_view path) const;

    // Removes the temporary files of whole-file writes that never finished (the process was
    // killed between creating and renaming one): files anywhere in the directory named
    // "<name>.tmp-XXXXXX" as WriteAllText creates them, untouched for a minute or more, so a
    // write in progress is never disturbed. Nothing else is removed; failures are skipped.
    // Returns how many were removed.
    int RemoveStaleTemporaryFiles() const;

private:
    std::string Resolve(std::string_view path) const;

    std::string _root;
};

}  // namespace engine
