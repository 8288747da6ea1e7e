#pragma once
// The board's input: each frame a tap (mouse button or primary touch going down) is turned into
// a ray from the board camera through the pointer and cast against the box colliders; the box
// hit becomes the selection, the target of a transfer, or the new selection, by the rules of a
// move. Selecting a box that is still busy waits until its blocks have landed.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/world/Camera.h"
#include "engine/world/Geometry.h"

namespace KelvadoPuzzle {

class BlockController;

class ActionController : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;  // the board camera (scene setting)

    engine::Ref<BlockController> FirstBlock;
    engine::Ref<BlockController> SecondBlock;

    engine::Ray GetRay() const;
    // Handles a tap on a box as this frame's tap would (the tap path after the ray cast).
    void HandleBoxTap(BlockController& tapped);

protected:
    void Update() override;

private:
    void CancelSelection();
    engine::Task<> SelectWhenFree(engine::Ref<BlockController> tapped, engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> _selectionCancellationTokenSource;
};

}  // namespace KelvadoPuzzle
