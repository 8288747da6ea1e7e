/*
 * Implements the helpers that need no template. They keep no state of their own and work on what
 * the caller passes in; the wait also reads the current app's frame time, and AddScaler changes
 * the button it is given.
 */
#include "src/shell/core/CoreExtensions.h"

#include "engine/ui/Button.h"
#include "src/shell/core/ButtonScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/TypeName.h"

namespace KelvadoPuzzle {

std::string TypeDisplayName(const std::type_info& type) { return engine::ShortTypeName(type); }

std::string CoreExtensions::ToHex(engine::Color color) {
    // Clamping first keeps the result within 0 to 255, so two hex digits are enough: 0.5 gives
    // 127, written 7F.
    auto channel = [](float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (int c : {channel(color.r), channel(color.g), channel(color.b)}) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

engine::Transform& CoreExtensions::ResetLocal(engine::Transform& transform) {
    transform.ResetLocal();
    return transform;
}

engine::Routine CoreExtensions::WaitUntilTimeout(std::function<bool()> condition, float timeout,
                                                 std::function<void()> onTimeout) {
    float elapsed = 0;
    // The condition is asked before the first frame, so one that already holds ends the wait at
    // once, as does a timeout of 0.
    while (!condition() && elapsed < timeout) {
        elapsed += engine::App::Current().time().deltaTime();
        co_await engine::NextFrame();
    }
    // The condition is asked once more after the loop, even when it has just held, so it must be
    // cheap to repeat and free of side effects.
    if (!condition() && onTimeout) onTimeout();
}

std::string CoreExtensions::ToHourMinuteString(int totalSeconds) {
    // 5400 seconds give "1h 30m", 3600 give "1h" and 59 give "0m", as leftover seconds are
    // dropped.
    const int hours = totalSeconds / 3600;
    const int minutes = (totalSeconds % 3600) / 60;
    if (hours <= 0) return engine::Format("{0}m", minutes);
    if (minutes <= 0) return engine::Format("{0}h", hours);
    return engine::Format("{0}h {1}m", hours, minutes);
}

std::string CoreExtensions::ToHourMinuteString(double totalSeconds) {
    // Whole hours and the minutes part, both truncated.
    const double hours = std::trunc(totalSeconds / 3600.0);
    const double minutes = std::trunc(std::fmod(totalSeconds, 3600.0) / 60.0);
    // The conversion comes last, so the total may exceed the int range as long as its hours fit.
    const int h = static_cast<int>(hours), m = static_cast<int>(minutes);
    if (h <= 0) return engine::Format("{0}m", m);
    if (m <= 0) return engine::Format("{0}h", h);
    return engine::Format("{0}h {1}m", h, m);
}

void CoreExtensions::AddScaler(engine::Button* button, ButtonShape shape, engine::Transform* childTransform) {
    if (!button) return;
    ButtonScaler& scaler = ButtonScaler::AddTo(
        button->gameObject(), shape == ButtonShape::Round ? ButtonScaler::RoundScale : ButtonScaler::RectangleScale);
    // Without a child, a reused scaler keeps the target it already had.
    if (childTransform) scaler.targetTransform = childTransform;
    // Edits a copy and writes it back, so the colours of the button's other states are kept.
    engine::ColorBlock colors = button->colors();
    colors.pressedColor = engine::Color{1, 1, 1, 1};
    button->SetColors(colors);
}

}  // namespace KelvadoPuzzle
