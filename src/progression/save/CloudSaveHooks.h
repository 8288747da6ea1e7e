#pragma once
// How local writes of synchronised progress reach the cloud save: the online layer installs two
// handlers at start-up; until then (and in tools and tests) the calls do nothing.

#include <functional>
#include <string_view>

namespace KelvadoPuzzle {

class CloudSaveHooks {
public:
    using Handler = std::function<void(std::string_view reason)>;

    // `markDirty`: the server copy is out of date (a delayed upload follows);
    // `saveNow`: upload at once. Either may be empty.
    static void Set(Handler markDirty, Handler saveNow);
    static void Clear();

    static void MarkCloudSaveDirty(std::string_view reason);
    static void SaveCloudSaveNow(std::string_view reason);
};

}  // namespace KelvadoPuzzle
