#pragma once
// The screen-covering notice while a purchase is under way: a dimmed, touch-blocking layer
// with one message panel over the game's canvas "Canvas" (sorting order 1000). Built in code
// on each Show and destroyed on Hide; without a "Canvas" nothing is shown.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Kelvado::OnlineSdk {

class PaymentWaitingOverlay : public engine::Component {
public:
    static constexpr int SortingOrder = 1000;
    static constexpr const char* DefaultMessage = "Processing payment...";

    // Shows the message (empty: the "payment_processing" text).
    static void Show(const std::string& message = {});
    static void Hide();
    static PaymentWaitingOverlay* Instance() { return instance.Get(); }

    std::string message() const { return messageText ? messageText->text() : std::string(); }

    engine::Ref<engine::Text> messageText;

protected:
    void OnDestroy() override;

private:
    static PaymentWaitingOverlay* EnsureInstance();
    void BuildUi();
    void SetMessageInternal(const std::string& message);

    static engine::Ref<PaymentWaitingOverlay> instance;
};

}  // namespace Kelvado::OnlineSdk
