// kelvado-server: the reference game server, or one of its administration commands.

#include "server/AdminCommands.h"
#include "server/CommandLine.h"
#include "server/GameServer.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

using namespace kelvado::server;

namespace {

int Serve(const CommandLine& commandLine) {
    auto resolved = ResolveServerConfig(commandLine);
    if (!resolved.config) {
        std::cerr << "kelvado-server: " << resolved.error << "\n";
        return 1;
    }
    const bool development = resolved.config->developmentMode;

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread
    // (the HTTP workers included) inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Every connection is a descriptor: the soft limit (often 1,024) is raised to the hard one,
    // and the configured bound on connections is what limits them.
    if (rlimit limit{}; getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    GameServer server({*resolved.config, nullptr, nullptr});
    if (auto error = server.Start(); !error.empty()) {
        std::cerr << "kelvado-server: " << error << "\n";
        return 1;
    }
    server.Log().Info("certificate " + server.CertificateFile());
    server.Log().Info("listening on " + server.BaseUrl() + (development ? " (development mode)" : " (production mode)"));

    std::thread signalThread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
    server.Run();
    // Wake the signal thread if the server ended by itself.
    pthread_kill(signalThread.native_handle(), SIGTERM);
    signalThread.join();
    server.Log().Info("stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::cerr << "kelvado-server: " << commandLine.error << "\n" << UsageText();
        return 2;
    }
    if (commandLine.help) {
        std::cout << UsageText();
        return 0;
    }
    if (!commandLine.words.empty()) return RunAdminCommand(commandLine, std::cout, std::cerr);
    return Serve(commandLine);
}
