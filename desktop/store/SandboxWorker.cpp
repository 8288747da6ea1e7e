/*
 * Runs posted tasks one at a time, in order, on a single thread. Post queues a task and wakes Run;
 * the destructor lets Run empty the queue before joining.
 */
#include "desktop/store/SandboxWorker.h"

#include <exception>

#include "engine/core/Log.h"

namespace Kelvado::Desktop {

// Run uses the other members at once, so _thread must stay declared last.
SandboxWorker::SandboxWorker() : _thread([this] { Run(); }) {}

SandboxWorker::~SandboxWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void SandboxWorker::Post(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
}

void SandboxWorker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _tasks.empty() && !_running; });
}

void SandboxWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_tasks.empty(); });
        if (_tasks.empty()) break;  // stopping, with nothing left to deliver
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        _running = true;
        // Unlocked so that a task can call Post. A task must not call WaitIdle, which would wait
        // for that same task to end.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            engine::Log::Error("Sandbox store: a listener threw: {0}", e.what());
        }
        lock.lock();
        _running = false;
        if (_tasks.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

}  // namespace Kelvado::Desktop
