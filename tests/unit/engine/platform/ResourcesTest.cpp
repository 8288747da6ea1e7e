/*
 * Checks how text assets are found below a root folder and how the default root is chosen. A
 * lookup takes a path without extension and yields the text, or nullopt when there is no such
 * file; a path that leaves the root also logs an error. The default-root tests change an
 * environment variable of the whole process, so they save its value first and put it back at the
 * end.
 */
#include "engine/platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using engine::testing::TempDir;

class ResourcesTest : public ::testing::Test {
protected:
    TempDir root;
    // Built from root's path, so root must stay declared first.
    Resources resources{root.Path()};

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test loads it.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionPreferringJson) {
    Write("Config/GoogleSdkLocalConfig.json", "{\"appId\":\"a\"}");
    Write("Config/GoogleSdkLocalConfig.txt", "text");
    Write("Config/Notes.txt", "notes");
    Write("Config/Plain", "plain");
    // The .txt file of the same name exists too and must lose to .json.
    EXPECT_EQ(resources.LoadText("Config/GoogleSdkLocalConfig"), "{\"appId\":\"a\"}");
    EXPECT_EQ(resources.LoadText("Config/Notes"), "notes");
    EXPECT_EQ(resources.LoadText("Config/Plain"), "plain");
    EXPECT_EQ(resources.FindTextFile("Config/Notes"), root / "Config/Notes.txt");
}

TEST_F(ResourcesTest, AnEmptyResourceIsPresent) {
    Write("JsonFiles/AllLevels.json", "");
    // An empty string is a value, distinct from the nullopt of a missing resource.
    EXPECT_EQ(resources.LoadText("JsonFiles/AllLevels"), std::string());
}

TEST_F(ResourcesTest, AMissingResourceIsAbsentAndLogsNothing) {
    std::filesystem::create_directories(root / "Config/RechargeProductCatalog.json");  // a folder, not a file
    LogCapture log;
    EXPECT_EQ(resources.LoadText("Config/GoogleSdkLocalConfig"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Config/RechargeProductCatalog"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // Exists inside the root, so a loader that merely dropped the leading dots would find it and
    // fail the test.
    Write("inside.json", "x");
    LogCapture log;
    // "Config/../../inside" goes down one folder and up two, ending above the root. Each of the
    // five paths must log one error.
    for (const char* path : {"", "/etc/passwd", "../inside", "Config/../../inside", ".."}) {
        EXPECT_EQ(resources.LoadText(path), std::nullopt) << path;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST(ResourcesDefaultRootTest, TheEnvironmentVariableWinsWhenItNamesAFolder) {
    TempDir custom;
    const char* old = std::getenv("KELVADO_ASSETS");
    // Copied because changing the variable can invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    ::setenv("KELVADO_ASSETS", custom.Path().c_str(), 1);
    EXPECT_EQ(Resources::DefaultRoot(), custom.Path());
    ::setenv("KELVADO_ASSETS", (custom / "missing").c_str(), 1);
    // A value that names no existing folder is passed over rather than returned.
    EXPECT_NE(Resources::DefaultRoot(), custom / "missing");
    if (old) ::setenv("KELVADO_ASSETS", saved.c_str(), 1);
    else ::unsetenv("KELVADO_ASSETS");
}

TEST(ResourcesDefaultRootTest, FallsBackToTheSourceTree) {
    const char* old = std::getenv("KELVADO_ASSETS");
    std::string saved = old ? old : "";
    ::unsetenv("KELVADO_ASSETS");
    // Run from the build tree: the executable's own folders have no assets, so the answer is the
    // source tree's folder (whether or not it exists yet).
    EXPECT_EQ(Resources::DefaultRoot(), std::string(KELVADO_SOURCE_DIR) + "/assets/Resources");
    // When the variable was not set before, it is already back in that state.
    if (old) ::setenv("KELVADO_ASSETS", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
