/*
 * Derives a scaler's match from the screen's pixels: 1080 by 1920 gives 0.5625, which is not above
 * the limit, so width is matched.
 */
#include "src/shell/core/UIUtils.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {

void UIUtils::MatchSize(engine::CanvasScaler& scaler) {
    const engine::App& app = scaler.app();
    // A height of zero yields aspect 0, and so a width match, instead of a division by zero.
    const float aspect = app.screenHeight() > 0 ? static_cast<float>(app.screenWidth()) / app.screenHeight() : 0;
    scaler.SetMatchWidthOrHeight(IsWideAspect(aspect) ? 1.0f : 0.0f);
}

}  // namespace KelvadoPuzzle
