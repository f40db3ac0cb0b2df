// The IOP kernel as the interpreted sound modules see it: 32 threads with
// strict priorities, semaphores, sleeping and waking, delays, four hardware
// timers, interrupt masking, the SPU2 handlers and the vblank wait; and the
// IOP clock, which advances IOP time in steps of 64 samples at 48 kHz, runs
// the interrupt work, mixes the SPU2 and feeds the audio output's ring.
//
// Each IOP thread runs on a host thread of its own. Only the holder of the
// IOP CPU runs IOP code, and it holds the IOP lock `big` while it does; it
// gives the lock up only while it waits for its turn. The module
// loader and the clock thread hold the CPU as `cur` = -2.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/spu2.h"

std::atomic<int> iop_irq_flag{0};
std::atomic<u64> iop_ticks{0};
int iop_clock_manual = 0;

namespace {

struct IopThread {
    s32 status;  // 0 free, 1 dormant, 2 ready, 3 running, 4 waiting
    s32 priority;
    s32 wait;    // 1 semaphore, 2 sleep, 3 vblank, 4 RPC loop, 5 delay
    s32 wakeups;
    s32 generation;
    s32 host;
    u32 object;
    u32 entry, stack, stack_size, arg;
    u64 seq;
    u64 wake_at;
    IopCpu cpu;
};
enum { FREE = 0, DORMANT = 1, READY = 2, RUNNING = 3, WAITING = 4 };
enum { W_SEMA = 1, W_SLEEP = 2, W_VBLANK = 3, W_RPC = 4, W_DELAY = 5 };

struct Sema {
    s32 used, count, max;
};
struct Timer {
    s32 used, running;
    u32 handler, arg, compare, prescale;
    u64 due, start;
};

// Never destroyed: IOP threads still wait on them while the process exits,
// and destroying a condition variable with waiters blocks.
std::mutex& big = *new std::mutex;
std::condition_variable& cv = *new std::condition_variable;
// Each thread's host thread waits for its turn on a condition of its own,
// so a hand-over wakes only the thread that gets the CPU; `cv` wakes the
// loader and others waiting for the CPU to be free.
std::condition_variable* const turn_cv = new std::condition_variable[32];
IopThread th[32];
// Read without the lock by a host thread spinning for its turn.
std::atomic<int> cur{-1};
// Host threads spinning for their turn outside the lock (under the lock).
int spinners = 0;
u64 ready_seq = 0;
int in_irq = 0;
int intr_on = 1;
u64 vblank_next = 0;
Sema semas[64];
Timer timers[4];
u32 trans_handler[2], trans_arg[2];
// Set from the SPU2 mixer on the clock thread without the IOP lock.
std::atomic<int> trans_pending[2];
u32 spu_handler, spu_arg;
std::atomic<int> live_hosts{0};

// The ring the audio callback reads: one writer (the clock), one reader.
float ring[IOP_RING_FRAMES][2];
std::atomic<u64> ring_w{0}, ring_r{0};
std::atomic<int> audio_pulls{0};
std::atomic<u64> last_pull_ns{0};
std::atomic<u64> reader_calls{0}, frames_missing{0};

// Clock pacing: the monotonic reference of the frames produced, re-based
// each time the clock leaves the ring's pace.
u64 produced = 0, base_frames = 0, base_ns = 0;
int paced_by_ring = -1;  // -1 before the first step
constexpr u64 STALL_NS = 100000000;  // an audio pull older than this is a stall
constexpr u64 SPIN_NS = 20000;       // a waiting thread spins this long before it sleeps

// A host thread ends through this when its IOP thread was terminated or
// recreated while it waited.
struct ThreadEnded {};

u64 us_to_ticks(u64 us) { return us * IOP_TICKS_PER_SECOND / 1000000; }

bool in_thread() { return cur >= 0 && !in_irq; }

int best_ready() {
    int best = -1;
    for (int i = 0; i < 32; i++) {
        if (th[i].status != READY) continue;
        if (best < 0 || th[i].priority < th[best].priority ||
            (th[i].priority == th[best].priority && th[i].seq < th[best].seq))
            best = i;
    }
    return best;
}

void hand_over() {
    cur = best_ready();
    if (cur >= 0) {
        th[cur].status = RUNNING;
        turn_cv[cur].notify_one();
    } else {
        cv.notify_all();
    }
}

void wake_everybody() {
    for (int i = 0; i < 32; i++) turn_cv[i].notify_all();
    cv.notify_all();
}

void make_ready(int i) {
    th[i].status = READY;
    th[i].wait = 0;
    th[i].seq = ready_seq++;
}

// After a native made a thread ready: nobody holding the CPU takes it now.
void ready_handover() {
    if (cur == -1) hand_over();
}

// Waits (the IOP lock held) until record i holds the CPU; ends the host
// thread when the record's generation is no longer `gen`.
void wait_turn(int i, int gen) {
    std::unique_lock<std::mutex> lk(big, std::adopt_lock);
    while (true) {
        if (th[i].generation != gen) {
            lk.release();
            throw ThreadEnded{};
        }
        if (cur == i) break;
        // A short spin first, while another thread runs: a hand-over back
        // and forth between two threads then costs no sleep and wake-up.
        // `spinners` keeps the CPU from counting as idle until the spinner
        // is asleep, so the idle waits see a settled kernel.
        spinners++;
        lk.unlock();
        u64 until = platform_now_ns() + SPIN_NS;
        for (int k = 1;; k++) {
            int holder = cur.load(std::memory_order_relaxed);
            if (holder == i || holder == -1) break;
            platform_spin_pause();
            if ((k & 63) == 0 && platform_now_ns() > until) break;
        }
        lk.lock();
        if (--spinners == 0 && cur == -1) cv.notify_all();
        if (th[i].generation != gen || cur == i) continue;
        turn_cv[i].wait(lk);
    }
    lk.release();
}

void block(int reason, u32 object) {
    int me = cur;
    th[me].status = WAITING;
    th[me].wait = reason;
    th[me].object = object;
    hand_over();
    wait_turn(me, th[me].generation);
}

void maybe_preempt() {
    if (!in_thread()) return;
    int b = best_ready();
    if (b < 0 || th[b].priority >= th[cur].priority) return;
    int me = cur;
    make_ready(me);
    hand_over();
    wait_turn(me, th[me].generation);
}

void run_interrupts() {
    in_irq = 1;
    iop_irq_flag.store(0, std::memory_order_relaxed);
    const u64 now = iop_ticks.load(std::memory_order_relaxed);
    iop_irq_cpu.r[29] = iop_irq_stack();
    for (Timer& t : timers) {
        int calls = 0;
        while (t.used && t.running && t.handler && now >= t.due) {
            if (calls == 8) {
                t.due = now + (u64)t.compare * t.prescale;
                break;
            }
            calls++;
            u32 r = iop_call(&iop_irq_cpu, t.handler, t.arg);
            if (r == 0) {
                t.running = 0;
                break;
            }
            t.compare = r;
            t.due += (u64)r * t.prescale;
        }
    }
    for (int core = 0; core < 2; core++) {
        if (!trans_pending[core].exchange(0)) continue;
        if (trans_handler[core]) iop_call(&iop_irq_cpu, trans_handler[core], (u32)core, trans_arg[core]);
    }
    u32 bits = spu2_take_irq();
    if (bits && spu_handler) iop_call(&iop_irq_cpu, spu_handler, bits, spu_arg);
    if (now >= vblank_next) {
        vblank_next = now + IOP_VBLANK_TICKS;
        for (int i = 0; i < 32; i++)
            if (th[i].status == WAITING && th[i].wait == W_VBLANK) make_ready(i);
    }
    for (int i = 0; i < 32; i++)
        if (th[i].status == WAITING && th[i].wait == W_DELAY && th[i].wake_at <= now) make_ready(i);
    in_irq = 0;
}

void thread_main(int i, int gen) {
    big.lock();
    try {
        wait_turn(i, gen);
        IopThread& t = th[i];
        std::memset(&t.cpu, 0, sizeof t.cpu);
        t.cpu.r[29] = (t.stack + t.stack_size - 16) & ~15u;
        rt_log("iop", "thread %d starts at %08X (priority %d)", i + 1, t.entry, t.priority);
        iop_call(&t.cpu, t.entry, t.arg);
        rt_log("iop", "thread %d ended", i + 1);
        t.status = DORMANT;
        t.host = 0;
        hand_over();
    } catch (const ThreadEnded&) {
    }
    live_hosts.fetch_sub(1);
    cv.notify_all();
    big.unlock();
}

void start_host(int i) {
    th[i].host = 1;
    live_hosts.fetch_add(1);
    try {
        std::thread t(thread_main, i, th[i].generation);
        char name[16];
        std::snprintf(name, sizeof name, "iop-%d", i);
        platform_thread_name(t.native_handle(), name);
        t.detach();
    } catch (const std::exception&) {
        th[i].host = 0;
        live_hosts.fetch_sub(1);
        rt_log("iop", "thread %d: no host thread", i + 1);
    }
}

// The record of a thread id (0 = the caller where allowed), or -1.
int thread_of(u32 id, bool zero_is_current) {
    if (id == 0 && zero_is_current) return in_thread() ? cur.load() : -1;
    if (id < 1 || id > 32 || th[id - 1].status == FREE) return -1;
    return (int)id - 1;
}
int sema_of(u32 id) { return id >= 1 && id <= 64 && semas[id - 1].used ? (int)id - 1 : -1; }
int timer_of(u32 id) { return id >= 1 && id <= 4 && timers[id - 1].used ? (int)id - 1 : -1; }

void wr64(u32 addr, u64 v) {
    iop_wr32(addr, (u32)v);
    iop_wr32(addr + 4, (u32)(v >> 32));
}

void set_v0(IopCpu* c, s32 v) { c->r[2] = (u32)v; }

void signal(IopCpu* c, bool preempt) {
    int s = sema_of(iop_arg(c, 0));
    if (s < 0) return set_v0(c, -408);
    int best = -1;
    for (int i = 0; i < 32; i++) {
        if (th[i].status != WAITING || th[i].wait != W_SEMA || th[i].object != (u32)s) continue;
        if (best < 0 || th[i].priority < th[best].priority ||
            (th[i].priority == th[best].priority && th[i].seq < th[best].seq))
            best = i;
    }
    if (best >= 0) {
        make_ready(best);
        ready_handover();
        if (preempt) maybe_preempt();
    } else if (semas[s].count < semas[s].max) {
        semas[s].count++;
    }
    set_v0(c, 0);
}

void wakeup(IopCpu* c, bool preempt) {
    int t = thread_of(iop_arg(c, 0), false);
    if (t < 0) return set_v0(c, -407);
    if (th[t].status == WAITING && th[t].wait == W_SLEEP) {
        make_ready(t);
        ready_handover();
        if (preempt) maybe_preempt();
    } else {
        th[t].wakeups++;
    }
    set_v0(c, 0);
}

}  // namespace

void iop_lock() { big.lock(); }
void iop_unlock() { big.unlock(); }

// ---- Threads ----
void n_CreateThread(IopCpu* c) {
    u32 p = iop_arg(c, 0);
    int i = 0;
    while (i < 32 && th[i].status != FREE) i++;
    if (i == 32) return set_v0(c, -400);
    u32 size = iop_rd32(p + 12);
    u32 stack = iop_alloc(size);
    if (!stack) return set_v0(c, -400);
    int gen = th[i].generation + 1;
    std::memset(&th[i], 0, sizeof th[i]);
    th[i].generation = gen;
    th[i].entry = iop_rd32(p + 8);
    th[i].stack_size = size;
    th[i].priority = (s32)iop_rd32(p + 16);
    th[i].stack = stack;
    th[i].status = DORMANT;
    set_v0(c, i + 1);
}

void n_StartThread(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), false);
    if (t < 0 || th[t].status != DORMANT) return set_v0(c, -407);
    th[t].arg = iop_arg(c, 1);
    make_ready(t);
    if (!th[t].host) start_host(t);
    ready_handover();
    maybe_preempt();
    set_v0(c, 0);
}

// A thread cannot terminate itself here: it would go on running as a
// dormant thread holding the CPU.
void n_TerminateThread(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), false);
    if (t < 0 || t == cur) return set_v0(c, -407);
    th[t].generation++;
    th[t].status = DORMANT;
    th[t].wait = 0;
    th[t].host = 0;
    wake_everybody();
    set_v0(c, 0);
}

// Only a dormant thread can be deleted: a live one would keep running on a
// freed stack.
void n_DeleteThread(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), false);
    if (t < 0 || th[t].status != DORMANT) return set_v0(c, -407);
    iop_free(th[t].stack);
    th[t].status = FREE;
    set_v0(c, 0);
}

void n_ChangeThreadPriority(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), true);
    if (t < 0) return set_v0(c, -407);
    th[t].priority = (s32)iop_arg(c, 1);
    if (in_thread()) maybe_preempt();
    set_v0(c, 0);
}

void n_GetThreadId(IopCpu* c) { set_v0(c, cur >= 0 ? cur + 1 : 256); }

void n_ReferThreadStatus(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), true);
    if (t < 0) return set_v0(c, -407);
    u32 info = iop_arg(c, 1);
    if (info) {
        static const u32 codes[5] = {0, 16, 2, 1, 4};
        const IopThread& r = th[t];
        iop_wr32(info + 0, 0);
        iop_wr32(info + 4, codes[r.status]);
        iop_wr32(info + 8, r.entry);
        iop_wr32(info + 12, r.stack);
        iop_wr32(info + 16, r.stack_size);
        iop_wr32(info + 24, (u32)r.priority);
        iop_wr32(info + 28, (u32)r.priority);
        iop_wr32(info + 32, r.status == WAITING ? (u32)r.wait : 0);
        iop_wr32(info + 40, (u32)r.wakeups);
    }
    set_v0(c, 0);
}

void n_SleepThread(IopCpu* c) {
    set_v0(c, 0);
    if (!in_thread()) return;
    if (th[cur].wakeups > 0) {
        th[cur].wakeups--;
        return;
    }
    block(W_SLEEP, 0);
    set_v0(c, 0);
}

void n_WakeupThread(IopCpu* c) { wakeup(c, true); }
void n_iWakeupThread(IopCpu* c) { wakeup(c, false); }

void n_CancelWakeupThread(IopCpu* c) {
    int t = thread_of(iop_arg(c, 0), true);
    if (t < 0) return set_v0(c, -407);
    set_v0(c, th[t].wakeups);
    th[t].wakeups = 0;
}

void n_DelayThread(IopCpu* c) {
    u64 wake = iop_ticks.load() + us_to_ticks(iop_arg(c, 0));
    set_v0(c, 0);
    if (!in_thread()) return;
    th[cur].wake_at = wake;
    block(W_DELAY, 0);
    set_v0(c, 0);
}

void n_WaitVblankEnd(IopCpu* c) {
    set_v0(c, 0);
    if (!in_thread()) return;
    block(W_VBLANK, 0);
    set_v0(c, 0);
}

// ---- Semaphores ----
void n_CreateSema(IopCpu* c) {
    u32 p = iop_arg(c, 0);
    int i = 0;
    while (i < 64 && semas[i].used) i++;
    if (i == 64) return set_v0(c, -400);
    semas[i] = {1, (s32)iop_rd32(p + 8), (s32)iop_rd32(p + 12)};
    set_v0(c, i + 1);
}

void n_DeleteSema(IopCpu* c) {
    int s = sema_of(iop_arg(c, 0));
    if (s < 0) return set_v0(c, -408);
    semas[s].used = 0;
    set_v0(c, 0);
}

void n_WaitSema(IopCpu* c) {
    u32 id = iop_arg(c, 0);
    int s = sema_of(id);
    if (s < 0) return set_v0(c, -408);
    set_v0(c, 0);
    if (semas[s].count > 0) {
        semas[s].count--;
        return;
    }
    if (!in_thread()) {
        rt_log("iop", "WaitSema(%d) outside a thread would block", (int)id);
        return;
    }
    th[cur].seq = ready_seq++;
    block(W_SEMA, (u32)s);
    set_v0(c, 0);
}

void n_PollSema(IopCpu* c) {
    int s = sema_of(iop_arg(c, 0));
    if (s < 0) return set_v0(c, -408);
    if (semas[s].count == 0) return set_v0(c, -419);
    semas[s].count--;
    set_v0(c, 0);
}

void n_SignalSema(IopCpu* c) { signal(c, true); }
void n_iSignalSema(IopCpu* c) { signal(c, false); }

// ---- Timers ----
void n_AllocHardTimer(IopCpu* c) {
    int i = 0;
    while (i < 4 && timers[i].used) i++;
    if (i == 4) return set_v0(c, -150);
    u32 pre = iop_arg(c, 2);
    timers[i] = {};
    timers[i].used = 1;
    timers[i].prescale = pre ? pre : 1;
    set_v0(c, i + 1);
}

void n_SetTimerHandler(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    if (t < 0) return set_v0(c, -151);
    timers[t].compare = iop_arg(c, 1);
    timers[t].handler = iop_arg(c, 2);
    timers[t].arg = iop_arg(c, 3);
    rt_log("iop", "timer %d: handler %08X every %u ticks", t + 1, timers[t].handler, timers[t].compare);
    set_v0(c, 0);
}

void n_SetupHardTimer(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    if (t >= 0 && iop_arg(c, 3)) timers[t].prescale = iop_arg(c, 3);
    set_v0(c, 0);
}

void n_StartHardTimer(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    if (t < 0) return set_v0(c, -151);
    u64 now = iop_ticks.load();
    timers[t].running = 1;
    timers[t].start = now;
    timers[t].due = now + (u64)timers[t].compare * timers[t].prescale;
    set_v0(c, 0);
}

void n_StopHardTimer(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    if (t >= 0) timers[t].running = 0;
    set_v0(c, 0);
}

void n_FreeHardTimer(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    if (t >= 0) timers[t].used = 0;
    set_v0(c, 0);
}

void n_GetTimerCounter(IopCpu* c) {
    int t = timer_of(iop_arg(c, 0));
    c->r[2] = t < 0 ? 0 : (u32)((iop_ticks.load() - timers[t].start) / timers[t].prescale);
}

void n_GetSystemTime(IopCpu* c) {
    wr64(iop_arg(c, 0), iop_ticks.load());
    set_v0(c, 0);
}

void n_USec2SysClock(IopCpu* c) {
    wr64(iop_arg(c, 1), us_to_ticks(iop_arg(c, 0)));
    set_v0(c, 0);
}

void n_SysClock2USec(IopCpu* c) {
    u32 a = iop_arg(c, 0);
    u64 t = (u64)iop_rd32(a) | (u64)iop_rd32(a + 4) << 32;
    // 128-bit product: a tick count near 2^64 times a million must not wrap.
    u64 us = (u64)((unsigned __int128)t * 1000000 / IOP_TICKS_PER_SECOND);
    iop_wr32(iop_arg(c, 1), (u32)(us / 1000000));
    iop_wr32(iop_arg(c, 2), (u32)(us % 1000000));
    set_v0(c, 0);
}

// ---- Interrupts ----
void n_CpuSuspendIntr(IopCpu* c) {
    u32 a = iop_arg(c, 0);
    if (a) iop_wr32(a, (u32)intr_on);
    int was = intr_on;
    intr_on = 0;
    set_v0(c, was ? 0 : -102);
}

void n_CpuResumeIntr(IopCpu* c) {
    intr_on = iop_arg(c, 0) != 0;
    set_v0(c, 0);
    if (intr_on && iop_irq_flag.load() && !in_irq) {
        run_interrupts();
        maybe_preempt();
    }
}

void iop_lle_poll() {
    if (!intr_on || in_irq) return;
    run_interrupts();
    maybe_preempt();
}

void iop_lle_trans_done(int core) {
    trans_pending[core & 1].store(1);
    iop_irq_flag.store(1);
}

// ---- The SPU2 handlers ----
void n_SetTransIntrHandler(IopCpu* c) {
    const int core = (int)(iop_arg(c, 0) % 2);
    const u32 old = trans_handler[core];
    trans_handler[core] = iop_arg(c, 1);
    trans_arg[core] = iop_arg(c, 2);
    c->r[2] = old;
}

void n_SetSpu2IntrHandler(IopCpu* c) {
    const u32 old = spu_handler;
    spu_handler = iop_arg(c, 0);
    spu_arg = iop_arg(c, 1);
    c->r[2] = old;
}

// ---- RPC-loop waiters (for runtime/iop/iop_rpc.cpp) ----
std::mutex& iop_kernel_mutex() { return big; }

bool iop_rpc_block(u32 queue) {
    if (!in_thread()) return false;
    block(W_RPC, queue);
    return true;
}

void iop_rpc_wake_loops() {
    for (int i = 0; i < 32; i++)
        if (th[i].status == WAITING && th[i].wait == W_RPC) make_ready(i);
    ready_handover();
}

// ---- The loader's hold on the CPU ----
namespace {
// No IOP thread holds the CPU or is on its way to sleep.
bool idle() { return cur == -1 && spinners == 0; }
// Waits (lock held) until no IOP thread holds the CPU; takes it.
void loader_take(std::unique_lock<std::mutex>& lk) {
    cv.wait(lk, idle);
    cur = -2;
}
void loader_give(std::unique_lock<std::mutex>& lk) {
    hand_over();
    // Give the threads the module started their first turn.
    if (!cv.wait_for(lk, std::chrono::milliseconds(200), idle))
        rt_log("iop", "threads still busy after 200 ms");
}
}  // namespace

int iop_lle_place(const u8* image, u32 size, const char* path) {
    irx_stacks();
    std::unique_lock<std::mutex> lk(big);
    loader_take(lk);
    int rc = irx_load(image, size, path);
    loader_give(lk);
    return rc;
}

u32 iop_lle_boot(u32 entry) {
    irx_stacks();
    std::unique_lock<std::mutex> lk(big);
    loader_take(lk);
    u32 rc = iop_lle_start_module(entry);
    loader_give(lk);
    return rc;
}

int iop_lle_wait_idle(int ms) {
    std::unique_lock<std::mutex> lk(big);
    return cv.wait_for(lk, std::chrono::milliseconds(ms), idle) ? 1 : 0;
}

// ---- The SPU2 output dump (QORVEL_SPU_DUMP) ----
namespace {
// Written by the clock thread; flushed and closed once at the end of the
// process under its own lock, so the last steps are not lost.
std::mutex spu_dump_lock;
FILE* spu_dump = nullptr;
bool spu_dump_checked = false;

void spu_dump_close() {
    std::lock_guard<std::mutex> hold(spu_dump_lock);
    if (spu_dump) std::fclose(spu_dump);
    spu_dump = nullptr;
}

// One step of 64 stereo frames as signed 16-bit samples.
void spu_dump_write(const float* mix) {
    std::lock_guard<std::mutex> hold(spu_dump_lock);
    if (!spu_dump_checked) {
        spu_dump_checked = true;
        const char* p = std::getenv("QORVEL_SPU_DUMP");
        if (p && *p && (spu_dump = std::fopen(p, "wb"))) platform_at_exit(spu_dump_close);
    }
    if (!spu_dump) return;
    s16 pcm[128];
    for (int i = 0; i < 128; i++) {
        float v = mix[i] * 32767.0f;
        pcm[i] = (s16)(v > 32767.0f ? 32767 : v < -32768.0f ? -32768 : (int)v);
    }
    std::fwrite(pcm, sizeof pcm, 1, spu_dump);
}
}  // namespace

// ---- The clock ----
int iop_clock_ready(u64 now_ns) {
    int pulls = audio_pulls.load();
    bool live = pulls && (s64)(now_ns - last_pull_ns.load()) < (s64)STALL_NS;
    if (live) {
        paced_by_ring = 1;
        return ring_w.load() - ring_r.load() < IOP_RING_AHEAD;
    }
    if (paced_by_ring != 0) {
        // Monotonic pacing from here: produce at 48 kHz from this moment.
        if (paced_by_ring == 1) rt_log("iop", "audio output stalled: the IOP clock keeps its own time");
        paced_by_ring = 0;
        base_ns = now_ns;
        base_frames = produced;
    }
    return (unsigned __int128)(produced - base_frames) * 1000000000u < (unsigned __int128)(now_ns - base_ns) * 48000u;
}

void iop_clock_step() {
    iop_ticks.fetch_add(IOP_TICKS_PER_STEP);
    iop_irq_flag.store(1);
    if (big.try_lock()) {
        if (cur == -1) {
            cur = -2;
            if (intr_on && !in_irq) run_interrupts();
            hand_over();
        }
        big.unlock();
    }
    float mix[64][2] = {};
    spu2_mix(&mix[0][0], 64);
    produced += 64;
    spu_dump_write(&mix[0][0]);
    if (paced_by_ring == 1) {
        u64 w = ring_w.load(std::memory_order_relaxed);
        for (int i = 0; i < 64; i++) {
            ring[(w + i) % IOP_RING_FRAMES][0] = mix[i][0];
            ring[(w + i) % IOP_RING_FRAMES][1] = mix[i][1];
        }
        ring_w.store(w + 64, std::memory_order_release);
    } else if (!audio_pulls.load()) {
        ring_r.store(ring_w.load());
    }
    // While the audio output is stalled nothing is queued: what it finds
    // when it comes back is what it left.
}

void iop_lle_audio(float* out, int frames) {
    u64 calls = reader_calls.fetch_add(1) + 1;
    last_pull_ns.store(platform_now_ns());
    if (!audio_pulls.load()) {
        audio_pulls.store(1);
        return;
    }
    if (frames <= 0) return;
    u64 w = ring_w.load(std::memory_order_acquire), r = ring_r.load(std::memory_order_relaxed);
    u64 have = w - r;
    if (have < (u64)frames) frames_missing.fetch_add((u64)frames - have);
    if (rt_verbose > 1 && calls % 2000 == 0 && frames_missing.load())
        rt_log("iop", "sound: %llu frames missing so far", (unsigned long long)frames_missing.load());
    u64 n = have < (u64)frames ? have : (u64)frames;
    for (u64 i = 0; i < n; i++) {
        out[2 * i] += ring[(r + i) % IOP_RING_FRAMES][0];
        out[2 * i + 1] += ring[(r + i) % IOP_RING_FRAMES][1];
    }
    ring_r.store(r + n, std::memory_order_release);
}

u64 iop_audio_queued() { return ring_w.load() - ring_r.load(); }

namespace {
void clock_main() {
    for (;;) {
        while (!iop_clock_ready(platform_now_ns())) platform_sleep_ns(1000000);
        iop_clock_step();
    }
}
}  // namespace

void iop_lle_clock_start() {
    static std::once_flag once;
    if (iop_clock_manual) return;
    std::call_once(once, [] {
        cri_audio_start();
        std::thread t(clock_main);
        platform_thread_name(t.native_handle(), "iop-clock");
        t.detach();
    });
}

// ---- Reset (test fixtures) ----
void iop_lle_reset() {
    std::unique_lock<std::mutex> lk(big);
    cv.wait_for(lk, std::chrono::seconds(2), idle);
    for (IopThread& t : th) {
        t.generation++;
        t.status = FREE;
        t.host = 0;
    }
    wake_everybody();
    if (!cv.wait_for(lk, std::chrono::seconds(2), [] { return live_hosts.load() == 0; }))
        rt_log("iop", "reset: IOP host threads still running");
    for (IopThread& t : th) {
        int gen = t.generation;
        std::memset(&t, 0, sizeof t);
        t.generation = gen;
    }
    cur = -1;
    ready_seq = 0;
    in_irq = 0;
    intr_on = 1;
    vblank_next = 0;
    std::memset(semas, 0, sizeof semas);
    std::memset(timers, 0, sizeof timers);
    std::memset(trans_handler, 0, sizeof trans_handler);
    std::memset(trans_arg, 0, sizeof trans_arg);
    trans_pending[0].store(0);
    trans_pending[1].store(0);
    spu_handler = spu_arg = 0;
    iop_irq_flag.store(0);
    iop_ticks.store(0);
    ring_w.store(0);
    ring_r.store(0);
    audio_pulls.store(0);
    last_pull_ns.store(0);
    reader_calls.store(0);
    frames_missing.store(0);
    produced = base_frames = base_ns = 0;
    paced_by_ring = -1;
    std::memset(&iop_boot_cpu, 0, sizeof iop_boot_cpu);
    std::memset(&iop_irq_cpu, 0, sizeof iop_irq_cpu);
    irx_reset();
}
