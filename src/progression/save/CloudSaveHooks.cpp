/*
 * Holds two replaceable callbacks in function-local statics, built on first use, and passes each
 * reason to the matching one.
 */
#include "src/progression/save/CloudSaveHooks.h"

namespace KelvadoPuzzle {
namespace {

CloudSaveHooks::Handler& MarkDirtyHandler() {
    static CloudSaveHooks::Handler handler;
    return handler;
}

CloudSaveHooks::Handler& SaveNowHandler() {
    static CloudSaveHooks::Handler handler;
    return handler;
}

// A copy is called, so a handler may replace the hooks while it runs.
void Call(const CloudSaveHooks::Handler& installed, std::string_view reason) {
    // Without the copy, Set would overwrite the function object that is still executing.
    CloudSaveHooks::Handler handler = installed;
    if (handler) handler(reason);
}

}  // namespace

// Both handlers are replaced together, so an empty argument removes the one installed before.
void CloudSaveHooks::Set(Handler markDirty, Handler saveNow) {
    MarkDirtyHandler() = std::move(markDirty);
    SaveNowHandler() = std::move(saveNow);
}

void CloudSaveHooks::Clear() { Set({}, {}); }

void CloudSaveHooks::MarkCloudSaveDirty(std::string_view reason) { Call(MarkDirtyHandler(), reason); }
void CloudSaveHooks::SaveCloudSaveNow(std::string_view reason) { Call(SaveNowHandler(), reason); }

}  // namespace KelvadoPuzzle
