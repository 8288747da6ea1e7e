/*
 * Checks the typed preference store on top of an in-memory backend whose storage the test can
 * read, fill and make fail. Setters change the store's own values at once, and Save is what hands
 * the changes to the backend. A second store opened on the same storage therefore shows just what
 * was committed. Getters fall back to the caller's default when a key is missing or holds another
 * type.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefsBackend.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // Shared by each store of a test and declared before prefs, whose initialiser uses it.
    std::shared_ptr<MemoryPrefsBackend::Storage> storage = std::make_shared<MemoryPrefsBackend::Storage>();
    Prefs prefs{std::make_unique<MemoryPrefsBackend>(storage)};

    // Stands for an app restart: the new store knows the committed entries but none of the unsaved
    // changes in prefs.
    Prefs Reopen() { return Prefs(std::make_unique<MemoryPrefsBackend>(storage)); }
};

TEST_F(PrefsTest, MissingKeysYieldTheDefaultAndWriteNothing) {
    EXPECT_EQ(prefs.GetInt("LevelIndex", 7), 7);
    EXPECT_EQ(prefs.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("auth_token", "none"), "none");
    EXPECT_EQ(prefs.GetInt("LevelIndex"), 0);
    EXPECT_EQ(prefs.GetString("auth_token"), "");
    // Reading with a default must not create the key or mark the store as changed.
    EXPECT_FALSE(prefs.HasKey("LevelIndex"));
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PrefsTest, WritesAreVisibleAtOnceWithTheirOwnType) {
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int literal. This is the smallest 32-bit value.
    prefs.SetInt("GoldCoin", -2147483647 - 1);
    prefs.SetFloat("Volume", 0.25f);
    prefs.SetString("LivesData", "{\"lives\":5}");
    EXPECT_EQ(prefs.GetInt("GoldCoin", 1), -2147483647 - 1);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("LivesData"), "{\"lives\":5}");
    EXPECT_TRUE(prefs.HasKey("GoldCoin"));
}

TEST_F(PrefsTest, ReadingAKeyAsAnotherTypeYieldsTheDefault) {
    prefs.SetString("FirstTime", "10");
    // The text "10" is not parsed as a number; the stored type alone decides.
    EXPECT_EQ(prefs.GetInt("FirstTime", -1), -1);
    EXPECT_EQ(prefs.GetFloat("FirstTime", -1.0f), -1.0f);
    EXPECT_TRUE(prefs.HasKey("FirstTime"));
}

// A value of another type than its reader expects (a damaged or foreign store) is reported by
// key, once, and survives the next Save: the player's progress is not silently replaced.
TEST_F(PrefsTest, AMistypedStoredValueWarnsOnceByNameAndIsKept) {
    const PrefValue stored[] = {std::string("abc"), 3.5f};
    for (const PrefValue& value : stored) {
        // Planted directly in the storage, past the setters, as a damaged or foreign store would
        // present it.
        storage->entries = {{"LevelIndex", value}, {"GoldCoin", std::int32_t{5}}};
        Prefs opened = Reopen();
        // Capturing starts after the store is opened, so the warnings counted below come from the
        // reads.
        LogCapture log;
        EXPECT_EQ(opened.GetInt("LevelIndex", 1), 1);
        EXPECT_EQ(opened.GetInt("LevelIndex", 1), 1);
        EXPECT_EQ(opened.GetString("GoldCoin", "none"), "none");
        EXPECT_EQ(opened.GetInt("GoldCoin"), 5);
        const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
        // Three reads hit a wrong type, but LevelIndex is read twice and warns once, which leaves
        // one warning per key.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("'LevelIndex'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[1].find("'GoldCoin'"), std::string::npos) << warnings[1];
        EXPECT_EQ(warnings[0].find("abc"), std::string::npos) << "the stored value is not logged";

        // Changing another key gives Save something to commit; the mistyped entry must come
        // through that commit unchanged.
        opened.SetInt("GoldCoin", 6);
        ASSERT_TRUE(opened.Save());
        EXPECT_EQ(Reopen().Entries(), (std::vector<PrefEntry>{{"GoldCoin", std::int32_t{6}}, {"LevelIndex", value}}));
    }
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    prefs.SetInt("k", 3);
    prefs.SetString("k", "three");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "three");
    prefs.SetFloat("k", 3.5f);
    // The key now holds a float, so reading it as a string gives the default and not the earlier
    // "three".
    EXPECT_EQ(prefs.GetString("k", "gone"), "gone");
    EXPECT_EQ(prefs.GetFloat("k"), 3.5f);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopen().GetFloat("k"), 3.5f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting a key that does not exist is allowed and has no effect.
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PrefsTest, NothingReachesTheBackendBeforeSave) {
    prefs.SetInt("LevelIndex", 4);
    EXPECT_TRUE(storage->entries.empty());
    // The default of 1 comes back because the 4 exists only in prefs so far.
    EXPECT_EQ(Reopen().GetInt("LevelIndex", 1), 1);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(Reopen().GetInt("LevelIndex", 1), 4);
}

TEST_F(PrefsTest, SaveStoresDeletionsAndDeleteAllThenLaterWrites) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("b");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Reopen().Keys(), (std::vector<std::string>{"a", "c"}));

    // The order has to survive until Save: applying the wipe after the new write would lose "z",
    // and skipping it would leave "a" and "c".
    prefs.DeleteAll();
    prefs.SetString("z", "after");
    ASSERT_TRUE(prefs.Save());
    Prefs reopened = Reopen();
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"z"}));
    EXPECT_EQ(reopened.GetString("z"), "after");
}

TEST_F(PrefsTest, SaveWithoutChangesDoesNotCommit) {
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("a", 1);  // same value
    ASSERT_TRUE(prefs.Save());
    // Of the three saves only the second had a change to store: the first found nothing set, and
    // the third followed a write of the value already held.
    EXPECT_EQ(storage->commitCount, 1);
}

TEST_F(PrefsTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    LogCapture log;
    prefs.SetInt("LivesData", 5);
    // A failed commit must lose neither the value in memory nor the mark that it is unsaved, or
    // the next Save would skip it.
    storage->failCommits = true;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetInt("LivesData"), 5);

    storage->failCommits = false;
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Reopen().GetInt("LivesData"), 5);
}

TEST_F(PrefsTest, EntriesAreSortedByKey) {
    prefs.SetString("b", "x");
    prefs.SetInt("a", 1);
    prefs.SetFloat("c", 2.0f);
    // The keys were set in the order b, a, c, so this order comes from sorting and not from
    // insertion.
    EXPECT_EQ(prefs.Entries(), (std::vector<PrefEntry>{{"a", 1}, {"b", std::string("x")}, {"c", 2.0f}}));
}

}  // namespace
}  // namespace engine
