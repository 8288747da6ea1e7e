#pragma once
// Whether a tutorial holds the screen (back and booster taps are ignored meanwhile). The
// tutorials register it on the App when they exist; until then none is registered, which is
// the normal state and reads as "no tutorial", without a log line.

#include "engine/core/App.h"

namespace KelvadoPuzzle {

class ITutorialState {
public:
    virtual ~ITutorialState() = default;
    virtual bool IsTutorialActive() const = 0;
};

inline bool TutorialActive() {
    const ITutorialState* tutorials = engine::UseService<ITutorialState>(engine::WhenMissing::Ignore);
    return tutorials && tutorials->IsTutorialActive();
}

}  // namespace KelvadoPuzzle
