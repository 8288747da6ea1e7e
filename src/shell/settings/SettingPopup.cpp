/*
 * Runs the settings dialog: its account and privacy actions, and a card that closes up around the
 * account buttons in use. Each show hides the privacy buttons, asks which account features exist
 * and lays the card out again. The layout is computed from positions recorded once in _built, so
 * showing the popup repeatedly does not make it drift. Clicks go on to the gift code service,
 * GoogleSdkRuntime or the platform's Application.
 */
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
    // Go by the handlers here, not the field names: shareAppButton opens the gift codes,
    // rateAppButton signs out and moreAppButton switches account.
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
    // Both privacy buttons are wired in Init but hidden on each show.
    if (privacyButton) privacyButton->gameObject().SetActive(false);
    if (privacySetting) privacySetting->gameObject().SetActive(false);
    // Done before the base animation, so the card has its final size when the motion starts.
    ShowAvailableAccountButtons();
    UIPage::PlayShowAnimation();
}

namespace {

void SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// Null for a missing button as well as for one whose transform is not a RectTransform, so callers
// need a single test.
engine::RectTransform* RectOf(engine::Button* button) {
    return button ? dynamic_cast<engine::RectTransform*>(&button->transform()) : nullptr;
}

}  // namespace

// Checked on every show: the features may arrive after the popup was built.
void SettingPopup::ShowAvailableAccountButtons() {
    SetShown(shareAppButton.Get(), engine::UseService<IGiftCodes>(engine::WhenMissing::Ignore) != nullptr);
    const bool canSignIn = Kelvado::OnlineSdk::GoogleSdkRuntime::CanSignIn();
    // Signing out and switching account depend on the same condition, so these two buttons appear
    // and vanish together.
    SetShown(rateAppButton.Get(), canSignIn);
    SetShown(moreAppButton.Get(), canSignIn);
    // Must follow the SetShown calls, as the layout counts the buttons by their active state.
    LayOutAccountButtons();
}

// The layout as built, with every account button in its row: what each show starts from.
void SettingPopup::TakeBuiltLayout() {
    // Set even when there is no card, so the recording is tried only once. It has to happen before
    // the first move, or shifted positions would be taken for the built ones.
    _built.taken = true;
    if (!card) return;
    _built.cardHeight = card->sizeDelta().y;
    for (int i = 0; i < card->childCount(); ++i)
        if (auto* child = dynamic_cast<engine::RectTransform*>(card->GetChild(i)))
            _built.children.emplace_back(child, child->anchoredPosition().y);
    // Rows are stored in the order share, rate, more, which the layout takes as top to bottom: the
    // first two give the spacing and the last is the lowest.
    for (engine::Button* account : {shareAppButton.Get(), rateAppButton.Get(), moreAppButton.Get()})
        if (engine::RectTransform* rect = RectOf(account)) _built.accountRows.push_back(rect->anchoredPosition().y);
}

void SettingPopup::LayOutAccountButtons() {
    if (!_built.taken) TakeBuiltLayout();
    // Two rows are needed to measure the spacing between them.
    if (!card || _built.accountRows.size() < 2) return;
    // With rows built at 100, 0 and -100 the spacing is 100. If one button is shown, two rows are
    // empty and shrink is 200.
    const float row = _built.accountRows[0] - _built.accountRows[1];
    std::vector<engine::RectTransform*> shown;
    for (engine::Button* account : {shareAppButton.Get(), rateAppButton.Get(), moreAppButton.Get()})
        if (engine::RectTransform* rect = RectOf(account); rect && rect->gameObject().activeSelf()) shown.push_back(rect);
    // The card stays centred and shrinks by the empty rows: its top edge comes down by half of
    // that, and so does everything from the top to the buttons; what lies below the buttons
    // rises with the bottom edge by the other half.
    const float shrink = row * static_cast<float>(_built.accountRows.size() - shown.size());
    // Continuing that example, a card built 800 high becomes 600.
    card->SetSizeDelta({card->sizeDelta().x, _built.cardHeight - shrink});
    const float lowestRow = _built.accountRows.back();
    // Works from the recorded y, not the current one. In the example a child built at -250 lies
    // below the lowest row and rises to -150, while one at 300 comes down to 200.
    for (auto& [child, y] : _built.children)
        if (child) child->SetAnchoredPositionY(y < lowestRow ? y + shrink / 2 : y - shrink / 2);
    // Runs after the loop above because it overrides what that did to the account buttons. Shown
    // buttons fill the rows from the top: if only the second is shown, it takes the first row, 100
    // - 100 = 0.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->SetAnchoredPositionY(_built.accountRows[i] - shrink / 2);
}

void SettingPopup::OnClickGiftCode() {
    AudioManager::Play("touch");
    // Asked for again at the click, so the pointer is never kept between show and tap.
    if (IGiftCodes* giftCodes = engine::UseService<IGiftCodes>(engine::WhenMissing::Ignore)) giftCodes->OpenGiftCode();
    else engine::Log::Warning("[Setting Popup]: gift codes are not available yet");
}

void SettingPopup::OnClickSignOut() {
    AudioManager::Play("touch");
    // The callback captures nothing from the popup, so it can run after the popup has closed. Only
    // a failure is reported here.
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
    // The message that came with the failure is preferred; the fixed text stands in when it is
    // empty.
    Kelvado::OnlineSdk::TopLayerView::FloatingTextRaw(message.empty() ? std::string(fallback) : message);
}

std::string SettingPopup::PrivacyPolicyUrl() {
    // The running game's settings come first; without a GameManager the default settings are
    // loaded instead.
    if (GameManager* gm = GameManager::Instance.Get()) return gm->GameSettingsAsset().privacyPolicy;
    return GameSettings::LoadDefault().privacyPolicy;
}

void SettingPopup::OnClickPrivacy() {
    AudioManager::Play("touch");
    // Each step may yield null, with no current app or no Application service, and the check below
    // handles both together with an empty address.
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
