// The undo log's file written off the main thread: through any mix of moves, undos, resets and
// reseeds, the flushed file holds the log as of its last Save, as SaveUndoMovesToJson would
// write it; without a background writer it is written at once.

#include "src/puzzle/data/UndoMovesFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/util/Random.h"
#include "src/puzzle/data/JsonHelper.h"
#include "tests/unit/puzzle/data/LevelStoreFixture.h"

namespace KelvadoPuzzle {
namespace {

Move NumberedMove(int n) { return Move{{n % 4, {n % 3, 1}, n % 12}, {1, {n % 5}, (n + 1) % 12}, 1 + n % 3, n % 7}; }

class UndoMovesFileTest : public testing::LevelStoreFixture {
protected:
    std::string Text(const std::vector<Move>& moves) const { return JsonHelper::ToJson(moves, true); }
    std::string File() const { return DataFile("UndoMoves.json"); }
};

TEST_F(UndoMovesFileTest, TheFlushedFileHoldsTheLogAsOfTheLastSave) {
    app.SetService(std::make_shared<engine::BackgroundFileWriter>(data));
    UndoMovesFile& file = *UndoMovesFile::Current();
    ASSERT_EQ(UndoMovesFile::Current(), &file);  // one per app
    std::vector<Move> log;
    std::string saved;
    engine::Random random(7);
    for (int step = 0; step < 600; ++step) {
        switch (random.Range(0, 10)) {
            case 0: case 1: case 2: case 3: case 4:  // a move
                log.push_back(NumberedMove(step));
                file.Save(log);
                saved = Text(log);
                break;
            case 5: case 6:  // an undo: the file keeps the log it had
                if (!log.empty()) log.pop_back();
                file.Truncate(log.size());
                break;
            case 7:  // a level starts
                log.clear();
                file.Truncate(0);
                break;
            case 8:  // a level record seeds the log
                log = {NumberedMove(1000 + step), NumberedMove(2000 + step)};
                file.Truncate(0);
                break;
            default:
                file.Flush();
                if (!saved.empty()) {
                    ASSERT_EQ(File(), saved) << "step " << step;
                }
        }
    }
    file.Flush();
    EXPECT_EQ(File(), saved);
    // A log cut short without Truncate is handed over whole again.
    log.resize(1);
    file.Save(log);
    file.Flush();
    EXPECT_EQ(File(), Text(log));
}

TEST_F(UndoMovesFileTest, WithoutABackgroundWriterTheFileIsWrittenAtOnce) {
    std::vector<Move> log = {NumberedMove(1), NumberedMove(2)};
    UndoMovesFile::Current()->Save(log);
    EXPECT_EQ(File(), Text(log));
}

}  // namespace
}  // namespace KelvadoPuzzle
