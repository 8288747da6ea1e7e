#include "tools/levels/core/ReplayScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "src/puzzle/data/LevelGoals.h"

namespace KelvadoLevels {
namespace {

using nlohmann::json;

constexpr const char* kLevelButton = "Canvas/UIController/HomePanel/LevelButton";
constexpr const char* kPlayButton = "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton";
constexpr const char* kContinueButton = "Canvas/UIController/LevelCompletePanel/ContinueButton";
constexpr const char* kClaimButton = "Canvas/UIController/UnlockBoosterPopup/Card/ClaimButton";
constexpr const char* kSkinCloseButton = "Canvas/UIController/SkinUnlockedPopup/Card/CloseButton";

// Times on the 0.02 s frame grid, so that the script reads the same on every machine.
double OnGrid(double t) { return std::round(t * 50.0) / 50.0; }

class Actions {
public:
    void Add(double at, const char* key, json value) {
        json action = {{"at", OnGrid(at)}};
        action[key] = std::move(value);
        _list.push_back(std::move(action));
    }
    json Done() { return json{{"actions", std::move(_list)}}; }

private:
    json _list = json::array();
};

const LevelSolution* Find(const std::vector<LevelSolution>& solutions, int levelIndex) {
    for (const auto& s : solutions) {
        if (s.levelIndex == levelIndex) return &s;
    }
    return nullptr;
}

}  // namespace

int BoostersUnlockingAt(const LevelMilestones& milestones, int levelIndex) {
    int count = 0;
    for (int unlock : {milestones.undoUnlock, milestones.shuffleUnlock, milestones.recolorUnlock, milestones.addBoxUnlock})
        if (unlock != 0 && unlock == levelIndex) ++count;
    return count;
}

ReplayScript MakeReplayScript(const std::vector<KelvadoPuzzle::AllItems>& levels, const std::vector<LevelSolution>& solutions,
                              int count, const ReplayTiming& timing, const std::string& dumpPrefix,
                              const LevelMilestones& milestones, int first, const std::vector<int>& skinLevels) {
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
        const auto& moves = solution->moves;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            auto outcome = board.ApplyMove(moves[i].first, moves[i].second);
            if (!outcome.Applied()) {
                script.error = "level " + std::to_string(n) + ": move " + std::to_string(i + 1) + " is refused";
                return script;
            }
            actions.Add(t, "tapBox", moves[i].first);
            actions.Add(t + timing.selectToTarget, "tapBox", moves[i].second);
            int rounds = 0;
            for (const auto& group : outcome.clearedGroups) rounds = std::max(rounds, group.cascade + 1);
            double gap = timing.selectToTarget + timing.plainMove + timing.perClear * rounds;
            bool nextUsesTarget = i + 1 < moves.size() &&
                                  (moves[i + 1].first == moves[i].second || moves[i + 1].second == moves[i].second);
            if (nextUsesTarget) gap += timing.busyTarget;
            t += std::max(gap, timing.moveInterval);
        }
        t += timing.winToPanel;
        actions.Add(t, "dump", dumpPrefix + std::to_string(n) + ".json");
        t += 0.04;
        actions.Add(t, "tapObject", kContinueButton);
        const bool skin = std::find(skinLevels.begin(), skinLevels.end(), n + 1) != skinLevels.end();
        const int pages = BoostersUnlockingAt(milestones, n + 1);
        if (skin || pages > 0) t += timing.continueToUnlockPopup;
        // The skin's popup comes first, once the coins are in; the booster offer follows it.
        if (skin) actions.Add(t, "tapObject", kSkinCloseButton);
        if (pages > 0) {
            if (skin) t += timing.claimToNextPage;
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
    actions.Add(t, "quit", true);
    script.endTime = OnGrid(t);
    script.text = actions.Done().dump();
    return script;
}

}  // namespace KelvadoLevels
