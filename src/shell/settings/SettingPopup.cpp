#include "src/shell/settings/SettingPopup.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/account/TopLayerView.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/audio/AudioManager.h"

namespace KelvadoPuzzle {

void SettingPopup::Init() {
    if (onCloseButton) onCloseButton->onClick.SetListener("SettingPopup.Close", [this] { BackClick(); });
    if (shareAppButton) shareAppButton->onClick.SetListener("SettingPopup.GiftCode", [this] { OnClickGiftCode(); });
    if (rateAppButton) rateAppButton->onClick.SetListener("SettingPopup.SignOut", [this] { OnClickSignOut(); });
    if (moreAppButton) moreAppButton->onClick.SetListener("SettingPopup.Switch", [this] { OnClickSwitchAccount(); });
    if (privacyButton) privacyButton->onClick.SetListener("SettingPopup.Privacy", [this] { OnClickPrivacy(); });
    if (privacySetting)
        privacySetting->onClick.SetListener("SettingPopup.PrivacySetting", [this] { OnClickPrivacySetting(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    for (engine::Button* account : {shareAppButton.Get(), rateAppButton.Get(), moreAppButton.Get()})
        CoreExtensions::AddScaler(account, ButtonShape::Rectangle);
}

void SettingPopup::PlayShowAnimation() {
    if (privacyButton) privacyButton->gameObject().SetActive(false);
    if (privacySetting) privacySetting->gameObject().SetActive(false);
    UIPage::PlayShowAnimation();
}

void SettingPopup::OnClickGiftCode() {
    AudioManager::Play("touch");
    if (IGiftCodes* giftCodes = engine::UseService<IGiftCodes>(engine::WhenMissing::Ignore)) giftCodes->OpenGiftCode();
    else engine::Log::Warning("[Setting Popup]: gift codes are not available yet");
}

void SettingPopup::OnClickSignOut() {
    AudioManager::Play("touch");
    Kelvado::OnlineSdk::GoogleSdkRuntime::SignOut([](bool success, std::string message) {
        if (!success) ShowAccountFailure(message, SignOutFailedText);
    });
}

void SettingPopup::OnClickSwitchAccount() {
    AudioManager::Play("touch");
    Kelvado::OnlineSdk::GoogleSdkRuntime::SwitchAccount([](bool success, std::string message) {
        if (!success) ShowAccountFailure(message, SwitchAccountFailedText);
    });
}

void SettingPopup::ShowAccountFailure(const std::string& message, const char* fallback) {
    Kelvado::OnlineSdk::TopLayerView::FloatingTextRaw(message.empty() ? std::string(fallback) : message);
}

std::string SettingPopup::PrivacyPolicyUrl() {
    if (GameManager* gm = GameManager::Instance.Get()) return gm->GameSettingsAsset().privacyPolicy;
    return GameSettings::LoadDefault().privacyPolicy;
}

void SettingPopup::OnClickPrivacy() {
    AudioManager::Play("touch");
    engine::App* app = engine::App::TryCurrent();
    engine::Application* application = app ? app->GetService<engine::Application>() : nullptr;
    const std::string url = PrivacyPolicyUrl();
    if (!application || url.empty()) {
        engine::Log::Warning("[Setting Popup]: no privacy policy address to open");
        return;
    }
    application->OpenUrl(url);
}

}  // namespace KelvadoPuzzle
