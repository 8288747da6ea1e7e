#pragma once
// Command-line options of the game executable (the automation contract documented in
// docs/automation.md).

#include <optional>
#include <string>
#include <vector>

namespace kelvado_app {

struct Options {
    bool headless = false;
    std::optional<long long> frames;      // quit after this many frames
    std::optional<double> fixedDt;        // every frame advances game and real time by this
    std::string dataDir;                  // empty: the default persistent data directory
    std::optional<unsigned long long> seed;
    std::optional<long long> wallClock;   // Unix seconds the game's wall clock starts at
    std::string screenshot;               // PNG written at exit
    std::string dumpState;                // JSON written at exit
    std::string script;                   // timed actions
    bool offline = false;                 // run without the game server settings
    bool uiDemo = false;                  // show the UI layer's demo scene instead of the game
    bool sandboxSettle = false;           // settle the sandbox store's pending purchases at start
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace kelvado_app
