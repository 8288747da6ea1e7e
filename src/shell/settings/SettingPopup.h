#pragma once
// The home screen's settings: the sound, music and vibration switches (a SettingTogglesManager
// on the popup), the account actions (gift code, sign out, switch account) and the privacy
// policy links.

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

// The gift-code dialog the settings open. The gift codes register it on the App when they
// are in the game; until then there is none and the button says so.
class IGiftCodes {
public:
    virtual ~IGiftCodes() = default;
    virtual void OpenGiftCode() = 0;
};

class SettingPopup : public UIPage {
public:
    static constexpr const char* SignOutFailedText = "Sign out failed.";
    static constexpr const char* SwitchAccountFailedText = "Switch account failed.";

    // shareAppButton opens the gift codes, rateAppButton signs out, moreAppButton switches account.
    engine::Ref<engine::Button> onCloseButton, shareAppButton, rateAppButton, moreAppButton, privacyButton,
        privacySetting;

    void Init() override;
    void PlayShowAnimation() override;

    void OnClickGiftCode();
    void OnClickSignOut();
    void OnClickSwitchAccount();
    void OnClickPrivacy();
    void OnClickPrivacySetting() { OnClickPrivacy(); }

    // The floating notice of a failed account action: its message, or `fallback` when empty.
    static void ShowAccountFailure(const std::string& message, const char* fallback);
    // The privacy-policy address of the game settings.
    static std::string PrivacyPolicyUrl();
};

}  // namespace KelvadoPuzzle
