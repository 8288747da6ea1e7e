#pragma once
// Where local writes of synchronised progress tell the cloud save that its copy is out of
// date. The online layer registers a sink on the App; until one exists (tools, tests, and the
// game before its cloud save is built) the writes stay local and nothing is logged, because
// having no sink is the normal state there, not a fault.

#include <string_view>

namespace KelvadoPuzzle {

class ICloudSaveSink {
public:
    virtual ~ICloudSaveSink() = default;
    // The server copy is out of date; a delayed upload follows.
    virtual void MarkCloudSaveDirty(std::string_view reason) = 0;
    // Upload at once.
    virtual void SaveCloudSaveNow(std::string_view reason) = 0;
};

// Forward to the current App's sink, when it has one.
void MarkCloudSaveDirty(std::string_view reason);
void SaveCloudSaveNow(std::string_view reason);

}  // namespace KelvadoPuzzle
