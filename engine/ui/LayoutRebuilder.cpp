/*
 * Turns a change to one rectangle into a rebuild of the outermost group chain around it. Marking
 * climbs to that root and queues it once; the layout phase later drains the queue and rebuilds
 * each root that is still alive and active. A rebuild alternates two walks per axis: sizes are
 * gathered from the children up, then rectangles are set from the parents down. A flag on the
 * UiSystem suppresses marking while this runs.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <functional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Grows in both walks and is never reset, so a rectangle with an element and a controller adds 4
// per rebuild.
long long gVisited = 0;

bool HasEnabledGroup(const Transform* t) {
    if (!RectTransform::From(t)) return false;
    for (Component* c : PartsOf(t->gameObject()).layoutGroups)
        if (c->isActiveAndEnabled()) return true;
    return false;
}

bool HasEnabledController(const GameObject& go) {
    for (auto& c : PartsOf(go).layoutControllers)
        if (c.component->isActiveAndEnabled()) return true;
    return false;
}

void Calculate(RectTransform& rect, const std::function<void(ILayoutElement&)>& action) {
    std::vector<ILayoutElement*> elements;
    for (auto& [c, e] : PartsOf(rect.gameObject()).layoutElements)
        if (c->isActiveAndEnabled()) elements.push_back(e);
    // Ends the descent: layout elements below an object that has neither an enabled element nor an
    // enabled group are not calculated from here.
    if (elements.empty() && !HasEnabledGroup(&rect)) return;
    ++gVisited;
    for (Transform* child : rect.children())
        if (auto* rt = RectTransform::From(child)) Calculate(*rt, action);
    // Runs after the recursion because a group adds up sizes its children have just calculated.
    for (auto* e : elements) action(*e);
}

void Control(RectTransform& rect, const std::function<void(ILayoutController&)>& action) {
    // This is a copy, so dropping the disabled controllers leaves the object's own list intact.
    auto controllers = PartsOf(rect.gameObject()).layoutControllers;
    std::erase_if(controllers, [](const UiParts::Controller& c) { return !c.component->isActiveAndEnabled(); });
    if (controllers.empty()) return;
    ++gVisited;
    // Self controllers go first, so a group on the same object arranges its children inside the
    // final size.
    for (auto& c : controllers)
        if (c.self) action(*c.controller);
    for (auto& c : controllers)
        if (!c.self) action(*c.controller);
    for (Transform* child : rect.children())
        if (auto* rt = RectTransform::From(child)) Control(*rt, action);
}

// An unset (negative) value never raises `best`, so lower priorities still count: -1 at priority 1
// and 80 at priority 0 give 80. Two elements at priority 0 with 80 and 120 give 120, whatever
// their order.
float Property(const RectTransform& rect, float (ILayoutElement::*get)() const, float fallback) {
    float value = fallback;
    int best = -1 << 30;
    for (auto& [c, e] : PartsOf(rect.gameObject()).layoutElements) {
        if (!c->isActiveAndEnabled()) continue;
        int priority = e->layoutPriority();
        if (priority < best) continue;
        float v = (e->*get)();
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    UiSystem* ui = UiSystem::Current();
    // Size changes made by a rebuild are that rebuild's own doing.
    if (!ui || ui->rebuildingLayout()) return;
    // Climbs only while the direct parent has an enabled group; one plain object in between ends
    // the chain.
    RectTransform* root = &rect;
    while (HasEnabledGroup(root->parent())) root = static_cast<RectTransform*>(root->parent());
    if (root == &rect && !HasEnabledController(rect.gameObject())) return;
    auto& queue = ui->layoutQueue();
    // Many changes under one root in a frame lead to a single rebuild.
    for (auto& r : queue)
        if (r.Get() == root) return;
    queue.emplace_back(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::RebuildDirty(UiSystem& ui) {
    if (ui.layoutQueue().empty()) return;
    // The queue is taken out before the loop, so a root marked meanwhile waits for the next call
    // instead of disturbing the iteration.
    auto queue = std::move(ui.layoutQueue());
    ui.layoutQueue().clear();
    for (auto& r : queue)
        if (RectTransform* rt = r.Get(); rt && rt->gameObject().activeInHierarchy() && !rt->IsDestroyPending())
            Rebuild(*rt);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    UiSystem* ui = UiSystem::Current();
    // Only the outermost rebuild sets and clears the flag; a nested one clearing it would let
    // marks through while the outer one still runs.
    bool outer = ui && !ui->rebuildingLayout();
    if (outer) ui->SetRebuildingLayout(true);
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    if (outer) ui->SetRebuildingLayout(false);
}

long long LayoutRebuilder::visitedCount() { return gVisited; }

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(rect, &ILayoutElement::minWidth, 0)
                                    : Property(rect, &ILayoutElement::minHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    float pref = axis == Axis::Horizontal ? Property(rect, &ILayoutElement::preferredWidth, 0)
                                          : Property(rect, &ILayoutElement::preferredHeight, 0);
    // Preferred never falls below minimum: a minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(rect, &ILayoutElement::flexibleWidth, 0)
                                    : Property(rect, &ILayoutElement::flexibleHeight, 0);
}

}  // namespace engine
