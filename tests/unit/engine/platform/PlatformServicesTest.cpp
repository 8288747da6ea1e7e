// The game's random source: per app, seeded from the setup, and with a fixed seed for an app
// without the platform services, so no run draws from a shared unseeded source.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/App.h"
#include "engine/platform/PlatformServices.h"
#include "engine/util/Random.h"
#include "tests/unit/engine/platform/TempDir.h"

namespace engine {
namespace {

std::vector<std::uint64_t> Draws(int n) {
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < n; ++i) draws.push_back(GameRandom().NextUInt64());
    return draws;
}

std::vector<std::uint64_t> DrawsOfAppWithSeed(std::uint64_t seed) {
    testing::TempDir dir;
    App app;
    PlatformSetup setup;
    setup.dataDir = dir.Path();
    setup.inMemoryPrefs = true;
    setup.logToFile = false;
    setup.seed = seed;
    InstallPlatformServices(app, setup);
    return Draws(4);
}

TEST(GameRandom, TheSeedOfTheSetupFixesTheSequence) {
    EXPECT_EQ(DrawsOfAppWithSeed(42), DrawsOfAppWithSeed(42));
    EXPECT_NE(DrawsOfAppWithSeed(42), DrawsOfAppWithSeed(43));
}

TEST(GameRandom, AnAppWithoutPlatformServicesStartsFromTheSameFixedSeed) {
    std::vector<std::uint64_t> first, second;
    {
        App app;
        first = Draws(4);
        // The source is the app's own: it goes on rather than starting over.
        EXPECT_NE(Draws(4), first);
    }
    {
        App app;
        second = Draws(4);
    }
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
