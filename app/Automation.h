#pragma once
// The automation side of the game executable: timed script actions (taps on pixels, boxes and
// named objects, the back key, typed text, screenshots, state dumps, quit) and the state dump
// itself. The format is documented in docs/automation.md.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {
class App;
}

namespace kelvado_app {

struct ScriptAction {
    double at = 0;
    enum class Kind { Tap, TapWorld, TapBox, TapObject, Key, Text, Screenshot, Dump, SandboxStore, WaitFor, WaitForFile, Quit } kind = Kind::Quit;
    engine::Vec2 point;    // Tap: screen pixels from the top-left corner; TapWorld: world x, y
    int box = 0;           // TapBox
    std::string argument;  // TapObject / WaitFor path, WaitForFile file, Key name, Text, Screenshot / Dump file, SandboxStore control
    double timeout = 30;   // WaitFor, WaitForFile: real seconds to hold before going on without it
};

struct Script {
    std::vector<ScriptAction> actions;  // in file order; each runs on the first frame at or after `at`
};

// Parses a script; on failure the error says which action and why.
engine::Result<Script> ParseScript(const std::string& text);

// Everything the dump and the actions need from the running game.
struct AutomationContext {
    engine::App* app = nullptr;
    std::function<engine::Status(const std::string& path)> screenshot;
};

// Runs due actions once per frame (call it before each frame is stepped).
class ScriptRunner {
public:
    ScriptRunner(Script script, AutomationContext context);
    void RunDue();
    bool finished() const { return _next >= _script.actions.size(); }

private:
    void Run(const ScriptAction& action);

    Script _script;
    AutomationContext _context;
    std::size_t _next = 0;
    double _held = 0;                     // game seconds spent holding at waitFor actions
    struct Waiting {
        double game;                            // game time the current wait began
        std::chrono::steady_clock::time_point real;
    };
    std::optional<Waiting> _waitingSince;
};

// The state dump: frame, time, scene, gameMode, prefs, board, pages, history, buttons, log.
nlohmann::json DumpState(engine::App& app);
engine::Status WriteStateDump(engine::App& app, const std::string& path);

// Screen point (bottom-left origin) of the centre of an object's collider or rectangle.
std::optional<engine::Vec2> ObjectScreenCenter(const std::string& path);

// Keeps the warning and error counts and the last lines of the log for the dump.
void StartLogRecording();

}  // namespace kelvado_app
