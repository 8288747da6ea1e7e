/*
 * Checks web addresses, hands them to a launcher process, and answers whether a network is
 * reachable. OpenUrl passes an address through IsBrowsableUrl before the stored launcher sees it;
 * the default launcher runs LaunchDetached. With that launcher, true means only that the process
 * started, not that a page opened. The reachability answer and its time are kept in the object
 * without a lock.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsBrowsableUrl(std::string_view url) {
    size_t hostStart = 0;
    if (StartsWithIgnoreCase(url, "https://")) hostStart = 8;
    else if (StartsWithIgnoreCase(url, "http://")) hostStart = 7;
    else return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string_view authority = url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
    // User info ends at the last '@'. An authority of me@host:80 leaves host:80, while me@:80
    // leaves :80, which is refused because a port alone names no host.
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

bool LaunchDetached(const std::string& program, const std::string& url) {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    // Its own session, default signal mask, and none of our descriptors (sockets, databases).
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // The signal mask set above takes effect only with its flag here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // argv needs writable char pointers, hence the local copies of both strings.
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH. Failure comes back as the return value rather than in
    // errno, so rc is what gets logged.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        Log::Error("Application: cannot start '{0}': {1}", program, std::strerror(rc));
        return false;
    }
    // The launcher exits quickly (the browser detaches from it); reap it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        // A wait interrupted by a signal is retried; otherwise the child would stay unreaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

Application::Application(std::function<double()> secondsNow) : _secondsNow(std::move(secondsNow)) {
    _urlLauncher = [](const std::string& url) { return LaunchDetached("xdg-open", url); };
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsBrowsableUrl(url)) {
        Log::Error("Application: refusing to open '{0}': only http and https addresses are opened", url);
        return false;
    }
    // An empty launcher counts as a failed launch, since calling an empty std::function throws.
    if (!_urlLauncher || !_urlLauncher(url)) {
        Log::Error("Application: could not open '{0}'", url);
        return false;
    }
    return true;
}

NetworkReachability Application::InternetReachability() {
    const double now = _secondsNow ? _secondsNow() : 0;
    // With a clock, an answer taken at 12.0 is reused at 12.9 and renewed at 13.0.
    if (!_reachabilityKnown || !_secondsNow || now - _reachabilityCheckedAt >= 1.0) {
        _reachability = ReachabilityOf(ListInterfaceAddresses());
        _reachabilityCheckedAt = now;
        _reachabilityKnown = true;
    }
    return _reachability;
}

}  // namespace engine
