// The preference store as the game opens it at start-up: the bytes of "prefs.sqlite" (a damaged,
// foreign or truncated file is set aside and the store starts empty), every entry read back
// with each type, and the session the online layer keeps in it. Then one value is saved into
// whatever was opened.
// Properties: opening never throws; a save that reports success is there when the file is
// opened again.

#include <cstdint>
#include <string>

#include "engine/platform/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "src/online/JwtSession.h"

namespace {

constexpr std::int64_t kOpenedAt = 1'700'000'000;  // names a file set aside

engine::Prefs Open(const kelvado_fuzz::ScratchDirectory& scratch) {
    return engine::Prefs::OpenFile(scratch.Path("prefs.sqlite"), [] { return kOpenedAt; });
}

void ReadEverything(const engine::Prefs& prefs) {
    for (const engine::PrefEntry& entry : prefs.Entries()) {
        prefs.GetInt(entry.key, -1);
        prefs.GetFloat(entry.key, -1.0f);
        prefs.GetString(entry.key, "default");
        KELVADO_FUZZ_CHECK(prefs.HasKey(entry.key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kelvado_fuzz::FuzzApp fuzzApp;
    static kelvado_fuzz::ScratchDirectory scratch;
    scratch.Empty();
    scratch.Write("prefs.sqlite", kelvado_fuzz::AsText(data, size));

    bool saved = false;
    {
        engine::Prefs prefs = Open(scratch);
        ReadEverything(prefs);
        Kelvado::OnlineSdk::JwtSession session = Kelvado::OnlineSdk::JwtSession::Load(prefs);
        session.HasValidToken();
        session.ShouldRefreshToken(300);
        prefs.SetInt("LevelIndex", 7);
        saved = prefs.Save();
    }
    if (saved) {
        engine::Prefs reopened = Open(scratch);
        KELVADO_FUZZ_CHECK(reopened.GetInt("LevelIndex", -1) == 7);
    }
    return 0;
}
