/*
 * Names the text keys as compile-time constants, so that the table in ConfigCtrl.cpp and the code
 * that looks texts up share one spelling. The string value is what the map is keyed by and also
 * what a lookup returns when no row exists, so a new constant needs a row in that table as well.
 */
#pragma once
// The keys of the online layer's built-in texts (looked up through ConfigCtrl).

#include <array>
#include <string_view>

namespace Kelvado::OnlineSdk {

// Static constexpr members are implicitly inline, so several source files can include this header
// without duplicate definitions. The views point at string literals, which live as long as the
// program.
struct CustomLanguageKey {
    static constexpr std::string_view LoadingTitle = "loading_title";
    // Kept apart from LoadingTitle because the wording differs: "Loading" here, "Connecting
    // Account" there.
    static constexpr std::string_view LoadingTitleOffline = "loading_title_offline";
    static constexpr std::string_view LoadingDefaultStatus = "loading_default_status";
    static constexpr std::string_view LoadingStatusInitializing = "loading_status_initializing";
    static constexpr std::string_view LoadingStatusCheckingGoogle = "loading_status_checking_google";
    static constexpr std::string_view LoadingStatusPreparingServices = "loading_status_preparing_services";
    static constexpr std::string_view LoadingStatusSyncingAccount = "loading_status_syncing_account";
    static constexpr std::string_view LoadingStatusFinalizing = "loading_status_finalizing";
    static constexpr std::string_view LoadingStatusEnteringGame = "loading_status_entering_game";
    static constexpr std::string_view LoadingStatusFetchingLegal = "loading_status_fetching_legal";
    static constexpr std::string_view LoadingStatusVerifyingLogin = "loading_status_verifying_login";
    static constexpr std::string_view LoadingRetryButton = "loading_retry_button";
    static constexpr std::string_view LoadingQuitButton = "loading_quit_button";
    static constexpr std::string_view LoadingErrorMessage = "loading_error_message";
    // The text behind this key holds only the advice to check the network, while
    // LoadingErrorMessage also says that the connection failed.
    static constexpr std::string_view LoadingErrorTip = "loading_error_tip";
    static constexpr std::string_view GoogleLoginTitle = "google_login_title";
    static constexpr std::string_view GoogleLoginDescription = "google_login_description";
    static constexpr std::string_view GoogleLoginButton = "google_login_button";
    static constexpr std::string_view GoogleLoginAgreementPrefix = "google_login_agreement_prefix";
    static constexpr std::string_view GoogleLoginAgreementConnector = "google_login_agreement_connector";
    static constexpr std::string_view GoogleLoginTapToClose = "google_login_tap_to_close";
    static constexpr std::string_view GoogleLoginTermsTitle = "google_login_terms_title";
    static constexpr std::string_view GoogleLoginPrivacyTitle = "google_login_privacy_title";
    static constexpr std::string_view GoogleLoginAgreementRequired = "google_login_agreement_required";
    static constexpr std::string_view GoogleLoginStatusOpening = "google_login_status_opening";
    static constexpr std::string_view GoogleLoginStatusPrompt = "google_login_status_prompt";
    static constexpr std::string_view GoogleLoginStatusSuccess = "google_login_status_success";
    static constexpr std::string_view GoogleLoginStatusCanceled = "google_login_status_canceled";
    static constexpr std::string_view GoogleLoginStatusFailed = "google_login_status_failed";
    // The text behind this key reports failed loading, not a failed sign-in, which has
    // GoogleLoginStatusFailed.
    static constexpr std::string_view GoogleLoginLegalFailed = "google_login_legal_failed";
    static constexpr std::string_view PurchaseStartFailed = "purchase_start_failed";
    static constexpr std::string_view PaymentCanceled = "payment_canceled";
    static constexpr std::string_view PaymentProcessing = "payment_processing";
    static constexpr std::string_view GiftCodeEmpty = "gift_code_empty";
    static constexpr std::string_view GiftCodeFailedRetry = "gift_code_failed_retry";
    static constexpr std::string_view GiftCodeInvalidReward = "gift_code_invalid_reward";
    static constexpr std::string_view GiftCodeRewardsReceived = "gift_code_rewards_received";
    // The text ends in a colon and a space and the separator is a comma and a space, so the prefix
    // followed by rewards A and B joined with the separator reads "Redeemed successfully: A, B".
    static constexpr std::string_view GiftCodeSuccessPrefix = "gift_code_success_prefix";
    static constexpr std::string_view GiftCodeRewardSeparator = "gift_code_reward_separator";

    // The loading-screen tips, in display order.
    static constexpr std::array<std::string_view, 3> LoadingTipKeys = {"loading_tip_1", "loading_tip_2",
                                                                       "loading_tip_3"};
};

}  // namespace Kelvado::OnlineSdk
