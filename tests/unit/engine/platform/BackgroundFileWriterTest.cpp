// The background file writer: the newest text of a file wins, Flush waits for the disk, a file
// is pending until its write has landed, a failed write is logged and leaves the file as it
// was, and destruction writes what is pending before joining the worker. A gate holds the worker inside a write, so the tests choose what is
// queued while it is busy.

#include "engine/platform/BackgroundFileWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "tests/unit/engine/platform/TempDir.h"

namespace engine {
namespace {

// Holds the write that enters it until Open; tells when a write is waiting in it.
class Gate {
public:
    BackgroundFileWriter::Content Hold(std::string text) {
        return [this, text] {
            std::unique_lock lock(_mutex);
            _entered = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            return text;
        };
    }
    void WaitEntered() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _entered; });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _entered = false, _open = false;
};

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    testing::TempDir temp;
    std::shared_ptr<DataDirectory> data = std::make_shared<DataDirectory>(temp / "data");
    std::unique_ptr<BackgroundFileWriter> writer = std::make_unique<BackgroundFileWriter>(data);
    std::atomic<int> made{0};

    // Content that counts how often the worker made it.
    BackgroundFileWriter::Content Counted(std::string text) {
        return [this, text] {
            ++made;
            return text;
        };
    }
    std::string Text(const std::string& name) const { return data->ReadAllText(name); }
};

TEST_F(BackgroundFileWriterTest, FlushReturnsWithTheFileOnDiskWhole) {
    writer->Write("UndoMoves.json", Counted("first"));
    writer->Flush();
    EXPECT_EQ(Text("UndoMoves.json"), "first");
    writer->Write("UndoMoves.json", Counted(std::string(100000, 'b')));
    writer->Flush();
    EXPECT_EQ(Text("UndoMoves.json"), std::string(100000, 'b'));
    writer->Flush();  // nothing pending: returns at once
    EXPECT_EQ(made, 2);
    // Only the file itself is left: the write went through a temporary file renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data->Root()), {}), 1);
}

TEST_F(BackgroundFileWriterTest, WritesQueuedWhileBusyCoalesceToTheNewestPerFile) {
    Gate gate;
    writer->Write("a.json", gate.Hold("a0"));
    gate.WaitEntered();
    for (int i = 1; i <= 5; ++i) writer->Write("a.json", Counted("a" + std::to_string(i)));
    writer->Write("b.json", Counted("b1"));
    writer->Write("a.json", Counted("a6"));
    gate.Open();
    writer->Flush();
    EXPECT_EQ(Text("a.json"), "a6");
    EXPECT_EQ(Text("b.json"), "b1");
    EXPECT_EQ(made, 2);  // a1..a5 were never made
}

// A file is pending from its Write until its text is on disk: while it is being written and
// while it waits behind another file.
TEST_F(BackgroundFileWriterTest, AFileIsPendingUntilItsWriteHasLanded) {
    EXPECT_FALSE(writer->Pending("a.json"));
    Gate gate;
    writer->Write("a.json", gate.Hold("a"));
    gate.WaitEntered();
    writer->Write("b.json", Counted("b"));
    EXPECT_TRUE(writer->Pending("a.json"));
    EXPECT_TRUE(writer->Pending("b.json"));
    EXPECT_FALSE(writer->Pending("c.json"));
    gate.Open();
    writer->Flush();
    EXPECT_FALSE(writer->Pending("a.json"));
    EXPECT_FALSE(writer->Pending("b.json"));
    EXPECT_EQ(Text("b.json"), "b");
}

TEST_F(BackgroundFileWriterTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    LogCapture log;
    writer->Write("kept.json", Counted("old"));
    writer->Flush();
    std::filesystem::create_directory(data->Join("folder.json"));
    writer->Write("folder.json", Counted("x"));
    writer->Write("kept.json", [] () -> std::string { throw std::runtime_error("no text today"); });
    writer->Flush();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write 'folder.json'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no text today"));
    EXPECT_EQ(Text("kept.json"), "old");
    writer->Write("kept.json", Counted("new"));  // the worker carries on
    writer->Flush();
    EXPECT_EQ(Text("kept.json"), "new");
}

TEST_F(BackgroundFileWriterTest, DestructionWhileWritingWritesWhatIsPendingThenJoins) {
    Gate gate;
    writer->Write("UndoMoves.json", gate.Hold("in flight"));
    gate.WaitEntered();
    writer->Write("UndoMoves.json", Counted("pending"));
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    writer.reset();
    opener.join();
    EXPECT_EQ(Text("UndoMoves.json"), "pending");
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace engine
