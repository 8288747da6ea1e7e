/*
 * Looks the sink up on each call and keeps no pointer, so one registered later is used from the
 * next write on.
 */
#include "src/progression/save/CloudSaveSink.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {
namespace {

ICloudSaveSink* Sink() {
    return engine::UseService<ICloudSaveSink>(engine::WhenMissing::Ignore);
}

}  // namespace

void MarkCloudSaveDirty(std::string_view reason) {
    if (ICloudSaveSink* sink = Sink()) sink->MarkCloudSaveDirty(reason);
}

void SaveCloudSaveNow(std::string_view reason) {
    if (ICloudSaveSink* sink = Sink()) sink->SaveCloudSaveNow(reason);
}

}  // namespace KelvadoPuzzle
