#pragma once
// Small helpers shared by the online layer: the clock that the session token, the cloud save
// snapshot and the order cache stamp their times with.

#include <cstdint>

namespace Kelvado::OnlineSdk {

class Utility {
public:
    // Whole Unix seconds (UTC) from the app's wall clock; an app must be running.
    // Kept in 64 bits so it does not wrap in 2038; until then its digits are those of the
    // 32-bit count.
    static std::int64_t GetCurTimeStamp();
};

}  // namespace Kelvado::OnlineSdk
