#pragma once
// The preference store: the game's key-value store of 32-bit integers, floats and strings.
// Reads and writes work on an in-memory copy (a write is visible to the next read at once);
// Save() hands only what changed since the last successful Save to the backend, which stores it
// all-or-nothing. Single-threaded: use it from the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    bool operator==(const PrefEntry&) const = default;
};

// What one Save stores: when clearAll is set, every stored key goes first; then the upserts are
// written and the deletions removed.
struct PrefChanges {
    bool clearAll = false;
    std::vector<PrefEntry> upserts;
    std::vector<std::string> deletions;

    bool IsEmpty() const { return !clearAll && upserts.empty() && deletions.empty(); }
};

// Where the entries live between runs.
class IPrefsBackend {
public:
    virtual ~IPrefsBackend() = default;
    // Every stored entry; called once when the store opens. A backend that cannot read its data
    // reports it and returns what it could recover (possibly nothing).
    virtual std::vector<PrefEntry> LoadAll() = 0;
    // Stores the changes as one unit: afterwards either all of them are stored, or none is and
    // false is returned (the backend has logged why).
    virtual bool Commit(const PrefChanges& changes) = 0;
};

class Prefs {
public:
    explicit Prefs(std::unique_ptr<IPrefsBackend> backend);
    ~Prefs();
    Prefs(Prefs&&) noexcept;
    Prefs& operator=(Prefs&&) noexcept;

    // A store that keeps its entries only in memory (tests, tools).
    static Prefs InMemory();
    // The desktop store: an SQLite file at `path` (see SqlitePrefsBackend); `unixSecondsNow`
    // names a file set aside (empty: the machine's clock).
    static Prefs OpenFile(const std::string& path, std::function<std::int64_t()> unixSecondsNow = {});

    // A missing key, or a key holding another type, yields the default; nothing is written, so
    // the stored value survives the next Save. A key read as another type than it holds logs a
    // warning naming it, once per key for the life of the store.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A key set with another type than it held takes the new type and value.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last successful Save to disk. Returns true when everything is
    // stored (also when there was nothing to store). On failure the error is logged, false is
    // returned and the changes stay pending, so the next Save tries again.
    bool Save();
    bool HasUnsavedChanges() const;

    // Every key, sorted; and every entry in the same order (for state dumps).
    std::vector<std::string> Keys() const;
    std::vector<PrefEntry> Entries() const;

private:
    struct Slot {
        PrefValue value;
        bool dirty = false;  // changed since the last successful Save
    };

    void Put(std::string_view key, PrefValue value);
    // The value of `key` when it holds a T; else nullptr, with the warning for another type.
    template <class T>
    const T* Find(std::string_view key) const;


    std::unique_ptr<IPrefsBackend> _backend;
    std::map<std::string, Slot, std::less<>> _values;
    std::set<std::string, std::less<>> _deletedKeys;  // stored keys deleted since the last Save
    bool _anyDirty = false;
    bool _clearPending = false;
    mutable std::set<std::string, std::less<>> _mistypedKeysReported;
};

}  // namespace engine
