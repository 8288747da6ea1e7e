#include "engine/platform/BackgroundFileWriter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

// The writer yields to the frame loop when they share a core: a write may wait, a frame should
// not. Linux keeps the nice value per thread, so only the worker is lowered.
void LowerPriority() {
    constexpr int kNiceness = 10;
    static_cast<void>(::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kNiceness));
}

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<const DataDirectory> directory)
    : _directory(std::move(directory)), _worker([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _worker.join();
}

void BackgroundFileWriter::Write(std::string name, Content content) {
    {
        std::lock_guard lock(_mutex);
        auto same = std::find_if(_pending.begin(), _pending.end(), [&](const Job& job) { return job.name == name; });
        if (same != _pending.end()) same->content = std::move(content);
        else _pending.push_back(Job{std::move(name), std::move(content)});
    }
    _wake.notify_one();
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _pending.empty() && !_writing; });
}

bool BackgroundFileWriter::Pending(std::string_view name) const {
    std::lock_guard lock(_mutex);
    if (_writing && _writingName == name) return true;
    return std::any_of(_pending.begin(), _pending.end(), [&](const Job& job) { return job.name == name; });
}

// Takes the oldest job, writes it unlocked, and repeats; on stopping it drains what is left.
void BackgroundFileWriter::Run() {
    LowerPriority();
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return !_pending.empty() || _stopping; });
        if (_pending.empty()) return;
        Job job = std::move(_pending.front());
        _pending.erase(_pending.begin());
        _writing = true;
        _writingName = job.name;
        lock.unlock();
        Perform(job);
        job = {};  // the content's captures go before the writer reports idle
        lock.lock();
        _writing = false;
        if (_pending.empty()) _idle.notify_all();
    }
}

void BackgroundFileWriter::Perform(const Job& job) const {
    try {
        _directory->WriteAllText(job.name, job.content());
    } catch (const std::exception& e) {
        Log::Error("[BackgroundFileWriter]: could not write '{0}': {1}", job.name, e.what());
    }
}

}  // namespace engine
