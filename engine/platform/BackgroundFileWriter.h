#pragma once
// Whole-file writes handed off the main thread: one worker thread replaces each file with
// DataDirectory::WriteAllText (temporary file, sync, rename, folder sync), so a crash or a
// reader finds the old text or the new one, never a torn file. Writes of one file coalesce: a
// write still waiting when a newer one arrives is dropped, so only the newest text reaches the
// disk. The worker runs at a lower priority than the frame loop. For files whose latest moments
// may be lost in a crash (the undo log, the level files, which are rebuilt when missing); the
// preference store is written synchronously.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class DataDirectory;

class BackgroundFileWriter {
public:
    // The text of a write, made on the worker thread when the write is taken up, so the caller
    // does not pay for building it. It may throw; that is logged like a failed write.
    using Content = std::function<std::string()>;

    explicit BackgroundFileWriter(std::shared_ptr<const DataDirectory> directory);
    // Writes what is still pending, then joins the worker.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues a replacement of `name` (a name or path inside the directory) and returns at once.
    // A failed write is logged on the worker and leaves the old file in place.
    void Write(std::string name, Content content);
    // Returns once nothing is pending or being written: everything queued before has reached
    // the disk (or failed). Call before the process may be suspended or end.
    void Flush();
    // True while a write of `name` (as given to Write) is queued or being written: until then
    // the file may still hold its old text.
    bool Pending(std::string_view name) const;

private:
    struct Job {
        std::string name;
        Content content;
    };

    void Run();
    void Perform(const Job& job) const;

    std::shared_ptr<const DataDirectory> _directory;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // a job was queued, or the writer is stopping
    std::condition_variable _idle;  // nothing pending and nothing being written
    std::vector<Job> _pending;      // at most one per file, oldest first
    bool _writing = false;
    std::string _writingName;  // while _writing
    bool _stopping = false;
    std::thread _worker;  // last: starts once the state above is built
};

}  // namespace engine
