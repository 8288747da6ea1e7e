#include "src/account/LoginLegalConsentStore.h"

#include "engine/core/App.h"
#include "engine/platform/Prefs.h"

namespace Kelvado::OnlineSdk {

namespace {

engine::Prefs* Store() {
    engine::App* app = engine::App::TryCurrent();
    return app ? app->GetService<engine::Prefs>() : nullptr;
}

const std::string* PolicySetId(const std::optional<LoginLegalBundleResponseData>& bundle) {
    if (!bundle || !bundle->policy_set_id || bundle->policy_set_id->empty()) return nullptr;
    return &*bundle->policy_set_id;
}

}  // namespace

bool LoginLegalConsentStore::IsAccepted(const std::optional<LoginLegalBundleResponseData>& bundle) {
    const std::string* id = PolicySetId(bundle);
    engine::Prefs* prefs = Store();
    if (!id || !prefs) return false;
    return prefs->GetString(AcceptedPolicySetIdKey, "") == *id;
}

void LoginLegalConsentStore::SetAccepted(const std::optional<LoginLegalBundleResponseData>& bundle, bool accepted) {
    const std::string* id = PolicySetId(bundle);
    engine::Prefs* prefs = Store();
    if (!id || !prefs) return;
    if (accepted) {
        prefs->SetString(AcceptedPolicySetIdKey, *id);
    } else {
        // Withdrawing consent to an older policy set must not touch the record of a newer one.
        if (prefs->GetString(AcceptedPolicySetIdKey, "") != *id) return;
        prefs->DeleteKey(AcceptedPolicySetIdKey);
    }
    // Consent is written through at once, so a crash right after the tick keeps it.
    prefs->Save();
}

}  // namespace Kelvado::OnlineSdk
