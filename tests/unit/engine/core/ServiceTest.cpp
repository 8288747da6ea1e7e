/*
 * Checks how an App hands out services by interface type, and how type names are shortened. The
 * free UseService works through the current App, which a test provides just by constructing one,
 * so scopes matter: a LogCapture is opened before the lookups whose warnings it counts.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace {

// A seam as a lower layer declares it.
class IScoreSink {
public:
    virtual ~IScoreSink() = default;
    virtual void Add(int points) = 0;
};

struct Tally : IScoreSink {
    int total = 0;
    void Add(int points) override { total += points; }
};

TEST(ServiceTest, SeamIsReadFromTheCurrentAppAndEachAppStartsEmpty) {
    auto tally = std::make_shared<Tally>();
    {
        engine::App app;
        // The test keeps its own shared pointer, so the total can still be read after the App is
        // gone.
        app.SetService<IScoreSink>(tally);
        engine::UseService<IScoreSink>()->Add(3);
    }
    EXPECT_EQ(tally->total, 3);

    engine::LogCapture log;
    engine::App fresh;
    EXPECT_EQ(engine::UseService<IScoreSink>(), nullptr);
}

TEST(ServiceTest, MissingSeamIsLoggedOncePerApp) {
    engine::LogCapture log;
    {
        engine::App app;
        EXPECT_EQ(app.UseService<IScoreSink>(), nullptr);
        EXPECT_EQ(app.UseService<IScoreSink>(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("IScoreSink"));
    }
    engine::App next;
    EXPECT_EQ(next.UseService<IScoreSink>(), nullptr);
    // The capture spans both Apps: one warning from each makes 2, so the memory of having warned
    // belongs to the App.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST(ServiceTest, OptionalSeamIsQuietWhenMissing) {
    engine::LogCapture log;
    engine::App app;
    EXPECT_EQ(engine::UseService<IScoreSink>(engine::WhenMissing::Ignore), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(ServiceTest, NoAppMeansNoSeamAndNoLog) {
    engine::LogCapture log;
    EXPECT_EQ(engine::UseService<IScoreSink>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(TypeNameTest, ShortNameDropsNamespacesButNotTemplateArguments) {
    EXPECT_EQ(engine::ShortTypeName(typeid(engine::App)), "App");
    EXPECT_EQ(engine::TypeName(typeid(engine::App)), "engine::App");
    // Cutting at the last "::" in the text would leave "App>", so the shortening has to stop at
    // the template arguments.
    EXPECT_EQ(engine::ShortTypeName(typeid(std::shared_ptr<engine::App>)), "shared_ptr<engine::App>");
}

}  // namespace
