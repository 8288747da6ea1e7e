#pragma once
// The player's consent to the server's current legal documents, kept on this device as the id
// of the last policy set they accepted. One record, not one per policy set: a new policy set
// reads as not accepted until the player ticks the box again.

#include <optional>

#include "src/online/LoginLegalRecords.h"

namespace Kelvado::OnlineSdk {

class LoginLegalConsentStore {
public:
    static constexpr const char* AcceptedPolicySetIdKey = "LoginLegalAcceptedPolicySetId";

    // False without a bundle or with an empty policy set id; else whether the stored id equals it.
    static bool IsAccepted(const std::optional<LoginLegalBundleResponseData>& bundle);
    // Accepting stores the bundle's policy set id; withdrawing deletes the record only when it
    // belongs to this policy set. Nothing without a bundle or policy set id.
    static void SetAccepted(const std::optional<LoginLegalBundleResponseData>& bundle, bool accepted);
};

}  // namespace Kelvado::OnlineSdk
