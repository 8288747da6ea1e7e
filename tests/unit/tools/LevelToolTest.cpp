// The command line: usage and bad input give status 2 with a reason; files round-trip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelTool.h"

namespace {

using namespace KelvadoLevels;

// Each test gets its own temporary directory and captures both output streams of the tool, so it
// can check status, output and error text without starting a process.
struct LevelTool : ::testing::Test {
    std::string dir;
    std::ostringstream out, err;

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset.
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-levels-XXXXXX";
        // mkdtemp writes the final name over the X characters in place, so pattern holds the real
        // directory only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not report a failed removal by throwing, so cleanup
        // cannot fail a test.
        std::filesystem::remove_all(dir, ignored);
    }
    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so checks see the latest command only. Output needed
        // later must be saved before the next Run.
        out.str("");
        err.str("");
        return RunLevelTool(args, out, err);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        engine::Status written = WriteTextFile(path, text);
        EXPECT_TRUE(written) << written.error();
        return path;
    }
};

TEST_F(LevelTool, HelpAndBadUsage) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("kelvado-levels solve FILE"), std::string::npos);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"fly"}), 2);
    EXPECT_NE(err.str().find("unknown command fly"), std::string::npos);
    EXPECT_EQ(Run({"solve", dir + "/missing.json"}), 2);
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
    // The level index is text where a number belongs, and the error has to name the file.
    EXPECT_EQ(Run({"solve", Write("bad.json", "{\"Items\":[{\"levelIndex\":\"one\"}]}")}), 2);
    EXPECT_NE(err.str().find("bad.json"), std::string::npos);
    EXPECT_EQ(Run({"generate", "--count", "many"}), 2);
    EXPECT_NE(err.str().find("--count must be a whole number"), std::string::npos);
    // Three boxes of three give nine cells and three colours of three blocks fill them all, so the
    // parameters are refused.
    EXPECT_EQ(Run({"generate", "--boxes", "3", "--capacity", "3", "--colors", "3", "--empty", "0"}), 2);
    EXPECT_EQ(Run({"validate", "a.json", "--frobnicate", "1"}), 2);
}

TEST_F(LevelTool, SolvesGeneratesAndValidatesAFile) {
    // The budget of 8 leaves room above the fewest moves, which are five: three to gather the 1s
    // in the empty box and two for the 0s.
    std::string list = Write("Levels.json", LevelListText({KelvadoLevelsTest::MakeLevel({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}}, 8, 1)}));
    ASSERT_EQ(Run({"solve", list}), 0) << err.str();
    EXPECT_NE(out.str().find("level 1: Solved in 5 moves (fewest)"), std::string::npos) << out.str();
    // The list holds level 1 only, and asking for a level it lacks counts as bad input.
    EXPECT_EQ(Run({"solve", list, "--level", "2"}), 2);

    // This is the name SolutionsPathFor gives for Gen.json, the file the generated list is saved
    // to below.
    std::string solutions = dir + "/Gen.solutions.json";
    ASSERT_EQ(Run({"generate", "--boxes", "5", "--capacity", "4", "--colors", "3", "--count", "3", "--seed", "5", "--solutions",
                   solutions}),
              0)
        << err.str();
    // The list itself arrives on the output stream, while the solutions go to their own file.
    std::string generated = Write("Gen.json", out.str());
    auto read = LoadLevelList(generated);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().size(), 3u);
    // The default milestones ask for tutorials the small list does not have; the proof passes.
    Write("Milestones.json", MilestonesText({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run({"validate", generated, "--milestones", dir + "/Milestones.json"}), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("3 levels, 0 errors, 3 proven winnable"), std::string::npos) << out.str();
}

TEST(LevelFiles, RoundTripTheirFormats) {
    // The second level has no moves, so an empty solution has to survive the trip as well.
    std::vector<LevelSolution> solutions = {{1, {{0, 1}, {2, 1}}}, {2, {}}};
    auto back = ParseSolutions(SolutionsText(solutions));
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back.value().size(), 2u);
    EXPECT_EQ(back.value()[0].moves, solutions[0].moves);
    // A move needs two boxes; one with a single number is refused.
    EXPECT_FALSE(ParseSolutions("{\"levels\":[{\"levelIndex\":1,\"moves\":[[0]]}]}").ok());
    EXPECT_FALSE(ParseSolutions("[]").ok());

    LevelMilestones m;
    m.recolorUnlock = 15;
    auto milestones = ParseMilestones(MilestonesText(m));
    ASSERT_TRUE(milestones.ok());
    EXPECT_EQ(milestones.value().recolorUnlock, 15);
    // A field that was not changed comes back with its default, 5.
    EXPECT_EQ(milestones.value().invisibleBlockIntro, 5);
    EXPECT_FALSE(ParseMilestones("{\"boosterUnlocks\":{\"Undo\":\"three\"}}").ok());

    auto level = KelvadoLevelsTest::MakeLevel({{3, {0, 1}, {}, {0}}, {3, {}}});
    auto list = ParseLevelList(LevelListText({level, level}));
    ASSERT_TRUE(list.ok()) << list.error();
    // The covered cell is written as its colour followed by the cover mark, -2.
    EXPECT_EQ(list.value()[1].slots.slots[0].gameItems[0].items, (std::vector<int>{0, -2}));
    EXPECT_FALSE(ParseLevelList("{\"Levels\":[]}").ok());
    EXPECT_EQ(SolutionsPathFor("a/JsonFiles/AllLevels.json"), "a/JsonFiles/AllLevels.solutions.json");
    // The solutions lie beside the list, but the milestones lie in a Data directory next to
    // JsonFiles.
    EXPECT_EQ(MilestonesPathFor("a/JsonFiles/AllLevels.json"), "a/Data/LevelMilestones.json");
}

TEST(LevelFiles, ALevelOutsideTheGamesBoundsIsRefusedByName) {
    auto good = KelvadoLevelsTest::MakeLevel({{3, {0, 1}}, {3, {}}});
    auto empty = good;
    empty.levelIndex = 2;
    empty.slots.slots.clear();
    auto tall = good;
    tall.levelIndex = 3;
    // The box keeps its size of 3 and only its cell list grows to 20000. It is the second box, so
    // the message calls it box 1, counting from 0.
    tall.slots.slots[1].gameItems.assign(20000, {});
    for (const auto& [level, reason] :
         {std::pair{empty, "level 2: the level has no boxes"}, {tall, "level 3: box 1"}}) {
        // The bad level always comes second, yet the tall one is reported as level 3: the message
        // uses levelIndex, not the place in the list. One bad level refuses the whole list, the
        // good one included.
        auto list = ParseLevelList(LevelListText({good, level}));
        ASSERT_FALSE(list.ok()) << reason;
        EXPECT_NE(list.error().find(reason), std::string::npos) << list.error();
    }
}

}  // namespace
