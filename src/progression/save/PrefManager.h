#pragma once
// The one wrapper over the preference store (the App's engine::Prefs service). Booleans are
// stored as the integer 1 or 0 and read as true only for 1. A missing key reads as the given
// default and nothing is written; writes reach the store at once (the store goes to disk when
// flushed, and at the latest on pause and quit). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace KelvadoPuzzle {

class PrefManager {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defVal = 0);
    static void SetInt(std::string_view key, std::int32_t val);
    static bool GetBool(std::string_view key, bool def = false);
    static void SetBool(std::string_view key, bool val);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static void SetString(std::string_view key, std::string_view val);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Deletes every key.
    static void Clear();
    // Writes the store to disk now; false (logged by the store) when that failed.
    static bool Flush();

    // The store of the current App; nullptr (and an error line) when none is installed, in
    // which case reads give their defaults and writes are dropped.
    static engine::Prefs* Store();
};

}  // namespace KelvadoPuzzle
