/*
 * Turns stored solutions into a timed JSON script of taps that plays the levels from first to
 * count in one run. MakeReplayScript keeps a running time and applies each move to its own copy of
 * the board, which shows whether the move is legal and how long its clears last. A booster
 * tutorial whose outcome is not yet given ends the script early with a dump. BoardFromDump turns
 * such a dump into a board, and a TutorialReplay with that board and the moves from it lets a
 * later call go on past the tutorial.
 */
#include "tools/levels/core/ReplayScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoLevels {
namespace {

using nlohmann::json;

constexpr const char* kLevelButton = "Canvas/UIController/HomePanel/LevelButton";
constexpr const char* kPlayButton = "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton";
constexpr const char* kContinueButton = "Canvas/UIController/LevelCompletePanel/ContinueButton";
constexpr const char* kClaimButton = "Canvas/UIController/UnlockBoosterPopup/Card/ClaimButton";
constexpr const char* kSkinCloseButton = "Canvas/UIController/SkinUnlockedPopup/Card/CloseButton";
constexpr const char* kIntroBackground = "Canvas/UIController/ChallengeIntroPopup/Background";
constexpr const char* kBoosterButtons = "Canvas/UIController/LevelPanel/BoosterBar/Container/";
constexpr const char* kGuideCard = "Canvas/UIController/BoosterGuidePopUp/Card/";

// The tutorial's pointer and the booster guide come up, the use plays out.
constexpr double kIntroShown = 0.5, kIntroClosed = 0.5;
constexpr double kBoosterPointer = 0.3, kGuideShown = 0.6, kBoosterUsed = 1.0;

// Times on the 0.02 s frame grid, so that the script reads the same on every machine.
double OnGrid(double t) { return std::round(t * 50.0) / 50.0; }

class Actions {
public:
    // Each action is an object with its time and one key that names what to do. Only the written
    // time is rounded, so the caller's running time gathers no rounding error.
    void Add(double at, const char* key, json value) {
        json action = {{"at", OnGrid(at)}};
        action[key] = std::move(value);
        _list.push_back(std::move(action));
    }
    // Moves the list out, so it is called once, as the last step.
    json Done() { return json{{"actions", std::move(_list)}}; }

private:
    // Starts as an array, since a default json value would be null and an empty list would not be
    // written as [].
    json _list = json::array();
};

// The entry for the level (a solution or a tutorial replay), or nullptr.
template <class T>
const T* Find(const std::vector<T>& entries, int levelIndex) {
    for (const T& entry : entries) {
        if (entry.levelIndex == levelIndex) return &entry;
    }
    return nullptr;
}

}  // namespace

// Boosters that share a level count separately, so two unlocks at level 7 give 2 and need two
// claims. An unlock of 0 never counts.
int BoostersUnlockingAt(const LevelMilestones& milestones, int levelIndex) {
    int count = 0;
    for (int unlock : {milestones.undoUnlock, milestones.shuffleUnlock, milestones.recolorUnlock, milestones.addBoxUnlock})
        if (unlock != 0 && unlock == levelIndex) ++count;
    return count;
}

// The order decides when milestones coincide: a challenge intro wins over a booster, and undo over
// shuffle over recolor. The add-box booster has no step here, though BoostersUnlockingAt counts
// its claim page.
TutorialStep TutorialStepAt(const LevelMilestones& m, int level) {
    if (level == m.invisibleBlockIntro || level == m.lockedBlockIntro) return TutorialStep::CloseChallengeIntro;
    if (level == m.undoUnlock) return TutorialStep::UseUndo;
    if (level == m.shuffleUnlock) return TutorialStep::UseShuffle;
    if (level == m.recolorUnlock) return TutorialStep::UseRecolor;
    return TutorialStep::None;
}

// Takes the first unlocked box with at least two different colours, as shuffling a single colour
// would change nothing. Returns the box's own index, or -1 if no box fits.
int ShuffleTarget(const KelvadoPuzzle::BoardState& board) {
    for (const auto& box : board.boxes) {
        std::set<int> colours(box.blockColorsIndex.begin(), box.blockColorsIndex.end());
        if (!box.isLocked && colours.size() >= 2) return box.index;
    }
    return -1;
}

// Starts from the level record and lays the dumped state over it, so whatever the dump does not
// carry keeps its starting value. Boxes are paired by position, not by index. The dump must hold
// prefs, and both boxes and colorCounts under board, because reading a missing key of a const json
// this way is undefined.
KelvadoPuzzle::BoardState BoardFromDump(const KelvadoPuzzle::AllItems& level, const json& dump) {
    KelvadoPuzzle::BoardState board = KelvadoPuzzle::BoardFromLevel(level);
    const json& boxes = dump["board"]["boxes"];
    std::map<int, int> before, after;
    for (std::size_t i = 0; i < board.boxes.size() && i < boxes.size(); ++i) {
        KelvadoPuzzle::BoxState& box = board.boxes[i];
        for (int c : box.blockColorsIndex) ++before[c];
        box.blockColorsIndex.clear();
        box.hiddenBlocks.clear();
        const json& colors = boxes[i]["colors"];
        const json& hidden = boxes[i]["hidden"];
        for (std::size_t k = 0; k < colors.size(); ++k) {
            // A hidden list shorter than the colours leaves the remaining blocks visible.
            box.AddBlockColor(colors[k].get<int>(), k < hidden.size() && hidden[k].get<bool>());
            ++after[colors[k].get<int>()];
        }
        box.isLocked = boxes[i].value("locked", box.isLocked);
        // The blocks were replaced one by one, so the top layers are worked out again from the new
        // stack.
        KelvadoPuzzle::FindNumberOfTopLayers(box);
    }
    // A recolour turned every block of one colour into another: the locks count the new one.
    int gone = -1, grown = -1;
    // With 4 blocks of colour 2 and 4 of colour 5 before, and 8 of colour 5 after, gone becomes 2
    // and grown 5. Equal counts leave both at -1 and the locks untouched.
    for (const auto& [color, count] : before) {
        if (count > 0 && after[color] == 0) gone = color;
    }
    for (const auto& [color, count] : after) {
        if (count > before[color]) grown = color;
    }
    if (gone >= 0 && grown >= 0)
        for (auto& box : board.boxes) box.UpdateLockedObjectivesColor(gone, grown);
    const json& prefs = dump["prefs"];
    // A score missing from prefs keeps the value the level starts with.
    board.counters.blockScore = prefs.value("BlockScore", board.counters.blockScore);
    board.counters.lockScore = prefs.value("LockScore", board.counters.lockScore);
    board.counters.invisibleScore = prefs.value("InvisibleScore", board.counters.invisibleScore);
    board.counters.movesScore = prefs.value("MovesScore", board.counters.movesScore);
    const json& counts = dump["board"]["colorCounts"];
    for (auto& entry : board.colorIndexWithCount) {
        // The dump keys its counts by the colour number written as text.
        auto it = counts.find(std::to_string(entry.objective));
        if (it != counts.end()) entry.count = it->get<int>();
    }
    return board;
}

// On an error the script comes back without text, even if earlier levels went well. If first is
// greater than count, it holds only the quit.
ReplayScript MakeReplayScript(const std::vector<KelvadoPuzzle::AllItems>& levels, const std::vector<LevelSolution>& solutions,
                              int count, const ReplayTiming& timing, const std::string& dumpPrefix,
                              const LevelMilestones& milestones, int first, const std::vector<int>& skinLevels,
                              const std::vector<TutorialReplay>& afterTutorials) {
    ReplayScript script;
    Actions actions;
    double t = timing.startUp;
    for (int n = first; n <= count; ++n) {
        auto level = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.levelIndex == n; });
        const LevelSolution* solution = Find(solutions, n);
        if (level == levels.end() || !solution || solution->moves.empty()) {
            script.error = "level " + std::to_string(n) + " has no level record or no stored solution";
            return script;
        }
        actions.Add(t, "tapObject", kLevelButton);
        t += timing.previewOpen;
        actions.Add(t, "tapObject", kPlayButton);
        t += timing.boardEnter;
        KelvadoPuzzle::BoardState board = KelvadoPuzzle::BoardFromLevel(*level);
        const std::vector<BoxMove>* moveList = &solution->moves;
        // The boosters of a level are claimed on arriving home before it, so a run that starts
        // on the level has not got them; it meets that level's challenge intro, though.
        TutorialStep step = TutorialStepAt(milestones, n);
        if (step != TutorialStep::None && step != TutorialStep::CloseChallengeIntro && n == first) step = TutorialStep::None;
        if (step == TutorialStep::CloseChallengeIntro) {
            t += kIntroShown;
            actions.Add(t, "tapObject", kIntroBackground);
            t += kIntroClosed;
        } else if (step != TutorialStep::None) {
            const char* button = step == TutorialStep::UseUndo ? "UndoBooster/Background"
                                 : step == TutorialStep::UseShuffle ? "ShuffleBooster/Background"
                                                                    : "RecolorBooster/Background";
            t += kBoosterPointer;
            actions.Add(t, "tapObject", std::string(kBoosterButtons) + button);
            t += kGuideShown;
            if (step == TutorialStep::UseShuffle) {
                // The board is still the untouched start board here, which is the one the tutorial
                // shows when the tap comes.
                int target = ShuffleTarget(board);
                if (target < 0) {
                    script.error = "level " + std::to_string(n) + " has no box the shuffle tutorial can shuffle";
                    return script;
                }
                actions.Add(t, "tapBox", target);
            } else {
                actions.Add(t, "tapObject", std::string(kGuideCard) + (step == TutorialStep::UseUndo ? "UndoButton" : "RecolorButton"));
            }
            t += kBoosterUsed;
            const TutorialReplay* replay = Find(afterTutorials, n);
            // Without a replay the board after the booster is unknown to this code, so the run
            // stops at a dump of it and pausedAt names the level.
            if (!replay) {
                actions.Add(t, "dump", dumpPrefix + "tutorial-" + std::to_string(n) + ".json");
                // Two frames of the 0.02 s grid keep the quit behind the dump.
                t += 0.04;
                actions.Add(t, "quit", true);
                script.pausedAt = n;
                script.endTime = OnGrid(t);
                script.text = actions.Done().dump();
                return script;
            }
            // The booster has changed the board, so the moves come from the replay and start from
            // its board; the stored solution no longer applies.
            board = replay->board;
            moveList = &replay->moves;
        }
        const auto& moves = *moveList;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            // Applying the move also advances the board, so each later move is checked against the
            // state it will really meet.
            auto outcome = board.ApplyMove(moves[i].first, moves[i].second);
            if (!outcome.Applied()) {
                script.error = "level " + std::to_string(n) + ": move " + std::to_string(i + 1) + " is refused";
                return script;
            }
            actions.Add(t, "tapBox", moves[i].first);
            actions.Add(t + timing.selectToTarget, "tapBox", moves[i].second);
            int rounds = 0;
            // Cascades count from 0, so groups with cascades 0, 0 and 1 make 2 rounds; groups of
            // the same round add no time.
            for (const auto& group : outcome.clearedGroups) rounds = std::max(rounds, group.cascade + 1);
            // Measured from the first tap of this move to the first tap of the next, hence the
            // inclusion of selectToTarget.
            double gap = timing.selectToTarget + timing.plainMove + timing.perClear * rounds;
            // The next move has to wait longer if it takes from or drops on the box that has just
            // received blocks.
            bool nextUsesTarget = i + 1 < moves.size() &&
                                  (moves[i + 1].first == moves[i].second || moves[i + 1].second == moves[i].second);
            if (nextUsesTarget) gap += timing.busyTarget;
            t += std::max(gap, timing.moveInterval);
        }
        t += timing.winToPanel;
        actions.Add(t, "dump", dumpPrefix + std::to_string(n) + ".json");
        t += 0.04;
        actions.Add(t, "tapObject", kContinueButton);
        // Popups on the way home belong to the level that comes next, hence n + 1, even after the
        // last level played.
        const bool skin = std::find(skinLevels.begin(), skinLevels.end(), n + 1) != skinLevels.end();
        const int pages = BoostersUnlockingAt(milestones, n + 1);
        if (skin || pages > 0) t += timing.continueToUnlockPopup;
        // The skin's popup comes first, once the coins are in; the booster offer follows it.
        if (skin) actions.Add(t, "tapObject", kSkinCloseButton);
        if (pages > 0) {
            if (skin) t += timing.claimToNextPage;
            // The first page needs no wait of its own, as the pause before it is already added.
            // With a skin and two pages, claimToNextPage passes twice: from skin to first claim,
            // and from first to second.
            for (int page = 0; page < pages; ++page) {
                if (page > 0) t += timing.claimToNextPage;
                actions.Add(t, "tapObject", kClaimButton);
            }
            t += timing.claimFlyIn;
        } else if (skin) {
            t += timing.claimToNextPage;
        } else {
            t += timing.continueToHome;
        }
    }
    // The time already includes the return home after the last level, so the quit comes after its
    // popups are closed.
    actions.Add(t, "quit", true);
    script.endTime = OnGrid(t);
    script.text = actions.Done().dump();
    return script;
}

}  // namespace KelvadoLevels
