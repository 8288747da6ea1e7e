#pragma once
// Keeps the shown members of a row of fixed-width items centred on the row's middle, so a
// popup that hides some of them (goals a level does not have) leaves no hole between the rest.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle {

class CentredRow : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> items;
    float pitch = 260;  // from one item's centre to the next

protected:
    void LateUpdate() override;
};

}  // namespace KelvadoPuzzle
