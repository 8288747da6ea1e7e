#pragma once
// The sign-in screen of the online layer, on the view "UI/LoginGatewayView": a card with a
// title, a description, the "Continue with Google" button, a status line and the agreement row
// (tick box, terms and privacy links) whose links open the server's legal documents in a
// pop-up. The screen never signs in itself: a permitted press makes it busy and calls the
// handler the bootstrap flow gave to Show.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "src/online/LoginLegalRecords.h"

namespace Kelvado::OnlineSdk {

class LoginGateway : public engine::Component {
public:
    static constexpr const char* ViewPath = "UI/LoginGatewayView";
    static constexpr int SortingOrder = 5000;

    // The live gateway, creating the view on first use; null when the view cannot be loaded.
    static LoginGateway* EnsureInstance();
    static LoginGateway* Instance() { return instance.Get(); }

    void SetClientPolicy(bool allowWithoutLegalDocument, bool requireCheckbox);
    void SetLegalBundle(const std::optional<LoginLegalBundleResponseData>& bundle);
    void Show(std::function<void()> onSignInRequested, const std::string& legalStatusMessage);
    void Hide();
    void SetBusy(bool busy);
    void SetStatus(const std::string& message);
    void SetStatusByKey(const std::string& key);
    void HideStatus();
    bool IsVisible() const;

    // Policy from the online configuration; the flow copies them in at initialisation.
    bool allowLoginWhenNoLegalDocument = false;
    bool requireAgreementCheckbox = true;

    // Refreshes the agreement row and the sign-in button after the policy flags changed.
    void RefreshAgreementAndButton();

    bool agreementAccepted() const { return _agreementAccepted; }
    bool isBusy() const { return _isBusy; }

protected:
    static engine::Ref<LoginGateway> instance;
    static engine::Ref<engine::GameObject> viewObject;

    std::function<void()> signInRequested;
    std::optional<LoginLegalBundleResponseData> legalBundle;
    bool _agreementAccepted = false;
    bool _isBusy = false;
};

}  // namespace Kelvado::OnlineSdk
