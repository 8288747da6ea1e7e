/*
 * Stores preferences in one SQLite table and recovers from a damaged file by setting it aside.
 * Open runs OpenOrRecover, whose TryOpen opens the database, creates the table, reads the rows
 * into _loaded and prepares the two statements that Commit reuses. A corrupt file that existed
 * beforehand is renamed, and a fresh one is tried once. LoadAll then hands over the rows, and
 * Commit writes each set of changes in one transaction. When opening fails for good _db is null:
 * loading gives nothing and commits return false.
 */
#include "engine/platform/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {

// SQLite keeps these next to the database under the same name. The -wal file can hold committed
// data that is not yet in the main file, so they have to move together with it.
constexpr const char* SideFileSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value"  // no declared type: the storage class (INTEGER, REAL, TEXT) is the kind; NULL = NaN
    ") WITHOUT ROWID";

// lstat does not follow links, so a dangling symbolic link counts as an existing file.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "a.db" gives ".", "/a.db" gives "/" and "/x/a.db" gives "/x".
std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A created or renamed file is sure to keep its name after a crash only once its directory is
// synced too. This is best effort: a directory that cannot be opened is skipped silently.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// SQLite creates its files with 0644 less the umask and gives side files the mode of the main
// file, so creating the main file ourselves with 0600 keeps all of them owner-only.
void PrepareOwnerOnlyFiles(const std::string& path) {
    // O_EXCL makes this fail with EEXIST when the file is already there. That is the normal case
    // after the first run, so it is not logged, and the chmod below sets the mode of the existing
    // file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
        SyncDirectory(ParentOf(path));
    } else if (errno != EEXIST) {
        Log::Error("Prefs: cannot create '{0}': {1}", path, std::strerror(errno));
    }
    ::chmod(path.c_str(), 0600);
    for (const char* suffix : SideFileSuffixes) {
        std::string side = path + suffix;
        if (FileExists(side)) ::chmod(side.c_str(), 0600);
    }
}

// For example, 86400 gives "19700102T000000Z", a form without colons that sorts by time as text.
std::string UtcTimestamp(std::int64_t unixSeconds) {
    std::time_t now = static_cast<std::time_t>(unixSeconds);
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool IsCorruption(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, which is SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(std::string path, SqlitePrefsOptions options) {
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(std::move(path), std::move(options)));
    backend->OpenOrRecover();
    return backend;
}

SqlitePrefsBackend::SqlitePrefsBackend(std::string path, SqlitePrefsOptions options)
    : _path(std::move(path)), _options(std::move(options)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() { Close(); }

void SqlitePrefsBackend::OpenOrRecover() {
    // Must be asked before PrepareOwnerOnlyFiles, which creates a missing file and so hides the
    // difference.
    const bool existed = FileExists(_path);
    PrepareOwnerOnlyFiles(_path);
    OpenOutcome outcome = TryOpen();
    if (outcome == OpenOutcome::Corrupt && existed) {
        // Rename while still open: closing would let SQLite delete the bad file's side files.
        MoveAside();
        Close();
        if (_movedAsidePath.empty()) return;  // could not move it: keep the file, run without it
        PrepareOwnerOnlyFiles(_path);
        // The last attempt: whatever it returns is not retried.
        outcome = TryOpen();
    }
    if (outcome != OpenOutcome::Opened) {
        Close();
        // Rows may already have been read when preparing the statements failed. They are dropped
        // so that the store really does start empty.
        _loaded.clear();
        Log::Error("Prefs: '{0}' could not be opened; preferences start empty and will not be saved", _path);
    }
}

SqlitePrefsBackend::OpenOutcome SqlitePrefsBackend::TryOpen() {
    _loaded.clear();
    // SQLite usually returns a handle even when opening fails. It supplies the error text and
    // still has to be released, which OpenOrRecover does through Close.
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        LogSqliteError("opening");
        int primary = rc & 0xff;
        // A file that exists but cannot be opened for reading is as good as corrupt for us.
        return IsCorruption(rc) || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ? OpenOutcome::Corrupt
                                                                                       : OpenOutcome::Failed;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, _options.busyTimeoutMs);
    // Opening does not yet read the content, so a file that is not a database tends to show up at
    // the first of these statements. WAL with synchronous=FULL syncs the log at each commit, so
    // that saved changes survive a power loss.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", CreateTableSql}) {
        if (!Execute(sql)) return IsCorruption(sqlite3_extended_errcode(_db)) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    OpenOutcome outcome = ReadEntries();
    if (outcome != OpenOutcome::Opened) return outcome;

    // Put marks new and changed keys alike, so one statement has to serve for both inserting and
    // replacing.
    const char* upsertSql = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
    const char* deleteSql = "DELETE FROM prefs WHERE key = ?1";
    if (sqlite3_prepare_v3(_db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(_db, deleteSql, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr) != SQLITE_OK) {
        LogSqliteError("preparing");
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
}

SqlitePrefsBackend::OpenOutcome SqlitePrefsBackend::ReadEntries() {
    sqlite3_stmt* check = nullptr;
    // The full check, not the quick one: the quick check passes keys stored out of order, and
    // on such a file a save adds a second row for a key instead of replacing it, so the stale
    // value comes back at the next start. The store is small; the full check costs little.
    if (sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        LogSqliteError("checking");
        return IsCorruption(sqlite3_extended_errcode(_db)) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    int rc = sqlite3_step(check);
    // A sound file gives the single row "ok", a damaged one gives descriptions of its problems. An
    // empty verdict means that the step itself failed.
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (verdict != "ok") {
        std::string firstProblem = verdict.empty() ? std::string(sqlite3_errmsg(_db)) : verdict.substr(0, verdict.find('\n'));
        Log::Error("Prefs: '{0}' failed its integrity check: {1}", _path, firstProblem);
        // Any text other than "ok" is a finding about the file, so it counts as corrupt. Without
        // text the result code decides: a locked database gives Failed, and its file stays where
        // it is.
        return IsCorruption(rc) || !verdict.empty() ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs ORDER BY key", -1, &select, nullptr) != SQLITE_OK) {
        LogSqliteError("reading");
        return IsCorruption(sqlite3_extended_errcode(_db)) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // The length is passed explicitly, so a key with a zero byte inside is kept whole.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        int kind = sqlite3_column_type(select, 1);
        if (kind == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select, 1);
            // Preferences hold 32-bit integers, so 2147483648 cannot be represented. The row is
            // left out of the loaded entries but stays in the file until its key is set again or
            // everything is cleared.
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                Log::Warning("Prefs: ignoring key '{0}' with an out-of-range integer", key);
                continue;
            }
            _loaded.push_back({std::move(key), static_cast<std::int32_t>(value)});
        } else if (kind == SQLITE_FLOAT) {
            // Commit widened a float to a double, so narrowing it returns exactly the value that
            // was saved.
            _loaded.push_back({std::move(key), static_cast<float>(sqlite3_column_double(select, 1))});
        } else if (kind == SQLITE_NULL) {  // SQLite stores a NaN as NULL
            _loaded.push_back({std::move(key), std::numeric_limits<float>::quiet_NaN()});
        } else if (kind == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            _loaded.push_back({std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)))});
        } else {
            Log::Warning("Prefs: ignoring key '{0}' whose value is neither a number nor text", key);
        }
    }
    sqlite3_finalize(select);
    // The loop also ends on errors. Only SQLITE_DONE proves that every row was seen, so a partial
    // list is thrown away.
    if (rc != SQLITE_DONE) {
        LogSqliteError("reading");
        _loaded.clear();
        return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
}

void SqlitePrefsBackend::MoveAside() {
    const std::string stamp =
        UtcTimestamp(_options.unixSecondsNow ? _options.unixSecondsNow() : SystemWallClock().UnixSecondsNow());
    std::string aside = _path + ".corrupt-" + stamp;
    // rename would replace an existing file, so names already taken are passed over: within one
    // second the second file gets "-2" and the third "-3".
    for (int n = 2; FileExists(aside); ++n) aside = _path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (::rename(_path.c_str(), aside.c_str()) != 0) {
        Log::Error("Prefs: cannot move the unreadable file '{0}' aside: {1}", _path, std::strerror(errno));
        // _movedAsidePath stays empty, which tells OpenOrRecover to go on without a database.
        return;
    }
    // The side files belong to the bad file; a stale write-ahead log must never be replayed
    // into the fresh database.
    for (const char* suffix : SideFileSuffixes) {
        std::string side = _path + suffix;
        // The suffix goes after the new name, so SQLite can still match the side files to the
        // database that was set aside.
        if (FileExists(side)) ::rename(side.c_str(), (aside + suffix).c_str());
    }
    SyncDirectory(ParentOf(_path));
    _movedAsidePath = aside;
    Log::Error("Prefs: '{0}' was unreadable; moved it to '{1}' and started with empty preferences", _path, aside);
}

// Works on a half-opened backend and may run twice, as it does when recovery fails and the
// destructor follows: sqlite3_finalize accepts null, and each pointer is cleared after use. The
// statements go first because they belong to the connection.
void SqlitePrefsBackend::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Moves the rows out rather than copying them, so they are there for one call, the one Prefs makes
// in its constructor.
std::vector<PrefEntry> SqlitePrefsBackend::LoadAll() { return std::move(_loaded); }

bool SqlitePrefsBackend::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Error("Prefs: '{0}': {1} failed: {2}", _path, sql, message ? message : sqlite3_errmsg(_db));
    // The message was allocated by SQLite and must be released by its own function, which accepts
    // null.
    sqlite3_free(message);
    return false;
}

void SqlitePrefsBackend::LogSqliteError(const char* what) const {
    // There is no handle to ask when SQLite could not allocate one.
    Log::Error("Prefs: {0} '{1}' failed: {2}", what, _path, _db ? sqlite3_errmsg(_db) : "out of memory");
}

bool SqlitePrefsBackend::Commit(const PrefChanges& changes) {
    if (!_db) {
        Log::Error("Prefs: cannot save, '{0}' is not open", _path);
        return false;
    }
    if (changes.IsEmpty()) return true;
    // IMMEDIATE takes the write lock at once, so a database locked by another connection fails
    // here, after the busy timeout, before anything has been changed.
    if (!Execute("BEGIN IMMEDIATE")) return false;
    if (CommitInTransaction(changes) && Execute("COMMIT")) return true;
    // Some errors make SQLite roll back by itself, which turns autocommit on again. A ROLLBACK
    // would then fail and log a second, misleading error.
    if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
    return false;
}

bool SqlitePrefsBackend::CommitInTransaction(const PrefChanges& changes) {
    // The clear has to come first, since the upserts hold keys that were set after DeleteAll.
    if (changes.clearAll && !Execute("DELETE FROM prefs")) return false;
    for (const auto& entry : changes.upserts) {
        sqlite3_reset(_upsert);
        // SQLITE_STATIC means that SQLite keeps the pointer without copying. The text lives in
        // changes, which outlasts the step, and both parameters are bound anew before the
        // statement runs again.
        sqlite3_bind_text(_upsert, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            sqlite3_bind_int(_upsert, 2, *i);
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            if (std::isnan(*f)) sqlite3_bind_null(_upsert, 2);
            else sqlite3_bind_double(_upsert, 2, *f);
        } else {
            const auto& s = std::get<std::string>(entry.value);
            sqlite3_bind_text(_upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(_upsert) != SQLITE_DONE) {
            LogSqliteError("saving");
            // Ends the failed run, so the statement is no longer active when the caller rolls
            // back.
            sqlite3_reset(_upsert);
            return false;
        }
    }
    sqlite3_reset(_upsert);
    for (const auto& key : changes.deletions) {
        sqlite3_reset(_delete);
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // Deleting a key that has no row also ends in SQLITE_DONE, so a key both set and deleted
        // between two saves causes no failure.
        if (sqlite3_step(_delete) != SQLITE_DONE) {
            LogSqliteError("saving");
            sqlite3_reset(_delete);
            return false;
        }
    }
    sqlite3_reset(_delete);
    return true;
}

}  // namespace engine
