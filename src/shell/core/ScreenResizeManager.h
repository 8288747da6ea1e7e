#pragma once
// Raises OnScreenSizeChanged on its first frame and whenever the screen's pixel size changes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace KelvadoPuzzle {

class ScreenResizeManager : public engine::Component {
public:
    static inline engine::Event<> OnScreenSizeChanged;

    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace KelvadoPuzzle
