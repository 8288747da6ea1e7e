/*
 * Gives the board its names for logging and its per-App access to pages, hooks and sound. The page
 * framework and the hooks live as services on the App, so two Apps do not share them, and both are
 * created empty on first request. Callers of the page framework must still expect nullptr, whereas
 * the hooks come back as a reference in every case.
 */
#include <memory>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/puzzle/level/BoardHooks.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/GameMode.h"
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

const char* ToString(GameMode mode) {
    switch (mode) {
        case GameMode::Playing: return "Playing";
        case GameMode::Pause: return "Pause";
        case GameMode::Win: return "Win";
        case GameMode::Shuffle: return "Shuffle";
        case GameMode::Recolor: return "Recolor";
        case GameMode::Undo: return "Undo";
        case GameMode::AddBox: return "AddBox";
        case GameMode::BlockAnimating: return "BlockAnimating";
    }
    // Reached by a value outside the enumerators, for example 8 cast to GameMode.
    return "Unknown";
}

const char* ToString(PageId page) {
    switch (page) {
        case PageId::HomePanel: return "HomePanel";
        case PageId::LevelPanel: return "LevelPanel";
        case PageId::LevelCompletePanel: return "LevelCompletePanel";
        case PageId::OutOfMovesPopup: return "OutOfMovesPopup";
    }
    return "Unknown";
}

const char* ToString(LevelFailedType type) {
    // Any value other than NoMoves is named "NoColorMatch".
    return type == LevelFailedType::NoMoves ? "NoMoves" : "NoColorMatch";
}

namespace {
// Held as a service so each App has its own framework.
struct PageFrameworkSlot {
    std::shared_ptr<IPageFramework> pages;
    // Kept beside the pointer so the missing framework is reported once per slot rather than at
    // every page change.
    bool reportedMissing = false;
};
}  // namespace

void PageFramework::Install(engine::App& app, std::shared_ptr<IPageFramework> pages) {
    // A fresh slot replaces any earlier one, which also resets its reportedMissing flag.
    auto slot = std::make_shared<PageFrameworkSlot>();
    slot->pages = std::move(pages);
    app.SetService<PageFrameworkSlot>(slot);
}

IPageFramework* PageFramework::Current() {
    engine::App* app = engine::App::TryCurrent();
    if (!app) return nullptr;
    auto* slot = app->GetService<PageFrameworkSlot>();
    // An empty slot is stored even when nothing was installed, because the flag needs somewhere to
    // persist between calls.
    if (!slot) {
        app->SetService<PageFrameworkSlot>(std::make_shared<PageFrameworkSlot>());
        slot = app->GetService<PageFrameworkSlot>();
    }
    if (!slot->pages && !slot->reportedMissing) {
        slot->reportedMissing = true;
        engine::Log::Warning("[GameManager]: no page framework is installed; page changes are skipped");
    }
    return slot->pages.get();
}

BoardHooks& BoardHooks::Of(engine::App& app) {
    if (auto* hooks = app.GetService<BoardHooks>()) return *hooks;
    // Stored first and then read back, so the returned reference is to the object the App holds,
    // and hooks set through it are seen by later callers.
    app.SetService<BoardHooks>(std::make_shared<BoardHooks>());
    return *app.GetService<BoardHooks>();
}

BoardHooks& BoardHooks::Current() {
    if (engine::App* app = engine::App::TryCurrent()) return Of(*app);
    // Shared by all callers without an App: a hook set on it stays set for the rest of the
    // process.
    static BoardHooks none;
    return none;
}

void BoardSound::Play(const std::string& clip) {
    if (engine::App* app = engine::App::TryCurrent()) engine::AudioSystem::For(*app).PlaySound(clip);
}

}  // namespace KelvadoPuzzle
