/*
 * Checks how level records travel from the shipped level list to the current and restart files and
 * back into the game. A level start picks a record, or draws an earlier one once the numbers run
 * past the list, checks it against bounds and writes it to both files. Loading prefers the current
 * file and falls back to the list when that file is missing, damaged or for another level. The
 * tests plant files in the fixture's data folder and compare text, status values and log lines.
 */
#include "src/puzzle/data/JsonManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/Paths.h"
#include "tests/unit/puzzle/data/LevelStoreFixture.h"

namespace KelvadoPuzzle {
namespace {

// Builds a small valid record that can be recognised later: its move limit equals its number, and
// that stays when the record is replayed under another number. The colour is number % 5, so level
// 7 has colour 2 and no colour exceeds 4.
AllItems Level(int number) {
    AllItems level;
    level.levelIndex = number;
    level.levelMeta.levelConditions.totalMoves = number;
    Slot slot;
    slot.size = 3;
    slot.gameItems = {GameItem{{number % 5}}, GameItem{{-1}}, GameItem{{-1}}};
    level.slots.slots.push_back(slot);
    return level;
}

// Both ends are included: Levels(10, 12) gives three records.
std::vector<AllItems> Levels(int from, int to) {
    std::vector<AllItems> levels;
    for (int i = from; i <= to; ++i) levels.push_back(Level(i));
    return levels;
}

class JsonManagerTest : public testing::LevelStoreFixture {
protected:
    void ShipLevels(int from, int to) { WriteLevelList(JsonHelper::ToJson(Levels(from, to), false)); }
    // A palette asset whose palette 0 holds `colours` colours.
    void WritePalette(int colours) {
        // The entries are alike because the tests need just their number, which decides the
        // colours a level may use.
        engine::json::Value list = engine::json::Value::array();
        for (int i = 0; i < colours; ++i) list.push_back({{"blockColor", "#112233"}});
        engine::json::Value asset = {{"colorPalettes", {{{"paletteID", 0}, {"colorDataList", list}}}}};
        // An output stream does not create missing folders, so the file could not be opened
        // without this.
        std::filesystem::create_directories(root + "/Resources/Data");
        std::ofstream(root + "/Resources/Data/ColorPalettes.json") << engine::json::Dump(asset);
    }

    AllItems CurrentFile() {
        auto parsed = engine::json::Parse<AllItems>(DataFile("CurrentLevel.json"), engine::json::Profile::Plain);
        EXPECT_TRUE(parsed && *parsed) << parsed.error();
        // Parsing can fail or yield no record, hence the two checks; the empty record lets the
        // calling test go on after the reported failure.
        return parsed && *parsed ? **parsed : AllItems{};
    }
};

TEST_F(JsonManagerTest, AnAuthoredLevelIsWrittenUnchangedToBothFiles) {
    ShipLevels(1, 100);
    int completions = 0;
    LevelStoreStatus status = JsonManager::FromResourceToCurrentLevel(5, [&] { ++completions; });
    ASSERT_TRUE(status.Ok()) << status.message;
    // The callback has run by the time the call returns, exactly once.
    EXPECT_EQ(completions, 1);
    // Compared as text, so a lost, added or reordered field would be noticed in either file.
    std::string expected = engine::json::ToJson(Level(5));
    EXPECT_EQ(DataFile("CurrentLevel.json"), expected);
    EXPECT_EQ(DataFile("RestartLevel.json"), expected);
    EXPECT_TRUE(JsonManager::IsAvailableInAllLevels(5));
    EXPECT_FALSE(JsonManager::IsAvailableInAllLevels(101));
}

// The parsed list is kept for the next level start, but never outlives a change of the text.
TEST_F(JsonManagerTest, AChangedLevelListIsReadAfresh) {
    ShipLevels(1, 10);
    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(5).Ok());
    EXPECT_TRUE(JsonManager::IsAvailableInAllLevels(10));
    ShipLevels(1, 3);
    EXPECT_FALSE(JsonManager::IsAvailableInAllLevels(10));
    std::vector<AllItems> moved = Levels(1, 3);
    // Index 1 is level 2. The number of records stays at 3, so a kept list cannot be told from the
    // new one by its length.
    moved[1].levelMeta.levelConditions.totalMoves = 77;
    WriteLevelList(JsonHelper::ToJson(moved, false));
    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(2).Ok());
    EXPECT_EQ(CurrentFile().levelMeta.levelConditions.totalMoves, 77);
}

// Parsed ahead (on a worker), the list serves the level start as one parsed then would.
TEST_F(JsonManagerTest, AListPreparedAheadServesTheLevelStart) {
    ShipLevels(1, 20);
    // Shipping a list does not parse it; that waits for a level start or for the call below.
    EXPECT_FALSE(JsonManager::HasParsedLevelList());
    JsonManager::PrepareLevelList();
    EXPECT_TRUE(JsonManager::HasParsedLevelList());
    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(7).Ok());
    EXPECT_EQ(DataFile("CurrentLevel.json"), engine::json::ToJson(Level(7)));
    // A list that changed after it was prepared is read afresh.
    ShipLevels(1, 3);
    EXPECT_FALSE(JsonManager::IsAvailableInAllLevels(7));
}

TEST_F(JsonManagerTest, AnUnreadableListPreparedAheadFailsEveryLevelStart) {
    WriteLevelList("{\"Items\":[{");
    JsonManager::PrepareLevelList();
    // Capturing begins after the preparation, so the two errors counted below are one for each
    // level start.
    engine::LogCapture log;
    // The second start shows that the failure is reported again and not taken for a usable list.
    for (int i = 0; i < 2; ++i) {
        LevelStoreStatus status = JsonManager::FromResourceToCurrentLevel(1);
        EXPECT_EQ(status.error, LevelStoreError::AssetUnreadable);
    }
    EXPECT_EQ(log.Messages(engine::LogLevel::Error).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(root + "/data/CurrentLevel.json"));
}

TEST_F(JsonManagerTest, PastTheLastLevelADrawnRecordIsWrittenUnderTheNewNumber) {
    ShipLevels(1, 100);
    // Level 120 is past the 100 records, so one of the levels 40 to 79 is drawn and renumbered.
    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(120).Ok());
    AllItems current = CurrentFile();
    EXPECT_EQ(current.levelIndex, 120);
    EXPECT_GE(current.levelMeta.levelConditions.totalMoves, 40);  // the number it was authored under
    EXPECT_LE(current.levelMeta.levelConditions.totalMoves, 79);
    // Both files hold the same draw; a second draw for the restart file would give the player
    // another level on restart.
    EXPECT_EQ(DataFile("RestartLevel.json"), DataFile("CurrentLevel.json"));
}

TEST(JsonManagerDrawTest, WithRecordsOneToAHundredLevelsFortyToSeventyNineAreReplayed) {
    // The fixed seed makes the draws, and so the result, the same on each run.
    engine::Random random(11);
    std::vector<AllItems> levels = Levels(1, 100);
    std::set<int> replayed;
    for (int i = 0; i < 400; ++i) {
        std::optional<AllItems> chosen = JsonManager::ChooseLevel(levels, 120, random);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->levelIndex, 120);
        // The record was renumbered to 120, so the move limit is what still tells which level it
        // came from.
        replayed.insert(chosen->levelMeta.levelConditions.totalMoves);
    }
    EXPECT_EQ(*replayed.begin(), 40);
    EXPECT_EQ(*replayed.rbegin(), 79);
    // 40 different numbers with 40 as the lowest and 79 as the highest leave no gap, so the whole
    // range was drawn.
    EXPECT_EQ(replayed.size(), 40u);
}

TEST(JsonManagerDrawTest, TheDrawFollowsTheNumberOfRecords) {
    engine::Random random(7);
    struct Case {
        int records, low, highExclusive;
    };
    // Above 40 records the draw starts at 40 and ends before the count minus 20, but covers at
    // least 40 itself: 100 gives 40 to 79, 62 gives 40 or 41, and 41 gives 40. With 40 or fewer it
    // is the count minus one: 12 gives 11, and 1 gives 0, a number without a record.
    for (const Case& c : std::vector<Case>{{100, 40, 80}, {62, 40, 42}, {61, 40, 41}, {41, 40, 41}, {40, 39, 40},
                                           {12, 11, 12}, {2, 1, 2}, {1, 0, 1}}) {
        for (int i = 0; i < 20; ++i) {
            int r = JsonManager::DrawLevelNumber(c.records, random);
            EXPECT_GE(r, c.low) << c.records;
            EXPECT_LT(r, c.highExclusive) << c.records;
        }
    }
}

TEST(JsonManagerDrawTest, WithoutARecordForTheDrawTheLastRecordIsReplayed) {
    engine::Random random(7);
    engine::LogCapture log;
    auto gapped = Levels(10, 12);  // numbered 10..12: the draw asks for level 2
    std::optional<AllItems> chosen = JsonManager::ChooseLevel(gapped, 30, random);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->levelIndex, 30);
    // Three records make the draw 3 - 1 = 2, which none of them carries, so the last one, authored
    // as 12, is used.
    EXPECT_EQ(chosen->levelMeta.levelConditions.totalMoves, 12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "replaying the last level"));

    auto single = Levels(1, 1);  // the draw asks for level 0
    EXPECT_EQ(JsonManager::ChooseLevel(single, 2, random)->levelIndex, 2);
    // An empty list has no last record to fall back on, so the result is empty.
    EXPECT_FALSE(JsonManager::ChooseLevel({}, 2, random).has_value());
}

TEST_F(JsonManagerTest, NoLevelToWriteNeverCallsTheCompletion) {
    int completions = 0;
    auto count = [&] { ++completions; };
    // No list has been written yet, which is a different error from a list without records or one
    // that cannot be parsed.
    EXPECT_EQ(JsonManager::FromResourceToCurrentLevel(1, count).error, LevelStoreError::AssetMissing);
    EXPECT_FALSE(JsonManager::IsAvailableInAllLevels(1));

    WriteLevelList(R"({"Items":[]})");
    EXPECT_EQ(JsonManager::FromResourceToCurrentLevel(1, count).error, LevelStoreError::NoRecord);
    WriteLevelList(R"({"Items":[{"levelIndex":1,)");
    EXPECT_EQ(JsonManager::FromResourceToCurrentLevel(1, count).error, LevelStoreError::AssetUnreadable);
    EXPECT_EQ(completions, 0);
    // None of the three failures left a partial file behind.
    EXPECT_FALSE(data->Exists("CurrentLevel.json"));
}

// With the app's background writer a level start hands both files to it and does not wait for
// the disk; until they land the level store reads its own writes, and after that the disk again.
TEST_F(JsonManagerTest, LevelFilesAreWrittenOffTheCallersThread) {
    ShipLevels(1, 10);
    auto writer = std::make_shared<engine::BackgroundFileWriter>(data);
    // From here on level files go through the writer's queue instead of straight to the disk.
    app.SetService(writer);
    // The worker is held on another file until the test lets it go (also when it fails early).
    struct Hold {
        std::promise<void> release;
        bool released = false;
        void Release() {
            // Setting a promise twice throws, and the destructor calls this again after the test
            // has released the worker itself.
            if (!released) release.set_value();
            released = true;
        }
        // If an assertion ends the test early, the worker would otherwise wait for ever on the
        // future.
        ~Hold() { Release(); }
    } hold;
    // A shared future can be copied into the lambda below; a plain one can only be moved.
    std::shared_future<void> go = hold.release.get_future().share();
    // Queued before the level files, this write blocks the worker in its content function, so
    // nothing behind it reaches the disk yet.
    writer->Write("held.txt", [go] {
        go.wait();
        return std::string("held");
    });

    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(5).Ok());
    EXPECT_FALSE(data->Exists("CurrentLevel.json"));
    EXPECT_FALSE(data->Exists("RestartLevel.json"));
    // The files do not exist on disk, so this record must come from the writes still pending.
    LevelFileRead current = JsonManager::ReadCurrentLevel();
    ASSERT_TRUE(current.Ready());
    EXPECT_EQ(current.record.levelIndex, 5);
    EXPECT_EQ(JsonManager::ReadRestartLevel().record.levelIndex, 5);
    ASSERT_TRUE(JsonManager::LoadCurrentLevel(5).has_value());
    // The restart text is itself still pending, so restoring it has to read the queue as well.
    EXPECT_TRUE(JsonManager::RestoreRestartLevel());

    // The release has to come before the flush, which would otherwise wait for a worker that
    // cannot go on.
    hold.Release();
    JsonManager::FlushLevelFiles();
    std::string expected = engine::json::ToJson(Level(5));
    EXPECT_EQ(DataFile("CurrentLevel.json"), expected);
    EXPECT_EQ(DataFile("RestartLevel.json"), expected);
    // Written, the files are read from the disk again.
    data->WriteAllText("CurrentLevel.json", engine::json::ToJson(Level(7)));
    EXPECT_EQ(JsonManager::ReadCurrentLevel().record.levelIndex, 7);
}

TEST_F(JsonManagerTest, ADamagedCurrentLevelIsRebuiltFromTheLevelList) {
    ShipLevels(1, 10);
    data->WriteAllText("CurrentLevel.json", R"({"levelIndex":3,"slots":{"slo)");
    // A plain read reports the damage and its reason but repairs nothing; the rebuild is left to
    // LoadCurrentLevel.
    LevelFileRead read = JsonManager::ReadCurrentLevel();
    EXPECT_EQ(read.state, LevelFileState::Unreadable);
    EXPECT_FALSE(read.error.empty());

    engine::LogCapture log;
    std::optional<AllItems> level = JsonManager::LoadCurrentLevel(3);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->levelIndex, 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CurrentLevel.json is unreadable"));
    // The replacement reached the file, not just the returned record.
    EXPECT_TRUE(JsonManager::ReadCurrentLevel().Ready());
}

// A level file that parses but describes no playable level, or one too large to build in
// reasonable time, is treated like a damaged one: rebuilt from the level list, with the reason.
TEST_F(JsonManagerTest, ALevelFileOutsideTheBoundsIsRebuiltFromTheLevelList) {
    ShipLevels(1, 10);
    // Eight colours make 0 to 7 valid, so 8 is the first index outside the palette.
    WritePalette(8);
    // Changes one thing in an otherwise valid level 3, so a rejection can come from that change
    // alone.
    auto with = [](auto change) {
        AllItems level = Level(3);
        change(level);
        return engine::json::ToJson(level);
    };
    // The reason is a piece of text that the logged warning must contain.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {R"({"levelIndex":3})", "no boxes"},
        {R"({"levelIndex":3,"slots":{"slots":[]}})", "no boxes"},
        {with([](AllItems& l) { l.slots.slots[0].gameItems.assign(20000, GameItem{{1}}); }), "20000 cells"},
        {with([](AllItems& l) { l.slots.slots.assign(100, l.slots.slots[0]); }), "100 boxes"},
        {with([](AllItems& l) { l.slots.slots[0].gameItems[0].items = {8}; }), "colour 8"},
        {with([](AllItems& l) {
             // The first count is the largest a 32-bit int can hold, and adding the 1 of the same
             // colour would overflow the sum.
             l.levelMeta.levelConditions.totalObjectives = {{1, 2147483647}, {1, 1}};
         }),
         "2147483647"},
    };
    for (const Case& c : cases) {
        data->WriteAllText("CurrentLevel.json", c.text);
        EXPECT_EQ(JsonManager::ReadCurrentLevel().state, LevelFileState::Unreadable) << c.reason;
        // A new capture for each case keeps a reason logged for an earlier file from satisfying
        // this one.
        engine::LogCapture log;
        std::optional<AllItems> level = JsonManager::LoadCurrentLevel(3);
        ASSERT_TRUE(level.has_value()) << c.reason;
        // The result must equal the authored level 3, with nothing carried over from the rejected
        // file.
        EXPECT_EQ(engine::json::ToJson(*level), engine::json::ToJson(Level(3))) << c.reason;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.reason)) << c.reason;
        EXPECT_EQ(DataFile("CurrentLevel.json"), engine::json::ToJson(Level(3)));
    }
}

// An authored record outside the bounds is never written, so a level start cannot loop on it.
TEST_F(JsonManagerTest, ALevelListRecordOutsideTheBoundsIsNotWritten) {
    std::vector<AllItems> levels = Levels(1, 3);
    // Index 1 is level 2, which now has no boxes while its neighbours stay valid.
    levels[1].slots.slots.clear();
    WriteLevelList(JsonHelper::ToJson(levels, false));
    engine::LogCapture log;
    int completions = 0;
    LevelStoreStatus status = JsonManager::FromResourceToCurrentLevel(2, [&] { ++completions; });
    EXPECT_EQ(status.error, LevelStoreError::AssetUnreadable);
    // The message has to name both the level and the fault, so that the bad record can be found in
    // a long list.
    EXPECT_NE(status.message.find("level 2"), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("no boxes"), std::string::npos) << status.message;
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(data->Exists("CurrentLevel.json"));
    // Loading finds no file, tries the list once and gives up with an empty result instead of
    // trying again.
    EXPECT_FALSE(JsonManager::LoadCurrentLevel(2).has_value());
    // Bounds are checked for the record that is asked for, so one bad record does not block the
    // other levels.
    EXPECT_TRUE(JsonManager::LoadCurrentLevel(3).has_value());
}

TEST_F(JsonManagerTest, ALevelFileWithContentAfterTheRecordIsUnreadable) {
    std::string record = engine::json::ToJson(Level(3));
    // The explicit length of 5 keeps the leading zero byte; built from the bare literal, the
    // string would end there and add nothing.
    for (const std::string& text : {record + std::string("\0junk", 5), record + " x"}) {
        data->WriteAllText("CurrentLevel.json", text);
        EXPECT_EQ(JsonManager::ReadCurrentLevel().state, LevelFileState::Unreadable)
            << engine::json::Dump(text);
    }
    // Trailing white space is no content, so a file that ends in a newline stays readable.
    data->WriteAllText("CurrentLevel.json", record + "\n");
    EXPECT_TRUE(JsonManager::ReadCurrentLevel().Ready());
}

TEST_F(JsonManagerTest, LoadCurrentLevelKeepsAMatchingFileAndReplacesAnotherLevel) {
    ShipLevels(1, 10);
    AllItems edited = Level(4);
    // 99 marks the file as edited, since the authored level 4 has a limit of 4.
    edited.levelMeta.levelConditions.totalMoves = 99;
    data->WriteAllText("CurrentLevel.json", engine::json::ToJson(edited));
    // The number matches, so the file is kept with its edit and the list is not consulted.
    EXPECT_EQ(JsonManager::LoadCurrentLevel(4)->levelMeta.levelConditions.totalMoves, 99);
    // The file holds level 4, so asking for 5 replaces it with the authored record.
    EXPECT_EQ(JsonManager::LoadCurrentLevel(5)->levelMeta.levelConditions.totalMoves, 5);

    engine::LogCapture log;
    WriteLevelList("");
    data->DeleteIfExists("CurrentLevel.json");
    EXPECT_FALSE(JsonManager::LoadCurrentLevel(5).has_value());
}

TEST_F(JsonManagerTest, ADrawnLevelIsReplayedFromTheRestartFile) {
    ShipLevels(1, 3);
    // With 3 records level 9 is a drawn one, and drawing again on restart could give a different
    // level.
    ASSERT_TRUE(JsonManager::FromResourceToCurrentLevel(9).Ok());
    std::string drawn = DataFile("RestartLevel.json");
    data->WriteAllText("CurrentLevel.json", "changed");
    // Copies the saved restart text over the current file without a new draw, so the texts are
    // equal to the last character.
    engine::Status restored = JsonManager::RestoreRestartLevel();
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(DataFile("CurrentLevel.json"), drawn);
    // The restart file survives the restore and can serve the next restart too.
    EXPECT_EQ(JsonManager::ReadRestartLevel().record.levelIndex, 9);
}

TEST_F(JsonManagerTest, TheUndoLogIsWrittenIndentedAndAFailedWriteIsAValue) {
    std::vector<Move> moves = {Move{{0, {}, 0}, {2, {1, 1}, 1}, 2, 1}};
    engine::Status written = JsonManager::SaveUndoMovesToJson(moves);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(DataFile("UndoMoves.json"), JsonHelper::ToJson(moves, true));
    EXPECT_EQ(Paths::UndoMoves(), data->Join("UndoMoves.json"));

    // A folder in the file's place makes the replacement fail.
    data->DeleteIfExists("UndoMoves.json");
    // A file cannot take the place of a folder, which makes the write fail on any platform without
    // changing permissions.
    std::filesystem::create_directory(Paths::UndoMoves());
    engine::LogCapture log;
    written = JsonManager::SaveUndoMovesToJson(moves);
    // The failure comes back in the status, with the file's name in it, and is logged as well; no
    // exception reaches the caller.
    EXPECT_NE(written.error().find("UndoMoves.json"), std::string::npos) << written.error();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not write the undo log"));
}

TEST_F(JsonManagerTest, AFailedLevelWriteIsReportedWithoutTheCompletion) {
    ShipLevels(1, 3);
    // The same trick as for the undo log: a folder stands where the current level file should go.
    std::filesystem::create_directory(Paths::CurrentLevel());
    engine::LogCapture log;
    int completions = 0;
    EXPECT_EQ(JsonManager::FromResourceToCurrentLevel(2, [&] { ++completions; }).error, LevelStoreError::WriteFailed);
    EXPECT_EQ(completions, 0);
    // Loading has to write the level before it can return it, so a failed write leaves it without
    // a record too.
    EXPECT_FALSE(JsonManager::LoadCurrentLevel(2).has_value());
}

TEST(PathsTest, WithoutADataDirectoryNothingIsReadOrWritten) {
    // A bare app without the fixture, so no data directory is registered.
    engine::App app;
    engine::LogCapture log;
    // Reading treats the absent directory like an absent file and does not throw.
    EXPECT_EQ(JsonManager::ReadCurrentLevel().state, LevelFileState::Missing);
    EXPECT_FALSE(JsonManager::SaveUndoMovesToJson({}));
    // Asking for a path has no value to return in this state, so it throws, unlike the read and
    // the save above.
    EXPECT_THROW(Paths::CurrentLevel(), std::logic_error);
}

}  // namespace
}  // namespace KelvadoPuzzle
