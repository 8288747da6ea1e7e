/*
 * Sorts an object's components by UI type into one UiParts record and keeps that record in the
 * object's RectTransform. PartsOf compares the stored count and signature with the live component
 * list and calls Fill only when they differ. The record borrows its pointers; the object still
 * owns the components.
 */
#include "engine/ui/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Hashes the component addresses in list order, in FNV-1a style with a whole address per step, so
// a reordered list gives a different value too.
std::uint64_t Signature(const GameObject& go) {
    std::uint64_t h = 1469598103934665603ull;
    for (auto& c : go.components()) {
        h ^= reinterpret_cast<std::uintptr_t>(c.get());
        h *= 1099511628211ull;
    }
    return h;
}

void Fill(const GameObject& go, UiParts& p) {
    // Must be reset before a refill: the vectors append and the single slots keep their first
    // match, so stale pointers would otherwise survive.
    p = UiParts{};
    for (auto& owned : go.components()) {
        Component* c = owned.get();
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && !p.canvas) p.canvas = canvas;
        if (auto* r = dynamic_cast<GraphicRaycaster*>(c); r && !p.raycaster) p.raycaster = r;
        if (auto* m = dynamic_cast<RectMask2D*>(c); m && !p.mask) p.mask = m;
        if (auto* g = dynamic_cast<Graphic*>(c)) p.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) p.groups.push_back(g);
        if (auto* b = dynamic_cast<UIBehaviour*>(c)) p.behaviours.push_back(b);
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) p.layoutElements.emplace_back(c, e);
        if (auto* l = dynamic_cast<ILayoutController*>(c))
            p.layoutControllers.push_back({c, l, dynamic_cast<ILayoutSelfController*>(c) != nullptr});
        if (auto* le = dynamic_cast<LayoutElement*>(c); le && !p.layoutElement) p.layoutElement = le;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c); f && !p.fitter) p.fitter = f;
        if (dynamic_cast<ILayoutGroup*>(c)) p.layoutGroups.push_back(c);
    }
    p.count = go.components().size();
    p.signature = Signature(go);
}

}  // namespace

const UiParts& PartsOf(const GameObject& go) {
    const RectTransform* rt = RectTransform::From(&go.transform());
    UiParts* cache = rt ? &rt->partsCache() : nullptr;
    // Without a RectTransform there is no cache: one shared record is refilled on each call, so
    // use the result before the next such call.
    if (!cache) {
        static UiParts scratch;
        Fill(go, scratch);
        return scratch;
    }
    // A new record's count is ~0, which no real list reaches, so the first call fills it.
    if (cache->count != go.components().size() || cache->signature != Signature(go)) Fill(go, *cache);
    return *cache;
}

}  // namespace engine
