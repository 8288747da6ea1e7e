#pragma once
// One input event after translation from its source (SDL or a synthetic injection). Both
// sources produce these, so they reach the input state by a single path.

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class PointerDevice { Mouse, Touch };

enum class KeyCode { Unknown, Back, Backspace, Delete, Return, Tab, Left, Right, Up, Down, Home, End, Space };

struct InputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, KeyDown, Text, Resize, Quit, Pause, Resume };
    Kind kind = Kind::PointerMove;
    PointerDevice device = PointerDevice::Mouse;
    // Screen pixels. With `fromTop` the origin is the top-left corner and y grows downwards
    // (SDL); otherwise the origin is the bottom-left corner and y grows upwards.
    Vec2 position;
    bool fromTop = false;
    long long finger = 0;  // touch identity
    KeyCode key = KeyCode::Unknown;
    std::string text;      // UTF-8
    int width = 0, height = 0;

    static InputEvent Pointer(Kind kind, PointerDevice device, Vec2 position, bool fromTop = false, long long finger = 0) {
        InputEvent e;
        e.kind = kind;
        e.device = device;
        e.position = position;
        e.fromTop = fromTop;
        e.finger = finger;
        return e;
    }
};

std::string ToString(KeyCode key);

}  // namespace engine
