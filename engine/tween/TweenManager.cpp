/*
 * Moves tween nodes through three stages: Register puts them in _incoming, Distribute sorts them
 * into the list of their update type, and ended ones pass through _retired, where their callbacks
 * are freed. Update drives this in each pass: distribute, advance, sweep, release. Tween callbacks
 * may call back into the manager, so freeing waits until the pass has gone through its list. Kills
 * and queries work on Roots, a snapshot of the living top-level nodes in both _lists and
 * _incoming.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"  // App.h alone does not compile without it
#include "engine/core/Log.h"
#include "engine/tween/TweenRandom.h"

namespace engine {
namespace {

std::size_t Index(UpdateType type) {
    return static_cast<std::size_t>(type);
}

}  // namespace

TweenManager::TweenManager(App& app) : _app(app) {
    _fixedHook = app.AddHook(FramePhase::FixedStep, [this] {
        // Fixed steps are counted on unscaled time, so fixed-step tweens ignore the time scale.
        Update(UpdateType::Fixed, _app.time().fixedDeltaTime());
    });
    // Normal runs before Unscaled, and each Update distributes first, so an unscaled tween created
    // by a callback of the normal pass already moves in the same frame.
    _frameHook = app.AddHook(FramePhase::Tweens, [this] {
        Update(UpdateType::Normal, _app.time().deltaTime());
        Update(UpdateType::Unscaled, _app.time().unscaledDeltaTime());
    });
    _quitHook = app.ApplicationQuitting.Subscribe([this] { Clear(); });
}

// No callbacks run here: the app may be half torn down. Awaiters still pending are abandoned.
TweenManager::~TweenManager() {
    // Handles can keep nodes alive after the manager is gone, so even tweens still running give up
    // their callbacks here.
    for (auto& list : _lists) _retired.insert(_retired.end(), list.begin(), list.end());
    _retired.insert(_retired.end(), _incoming.begin(), _incoming.end());
    ReleaseRetired();
}

void TweenManager::ReleaseRetired() {
    // Freeing a callback destroys what it captured, and a destructor there may reach the manager
    // again. Looping over a local vector stays valid even if _retired grows meanwhile.
    auto retired = std::move(_retired);
    _retired.clear();
    for (auto& node : retired) node->ReleaseCallbacks();
}

TweenManager& TweenManager::Of(App& app) {
    if (auto* manager = app.GetService<TweenManager>()) return *manager;
    auto manager = std::make_shared<TweenManager>(app);
    app.SetService<TweenManager>(manager);
    return *manager;
}

TweenManager& TweenManager::Current() {
    return Of(App::Current());
}

void TweenManager::SetSafeMode(bool on) {
    // Registered nodes share this config object, so the switch also reaches tweens that are
    // already running.
    _config->safeMode = on;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    const auto room = static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences));
    // Each list gets room for the whole sum, as all tweens may share one update type: 200 tweens
    // and 50 sequences reserve 250 slots per list. Negative counts are taken as 0.
    for (auto& list : _lists) list.reserve(std::max(list.capacity(), room));
    _incoming.reserve(std::max(_incoming.capacity(), room));
}

void TweenManager::Register(std::shared_ptr<detail::TweenNode> node) {
    node->config = _config;
    _incoming.push_back(std::move(node));
}

std::uint64_t TweenManager::NextSeed() {
    return detail::TweenRandom(_seedState++).Next();
}

void TweenManager::Distribute() {
    if (_incoming.empty()) return;
    auto incoming = std::move(_incoming);
    _incoming.clear();
    for (auto& node : incoming) {
        // A node nested since it was registered is run by its sequence, so the manager lets go of
        // it. One killed before its first pass still goes to _retired to have its callbacks freed.
        if (node->nested) continue;
        if (node->IsAlive())
            _lists[Index(node->updateType)].push_back(std::move(node));
        else
            _retired.push_back(std::move(node));
    }
}

void TweenManager::Update(UpdateType type, double delta) {
    // Tweens created during this pass are first advanced by the next pass of their kind.
    Distribute();
    auto& list = _lists[Index(type)];
    const std::size_t count = list.size();
    // A callback may call Clear, which empties this very list; the size check then ends the loop.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        std::shared_ptr<detail::TweenNode> node = list[i];  // kept alive through its callbacks
        if (!node->IsAlive() || node->nested || node->paused || node->updateType != type) continue;
        try {
            node->Advance(delta * node->timeScale);
        } catch (const std::exception& e) {
            // Invoke already catches what tween callbacks throw, so this is for the rest, such as
            // a getter or setter. Ending the node keeps it from throwing again every frame, and
            // the other tweens still run.
            Log::Error("Exception while a tween ran: {0}", e.what());
            node->EndSilently();
        }
    }
    std::erase_if(list, [&](const std::shared_ptr<detail::TweenNode>& node) {
        if (node->nested) return true;
        if (!node->IsAlive()) {
            _retired.push_back(node);
            return true;
        }
        if (node->updateType == type) return false;
        _incoming.push_back(node);  // its update type changed: it moves at the next pass
        return true;
    });
    ReleaseRetired();
}

std::vector<std::shared_ptr<detail::TweenNode>> TweenManager::Roots() const {
    std::vector<std::shared_ptr<detail::TweenNode>> roots;
    auto add = [&](const std::vector<std::shared_ptr<detail::TweenNode>>& list) {
        for (auto& node : list)
            if (node->IsAlive() && !node->nested) roots.push_back(node);
    };
    for (auto& list : _lists) add(list);
    add(_incoming);
    // A node can sit in two lists for a moment while its update type changes.
    std::sort(roots.begin(), roots.end());
    // std::unique removes only neighbouring duplicates, hence the sort. The resulting order is
    // that of addresses, not of creation.
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

int TweenManager::Kill(const Object& target, bool complete) {
    const ObjectHandle* handle = target.Handle().get();
    std::vector<std::shared_ptr<detail::TweenNode>> matches;
    for (auto& root : Roots()) {
        // Matches are gathered before the first kill, because kill callbacks may change what is
        // being walked. A node matched twice is still counted once, thanks to the IsAlive check
        // below.
        if (root->target.get() == handle) matches.push_back(root);
        root->ForEachNode([&](const std::shared_ptr<detail::TweenNode>& node) {
            if (node->IsAlive() && node->target.get() == handle) matches.push_back(node);
        });
    }
    int killed = 0;
    for (auto& node : matches) {
        if (!node->IsAlive()) continue;  // went with a sequence killed before it
        if (complete)
            node->KillCompleting();
        else
            node->Kill();
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (auto& node : Roots()) {
        if (!node->IsAlive()) continue;
        if (complete)
            node->KillCompleting();
        else
            node->Kill();
        // Only roots are counted, so a sequence adds one however many tweens it holds.
        ++killed;
    }
    return killed;
}

void TweenManager::Clear() {
    KillAll(false);
    // Clear may run inside a callback: the nodes' callbacks are freed at the next pass.
    for (auto& list : _lists) {
        _retired.insert(_retired.end(), list.begin(), list.end());
        list.clear();
        list.shrink_to_fit();
    }
    _retired.insert(_retired.end(), _incoming.begin(), _incoming.end());
    _incoming.clear();
    _incoming.shrink_to_fit();
}

bool TweenManager::IsTweening(const Object& target) const {
    const ObjectHandle* handle = target.Handle().get();
    bool found = false;
    for (auto& root : Roots()) {
        if (root->target.get() == handle) return true;
        root->ForEachNode([&](const std::shared_ptr<detail::TweenNode>& node) {
            found = found || (node->IsAlive() && node->target.get() == handle);
        });
        if (found) return true;
    }
    return false;
}

int TweenManager::activeCount() const {
    return static_cast<int>(Roots().size());
}

}  // namespace engine
