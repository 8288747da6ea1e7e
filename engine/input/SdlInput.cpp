/*
 * Translates SDL events into the engine's own input events and connects SDL to an Input object.
 * Attach installs two callbacks: one switches SDL's text input on and off, the other drains SDL's
 * event queue at the start of each input phase. Each SDL event passes through TranslateSdlEvent,
 * which appends at most one input event, and the results are enqueued in arrival order. Positions
 * leave here with a top-left origin and are flipped later by Input.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/App.h"

namespace engine {

namespace {

// Escape and the Android back key share one code, as do Return and the keypad's Enter. Keys
// without a mapping become Unknown, which the caller drops.
KeyCode MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Back;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        default: return KeyCode::Unknown;
    }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL marks mouse events it makes from touches with this id; the finger event already
            // covers them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(InputEvent::Pointer(K::PointerMove, PointerDevice::Mouse,
                                              {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, true));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Input tracks a single mouse button, so the others stop here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            out.push_back(InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                                              PointerDevice::Mouse,
                                              {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, true));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            K kind = e.type == SDL_FINGERDOWN ? K::PointerDown : e.type == SDL_FINGERUP ? K::PointerUp : K::PointerMove;
            // SDL gives finger positions as fractions of the window, so 0.5 across a width of 1080
            // becomes 540 pixels.
            Vec2 p{e.tfinger.x * static_cast<float>(windowWidth), e.tfinger.y * static_cast<float>(windowHeight)};
            out.push_back(InputEvent::Pointer(kind, PointerDevice::Touch, p, true, static_cast<long long>(e.tfinger.fingerId)));
            return;
        }
        case SDL_KEYDOWN: {
            KeyCode key = MapKey(e.key.keysym.scancode);
            // A back key may arrive with a scancode the table lacks, so the key symbol is checked
            // as well.
            if (key == KeyCode::Unknown && e.key.keysym.sym == SDLK_AC_BACK) key = KeyCode::Back;
            // Held keys repeat for editing, but a held back key is one press.
            if (key == KeyCode::Unknown || (key == KeyCode::Back && e.key.repeat)) return;
            InputEvent ev;
            ev.kind = K::KeyDown;
            ev.key = key;
            out.push_back(ev);
            return;
        }
        case SDL_TEXTINPUT: {
            // Typed characters come this way, apart from key events. While text input is on, a
            // space can arrive both as a key and as text.
            InputEvent ev;
            ev.kind = K::Text;
            ev.text = e.text.text;
            out.push_back(ev);
            return;
        }
        case SDL_WINDOWEVENT:
            // SDL can send both events for one resize. Input compares sizes, so the second has no
            // further effect.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                InputEvent ev;
                ev.kind = K::Resize;
                ev.width = e.window.data1;
                ev.height = e.window.data2;
                out.push_back(ev);
            }
            return;
        case SDL_QUIT: {
            InputEvent ev;
            ev.kind = K::Quit;
            out.push_back(ev);
            return;
        }
        case SDL_APP_WILLENTERBACKGROUND: {
            InputEvent ev;
            ev.kind = K::Pause;
            out.push_back(ev);
            return;
        }
        case SDL_APP_DIDENTERFOREGROUND: {
            InputEvent ev;
            ev.kind = K::Resume;
            out.push_back(ev);
            return;
        }
        default: return;
    }
}

void SdlInput::Attach(Input& input, App& app) {
    // Stops SDL from making mouse events out of touches and touches out of the mouse. The id
    // checks in TranslateSdlEvent drop mouse events that still come from touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_StopTextInput();  // SDL starts with text input on; the game asks for it when a field is focused
    // A touch device that shows up later is still noticed, since Input marks touch as present on
    // its first touch event.
    input.SetDevicesPresent(true, SDL_GetNumTouchDevices() > 0);
    input.SetTextInputSwitch([](bool on) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
    // The app is captured by reference, so it must outlive this callback.
    input.SetEventSource([&app](Input& in) {
        std::vector<InputEvent> events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) TranslateSdlEvent(e, app.screenWidth(), app.screenHeight(), events);
        // These land in the queue before BeginFrame takes it, so they count for the current frame.
        for (auto& ev : events) in.Enqueue(std::move(ev));
    });
}

}  // namespace engine
