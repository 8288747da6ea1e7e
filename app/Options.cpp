/*
 * Turns the command line into an Options value and holds the help text. ParseOptions reads the
 * arguments once, left to right, and stops at the first fault, leaving a message in result.error
 * beside the options read so far, so a caller has to check the error before using them. A repeated
 * option that takes a value replaces the earlier one.
 */
#include "app/Options.h"

#include <charconv>

namespace kelvado_app {
namespace {

// Succeeds only if the number takes up the whole text: "12x", an empty string, a leading space or
// "+" and a value too large for T are all refused. After a failure out may still have changed
// ("12x" stores 12), so it must not be used.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// 9999-12-31 23:59:59 UTC, the last second dates can hold.
constexpr long long kLastWallClockSecond = 253'402'300'799;

}  // namespace

// Written by hand and separate from ParseOptions, so a new option has to be added in both places.
std::string UsageText() {
    return "Usage: kelvado-puzzle [options]\n"
           "\n"
           "  --headless          render offscreen: no window, no audio device, no display needed\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-dt S        advance game and real time by S seconds every frame\n"
           "  --data-dir D        keep saves and settings in D (default: $XDG_DATA_HOME/kelvado-puzzle)\n"
           "  --seed N            seed of the game's random source\n"
           "  --wall-clock T      start the game's wall clock at Unix time T (seconds, UTC); it then\n"
           "                      advances with the frames (by S per frame with --fixed-dt)\n"
           "  --script FILE       play the timed actions of FILE (see docs/automation.md)\n"
           "  --screenshot PNG    write a screenshot when the run ends\n"
           "  --dump-state JSON   write the game state when the run ends\n"
           "  --offline           play without the game server: no sign-in, online features off\n"
           "  --ui-demo           show the UI layer's demo scene instead of the game\n"
           "  --sandbox-settle    development builds: the sandbox store settles its pending purchases\n"
           "                      (those bought with \"Buy, pay later\") before the game starts\n"
           "  --help              show this text\n";
}

// The arguments must come without the program's name, which would be refused as an unknown option.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so the loop does not read it as an option. Whatever follows is
        // taken, even another option: "--script --headless" names a script file "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--ui-demo") {
            o.uiDemo = true;
        } else if (a == "--sandbox-settle") {
            o.sandboxSettle = true;
        } else if (a == "--frames") {
            long long n = 0;
            // The break leaves the argument loop; value has already set the error.
            if (!value(v)) break;
            if (!ParseNumber(v, n) || n < 0) { result.error = "--frames needs a whole number >= 0, got '" + v + "'"; break; }
            o.frames = n;
        } else if (a == "--fixed-dt") {
            double s = 0;
            if (!value(v)) break;
            // Written as !(s > 0) because from_chars accepts "nan", for which s <= 0 would be
            // false. Infinity fails the upper bound.
            if (!ParseNumber(v, s) || !(s > 0) || s > 1) { result.error = "--fixed-dt needs seconds in (0, 1], got '" + v + "'"; break; }
            o.fixedDt = s;
        } else if (a == "--seed") {
            unsigned long long n = 0;
            if (!value(v)) break;
            // For an unsigned type from_chars accepts no minus sign, so "-1" is refused without a
            // range test.
            if (!ParseNumber(v, n)) { result.error = "--seed needs a whole number, got '" + v + "'"; break; }
            o.seed = n;
        } else if (a == "--wall-clock") {
            long long t = 0;
            if (!value(v)) break;
            if (!ParseNumber(v, t) || t < 0 || t > kLastWallClockSecond) {
                result.error = "--wall-clock needs Unix seconds from 0 to " + std::to_string(kLastWallClockSecond) +
                               ", got '" + v + "'";
                break;
            }
            o.wallClock = t;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--script") {
            if (!value(o.script)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) break;
        } else {
            result.error = "unknown option '" + a + "'";
            break;
        }
    }
    return result;
}

}  // namespace kelvado_app
