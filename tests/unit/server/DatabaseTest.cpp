/*
 * Opens real SQLite files in a temporary directory and checks that the schema is set up, that data
 * survives a reopen, that a newer schema is refused and that open transactions roll back.
 */
#include "server/Database.h"

#include "server/Schema.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace kelvado::server {
namespace {

using testing::TempDirectory;

TEST(DatabaseTest, CreatesTheSchemaOnceAndRecordsItsVersion) {
    TempDirectory temp;
    const std::string path = (temp.Path() / "db.sqlite").string();
    {
        // The inner block closes this database before the same file is opened again below.
        Database db(path);
        EXPECT_EQ(db.SchemaVersion(), int(SchemaMigrations().size()));
        auto c = db.Acquire();
        Statement mode(*c, "PRAGMA journal_mode");
        ASSERT_TRUE(mode.Step());
        EXPECT_EQ(mode.ColumnText(0), "wal");
        c->Exec("INSERT INTO gift_codes (code, reward, total_uses, created_at) VALUES ('A', '{}', 1, 0)");
    }
    Database reopened(path);  // migrating again must keep the data
    auto c = reopened.Acquire();
    Statement count(*c, "SELECT COUNT(*) FROM gift_codes");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInt(0), 1);
}

TEST(DatabaseTest, RefusesADatabaseFromANewerServer) {
    TempDirectory temp;
    const std::string path = (temp.Path() / "db.sqlite").string();
    {
        Database db(path);
        // A version above the number of known migrations makes the next constructor throw, so an
        // older server does not run on tables it does not know.
        db.Acquire()->Exec("UPDATE schema_version SET version = 999");
    }
    EXPECT_THROW(Database{path}, DatabaseError);
}

TEST(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    TempDirectory temp;
    Database db((temp.Path() / "db.sqlite").string());
    auto c = db.Acquire();
    {
        // Nothing commits t, so its destructor undoes the insert at the end of the block, and the
        // same connection then counts 0 rows.
        Transaction t(*c);
        c->Exec("INSERT INTO gift_codes (code, reward, total_uses, created_at) VALUES ('A', '{}', 1, 0)");
    }
    Statement count(*c, "SELECT COUNT(*) FROM gift_codes");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInt(0), 0);
}

}  // namespace
}  // namespace kelvado::server
