#include "engine/platform/Prefs.h"

#include <cassert>

#include "engine/platform/MemoryPrefsBackend.h"
#include "engine/platform/SqlitePrefsBackend.h"

namespace engine {

Prefs::Prefs(std::unique_ptr<IPrefsBackend> backend) : _backend(std::move(backend)) {
    assert(_backend != nullptr);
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

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second.value);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second.value);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* value = std::get_if<std::string>(&it->second.value)) return *value;
    }
    return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Prefs::Put(std::string_view key, PrefValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Slot{std::move(value), true});
        if (auto deleted = _deletedKeys.find(key); deleted != _deletedKeys.end()) _deletedKeys.erase(deleted);
    } else if (it->second.value == value) {
        return;  // unchanged: nothing to write
    } else {
        it->second = Slot{std::move(value), true};
    }
    _anyDirty = true;
}

bool Prefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (!_clearPending) _deletedKeys.emplace(key);
}

void Prefs::DeleteAll() {
    _values.clear();
    _deletedKeys.clear();
    _anyDirty = false;
    _clearPending = true;
}

bool Prefs::HasUnsavedChanges() const { return _clearPending || _anyDirty || !_deletedKeys.empty(); }

bool Prefs::Save() {
    if (!HasUnsavedChanges()) return true;
    PrefChanges changes;
    changes.clearAll = _clearPending;
    if (_anyDirty) {
        for (const auto& [key, slot] : _values) {
            if (slot.dirty) changes.upserts.push_back({key, slot.value});
        }
    }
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
