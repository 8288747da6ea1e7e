#pragma once
// A cloud save sink that keeps the reasons it is told, for tests of the writes that notify it.

#include <string>
#include <string_view>
#include <vector>

#include "src/progression/save/CloudSaveSink.h"

namespace KelvadoPuzzle::testing {

struct RecordingCloudSaveSink : ICloudSaveSink {
    std::vector<std::string> dirty, savedNow;
    void MarkCloudSaveDirty(std::string_view reason) override { dirty.emplace_back(reason); }
    void SaveCloudSaveNow(std::string_view reason) override { savedNow.emplace_back(reason); }
};

}  // namespace KelvadoPuzzle::testing
