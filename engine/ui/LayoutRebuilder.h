#pragma once
// Runs the automatic layout. A change marks the outermost chain of layout groups around the
// changed element for a rebuild in the next layout phase; nothing else is touched, so an
// unchanged canvas costs nothing and a changed text re-lays out only the groups that hold it.
// `ForceRebuildLayoutImmediate` rebuilds one subtree at once.

#include "engine/ui/RectTransform.h"

namespace engine {

class UiSystem;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every marked root (the layout phase calls this).
    static void RebuildDirty(UiSystem& ui);
    // Rectangles visited by rebuilds since start-up (for tests and benchmarks).
    static long long visitedCount();

private:
    static void Rebuild(RectTransform& root);
};

// Reads the sizes the layout elements on an object report (the highest priority wins).
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, Axis::Horizontal); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, Axis::Horizontal); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, Axis::Vertical); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, Axis::Vertical); }
};

}  // namespace engine
