#pragma once
// The level store: picks the record for the player's level from the packaged level list (or
// draws one once the authored levels are passed), writes it as "CurrentLevel.json" and
// "RestartLevel.json", reads those files back, and writes the undo log to "UndoMoves.json".
// Services come from the current App: engine::Resources, engine::DataDirectory, engine::Random.
// Every write replaces its file atomically (the old text or the new, never a torn file). With
// the App's engine::BackgroundFileWriter the level files are written on its thread, so a level
// start never waits for the disk; until a write lands, reads here are served its text.
// Failures are values and have been logged when the call returns; a missing level list is
// silent, as a build without levels simply has nothing to show.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "src/puzzle/data/LevelRecords.h"

namespace engine {
class Random;
}

namespace KelvadoPuzzle {

enum class LevelStoreError {
    None,
    AssetMissing,     // no "JsonFiles/AllLevels" resource
    AssetUnreadable,  // the level list is not valid JSON for the records, or the chosen one is out of bounds
    NoRecord,         // the level list holds no record at all
    WriteFailed,      // a level file could not be written
    NoServices,       // the App lacks the resources or data directory service
};

const char* ToString(LevelStoreError error);

struct LevelStoreStatus {
    LevelStoreError error = LevelStoreError::None;
    std::string message;

    bool Ok() const { return error == LevelStoreError::None; }
};

enum class LevelFileState { Missing, Unreadable, Ready };

struct LevelFileRead {
    LevelFileState state = LevelFileState::Missing;
    AllItems record;    // when Ready
    std::string error;  // when Unreadable: why

    bool Ready() const { return state == LevelFileState::Ready; }
};

class JsonManager {
public:
    // Chooses the record for `levelIndex` (the player's LevelIndex) and writes the same compact
    // text to both level files, then calls onComplete. On any failure onComplete is not called,
    // so a caller that passes itself as completion cannot recurse. Past the authored levels a
    // record is drawn (see ChooseLevel) and always written, so after a successful call
    // "CurrentLevel.json" holds `levelIndex` (as ReadCurrentLevel sees it; on the disk once the
    // background writer has written it).
    static LevelStoreStatus FromResourceToCurrentLevel(int levelIndex, const std::function<void()>& onComplete = {});

    // Starts parsing the packaged level list on a worker thread (a no-op when this app has it
    // parsed or parsing already), so the first level start does not wait for it: the start-up
    // scene calls it while the splash holds. Without a level list it does nothing.
    static void PrepareLevelList();
    // True when the current app holds a parse of the level list (finished or under way).
    static bool HasParsedLevelList();

    // True when an authored record carries `levelIndex`; false also without a readable list.
    static bool IsAvailableInAllLevels(int levelIndex);

    // Rewrites "UndoMoves.json" ({"Items":[...]}, indented) at once. Nothing reads the file back, so a
    // failed write is logged here and reported with its reason; the caller carries on with its move.
    // The game's moves go through UndoMovesFile, which writes the same text off the main thread.
    static engine::Status SaveUndoMovesToJson(const std::vector<Move>& tempMoves);

    // The level files as they are on disk. A file that exists but cannot be read or parsed, or
    // whose record breaks the level bounds (LevelBounds.h), is Unreadable (with the reason),
    // never an exception.
    static LevelFileRead ReadCurrentLevel();
    static LevelFileRead ReadRestartLevel();
    // Copies "RestartLevel.json" unchanged into "CurrentLevel.json" (replaying a drawn level).
    static engine::Status RestoreRestartLevel();
    // Returns once every level file write handed to the background writer has reached the disk
    // (or failed, logged): before the files are touched other than through this class.
    static void FlushLevelFiles();

    // What building or previewing a level needs: the record of "CurrentLevel.json" when it
    // holds `levelIndex`; otherwise (missing, another level, or unreadable — the latter logged
    // as a warning with the parse error) the file is rebuilt from the level list once and read
    // again. Empty when that fails too (logged), so the caller shows no level instead of looping.
    static std::optional<AllItems> LoadCurrentLevel(int levelIndex);

    // The draw past the authored levels for N records: low = min(N - 1, 40),
    // high = min(max(N - 20, low + 1), N), a uniform r with low <= r < high.
    static int DrawLevelNumber(int recordCount, engine::Random& random);
    // The first record carrying `levelIndex`; else the first carrying the drawn number, else
    // (records not numbered 1..N, or fewer than two) the last record; the last two are given
    // `levelIndex`. Empty only for an empty list.
    static std::optional<AllItems> ChooseLevel(const std::vector<AllItems>& records, int levelIndex,
                                               engine::Random& random);
};

}  // namespace KelvadoPuzzle
