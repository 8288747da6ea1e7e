/*
 * Chooses and pins CPU cores, starts the game server or nginx as a child process in a throwaway
 * directory, and reads the CPU time such a process has used. Both process classes follow the same
 * path in their constructors: write a configuration, take a free loopback port, fork and exec on
 * the given cores, then poll the port until it accepts. The port is stored only after that, so 0
 * marks a child that did not come up. The game server also signs in a player and stores a save
 * through Exchange, and keeps the loaded answer for use as nginx's static file.
 */
#include "LoadProcesses.h"

#include "server/RequestSignature.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#ifndef KELVADO_SERVER_EXECUTABLE
// Spawn calls execv, which does not search PATH, so this fallback names a file in the working
// directory.
#define KELVADO_SERVER_EXECUTABLE "kelvado-server"
#endif

namespace kelvado::bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;

// Reads a comma list of cores and inclusive ranges: "0-1,4" gives 0, 1 and 4. One part that
// std::stoi cannot read empties the whole list, which ChooseCores takes as a malformed setting.
std::vector<int> ParseCores(const std::string& text) {
    std::vector<int> cores;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        try {
            const int first = std::stoi(part.substr(0, dash));
            // Without a dash, substr(0, npos) above was the whole part, and the range is that
            // single core.
            const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
            for (int c = first; c <= last; ++c) cores.push_back(c);
        } catch (const std::exception&) {
            return {};
        }
    }
    return cores;
}

// The machine may be shared: ahead of other work on the same cores, the figures measure the
// server and not its neighbours. Only a privileged user may do this; others run as they are.
void RaisePriority() { setpriority(PRIO_PROCESS, 0, -10); }

// Pid 0 means the calling thread. Threads and processes it creates later inherit the mask, so
// pinning has to come before they start. An empty list leaves the affinity as it was.
void Pin(pid_t pid, const std::vector<int>& cores) {
    if (cores.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    sched_setaffinity(pid, sizeof set, &set);
}

// Starts the program on the cores, its output appended to `log`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<int>& cores, const fs::path& log) {
    // The parent returns at once with the child's pid, or -1 when fork failed; everything below
    // runs in the child.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The mask and the priority survive exec and pass on to threads and children, so set here they
    // also cover nginx's workers.
    Pin(0, cores);
    RaisePriority();
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    // The pointers refer to the strings in argv, which stay alive until exec replaces the process
    // image; execv needs the closing null.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which sees the failure only as a port that never accepts.
    _exit(127);
}

// The guard matters because _pid is -1 until a child exists, and kill with 0 or -1 would signal a
// whole group of processes. Waiting reaps the child and lets the destructors delete its directory
// after it has stopped writing there.
void Stop(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path FreshDirectory(const std::string& prefix) {
    const fs::path dir = fs::temp_directory_path() / (prefix + devtokens::RandomHex(6));
    fs::create_directories(dir);
    return dir;
}

// A plain TCP connect, closed without a TLS handshake: it shows that something listens on the
// port, not that requests succeed.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Binding to port 0 lets the kernel pick a port, which getsockname reads back in network byte
// order. The socket is closed so that the child can bind the port itself.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

namespace {

// utime + stime (fields 14 and 15) of /proc/<pid>/stat, and the parent (field 4).
bool ReadStat(const fs::path& file, long& ticks, int& parent) {
    const std::string text = ReadFile(file);
    // The program name in parentheses may itself contain spaces or parentheses, so the fields are
    // counted from the last one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::stringstream in(text.substr(close + 2));
    std::string state;
    // After the state (field 3), fields[i] holds field i + 4: index 0 is the parent, 10 is utime
    // and 11 is stime.
    long fields[13];
    in >> state;
    for (long& f : fields) in >> f;
    parent = int(fields[0]);
    ticks = fields[10] + fields[11];
    return bool(in);
}

}  // namespace

// Sums the clock ticks of the process and its direct children, not of deeper descendants: 250
// ticks at 100 per second make 2.5 s. The total counts from process start, so callers subtract a
// reading taken before the run.
double CpuSeconds(int pid) {
    long total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        long ticks = 0;
        int parent = 0;
        // A process may end between the directory listing and this read; it is then left out.
        if (!ReadStat(entry.path() / "stat", ticks, parent)) continue;
        if (std::stoi(name) == pid || parent == pid) total += ticks;
    }
    return double(total) / double(sysconf(_SC_CLK_TCK));
}

CoreSplit ChooseCores(const char* setting) {
    CoreSplit split;
    if (setting != nullptr) {
        const std::string text(setting);
        const auto colon = text.find(':');
        if (colon != std::string::npos) {
            split.server = ParseCores(text.substr(0, colon));
            split.generator = ParseCores(text.substr(colon + 1));
        }
    }
    // One unusable half discards both, so a custom server list is never combined with default
    // generator cores.
    if (split.server.empty() || split.generator.empty()) {
        const int online = int(sysconf(_SC_NPROCESSORS_ONLN));
        split = {};
        // With 8 cores online the server gets 0-1 and the generator 2-5; with 4, 0-1 and 2-3. With
        // 1 or 2 they all go to the generator list, and the next line makes both sides share them.
        for (int c = 0; c < online && c < 6; ++c) (c < 2 && online > 2 ? split.server : split.generator).push_back(c);
        if (split.server.empty()) split.server = split.generator;
    }
    return split;
}

void PinThisProcess(const std::vector<int>& cores) {
    Pin(0, cores);
    RaisePriority();
}

// Lifts the soft limit to the hard one, which needs no privilege. Each client holds a socket, and
// children spawned later inherit the limit.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Sends the bytes as given and reads one whole response, blocking. Any exception, from a refused
// connection to an unparsable answer, becomes status 0.
Answer Exchange(int port, const std::string& request) {
    Answer answer;
    try {
        asio::io_context io;
        asio::ssl::context tls(asio::ssl::context::tls_client);
        tls.set_verify_mode(asio::ssl::verify_none);  // loopback, our own server
        beast::ssl_stream<beast::tcp_stream> stream(io, tls);
        beast::get_lowest_layer(stream).connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), std::uint16_t(port)));
        stream.handshake(asio::ssl::stream_base::client);
        asio::write(stream, asio::buffer(request));
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        answer.status = int(response.result_int());
        answer.body = response.body();
    } catch (const std::exception&) {
        answer.status = 0;
    }
    return answer;
}

// _bearer doubles as the ready mark: it is set only after a successful sign-in and cleared again
// if the trial load fails. The early returns leave it empty, and the destructor still stops the
// child and removes the directory.
GameServerProcess::GameServerProcess(const std::vector<int>& cores) : _dir(FreshDirectory("kelvado-load-")) {
    _appSecret = devtokens::RandomHex(16);
    _identityKey = devtokens::RandomHex(32);
    nlohmann::json config = {{"appId", _appId},
                                   {"appSecret", _appSecret},
                                   {"webClientId", _webClientId},
                                   {"identityKey", _identityKey},
                                   {"sandboxStoreKey", devtokens::RandomHex(32)},
                                   {"sessionKey", devtokens::RandomHex(32)}};
    if (const char* threads = std::getenv("KELVADO_LOAD_SERVER_THREADS")) config["workerThreads"] = std::atoi(threads);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server starts.
    std::ofstream(_dir / "dev.json") << config.dump();
    const fs::path log = _dir / "server.log";
    const int port = FreePort();
    const char* other = std::getenv("KELVADO_LOAD_SERVER");  // another build, to compare with
    _pid = Spawn({other ? other : KELVADO_SERVER_EXECUTABLE, "--dev-config", (_dir / "dev.json").string(), "--port", std::to_string(port),
                  "--data-dir", (_dir / "data").string()},
                 cores, log);
    // Waits about 10 s at most (500 tries of 20 ms) and stops at the first accepted connection.
    for (int i = 0; i < 500 && _port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Accepts(port)) _port = port;
    }
    if (_port == 0) return;

    // The same nonce goes into the signed token and into the request body.
    const std::string nonce = devtokens::RandomHex(24);
    const std::string idToken =
        devtokens::CreateDevIdentityToken({"load-player", "Load", _webClientId, Now(), Now() + 3600, nonce}, _identityKey);
    const auto signIn = Exchange(
        _port, Signed("POST", "/api/v1/auth/google",
                      nlohmann::json{{"id_token", idToken}, {"nonce", nonce}, {"accepted_terms", true}}.dump()));
    // With exceptions off, an unparsable body yields a discarded value that is not an object, so a
    // failed exchange ends at the next check.
    const auto reply = nlohmann::json::parse(signIn.body, nullptr, false);
    if (signIn.status != 200 || !reply.is_object() || !reply["data"].contains("token")) return;
    const std::string bearer = reply["data"]["token"];
    // From here on Signed adds the Authorization header, which the sign-in above went without.
    _bearer = bearer;
    const std::string snapshot(2000, 'x');  // about the size of a real progress snapshot
    Exchange(_port, Signed("POST", "/api/v1/gamedata/save",
                           nlohmann::json{{"key", "bench.player_data"}, {"value", snapshot}}.dump()));
    const auto loaded = Exchange(_port, LoadRequest());
    if (loaded.status != 200) _bearer.clear();
    _answer = loaded.body;
}

GameServerProcess::~GameServerProcess() {
    Stop(_pid);
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

// The signature covers the app id, timestamp and secret, not the target or body. HTTP/1.1 without
// a Connection header keeps the connection open, so a client can send the same bytes repeatedly.
std::string GameServerProcess::Signed(const std::string& method, const std::string& target,
                                      const std::string& body) const {
    const std::string ts = std::to_string(Now());
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    request += "X-App-Id: " + _appId + "\r\nX-Timestamp: " + ts + "\r\n";
    request += "X-Sign: " + server::BuildRequestSign(_appId, ts, _appSecret) + "\r\n";
    if (!_bearer.empty()) request += "Authorization: Bearer " + _bearer + "\r\n";
    if (method == "POST")
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

std::string GameServerProcess::LoadRequest() const {
    return Signed("GET", "/api/v1/gamedata/load?key=bench.player_data", "");
}

// Ends with either _port set or _problem explaining why not.
NginxProcess::NginxProcess(const std::vector<int>& cores, const fs::path& cert, const fs::path& key,
                           const std::string& body) {
    const fs::path nginx = "/usr/sbin/nginx";
    if (!fs::exists(nginx)) {
        _problem = "nginx is not installed (bench/server/load installs it)";
        return;
    }
    _dir = FreshDirectory("kelvado-nginx-");
    // nginx's workers run as an unprivileged user: the folder and the file must be readable.
    fs::permissions(_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(_dir / "www");
    fs::permissions(_dir / "www", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(_dir / "www" / "load.json") << body;
    fs::permissions(_dir / "www" / "load.json", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    fs::copy_file(cert, _dir / "server.crt");
    fs::copy_file(key, _dir / "server.key");
    const int port = FreePort();
    const std::string d = _dir.string();
    // "daemon off" keeps nginx the direct child, so the pid from Spawn stays valid for Stop and
    // CpuSeconds. One worker runs per server core, and the huge keepalive_requests keeps nginx
    // from closing connections during a run.
    std::ofstream(_dir / "nginx.conf")
        << "worker_processes " << cores.size() << ";\ndaemon off;\npid " << d << "/nginx.pid;\n"
        << "events { worker_connections 4096; }\n"
        << "http {\n  access_log " << d << "/access.log;\n  default_type application/json;\n"
        << "  client_body_temp_path " << d << "/tmp;\n  proxy_temp_path " << d << "/tmp;\n"
        << "  fastcgi_temp_path " << d << "/tmp;\n  uwsgi_temp_path " << d << "/tmp;\n  scgi_temp_path " << d
        << "/tmp;\n  keepalive_requests 100000000;\n"
        << "  server {\n    listen 127.0.0.1:" << port << " ssl;\n    ssl_certificate " << d << "/server.crt;\n"
        << "    ssl_certificate_key " << d << "/server.key;\n    ssl_protocols TLSv1.2 TLSv1.3;\n    root " << d
        << "/www;\n  }\n}\n";
    _pid = Spawn({nginx.string(), "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"}, cores, _dir / "out.log");
    for (int i = 0; i < 250 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!Accepts(port)) {
        _problem = "nginx did not start: " + ReadFile(_dir / "error.log");
        return;
    }
    _port = port;
}

NginxProcess::~NginxProcess() {
    Stop(_pid);
    std::error_code ec;
    // The directory is still empty-named when nginx was not installed, and there is nothing to
    // remove.
    if (!_dir.empty()) fs::remove_all(_dir, ec);
}

// This configuration checks none of the headers, so constants do and no fresh timestamp is needed.
std::string NginxProcess::Request() const {
    // The game's request line and headers, aimed at the file: both servers parse as much.
    return "GET /load.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-App-Id: load-app\r\nX-Timestamp: 1700000000\r\n"
           "X-Sign: 0123456789abcdef0123456789abcdef\r\nAuthorization: Bearer " +
           std::string(150, 't') + "\r\n\r\n";
}

}  // namespace kelvado::bench
