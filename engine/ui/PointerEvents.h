#pragma once
// What the event system tells UI components, and the handler interfaces they implement to
// hear it. A handler is looked up on the object under the pointer and then up its ancestors;
// the first object with an enabled component implementing the interface receives the event.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec3 worldPosition;
    explicit operator bool() const { return gameObject != nullptr; }
};

struct PointerEventData {
    Vec2 position;       // screen pixels, bottom-left origin
    Vec2 delta;          // movement since the last frame
    Vec2 pressPosition;
    Vec2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;    // the object the pointer is over
    GameObject* pointerPress = nullptr;    // the object that took the press
    GameObject* rawPointerPress = nullptr; // the object under the pointer at the press
    GameObject* pointerDrag = nullptr;     // the object receiving drags
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Typing reaches the selected object: text entered this frame and editing keys.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(KeyCode key) = 0;
};

namespace events {

// The enabled components of `go` implementing H.
template <class H>
std::vector<H*> HandlersOn(GameObject* go);

// `go` or its nearest ancestor with an enabled H handler.
template <class H>
GameObject* GetEventHandler(GameObject* go);

// Calls f on every H handler of `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    auto handlers = HandlersOn<H>(go);
    for (H* h : handlers) f(*h);
    return !handlers.empty();
}

// Executes on the nearest object up the hierarchy that handles H; returns it (or nullptr).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, f);
    return target;
}

}  // namespace events
}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::events {

template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go) return out;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled() && !c->IsDestroyPending()) out.push_back(h);
    return out;
}

template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(&t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

}  // namespace engine::events
