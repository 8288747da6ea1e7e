/*
 * Each call fetches the store from the current App through Store, so no pointer is kept across a
 * change of App. The bool pair is built on the int pair.
 */
#include "src/progression/save/PrefManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace KelvadoPuzzle {

engine::Prefs* PrefManager::Store() {
    engine::App* app = engine::App::TryCurrent();
    engine::Prefs* prefs = app ? app->GetService<engine::Prefs>() : nullptr;
    // Logged on each call made without a store, not just the first.
    if (prefs == nullptr) engine::Log::Error("[PrefManager]: no preference store is installed");
    return prefs;
}

std::int32_t PrefManager::GetInt(std::string_view key, std::int32_t defVal) {
    engine::Prefs* prefs = Store();
    return prefs ? prefs->GetInt(key, defVal) : defVal;
}

void PrefManager::SetInt(std::string_view key, std::int32_t val) {
    if (engine::Prefs* prefs = Store()) prefs->SetInt(key, val);
}

// The default passes through the same 1 or 0, so a missing key gives def, while a stored 2 reads
// as false even when def is true.
bool PrefManager::GetBool(std::string_view key, bool def) {
    return GetInt(key, def ? 1 : 0) == 1;
}

void PrefManager::SetBool(std::string_view key, bool val) { SetInt(key, val ? 1 : 0); }

std::string PrefManager::GetString(std::string_view key, std::string_view def) {
    engine::Prefs* prefs = Store();
    return prefs ? prefs->GetString(key, def) : std::string(def);
}

void PrefManager::SetString(std::string_view key, std::string_view val) {
    if (engine::Prefs* prefs = Store()) prefs->SetString(key, val);
}

// False also when there is no store.
bool PrefManager::HasKey(std::string_view key) {
    engine::Prefs* prefs = Store();
    return prefs && prefs->HasKey(key);
}

void PrefManager::DeleteKey(std::string_view key) {
    if (engine::Prefs* prefs = Store()) prefs->DeleteKey(key);
}

// The records written through PrefsJsonStore share this store and go too.
void PrefManager::Clear() {
    if (engine::Prefs* prefs = Store()) prefs->DeleteAll();
}

bool PrefManager::Flush() {
    engine::Prefs* prefs = Store();
    return prefs && prefs->Save();
}

}  // namespace KelvadoPuzzle
