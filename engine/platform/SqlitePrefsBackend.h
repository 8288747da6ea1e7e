#pragma once
// The desktop preference backend: one SQLite file (by convention <data-dir>/prefs.sqlite) in WAL
// mode with synchronous=FULL, so a committed Save survives a killed process or a power cut and
// the file is never left half-written. The file and its side files are owner-only (0600).
//
// A file that is not a database, fails its integrity check or cannot be read is renamed to
// "<path>.corrupt-<UTC timestamp>" (with its side files), an error is logged and the store starts
// empty; nothing is deleted. Other open failures (e.g. locked by another process) leave the file
// alone: the store starts empty and every Save fails with an error line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqlitePrefsOptions {
    // How long a Save waits for another connection's lock before failing.
    int busyTimeoutMs = 2000;
    // The time (Unix seconds) that names a file set aside; read only while opening. Empty: the
    // machine's clock. The app passes its wall clock.
    std::function<std::int64_t()> unixSecondsNow = {};
};

class SqlitePrefsBackend : public IPrefsBackend {
public:
    // The file name the app uses inside the data directory.
    static constexpr const char* DefaultFileName = "prefs.sqlite";

    // Never fails: problems are logged and handled as described above.
    static std::unique_ptr<SqlitePrefsBackend> Open(std::string path, SqlitePrefsOptions options = {});
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    const std::string& Path() const { return _path; }
    bool IsOpen() const { return _db != nullptr; }
    // The name the bad file was moved to at open, empty when nothing was moved.
    const std::string& MovedAsidePath() const { return _movedAsidePath; }

    std::vector<PrefEntry> LoadAll() override;
    bool Commit(const PrefChanges& changes) override;

private:
    enum class OpenOutcome { Opened, Corrupt, Failed };

    SqlitePrefsBackend(std::string path, SqlitePrefsOptions options);
    void OpenOrRecover();
    OpenOutcome TryOpen();
    OpenOutcome ReadEntries();
    void MoveAside();
    void Close();
    bool Execute(const char* sql);
    bool CommitInTransaction(const PrefChanges& changes);
    void LogSqliteError(const char* what) const;

    std::string _path;
    SqlitePrefsOptions _options;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::vector<PrefEntry> _loaded;
    std::string _movedAsidePath;
};

}  // namespace engine
