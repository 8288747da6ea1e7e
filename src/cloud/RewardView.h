#pragma once
// A dismissable panel listing received rewards ("Coins x500"), built in code once on the first
// canvas found (sorting order 1300) and toggled afterwards; a tap on the dimmed backdrop closes
// it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/util/OrderedMap.h"

namespace Kelvado::OnlineSdk {

class RewardView : public engine::Component {
public:
    static constexpr int SortingOrder = 1300;

    // Fills and shows the view for a map with entries (client item id to amount).
    static void OpenView(const engine::OrderedMap<int, int>& rewardMap);
    static void CloseView();
    static RewardView* Instance() { return instance.Get(); }

    // One line per entry of 1 or more: "<display name> x<amount>".
    static std::string BuildRewardText(const engine::OrderedMap<int, int>& rewardMap);
    std::string rewardTextValue() const { return rewardText ? rewardText->text() : std::string(); }

    engine::Ref<engine::Text> rewardText;

protected:
    void OnDestroy() override;

private:
    static RewardView* EnsureInstance();
    void BuildUi();

    static engine::Ref<RewardView> instance;
};

}  // namespace Kelvado::OnlineSdk
