/*
 * Answers sign-in and sign-out calls made through the Java bridge with JSON messages put together
 * on the calling thread and delivered later by one worker thread. A call passes from the
 * registered Java class to the plugin, which takes the account from the store or the chooser,
 * builds a payload and queues it with a due time. The queue, the in-flight count and the stop flag
 * are shared with the worker under one mutex and one condition variable; the settings, store and
 * chooser are used outside that lock. The plugin must be owned by a shared_ptr before its Java
 * class is made or a sign-in starts, since both hand out weak references to it.
 */
#include "desktop/signin/DesktopSignInPlugin.h"

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopJavaClasses.h"
#include "engine/platform/Resources.h"
#include "server/devtokens/DevIdentityToken.h"

namespace kelvado::desktop {

namespace {

constexpr const char* kSignInResult = "OnGoogleSignInResult";
constexpr const char* kSignOutResult = "OnGoogleSignOutResult";

// Throws when the argument is absent (std::out_of_range) or isn't a string
// (std::bad_variant_access). Callers start at index 1 because index 0 is the activity.
std::string TextArgument(const std::vector<engine::JavaArgument>& arguments, std::size_t i) {
    return std::get<std::string>(arguments.at(i));
}

}  // namespace

// Matching is exact and case-sensitive; unknown or empty text gives None, so no failure is forced.
SignInFault ParseSignInFault(std::string_view text) {
    if (text == "cancel") return SignInFault::Cancel;
    if (text == "no_credential") return SignInFault::NoCredential;
    if (text == "error") return SignInFault::Error;
    return SignInFault::None;
}

DesktopSignInSettings DesktopSignInSettings::FromText(std::string_view text) {
    DesktopSignInSettings settings;
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below and leaves the defaults.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return settings;
    // A missing key reads as null, so absent and wrongly typed values both keep the default.
    if (doc.value("identityKey", nlohmann::json()).is_string()) settings.identityKey = doc["identityKey"];
    if (doc.value("replyDelaySeconds", nlohmann::json()).is_number())
        settings.replyDelaySeconds = std::max(0.0, doc["replyDelaySeconds"].get<double>());
    // Only whole numbers count: 3600.5 is ignored and the default stays, while 5 is raised to 60.
    if (doc.value("tokenLifetimeSeconds", nlohmann::json()).is_number_integer())
        settings.tokenLifetimeSeconds = std::max<std::int64_t>(60, doc["tokenLifetimeSeconds"].get<std::int64_t>());
    return settings;
}

DesktopSignInSettings DesktopSignInSettings::Load(const engine::Resources& resources) {
    std::optional<std::string> text = resources.LoadText(ResourcePath);
    if (!text) engine::Log::Warning("Development sign-in: no {0} asset; sign-in will fail.", ResourcePath);
    return FromText(text ? *text : std::string());
}

// The worker starts inside the initialiser list, so _worker must stay the last member declared:
// the mutex, condition variable, queue and flags it uses are then built before it runs.
DesktopSignInPlugin::DesktopSignInPlugin(DesktopSignInSettings settings,
                                         std::shared_ptr<engine::JavaMessageQueue> messages,
                                         std::shared_ptr<engine::DataDirectory> dataDir, Clock unixNow)
    : _settings(std::move(settings)),
      _messages(std::move(messages)),
      _store(std::move(dataDir)),
      _unixNow(std::move(unixNow)),
      _worker([this] { Work(); }) {}

DesktopSignInPlugin::~DesktopSignInPlugin() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _worker.join();
}

std::shared_ptr<engine::DesktopJavaClass> DesktopSignInPlugin::MakeJavaClass(const std::string& qualifiedName) {
    using engine::JavaType;
    auto javaClass = std::make_shared<engine::DesktopJavaClass>(qualifiedName);
    // The class holds only a weak reference, so registering it doesn't keep the plugin alive;
    // calls made after the plugin is gone throw a Java exception instead.
    std::weak_ptr<DesktopSignInPlugin> plugin = weak_from_this();
    javaClass->AddStaticMethod(
        "signIn", {JavaType::Activity, JavaType::String, JavaType::String, JavaType::String, JavaType::Boolean},
        [plugin](const std::vector<engine::JavaArgument>& args) {
            auto live = plugin.lock();
            if (!live) throw engine::JavaException("java.lang.IllegalStateException: the sign-in plugin has stopped");
            live->SignIn(TextArgument(args, 1), TextArgument(args, 2), TextArgument(args, 3), std::get<bool>(args[4]));
        });
    javaClass->AddStaticMethod("clearCredentialState", {JavaType::Activity, JavaType::String},
                               [plugin](const std::vector<engine::JavaArgument>& args) {
                                   auto live = plugin.lock();
                                   if (!live)
                                       throw engine::JavaException(
                                           "java.lang.IllegalStateException: the sign-in plugin has stopped");
                                   live->ClearCredentialState(TextArgument(args, 1));
                               });
    return javaClass;
}

DevAccountChooser* DesktopSignInPlugin::Chooser() const { return _chooser.Get(); }

void DesktopSignInPlugin::SignIn(const std::string& objectName, const std::string& webClientId,
                                 const std::string& nonce, bool silent) {
    // A sign-in replaces one still waiting in the chooser, which is answered as cancelled.
    if (DevAccountChooser* open = _chooser.Get()) open->Cancel();
    // A forced fault is checked after the open chooser is cancelled, so the earlier request still
    // gets its own answer first.
    if (_settings.fault != SignInFault::None) {
        AnswerFailure(objectName, _settings.fault);
        return;
    }
    Request request{objectName, webClientId, nonce};
    if (silent) {
        if (std::optional<DevAccount> account = _store.SignedInAccount()) AnswerSignedIn(request, *account);
        else AnswerFailure(objectName, SignInFault::NoCredential);
        return;
    }
    // The callback may run after the plugin is destroyed, so it locks a weak reference and drops
    // the choice if that fails. The request is copied because the arguments are references that
    // end with this call.
    std::weak_ptr<DesktopSignInPlugin> plugin = weak_from_this();
    _chooser = &DevAccountChooser::Open(_store.Accounts(), [plugin, request](std::optional<DevAccountChoice> choice) {
        if (auto live = plugin.lock()) live->AnswerChoice(request, std::move(choice));
    });
}

void DesktopSignInPlugin::ClearCredentialState(const std::string& objectName) {
    _store.ClearSignedIn();
    Send(objectName, kSignOutResult, nlohmann::json{{"success", true}, {"errorMessage", ""}}.dump());
}

void DesktopSignInPlugin::AnswerChoice(const Request& request, std::optional<DevAccountChoice> choice) {
    _chooser.Reset();
    if (!choice) {
        AnswerFailure(request.objectName, SignInFault::Cancel);
        return;
    }
    // An empty subject means a new account: it is added under the chosen name and the subject the
    // store gives it is used from here on.
    std::string subject = choice->subject.empty() ? _store.Add(choice->displayName).subject : choice->subject;
    if (!_store.SignIn(subject)) {
        AnswerFailure(request.objectName, SignInFault::Error);
        return;
    }
    // The dereference relies on the SignIn just above having succeeded.
    AnswerSignedIn(request, *_store.SignedInAccount());
}

void DesktopSignInPlugin::AnswerSignedIn(const Request& request, const DevAccount& account) {
    // The payload starts as a failure, so the two configuration errors need only add their
    // message.
    nlohmann::json payload = {{"success", false}, {"userCancelled", false}, {"noCredentialAvailable", false}};
    if (request.webClientId.empty()) {
        payload["errorMessage"] = "Missing web client id.";
    } else if (_settings.identityKey.empty()) {
        payload["errorMessage"] = "The development identity key is not configured.";
    } else {
        // Without a clock the token is issued at 0. With the default lifetime, a token issued at
        // 1000 expires at 4600.
        const std::int64_t now = _unixNow ? _unixNow() : 0;
        kelvado::devtokens::DevIdentityClaims claims{account.subject, account.displayName, request.webClientId,
                                                     now,            now + _settings.tokenLifetimeSeconds,
                                                     request.nonce};
        payload["success"] = true;
        payload["errorMessage"] = "";
        payload["idToken"] = kelvado::devtokens::CreateDevIdentityToken(claims, _settings.identityKey);
        payload["displayName"] = account.displayName;
    }
    Send(request.objectName, kSignInResult, payload.dump());
}

void DesktopSignInPlugin::AnswerFailure(const std::string& objectName, SignInFault fault) {
    nlohmann::json payload = {{"success", false},
                              {"userCancelled", fault == SignInFault::Cancel},
                              {"noCredentialAvailable", fault == SignInFault::NoCredential}};
    switch (fault) {
        case SignInFault::Cancel: payload["errorMessage"] = "The user canceled the sign-in."; break;
        case SignInFault::NoCredential: payload["errorMessage"] = "No credentials available."; break;
        default: payload["errorMessage"] = "Development sign-in failed."; break;
    }
    Send(objectName, kSignInResult, payload.dump());
}

void DesktopSignInPlugin::Send(std::string objectName, std::string method, std::string payload) {
    // The fractional seconds need an explicit cast to the clock's ticks: 0.15 s becomes
    // 150,000,000 on a nanosecond clock.
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_settings.replyDelaySeconds));
    {
        std::lock_guard lock(_mutex);
        _outgoing.push_back({std::chrono::steady_clock::now() + delay,
                             {std::move(objectName), std::move(method), std::move(payload)}});
    }
    // Wakes all waiters because the worker and WaitUntilAnswered share the condition variable; a
    // single wake-up could go to the wrong one.
    _changed.notify_all();
}

void DesktopSignInPlugin::WaitUntilAnswered() {
    std::unique_lock lock(_mutex);
    // An empty queue isn't enough: the worker removes a message before sending it, and _sending
    // covers that gap.
    _changed.wait(lock, [this] { return _outgoing.empty() && _sending == 0; });
}

// Answers leave in the order they were accepted, each once its delay has passed.
void DesktopSignInPlugin::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _stopping || !_outgoing.empty(); });
        if (_stopping) return;
        // Every message gets the same delay, so the front is the earliest due: messages accepted
        // at 0 s and 0.1 s are due at 0.15 s and 0.25 s.
        const auto due = _outgoing.front().due;
        // Returns true only when stopping; a wake-up for a newly queued message goes back to
        // waiting, so it can't cut the delay short.
        if (_changed.wait_until(lock, due, [this] { return _stopping; })) return;
        Outgoing next = std::move(_outgoing.front());
        _outgoing.pop_front();
        ++_sending;
        // The lock is released while sending so that other threads can queue answers meanwhile.
        lock.unlock();
        _messages->Send(std::move(next.message));
        lock.lock();
        --_sending;
        // Lets WaitUntilAnswered check again now that the in-flight count has dropped.
        _changed.notify_all();
    }
}

std::shared_ptr<DesktopSignInPlugin> InstallDesktopSignIn(engine::App& app, const std::string& qualifiedName,
                                                          DesktopSignInSettings settings) {
    auto* classes = app.GetService<engine::DesktopJavaClasses>();
    auto* bridge = app.GetService<engine::JavaBridge>();
    if (!classes || !bridge) return nullptr;
    // The plugin gets its own DataDirectory on the app's root, or null when the app has none.
    std::shared_ptr<engine::DataDirectory> dataDir;
    if (auto* appData = app.GetService<engine::DataDirectory>())
        dataDir = std::make_shared<engine::DataDirectory>(appData->Root());
    // The clock refers to the app directly, so a plugin pointer kept by the caller must not be
    // used for signing in once the app is gone.
    auto plugin = std::make_shared<DesktopSignInPlugin>(std::move(settings), bridge->Messages(), dataDir,
                                                        [&app] { return app.wallClock().UnixSecondsNow(); });
    classes->Register(plugin->MakeJavaClass(qualifiedName));
    app.SetService(plugin);
    return plugin;
}

}  // namespace kelvado::desktop
