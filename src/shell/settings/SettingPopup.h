#pragma once
// The home screen's settings: the sound, music and vibration switches (a SettingTogglesManager
// on the popup), the account actions (gift code, sign out, switch account) and the privacy
// policy links. An account action shows only while the feature behind it is in the game: the
// gift code with a registered IGiftCodes, sign out and switch account while the online layer
// can sign in.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

// The gift-code dialog the settings open. The gift codes register it on the App when they
// are in the game; until then there is none and the button is hidden.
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
    // The popup's card, which closes up over the account buttons that are hidden (optional).
    engine::Ref<engine::RectTransform> card;

    void Init() override;
    void PlayShowAnimation() override;

    void OnClickGiftCode();
    void OnClickSignOut();
    void OnClickSwitchAccount();
    void OnClickPrivacy();
    void OnClickPrivacySetting() { OnClickPrivacy(); }

    // Shows the account buttons whose feature is present and hides the rest; the shown ones
    // take the first rows and the card closes up over the rows left empty.
    void ShowAvailableAccountButtons();

private:
    struct BuiltLayout {
        bool taken = false;
        float cardHeight = 0;
        std::vector<std::pair<engine::Ref<engine::RectTransform>, float>> children;  // built y
        std::vector<float> accountRows;                                               // built y
    };
    void TakeBuiltLayout();
    void LayOutAccountButtons();
    BuiltLayout _built;

    // The floating notice of a failed account action: its message, or `fallback` when empty.
    static void ShowAccountFailure(const std::string& message, const char* fallback);
    // The privacy-policy address of the game settings.
    static std::string PrivacyPolicyUrl();
};

}  // namespace KelvadoPuzzle
