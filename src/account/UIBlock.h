#pragma once
// An invisible UI element that only catches touches: its mesh is always empty, so it draws
// nothing, while hit testing (which uses the rectangle) still stops taps from reaching what
// lies below it. The payment waiting overlay blocks the screen with one.

#include "engine/ui/Graphic.h"

namespace Kelvado::OnlineSdk {

class UIBlock : public engine::EmptyGraphic {};

}  // namespace Kelvado::OnlineSdk
