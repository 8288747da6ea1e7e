#pragma once
// Runs every tween of one App: advances them in the frame loop (normal and unscaled tweens in
// the tween phase, fixed-step tweens in each fixed step), kills them by target or all at once,
// and clears everything when the application quits. One manager per App, kept as its service;
// `TweenManager::Of(app)` creates it on first use.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/TweenNode.h"

namespace engine {

class App;
class Object;

class TweenManager {
public:
    explicit TweenManager(App& app);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The app's manager, created and registered as its service on first use.
    static TweenManager& Of(App& app);
    static TweenManager& Current();

    // Safe mode (on by default) drops tweens whose target was destroyed without a word; with it
    // off each such drop is logged as a warning. Either way a dead target is never touched.
    void SetSafeMode(bool on);
    bool safeMode() const { return _config->safeMode; }
    // Initial room for running tweens and sequences; both grow as needed.
    void SetCapacity(int tweens, int sequences);
    // Reseeds the random source that shakes draw their seeds from.
    void SetRandomSeed(std::uint64_t seed) { _seedState = seed; }

    // Kills the running tweens whose target is exactly `target` (tweens nested in sequences
    // included); tweens of its children are not touched. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    // Kills every tween without completing it and releases all storage (on quit).
    void Clear();

    bool IsTweening(const Object& target) const;
    // Running top-level tweens and sequences.
    int activeCount() const;

    // For the tween factories.
    void Register(std::shared_ptr<detail::TweenNode> node);
    std::uint64_t NextSeed();
    std::shared_ptr<const detail::TweenConfig> config() const { return _config; }

private:
    void Update(UpdateType type, double delta);
    void Distribute();
    // Frees the callbacks of ended nodes; only ever called outside callbacks.
    void ReleaseRetired();
    std::vector<std::shared_ptr<detail::TweenNode>> Roots() const;

    App& _app;
    std::shared_ptr<detail::TweenConfig> _config = std::make_shared<detail::TweenConfig>();
    // Running top-level nodes by update type, and those created since the last pass.
    std::array<std::vector<std::shared_ptr<detail::TweenNode>>, 3> _lists;
    std::vector<std::shared_ptr<detail::TweenNode>> _incoming;
    std::vector<std::shared_ptr<detail::TweenNode>> _retired;  // ended, callbacks not yet freed
    std::uint64_t _seedState = 0x5EED5EEDull;
    ScopedConnection _fixedHook, _frameHook, _quitHook;
};

}  // namespace engine
