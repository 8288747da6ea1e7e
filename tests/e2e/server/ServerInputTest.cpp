// What the server makes of hostile input: size limits that hold while a body is read, a log
// that no request can forge, and files that only their owner may read.

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvado::server::testing {
namespace {

using nlohmann::json;

// Sends requests that an ordinary client would not produce and checks status codes, stored values,
// log lines and file modes. The raw connection tests write their own bytes to the server's port,
// with SaveHead supplying a signed and authorised request head where one is needed. StoredValue
// then reads back through the normal API to show what was kept. The file mode test runs apart from
// the fixture, since it must change the process's umask before its server starts. This constant is
// the time in milliseconds within which a raw connection must have its answer.
constexpr int kPromptMs = 2000;

class ServerInputTest : public ::testing::Test {
protected:
    ServerInputTest() : _server(SmallLimits(_dir.Path())) {
        auto client = _server.Client();
        _bearer = SignIn(*client, _server.Config(), "input-player");
    }

    static ServerConfig SmallLimits(const std::filesystem::path& dir) {
        ServerConfig config = MakeTestConfig(dir);
        // 65536 bytes, well below the 1048576 allowed for a value, so an oversized save meets the
        // body limit first.
        config.maxBodyBytes = 64 * 1024;
        config.maxCloudValueBytes = 1024 * 1024;  // the body limit is the one that must hold
        return config;
    }

    std::string SaveHead(const std::string& extraHeaders) const {
        return SignedHead("POST", "/api/v1/gamedata/save", _server.Config().apps.front(), _bearer, extraHeaders);
    }

    json StoredValue(const std::string& key) {
        return _server.Client()->Get("/api/v1/gamedata/load?key=" + key, _bearer).Data()["value"];
    }

    ScratchDirectory _dir;
    InProcessServer _server;
    std::string _bearer;
};

TEST_F(ServerInputTest, ADeclaredLengthOverTheLimitIsRefusedBeforeTheBodyArrives) {
    RawConnection connection(_server.Port());
    // Announces 100000000 bytes and sends none of them, so the 413 can only rest on the header.
    ASSERT_TRUE(connection.Send(SaveHead("Content-Length: 100000000\r\n")));
    EXPECT_EQ(connection.Read(kPromptMs).status, 413);
}

TEST_F(ServerInputTest, AChunkedBodyIsRefusedOnceItPassesTheLimit) {
    RawConnection connection(_server.Port());
    ASSERT_TRUE(connection.Send(SaveHead("Transfer-Encoding: chunked\r\n")));
    const std::string prefix = "{\"key\":\"chunked\",\"value\":\"";
    char size[16];
    // Chunk sizes are written in hexadecimal: the 26 bytes of the prefix give "1a".
    std::snprintf(size, sizeof size, "%zx\r\n", prefix.size());
    connection.Send(size + prefix + "\r\n");
    // 4096 bytes are 1000 in hexadecimal, the size line sent with each chunk. Sending stops early
    // if the server has already closed the connection.
    const std::string chunk(4096, 'x');
    // Four times the limit, and no last chunk: a server that waits for the end never answers.
    for (int i = 0; i < 64 && connection.Send("1000\r\n" + chunk + "\r\n"); ++i) {
    }
    EXPECT_EQ(connection.Read(kPromptMs).status, 413);
    EXPECT_EQ(StoredValue("chunked"), "");
}

TEST_F(ServerInputTest, AChunkedBodyWithinTheLimitIsServed) {
    const std::string body = json{{"key", "small"}, {"value", "chunks"}}.dump();
    char size[16];
    // The body is 32 bytes long, so the size line reads "20". The chunk of size 0 after it marks
    // the end.
    std::snprintf(size, sizeof size, "%zx", body.size());
    RawConnection connection(_server.Port());
    ASSERT_TRUE(connection.Send(SaveHead("Transfer-Encoding: chunked\r\n") + size + "\r\n" + body + "\r\n0\r\n\r\n"));
    EXPECT_EQ(connection.Read(kPromptMs).status, 200);
    EXPECT_EQ(StoredValue("small"), "chunks");
}

TEST_F(ServerInputTest, NothingButWhiteSpaceMayFollowTheJsonValue) {
    struct Case {
        std::string body;
        int status;
    };
    // The explicit length 5 in the first case keeps the leading zero byte, at which a plain C
    // string would end.
    const std::string save = R"({"key":"trail","value":"v"})";
    const Case cases[] = {
        {save + std::string("\0junk", 5), 400},
        {save + std::string(1, '\0'), 400},
        {save + " {}", 400},
        {save + " \r\n\t", 200},
    };
    auto client = _server.Client();
    for (const auto& c : cases) EXPECT_EQ(client->PostRaw("/api/v1/gamedata/save", c.body, _bearer).status, c.status);
}

TEST_F(ServerInputTest, RequestLogLinesAreJsonWithThePathAsReceived) {
    // Decoded, this path holds a line break followed by text that looks like another request
    // record, then an escape, a zero byte, a quote and a backslash. Logged still encoded, it stays
    // within one line.
    const std::string forged = "/x%0Akelvado-server:%20request%20method=POST%20path=/api/v1/recharge/submit"
                               "%20status=200%1B[2J%00%22%5C";
    RawConnection connection(_server.Port());
    ASSERT_TRUE(connection.Send("GET " + forged + "?code=SECRET HTTP/1.1\r\nHost: h\r\n\r\n"));
    EXPECT_EQ(connection.Read(kPromptMs).status, 404);

    int forgedLines = 0;
    for (const auto& line : _server.LogLines()) {
        for (unsigned char ch : line) EXPECT_GE(ch, 0x20) << "control character in: " << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        if (line.front() != '{') continue;
        // Parsing with exceptions off gives a discarded value for bad JSON, which is not an object
        // and so fails the next check.
        const auto entry = json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        for (const char* field : {"time", "method", "path", "status", "code", "duration_ms", "user"})
            EXPECT_TRUE(entry.contains(field)) << field << " missing in " << line;
        if (entry.value("path", "") == forged) ++forgedLines;
    }
    EXPECT_EQ(forgedLines, 1);
}

TEST(ServerFileModesTest, EveryFileIsOwnerOnlyWhateverTheUmask) {
    ScratchDirectory dir;
    // With an empty mask files get exactly the mode they are created with, so the server cannot
    // lean on the environment. The mask belongs to the whole process and is put back at the end,
    // after the server is gone.
    const mode_t previous = umask(0);
    {
        InProcessServer server(MakeTestConfig(dir.Path() / "data"));
        auto client = server.Client();
        const std::string bearer = SignIn(*client, server.Config(), "mode-player");
        EXPECT_EQ(client->Post("/api/v1/gamedata/save", {{"key", "k"}, {"value", "v"}}, bearer).Code(), 0);
        int checked = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path() / "data")) {
            const auto perms = entry.status().permissions();
            EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                      std::filesystem::perms::none)
                << entry.path();
            // Counted so that an empty directory cannot pass.
            ++checked;
        }
        EXPECT_GE(checked, 6);  // the database, its journal, the products, the legal files, the TLS pair
    }
    umask(previous);
}

}  // namespace
}  // namespace kelvado::server::testing
