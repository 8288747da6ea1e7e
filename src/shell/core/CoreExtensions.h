#pragma once
// Small helpers used across the game: component look-up with a logged miss, colour to hex,
// transform reset, range checks, a frame-stepped wait with a time-out, and short durations
// as "1h 30m".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace KelvadoPuzzle {

enum class ButtonShape { Rectangle = 0, Round = 1 };

std::string TypeDisplayName(const std::type_info& type);

struct CoreExtensions {
    template <class T>
    static T& GetOrSetComponent(engine::GameObject& object) {
        return object.GetOrAddComponent<T>();
    }

    template <class T>
    static bool CacheComponent(const engine::GameObject& object, T*& component) {
        component = object.GetComponent<T>();
        if (component) return true;
        engine::Log::Error("{0} doesn't have {1} script added to it", object.name(), TypeDisplayName(typeid(T)));
        return false;
    }

    // "#RRGGBB", each channel clamped to 0..1, times 255, truncated; alpha ignored.
    static std::string ToHex(engine::Color color);
    static engine::Transform& ResetLocal(engine::Transform& transform);

    // Press feedback on a button: gets or adds its ButtonScaler (scaling `childTransform` when
    // given), 0.95 deep for rectangles and 0.85 for round buttons, and a white pressed tint so
    // the press shows as scale only. Nothing happens for an absent button.
    static void AddScaler(engine::Button* button, ButtonShape shape, engine::Transform* childTransform = nullptr);

    template <class L>
    static bool IsInRange(const L& list, int value) {
        return value >= 0 && static_cast<std::size_t>(value) < list.size();
    }
    template <class L>
    static bool IsNullOrEmpty(const L* list) {
        return !list || list->empty();
    }

    // Steps once per frame until `condition` holds or `timeout` seconds of frame time have
    // passed; calls `onTimeout` if the condition still does not hold at the end.
    static engine::Routine WaitUntilTimeout(std::function<bool()> condition, float timeout,
                                            std::function<void()> onTimeout);

    // "{m}m" under an hour, "{h}h" on the hour, "{h}h {m}m" otherwise.
    static std::string ToHourMinuteString(double totalSeconds);
    static std::string ToHourMinuteString(int totalSeconds);
};

}  // namespace KelvadoPuzzle
