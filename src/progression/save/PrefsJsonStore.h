#pragma once
// Typed JSON records kept as strings in the preference store. Reading never fails: an empty
// key, the literal null or text that does not read as the record gives a new default record,
// so a damaged record cannot stop the game from starting; unreadable text is also logged as a
// warning. Save stores the compact JSON text (no flush). The general profile (member names
// ignoring case) serves the online layer's records; the plain profile the game's own records.

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "src/progression/save/PrefManager.h"

namespace Kelvado::OnlineSdk {

enum class StoredRecordState {
    Empty,       // no text, white space, or the literal null
    Unreadable,  // text that does not read as the record
    Loaded,
};

template <class T>
struct StoredRecord {
    T value{};  // the record read, or a new one
    StoredRecordState state = StoredRecordState::Empty;
    std::string error;  // when Unreadable
};

class PrefsJsonStore {
public:
    template <class T>
    static StoredRecord<T> Read(std::string_view key, engine::json::Profile profile = engine::json::Profile::General) {
        StoredRecord<T> record;
        auto parsed = engine::json::Parse<T>(KelvadoPuzzle::PrefManager::GetString(key), profile);
        if (parsed && *parsed) {
            record.value = std::move(**parsed);
            record.state = StoredRecordState::Loaded;
        } else if (!parsed) {
            record.state = StoredRecordState::Unreadable;
            record.error = parsed.error();
            engine::Log::Warning("PrefsJsonStore: stored record is unreadable, using a new one. key={0} error={1}",
                                 key, record.error);
        }
        return record;
    }

    template <class T>
    static T Load(std::string_view key, engine::json::Profile profile = engine::json::Profile::General) {
        return Read<T>(key, profile).value;
    }

    template <class T>
    static void Save(std::string_view key, const T& data) {
        KelvadoPuzzle::PrefManager::SetString(key, engine::json::ToJson(data, engine::json::Indent::Compact));
    }
};

}  // namespace Kelvado::OnlineSdk
