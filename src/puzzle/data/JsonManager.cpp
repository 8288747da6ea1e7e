#include "src/puzzle/data/JsonManager.h"

#include <algorithm>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Resources.h"
#include "engine/util/Random.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/LevelBounds.h"
#include "src/puzzle/data/Paths.h"

namespace KelvadoPuzzle {
namespace {

LevelStoreStatus Fail(LevelStoreError error, std::string message) {
    if (error != LevelStoreError::AssetMissing) engine::Log::Error("[JsonManager]: {0}", message);
    return {error, std::move(message)};
}

engine::Resources* ResourcesService() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::Resources>() : nullptr;
}

// The colours a level may use: those of the palette the board draws with. Without a usable
// palette asset the board draws a fallback, and any colour within the general bound is accepted.
int PaletteColourCount() {
    engine::Resources* resources = ResourcesService();
    std::optional<std::string> text = resources ? resources->LoadText(Paths::ColorPalettes) : std::nullopt;
    std::optional<int> colours = text ? PaletteColours(*text) : std::nullopt;
    return colours && *colours > 0 ? *colours : LevelBounds::kMaxColours;
}

// The parsed level list, or why there is none.
struct LevelList {
    LevelStoreStatus status;
    std::shared_ptr<const std::vector<AllItems>> records = std::make_shared<std::vector<AllItems>>();
};

// The level list as last parsed in this app, with the text it came from: the packaged list
// does not change while the game runs, and parsing it is most of a level start's cost. The
// parse may still be running on its worker; the first use waits for it.
struct ParsedLevelList {
    struct Outcome {
        std::shared_ptr<const std::vector<AllItems>> records;  // null when unreadable
        std::string error;
    };
    std::string text;
    std::shared_future<Outcome> outcome;
};

ParsedLevelList::Outcome ParseLevelList(std::string_view text) {
    auto parsed = JsonHelper::FromJson<AllItems>(text);
    if (!parsed) return {nullptr, parsed.error()};
    // An empty list text reads as no records.
    return {std::make_shared<const std::vector<AllItems>>(std::move(*parsed).value_or(std::vector<AllItems>{})), {}};
}

// The app's parse of `text`, begun now (on a worker when `background`) unless it is under way.
ParsedLevelList& ParsedListFor(engine::App& app, std::string text, bool background) {
    ParsedLevelList* cached = app.GetService<ParsedLevelList>();
    if (cached && cached->text == text) return *cached;
    auto list = std::make_shared<ParsedLevelList>();
    list->text = std::move(text);
    if (background) {
        list->outcome = std::async(std::launch::async, [copy = list->text] { return ParseLevelList(copy); }).share();
    } else {
        std::promise<ParsedLevelList::Outcome> now;
        now.set_value(ParseLevelList(list->text));
        list->outcome = now.get_future().share();
    }
    app.SetService(list);
    return *list;
}

LevelList LoadLevelList() {
    LevelList list;
    engine::Resources* resources = ResourcesService();
    if (resources == nullptr) {
        list.status = Fail(LevelStoreError::NoServices, "no resources service is installed");
        return list;
    }
    std::optional<std::string> text = resources->LoadText(Paths::GetAllLevels);
    if (!text) {
        list.status = Fail(LevelStoreError::AssetMissing, "the level list is missing");
        return list;
    }
    engine::App* app = engine::App::TryCurrent();
    ParsedLevelList::Outcome outcome = app ? ParsedListFor(*app, std::move(*text), false).outcome.get()
                                           : ParseLevelList(*text);
    if (!outcome.records) {
        list.status = Fail(LevelStoreError::AssetUnreadable, "the level list is unreadable: " + outcome.error);
        return list;
    }
    list.records = std::move(outcome.records);
    return list;
}

// The newest text of each level file whose write waits on the app's background writer: reads
// in that time are served from it, so the game sees its own writes before they reach the disk.
struct QueuedLevelFiles {
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts;  // by path
};

engine::BackgroundFileWriter* LevelFileWriter() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::BackgroundFileWriter>() : nullptr;
}

QueuedLevelFiles& QueuedFiles(engine::App& app) {
    if (QueuedLevelFiles* queued = app.GetService<QueuedLevelFiles>()) return *queued;
    auto made = std::make_shared<QueuedLevelFiles>();
    app.SetService(made);
    return *made;
}

// Replaces a level file, atomically: on the app's background writer when it has one (a level
// start does not wait for the disk; a failure is logged there and leaves the old file, which
// the next level start rebuilds), else at once, throwing when that fails.
void WriteLevelFile(const std::string& path, std::string text) {
    engine::BackgroundFileWriter* writer = LevelFileWriter();
    if (writer == nullptr) {
        Paths::DataDirectory()->WriteAllText(path, text);
        return;
    }
    auto shared = std::make_shared<const std::string>(std::move(text));
    QueuedFiles(*engine::App::TryCurrent()).texts[path] = shared;
    writer->Write(path, [shared] { return *shared; });
}

// A level file's text as the game last wrote it: the queued text while its write is pending,
// else the disk's; empty when the file does not exist. Throws when the disk cannot be read.
std::optional<std::string> LevelFileText(const std::string& path) {
    if (engine::BackgroundFileWriter* writer = LevelFileWriter(); writer && writer->Pending(path)) {
        const auto& texts = QueuedFiles(*engine::App::TryCurrent()).texts;
        if (auto it = texts.find(path); it != texts.end()) return *it->second;
    }
    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr || !dir->Exists(path)) return std::nullopt;
    return dir->ReadAllText(path);
}

LevelFileRead ReadLevelFile(const std::string& path) {
    LevelFileRead read;
    try {
        std::optional<std::string> text = LevelFileText(path);
        if (!text) return read;
        auto parsed = engine::json::Parse<AllItems>(*text, engine::json::Profile::Plain);
        if (!parsed || !*parsed) {
            read.state = LevelFileState::Unreadable;
            read.error = parsed ? "the file is empty" : parsed.error();
        } else if (engine::Status bounds = CheckLevelBounds(**parsed, PaletteColourCount()); !bounds) {
            read.state = LevelFileState::Unreadable;
            read.error = "the level is out of bounds: " + bounds.error();
        } else {
            read.state = LevelFileState::Ready;
            read.record = std::move(**parsed);
        }
    } catch (const std::exception& e) {
        read.state = LevelFileState::Unreadable;
        read.error = e.what();
    }
    return read;
}

}  // namespace

const char* ToString(LevelStoreError error) {
    switch (error) {
        case LevelStoreError::None: return "None";
        case LevelStoreError::AssetMissing: return "AssetMissing";
        case LevelStoreError::AssetUnreadable: return "AssetUnreadable";
        case LevelStoreError::NoRecord: return "NoRecord";
        case LevelStoreError::WriteFailed: return "WriteFailed";
        case LevelStoreError::NoServices: return "NoServices";
    }
    return "Unknown";
}

int JsonManager::DrawLevelNumber(int recordCount, engine::Random& random) {
    int low = std::min(recordCount - 1, 40);
    int high = std::min(std::max(recordCount - 20, low + 1), recordCount);
    return random.Range(low, high);
}

std::optional<AllItems> JsonManager::ChooseLevel(const std::vector<AllItems>& records, int levelIndex,
                                                 engine::Random& random) {
    auto carrying = [&](int number) {
        return std::find_if(records.begin(), records.end(), [&](const AllItems& r) { return r.levelIndex == number; });
    };
    if (auto it = carrying(levelIndex); it != records.end()) return *it;
    if (records.empty()) return std::nullopt;

    int drawn = DrawLevelNumber(static_cast<int>(records.size()), random);
    auto it = carrying(drawn);
    if (it == records.end()) {
        engine::Log::Warning("[JsonManager]: no level {0} to replay for level {1}; replaying the last level",
                             drawn, levelIndex);
        it = std::prev(records.end());
    }
    AllItems chosen = *it;
    chosen.levelIndex = levelIndex;
    return chosen;
}

LevelStoreStatus JsonManager::FromResourceToCurrentLevel(int levelIndex, const std::function<void()>& onComplete) {
    LevelList list = LoadLevelList();
    if (!list.status.Ok()) return list.status;
    std::optional<AllItems> chosen = ChooseLevel(*list.records, levelIndex, engine::GameRandom());
    if (!chosen) return Fail(LevelStoreError::NoRecord, "the level list holds no level");
    // Written, it would be refused on reading and rebuilt again at every level start.
    if (engine::Status bounds = CheckLevelBounds(*chosen, PaletteColourCount()); !bounds) {
        return Fail(
            LevelStoreError::AssetUnreadable,
            "level " + std::to_string(levelIndex) + " of the level list is out of bounds: " + bounds.error());
    }

    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr) return Fail(LevelStoreError::NoServices, "no data directory service is installed");
    std::string text = engine::json::ToJson(*chosen, engine::json::Indent::Compact);
    try {
        WriteLevelFile(Paths::CurrentLevel(), text);
        WriteLevelFile(Paths::RestartLevel(), std::move(text));
    } catch (const std::exception& e) {
        return Fail(LevelStoreError::WriteFailed, std::string("could not write the level files: ") + e.what());
    }
    if (onComplete) onComplete();
    return {};
}

void JsonManager::PrepareLevelList() {
    engine::Resources* resources = ResourcesService();
    engine::App* app = engine::App::TryCurrent();
    if (!resources || !app) return;
    if (std::optional<std::string> text = resources->LoadText(Paths::GetAllLevels))
        ParsedListFor(*app, std::move(*text), true);
}

bool JsonManager::HasParsedLevelList() {
    engine::App* app = engine::App::TryCurrent();
    return app && app->GetService<ParsedLevelList>() != nullptr;
}

bool JsonManager::IsAvailableInAllLevels(int levelIndex) {
    LevelList list = LoadLevelList();
    return std::any_of(list.records->begin(), list.records->end(),
                       [&](const AllItems& r) { return r.levelIndex == levelIndex; });
}

engine::Status JsonManager::SaveUndoMovesToJson(const std::vector<Move>& tempMoves) {
    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr) {
        engine::Log::Error("[JsonManager]: no data directory service is installed; the undo log is not written");
        return engine::Error("no data directory service is installed");
    }
    try {
        dir->WriteAllText(Paths::UndoMoves(), JsonHelper::ToJson(tempMoves, true));
        return engine::Ok();
    } catch (const std::exception& e) {
        engine::Log::Error("[JsonManager]: could not write the undo log: {0}", e.what());
        return engine::Error(e.what());
    }
}

void JsonManager::FlushLevelFiles() {
    if (engine::BackgroundFileWriter* writer = LevelFileWriter()) writer->Flush();
}

LevelFileRead JsonManager::ReadCurrentLevel() {
    return Paths::DataDirectory() ? ReadLevelFile(Paths::CurrentLevel()) : LevelFileRead{};
}

LevelFileRead JsonManager::ReadRestartLevel() {
    return Paths::DataDirectory() ? ReadLevelFile(Paths::RestartLevel()) : LevelFileRead{};
}

engine::Status JsonManager::RestoreRestartLevel() {
    engine::DataDirectory* dir = Paths::DataDirectory();
    if (dir == nullptr) return engine::Error("no data directory service is installed");
    try {
        std::optional<std::string> text = LevelFileText(Paths::RestartLevel());
        if (!text) throw std::runtime_error(std::string(Paths::RestartLevelFileName) + " does not exist");
        WriteLevelFile(Paths::CurrentLevel(), std::move(*text));
        return engine::Ok();
    } catch (const std::exception& e) {
        engine::Log::Error("[JsonManager]: could not restore the restart level: {0}", e.what());
        return engine::Error(e.what());
    }
}

std::optional<AllItems> JsonManager::LoadCurrentLevel(int levelIndex) {
    LevelFileRead read = ReadCurrentLevel();
    if (read.Ready() && read.record.levelIndex == levelIndex) return std::move(read.record);
    if (read.state == LevelFileState::Unreadable) {
        engine::Log::Warning("[JsonManager]: CurrentLevel.json is unreadable, rebuilding it from the level list: {0}",
                             read.error);
    }
    if (!FromResourceToCurrentLevel(levelIndex).Ok()) return std::nullopt;
    read = ReadCurrentLevel();
    if (read.Ready() && read.record.levelIndex == levelIndex) return std::move(read.record);
    engine::Log::Error("[JsonManager]: CurrentLevel.json does not hold level {0} after it was written", levelIndex);
    return std::nullopt;
}

}  // namespace KelvadoPuzzle
