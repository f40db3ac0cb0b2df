// The frame-wait hold of shot mode. The request is an atomic the frame wait
// reads at no further cost while nobody asks; the hold itself is a mutex and
// a condition variable, whose hand-over orders the game's and the GS
// worker's writes before the shot's reads.
#include "runtime/host/frame_hold.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "runtime/dma/dmac.h"
#include "runtime/ee/kernel.h"

namespace {

constexpr u64 NO_HOLD = ~0ull;

std::mutex hold_mutex;
std::condition_variable hold_cond;
std::atomic<u64> hold_at{NO_HOLD};  // the blank asked for, or NO_HOLD
// Under hold_mutex.
bool held = false;
u32 held_blank = 0;

bool due(u32 blank) {
    u64 at = hold_at.load(std::memory_order_acquire);
    return at != NO_HOLD && (u64)blank >= at;
}

}  // namespace

int frame_wait_point(u32 blank) {
    if (!due(blank)) return 0;
    // Whatever the worker still has (the frame's last transfers, the flip
    // that seals it) is drawn before the picture is read.
    dmac_wait_idle();
    std::unique_lock<std::mutex> lk(hold_mutex);
    // The request may have been dropped or moved on meanwhile.
    if (!due(blank)) return 0;
    held = true;
    held_blank = blank;
    // The blanks stop while the game is held: the time the picture takes
    // to write moves neither the game's frame count nor the blank a
    // scripted press is keyed to, so the game is as far on at each blank
    // whatever the shots cost.
    kernel_vblank_timer_hold(1);
    hold_cond.notify_all();
    kernel_host_wake();
    hold_cond.wait(lk, [] { return !held; });
    kernel_vblank_timer_hold(0);
    return 1;
}

void frame_hold_ask(u32 blank) {
    std::lock_guard<std::mutex> lk(hold_mutex);
    hold_at.store(blank, std::memory_order_release);
}

int frame_hold_held(u32* blank) {
    std::lock_guard<std::mutex> lk(hold_mutex);
    if (held && blank) *blank = held_blank;
    return held ? 1 : 0;
}

namespace {
void release_to(u64 next) {
    std::lock_guard<std::mutex> lk(hold_mutex);
    hold_at.store(next, std::memory_order_release);
    held = false;
    hold_cond.notify_all();
}
}  // namespace

void frame_hold_release() { release_to(NO_HOLD); }
void frame_hold_pass(u32 blank) { release_to(blank); }
