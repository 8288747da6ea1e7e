/*
 * Checks the directory that holds the game's files, working on real temporary directories: where
 * it is placed, how it is created, which names it accepts and how files are replaced. Its methods
 * take either a name relative to the root or a full path that Join returned. A write goes to a
 * temporary file that is renamed over the target, which is why several tests list the directory
 * afterwards and why leftovers of interrupted writes have their own clean-up. Failures arrive as
 * IoError, and the tests then check that the older content is still there.
 */
#include "engine/platform/DataDirectory.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;
using ::testing::HasSubstr;

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // before the change, because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left as an empty string,
    // which is a different state.
    ~ScopedEnv() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    // Must stay declared before data, whose path is built from it. Members are destroyed in
    // reverse order, so the directory also outlives the object using it.
    TempDir temp;
    DataDirectory data{temp / "data"};
};

TEST(DefaultDataDirectoryPathTest, PrefersXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DefaultDataDirectoryPath(), "/xdg/data/kelvado-puzzle");
    }
    {
        // A relative XDG_DATA_HOME is treated as if it were not set, and the path falls back to
        // .local/share under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DefaultDataDirectoryPath(), "/home/player/.local/share/kelvado-puzzle");
    }
    {
        // With neither variable there is no place to derive, and the function throws instead of
        // choosing one of its own.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_THROW(DefaultDataDirectoryPath(), IoError);
    }
}

TEST_F(DataDirectoryTest, IsCreatedOwnerOnlyWithItsParents) {
    // Neither a nor a/b exists yet, so the constructor has to create the whole chain. The mask
    // 0777 strips the file type bits and leaves the permissions to compare.
    DataDirectory nested(temp / "a/b/c");
    struct stat st {};
    ASSERT_EQ(::stat(nested.Root().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(nested.Root(), temp / "a/b/c");
}

TEST_F(DataDirectoryTest, AFileInItsPlaceIsAnError) {
    data.WriteAllText("occupied", "x");
    EXPECT_THROW(DataDirectory(data.Join("occupied")), IoError);
}

TEST_F(DataDirectoryTest, WriteReadExistsDelete) {
    const std::string path = data.Join("CurrentLevel.json");
    EXPECT_EQ(path, temp / "data/CurrentLevel.json");
    EXPECT_FALSE(data.Exists(path));
    data.WriteAllText(path, "{\"level\":1}");
    EXPECT_TRUE(data.Exists(path));
    EXPECT_TRUE(data.Exists("CurrentLevel.json"));
    EXPECT_EQ(data.ReadAllText(path), "{\"level\":1}");

    // The explicit length of 9 covers the three-byte mark, the five letters and the NUL, which a
    // plain C string would drop. All of them must come back, so reading neither strips the mark
    // nor stops at the NUL.
    data.WriteAllText(path, std::string("\xEF\xBB\xBFshort\0x", 9));
    EXPECT_EQ(data.ReadAllText(path), std::string("\xEF\xBB\xBFshort\0x", 9));

    EXPECT_TRUE(data.DeleteIfExists(path));
    EXPECT_FALSE(data.Exists(path));
    // Deleting a file that is already gone is not an error; the result only tells whether there
    // was something to delete.
    EXPECT_FALSE(data.DeleteIfExists(path));
}

TEST_F(DataDirectoryTest, WriteReplacesTheFileAndLeavesNoTemporaryFiles) {
    data.WriteAllText("UndoMoves.json", std::string(100000, 'a'));
    // One byte replaces 100000, so any tail left over from the longer text would show up in the
    // read.
    data.WriteAllText("UndoMoves.json", "b");
    EXPECT_EQ(data.ReadAllText("UndoMoves.json"), "b");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.Root())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"UndoMoves.json"});
    struct stat st {};
    ASSERT_EQ(::stat(data.Join("UndoMoves.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A kill between creating a write's temporary file and renaming it leaves the file behind.
TEST_F(DataDirectoryTest, StaleTemporaryFilesOfInterruptedWritesAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    // Creates the file with its folders and then sets its modification time back by the given age,
    // since age is what separates a leftover from a write still under way.
    const auto write = [&](const std::string& name, std::chrono::minutes age) {
        fs::create_directories(fs::path(data.Join(name)).parent_path());
        std::ofstream(data.Join(name)) << "x";
        fs::last_write_time(data.Join(name), fs::file_time_type::clock::now() - age);
    };
    const std::chrono::minutes old(10), fresh(0);
    write("UndoMoves.json.tmp-a1B2c3", old);
    write("CurrentLevel.json.tmp-XXXXXX", old);
    write("saves/a.json.tmp-Q9w8E7", old);
    // Apart from the first, these are old enough to go, so only their names protect them. The
    // removed files have a name, then .tmp- and exactly six letters or digits; here the suffix is
    // too short, too long or holds a dash or dot, the part before .tmp- is empty, or there is no
    // such suffix at all.
    const std::vector<std::string> kept = {
        "RestartLevel.json.tmp-zzzzzz",  // a write may be in progress
        "UndoMoves.json",     "notes.tmp-abc",     "a.json.tmp-abc-de", "a.json.tmp-abcdefg",
        ".tmp-abcdef",        "a.json.tmp-ab.def", "prefs.sqlite",      "saves/b.json",
    };
    for (const std::string& name : kept) write(name, name.starts_with("RestartLevel") ? fresh : old);
    // The directory's name fits the pattern and its age is set old as well, so it survives only
    // because it is not a regular file.
    fs::create_directory(data.Join("dir.json.tmp-AAAAAA"));
    fs::last_write_time(data.Join("dir.json.tmp-AAAAAA"), fs::file_time_type::clock::now() - old);

    // The three include the one inside saves, so the clean-up also descends into subfolders.
    EXPECT_EQ(data.RemoveStaleTemporaryFiles(), 3);
    EXPECT_FALSE(fs::exists(data.Join("UndoMoves.json.tmp-a1B2c3")));
    EXPECT_FALSE(fs::exists(data.Join("CurrentLevel.json.tmp-XXXXXX")));
    EXPECT_FALSE(fs::exists(data.Join("saves/a.json.tmp-Q9w8E7")));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(data.Join(name))) << name;
    EXPECT_TRUE(fs::is_directory(data.Join("dir.json.tmp-AAAAAA")));
    EXPECT_EQ(data.RemoveStaleTemporaryFiles(), 0);
}

TEST_F(DataDirectoryTest, AFailedWriteThrowsAndKeepsTheOldFile) {
    data.WriteAllText("RestartLevel.json", "old");
    // A directory where the file should be replaced: the rename fails after the temp file exists.
    std::filesystem::create_directory(data.Join("Blocked.json"));
    try {
        data.WriteAllText("Blocked.json", "new");
        FAIL() << "expected IoError";
    } catch (const IoError& error) {
        EXPECT_THAT(error.what(), HasSubstr(data.Join("Blocked.json")));
        EXPECT_THAT(error.what(), HasSubstr("Is a directory"));
    }
    EXPECT_EQ(data.ReadAllText("RestartLevel.json"), "old");
    // A write does not create missing parent folders; it fails instead.
    EXPECT_THROW(data.WriteAllText("missing-folder/file.json", "x"), IoError);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.Root())) names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted before comparing. Finding
    // just these two proves that the failed writes removed their temporary files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Blocked.json", "RestartLevel.json"}));
}

TEST_F(DataDirectoryTest, ReadingAMissingFileThrowsWithPathAndReason) {
    try {
        data.ReadAllText("CurrentLevel.json");
        FAIL() << "expected IoError";
    } catch (const IoError& error) {
        EXPECT_THAT(error.what(), HasSubstr(data.Join("CurrentLevel.json")));
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
}

TEST_F(DataDirectoryTest, CopyTextCopiesUnchanged) {
    data.WriteAllText("RestartLevel.json", "{\"boxes\":[1,2]}\n");
    data.WriteAllText("CurrentLevel.json", "stale");
    data.CopyText(data.Join("RestartLevel.json"), data.Join("CurrentLevel.json"));
    EXPECT_EQ(data.ReadAllText("CurrentLevel.json"), "{\"boxes\":[1,2]}\n");
    // The source is missing, so the copy must fail before it touches the target, which still holds
    // the text of the earlier copy.
    EXPECT_THROW(data.CopyText("missing.json", "CurrentLevel.json"), IoError);
    EXPECT_EQ(data.ReadAllText("CurrentLevel.json"), "{\"boxes\":[1,2]}\n");
}

TEST_F(DataDirectoryTest, NamesThatLeaveTheDirectoryAreRefused) {
    // Besides absolute and climbing paths this covers names that denote no file: the empty one,
    // a/.. which leads back to the root itself, and dir/ with its trailing slash.
    for (const char* name : {"", "/etc/passwd", "..", "../x", "a/../../x", "a/..", "dir/"}) {
        EXPECT_THROW(data.Join(name), IoError) << name;
        EXPECT_THROW(data.Exists(name), IoError) << name;
        EXPECT_THROW(data.WriteAllText(name, "x"), IoError) << name;
        EXPECT_THROW(data.DeleteIfExists(name), IoError) << name;
    }
    // Starting with the root is not enough for a full path: the .. after it would lead out again.
    EXPECT_THROW(data.ReadAllText(data.Root() + "/../outside"), IoError);
    // The length is given so that the NUL becomes part of the name. System calls would stop at it
    // and act on "a" instead.
    EXPECT_THROW(data.Join(std::string("a\0b", 3)), IoError);
    // Two leading dots alone are allowed; it is a whole path component equal to .. that gets
    // refused.
    EXPECT_NO_THROW(data.Join("..hidden"));
    EXPECT_NO_THROW(data.Join("sub/file.json"));
}

}  // namespace
}  // namespace engine
