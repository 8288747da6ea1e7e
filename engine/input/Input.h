#pragma once
// The input state game code reads each frame: mouse, primary touch, keys (the back key is
// Escape or Android's back button), text typed this frame and screen-size changes. It is
// rebuilt in the app's input phase from queued events. Positions are screen pixels from the
// bottom-left corner with y growing upwards (the convention the game code was written for);
// SDL's top-left positions are converted when events are applied.
//
// Synthetic input for tests and automation goes through the same queue: `InjectTap` presses
// on the next input phase and releases on the one after.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputEvent.h"

namespace engine {

class App;

class Input {
public:
    explicit Input(App& app);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input service of the app, created (and hooked into its input phase) on first use.
    static Input& For(App& app);
    static Input& Current();

    // --- mouse (button 0 is the left button; others read false) ---
    bool mousePresent() const { return _mousePresent; }
    Vec2 mousePosition() const { return _mousePosition; }
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && _mouse.down; }
    bool GetMouseButton(int button = 0) const { return button == 0 && _mouse.held; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && _mouse.up; }

    // --- touch ---
    bool touchSupported() const { return _touchPresent; }
    int touchCount() const { return static_cast<int>(_fingers.size()); }
    bool primaryTouchPressed() const { return _touch.held; }
    bool primaryTouchPressedThisFrame() const { return _touch.down; }
    bool primaryTouchReleasedThisFrame() const { return _touch.up; }
    Vec2 primaryTouchPosition() const { return _touchPosition; }

    // --- keys and text ---
    bool backPressedThisFrame() const { return GetKeyDown(KeyCode::Back); }
    bool GetKeyDown(KeyCode key) const;
    const std::string& textThisFrame() const { return _text; }
    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return _textInput; }

    bool screenSizeChangedThisFrame() const { return _resized; }
    bool quitRequestedThisFrame() const { return _quit; }

    // --- feeding ---
    // Applied, in order, at the next input phase.
    void Enqueue(InputEvent event);
    // Called at the start of every input phase to queue the frame's events (the SDL pump).
    void SetEventSource(std::function<void(Input&)> pump) { _pump = std::move(pump); }
    // Called when text input starts or stops (shows or hides the on-screen keyboard).
    void SetTextInputSwitch(std::function<void(bool)> onSwitch) { _textSwitch = std::move(onSwitch); }
    void SetDevicesPresent(bool mouse, bool touch) { _mousePresent = mouse; _touchPresent = touch; }

    // --- synthetic input (screen pixels, bottom-left origin) ---
    void InjectTap(Vec2 screen, PointerDevice device = PointerDevice::Mouse);
    // The same with a top-left origin, as pixels are read off a screenshot.
    void InjectTapAtPixel(Vec2 pixel, PointerDevice device = PointerDevice::Mouse);
    void InjectPress(Vec2 screen, PointerDevice device = PointerDevice::Mouse);
    void InjectRelease(Vec2 screen, PointerDevice device = PointerDevice::Mouse);
    void InjectKey(KeyCode key);
    void InjectText(std::string utf8);

    // One input phase: clear this-frame flags, pump, apply the queue. The hook calls it.
    void BeginFrame();

private:
    struct Button {
        bool down = false, held = false, up = false;
    };
    void Apply(const InputEvent& e);
    Vec2 ToScreen(const InputEvent& e) const;

    App& _app;
    ScopedConnection _hook;
    std::function<void(Input&)> _pump;
    std::function<void(bool)> _textSwitch;
    std::vector<InputEvent> _queue;      // applied at the next phase
    std::vector<InputEvent> _nextFrame;  // moved into the queue after that phase

    bool _mousePresent;
    bool _touchPresent = false;
    Vec2 _mousePosition;
    Button _mouse, _touch;
    Vec2 _touchPosition;
    std::vector<long long> _fingers;  // fingers down
    long long _primaryFinger = 0;
    bool _hasPrimary = false;
    std::vector<KeyCode> _keysDown;
    std::string _text;
    bool _textInput = false;
    bool _resized = false;
    bool _quit = false;
};

}  // namespace engine
