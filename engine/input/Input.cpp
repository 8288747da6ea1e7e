/*
 * Turns queued input events into the state that game code polls for one frame. Events from the
 * pump and from the Inject calls wait in one queue until BeginFrame, run by the app's input phase,
 * clears the one-frame flags and applies them in order. Held buttons, fingers and positions carry
 * over between frames, while presses, releases, keys and text last until the next BeginFrame. A
 * second queue holds events that must wait one phase longer.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::string ToString(KeyCode key) {
    switch (key) {
        case KeyCode::Unknown: return "Unknown";
        case KeyCode::Back: return "Back";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::Delete: return "Delete";
        case KeyCode::Return: return "Return";
        case KeyCode::Tab: return "Tab";
        case KeyCode::Left: return "Left";
        case KeyCode::Right: return "Right";
        case KeyCode::Up: return "Up";
        case KeyCode::Down: return "Down";
        case KeyCode::Home: return "Home";
        case KeyCode::End: return "End";
        case KeyCode::Space: return "Space";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

Input::Input(App& app) : _app(app) {
#ifdef __ANDROID__
    // Starting values only: Apply sets either flag once an event from that device arrives, and
    // SetDevicesPresent overwrites both.
    _mousePresent = false;
    _touchPresent = true;
#else
    _mousePresent = true;
#endif
    // The callback captures this, so the connection is kept in a member and the object can be
    // neither copied nor assigned.
    _hook = app.AddHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input& Input::For(App& app) {
    // Later calls find the service registered here, so an app gets one Input and one BeginFrame
    // hook through this path.
    if (auto* input = app.GetService<Input>()) return *input;
    auto created = std::make_shared<Input>(app);
    app.SetService(created);
    return *created;
}

Input& Input::Current() { return For(App::Current()); }

bool Input::GetKeyDown(KeyCode key) const { return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end(); }

void Input::StartTextInput() {
    // The switch runs only on a real change, so repeated starts do not call it again.
    if (_textInput) return;
    _textInput = true;
    if (_textSwitch) _textSwitch(true);
}

void Input::StopTextInput() {
    if (!_textInput) return;
    _textInput = false;
    if (_textSwitch) _textSwitch(false);
}

void Input::Enqueue(InputEvent event) { _queue.push_back(std::move(event)); }

void Input::InjectTap(Vec2 screen, PointerDevice device) {
    Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerDown, device, screen));
    // The release waits in the second queue so that press and release fall in different phases.
    // Applied together they would set down and up in the same frame, and held would never be seen
    // as true.
    _nextFrame.push_back(InputEvent::Pointer(InputEvent::Kind::PointerUp, device, screen));
}

void Input::InjectTapAtPixel(Vec2 pixel, PointerDevice device) {
    // The pixel stays in top-left form here and is flipped by ToScreen when the event is applied.
    Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerDown, device, pixel, true));
    _nextFrame.push_back(InputEvent::Pointer(InputEvent::Kind::PointerUp, device, pixel, true));
}

void Input::InjectPress(Vec2 screen, PointerDevice device) {
    Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerDown, device, screen));
}

void Input::InjectRelease(Vec2 screen, PointerDevice device) {
    Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerUp, device, screen));
}

void Input::InjectKey(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Enqueue(std::move(e));
}

void Input::InjectText(std::string utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(utf8);
    Enqueue(std::move(e));
}

void Input::BeginFrame() {
    // Only the edges are reset. Held survives until a release is applied.
    _mouse.down = _mouse.up = false;
    _touch.down = _touch.up = false;
    _keysDown.clear();
    _text.clear();
    _resized = false;
    _quit = false;
    // The pump runs before the queue is taken, so what it enqueues is applied in this same phase.
    if (_pump) _pump(*this);
    // The batch is moved out first, so anything enqueued while it is being applied waits for the
    // next phase, behind the delayed releases moved in below.
    auto events = std::move(_queue);
    _queue = std::move(_nextFrame);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _nextFrame.clear();
    for (const InputEvent& e : events) Apply(e);
}

Vec2 Input::ToScreen(const InputEvent& e) const {
    if (!e.fromTop) return e.position;
    // With a screen height of 1920, a y of 100 from the top becomes 1820 from the bottom.
    return {e.position.x, static_cast<float>(_app.screenHeight()) - e.position.y};
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerMove:
        case K::PointerDown:
        case K::PointerUp: {
            Vec2 p = ToScreen(e);
            if (e.device == PointerDevice::Mouse) {
                _mousePresent = true;
                _mousePosition = p;
                // A press while held, or a release while not held, moves the pointer but makes no
                // edge. A press and release in one batch leave both down and up true and held
                // false.
                if (e.kind == K::PointerDown && !_mouse.held) {
                    _mouse.down = true;
                    _mouse.held = true;
                } else if (e.kind == K::PointerUp && _mouse.held) {
                    _mouse.up = true;
                    _mouse.held = false;
                }
                break;
            }
            _touchPresent = true;
            if (e.kind == K::PointerDown) {
                // A second press of a finger already down is ignored.
                if (std::find(_fingers.begin(), _fingers.end(), e.finger) != _fingers.end()) break;
                _fingers.push_back(e.finger);
                // A new primary touch starts only when no other finger is down.
                if (!_hasPrimary && _fingers.size() == 1) {
                    // Once the primary finger lifts, a finger still down does not take over. With
                    // fingers 1 and 2 down and 1 lifted, a new finger 3 makes the count two and is
                    // not primary either; all must lift first.
                    _hasPrimary = true;
                    _primaryFinger = e.finger;
                    _touch.down = true;
                    _touch.held = true;
                    _touchPosition = p;
                }
            } else if (e.kind == K::PointerUp) {
                auto it = std::find(_fingers.begin(), _fingers.end(), e.finger);
                // A release with no matching press changes nothing.
                if (it == _fingers.end()) break;
                _fingers.erase(it);
                if (_hasPrimary && e.finger == _primaryFinger) {
                    _hasPrimary = false;
                    _touch.up = true;
                    _touch.held = false;
                    _touchPosition = p;
                }
            } else if (_hasPrimary && e.finger == _primaryFinger) {
                // Moves of other fingers are dropped, so the position follows the primary alone.
                _touchPosition = p;
            }
            break;
        }
        case K::KeyDown:
            // Several presses of one key within a frame count as one.
            if (!GetKeyDown(e.key)) _keysDown.push_back(e.key);
            break;
        case K::Text:
            // Text events of one frame are joined in arrival order.
            _text += e.text;
            break;
        case K::Resize:
            // Empty sizes and repeats of the current size are ignored, so the flag marks a real
            // change.
            if (e.width > 0 && e.height > 0 && (e.width != _app.screenWidth() || e.height != _app.screenHeight())) {
                _app.SetScreenSize(e.width, e.height);
                _resized = true;
            }
            break;
        case K::Quit:
            _quit = true;
            _app.RequestQuit();
            break;
        case K::Pause:
            _app.SetPaused(true);
            break;
        case K::Resume:
            _app.SetPaused(false);
            break;
    }
}

}  // namespace engine
