#pragma once
// SQLite storage of the server: a pool of connections to one database file in WAL mode with a
// busy timeout, prepared statements, transactions and the schema migrations run at start.
// Unexpected SQLite failures throw DatabaseError; the request layer turns them into HTTP 500.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvado::server {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Connection {
public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(std::string_view sql);
    int Changes() const;
    sqlite3* Handle() const { return _db; }

    // Prepared statements are kept per connection and reused: preparing one costs more than
    // most of the queries run with it.
    sqlite3_stmt* TakeStatement(std::string_view sql);
    void ReturnStatement(std::string_view sql, sqlite3_stmt* statement);

private:
    // Looked up by the caller's text as it is, without a copy of it per query.
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, SqlHash, std::equal_to<>> _statements;
};

class Statement {
public:
    Statement(Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are 1-based, as in SQLite.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& BindNull(int index);
    // True while a row is available; false when done. Errors throw.
    bool Step();
    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

private:
    Connection& _connection;
    std::string_view _sql;  // the caller's text, which outlives the statement
    sqlite3_stmt* _stmt = nullptr;
};

// BEGIN IMMEDIATE: writers queue on the database lock up front, so a read-then-write
// transaction cannot be overtaken between its read and its write.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void Commit();

private:
    Connection& _connection;
    bool _done = false;
};

class Database;

// A connection borrowed from the pool for one request; returned on destruction.
class PooledConnection {
public:
    PooledConnection(Database& owner, std::unique_ptr<Connection> connection);
    ~PooledConnection();
    PooledConnection(PooledConnection&&) = default;
    Connection& operator*() { return *_connection; }
    Connection* operator->() { return _connection.get(); }

private:
    Database* _owner;
    std::unique_ptr<Connection> _connection;
};

class Database {
public:
    // Opens (creating if needed) the file and migrates the schema to the newest version.
    explicit Database(std::string path);
    PooledConnection Acquire();
    int SchemaVersion();

private:
    friend class PooledConnection;
    void Release(std::unique_ptr<Connection> connection);
    void Migrate();

    std::string _path;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace kelvado::server
