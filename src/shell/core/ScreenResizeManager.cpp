/*
 * Polls the pixel size each frame against the last size stored, so a change in either dimension
 * raises one event, and listeners run after the new size is saved.
 */
#include "src/shell/core/ScreenResizeManager.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {

void ScreenResizeManager::Start() {
    lastScreenWidth = app().screenWidth();
    lastScreenHeight = app().screenHeight();
    OnScreenSizeChanged.Raise();
}

void ScreenResizeManager::Update() {
    if (app().screenWidth() == lastScreenWidth && app().screenHeight() == lastScreenHeight) return;
    lastScreenWidth = app().screenWidth();
    lastScreenHeight = app().screenHeight();
    OnScreenSizeChanged.Raise();
}

}  // namespace KelvadoPuzzle
