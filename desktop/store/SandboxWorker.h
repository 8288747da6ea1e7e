#pragma once
// The sandbox store library's own thread: every listener of the store library is called here,
// never on the game's main thread, as the real library calls its listeners on its threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kelvado::Desktop {

class SandboxWorker {
public:
    SandboxWorker();
    ~SandboxWorker();
    SandboxWorker(const SandboxWorker&) = delete;
    SandboxWorker& operator=(const SandboxWorker&) = delete;

    void Post(std::function<void()> task);
    // Blocks until every task posted so far has run (tests and the app's quit use it).
    void WaitIdle();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::function<void()>> _tasks;
    bool _running = false;  // a task is executing
    bool _stop = false;
    std::thread _thread;
};

}  // namespace Kelvado::Desktop
