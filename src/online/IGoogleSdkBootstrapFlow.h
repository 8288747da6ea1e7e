#pragma once
// What the online bootstrap component offers the runtime facade. The component that runs the
// online start-up derives from this, registers itself with GoogleSdkRuntime when it is created
// and unregisters when it is destroyed; the facade forwards the game side's calls to it.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/online/GameServerRecords.h"
#include "src/online/ServiceResult.h"

namespace Kelvado::OnlineSdk {

class JwtSession;
struct RechargeProductDefinition;

// (success, message)
using OnlineResultCallback = std::function<void(bool, std::string)>;

class IGoogleSdkBootstrapFlow : public engine::Component {
public:
    // The session token the flow keeps; null before it has one.
    virtual const JwtSession* GetJwtSession() const = 0;
    virtual bool HasBillingService() const = 0;
    virtual bool IsBootstrapCompleted() const = 0;

    // The store's price text for the product; empty when the store has not delivered one.
    virtual std::string GetLocalizedPrice(const RechargeProductDefinition* definition) = 0;
    virtual void StartPurchase(const RechargeProductDefinition* definition, std::function<void()> legacyGrantAction) = 0;

    // Routines the facade starts on this component.
    virtual engine::Routine RedeemRoutine(std::string code, OnlineResultCallback callback) = 0;
    virtual engine::Routine RedeemDetailedRoutine(std::string code, ServiceCallback<RedeemResponseData> callback) = 0;
    virtual engine::Routine SignOutRoutine(OnlineResultCallback callback) = 0;
    virtual engine::Routine SwitchAccountRoutine(OnlineResultCallback callback) = 0;

    virtual void MarkCloudSaveDirty(std::string reason) = 0;
    virtual void SaveCloudSaveNow(std::string reason) = 0;
};

}  // namespace Kelvado::OnlineSdk
