#pragma once
// The one UI event system of the app. In the UI-event phase of every frame (after input, before
// Update) it reads the pointer, finds the topmost touch target under it across all canvases
// with a raycaster (overlays above camera canvases, higher sorting orders first, later siblings
// above earlier ones), and delivers press, release, click, drag and scroll to the handlers on
// that element or its nearest ancestor that has one. It keeps the selected element: pressing a
// selectable selects it, pressing anything else clears the selection. Typed text and editing
// keys go to the selected element. The back key is left to game code.

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// One frame of pointer input (screen pixels, bottom-left origin).
struct PointerSample {
    bool present = true;
    Vec2 position;
    bool pressed = false;       // held now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 scroll;                // wheel movement this frame
};

// One frame of keyboard input for the selected element.
struct KeyboardSample {
    std::string text;
    std::vector<KeyCode> keys;
};

class EventSystem : public UIBehaviour {
public:
    // The live, enabled event system of the current app (the first one enabled).
    static EventSystem* current();
    // The current one, or a new object "EventSystem" kept across scene loads.
    static EventSystem& EnsureExists();

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return _selecting; }

    // Whether the pointer is over an element that touches hit (by the latest pointer position).
    bool IsPointerOverGameObject();
    // Every touch target under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen);

    float pixelDragThreshold = 10;

    // Where pointer and keyboard input come from each frame; by default the engine's input.
    void SetPointerSource(std::function<PointerSample()> source) { _pointerSource = std::move(source); }
    void SetKeyboardSource(std::function<KeyboardSample()> source) { _keyboardSource = std::move(source); }
    // Adds wheel movement for the next frame (the input module has no wheel yet).
    void AddScroll(Vec2 delta) { _pendingScroll = _pendingScroll + delta; }

    // One frame of event processing (the UI-event hook calls this).
    void Process();
    // Runs the raycasts and deliveries for one sample; exposed for hosts that feed it directly.
    void ProcessPointer(const PointerSample& sample);
    void ProcessKeyboard(const KeyboardSample& sample);

    // The current pointer state (objects that have gone since read as none).
    const PointerEventData& pointer() { return Data(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(const PointerSample& s);
    void Release(const PointerSample& s);
    void Move(const PointerSample& s);
    void Drag(const PointerSample& s);
    void UpdateHover(GameObject* over);
    // Refreshes the object pointers of the event data from the live references.
    PointerEventData& Data();
    RaycastResult Topmost(Vec2 screen);
    PointerSample ReadPointer();
    KeyboardSample ReadKeyboard();

    std::function<PointerSample()> _pointerSource;
    std::function<KeyboardSample()> _keyboardSource;
    ScopedConnection _hook;
    PointerEventData _pointer;
    Ref<GameObject> _enter, _press, _rawPress, _drag;
    Ref<GameObject> _selected;
    bool _selecting = false;
    bool _pressed = false;
    Vec2 _lastPosition;
    bool _hasLastPosition = false;
    Vec2 _pendingScroll;
    // "Over UI" is answered once per frame and position.
    int _overFrame = -1;
    Vec2 _overPosition;
    bool _over = false;
};

}  // namespace engine
