#pragma once
// The desktop stand-in for the platform's sign-in plugin, registered on the Java bridge under
// the configured plugin class name with the plugin's two static methods:
//   signIn(activity, objectName, webClientId, nonce, silent) -> OnGoogleSignInResult(json)
//   clearCredentialState(activity, objectName)               -> OnGoogleSignOutResult(json)
// Interactive sign-in opens the account chooser; silent sign-in succeeds only for the account
// that is signed in and has authorised the game on this machine. Every call is answered with
// exactly one message, from a worker thread after a short delay, as the real plugin answers
// from the platform's threads. ID tokens are development identity tokens signed with the
// development identity key, which the game server verifies in development.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/signin/DevAccountChooser.h"
#include "desktop/signin/DevAccountStore.h"
#include "engine/core/Object.h"
#include "engine/platform/JavaBridge.h"

namespace engine {
class App;
class DesktopJavaClass;
class Resources;
}  // namespace engine

namespace kelvado::desktop {

// Failures a test or a developer can force (KELVADO_DEV_SIGNIN_FAULT: "cancel", "no_credential"
// or "error"); every sign-in then answers with that failure.
enum class SignInFault { None, Cancel, NoCredential, Error };
SignInFault ParseSignInFault(std::string_view text);

struct DesktopSignInSettings {
    static constexpr std::string_view ResourcePath = "Config/DesktopSignIn";

    std::string identityKey;  // from the deployment configuration; empty: sign-in fails
    double replyDelaySeconds = 0.15;
    std::int64_t tokenLifetimeSeconds = 3600;
    SignInFault fault = SignInFault::None;

    // Missing or unreadable asset: the defaults (and no key).
    static DesktopSignInSettings FromText(std::string_view text);
    static DesktopSignInSettings Load(const engine::Resources& resources);
};

class DesktopSignInPlugin : public std::enable_shared_from_this<DesktopSignInPlugin> {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds

    DesktopSignInPlugin(DesktopSignInSettings settings, std::shared_ptr<engine::JavaMessageQueue> messages,
                        std::shared_ptr<engine::DataDirectory> dataDir, Clock unixNow);
    // Answers not yet sent are dropped; the worker is joined.
    ~DesktopSignInPlugin();

    // The Java class to register, calling into this plugin while it lives.
    std::shared_ptr<engine::DesktopJavaClass> MakeJavaClass(const std::string& qualifiedName);

    void SignIn(const std::string& objectName, const std::string& webClientId, const std::string& nonce, bool silent);
    void ClearCredentialState(const std::string& objectName);

    DevAccountStore& Store() { return _store; }
    DevAccountChooser* Chooser() const;
    // Blocks until every answer accepted so far has been sent (tests, without sleeping).
    void WaitUntilAnswered();

private:
    struct Request {
        std::string objectName, webClientId, nonce;
    };
    void AnswerChoice(const Request& request, std::optional<DevAccountChoice> choice);
    void AnswerSignedIn(const Request& request, const DevAccount& account);
    void AnswerFailure(const std::string& objectName, SignInFault fault);
    void Send(std::string objectName, std::string method, std::string payload);
    void Work();

    DesktopSignInSettings _settings;
    std::shared_ptr<engine::JavaMessageQueue> _messages;
    DevAccountStore _store;
    Clock _unixNow;
    engine::Ref<DevAccountChooser> _chooser;

    struct Outgoing {
        std::chrono::steady_clock::time_point due;
        engine::JavaMessage message;
    };
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Outgoing> _outgoing;
    int _sending = 0;
    bool _stopping = false;
    std::thread _worker;
};

// Registers the plugin on the app's Java bridge under `qualifiedName` and keeps it as the app's
// service. Needs the bridge and the desktop class registry; nothing without them.
std::shared_ptr<DesktopSignInPlugin> InstallDesktopSignIn(engine::App& app, const std::string& qualifiedName,
                                                          DesktopSignInSettings settings);

}  // namespace kelvado::desktop
