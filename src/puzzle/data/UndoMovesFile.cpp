#include "src/puzzle/data/UndoMovesFile.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/core/App.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/Paths.h"

namespace KelvadoPuzzle {

// The edits since the writer last looked: keep the first `keep` moves of its copy, then append
// `tail`. The main thread adds edits and the writer applies them, both under the mutex; `moves`
// is touched only by the writer.
struct UndoMovesFile::Copy {
    std::mutex mutex;
    std::size_t keep = 0;
    std::vector<Move> tail;
    std::vector<Move> moves;

    // Runs on the writer's thread: brings the copy up to date and serialises it.
    std::string Text() {
        {
            std::lock_guard lock(mutex);
            moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(std::min(keep, moves.size())), moves.end());
            moves.insert(moves.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
            tail.clear();
            keep = moves.size();
        }
        return JsonHelper::ToJson(moves, true);
    }
};

namespace {
engine::BackgroundFileWriter* Writer() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::BackgroundFileWriter>() : nullptr;
}
}  // namespace

UndoMovesFile* UndoMovesFile::Current() {
    engine::App* app = engine::App::TryCurrent();
    if (app == nullptr) return nullptr;
    if (UndoMovesFile* file = app->GetService<UndoMovesFile>()) return file;
    auto made = std::make_shared<UndoMovesFile>();
    app->SetService(made);
    return made.get();
}

UndoMovesFile::UndoMovesFile() : _copy(std::make_shared<Copy>()) {}

void UndoMovesFile::Save(const std::vector<Move>& moves) {
    engine::BackgroundFileWriter* writer = Writer();
    if (writer == nullptr || Paths::DataDirectory() == nullptr) {
        static_cast<void>(JsonManager::SaveUndoMovesToJson(moves));
        return;
    }
    if (moves.size() < _kept) _kept = 0;  // shrunk behind our back: hand it all over again
    {
        std::lock_guard lock(_copy->mutex);
        // The moves already with the writer come first, then the tail it has not applied yet.
        const std::size_t applied = _handed - _copy->tail.size();
        if (_kept >= applied) {
            _copy->tail.resize(_kept - applied);
        } else {
            _copy->tail.clear();
            _copy->keep = std::min(_copy->keep, _kept);
        }
        _copy->tail.insert(_copy->tail.end(), moves.begin() + static_cast<std::ptrdiff_t>(_kept), moves.end());
    }
    _handed = _kept = moves.size();
    writer->Write(std::string(Paths::UndoMovesFileName), [copy = _copy] { return copy->Text(); });
}

// Only remembered: a write still queued must hold the log of its own Save, not a shorter one.
void UndoMovesFile::Truncate(std::size_t count) { _kept = std::min(_kept, count); }

void UndoMovesFile::Flush() {
    if (engine::BackgroundFileWriter* writer = Writer()) writer->Flush();
}

}  // namespace KelvadoPuzzle
