#pragma once
// The processes the load benchmarks measure, each pinned to the server's cores: the real
// kelvado-server with a fresh data directory and a signed-in player, and nginx serving the
// same answer as a static file over HTTPS with the same certificate.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvado::bench {

struct CoreSplit {
    std::vector<int> server;
    std::vector<int> generator;
};

// "0-1:2-5" (server cores, generator cores); null or malformed: cores 0-1 and 2-5, or what of
// that the machine has.
CoreSplit ChooseCores(const char* setting);
void PinThisProcess(const std::vector<int>& cores);
void RaiseOpenFileLimit();

// One exchange on a fresh HTTPS connection: the answer's status (0 on failure) and body.
struct Answer {
    int status = 0;
    std::string body;
};
Answer Exchange(int port, const std::string& request);

// CPU seconds the process and its children (nginx's workers) have used so far.
double CpuSeconds(int pid);

class GameServerProcess {
public:
    explicit GameServerProcess(const std::vector<int>& cores);
    ~GameServerProcess();

    bool Ready() const { return !_bearer.empty(); }
    int Port() const { return _port; }
    int Pid() const { return _pid; }
    // A signed, authenticated load of the player's 2 KB cloud save (signed now: build it per run).
    std::string LoadRequest() const;
    std::string LoadAnswer() const { return _answer; }
    std::filesystem::path CertificateFile() const { return _dir / "data" / "tls" / "server.crt"; }
    std::filesystem::path KeyFile() const { return _dir / "data" / "tls" / "server.key"; }

private:
    std::string Signed(const std::string& method, const std::string& target, const std::string& body) const;

    std::filesystem::path _dir;
    std::string _appId = "load-app", _appSecret, _webClientId = "load.apps.local", _identityKey;
    int _pid = -1;
    int _port = 0;
    std::string _bearer;
    std::string _answer;
};

class NginxProcess {
public:
    NginxProcess(const std::vector<int>& cores, const std::filesystem::path& cert, const std::filesystem::path& key,
                 const std::string& body);
    ~NginxProcess();

    bool Ready() const { return _port != 0; }
    int Pid() const { return _pid; }
    std::string Problem() const { return _problem; }
    int Port() const { return _port; }
    std::string Request() const;  // the static file, with headers as large as the game's

private:
    std::filesystem::path _dir;
    int _pid = -1;
    int _port = 0;
    std::string _problem;
};

}  // namespace kelvado::bench
