// The level file: the bytes of "CurrentLevel.json" as the level store reads them from the data
// directory, then what building a level computes from a readable record (its goals and its
// starting board). The same text is also read as a level list ({"Items":[...]}).
// Properties: reading never throws; a readable record writes back to a text that reads as the
// same record.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/platform/DataDirectory.h"
#include "fuzz/FuzzSupport.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/data/Paths.h"

namespace {

using namespace KelvadoPuzzle;

// An App whose data directory is a scratch folder, made once per process.
struct LevelStore {
    kelvado_fuzz::FuzzApp fuzzApp;
    kelvado_fuzz::ScratchDirectory scratch;

    LevelStore() { fuzzApp.app.SetService(std::make_shared<engine::DataDirectory>(scratch.Path("data"))); }
};

void BuildFrom(const AllItems& level) {
    LevelGoals::GetTotalBlocksCount(level);
    LevelGoals::GetTotalInvisibleBlocksCount(level);
    LevelGoals::GetTotalLockBoxCount(level);
    LevelGoals::ColorIndexWithCount(level);
    LevelGoals::Counters(level);
    BoardState board = BoardFromLevel(level);
    for (const BoxState& box : board.boxes) SnapshotBox(box);
}

void CheckRoundTrip(const AllItems& level) {
    std::string written = engine::json::ToJson(level);
    auto reread = engine::json::Parse<AllItems>(written, engine::json::Profile::Plain);
    KELVADO_FUZZ_CHECK(reread && *reread);
    KELVADO_FUZZ_CHECK(engine::json::ToJson(**reread) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LevelStore store;
    std::string_view text = kelvado_fuzz::AsText(data, size);
    store.scratch.Write("data/" + std::string(Paths::CurrentLevelFileName), text);

    LevelFileRead read = JsonManager::ReadCurrentLevel();
    if (read.Ready()) {
        BuildFrom(read.record);
        CheckRoundTrip(read.record);
    }

    auto list = JsonHelper::FromJson<AllItems>(text);
    if (list && *list) {
        for (const AllItems& level : **list) LevelGoals::Counters(level);
    }
    return 0;
}
