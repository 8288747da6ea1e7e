#pragma once
// A preference backend that keeps its entries in memory, for tests and tools. The storage can be
// shared by several stores (like two stores opened on one file), and a test can make commits fail
// to exercise the retry path.

#include <map>
#include <memory>
#include <string>

#include "engine/platform/Prefs.h"

namespace engine {

class MemoryPrefsBackend : public IPrefsBackend {
public:
    struct Storage {
        std::map<std::string, PrefValue> entries;
        bool failCommits = false;  // when set, Commit stores nothing and returns false
        int commitCount = 0;       // successful commits
    };

    MemoryPrefsBackend();
    explicit MemoryPrefsBackend(std::shared_ptr<Storage> storage);

    const std::shared_ptr<Storage>& SharedStorage() const { return _storage; }

    std::vector<PrefEntry> LoadAll() override;
    bool Commit(const PrefChanges& changes) override;

private:
    std::shared_ptr<Storage> _storage;
};

}  // namespace engine
