#pragma once
// Installs the platform services on an app: the data directory with its background file
// writer and the preference store (both flushed on pause and quit), packaged resources, the
// application facilities, web requests (polled every frame), the seedable random source and the
// Java bridge with its desktop plugin registry.
// Game code reaches them through App::GetService<T>().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class App;
class ILogRedactor;
class Random;

struct PlatformSetup {
    std::string dataDir;            // empty: DefaultDataDirectoryPath()
    bool inMemoryPrefs = false;     // tests: nothing touches the disk for preferences
    std::string resourcesRoot;      // empty: Resources::DefaultRoot()
    std::optional<std::uint64_t> seed;
    bool logToFile = true;          // append the engine log to <data dir>/kelvado-puzzle.log
    std::size_t logFileMaxBytes = 1024 * 1024;  // then it moves to kelvado-puzzle.log.1
    std::shared_ptr<const ILogRedactor> logRedactor;  // applied to every line the file gets
};

// Removes the temporary files that writes cut short left in the data directory. Throws IoError
// when the data directory cannot be created.
void InstallPlatformServices(App& app, const PlatformSetup& setup);

// The current app's seedable random source, so that game choices replay with --seed. An app
// without the platform services (unit tests of single parts) gets a source with a fixed seed on
// first use, kept as its service, so such runs are reproducible too. There must be an app.
Random& GameRandom();

}  // namespace engine
