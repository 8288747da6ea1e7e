/*
 * Splits a command line into a command, file names, options with values and flags, and hands them
 * to one function per command. RunLevelTool parses once, answers help and parse errors itself, and
 * then dispatches; the commands share nothing but the read-only Args and the two streams. A
 * command refuses options it does not know before it touches a file, and then loads its input and
 * passes the real work to the solver, generator, validator or script maker. Generated level lists
 * and scripts are written to the output stream as the last step, so a run that fails earlier
 * leaves a redirected file empty.
 */
#include "tools/levels/core/LevelTool.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "src/puzzle/data/LevelBounds.h"
#include "src/puzzle/data/LevelGoals.h"
#include "tools/levels/core/EditorScene.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelGenerator.h"
#include "tools/levels/core/LevelSkins.h"
#include "tools/levels/core/LevelSet.h"
#include "tools/levels/core/LevelValidator.h"
#include "tools/levels/core/ReplayScript.h"
#include "tools/levels/core/SearchState.h"

namespace KelvadoLevels {
namespace {

// A raw string, so line breaks and indentation are printed exactly as typed here. The option names
// are repeated in kFlags and in the list each command gives to UnknownOptions, and the default
// numbers sit in the commands or their option types; a change in one place has to be made in the
// others by hand.
constexpr const char* kUsage = R"(Usage:
  kelvado-levels solve FILE [--level N] [--fast] [--states N] [--no-move-limit]
      Solves the levels of a level list and prints each solution as [[source,target],...].
      Default: the fewest moves (breadth first); --fast finds a near-shortest one quickly.
      --states caps the boards searched per level (default 2000000): a capped search proves
      nothing. --no-move-limit ignores the levels' move budgets.
  kelvado-levels generate [--count N] [--seed S] [--hand-made FILE] [--solutions OUT]
                          [--milestones FILE] [--palette-size N] > levels.json
      Writes a level list that follows the difficulty curve, keeping the hand-made levels of
      FILE where they fit, with the solutions written to OUT. Colours are drawn from the
      first N palette colours (default 8, all of the game's palette 0); the curve climbs to
      eight colours, and a smaller N caps it.
  kelvado-levels generate --boxes B --capacity C --colors K [--empty E] [--hidden H]
                          [--locks L] [--lock-objectives O] [--count N] [--seed S]
                          [--solutions OUT] > levels.json
      Writes N proven levels with fixed parameters (spare room is B x C - 3 x K cells).
  kelvado-levels validate FILE [--solutions FILE] [--milestones FILE] [--palette FILE]
                          [--states N] [--no-prove]
      Checks every rule of form and content and proves each level winnable with a move of
      its budget to spare. The solutions beside FILE (NAME.solutions.json), the milestones in
      ../Data/LevelMilestones.json and the palette in ../Data/ColorPalettes.json are used
      when present; the milestones must agree with the game's own challenge and booster
      databases (../Data/ChallengeTutorialDatabase.json, ../Data/Boosters.json) when those
      are there, since the game starts its tutorials where they say.
  kelvado-levels replay-script FILE [--levels N] [--dump-prefix P] [--milestones FILE]
                               [--move-interval-ms MS] > script.json
      Writes a game automation script that plays the stored solutions of levels 1..N
      (default all) in one run, dumping the state of each won level to P<N>.json and
      claiming the boosters the home screen offers on their unlock levels (from the
      milestones, by default ../Data/LevelMilestones.json) and closing the new-background
      popups of ../Data/BackgroundSkins.json when present. With --move-interval-ms each
      move starts MS milliseconds after the one before (or later when its animations need it).
  kelvado-levels editor-roundtrip FILE [--out OUT]
      Lays every level out as a level editing scene and writes it back (to OUT when given),
      reporting any level whose record changed on the way.
  kelvado-levels --help
Exit status: 0 success, 1 a level failed or was not proven, 2 bad usage or input.
)";

// The command line after parsing. Names in `options` and `flags` keep their leading dashes, so
// lookups have to pass "--level" and not "level". A non-empty `error` means that the parse failed,
// and RunLevelTool then runs no command.
struct Args {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::vector<std::string> flags;
    std::string error;

    bool Flag(const std::string& name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }
    // Empty when the option was not given, which callers rely on to tell "use the default" from a
    // value. The text comes back unchecked; numbers go through NumberOption.
    std::optional<std::string> Option(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// The options that stand alone. ParseArgs takes the next word as the value of a dashed name that
// is not listed here, so a new flag has to be added or it would swallow the file name after it.
const std::vector<std::string> kFlags = {"--fast", "--no-move-limit", "--no-prove", "--help"};

// Sorts the words in one pass without knowing which command they belong to. Flags and options may
// stand before or after the command: "--fast solve a.json" gives the command "solve", the
// positional "a.json" and the flag "--fast". Names that no command knows still land in `options`
// and are refused later by UnknownOptions.
Args ParseArgs(const std::vector<std::string>& raw) {
    Args args;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& a = raw[i];
        if (a.rfind("--", 0) == 0) {
            if (std::find(kFlags.begin(), kFlags.end(), a) != kFlags.end()) {
                args.flags.push_back(a);
            } else if (i + 1 < raw.size()) {
                // The increment steps over the value so that it is not read again as a command or
                // file name. The value is taken whatever it looks like: "--seed --fast" stores the
                // text "--fast", which NumberOption then rejects. When an option is repeated, the
                // last value wins.
                args.options[a] = raw[++i];
            } else {
                // Only the last word can get here, since an earlier one has a word after it to
                // serve as its value.
                args.error = a + " needs a value";
            }
        } else if (args.command.empty()) {
            args.command = a;
        } else {
            args.positional.push_back(a);
        }
    }
    return args;
}

// A whole number within [low, high] or an error naming the option.
template <class T>
bool NumberOption(const Args& args, const std::string& name, T& value, T low, T high, std::ostream& err) {
    // An option that was not given is a success and leaves `value` alone, so callers put the
    // default in `value` before the call.
    auto text = args.Option(name);
    if (!text) return true;
    T parsed{};
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), parsed);
    // The whole text has to be the number. "12x" parses as 12 but stops before the end and is
    // refused, as are an empty text, a leading space or plus sign, and a number too large for T,
    // which from_chars reports in `ec`. `value` is written only after all these tests, so a
    // refused option never leaves a half-made setting.
    if (ec != std::errc() || end != text->data() + text->size() || parsed < low || parsed > high) {
        err << "kelvado-levels: " << name << " must be a whole number from " << low << " to " << high << ", not \"" << *text << "\"\n";
        return false;
    }
    value = parsed;
    return true;
}

// Writes the moves in the array form the usage text promises: (0,1) and (2,1) become
// [[0,1],[2,1]], and no moves become []. The comma goes before each entry but the first, so none
// trails at the end.
std::string MovesText(const std::vector<BoxMove>& moves) {
    std::string text = "[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        text += (i ? ",[" : "[") + std::to_string(moves[i].first) + "," + std::to_string(moves[i].second) + "]";
    }
    return text + "]";
}

// Returns true when the command must stop, after naming the first unknown option in the map's
// alphabetical order. It looks only at options that carry a value; flags are kept apart and are
// already limited to kFlags by the parser.
bool UnknownOptions(const Args& args, const std::vector<std::string>& known, std::ostream& err) {
    for (const auto& [name, value] : args.options) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            err << "kelvado-levels " << args.command << ": unknown option " << name << "\n" << kUsage;
            return true;
        }
    }
    return false;
}

// Palette 0's colour count from the game's palette asset.
std::optional<int> PaletteSize(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path);
    if (!text.ok()) {
        error = text.error();
        return std::nullopt;
    }
    std::optional<int> colours = KelvadoPuzzle::PaletteColours(text.value());
    if (!colours) error = path + ": no palette with paletteID 0";
    return colours;
}

// Runs the solver on each level of the list, or on the one that --level names. A level that fails
// sets the exit status to 1 and the loop goes on, so one bad level does not hide the results of
// those after it.
int Solve(const Args& args, std::ostream& out, std::ostream& err) {
    if (UnknownOptions(args, {"--level", "--states"}, err)) return 2;
    if (args.positional.size() != 1) {
        err << "kelvado-levels solve: give one level list\n" << kUsage;
        return 2;
    }
    auto levels = LoadLevelList(args.positional[0]);
    if (!levels.ok()) {
        err << "kelvado-levels: " << levels.error() << "\n";
        return 2;
    }
    // 0 stands for every level. The lower bound of 1 on --level keeps a user from typing that
    // value.
    int only = 0;
    SolverOptions options;
    if (!NumberOption(args, "--level", only, 1, 1'000'000, err)) return 2;
    // The type is spelled out because the bounds are plain int literals; with a std::size_t value
    // beside them the compiler could not deduce a single T.
    if (!NumberOption<std::size_t>(args, "--states", options.stateBudget, 1, 1'000'000'000, err)) return 2;
    options.mode = args.Flag("--fast") ? SearchMode::Fast : SearchMode::Shortest;
    // Setting 0 is different from leaving the limit empty: 0 lifts the limit, while empty makes
    // the solver follow the move budget held in the board's counters.
    if (args.Flag("--no-move-limit")) options.moveLimit = 0;
    int status = 0;
    bool found = false;
    for (const auto& level : levels.value()) {
        if (only && level.levelIndex != only) continue;
        found = true;
        auto board = KelvadoPuzzle::BoardFromLevel(level);
        // Solve requires a board the solver can take, so this test has to come first. The reason
        // is printed as that level's result.
        std::string cannot = SolverCannotTake(board);
        if (!cannot.empty()) {
            out << "level " << level.levelIndex << ": cannot be solved: " << cannot << "\n";
            status = 1;
            continue;
        }
        err << "solving level " << level.levelIndex << "...\n";
        // The qualified name picks the solver's function and not the command of the same name in
        // this unnamed namespace.
        SolveResult result = KelvadoLevels::Solve(board, options);
        out << "level " << level.levelIndex << ": " << ToString(result.status);
        if (result.Solved()) {
            out << " in " << result.moves.size() << " moves" << (result.shortest ? " (fewest)" : "") << " " << MovesText(result.moves);
        } else {
            // Covers both a level proven unsolvable and a search that ran out of boards; the
            // status text printed just before tells them apart.
            status = 1;
        }
        out << " (boards " << result.statesStored << ")\n";
    }
    if (!found) {
        err << "kelvado-levels solve: no level " << only << " in " << args.positional[0] << "\n";
        return 2;
    }
    return status;
}

// Has two ways to fill `levels` and `solutions`: levels with fixed parameters, or a whole set that
// follows the difficulty curve. Both meet again at the end, where the solutions file and the list
// are written the same way.
int Generate(const Args& args, std::ostream& out, std::ostream& err) {
    if (UnknownOptions(args, {"--count", "--seed", "--hand-made", "--solutions", "--milestones", "--palette-size", "--boxes", "--capacity",
                              "--colors", "--empty", "--hidden", "--locks", "--lock-objectives"},
                       err)) {
        return 2;
    }
    if (!args.positional.empty()) {
        err << "kelvado-levels generate: unexpected argument " << args.positional[0] << "\n" << kUsage;
        return 2;
    }
    int count = 150;
    std::uint64_t seed = 2026;
    if (!NumberOption(args, "--count", count, 1, 10'000, err)) return 2;
    if (!NumberOption<std::uint64_t>(args, "--seed", seed, 0, UINT64_MAX, err)) return 2;

    std::vector<KelvadoPuzzle::AllItems> levels;
    std::vector<LevelSolution> solutions;
    // One of these three options is enough to choose fixed parameters; those not given keep the
    // defaults of LevelParams. The other shape options, such as --hidden or --locks, do not choose
    // this branch by themselves.
    if (args.Option("--boxes") || args.Option("--capacity") || args.Option("--colors")) {
        GenerateRequest request;
        request.count = count;
        request.seed = seed;
        LevelParams& p = request.params;
        if (!NumberOption(args, "--boxes", p.boxes, 2, 10, err) || !NumberOption(args, "--capacity", p.capacity, 3, 6, err) ||
            !NumberOption(args, "--colors", p.colors, 1, 8, err) || !NumberOption(args, "--empty", p.emptyBoxes, 0, 10, err) ||
            !NumberOption(args, "--hidden", p.hidden, 0, 60, err) || !NumberOption(args, "--locks", p.locks, 0, 10, err) ||
            !NumberOption(args, "--lock-objectives", p.lockObjectives, 1, 3, err)) {
            return 2;
        }
        // The ranges above test each number alone, but the numbers also have to fit together. For
        // example, 2 boxes of capacity 3 with 8 colours pass every range, yet they offer 6 cells
        // for 24 blocks.
        std::string bad = CheckParams(p);
        if (!bad.empty()) {
            err << "kelvado-levels generate: " << bad << "\n";
            return 2;
        }
        GenerateResult result = GenerateLevels(request);
        if (!result.error.empty()) {
            err << "kelvado-levels generate: " << result.error << "\n";
            return 1;
        }
        err << "generated " << result.levels.size() << " levels from " << result.attempts << " candidates (" << result.rejectedUnproven
            << " not winnable or not proven, " << result.rejectedDuplicate << " duplicates)\n";
        for (auto& rated : result.levels) {
            // The solution entry is built before the level is moved into the list, because
            // `rated.level` should not be read after the move.
            solutions.push_back({rated.level.levelIndex, rated.solution});
            levels.push_back(std::move(rated.level));
        }
    } else {
        LevelSetRequest request;
        request.count = count;
        request.seed = seed;
        if (auto path = args.Option("--hand-made")) {
            auto handMade = LoadLevelList(*path);
            if (!handMade.ok()) {
                err << "kelvado-levels: " << handMade.error() << "\n";
                return 2;
            }
            request.handMade = std::move(handMade.value());
        }
        if (auto path = args.Option("--milestones")) {
            auto milestones = LoadMilestones(*path);
            if (!milestones.ok()) {
                err << "kelvado-levels: " << milestones.error() << "\n";
                return 2;
            }
            request.milestones = milestones.value();
        }
        // The upper bound is the largest colour the solver's state encoding accepts, so a set
        // cannot be asked for with colours that its own proofs could not handle.
        if (!NumberOption(args, "--palette-size", request.paletteSize, 6, StateCodec::kMaxColor, err)) return 2;
        // The callback holds `err` by reference, which is fine because BuildLevelSet gets the
        // request while this scope is still alive.
        request.progress = [&](int number, int total, const std::string& note) {
            err << "level " << number << "/" << total << ": " << note << "\n";
        };
        LevelSetResult result = BuildLevelSet(request);
        if (!result.error.empty()) {
            err << "kelvado-levels generate: " << result.error << "\n";
            return 1;
        }
        for (const auto& note : result.notes) err << note << "\n";
        levels = std::move(result.levels);
        solutions = std::move(result.solutions);
    }
    if (auto path = args.Option("--solutions")) {
        // The solutions are written before the list. If this file cannot be written, the command
        // ends with 2 and nothing has gone to `out`, so no list appears without the solutions that
        // belong to it.
        engine::Status written = WriteTextFile(*path, SolutionsText(solutions));
        if (!written) {
            err << "kelvado-levels: " << written.error() << "\n";
            return 2;
        }
    }
    out << LevelListText(levels);
    return 0;
}

// Gathers the side files that lie around the level list, turns them into ValidationOptions and
// prints the report. A side file that is used but cannot be read ends the command with 2, before
// any level is checked.
int Validate(const Args& args, std::ostream& out, std::ostream& err) {
    if (UnknownOptions(args, {"--solutions", "--milestones", "--palette", "--states"}, err)) return 2;
    if (args.positional.size() != 1) {
        err << "kelvado-levels validate: give one level list\n" << kUsage;
        return 2;
    }
    const std::string& file = args.positional[0];
    auto levels = LoadLevelList(file);
    if (!levels.ok()) {
        err << "kelvado-levels: " << levels.error() << "\n";
        return 2;
    }
    ValidationOptions options;
    options.prove = !args.Flag("--no-prove");
    if (!NumberOption<std::size_t>(args, "--states", options.stateBudget, 1, 1'000'000'000, err)) return 2;
    // Files named on the command line must be readable; the default ones are used if present.
    auto pick = [&](const std::string& option, const std::string& fallback) -> std::optional<std::string> {
        if (auto given = args.Option(option)) return given;
        if (std::filesystem::exists(fallback)) return fallback;
        return std::nullopt;
    };
    if (auto path = pick("--milestones", MilestonesPathFor(file))) {
        auto milestones = LoadMilestones(*path);
        if (!milestones.ok()) {
            err << "kelvado-levels: " << milestones.error() << "\n";
            return 2;
        }
        options.milestones = milestones.value();
    }
    // Has three outcomes: no result leaves gameMilestones empty and the comparison is skipped, a
    // result with an error stops the command, and a loaded value is compared with the milestones.
    if (auto game = LoadGameMilestonesFor(file)) {
        if (!game->ok()) {
            err << "kelvado-levels: " << game->error() << "\n";
            return 2;
        }
        options.gameMilestones = game->value();
    }
    if (auto path = pick("--palette", DataPathFor(file, "ColorPalettes.json"))) {
        std::string error;
        auto size = PaletteSize(*path, error);
        if (!size) {
            err << "kelvado-levels: " << error << "\n";
            return 2;
        }
        options.paletteSize = *size;
    }
    if (auto path = pick("--solutions", SolutionsPathFor(file))) {
        auto solutions = LoadSolutions(*path);
        if (!solutions.ok()) {
            err << "kelvado-levels: " << solutions.error() << "\n";
            return 2;
        }
        options.solutions = std::move(solutions.value());
        // Once a solutions file is in use, a level without an entry in it is an error. Without
        // such a file each level is proven by search alone. Under --no-prove the stored solutions
        // are loaded but not played.
        options.requireSolutions = true;
    }
    options.progress = [&](int levelIndex, int total) {
        // Keeps the progress short: a list of 60 levels reports at 25, 50 and 60.
        if (levelIndex % 25 == 0 || levelIndex == total) err << "proven " << levelIndex << "/" << total << "\n";
    };
    ValidationReport report = ValidateLevels(levels.value(), options);
    for (const auto& issue : report.issues) {
        out << (issue.severity == Severity::Error ? "error: " : "warning: ");
        // Issue level 0 means that the finding concerns the list as a whole, so no level is named.
        if (issue.levelIndex) out << "level " << issue.levelIndex << ": ";
        out << issue.message << "\n";
    }
    out << levels.value().size() << " levels, " << report.Errors() << " errors";
    if (options.prove) out << ", " << report.levelsProven << " proven winnable";
    out << "\n";
    return report.Ok() ? 0 : 1;
}

// Collects the levels, their stored solutions, the milestones and the skin popups, and leaves the
// script itself to MakeReplayScript. The solutions are required here, unlike in validate, because
// the script plays them and searches for nothing.
int WriteReplayScript(const Args& args, std::ostream& out, std::ostream& err) {
    if (UnknownOptions(args, {"--levels", "--dump-prefix", "--solutions", "--milestones", "--move-interval-ms"}, err))
        return 2;
    if (args.positional.size() != 1) {
        err << "kelvado-levels replay-script: give one level list\n" << kUsage;
        return 2;
    }
    auto levels = LoadLevelList(args.positional[0]);
    if (!levels.ok()) {
        err << "kelvado-levels: " << levels.error() << "\n";
        return 2;
    }
    auto solutions = LoadSolutions(args.Option("--solutions").value_or(SolutionsPathFor(args.positional[0])));
    if (!solutions.ok()) {
        err << "kelvado-levels: " << solutions.error() << "\n";
        return 2;
    }
    // The unlock levels say where the home screen offers boosters to claim.
    LevelMilestones milestones;
    std::string milestonesPath = args.Option("--milestones").value_or(MilestonesPathFor(args.positional[0]));
    // A path given by the user is loaded even if no such file exists, so that a typing error is
    // reported. The default path is skipped quietly when absent, and the milestones then keep
    // their default values.
    if (args.Option("--milestones") || std::filesystem::exists(milestonesPath)) {
        auto loaded = LoadMilestones(milestonesPath);
        if (!loaded.ok()) {
            err << "kelvado-levels: " << loaded.error() << "\n";
            return 2;
        }
        milestones = loaded.value();
    }
    // The default is the whole list, and the list's length is also the upper bound, so the script
    // cannot be asked for levels that are not there.
    int count = static_cast<int>(levels.value().size());
    if (!NumberOption(args, "--levels", count, 1, static_cast<int>(levels.value().size()), err)) return 2;
    int intervalMs = 0;
    if (!NumberOption(args, "--move-interval-ms", intervalMs, 0, 60'000, err)) return 2;
    ReplayTiming timing;
    // The option is in milliseconds and the timing in seconds: 250 becomes 0.25. Dividing by
    // 1000.0 and not 1000 keeps the fraction.
    timing.moveInterval = intervalMs / 1000.0;
    // The skin popups the home screen shows on the way, from the game's skin list when present.
    std::vector<int> skinLevels;
    if (std::string skinsPath = SkinsPathFor(args.positional[0]); std::filesystem::exists(skinsPath)) {
        auto skins = LoadLevelSkins(skinsPath);
        if (!skins.ok()) {
            err << "kelvado-levels: " << skins.error() << "\n";
            return 2;
        }
        skinLevels = AnnouncementLevels(skins.value());
    }
    ReplayScript script = MakeReplayScript(levels.value(), solutions.value(), count, timing,
                                           args.Option("--dump-prefix").value_or("won-"), milestones, 1, skinLevels);
    if (!script.error.empty()) {
        err << "kelvado-levels replay-script: " << script.error << "\n";
        return 1;
    }
    err << "the script runs " << script.endTime << " s of game time\n";
    if (script.pausedAt != 0)
        err << "it stops after the booster tutorial of level " << script.pausedAt
            << ", whose use leaves a board the stored solution does not know\n";
    out << script.text << "\n";
    return 0;
}

int EditorRoundTrip(const Args& args, std::ostream& out, std::ostream& err) {
    if (UnknownOptions(args, {"--out"}, err)) return 2;
    if (args.positional.size() != 1) {
        err << "kelvado-levels editor-roundtrip: give one level list\n" << kUsage;
        return 2;
    }
    return RunEditorRoundTrip(args.positional[0], args.Option("--out"), out, err);
}

}  // namespace

int RunLevelTool(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
    Args args = ParseArgs(raw);
    // Help is tested before the parse error, so "--help" still prints the usage with status 0 when
    // another option lacks its value.
    if (args.Flag("--help") || args.command == "help") {
        out << kUsage;
        return 0;
    }
    if (!args.error.empty()) {
        err << "kelvado-levels: " << args.error << "\n" << kUsage;
        return 2;
    }
    if (args.command == "solve") return Solve(args, out, err);
    if (args.command == "generate") return Generate(args, out, err);
    if (args.command == "validate") return Validate(args, out, err);
    if (args.command == "replay-script") return WriteReplayScript(args, out, err);
    if (args.command == "editor-roundtrip") return EditorRoundTrip(args, out, err);
    err << (args.command.empty() ? std::string("kelvado-levels: give a command") : "kelvado-levels: unknown command " + args.command)
        << "\n" << kUsage;
    return 2;
}

}  // namespace KelvadoLevels
