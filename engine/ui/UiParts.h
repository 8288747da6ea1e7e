#pragma once
// The UI components on one object, looked up once and reused until the object's component
// list changes (checked by a cheap signature of the component pointers), so walking a canvas
// every frame needs no type tests. Enabled flags are read live by the callers.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class GraphicRaycaster;
class ILayoutController;
class ILayoutElement;
class ILayoutGroup;
class RectMask2D;
class UIBehaviour;
class ContentSizeFitter;
class LayoutElement;

struct UiParts {
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    RectMask2D* mask = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<UIBehaviour*> behaviours;
    std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
    struct Controller {
        Component* component;
        ILayoutController* controller;
        bool self;  // sets its own rectangle
    };
    std::vector<Controller> layoutControllers;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* fitter = nullptr;
    std::vector<Component*> layoutGroups;
    std::uint64_t signature = 0;
    std::size_t count = ~std::size_t{0};
};

const UiParts& PartsOf(const GameObject& go);

}  // namespace engine
