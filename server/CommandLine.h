#pragma once
// The command line of kelvado-server: serving flags and the administration commands
// ("codes add", "documents publish", ...), and how they resolve into a configuration.

#include "server/ServerConfig.h"

#include <map>
#include <string>
#include <vector>

namespace kelvado::server {

struct CommandLine {
    std::vector<std::string> words;              // the command, e.g. {"codes", "add", "SPRING"}
    std::map<std::string, std::string> options;  // "--port 0" as {"port", "0"}
    bool help = false;
    std::string error;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = {}) const;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// --config FILE selects production mode; otherwise the development configuration is found
// (--dev-config, KELVADO_DEV_CONFIG, the repository's config/development.json). --host,
// --port and --data-dir override the file.
ConfigResult ResolveServerConfig(const CommandLine& commandLine);

std::string UsageText();

}  // namespace kelvado::server
