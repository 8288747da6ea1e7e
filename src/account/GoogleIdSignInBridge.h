#pragma once
// The game's end of the Android sign-in plugin: starts a sign-in or a credential reset by a
// static call on the plugin class through the Java bridge, and takes the plugin's answer, a
// JSON message sent to this object by name. One request of each kind can be pending; a second
// replaces the first, whose callback is then never called. ID tokens are never logged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/JavaBridge.h"
#include "src/account/PlatformSignInResult.h"

namespace Kelvado::OnlineSdk {

class GoogleIdSignInBridge : public engine::Component, public engine::IJavaMessageReceiver {
public:
    static constexpr const char* BridgeObjectName = "GoogleIdSignInBridge";
    static const std::string DefaultNativeClassName;

    using ResultCallback = std::function<void(const GoogleSignInBridgeResult*)>;

    // The live bridge; creates its object, kept across scene loads, when there is none.
    static GoogleIdSignInBridge& EnsureInstance();
    static GoogleIdSignInBridge* Instance() { return instance.Get(); }

    // An empty name selects DefaultNativeClassName.
    void Configure(const std::string& className);
    const std::string& NativeClassName() const { return nativeClassName; }

    // 24 secure random bytes, URL-safe Base64 without padding: 32 characters.
    static std::string GenerateNonce();
    // "<empty>" for an empty value; longer than `keepPrefixLength` UTF-16 units: that prefix
    // and "..."; otherwise the value itself.
    static std::string MaskValue(std::string_view value, int keepPrefixLength);

    void BeginSignIn(const std::string& webClientId, const std::string& nonce, bool silent, ResultCallback callback);
    void ClearCredentialState(SignOutCallback callback);

    // The plugin's entry points, called by name on the main thread.
    void OnGoogleSignInResult(const std::string& json);
    void OnGoogleSignOutResult(const std::string& json);
    bool OnJavaMessage(std::string_view methodName, const std::string& payload) override;

    bool HasPendingSignIn() const { return static_cast<bool>(pendingSignInCallback); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class T>
    static std::optional<T> ParseJson(const std::string& json);
    // Throws engine::JavaException when the bridge or the plugin is missing.
    void CallPlugin(std::string_view method, std::vector<engine::JavaArgument> arguments);
    void CompleteSignIn(const GoogleSignInBridgeResult& result);
    void CompleteSignOut(const PlatformSignOutResult& result);

    static engine::Ref<GoogleIdSignInBridge> instance;
    std::string nativeClassName = DefaultNativeClassName;
    ResultCallback pendingSignInCallback;
    SignOutCallback pendingSignOutCallback;
};

}  // namespace Kelvado::OnlineSdk
