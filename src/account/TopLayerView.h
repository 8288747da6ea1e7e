#pragma once
// The toast layer: one line of floating text above everything (sorting order 32767), kept for
// the whole process once built. A message shows for 2.2 s of real time; a new one replaces it
// at once and restarts the timer. Sign-in, consent, payment and gift-code flows use it.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Kelvado::OnlineSdk {

class TopLayerView : public engine::Component {
public:
    static constexpr int SortingOrder = 32767;
    static constexpr double VisibleSeconds = 2.2;

    // The text of the key (an unknown key shows the key itself).
    static void FloatingText(std::string_view key);
    static void FloatingTextRaw(const std::string& message);

    static TopLayerView* Instance() { return instance.Get(); }
    bool IsShowing() const { return canvasGroup && canvasGroup->alpha() > 0; }
    std::string message() const { return messageText ? messageText->text() : std::string(); }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> messageText;

protected:
    void OnDestroy() override;

private:
    static TopLayerView& EnsureInstance();
    void Show(const std::string& message);
    static engine::Routine HideAfterDelay(engine::Ref<TopLayerView> view);

    static engine::Ref<TopLayerView> instance;
    engine::Coroutine _hideTimer;
};

}  // namespace Kelvado::OnlineSdk
