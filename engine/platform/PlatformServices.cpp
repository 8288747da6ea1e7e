#include "engine/platform/PlatformServices.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopJavaClasses.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsBackend.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

// Attaches the log file to the process log for as long as the app's services live. Not
// copyable: a copy going away would detach the file while the service still holds it.
class LogFileService {
public:
    explicit LogFileService(std::shared_ptr<FileLogSink> sink) : _sink(std::move(sink)) { Log::AddSink(_sink); }
    ~LogFileService() { Log::RemoveSink(_sink); }
    LogFileService(const LogFileService&) = delete;
    LogFileService& operator=(const LogFileService&) = delete;

private:
    std::shared_ptr<FileLogSink> _sink;
};

// The seed of an app's random source when nothing installed one.
constexpr std::uint64_t kUnsetGameSeed = 1;

}  // namespace

void InstallPlatformServices(App& app, const PlatformSetup& setup) {
    auto dataDir = std::make_shared<DataDirectory>(setup.dataDir.empty() ? DefaultDataDirectoryPath() : setup.dataDir);
    app.SetService(dataDir);

    if (setup.logToFile) {
        FileLogOptions options;
        options.maxBytes = setup.logFileMaxBytes;
        options.redactor = setup.logRedactor;
        auto sink = std::make_shared<FileLogSink>(dataDir->Join("kelvado-puzzle.log"), std::move(options));
        if (sink->IsOpen()) app.SetService(std::make_shared<LogFileService>(std::move(sink)));
        else Log::Warning("The log file in '{0}' cannot be opened; lines go to stderr only.", dataDir->Root());
    }
    if (int removed = dataDir->RemoveStaleTemporaryFiles(); removed > 0)
        Log::Info("Removed {0} temporary file(s) left by interrupted writes.", removed);

    // Files written off the main thread reach the disk before the process is suspended or ends;
    // the last owner joins the worker when the app's services go.
    auto writer = std::make_shared<BackgroundFileWriter>(dataDir);
    app.SetService(writer);
    app.ApplicationPaused.Subscribe([writer](bool paused) {
        if (paused) writer->Flush();
    });
    app.ApplicationQuitting.Subscribe([writer] { writer->Flush(); });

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

    // Plugins reached through the Java bridge: on the desktop, C++ stand-ins registered by name
    // (an Android build puts its JNI backend here instead).
    auto javaClasses = std::make_shared<DesktopJavaClasses>();
    app.SetService(javaClasses);
    app.SetService(std::make_shared<JavaBridge>(app, javaClasses));
}

Random& GameRandom() {
    App& app = App::Current();
    if (Random* random = app.GetService<Random>()) return *random;
    auto seeded = std::make_shared<Random>(kUnsetGameSeed);
    app.SetService(seeded);
    return *seeded;
}

}  // namespace engine
