/*
 * Turns one pointer sample and one keyboard sample per frame into handler calls on UI objects.
 * Enabling registers the component with UiSystem and hooks Process, which reads both samples and
 * hands the pointer one to Press, Drag, Move and Release. Those four raycast through Topmost and
 * share _pointer together with the references to the hovered, pressed and dragged objects.
 * Handlers can destroy objects, so the raw pointers in _pointer are refreshed by Data() for each
 * delivery that passes it. The pointer runs before the keyboard, so a press that changes the
 * selection also decides who gets that frame's text.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasBatches.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool HasRaycaster(Canvas* canvas) {
    if (!canvas) return false;
    auto* r = PartsOf(canvas->gameObject()).raycaster;
    return r && r->enabled();
}

}  // namespace

EventSystem* EventSystem::current() {
    App* app = App::TryCurrent();
    if (!app) return nullptr;
    auto* ui = app->GetService<UiSystem>();
    return ui ? ui->eventSystem() : nullptr;
}

EventSystem& EventSystem::EnsureExists() {
    if (EventSystem* es = current()) return *es;
    GameObject& go = GameObject::Create("EventSystem");
    auto& es = go.AddComponent<EventSystem>();
    DontDestroyOnLoad(go);
    return es;
}

// A second system returns before registering or hooking, so it delivers nothing. It registers only
// if its OnEnable runs again when no other system is registered.
void EventSystem::OnEnable() {
    UiSystem& ui = UiSystem::Of(app());
    if (ui.eventSystem() && ui.eventSystem() != this) {
        Log::Warning("There are 2 event systems in the scene. Please ensure there is always exactly one event system in the scene");
        return;
    }
    ui.SetEventSystem(this);
    _hook = app().AddHook(FramePhase::UiEvents, [this] { Process(); });
}

void EventSystem::OnDisable() {
    _hook.Disconnect();
    // Only the registered system clears the slot, so disabling a duplicate leaves the active one
    // in place.
    if (auto* ui = app().GetService<UiSystem>(); ui && ui->eventSystem() == this) ui->SetEventSystem(nullptr);
}

GameObject* EventSystem::currentSelectedGameObject() const { return _selected.Get(); }

// OnDeselect runs while _selected still holds the old object, and OnSelect runs once it holds the
// new one, so a select handler can see that it is already selected. Calls made from inside either
// handler are refused with an error, because _selecting stays set until both have returned. Null
// just clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selecting) {
        Log::Error("Attempting to select {0} while already selecting an object.", selected ? selected->name() : "nothing");
        return;
    }
    if (selected == _selected.Get()) return;
    _selecting = true;
    GameObject* old = _selected.Get();
    events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    _selected = Ref<GameObject>(selected);
    events::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

// Call this inside the delivery rather than once beforehand: each call reads the references again,
// so a handler sees null for an object that an earlier handler destroyed.
PointerEventData& EventSystem::Data() {
    _pointer.pointerEnter = _enter.Get();
    _pointer.pointerPress = _press.Get();
    _pointer.rawPointerPress = _rawPress.Get();
    _pointer.pointerDrag = _drag.Get();
    auto live = [](RaycastResult& r) {
        // A hit whose object has gone since reads as no hit.
        if (r.gameObject && !Ref<GameObject>(r.gameObject)) r = {};
    };
    live(_pointer.pointerCurrentRaycast);
    live(_pointer.pointerPressRaycast);
    return _pointer;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    auto* ui = app().GetService<UiSystem>();
    if (!ui) return hits;
    auto batches = CollectCanvasBatches(*ui);
    // Batches and their entries are both walked backwards, which puts the topmost graphic at the
    // front of the list, where Topmost takes it.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        Vec3 world = b->root->ScreenToWorld(screen);
        for (auto e = b->entries.rbegin(); e != b->entries.rend(); ++e) {
            Graphic* g = e->graphic;
            // The raycaster is looked up on the entry's own canvas, not on the batch root, so a
            // nested canvas without one takes no touches even under a root that has one.
            if (!g->raycastTarget() || !e->blocksRaycasts || !HasRaycaster(e->canvas)) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            // The clip is tested in world space and the rectangle below in the element's local
            // space, hence the inverse matrix. Without the clip test, parts of an element that are
            // masked away would still take touches.
            if (e->clip && !e->clip->Contains(world.xy())) continue;
            Vec2 local = e->localToWorld.Inverse().MultiplyPoint(world).xy();
            if (!rt->rect().Contains(local) || !g->IsRaycastLocationValid(local)) continue;
            hits.push_back({&g->gameObject(), g, e->canvas, world});
        }
    }
    return hits;
}

RaycastResult EventSystem::Topmost(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject() {
    int frame = app().time().frameCount();
    // The position is compared as well as the frame because ProcessPointer can move the pointer
    // between two calls in one frame.
    if (frame != _overFrame || !(_overPosition == _pointer.position)) {
        _over = static_cast<bool>(Topmost(_pointer.position));
        _overFrame = frame;
        _overPosition = _pointer.position;
    }
    return _over;
}

PointerSample EventSystem::ReadPointer() {
    PointerSample s;
    if (_pointerSource) {
        s = _pointerSource();
    } else {
        Input& in = Input::For(app());
        // Frames with a press or release edge count as touch even when touchCount is 0, so the
        // release is read at the touch position and not at the mouse's.
        bool touch = in.touchSupported() && (in.touchCount() > 0 || in.primaryTouchPressedThisFrame() ||
                                             in.primaryTouchReleasedThisFrame());
        // One pointer only, so a touch and the mouse press synthesised from it count once.
        if (touch) {
            s.position = in.primaryTouchPosition();
            s.pressed = in.primaryTouchPressed();
            s.pressedThisFrame = in.primaryTouchPressedThisFrame();
            s.releasedThisFrame = in.primaryTouchReleasedThisFrame();
        } else {
            s.present = in.mousePresent() || in.GetMouseButtonDown() || in.GetMouseButtonUp();
            s.position = in.mousePosition();
            s.pressed = in.GetMouseButton();
            s.pressedThisFrame = in.GetMouseButtonDown();
            s.releasedThisFrame = in.GetMouseButtonUp();
        }
    }
    // Scroll from AddScroll is added to whatever the source reported, then cleared so that it
    // counts for one sample only.
    s.scroll = s.scroll + _pendingScroll;
    _pendingScroll = {};
    return s;
}

KeyboardSample EventSystem::ReadKeyboard() {
    if (_keyboardSource) return _keyboardSource();
    KeyboardSample k;
    Input& in = Input::For(app());
    k.text = in.textThisFrame();
    // Keys are reported in the order of this list, whatever order they were pressed in.
    for (KeyCode key : {KeyCode::Backspace, KeyCode::Delete, KeyCode::Return, KeyCode::Left, KeyCode::Right,
                        KeyCode::Home, KeyCode::End})
        if (in.GetKeyDown(key)) k.keys.push_back(key);
    return k;
}

void EventSystem::Process() {
    if (current() != this) return;
    ProcessPointer(ReadPointer());
    ProcessKeyboard(ReadKeyboard());
}

void EventSystem::ProcessPointer(const PointerSample& s) {
    if (!s.present) return;
    _pointer.delta = _hasLastPosition ? s.position - _lastPosition : Vec2{};
    // The first sample has a zero delta but still counts as moved, so hover is set without waiting
    // for real movement.
    bool moved = !_hasLastPosition || !(_pointer.delta == Vec2{});
    _pointer.position = s.position;
    _lastPosition = s.position;
    _hasLastPosition = true;

    if (s.pressedThisFrame) {
        // A new press while one is still held ends the old one first, so its up and end-drag
        // handlers are called before its state is overwritten.
        if (_pressed) Release(s);
        Press(s);
    } else if (_pressed && moved) {
        Drag(s);
    } else if (!_pressed && moved) {
        Move(s);
    }
    // This is tested after the press branch, so a tap that starts and ends within one sample gets
    // both Press and Release. The check of s.pressed also ends a press whose release edge was not
    // reported.
    if (_pressed && (s.releasedThisFrame || !s.pressed)) Release(s);

    if (!(s.scroll == Vec2{})) {
        _pointer.scrollDelta = s.scroll;
        RaycastResult hit = Topmost(s.position);
        events::ExecuteHierarchy<IScrollHandler>(hit.gameObject, [&](IScrollHandler& h) { h.OnScroll(Data()); });
        _pointer.scrollDelta = {};
    }
}

void EventSystem::ProcessKeyboard(const KeyboardSample& k) {
    GameObject* selected = _selected.Get();
    if (!selected || (k.text.empty() && k.keys.empty())) return;
    if (!k.text.empty())
        events::Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnTextInput(k.text); });
    for (KeyCode key : k.keys) {
        // The selection is read again for each key because the previous handler may have changed
        // it or destroyed the object.
        selected = _selected.Get();
        events::Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnKey(key); });
    }
}

void EventSystem::UpdateHover(GameObject* over) {
    GameObject* old = _enter.Get();
    if (old == over) return;
    // Set before the handlers run, so pointerEnter already names the new object during
    // OnPointerExit.
    _enter = Ref<GameObject>(over);
    events::ExecuteHierarchy<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(Data()); });
    events::ExecuteHierarchy<IPointerEnterHandler>(over, [&](IPointerEnterHandler& h) { h.OnPointerEnter(Data()); });
}

void EventSystem::Move(const PointerSample& s) {
    RaycastResult hit = Topmost(s.position);
    _pointer.pointerCurrentRaycast = hit;
    UpdateHover(hit.gameObject);
}

void EventSystem::Press(const PointerSample& s) {
    RaycastResult hit = Topmost(s.position);
    _pointer.pointerCurrentRaycast = hit;
    _pointer.pointerPressRaycast = hit;
    _pointer.pressPosition = s.position;
    _pointer.delta = {};
    _pointer.eligibleForClick = true;
    _pointer.dragging = false;
    GameObject* go = hit.gameObject;
    UpdateHover(go);

    // Pressing anything that is not the selected element's select handler clears the
    // selection; a selectable then selects itself in its press handler.
    GameObject* selectHandler = events::GetEventHandler<ISelectHandler>(go);
    // Pressing the element that is already selected leaves it alone; clearing it would call
    // OnDeselect, which ends the edit of an input field.
    if (selectHandler != _selected.Get()) SetSelectedGameObject(nullptr);

    _pressed = true;
    _rawPress = Ref<GameObject>(go);
    _press = {};
    _drag = Ref<GameObject>(events::GetEventHandler<IDragHandler>(go));
    GameObject* target =
        events::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(Data()); });
    // When nothing takes the pointer-down, the nearest click handler becomes the pressed object,
    // so elements that handle only clicks can still be clicked.
    if (!target) target = events::GetEventHandler<IPointerClickHandler>(go);
    _press = Ref<GameObject>(target);
    ++_pointer.clickCount;
}

void EventSystem::Drag(const PointerSample& s) {
    RaycastResult hit = Topmost(s.position);
    _pointer.pointerCurrentRaycast = hit;
    UpdateHover(hit.gameObject);
    GameObject* drag = _drag.Get();
    if (!drag) return;
    // The distance is measured from the press position, not from the last sample. With a threshold
    // of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away, but not at
    // (106, 107). The first OnDrag follows in the same sample.
    if (!_pointer.dragging && (s.position - _pointer.pressPosition).Length() >= pixelDragThreshold) {
        _pointer.dragging = true;
        events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(Data()); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (GameObject* press = _press.Get(); press && press != _drag.Get()) {
            events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
            _pointer.eligibleForClick = false;
            _press = {};
            _rawPress = {};
        }
    }
    if (_pointer.dragging)
        events::Execute<IDragHandler>(_drag.Get(), [&](IDragHandler& h) { h.OnDrag(Data()); });
}

// A click needs the click handler under the release point to be the object that was pressed, so
// pressing one child of a button and releasing over another still clicks the button. The order is
// up, click, end drag; the press and drag state is cleared only afterwards, so those handlers can
// still read it.
void EventSystem::Release(const PointerSample& s) {
    RaycastResult hit = Topmost(s.position);
    _pointer.pointerCurrentRaycast = hit;
    GameObject* press = _press.Get();
    events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
    GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    if (press && press == clickHandler && _pointer.eligibleForClick)
        events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(Data()); });
    if (GameObject* drag = _drag.Get(); drag && _pointer.dragging)
        events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(Data()); });
    _pressed = false;
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
    _press = {};
    _rawPress = {};
    _drag = {};
    UpdateHover(hit.gameObject);
}

}  // namespace engine
