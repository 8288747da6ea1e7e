/*
 * Holds the English texts of the online layer as literals and answers lookups by key. The first
 * call that needs the table copies the literals into one map, which then stays for the rest of the
 * process and is only read. The rows are written with the constants of CustomLanguageKey, so a
 * misspelt constant fails to compile here, while a constant without a row compiles and comes back
 * from a lookup as its own key.
 */
#include "src/online/ConfigCtrl.h"

#include <array>
#include <utility>

#include "src/online/CustomLanguageKey.h"

namespace Kelvado::OnlineSdk {
namespace {

using Key = CustomLanguageKey;

// Fills the map from the rows first and the tips second. emplace keeps an entry that is already
// there, so if a key occurred twice the first text would stay and the later one would be dropped
// silently.
std::unordered_map<std::string, std::string> BuildTable() {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {Key::LoadingTitle, "Connecting Account"},
        {Key::LoadingTitleOffline, "Loading"},
        {Key::LoadingDefaultStatus, "Preparing services"},
        {Key::LoadingStatusInitializing, "Initializing"},
        {Key::LoadingStatusCheckingGoogle, "Checking Google account"},
        {Key::LoadingStatusPreparingServices, "Preparing online services"},
        {Key::LoadingStatusSyncingAccount, "Syncing cloud save"},
        {Key::LoadingStatusFinalizing, "Finalizing startup"},
        {Key::LoadingStatusEnteringGame, "Entering game"},
        {Key::LoadingStatusFetchingLegal, "Preparing sign-in"},
        {Key::LoadingStatusVerifyingLogin, "Verifying login"},
        {Key::LoadingRetryButton, "Retry"},
        {Key::LoadingQuitButton, "Exit"},
        {Key::LoadingErrorMessage, "Connection failed. Please check your network and try again."},
        {Key::LoadingErrorTip, "Please check your network connection and try again."},
        {Key::GoogleLoginTitle, "Sign In"},
        {Key::GoogleLoginDescription, "Sign in with Google to enable cloud save, gift code, and Google Play billing."},
        {Key::GoogleLoginButton, "Continue with Google"},
        {Key::GoogleLoginAgreementPrefix, "I agree to"},
        {Key::GoogleLoginAgreementConnector, "and"},
        {Key::GoogleLoginTapToClose, "Tap anywhere to close"},
        {Key::GoogleLoginTermsTitle, "Terms of Service"},
        {Key::GoogleLoginPrivacyTitle, "Privacy Policy"},
        {Key::GoogleLoginAgreementRequired, "Accept the Terms of Service and Privacy Policy first."},
        {Key::GoogleLoginStatusOpening, "Opening Google sign-in..."},
        {Key::GoogleLoginStatusPrompt, "Continue to sign in."},
        {Key::GoogleLoginStatusSuccess, "Sign-in successful"},
        {Key::GoogleLoginStatusCanceled, "Google sign-in was canceled"},
        {Key::GoogleLoginStatusFailed, "Google sign-in failed"},
        {Key::GoogleLoginLegalFailed, "Loading failed. Please check your network or contact customer support."},
        {Key::PurchaseStartFailed, "Unable to start the payment flow."},
        {Key::PaymentCanceled, "Payment canceled."},
        {Key::PaymentProcessing, "Processing payment..."},
        {Key::GiftCodeEmpty, "Enter a gift code first."},
        {Key::GiftCodeFailedRetry, "Redeem failed. Please try again later."},
        {Key::GiftCodeInvalidReward, "Reward configuration is invalid."},
        {Key::GiftCodeRewardsReceived, "Rewards have been delivered"},
        {Key::GiftCodeSuccessPrefix, "Redeemed successfully: "},
        {Key::GiftCodeRewardSeparator, ", "},
    };
    // The tips go in through the key array, so its order and the table agree.
    const std::array<std::string_view, 3> tips = {
        "Tip: cloud save is updated after purchases and rewards.",
        "Tip: Google Play prices are loaded from the store at runtime.",
        "Tip: sign in once to enable order recovery across reinstalls.",
    };
    std::unordered_map<std::string, std::string> table;
    for (const auto& [key, text] : rows) table.emplace(key, text);
    // One index serves both arrays, so they must keep the same length and order: i = 0 pairs
    // loading_tip_1 with the cloud save tip, i = 2 pairs loading_tip_3 with the order recovery
    // tip.
    for (std::size_t i = 0; i < Key::LoadingTipKeys.size(); ++i) table.emplace(Key::LoadingTipKeys[i], tips[i]);
    return table;
}

}  // namespace

const std::unordered_map<std::string, std::string>& ConfigCtrl::TextByKey() {
    // A function-local static is initialised once even if several threads make the first call
    // together.
    static const std::unordered_map<std::string, std::string> table = BuildTable();
    return table;
}

std::string ConfigCtrl::GetStringByKey(std::string_view key) {
    if (key.empty()) return {};
    const auto& table = TextByKey();
    // The map is keyed by std::string with the default hash, so the view has to become a string
    // before find accepts it.
    auto it = table.find(std::string(key));
    // For example, "loading_retry_button" gives "Retry", and an unlisted "shop_title" gives
    // "shop_title".
    return it != table.end() ? it->second : std::string(key);
}

}  // namespace Kelvado::OnlineSdk
