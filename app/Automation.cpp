/*
 * Reads a JSON script of timed actions, plays it against the running game and writes the game's
 * state as JSON. ParseScript checks the whole text before anything runs; ScriptRunner then walks
 * the actions by index, with RunDue deciding from the game clock when the next one is due and Run
 * turning it into injected input, a file or a quit request. Objects and boxes are looked up when
 * an action runs, so a missing target is a logged warning and the script goes on. DumpState
 * collects the state from the app's services and the game's static managers, and its log section
 * depends on StartLogRecording having been called earlier.
 */
#include "app/Automation.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Value.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "src/account/GoogleSdkBootstrapFlow.h"
#include "src/account/LoginGateway.h"
#include "src/online/JwtSession.h"
#include "src/online/LogRedaction.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"
#if KELVADO_DEV_HOST
#include "desktop/store/SandboxStore.h"
#endif

namespace kelvado_app {

using nlohmann::json;

// --- log recording --------------------------------------------------------------------------

namespace {

// Write and Snapshot take the same mutex, so the counts and lines in one snapshot belong together
// even if another thread is logging. The counts cover everything since recording began, while only
// the newest 50 lines are kept, so the counts can be larger than the number of lines shown.
class RecordingSink : public engine::ILogSink {
public:
    void Write(const engine::LogLine& line) override {
        std::lock_guard lock(_mutex);
        // Lines of other levels are kept below but not counted.
        if (line.level == engine::LogLevel::Warning) ++warnings;
        if (line.level == engine::LogLevel::Error) ++errors;
        // Masked as the log file is: the dump is shared as freely as the log.
        lines.push_back(std::string(engine::ToString(line.level)) + ": " +
                        Kelvado::OnlineSdk::LogRedaction::RedactLogLine(line.message));
        while (lines.size() > 50) lines.pop_front();
    }
    json Snapshot() {
        std::lock_guard lock(_mutex);
        return json{{"warnings", warnings}, {"errors", errors}, {"lines", std::vector<std::string>(lines.begin(), lines.end())}};
    }

private:
    std::mutex _mutex;
    int warnings = 0, errors = 0;
    std::deque<std::string> lines;
};

// A null pointer here means recording was never started, which DumpState tests for. It is returned
// by reference so that StartLogRecording can fill it in.
std::shared_ptr<RecordingSink>& Recorder() {
    static std::shared_ptr<RecordingSink> sink;
    return sink;
}

}  // namespace

void StartLogRecording() {
    // A second call must change nothing: a new sink would replace the one DumpState reads, and the
    // counts and lines gathered so far would be missing from the dump.
    if (Recorder()) return;
    Recorder() = std::make_shared<RecordingSink>();
    engine::Log::AddSink(Recorder());
}

// --- script parsing -------------------------------------------------------------------------

engine::Result<Script> ParseScript(const std::string& text) {
    // The shared reader refuses what the plain parser lets through (a NUL and junk after the value).
    engine::json::ParseResult<engine::json::Value> parsed = engine::json::ParseValue(text);
    // A failed parse and an empty result both become a null JSON value, which is not an object, so
    // the test below refuses them with the same message as a script of the wrong shape.
    json doc = parsed && parsed.value() ? json(*parsed.value()) : json();
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array())
        return engine::Error("the script must be a JSON object with an \"actions\" array");
    Script script;
    // Counts from 0 and serves the error messages only: a fault in the third entry is reported as
    // "action 2".
    int index = 0;
    for (const json& a : doc["actions"]) {
        // Captures index by reference, so the message names the entry being read at the time of
        // the call.
        auto fail = [&](const std::string& why) {
            return engine::Error("action " + std::to_string(index) + ": " + why);
        };
        if (!a.is_object()) return fail("not an object");
        ScriptAction action;
        // Without "at" the action keeps 0 and is due as soon as its turn comes. The entries are
        // not sorted: one with "at" 2 placed after one with "at" 5 runs after it, in the same
        // frame if nothing holds the script.
        if (a.contains("at")) {
            if (!a["at"].is_number() || a["at"].get<double>() < 0) return fail("\"at\" must be seconds >= 0");
            action.at = a["at"].get<double>();
        }
        using K = ScriptAction::Kind;
        // The first key matched in this chain decides the kind, and the other keys of the entry
        // are ignored. An entry with both "tap" and "key" is a tap, and a "timeout" beside it has
        // no effect.
        if (a.contains("tap")) {
            const json& p = a["tap"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return fail("\"tap\" must be [x, y]");
            action.kind = K::Tap;
            action.point = {p[0].get<float>(), p[1].get<float>()};
        } else if (a.contains("tapWorld")) {
            const json& p = a["tapWorld"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return fail("\"tapWorld\" must be [x, y]");
            action.kind = K::TapWorld;
            action.point = {p[0].get<float>(), p[1].get<float>()};
        } else if (a.contains("tapBox")) {
            // A fraction such as 2.5 is refused, and so is 2.0, which JSON reads as a float.
            // Whether the board has a box of that index is found out only when the action runs.
            if (!a["tapBox"].is_number_integer()) return fail("\"tapBox\" must be a box index");
            action.kind = K::TapBox;
            action.box = a["tapBox"].get<int>();
        } else if (a.contains("tapObject")) {
            if (!a["tapObject"].is_string()) return fail("\"tapObject\" must be an object path");
            action.kind = K::TapObject;
            action.argument = a["tapObject"].get<std::string>();
        } else if (a.contains("key")) {
            // A value that is not a string compares unequal to "back", so this one test covers a
            // wrong type as well as a wrong word. "sandboxStore" and "quit" below rely on the same
            // behaviour.
            if (a["key"] != "back") return fail("\"key\" supports only \"back\"");
            action.kind = K::Key;
            action.argument = "back";
        } else if (a.contains("text")) {
            if (!a["text"].is_string()) return fail("\"text\" must be a string");
            action.kind = K::Text;
            action.argument = a["text"].get<std::string>();
        } else if (a.contains("screenshot")) {
            if (!a["screenshot"].is_string()) return fail("\"screenshot\" must be a file name");
            action.kind = K::Screenshot;
            action.argument = a["screenshot"].get<std::string>();
        } else if (a.contains("dump")) {
            if (!a["dump"].is_string()) return fail("\"dump\" must be a file name");
            action.kind = K::Dump;
            action.argument = a["dump"].get<std::string>();
        } else if (a.contains("waitFor") || a.contains("waitForFile")) {
            const bool file = a.contains("waitForFile");
            // The const operator[] needs a key that exists, which the contains calls ensure. If an
            // entry has both keys, "waitForFile" wins.
            const json& target = a[file ? "waitForFile" : "waitFor"];
            if (!target.is_string()) return fail(file ? "\"waitForFile\" must be a file path" : "\"waitFor\" must be an object path");
            action.kind = file ? K::WaitForFile : K::WaitFor;
            action.argument = target.get<std::string>();
            if (a.contains("timeout")) {
                // Zero is refused, so a wait is never given up on the frame it begins. Without the
                // key the default in ScriptAction applies.
                if (!a["timeout"].is_number() || a["timeout"].get<double>() <= 0) return fail("\"timeout\" must be seconds > 0");
                action.timeout = a["timeout"].get<double>();
            }
        } else if (a.contains("sandboxStore")) {
            const json& control = a["sandboxStore"];
            if (control != "settle" && control != "disconnect" && control != "clear")
                return fail("\"sandboxStore\" must be \"settle\", \"disconnect\" or \"clear\"");
            action.kind = K::SandboxStore;
            action.argument = control.get<std::string>();
        } else if (a.contains("quit")) {
            if (a["quit"] != true) return fail("\"quit\" must be true");
            action.kind = K::Quit;
        } else {
            return fail("no known action (tap, tapBox, tapObject, key, text, screenshot, dump, sandboxStore, waitFor, waitForFile, quit)");
        }
        script.actions.push_back(std::move(action));
        ++index;
    }
    return script;
}

// --- running --------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, AutomationContext context)
    : _script(std::move(script)), _context(std::move(context)) {}

// Script time is the game's time less the time spent holding at waitFor actions, so the
// actions after a wait keep their distances from it however long the wait took. A wait is for
// something outside the frame loop (the server, the test harness), so its time-out is counted
// in real seconds: headless frames pass game time far faster than that.
void ScriptRunner::RunDue() {
    // Read once, so every action handled in this call is judged by the same instant, however long
    // the earlier ones took to run.
    const double clock = _context.app->time().realtimeSinceStartup();
    while (_next < _script.actions.size()) {
        const ScriptAction& action = _script.actions[_next];
        // The small tolerance absorbs rounding: ten frames of 0.1 s can add up to
        // 0.9999999999999999, and an action at 1.0 should still run on that frame. Returning here
        // also holds back the later actions, whatever their own times, which keeps file order.
        if (action.at > clock - _held + 1e-9) return;
        if (action.kind == ScriptAction::Kind::WaitFor || action.kind == ScriptAction::Kind::WaitForFile) {
            const auto now = std::chrono::steady_clock::now();
            // Set on the first frame of a wait and left alone on the following ones, so both
            // durations below are measured from the beginning of the wait.
            if (!_waitingSince) _waitingSince = Waiting{clock, now};
            // With an error code, exists returns false on a file system error instead of throwing,
            // so a path that cannot be examined counts as not there yet.
            std::error_code ignored;
            const bool found = action.kind == ScriptAction::Kind::WaitFor
                                   ? engine::GameObject::Find(action.argument) != nullptr
                                   : std::filesystem::exists(action.argument, ignored);
            const double waited = std::chrono::duration<double>(now - _waitingSince->real).count();
            // The target is looked for before the time-out is weighed, so one that appears on the
            // very last frame still counts as found. On a time-out the script goes on with the
            // next action.
            if (!found && waited < action.timeout) return;
            if (!found)
                engine::Log::Warning("Script: waitFor {0} gave up after {1} seconds.", action.argument, action.timeout);
            // Takes the wait out of script time. If a wait starts at clock 2 and ends at clock 7,
            // _held grows by 5, and an action with "at" 3 becomes due at clock 8, one second after
            // the wait ended.
            _held += clock - _waitingSince->game;
            // The next wait needs its own start; otherwise it would inherit this one's and could
            // time out at once.
            _waitingSince.reset();
            ++_next;
            continue;
        }
        // The loop then tries the next action, so several can run in one call without a frame
        // stepped between them.
        Run(_script.actions[_next++]);
    }
}

std::optional<engine::Vec2> ObjectScreenCenter(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    if (!go) return std::nullopt;
    // A collider is preferred to a rectangle, and an object that has one but no main camera gives
    // nothing rather than falling back to the rectangle.
    if (auto* collider = go->GetComponent<engine::BoxCollider2D>()) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        engine::Vec3 p = camera->WorldToScreenPoint(collider->bounds().center);
        return engine::Vec2{p.x, p.y};
    }
    // Null for an object with a plain transform, which has no rectangle to measure.
    auto* rect = dynamic_cast<engine::RectTransform*>(&go->transform());
    auto* canvas = go->GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    // Has to come before the corners are read, so that they reflect the current layout.
    engine::Canvas::ForceUpdateCanvases();
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their average is the centre even if the
    // rectangle is rotated: (100, 50) and (300, 90) give (200, 70).
    engine::Vec3 center = (corners[0] + corners[2]) * 0.5f;
    return canvas->rootCanvas().WorldToScreen(center);
}

namespace {

// Uses the collider's centre when the box has one, since it can differ from the transform's
// position, which is the fallback. Empty if there is no box at that index.
std::optional<engine::Vec3> BoxWorldCenter(int index) {
    KelvadoPuzzle::BlockController* box = KelvadoPuzzle::GameManager::BoxAt(index);
    if (!box) return std::nullopt;
    if (engine::BoxCollider2D* collider = box->Collider()) return collider->bounds().center;
    return box->transform().position();
}

// The sandbox store's controls: settle pending purchases, drop the store connection, forget
// owned purchases. Development-host builds only.
void RunSandboxControl([[maybe_unused]] engine::App& app, [[maybe_unused]] const std::string& control) {
#if KELVADO_DEV_HOST
    auto* store = app.GetService<Kelvado::Desktop::SandboxStore>();
    if (!store) {
        engine::Log::Warning("Automation: sandboxStore: there is no sandbox store.");
        return;
    }
    // ParseScript lets only these three words through, so there is no branch for others.
    if (control == "settle") store->SettlePendingPurchases();
    else if (control == "disconnect") store->Disconnect();
    else if (control == "clear") store->ClearPurchases();
#else
    // The action parses in every build, so a script that contains it still plays here and leaves
    // only this warning.
    engine::Log::Warning("Automation: sandboxStore: this build has no sandbox store.");
#endif
}

}  // namespace

// Performs one action at once and reports no result to RunDue: a target not found or a file not
// written is logged and the script continues. The context's app pointer must be set, as it is
// dereferenced without a test.
void ScriptRunner::Run(const ScriptAction& action) {
    engine::App& app = *_context.app;
    engine::Input& input = engine::Input::For(app);
    using K = ScriptAction::Kind;
    switch (action.kind) {
        // This point counts from the top-left corner, while the other taps pass a bottom-left
        // screen point from a camera or canvas, hence the different injection call.
        case K::Tap: input.InjectTapAtPixel(action.point); break;
        case K::TapWorld: {
            engine::Camera* camera = engine::Camera::main();
            if (!camera) {
                engine::Log::Warning("Automation: tapWorld: there is no camera to look through.");
                break;
            }
            // Script points have only x and y, so the world point is taken on the plane z = 0.
            engine::Vec3 p = camera->WorldToScreenPoint({action.point.x, action.point.y, 0});
            input.InjectTap({p.x, p.y});
            break;
        }
        case K::TapBox: {
            auto world = BoxWorldCenter(action.box);
            engine::Camera* camera = engine::Camera::main();
            if (!world || !camera) {
                engine::Log::Warning("Automation: tapBox {0}: there is no such box on the board.", action.box);
                break;
            }
            engine::Vec3 p = camera->WorldToScreenPoint(*world);
            input.InjectTap({p.x, p.y});
            break;
        }
        case K::TapObject:
            // The position is worked out now, so a moving object is tapped where it stands on this
            // frame.
            if (auto p = ObjectScreenCenter(action.argument)) input.InjectTap(*p);
            else engine::Log::Warning("Automation: tapObject: no active object with a rectangle or collider at '{0}'.",
                                      action.argument);
            break;
        case K::Key: input.InjectKey(engine::KeyCode::Back); break;
        case K::Text: input.InjectText(action.argument); break;
        case K::Screenshot:
            // The callback is optional. Calling an empty std::function would throw, so without one
            // the action does nothing.
            if (_context.screenshot) {
                engine::Status written = _context.screenshot(action.argument);
                if (!written) {
                    engine::Log::Error("Automation: screenshot {0} failed: {1}", action.argument,
                                       written.error());
                }
            }
            break;
        case K::Dump:
            if (engine::Status written = WriteStateDump(app, action.argument); !written)
                engine::Log::Error("Automation: dump {0} failed: {1}", action.argument, written.error());
            break;
        case K::WaitFor:
        case K::WaitForFile: break;  // held by RunDue
        case K::SandboxStore: RunSandboxControl(app, action.argument); break;
        // RunDue does not stop at a quit: actions after it that are already due still run in the
        // same call.
        case K::Quit: app.RequestQuit(); break;
    }
}

// --- state dump -----------------------------------------------------------------------------

namespace {

json PrefsJson(engine::App& app) {
    json out = json::object();
    auto* prefs = app.GetService<engine::Prefs>();
    // Without the service the dump still has a "prefs" object, only an empty one.
    if (!prefs) return out;
    for (const engine::PrefEntry& entry : prefs->Entries())
        std::visit(
            [&](const auto& v) {
                // Stored credentials (session and purchase tokens) never leave the game whole.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out[entry.key] = Kelvado::OnlineSdk::LogRedaction::RedactLogLine(v);
                else out[entry.key] = v;
            },
            entry.value);
    return out;
}

// Where the online start-up stands and who is signed in (never the token itself).
json OnlineJson() {
    using Kelvado::OnlineSdk::GoogleSdkBootstrapFlow;
    // These defaults form the full set of keys and are returned as they stand when there is no
    // flow, so a reader of the dump finds the same fields either way.
    json out = {{"bootstrap", "None"}, {"completed", false}, {"blocked", false}, {"signInScreenShown", false},
                {"accountChooserShown", engine::GameObject::Find("DevAccountChooser") != nullptr},
                {"signedIn", false}, {"userId", ""}};
    GoogleSdkBootstrapFlow* flow = GoogleSdkBootstrapFlow::Instance();
    if (!flow) return out;
    // Read once, so that "bootstrap" and "blocked" describe the same state.
    const Kelvado::OnlineSdk::BootstrapState state = flow->State();
    out["bootstrap"] = Kelvado::OnlineSdk::ToString(state);
    out["completed"] = flow->IsBootstrapCompleted();
    out["blocked"] = state == Kelvado::OnlineSdk::BootstrapState::Blocked;
    Kelvado::OnlineSdk::LoginGateway* gateway = Kelvado::OnlineSdk::LoginGateway::Instance();
    out["signInScreenShown"] = gateway && gateway->IsVisible();
    if (const Kelvado::OnlineSdk::JwtSession* session = flow->GetJwtSession()) {
        out["signedIn"] = session->HasValidToken();
        out["userId"] = session->UserId;
    }
    return out;
}

// Climbs from the object to the root and puts each parent's name in front: C, then B/C, then
// A/B/C.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

json ButtonsJson(engine::App& app) {
    json out = json::array();
    app.ForEachObject([&](engine::GameObject& go) {
        // An object about to be destroyed is left out, whereas an inactive button is listed with
        // "active" false.
        if (go.IsDestroyPending()) return false;
        if (auto* button = go.GetComponent<engine::Button>())
            out.push_back({{"path", PathOf(go)}, {"active", go.activeInHierarchy()}, {"interactable", button->IsInteractable()}});
        return false;
    });
    return out;
}

json BoardJson() {
    json boxes = json::array();
    for (const auto& ref : KelvadoPuzzle::GameManager::BlockControllers) {
        KelvadoPuzzle::BlockController* box = ref.Get();
        // References whose box is gone are skipped, so the boxes after them move up in the array.
        if (!box) continue;
        const KelvadoPuzzle::BoxState& state = box->Data().State();
        // Built to the same length as the colours, because hiddenBlocks may be shorter and a
        // missing flag counts as visible: four colours with flags {1, 0} give true, false, false,
        // false.
        std::vector<bool> hidden;
        for (std::size_t i = 0; i < state.blockColorsIndex.size(); ++i)
            hidden.push_back(i < state.hiddenBlocks.size() && state.hiddenBlocks[i] != 0);
        boxes.push_back({{"colors", state.blockColorsIndex},
                         {"hidden", hidden},
                         {"limit", state.blockLimit},
                         {"locked", state.isLocked},
                         {"busy", box->IsBusy()}});
    }
    json counts = json::object();
    // The map can be absent, which leaves an empty object. JSON keys are strings, so the colour
    // numbers come out in text order, with "10" before "2".
    if (auto map = KelvadoPuzzle::LevelManager::ColorIndexWithCount)
        for (const auto& [color, count] : *map) counts[std::to_string(color)] = count;
    return json{{"boxes", boxes}, {"colorCounts", counts}};
}

}  // namespace

json DumpState(engine::App& app) {
    json state;
    state["frame"] = app.time().frameCount();
    state["time"] = app.time().realtimeSinceStartup();
    // Taking off the epoch first turns the clock's ticks into ticks since 1970; dividing by the
    // ticks in one millisecond then gives Unix milliseconds.
    state["wallClockMs"] = (app.wallClock().UtcNowTicks() - engine::kUnixEpochTicks) / (engine::kTicksPerSecond / 1000);
    state["scene"] = app.HasActiveScene() ? app.GetActiveScene().name() : std::string();
    state["gameMode"] = KelvadoPuzzle::ToString(KelvadoPuzzle::GameManager::GetGameMode());
    state["prefs"] = PrefsJson(app);
    state["board"] = BoardJson();
    json pages = json::array();
    for (KelvadoPuzzle::UIPage* page : KelvadoPuzzle::UIController::Pages())
        if (page->IsPageDisplayed()) pages.push_back(page->gameObject().name());
    state["pages"] = pages;
    state["history"] = KelvadoPuzzle::BackHandler::Names();
    state["buttons"] = ButtonsJson(app);
    state["online"] = OnlineJson();
    // If recording was never started the section keeps its shape with zeros, which then say
    // nothing about what was logged.
    state["log"] = Recorder() ? Recorder()->Snapshot() : json{{"warnings", 0}, {"errors", 0}, {"lines", json::array()}};
    return state;
}

// The dump copies text from outside the program (file contents quoted in log lines, paths,
// stored preferences) that need not be UTF-8: invalid bytes are written as U+FFFD. Whatever
// goes wrong, the dump fails alone and the game runs on.
engine::Status WriteStateDump(engine::App& app, const std::string& path) {
    std::string text;
    // The text is finished before the file is opened, so a dump that cannot be built leaves an
    // existing file at that path untouched.
    try {
        text = DumpState(app).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        return engine::Error(std::string("cannot build the dump: ") + e.what());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return engine::Error("cannot open the file for writing");
    out << text;
    // Closing flushes the buffered text, so a failure such as a full disk may show only here. The
    // stream must be tested after it.
    out.close();
    return out ? engine::Ok() : engine::Error("write failed");
}

}  // namespace kelvado_app
