#include "engine/platform/PlatformServices.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsBackend.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

// Detaches the log file from the process log when the app's services go.
struct LogFileService {
    std::shared_ptr<FileLogSink> sink;
    ~LogFileService() { Log::RemoveSink(sink); }
};

// The seed of an app's random source when nothing installed one.
constexpr std::uint64_t kUnsetGameSeed = 1;

}  // namespace

void InstallPlatformServices(App& app, const PlatformSetup& setup) {
    auto dataDir = std::make_shared<DataDirectory>(setup.dataDir.empty() ? DefaultDataDirectoryPath() : setup.dataDir);
    app.SetService(dataDir);

    if (setup.logToFile) {
        auto sink = std::make_shared<FileLogSink>(dataDir->Join("kelvado-puzzle.log"));
        if (sink->IsOpen()) {
            Log::AddSink(sink);
            app.SetService(std::make_shared<LogFileService>(LogFileService{sink}));
        }
    }

    // The clock is read only while the store opens, so the app outlives its use.
    auto appClock = [&app] { return app.wallClock().UnixSecondsNow(); };
    auto prefs = std::make_shared<Prefs>(
        setup.inMemoryPrefs ? Prefs::InMemory()
                            : Prefs::OpenFile(dataDir->Join(SqlitePrefsBackend::DefaultFileName), appClock));
    app.SetService(prefs);
    // The store must be on disk before the process can be suspended or end.
    app.ApplicationPaused.Subscribe([prefs](bool paused) {
        if (paused) prefs->Save();
    });
    app.ApplicationQuitting.Subscribe([prefs] { prefs->Save(); });

    app.SetService(std::make_shared<Resources>(setup.resourcesRoot.empty() ? Resources::DefaultRoot()
                                                                            : setup.resourcesRoot));
    app.SetService(std::make_shared<Application>([&app] { return app.time().realtimeSinceStartup(); }));

    auto web = std::make_shared<WebRequestManager>();
    app.SetService(web);
    // The connection lives as long as the app's hooks; the manager as long as the app's services.
    app.AddHook(FramePhase::Network, [raw = web.get()] { raw->Poll(); });

    app.SetService(setup.seed ? std::make_shared<Random>(*setup.seed) : std::make_shared<Random>());
}

Random& GameRandom() {
    App& app = App::Current();
    if (Random* random = app.GetService<Random>()) return *random;
    auto seeded = std::make_shared<Random>(kUnsetGameSeed);
    app.SetService(seeded);
    return *seeded;
}

}  // namespace engine
