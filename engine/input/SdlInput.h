#pragma once
// SDL's side of input: translation of SDL events into input events, and the pump that feeds
// them to the input state every frame. Mouse events SDL synthesises from touches are dropped
// (touches arrive as finger events), so one tap is never seen twice.

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Appends the input events for one SDL event (none for events input does not use). Finger
// positions are scaled by the window size given.
void TranslateSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight, std::vector<InputEvent>& out);

class SdlInput {
public:
    // Makes `input` poll SDL's event queue at every input phase and drive SDL's text input.
    // SDL video must be initialised (a window open).
    static void Attach(Input& input, App& app);
};

}  // namespace engine
