// The frames run after the quit callbacks: an upload started on quit gets to finish, a
// transfer that never ends is given up after two seconds of frames, and without one the app
// ends at once.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "src/shell/startup/QuitFrames.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace KelvadoPuzzle;
using KelvadoPuzzle::testing::ShellApp;

// A loopback listener; when `answer` is set, the first request gets "200 ok", otherwise the
// connection is accepted by the kernel and never answered.
class LoopbackServer {
public:
    explicit LoopbackServer(bool answer) {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_fd, 4) != 0 || ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        _port = ntohs(address.sin_port);
        if (answer) _thread = std::thread([this] { AnswerOne(); });
    }
    ~LoopbackServer() {
        ::shutdown(_fd, SHUT_RDWR);  // unblocks an accept still waiting
        if (_thread.joinable()) _thread.join();
        ::close(_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/save"; }

private:
    void AnswerOne() {
        int client = ::accept(_fd, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!::write(client, reply.data(), reply.size());
        ::close(client);
    }

    int _fd = -1;
    int _port = 0;
    std::thread _thread;
};

// Starts an upload from its quit callback, as the cloud save does.
class UploadOnQuit : public engine::Component {
public:
    std::string url;
    bool delivered = false;

protected:
    void OnApplicationQuit() override {
        if (url.empty()) return;
        engine::WebRequest request;
        request.url = url;
        request.method = "POST";
        request.body = "{}";
        _upload = app().GetService<engine::WebRequestManager>()->Send(
            std::move(request), [this](engine::WebResult r) { delivered = r.Success(); });
    }

private:
    engine::WebRequestHandle _upload;
};

struct QuitCase {
    const char* name;
    bool serverAnswers;
    bool startsUpload;
};

class QuitFramesTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitFramesTest, RunsFramesOnlyWhileAnUploadIsInFlight) {
    const QuitCase& c = GetParam();
    LoopbackServer server(c.serverAnswers);
    ShellApp shell;
    shell.app.RegisterScene("Game", [](engine::Scene&) {});
    shell.app.LoadScene(0);
    auto& uploader = engine::GameObject::Create("Uploader").AddComponent<UploadOnQuit>();
    if (c.startsUpload) uploader.url = server.Url();
    shell.Step();

    const int frames = QuitFrames::Run(shell.app, [&] {
        // Real time must pass for the transfer, as it does between paced frames.
        if (c.serverAnswers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ShellApp::Dt;
    });

    EXPECT_TRUE(shell.app.isQuitting());
    if (!c.startsUpload) {
        EXPECT_EQ(frames, 0);
    } else if (c.serverAnswers) {
        EXPECT_TRUE(uploader.delivered);
        EXPECT_GT(frames, 0);
        EXPECT_LT(frames, 100);
    } else {
        EXPECT_FALSE(uploader.delivered);
        EXPECT_EQ(frames, 100);  // two seconds of 0.02 s frames, then the upload is given up
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitFramesTest,
                         ::testing::Values(QuitCase{"UploadFinishes", true, true},
                                           QuitCase{"UploadNeverAnswered", false, true},
                                           QuitCase{"NothingInFlight", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
