/*
 * Turns the program arguments into plain words and named options, then builds the server
 * configuration from them. Parsing collects everything in one CommandLine value and stops at the
 * first mistake, leaving its text in error, so callers look there before using the rest. Resolving
 * loads a configuration file first and lays the host, data directory and port options over it.
 */
#include "server/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <set>

namespace kelvado::server {

std::string CommandLine::Get(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    static const std::set<std::string> kValueOptions = {"host", "port", "data-dir", "config", "dev-config",
                                                        "reward", "uses", "expires"};
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            result.words.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        // Kept apart from value so that --data-dir= counts as an empty value and does not swallow
        // the next argument.
        bool hasValue = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (!kValueOptions.count(name)) {
            result.error = "unknown option --" + name;
            return result;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                result.error = "option --" + name + " needs a value";
                return result;
            }
            value = argv[++i];
        }
        // A repeated option overwrites the earlier one: --port 1 --port 2 leaves 2.
        result.options[name] = value;
    }
    return result;
}

ConfigResult ResolveServerConfig(const CommandLine& commandLine) {
    ConfigResult result;
    // An explicit --config wins, and --dev-config is then not read.
    if (commandLine.Has("config")) {
        result = LoadServerConfig(commandLine.Get("config"), false);
    } else {
        const std::string path = FindDevelopmentConfig(commandLine.Get("dev-config"), std::getenv("KELVADO_DEV_CONFIG"));
        if (path.empty()) return {std::nullopt, "no development configuration found; pass --dev-config or --config"};
        result = LoadServerConfig(path, true);
    }
    // A failed load goes back with its own error; past this line the configuration may be
    // dereferenced.
    if (!result.config) return result;
    ServerConfig& config = *result.config;
    if (commandLine.Has("host")) config.host = commandLine.Get("host");
    if (commandLine.Has("data-dir")) config.dataDir = commandLine.Get("data-dir");
    if (commandLine.Has("port")) {
        const std::string text = commandLine.Get("port");
        int port = -1;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
        // from_chars stops at the first character it cannot use, so the end pointer is compared
        // too: 80x parses as 80 but leaves x behind, empty text sets ec, and 70000 fails the
        // range.
        if (ec != std::errc() || ptr != text.data() + text.size() || port < 0 || port > 65535)
            return {std::nullopt, "--port must be a number from 0 to 65535"};
        config.port = port;
    }
    return result;
}

std::string UsageText() {
    return R"(Usage:
  kelvado-server [--host H] [--port N] [--data-dir D] [--config FILE | --dev-config FILE]
      Serves the game API over HTTPS. Without --config it runs in development mode with the
      development configuration. --port 0 picks a free port; the address is printed.
  kelvado-server codes add CODE --reward coin=500,undo=2 [--uses N] [--expires YYYY-MM-DD|UNIX]
  kelvado-server codes list
  kelvado-server documents publish FILE.json
  kelvado-server documents list
  kelvado-server products list
      Administration of the data directory (--data-dir, or the one of the configuration).
)";
}

}  // namespace kelvado::server
