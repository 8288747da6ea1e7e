#pragma once
// Facts about the running application and the few things it asks of the host system: its
// identifier, whether it runs on a development host, opening an address in the browser, and
// whether any network is reachable. One instance, owned by the app.

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Reachability.h"

namespace engine {

// Hands a checked URL to the system; returns false when it could not be started.
using UrlLauncher = std::function<bool(const std::string& url)>;

// True for an absolute http or https URL with a host and no whitespace or control characters.
bool IsBrowsableUrl(std::string_view url);

// Starts `program` with the URL as its one argument (no shell is involved, so nothing in the URL
// is interpreted), in its own session, detached; the child is reaped in the background. Returns
// false when the program could not be started.
bool LaunchDetached(const std::string& program, const std::string& url);

class Application {
public:
    static constexpr const char* DefaultIdentifier = "com.kelvado.puzzle";

    // `secondsNow` is the clock that ages the reachability answer (the app passes its real time
    // since start); without one the answer is not reused.
    explicit Application(std::function<double()> secondsNow = {});

    // The application (package) identifier; stable across runs.
    const std::string& Identifier() const { return _identifier; }
    void SetIdentifier(std::string identifier) { _identifier = std::move(identifier); }

    // Whether the game runs on a development host (desktop builds: true unless set otherwise).
    bool IsDevelopmentHost() const { return _developmentHost; }
    void SetDevelopmentHost(bool value) { _developmentHost = value; }

    static constexpr bool IsAndroid() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }

    // Opens an http or https address in the platform browser (default launcher: "xdg-open").
    // Other addresses are refused; refusals and launch failures are logged and return false.
    bool OpenUrl(const std::string& url);
    // Replaces the launcher (tests use one that records the URL instead of opening a browser).
    void SetUrlLauncher(UrlLauncher launcher) { _urlLauncher = std::move(launcher); }

    // Whether any network is reachable; the answer is reused for one second of the clock given
    // at construction so it can be asked every frame.
    NetworkReachability InternetReachability();

private:
    std::string _identifier = DefaultIdentifier;
    bool _developmentHost = !IsAndroid();
    UrlLauncher _urlLauncher;
    NetworkReachability _reachability = NetworkReachability::NotReachable;
    std::function<double()> _secondsNow;
    double _reachabilityCheckedAt = 0;
    bool _reachabilityKnown = false;
};

}  // namespace engine
