/*
 * Wraps SQLite in a pool of connections, each with its own cache of prepared statements. Code
 * acquires a connection, opens a transaction if it needs one, and runs statements on it; the
 * destructors undo this in reverse, resetting statements, rolling back what was not committed and
 * returning the connection. The connection must therefore be declared first and the statements
 * last. The mutex guards only the list of idle connections: a borrowed connection belongs to one
 * holder, which matters because SQLite is opened without its own locking.
 */
#include "server/Database.h"

#include "server/OwnerOnlyFile.h"
#include "server/Schema.h"

#include <sqlite3.h>

namespace kelvado::server {
namespace {

constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Connection::Connection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(_db, 1);
    // FULL: a grant the client was told about must survive a power loss, not only a crash.
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
    for (auto& [sql, statements] : _statements)
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
}

sqlite3_stmt* Connection::TakeStatement(std::string_view sql) {
    // A statement in use is taken out of the cache, so two live Statements with the same text on
    // one connection get separate handles.
    if (auto it = _statements.find(sql); it != _statements.end() && !it->second.empty()) {
        sqlite3_stmt* statement = it->second.back();
        it->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        Fail(_db, "prepare failed");
    return statement;
}

void Connection::ReturnStatement(std::string_view sql, sqlite3_stmt* statement) {
    // Reset ends the statement's read of the database, so a cached one holds no snapshot.
    sqlite3_reset(statement);
    // sqlite3_reset keeps bound values, so without this the next user of the cached statement
    // could run with old parameters.
    sqlite3_clear_bindings(statement);
    auto it = _statements.find(sql);
    if (it == _statements.end()) it = _statements.emplace(sql, std::vector<sqlite3_stmt*>()).first;
    it->second.push_back(statement);
}

void Connection::Exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw DatabaseError("SQL failed: " + message);
    }
}

// Counts the rows of the last finished INSERT, UPDATE or DELETE, so read it before the next write
// on this connection.
int Connection::Changes() const { return sqlite3_changes(_db); }

Statement::Statement(Connection& connection, std::string_view sql)
    : _connection(connection), _sql(sql), _stmt(connection.TakeStatement(sql)) {}

Statement::~Statement() { _connection.ReturnStatement(_sql, _stmt); }

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
    // Step().
    if (sqlite3_bind_text(_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(_connection.Handle(), "bind failed");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) Fail(_connection.Handle(), "bind failed");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(_stmt, index) != SQLITE_OK) Fail(_connection.Handle(), "bind failed");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(_connection.Handle(), "step failed");
}

std::int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(_stmt, column); }

std::string Statement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(_stmt, column);
    if (text == nullptr) return {};
    // The length is asked after the text, in the order SQLite recommends, and keeps text with
    // embedded zero bytes whole.
    return std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(_stmt, column)));
}

bool Statement::ColumnIsNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }

Transaction::Transaction(Connection& connection) : _connection(connection) { _connection.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (_done) return;
    try {
        _connection.Exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // The transaction is gone already (SQLite rolls back on some errors by itself).
    }
}

void Transaction::Commit() {
    // If COMMIT throws, _done stays false and the destructor rolls back.
    _connection.Exec("COMMIT");
    _done = true;
}

PooledConnection::PooledConnection(Database& owner, std::unique_ptr<Connection> connection)
    : _owner(&owner), _connection(std::move(connection)) {}

PooledConnection::~PooledConnection() {
    // Null after a move, so only the last holder returns the connection.
    if (_connection) _owner->Release(std::move(_connection));
}

Database::Database(std::string path) : _path(std::move(path)) {
    // SQLite creates the journal and WAL files with the database file's mode, so owner-only
    // here keeps all of them owner-only.
    if (!_path.empty() && _path != ":memory:" && !_path.starts_with("file:"))
        if (auto error = MakeOwnerOnlyFile(_path); !error.empty()) throw DatabaseError(error);
    Migrate();
}

PooledConnection Database::Acquire() {
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return PooledConnection(*this, std::move(connection));
        }
    }
    return PooledConnection(*this, std::make_unique<Connection>(_path));
}

void Database::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
}

int Database::SchemaVersion() {
    auto connection = Acquire();
    Statement query(*connection, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return query.Step() ? int(query.ColumnInt(0)) : 0;
}

void Database::Migrate() {
    auto connection = Acquire();
    connection->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto& migrations = SchemaMigrations();
    // The write lock is taken before the version is read, so a second server starting on the same
    // file waits and then sees the finished schema.
    Transaction transaction(*connection);
    Statement current(*connection, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    const int version = current.Step() ? int(current.ColumnInt(0)) : 0;
    if (version > int(migrations.size()))
        throw DatabaseError("database schema version " + std::to_string(version) +
                            " is newer than this server supports (" + std::to_string(migrations.size()) + ")");
    // Entry n of the list leads to version n + 1: at version 2 with 4 entries, entries 2 and 3 run
    // and 4 is recorded last. All steps share the transaction, so a failure in one undoes the
    // others too.
    for (int next = version; next < int(migrations.size()); ++next) {
        connection->Exec(migrations[std::size_t(next)]);
        Statement record(*connection, "DELETE FROM schema_version");
        record.Step();
        Statement insert(*connection, "INSERT INTO schema_version (version) VALUES (?)");
        insert.Bind(1, std::int64_t(next + 1)).Step();
    }
    transaction.Commit();
}

}  // namespace kelvado::server
