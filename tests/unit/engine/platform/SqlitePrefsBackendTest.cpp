/*
 * Checks the SQLite-backed preference store on real files in a temporary folder: what survives
 * reopening, who may read the files, and what happens with damaged content, a held lock or a
 * killed process. Tests write through Prefs, call Save and open the path again, since a fresh
 * store shows what really reached the file. Damage is done to the bytes while no store is open,
 * and the next open must move the bad file aside and start empty. A plain SQLite connection plays
 * the second process.
 */
#include "engine/platform/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using engine::testing::TempDir;

// Only the permission bits are kept, so results compare directly with values such as 0600. A file
// that cannot be examined gives -1, which equals no mode.
int FileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// Opens the file with plain SQLite, as a second process would.
class RawDatabase {
public:
    // Without the create flag, opening a missing file does not make a new one.
    explicit RawDatabase(const std::string& path) { sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawDatabase() { sqlite3_close_v2(_db); }
    // Returns the first column of the first row, or "<error>" when the statement does not compile
    // or gives no row.
    std::string QueryText(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text = "<error>";
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            // Copied into the string before the statement is finalised, because SQLite frees the
            // column's memory with it.
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }
    bool Execute(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* _db = nullptr;
};

class SqlitePrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir / "prefs.sqlite";
};

TEST_F(SqlitePrefsTest, ValuesOfEveryTypeSurviveReopening) {
    {
        Prefs prefs = Prefs::OpenFile(path);
        prefs.SetInt("GoldCoin", 2147483647);
        prefs.SetInt("Negative", -5);
        prefs.SetFloat("Volume", 0.1f);
        // The explicit length keeps the zero bytes: 10 bytes of JSON with a two-byte character, a
        // zero, "tail" and the literal's own closing zero make 16. Text stored as a C string would
        // end at the first zero.
        prefs.SetString("LivesData", std::string("{\"a\":\"\xC3\xA9\"}\0tail", 16));
        prefs.SetString("Empty", "");
        // SQLite turns a NaN bound as a double into NULL, so this value does not survive as an
        // ordinary number column.
        prefs.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("Infinite", -std::numeric_limits<float>::infinity());
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs = Prefs::OpenFile(path);
    EXPECT_EQ(prefs.GetInt("GoldCoin"), 2147483647);
    EXPECT_EQ(prefs.GetInt("Negative"), -5);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetString("LivesData"), std::string("{\"a\":\"\xC3\xA9\"}\0tail", 16));
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // A default other than the empty string shows that the empty value was stored and not merely
    // missing.
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
    // NaN is unequal even to itself, so a plain comparison could not pass.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("NotANumber")));
    EXPECT_EQ(prefs.GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
}

TEST_F(SqlitePrefsTest, ASecondStoreSeesChangesOnlyAfterSave) {
    Prefs writer = Prefs::OpenFile(path);
    writer.SetInt("LevelIndex", 1);
    writer.SetString("SkinBackgroundId", "sky");
    ASSERT_TRUE(writer.Save());

    // One update, one deletion and one new key, so each kind of change is checked both before and
    // after the save.
    writer.SetInt("LevelIndex", 2);
    writer.DeleteKey("SkinBackgroundId");
    writer.SetString("New", "x");
    {
        // Opened while the writer still holds its unsaved changes, so it must see the old state in
        // full.
        Prefs before = Prefs::OpenFile(path);
        EXPECT_EQ(before.GetInt("LevelIndex"), 1);
        EXPECT_EQ(before.GetString("SkinBackgroundId"), "sky");
        EXPECT_FALSE(before.HasKey("New"));
    }
    ASSERT_TRUE(writer.Save());
    Prefs after = Prefs::OpenFile(path);
    EXPECT_EQ(after.GetInt("LevelIndex"), 2);
    EXPECT_FALSE(after.HasKey("SkinBackgroundId"));
    EXPECT_EQ(after.GetString("New"), "x");
}

TEST_F(SqlitePrefsTest, DeleteAllThenSaveLeavesOnlyLaterWrites) {
    Prefs prefs = Prefs::OpenFile(path);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteAll();
    prefs.SetInt("c", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs::OpenFile(path).Keys(), (std::vector<std::string>{"c"}));
}

TEST_F(SqlitePrefsTest, TheFileAndItsSideFilesAreOwnerOnly) {
    // With no umask bits set, the 0600 checked below has to come from the store itself. The old
    // value is put back because the umask belongs to the whole process.
    mode_t previous = ::umask(0);  // the most permissive umask must not widen access
    Prefs prefs = Prefs::OpenFile(path);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    ::umask(previous);
    EXPECT_EQ(FileMode(path), 0600);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // Which side files exist depends on SQLite's journal mode, so absent ones are skipped. The
        // check after the loop makes sure that at least the write-ahead log was there to be
        // tested.
        if (std::filesystem::exists(path + suffix)) {
            EXPECT_EQ(FileMode(path + suffix), 0600) << suffix;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
}

TEST_F(SqlitePrefsTest, AnExistingFileWithWiderAccessIsNarrowed) {
    { Prefs::OpenFile(path).SetInt("a", 1); }
    ::chmod(path.c_str(), 0644);
    // Opening alone has to narrow the access; nothing is written or saved here.
    Prefs prefs = Prefs::OpenFile(path);
    EXPECT_EQ(FileMode(path), 0600);
}

TEST_F(SqlitePrefsTest, ACorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "this is not an SQLite database, just some text that happens to be here";
        // SQLite finds a write-ahead log by the database's name plus "-wal", so this one would be
        // taken as belonging to any new file at the same path.
        std::ofstream(path + "-wal", std::ios::binary) << "a log that belongs to the bad file";
    }
    LogCapture log;
    // 2026-01-01 00:00:00 UTC: the name comes from the given clock, not the machine's.
    auto backend = SqlitePrefsBackend::Open(path, {.unixSecondsNow = [] { return std::int64_t{1767225600}; }});
    // Read before the backend is moved into Prefs, after which this pointer is null.
    std::string aside = backend->MovedAsidePath();
    Prefs prefs(std::move(backend));

    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to"));
    EXPECT_EQ(aside, path + ".corrupt-20260101T000000Z");
    std::ifstream in(aside, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "this is not an SQLite database, just some text that happens to be here");
    // Its side file goes with it, so it can never be replayed into the fresh database.
    std::ifstream keptLog(aside + "-wal", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(keptLog)), std::istreambuf_iterator<char>()),
              "a log that belongs to the bad file");
    // The fresh database may have a log of its own, so only the old text must be absent. A missing
    // file reads as empty and passes too.
    std::ifstream currentLog(path + "-wal", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(currentLog)), std::istreambuf_iterator<char>()).find("belongs"),
              std::string::npos);

    // The replacement must be a working store, not just an empty one.
    prefs.SetInt("LevelIndex", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs::OpenFile(path).GetInt("LevelIndex"), 3);
}

TEST_F(SqlitePrefsTest, ADamagedDatabaseIsMovedAsideWithItsLog) {
    {
        Prefs prefs = Prefs::OpenFile(path);
        // About 100,000 bytes of values, so the database is much larger than the region
        // overwritten below. Closing the store at the end of the block lets SQLite move its log
        // into the main file.
        for (int i = 0; i < 500; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(prefs.Save());
    }
    {
        // Overwrite pages past the header with garbage, as a failing disk would.
        int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // Covers bytes 4096 to 12287. The first 4096 bytes stay intact, so the file still looks
        // like an SQLite database and the damage shows only when its pages are checked.
        std::string garbage(8192, '\x5a');
        ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), 4096), static_cast<ssize_t>(garbage.size()));
        ::close(fd);
    }
    LogCapture log;
    auto backend = SqlitePrefsBackend::Open(path);
    ASSERT_FALSE(backend->MovedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(backend->MovedAsidePath()));
    EXPECT_TRUE(backend->IsOpen());
    EXPECT_TRUE(Prefs(std::move(backend)).Keys().empty());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

// Keys out of order pass SQLite's quick check, yet a lookup then misses the stored row, so a
// save adds a second one and the stale value wins when the store is opened again.
TEST_F(SqlitePrefsTest, ADatabaseWithKeysOutOfOrderIsMovedAside) {
    {
        Prefs prefs = Prefs::OpenFile(path);
        // Inserted with the value 3, so a stale row can be told from the 7 saved later.
        for (const char* key : {"Alpha", "Beta", "LevelIndex", "Omega"}) prefs.SetInt(key, 3);
        ASSERT_TRUE(prefs.Save());
    }
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::size_t at = bytes.find("Beta");
        ASSERT_NE(at, std::string::npos);
        // The name must occur just once, so that the patch is sure to hit the stored key.
        ASSERT_EQ(bytes.find("Beta", at + 1), std::string::npos);
        // A file stream needs a seek between reading and writing. The replacement has the same
        // four-byte length, so nothing else in the file shifts.
        file.seekp(static_cast<std::streamoff>(at));
        file.write("zeta", 4);  // now sorts after "LevelIndex" but stays before it
    }
    LogCapture log;
    auto backend = SqlitePrefsBackend::Open(path);
    EXPECT_FALSE(backend->MovedAsidePath().empty());
    Prefs prefs(std::move(backend));
    prefs.SetInt("LevelIndex", 7);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs::OpenFile(path).GetInt("LevelIndex"), 7);
}

TEST_F(SqlitePrefsTest, AFailedSaveIsReportedAndRetried) {
    // A save waits this long for a lock, so a short timeout keeps the expected failure quick.
    Prefs prefs(SqlitePrefsBackend::Open(path, SqlitePrefsOptions{.busyTimeoutMs = 10}));
    prefs.SetInt("LivesData", 1);
    ASSERT_TRUE(prefs.Save());

    // A separate connection, because a lock held by the store's own connection would not block its
    // save.
    RawDatabase other(path);
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));  // another writer holds the lock
    prefs.SetInt("LivesData", 2);
    {
        LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_GE(log.Count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("LivesData"), 2);
    ASSERT_TRUE(other.Execute("ROLLBACK"));

    // Nothing is set again: this save has to write the change kept from the failed one.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs::OpenFile(path).GetInt("LivesData"), 2);
}

TEST_F(SqlitePrefsTest, AMissingFolderIsReportedAndNothingIsSaved) {
    LogCapture log;
    Prefs prefs = Prefs::OpenFile(dir / "missing/prefs.sqlite");
    prefs.SetInt("a", 1);
    // Without a database the store still works in memory for as long as it lives.
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.Save());
    // At least one error for the failed open and one for the failed save.
    EXPECT_GE(log.Count(LogLevel::Error), 2);
}

// Kills and reaps the child when the test leaves early, so no process outlives it.
struct ChildGuard {
    // A value of -1 means there is nothing to clean up. The check for a positive pid also matters
    // because kill with -1 signals every process the caller may signal.
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// A child process saves an increasing counter and reports each value once Save returned; the
// parent kills it without warning. Whatever was reported must be on disk, and the file intact.
TEST_F(SqlitePrefsTest, SavedValuesSurviveAKilledProcess) {
    // Kept across the rounds, since each child continues the counter from the value it finds on
    // disk.
    int lastReported = -1;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No store is open in the parent at this point, because an SQLite connection must not be
        // carried across a fork.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Log::SetStderrEnabled(false);
            Prefs prefs = Prefs::OpenFile(path);
            // Runs until the process is killed or a step fails, so the kill can land at any point
            // of a save.
            for (int i = prefs.GetInt("n", 0) + 1;; ++i) {
                prefs.SetInt("n", i);
                // The length changes with each save, from 0 to 3840 bytes: i = 5 gives 200 and i =
                // 97 gives 0. The commits therefore write rows of different sizes.
                prefs.SetString("text", std::string(static_cast<size_t>(i % 97) * 40, 'x'));
                // _exit leaves at once, without running the destructors and exit handlers copied
                // from the parent. The closed pipe then ends the parent's read.
                if (!prefs.Save()) ::_exit(3);
                // Reported only after Save returned true, which is what lets the parent demand the
                // value on disk. A write this small goes into the pipe whole.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        // Set up before the first assertion that could return from the test with the child still
        // running.
        ChildGuard guard{child};
        ::close(fds[1]);
        const int wanted = 5 + round * 11;  // stop at a different point of the loop each round
        for (int seen = 0; seen < wanted;) {
            int value = 0;
            // The parent has closed its own write end, so a child that dies early makes this read
            // return 0 instead of blocking for ever.
            ssize_t got = ::read(fds[0], &value, sizeof value);
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof value)) << "the child stopped early";
            lastReported = value;
            ++seen;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been reaped and its pid may be reused, so the guard must not signal it
        // again.
        guard.pid = -1;
        // A child that gave up with code 3 or 4 would have exited normally and fails here.
        EXPECT_TRUE(WIFSIGNALED(status));
        // Values reported between the last read and the kill are still in the pipe. They count as
        // saved too, so they are drained before comparing.
        int value = 0;
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastReported = value;
        ::close(fds[0]);

        {
            // Checked before Prefs opens the file, because that could move a damaged database
            // aside and hide the problem.
            RawDatabase raw(path);
            EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
        }
        Prefs reopened = Prefs::OpenFile(path);
        // Not an exact match: the child may die after a save but before reporting it, so 9 may be
        // the last value reported while 10 is on disk.
        EXPECT_GE(reopened.GetInt("n", -1), lastReported) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
