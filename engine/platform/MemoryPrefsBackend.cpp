/*
 * Keeps preferences in a map behind a shared pointer, so backends built on the same Storage see
 * each other's commits at once.
 */
#include "engine/platform/MemoryPrefsBackend.h"

#include "engine/core/Log.h"

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend() : _storage(std::make_shared<Storage>()) {}

MemoryPrefsBackend::MemoryPrefsBackend(std::shared_ptr<Storage> storage) : _storage(std::move(storage)) {}

std::vector<PrefEntry> MemoryPrefsBackend::LoadAll() {
    std::vector<PrefEntry> entries;
    for (const auto& [key, value] : _storage->entries) entries.push_back({key, value});
    return entries;
}

bool MemoryPrefsBackend::Commit(const PrefChanges& changes) {
    if (_storage->failCommits) {
        Log::Error("Prefs: saving to memory failed (failure requested)");
        return false;
    }
    // The order matters: clearing first lets the upserts of the same commit survive it, and a key
    // listed in both upserts and deletions ends up removed.
    if (changes.clearAll) _storage->entries.clear();
    for (const auto& entry : changes.upserts) _storage->entries.insert_or_assign(entry.key, entry.value);
    for (const auto& key : changes.deletions) _storage->entries.erase(key);
    ++_storage->commitCount;
    return true;
}

}  // namespace engine
