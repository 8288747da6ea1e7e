#pragma once
// The sandbox store's purchase sheet, drawn by the game's UI layer over everything: the
// product's title and price, Buy, "Buy, pay later" (a pending purchase) and Cancel. Paths:
// "SandboxPurchaseSheet/Sheet/BuyButton", ".../PayLaterButton", ".../CancelButton". The
// sheet lives on a kept-alive object until a choice is made.

#include <memory>

#include "desktop/store/SandboxCatalog.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kelvado::Desktop {

class SandboxStore;

class SandboxPurchaseSheet : public engine::Component {
public:
    static constexpr const char* ObjectName = "SandboxPurchaseSheet";
    // Above every view of the game, below the toast layer.
    static constexpr int SortingOrder = 32000;

    static void Open(const SandboxProduct& product, std::weak_ptr<SandboxStore> store);
    static void Close();
    static SandboxPurchaseSheet* Instance() { return instance.Get(); }

protected:
    void OnDestroy() override;

private:
    void Build(const SandboxProduct& product);

    static engine::Ref<SandboxPurchaseSheet> instance;
    std::weak_ptr<SandboxStore> _store;
};

}  // namespace Kelvado::Desktop
