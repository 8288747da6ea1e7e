/*
 * Keeps typed preferences in a sorted in-memory map, loaded once from a backend, and writes back
 * only the differences. Getters go through Find, which checks the stored type, and setters go
 * through Put, which marks slots dirty. Deletions are tracked apart, because an erased slot can
 * carry no flag, and a full clear is one flag that takes their place. Save turns this state into a
 * single PrefChanges and resets it only after the backend has accepted the commit.
 */
#include "engine/platform/Prefs.h"

#include <cassert>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefsBackend.h"
#include "engine/platform/SqlitePrefsBackend.h"

namespace engine {

Prefs::Prefs(std::unique_ptr<IPrefsBackend> backend) : _backend(std::move(backend)) {
    assert(_backend != nullptr);
    // Slots built here keep dirty at false, so a store that was only loaded has nothing to save.
    for (auto& entry : _backend->LoadAll()) _values.insert_or_assign(std::move(entry.key), Slot{std::move(entry.value)});
}

Prefs::~Prefs() = default;
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;

Prefs Prefs::InMemory() { return Prefs(std::make_unique<MemoryPrefsBackend>()); }

Prefs Prefs::OpenFile(const std::string& path, std::function<std::int64_t()> unixSecondsNow) {
    SqlitePrefsOptions options;
    options.unixSecondsNow = std::move(unixSecondsNow);
    return Prefs(SqlitePrefsBackend::Open(path, std::move(options)));
}

namespace {

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "an integer";
    else if constexpr (std::is_same_v<T, float>) return "a float";
    else return "a text";
}

const char* TypeNameOf(const PrefValue& value) {
    return std::visit([](const auto& v) { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

}  // namespace

template <class T>
const T* Prefs::Find(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    // No conversion takes place: GetFloat on a key holding the integer 3 gets a null pointer here,
    // falls through to the warning and yields the default, not 3.0.
    if (const T* value = std::get_if<T>(&it->second.value)) return value;
    // The stored value itself is not logged: text preferences may hold credentials.
    if (_mistypedKeysReported.emplace(key).second) {
        Log::Warning("Preference '{0}' holds {1}, not {2}: its default is used and the stored value kept.", key,
                     TypeNameOf(it->second.value), TypeName<T>());
    }
    return nullptr;
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Prefs::Put(std::string_view key, PrefValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Slot{std::move(value), true});
        // The upsert overwrites the stored row, so the pending deletion must go. Left in place, it
        // would run after the upsert and remove the new value.
        if (auto deleted = _deletedKeys.find(key); deleted != _deletedKeys.end()) _deletedKeys.erase(deleted);
    } else if (it->second.value == value) {
        return;  // unchanged: nothing to write
    } else {
        // Variants holding different types compare unequal, so replacing integer 1 with float 1.0
        // counts as a change. A NaN also gets here on each set, since it never equals itself.
        it->second = Slot{std::move(value), true};
    }
    _anyDirty = true;
}

bool Prefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    // A pending clear already removes every stored row, so single deletions are recorded only
    // without one.
    if (!_clearPending) _deletedKeys.emplace(key);
}

void Prefs::DeleteAll() {
    _values.clear();
    _deletedKeys.clear();
    _anyDirty = false;
    // Set even when the map is empty, so that rows the backend skipped while loading are removed
    // too.
    _clearPending = true;
}

bool Prefs::HasUnsavedChanges() const { return _clearPending || _anyDirty || !_deletedKeys.empty(); }

bool Prefs::Save() {
    if (!HasUnsavedChanges()) return true;
    // For example, DeleteAll followed by SetInt("level", 3) gives clearAll, one upsert and no
    // deletions.
    PrefChanges changes;
    changes.clearAll = _clearPending;
    if (_anyDirty) {
        for (const auto& [key, slot] : _values) {
            if (slot.dirty) changes.upserts.push_back({key, slot.value});
        }
    }
    // No key is in both lists: Put takes it out of _deletedKeys, and DeleteKey takes it out of
    // _values.
    changes.deletions.assign(_deletedKeys.begin(), _deletedKeys.end());
    if (!_backend->Commit(changes)) return false;
    if (_anyDirty) {
        for (auto& [key, slot] : _values) slot.dirty = false;
    }
    _deletedKeys.clear();
    _anyDirty = false;
    _clearPending = false;
    return true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, slot] : _values) keys.push_back(key);
    return keys;
}

std::vector<PrefEntry> Prefs::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, slot] : _values) entries.push_back({key, slot.value});
    return entries;
}

}  // namespace engine
