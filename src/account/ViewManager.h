#pragma once
// Opens view templates by resource path ("UI/LoadingView") under the main canvas and keeps the
// canvases of opened views in a rising sorting order (10, 20, ... unless an order is given).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Kelvado::OnlineSdk {

// The game's main canvas, registered on the App by the game scene. The start-up scene has
// none, which is normal: views then open under the object "Canvas".
class IMainCanvas {
public:
    virtual ~IMainCanvas() = default;
    virtual engine::Canvas* MainCanvas() = 0;
};

class ViewManager {
public:
    // The view instantiated under the resolved canvas (at the scene root without one), with a
    // canvas and a touch raycaster, sorted above the views opened before it; null (and an
    // error line) when no template is registered at the path.
    static engine::GameObject* LoadViewObj(const std::string& resourcePath);
    static engine::GameObject* LoadViewObj(const std::string& resourcePath, int sortingOrder);
    static int GetNextCanvasLayer();
    static void CloseView(engine::GameObject* view);
    static void ClearInfo();

    // The canvas views open under: the App's IMainCanvas when it has one, else the object
    // "Canvas", else any canvas.
    static engine::Canvas* ResolveCanvas();

    static int currentCanvasLayer;
    static std::vector<engine::Ref<engine::Canvas>> openedViewCanvases;

private:
    static engine::GameObject* Load(const std::string& resourcePath, std::optional<int> sortingOrder);
};

}  // namespace Kelvado::OnlineSdk
