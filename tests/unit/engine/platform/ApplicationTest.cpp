/*
 * Exercises the application layer on the development host: its identity, the opening of web
 * addresses, the launching of a separate program and the judging of network reachability. The
 * address tests put a recording lambda in place of the launcher, so no browser starts, and
 * LogCapture counts the errors that refusals leave. The launch tests go one step lower and run a
 * real script through LaunchDetached. Reachability is first judged on hand-made interface lists,
 * then the application's answer is compared with the same function applied to this machine's
 * interfaces.
 */
#include "engine/platform/Application.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using engine::testing::TempDir;

TEST(ApplicationTest, IdentifierAndHostFacts) {
    Application app;
    EXPECT_EQ(app.Identifier(), "com.kelvado.puzzle");
    EXPECT_TRUE(app.IsDevelopmentHost());
    EXPECT_FALSE(Application::IsAndroid());
    app.SetIdentifier("com.example.other");
    app.SetDevelopmentHost(false);
    EXPECT_EQ(app.Identifier(), "com.example.other");
    EXPECT_FALSE(app.IsDevelopmentHost());
}

TEST(ApplicationTest, OpenUrlPassesOnlyWebAddressesToTheLauncher) {
    Application app;
    std::vector<std::string> opened;
    bool launcherResult = true;
    // The lambda captures by reference, so the test can later flip launcherResult and play a
    // launcher that fails without installing another one.
    app.SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return launcherResult;
    });
    struct Case {
        const char* url;
        bool accepted;
    };
    // An accepted address has an http or https scheme in either case, a host that is not empty,
    // and no blanks or line breaks. The rest each break one of these rules, and none of them may
    // reach the launcher.
    const Case cases[] = {
        {"https://kelvado.example/privacy", true},
        {"HTTP://127.0.0.1:8080/a?b=c#d", true},
        {"https://user@host/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/a b", false},
        {"https://host/\n--flag", false},
        {"", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(app.OpenUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(opened, c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
    // Each of the eight refused addresses logs exactly one error, and the three accepted ones log
    // none.
    EXPECT_EQ(log.Count(LogLevel::Error), 8);

    launcherResult = false;
    log.Clear();
    EXPECT_FALSE(app.OpenUrl("https://kelvado.example/"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The launcher runs the program directly with the URL as one argument: characters a shell would
// act on arrive untouched.
TEST(LaunchDetachedTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    TempDir dir;
    const std::string script = dir / "fake-open";
    const std::string output = dir / "args.txt";
    {
        std::ofstream out(script);
        // The script writes its argument count and first argument to a .tmp file and then renames
        // it, so the loop below, which waits for the final name, cannot read half-written output.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << output << ".tmp\"\nmv \"" << output << ".tmp\" \""
            << output << "\"\n";
    }
    ::chmod(script.c_str(), 0700);
    // A shell would expand $(...), split at the semicolon and strip the quotes; running the touch
    // would leave a file named pwned, which the last check looks for.
    const std::string url = "https://host/p?q=1&r=$(touch " + dir.Path() + "/pwned);x 'y'";
    ASSERT_TRUE(LaunchDetached(script, url));

    // The script runs as a separate process and may still be working after LaunchDetached returns,
    // so the test polls for its output for at most ten seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(output);
    std::string count, received;
    std::getline(in, count);
    std::getline(in, received);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(received, url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(LaunchDetachedTest, AMissingProgramIsReported) {
    LogCapture log;
    EXPECT_FALSE(LaunchDetached("/nonexistent/kelvado-open", "https://host/"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ReachabilityTest, OnlyAnUpNonLoopbackRoutableAddressCounts) {
    using List = std::vector<InterfaceAddress>;
    // The two flags after the name say whether the interface is up and whether it is the loopback.
    const InterfaceAddress loopback{"lo", true, true, AF_INET, "127.0.0.1"};
    const InterfaceAddress ethernet{"eth0", true, false, AF_INET, "192.168.1.20"};
    const InterfaceAddress ethernetDown{"eth0", false, false, AF_INET, "192.168.1.20"};
    const InterfaceAddress linkLocal4{"eth0", true, false, AF_INET, "169.254.3.4"};
    const InterfaceAddress linkLocal6{"wlan0", true, false, AF_INET6, "fe80::1c2:3ff:fe04:506"};
    const InterfaceAddress global6{"wlan0", true, false, AF_INET6, "2001:db8::5"};
    const InterfaceAddress packet{"eth0", true, false, AF_PACKET, ""};

    EXPECT_EQ(ReachabilityOf(List{}), NetworkReachability::NotReachable);
    EXPECT_EQ(ReachabilityOf(List{loopback}), NetworkReachability::NotReachable);
    // Every entry here fails for its own reason: loopback, down, link-local IPv4 (169.254.x.x),
    // link-local IPv6 (fe80::) and an address family that is not IP. One usable address among
    // unusable ones is enough in the checks below.
    EXPECT_EQ(ReachabilityOf(List{loopback, ethernetDown, linkLocal4, linkLocal6, packet}),
              NetworkReachability::NotReachable);
    EXPECT_EQ(ReachabilityOf(List{loopback, ethernet}), NetworkReachability::Reachable);
    EXPECT_EQ(ReachabilityOf(List{linkLocal6, global6}), NetworkReachability::Reachable);
}

TEST(ReachabilityTest, TheApplicationReportsWhatTheInterfacesSay) {
    Application app;
    // Whether this machine is online is unknown, so the test compares two answers instead of
    // expecting a fixed one. It does need a loopback interface with 127.0.0.1.
    auto listed = ReachabilityOf(ListInterfaceAddresses());
    EXPECT_EQ(app.InternetReachability(), listed);
    EXPECT_EQ(app.InternetReachability(), listed);
    bool sawLoopback = false;
    for (const auto& entry : ListInterfaceAddresses()) sawLoopback |= entry.loopback && entry.address == "127.0.0.1";
    EXPECT_TRUE(sawLoopback);
}

}  // namespace
}  // namespace engine
