/*
 * Checks how the server configuration is put together: JSON text is parsed under development or
 * production rules, limits are validated, and command line flags are laid over the file. The
 * second argument of the parser selects development mode, which demands more keys. Failures come
 * back as an empty config with an error text.
 */
#include "server/CommandLine.h"
#include "server/ServerConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace kelvado::server {
namespace {

// A complete development configuration. Tests remove or change one key at a time, so a refusal can
// be traced to that key.
const char* kDevelopment = R"({"appId":"dev-app","appSecret":"dev-secret","webClientId":"client",
  "identityKey":"ik","sandboxStoreKey":"sk","sessionKey":"sess"})";

TEST(ServerConfigTest, DevelopmentConfigurationNeedsEveryDevelopmentKey) {
    auto good = ParseServerConfig(kDevelopment, true);
    ASSERT_TRUE(good.config) << good.error;
    // The single appId and appSecret pair becomes a list with one app.
    EXPECT_EQ(good.config->apps.size(), 1u);
    // None of these values is in the text, so they are the defaults; the session lasts 604800
    // seconds.
    EXPECT_EQ(good.config->sessionTtlSeconds, 7 * 24 * 3600);
    EXPECT_EQ(good.config->timestampSkewSeconds, 300);
    EXPECT_EQ(good.config->host, "127.0.0.1");

    for (const char* key : {"appSecret", "identityKey", "sandboxStoreKey", "sessionKey", "webClientId"}) {
        auto doc = nlohmann::json::parse(kDevelopment);
        // Each round starts from a fresh copy, so exactly one key is missing.
        doc.erase(key);
        auto result = ParseServerConfig(doc.dump(), true);
        EXPECT_FALSE(result.config) << key;
        EXPECT_EQ(result.error.find("dev-secret"), std::string::npos) << "errors never quote values";
    }
}

TEST(ServerConfigTest, ProductionConfigurationReadsItsOwnKeys) {
    // Production may list several apps under "apps" in place of the single pair.
    auto result = ParseServerConfig(R"({"apps":[{"appId":"a","appSecret":"s"},{"appId":"b","appSecret":"t"}],
        "sessionKey":"k","sessionTtlSeconds":60,"timestampSkewSeconds":30,"port":9443,"host":"0.0.0.0",
        "requireTermsConsent":false,"dataDir":"/var/lib/kelvado"})",
                                    false);
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_EQ(result.config->apps.size(), 2u);
    EXPECT_EQ(result.config->sessionTtlSeconds, 60);
    EXPECT_FALSE(result.config->requireTermsConsent);
    // The identity key is required in development but may be absent here.
    EXPECT_TRUE(result.config->identityKey.empty());
    // A port given as text is refused and not replaced by a default.
    EXPECT_FALSE(ParseServerConfig(R"({"appId":"a","appSecret":"s","sessionKey":"k","port":"x"})", false).config);
    EXPECT_FALSE(ParseServerConfig("not json", false).config);
}

TEST(ServerConfigTest, ConnectionLimitsAreReadAndMustBePositive) {
    auto doc = nlohmann::json::parse(kDevelopment);
    doc.update({{"maxConnections", 50}, {"headerTimeoutMs", 100}, {"bodyTimeoutMs", 200}, {"idleTimeoutMs", 300},
                {"writeTimeoutMs", 400}, {"shutdownGraceMs", 500}, {"maxHeaderBytes", 4096}});
    auto result = ParseServerConfig(doc.dump(), true);
    ASSERT_TRUE(result.config) << result.error;
    const ServerConfig& c = *result.config;
    EXPECT_EQ(c.maxConnections, 50);
    // The five times add up as 100 + 200 + 300 + 400 + 500 = 1500.
    EXPECT_EQ(c.headerTimeoutMs + c.bodyTimeoutMs + c.idleTimeoutMs + c.writeTimeoutMs + c.shutdownGraceMs, 1500);
    EXPECT_EQ(c.maxHeaderBytes, 4096u);
    for (const char* key : {"maxConnections", "headerTimeoutMs", "bodyTimeoutMs", "idleTimeoutMs", "writeTimeoutMs",
                            "shutdownGraceMs"}) {
        auto bad = nlohmann::json::parse(kDevelopment);
        // Zero is refused for each of these limits, and the error must name the key so that an
        // operator can find it.
        bad[key] = 0;
        auto refused = ParseServerConfig(bad.dump(), true);
        EXPECT_FALSE(refused.config) << key;
        EXPECT_NE(refused.error.find(key), std::string::npos) << refused.error;
    }
}

TEST(ServerConfigTest, FlagsOverrideTheDevelopmentFile) {
    const auto path = std::filesystem::temp_directory_path() / "kelvado-config-test.json";
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(path) << kDevelopment;
    // Covers both ways to give a value, as the next argument and after an equals sign. The path
    // object has to outlive this array, which points into its text.
    const char* argv[] = {"kelvado-server", "--dev-config", path.c_str(), "--port", "0", "--data-dir=/tmp/x"};
    auto commandLine = ParseCommandLine(6, argv);
    ASSERT_TRUE(commandLine.error.empty()) << commandLine.error;
    auto config = ResolveServerConfig(commandLine);
    ASSERT_TRUE(config.config) << config.error;
    // Passing --dev-config is what turns development mode on.
    EXPECT_TRUE(config.config->developmentMode);
    // An explicit 0 must survive as a real value and not be taken for a missing port.
    EXPECT_EQ(config.config->port, 0);
    EXPECT_EQ(config.config->dataDir, "/tmp/x");
    std::filesystem::remove(path);

    // The flag wins over the environment, and the built-in path is used when neither is given. A
    // null pointer stands for an unset environment variable, as std::getenv returns it.
    EXPECT_EQ(FindDevelopmentConfig("flag.json", "env.json"), "flag.json");
    EXPECT_EQ(FindDevelopmentConfig("", "env.json"), "env.json");
    EXPECT_EQ(FindDevelopmentConfig("", nullptr), BuiltInDevelopmentConfigPath());
    const char* bad[] = {"kelvado-server", "--portt", "1"};
    // A misspelled flag is an error, so it cannot be silently ignored.
    EXPECT_FALSE(ParseCommandLine(3, bad).error.empty());
}

TEST(ServerConfigTest, RepositoryDevelopmentConfigurationIsComplete) {
    // Loads the real development file, so dropping a required key from it fails here.
    auto result = LoadServerConfig(BuiltInDevelopmentConfigPath(), true);
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_EQ(result.config->apps.front().appId, "kelvado-puzzle-dev");
}

}  // namespace
}  // namespace kelvado::server
