/*
 * Turns the callback-style sign-in API into static Java calls and matches the plugin's later JSON
 * messages to the waiting callback. A request stores its callback, then calls the plugin; the
 * answer enters through OnJavaMessage, is parsed and logged, and ends in CompleteSignIn or
 * CompleteSignOut. Failures to reach the plugin and unreadable payloads take that same exit, so
 * the caller gets a failed result instead of waiting. The single live component is tracked in
 * `instance`.
 */
#include "src/account/GoogleIdSignInBridge.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/util/Base64.h"
#include "engine/util/SecureRandom.h"
#include "engine/util/Strings.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/ParseErrorText.h"

namespace Kelvado::OnlineSdk {

const std::string GoogleIdSignInBridge::DefaultNativeClassName{kDefaultCredentialBridgeClassName};
engine::Ref<GoogleIdSignInBridge> GoogleIdSignInBridge::instance;

GoogleIdSignInBridge& GoogleIdSignInBridge::EnsureInstance() {
    if (instance) return *instance;
    engine::GameObject& go = engine::GameObject::Create(BridgeObjectName);
    engine::DontDestroyOnLoad(go);
    GoogleIdSignInBridge& bridge = go.AddComponent<GoogleIdSignInBridge>();
    // Awake sets the same reference; assigning it here too makes the bridge findable whether or
    // not Awake has run yet.
    instance = &bridge;
    return bridge;
}

void GoogleIdSignInBridge::Awake() {
    // The first bridge keeps the slot; a later one does not displace it.
    if (!instance) instance = this;
}

void GoogleIdSignInBridge::OnDestroy() {
    // A second bridge being destroyed must not clear the reference to the live one.
    if (instance == this) instance.Reset();
}

void GoogleIdSignInBridge::Configure(const std::string& className) {
    nativeClassName = className.empty() ? DefaultNativeClassName : className;
}

std::string GoogleIdSignInBridge::GenerateNonce() {
    // 24 is a multiple of three, so Base64 needs no padding: 24 / 3 * 4 = 32 characters.
    std::string bytes(24, '\0');
    engine::FillSecureRandom(bytes.data(), bytes.size());
    return engine::Base64UrlEncode(bytes);
}

std::string GoogleIdSignInBridge::MaskValue(std::string_view value, int keepPrefixLength) {
    if (value.empty()) return "<empty>";
    // A negative prefix length counts as 0, which turns a non-empty value into just "...".
    const auto keep = static_cast<std::size_t>(std::max(0, keepPrefixLength));
    if (engine::Utf16Length(value) <= keep) return std::string(value);
    return engine::Utf16Prefix(value, keep) + "...";
}

void GoogleIdSignInBridge::CallPlugin(std::string_view method, std::vector<engine::JavaArgument> arguments) {
    engine::App* app = engine::App::TryCurrent();
    engine::JavaBridge* java = app ? app->GetService<engine::JavaBridge>() : nullptr;
    if (!java) throw engine::JavaException("java.lang.UnsupportedOperationException: no Java bridge on this platform");
    java->CallStatic(nativeClassName, method, arguments);
}

void GoogleIdSignInBridge::BeginSignIn(const std::string& webClientId, const std::string& nonce, bool silent,
                                       ResultCallback callback) {
    // Stored before the plugin is called, because the catch below completes the request through
    // this slot.
    pendingSignInCallback = std::move(callback);
    engine::Log::Info("GoogleIdSignInBridge: BeginSignIn silent={0} webClientId={1} nonceLength={2}", silent,
                      MaskValue(webClientId, 12), engine::Utf16Length(nonce));
    try {
        CallPlugin("signIn", {engine::JavaCurrentActivity{}, std::string(BridgeObjectName), webClientId, nonce, silent});
    } catch (const std::exception& e) {
        GoogleSignInBridgeResult failed;
        failed.errorMessage = e.what();
        // The callback runs here, before BeginSignIn returns, so callers must be ready for a
        // synchronous answer.
        CompleteSignIn(failed);
    }
}

void GoogleIdSignInBridge::ClearCredentialState(SignOutCallback callback) {
    pendingSignOutCallback = std::move(callback);
    try {
        CallPlugin("clearCredentialState", {engine::JavaCurrentActivity{}, std::string(BridgeObjectName)});
    } catch (const std::exception& e) {
        // As with sign-in, a failed call answers the callback before this method returns.
        CompleteSignOut({false, e.what()});
    }
}

template <class T>
std::optional<T> GoogleIdSignInBridge::ParseJson(const std::string& json) {
    // An empty message yields nullopt without a log entry; a malformed one is logged first. Both
    // callers turn nullopt into a failed result.
    if (json.empty()) return std::nullopt;
    auto parsed = engine::json::Parse<T>(json, engine::json::Profile::General);
    if (!parsed) {
        engine::Log::Warning("GoogleIdSignInBridge: failed to parse payload. " + ParseErrorText(parsed.error()));
        return std::nullopt;
    }
    return std::move(*parsed);
}

void GoogleIdSignInBridge::OnGoogleSignInResult(const std::string& json) {
    GoogleSignInBridgeResult payload;
    // A bad payload still goes on to CompleteSignIn with an error text, so the pending request
    // ends and its slot is freed.
    if (auto parsed = ParseJson<GoogleSignInBridgeResult>(json)) payload = std::move(*parsed);
    else payload.errorMessage = "Google sign-in returned an invalid payload.";
    auto orEmpty = [](const std::string& text) { return text.empty() ? std::string("<empty>") : text; };
    engine::Log::Info(
        "GoogleIdSignInBridge: OnGoogleSignInResult success={0} userCancelled={1} noCredentialAvailable={2} "
        "tokenLength={3} displayName={4} error={5}",
        payload.success, payload.userCancelled, payload.noCredentialAvailable, engine::Utf16Length(payload.idToken),
        orEmpty(payload.displayName), orEmpty(payload.errorMessage));
    CompleteSignIn(payload);
}

void GoogleIdSignInBridge::OnGoogleSignOutResult(const std::string& json) {
    auto parsed = ParseJson<GoogleSignOutBridgeResult>(json);
    if (!parsed) {
        CompleteSignOut({false, "Google sign-out returned an invalid payload."});
        return;
    }
    CompleteSignOut({parsed->success, parsed->errorMessage});
}

// Dispatches by the plugin's method name; false tells the sender that the name is not handled
// here.
bool GoogleIdSignInBridge::OnJavaMessage(std::string_view methodName, const std::string& payload) {
    if (methodName == "OnGoogleSignInResult") OnGoogleSignInResult(payload);
    else if (methodName == "OnGoogleSignOutResult") OnGoogleSignOutResult(payload);
    else return false;
    return true;
}

// The slot is cleared before the callback runs, so the callback may start the next request
// and an answer that arrives twice finds nothing to complete.
void GoogleIdSignInBridge::CompleteSignIn(const GoogleSignInBridgeResult& result) {
    ResultCallback callback = std::exchange(pendingSignInCallback, nullptr);
    if (callback) callback(&result);
}

void GoogleIdSignInBridge::CompleteSignOut(const PlatformSignOutResult& result) {
    // Emptied before the call, as for sign-in, so the callback can itself start another sign-out.
    SignOutCallback callback = std::exchange(pendingSignOutCallback, nullptr);
    if (callback) callback(result);
}

}  // namespace Kelvado::OnlineSdk
