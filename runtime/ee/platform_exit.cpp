// The end of the process: held work (a memory-card write) is waited for,
// the exit steps run, and the process ends without running destructors of
// objects that other threads may still be using.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "runtime/ee/platform.h"

namespace {

// Readers are the held operations; the exit takes the lock exclusively.
std::shared_timed_mutex exit_lock;

constexpr int STEPS_MAX = 16;
std::atomic<void (*)()> steps[STEPS_MAX];
std::atomic<int> nsteps{0};
std::atomic<bool> steps_hooked{false};

// The thread that ends the process, once one has begun to.
std::atomic<std::thread::id> ender{};

void run_steps() {
    static std::atomic<bool> ran{false};
    if (ran.exchange(true)) return;
    int n = nsteps.load();
    for (int i = 0; i < n && i < STEPS_MAX; i++)
        if (void (*step)() = steps[i].load()) step();
}

}  // namespace

void platform_hold_exit() { exit_lock.lock_shared(); }
void platform_release_exit() { exit_lock.unlock_shared(); }

void platform_at_exit(void (*step)()) {
    static std::mutex add_lock;
    std::lock_guard<std::mutex> hold(add_lock);
    int n = nsteps.load();
    for (int i = 0; i < n; i++)
        if (steps[i].load() == step) return;
    if (n >= STEPS_MAX) return;
    steps[n].store(step);
    nsteps.store(n + 1);
    if (!steps_hooked.exchange(true)) std::atexit(run_steps);
}

void platform_exit(int code) {
    std::thread::id self = std::this_thread::get_id(), none{};
    if (!ender.compare_exchange_strong(none, self)) {
        // A second thread ending the process waits for the first, unless it
        // is the first (a step that ends the process itself).
        if (none != self)
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        std::fflush(stderr);
        std::_Exit(code);
    }
    // A thread that ends the process from inside held work (a fatal stop)
    // must not wait for itself: the wait is bounded.
    bool locked = exit_lock.try_lock_for(std::chrono::seconds(5));
    (void)locked;
    run_steps();
    std::fflush(stdout);
    // Waits for a line another thread is writing; the lock is never given back.
    flockfile(stderr);
    std::fflush(stderr);
    std::_Exit(code);
}
