// The EE kernel: guest threads on host threads under one CPU token, the
// system calls, interrupt delivery, alarms, the vertical-blank clock, the
// watch and the watchdog.
//
// Every guest thread runs on a host thread of its own, but only the holder
// of the CPU token (`cur`) runs guest code. The token passes only inside
// system calls, polls and at the end of a thread, always under the kernel
// lock, so translated code needs no locks of its own.
#include "runtime/ee/kernel.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "runtime/dma/dmac.h"
#include "runtime/host/cheats.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "runtime/ee/platform.h"
#include "runtime/host/turbo.h"

// ---- Records ----------------------------------------------------------------

enum : s32 { TH_FREE = 0, TH_DORMANT = 1, TH_READY = 2, TH_WAITING = 3, TH_SUSPENDED = 4 };
enum : s32 { WAIT_NONE = 0, WAIT_SLEEP = 1, WAIT_SEMA = 2 };

constexpr u32 MAX_THREADS = 256;  // slot 0 is never used
constexpr u32 MAX_SEMAS = 256;    // slot 0 is never handed out
constexpr u32 MAX_ALARMS = 64;
constexpr u32 MAX_HANDLERS = 64;
constexpr u64 HOST_STACK = 0x4000000;  // 64 MiB for every guest thread's host thread

struct EeThread {
    s32 status;
    s32 wait_kind;
    s32 sema;
    u32 entry;
    u32 stack;
    u32 stack_size;
    u32 gp;
    u32 attr;
    u32 option;
    u32 arg;
    s32 init_prio;
    s32 prio;
    s32 wakeups;
    u64 ready_seq;
    EeCtx ctx;
    pthread_t host;
    s32 started;
    // 1 while the layout check counts the record's stack: from CreateThread
    // (or SetupThread, for thread 1) until the record is freed. A dormant
    // thread keeps it, created or ended but not deleted: it may be started
    // again on that stack.
    s32 stack_kept;
    // The incarnation of the record's host thread. It changes whenever a run
    // ends, so a host thread whose guest thread was terminated or deleted
    // while it was blocked knows, when it wakes, that it no longer owns the
    // record and must unwind instead of running guest code.
    u32 gen;
};

struct EeSema {
    s32 in_use;
    s32 count;
    s32 max_count;
    s32 init_count;
    s32 waiting;
    u32 attr;
    u32 option;
};

struct EeAlarm {
    s32 in_use;
    u64 due;  // in horizontal syncs since start
    u32 handler;
    u32 arg;
};

struct IrqHandler {
    u32 in_use;
    u32 cause;
    u32 enabled;
    u32 handler;
    u32 arg;
    u32 next;  // the position hint given when adding; recorded only
};

enum { TAB_INTC = 0, TAB_DMAC = 1 };

static EeThread threads[MAX_THREADS];
static EeSema semas[MAX_SEMAS];
static EeAlarm alarms[MAX_ALARMS];
static IrqHandler handlers[2][MAX_HANDLERS];
static u32 user_syscalls[256];
static u8 user_skip_logged[256];
static u32 heap_start, heap_end;
static u32 intc_mask, dmac_mask;
static u32 gs_imr = 0xFF00;
static u64 ready_counter;
static u64 hsyncs;
static u8 first_logged[2][16];

// Read from other host threads (logs, fatal stops, the register dispatch,
// the watchdog, the timer): atomics. Written only under the kernel lock,
// except the pending flags, which any thread may set.
static std::atomic<int> cur{-1};
static std::atomic<int> in_irq{0};
static std::atomic<int> ntsc{0};
static std::atomic<u32> vblanks{0};
static std::atomic<int> vblank_pending{0};
static std::atomic<int> vblank_timer_held{0};
static std::atomic<int> vblank_scripted{0};
static std::atomic<u32> dmac_pending{0};
// dmac_mask as the raisers on other host threads read it.
static std::atomic<u32> dmac_enabled{0};
std::atomic<int> rt_irq_pending{0};

static EeCtx irq_ctx;
// The interrupt handlers' stack: below 0x80000 in the console kernel's
// memory, where no game data lies.
constexpr u32 IRQ_STACK_TOP = 0x80000, IRQ_STACK_SIZE = 0x10000;

// ---- The memory layout and the stack check -----------------------------------------

struct KeptRegion {
    u32 start, end;
    const char* name;
};
constexpr u32 MAX_KEPT_REGIONS = 32;
static KeptRegion kept_regions[MAX_KEPT_REGIONS];
static u32 kept_count;

void kernel_keep_region(u32 start, u32 end, const char* name) {
    u32 i = 0;
    while (i < kept_count && std::strcmp(kept_regions[i].name, name) != 0) i++;
    if (i == MAX_KEPT_REGIONS) rt_fatal(nullptr, "more than %u kept memory regions (%s)", MAX_KEPT_REGIONS, name);
    kept_regions[i] = {start, end, name};
    if (i == kept_count) kept_count++;
}

void kernel_forget_regions() { kept_count = 0; }

static bool overlap(u64 a0, u64 a1, u64 b0, u64 b1) { return a0 < a1 && b0 < b1 && a0 < b1 && b0 < a1; }

// Stops the program when [start, end), the stack or heap a call sets up,
// lies over the interrupt handlers' stack, a kept region, the heap (for a
// stack) or a stack the layout counts (stack_kept). `self` is the thread
// whose stack it is, which never conflicts with itself; 0 for the heap.
static void check_layout(EeCtx* c, const char* call, u64 start, u64 end, const char* what, int self) {
    auto refuse = [&](const char* other, u64 o0, u64 o1) {
        rt_fatal(c, "%s: %s %08llX-%08llX overlaps %s %08llX-%08llX; the layout is refused", call, what,
                 (unsigned long long)start, (unsigned long long)end, other, (unsigned long long)o0,
                 (unsigned long long)o1);
    };
    if (overlap(start, end, IRQ_STACK_TOP - IRQ_STACK_SIZE, IRQ_STACK_TOP))
        refuse("the interrupt handlers' stack", IRQ_STACK_TOP - IRQ_STACK_SIZE, IRQ_STACK_TOP);
    for (u32 i = 0; i < kept_count; i++)
        if (overlap(start, end, kept_regions[i].start, kept_regions[i].end))
            refuse(kept_regions[i].name, kept_regions[i].start, kept_regions[i].end);
    if (self != 0 && overlap(start, end, heap_start, heap_end)) refuse("the heap", heap_start, heap_end);
    for (u32 i = 1; i < MAX_THREADS; i++) {
        const EeThread& t = threads[i];
        if ((int)i == self || !t.stack_kept || !overlap(start, end, t.stack, t.stack + (u64)t.stack_size)) continue;
        char other[32];
        std::snprintf(other, sizeof other, "thread %u's stack", i);
        refuse(other, t.stack, t.stack + (u64)t.stack_size);
    }
}

// The deepest stack use of each thread id over the run (0: the interrupt
// handlers), in bytes below the top of its stack, and that stack's size:
// written by the thread that holds the CPU, read by the exit's log.
static std::atomic<u32> stack_deepest[MAX_THREADS];
static std::atomic<u32> stack_sizes[MAX_THREADS];

// A context starts on the stack [bottom, bottom + size): nothing used yet.
static void stack_start(EeCtx& c, int id, u32 bottom, u32 size) {
    c.stack_bottom = bottom;
    c.stack_top = bottom + size;
    c.stack_floor = c.stack_top;
    stack_sizes[id].store(size);
}

// Whose stack it is, in the possessive: "thread 2's", "the interrupt handlers'".
static void stack_whose(const EeCtx* c, char* out, size_t n) {
    if (c == &irq_ctx) std::snprintf(out, n, "the interrupt handlers'");
    else std::snprintf(out, n, "thread %u's", c->thread_id);
}

void rt_stack_low(EeCtx* c, u32 sp) {
    const u32 depth = c->stack_top - sp;
    if (sp < c->stack_bottom) {
        char whose[32];
        stack_whose(c, whose, sizeof whose);
        rt_fatal(c, "%s stack overflows: sp %08X is 0x%X bytes deep, past the bottom of its 0x%X-byte stack %08X-%08X",
                 whose, sp, depth, c->stack_top - c->stack_bottom, c->stack_bottom, c->stack_top);
    }
    c->stack_floor = sp;
    const u32 id = c == &irq_ctx || c->thread_id >= MAX_THREADS ? 0 : c->thread_id;
    if (depth > stack_deepest[id].load(std::memory_order_relaxed)) stack_deepest[id].store(depth);
}

// The other end of the stack check, made at every poll and system call
// (never on a frame's way down): sp above the top of the context's stack
// means a frame was closed that was never opened, and what the code then
// writes at sp lands past the stack, for thread 1 in the global work area.
// A context with floor 0 (no kernel thread owns it) checks nothing.
static void stack_check_both_ends(EeCtx* c) {
    const u32 sp = c->r[R_SP].w[0];
    rt_stack_check(c, sp);
    if (__builtin_expect(c->stack_floor == 0 || sp <= c->stack_top, 1)) return;
    char whose[32];
    stack_whose(c, whose, sizeof whose);
    rt_fatal(c, "%s sp %08X is 0x%X bytes above the top of the stack %08X-%08X it runs on: a frame was closed that was "
             "never opened", whose, sp, sp - c->stack_top, c->stack_bottom, c->stack_top);
}

u32 kernel_stack_deepest(int id) { return id >= 0 && (u32)id < MAX_THREADS ? stack_deepest[id].load() : 0; }
u32 kernel_stack_size(int id) { return id >= 0 && (u32)id < MAX_THREADS ? stack_sizes[id].load() : 0; }

void kernel_log_stack_use() {
    // A fatal stop's text stays the last of the log.
    if (rt_stopping.load()) return;
    for (u32 i = 1; i <= MAX_THREADS; i++) {
        const u32 id = i % MAX_THREADS;  // the interrupt handlers last
        const u32 size = stack_sizes[id].load();
        if (!size) continue;
        char who[32];
        if (id) std::snprintf(who, sizeof who, "thread %u", id);
        else std::snprintf(who, sizeof who, "the interrupt handlers");
        rt_log("kernel", "deepest stack use of %s: 0x%X of 0x%X bytes", who, stack_deepest[id].load(), size);
    }
}

// ---- The kernel lock ----------------------------------------------------------
//
// One mutex made recursive by a per-host-thread depth: an interrupt handler
// that runs inside a system call makes system calls of its own. Waiting on
// the condition variable is allowed only at depth 1, since the wait releases
// the mutex once.

static std::mutex kmutex;
static std::condition_variable kcond;
static thread_local int tl_depth = 0;
// The guest thread this host thread runs (0 for none) and the incarnation
// of that thread's record it belongs to.
static thread_local int tl_id = 0;
static thread_local u32 tl_gen = 0;

static void klock() {
    if (tl_depth++ == 0) kmutex.lock();
}
static void kunlock() {
    if (--tl_depth == 0) kmutex.unlock();
}
template <typename Pred>
static void kwait(Pred pred) {
    std::unique_lock<std::mutex> lk(kmutex, std::adopt_lock);
    kcond.wait(lk, pred);
    lk.release();
}

// Thrown to end a host thread whose guest thread has ended (ExitThread) or
// whose record now belongs to a later run; caught in the thread's body.
struct ThreadEnd {};

static bool stale() { return tl_id > 0 && threads[tl_id].gen != tl_gen; }

// Releases the lock (held once) and unwinds the host thread's guest frames.
[[noreturn]] static void unwind() {
    tl_depth = 0;
    kmutex.unlock();
    throw ThreadEnd{};
}

// ---- Choosing and handing over the token ----------------------------------------

static void run_interrupts();

static void make_ready(EeThread& t) {
    t.status = TH_READY;
    t.wait_kind = WAIT_NONE;
    t.ready_seq = ++ready_counter;
}

static int best_ready() {
    int best = -1;
    for (u32 i = 1; i < MAX_THREADS; i++) {
        const EeThread& t = threads[i];
        if (t.status != TH_READY) continue;
        if (best < 0 || t.prio < threads[best].prio ||
            (t.prio == threads[best].prio && t.ready_seq < threads[best].ready_seq))
            best = (int)i;
    }
    return best;
}

static bool any_waiting_or_suspended() {
    for (u32 i = 1; i < MAX_THREADS; i++)
        if (threads[i].status == TH_WAITING || threads[i].status == TH_SUSPENDED) return true;
    return false;
}

// ---- Sleeping until an event ----------------------------------------------------
//
// Every event a waiting loop may wait for (a raised interrupt, an IOP
// reply, the end of a GS transfer) counts up wake_seq and wakes the
// sleepers. A sleeper notes the count before it last tested its condition,
// so an event that comes between the test and the sleep ends the sleep at
// once. The waker takes the sleepers' mutex only when somebody sleeps.

const u64 kernel_wait_ns = 4000000;

//
// The frame wait sleeps apart (rt_wait_blank), on its own count: only the
// events that give it something to deliver end its sleep (kernel_wake),
// not the ends of transfers nobody handles (kernel_wake_idle).

static std::mutex wake_mutex;
static std::condition_variable wake_cond, blank_cond;
static std::atomic<u32> wake_seq{0}, work_seq{0};
static std::atomic<int> wake_sleepers{0}, blank_sleepers{0};
// The counts as this host thread's last rt_wait / rt_wait_blank returned.
static thread_local u32 tl_wait_seen = 0, tl_blank_seen = 0;

void kernel_wake_idle() {
    wake_seq.fetch_add(1);
    if (wake_sleepers.load() == 0) return;
    { std::lock_guard<std::mutex> lk(wake_mutex); }
    wake_cond.notify_all();
}

void kernel_wake() {
    work_seq.fetch_add(1);
    kernel_wake_idle();
    if (blank_sleepers.load() == 0) return;
    { std::lock_guard<std::mutex> lk(wake_mutex); }
    blank_cond.notify_all();
}

u32 kernel_wake_count() { return wake_seq.load(); }

// Sleeps on `cond` until `count` differs from `seen` or `ns` have passed.
static void wake_sleep_on(std::condition_variable& cond, const std::atomic<u32>& count, std::atomic<int>& sleepers,
                          u32 seen, u64 ns) {
    std::unique_lock<std::mutex> lk(wake_mutex);
    sleepers.fetch_add(1);
    auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
    while (count.load() == seen)
        if (cond.wait_until(lk, until) == std::cv_status::timeout) break;
    sleepers.fetch_sub(1);
}

static void wake_sleep(u32 seen, u64 ns) { wake_sleep_on(wake_cond, wake_seq, wake_sleepers, seen, ns); }

// No thread is ready: release the lock, sleep until some interrupt source
// or the IOP side has work, take the lock back and deliver it.
static void idle_step() {
    kmutex.unlock();
    for (;;) {
        u32 seen = wake_seq.load();
        if (rt_irq_pending.load() || iop_pending()) break;
        wake_sleep(seen, kernel_wait_ns);
    }
    kmutex.lock();
    run_interrupts();
}

// A blocking wait needs a guest thread that holds the token, outside any
// interrupt handler, with the lock taken once (the wait releases it once).
static void check_may_block(EeCtx* c, const char* what) {
    if (in_irq.load())
        rt_fatal(c, "%s inside an interrupt handler: a handler must not block", what);
    if (tl_depth != 1)
        rt_fatal(c, "%s with the kernel lock held %d times: the wait could never end", what, tl_depth);
    if (tl_id < 1 || cur.load() != tl_id)
        rt_fatal(c, "%s outside the guest thread that holds the CPU", what);
}

// Gives the token away for good: the calling thread has ended (or its record
// was taken from it). Lock held once.
static void leave_cpu() {
    for (;;) {
        int b = best_ready();
        if (b >= 0) {
            cur.store(b);
            kcond.notify_all();
            return;
        }
        if (!any_waiting_or_suspended()) rt_fatal(nullptr, "every thread has ended");
        cur.store(-1);
        idle_step();
    }
}

// Gives the token away and returns when this thread holds it again. A host
// thread whose record was taken from it meanwhile unwinds instead.
static void switch_away(EeCtx* c, const char* what) {
    check_may_block(c, what);
    int me = tl_id;
    int b;
    for (;;) {
        b = best_ready();
        if (b >= 0) break;
        idle_step();  // `cur` keeps its value while the holder idles
        if (stale()) {
            leave_cpu();
            unwind();
        }
    }
    cur.store(b);
    kcond.notify_all();
    kwait([&] { return stale() || cur.load() == me; });
    if (stale()) unwind();
}

// Switches when a ready thread is more urgent than the holder, or when the
// holder itself is no longer ready (suspended). Only at the outermost level
// of the lock, never inside a handler.
static void maybe_preempt(EeCtx* c) {
    if (in_irq.load() || tl_depth != 1) return;
    int me = cur.load();
    if (me < 1 || me != tl_id) return;
    EeThread& t = threads[me];
    if (t.status != TH_READY) {
        switch_away(c, "a suspended thread");
        return;
    }
    int b = best_ready();
    if (b < 0 || threads[b].prio >= t.prio) return;
    t.ready_seq = ++ready_counter;  // behind the ready threads of its own priority
    switch_away(c, "preemption");
}

// The end of every system call and poll: a holder whose record was taken
// from it (terminated or deleted, by itself or by an interrupt handler)
// hands the token on and unwinds; otherwise a more urgent thread may take
// over.
static void settle(EeCtx* c) {
    if (in_irq.load() || tl_depth != 1) return;
    if (tl_id > 0 && cur.load() == tl_id && stale()) {
        leave_cpu();
        unwind();
    }
    maybe_preempt(c);
}

// ---- Guest threads' host threads -------------------------------------------------

static void thread_main(int id, u32 gen) {
    tl_id = id;
    tl_gen = gen;
    try {
        klock();
        kwait([&] { return stale() || cur.load() == id; });
        if (stale()) unwind();
        EeThread& t = threads[id];
        std::memset(&t.ctx, 0, sizeof t.ctx);
        t.ctx.r[R_A0].d[0] = t.arg;
        t.ctx.r[R_GP].d[0] = (u64)(s64)(s32)t.gp;
        t.ctx.r[R_SP].d[0] = (u64)(s64)(s32)(t.stack + t.stack_size - 32);
        t.ctx.r[R_RA].d[0] = 0;
        t.ctx.thread_id = (u32)id;
        stack_start(t.ctx, id, t.stack, t.stack_size);
        rt_log("kernel", "thread %d starts at %08X (%s), prio %d", id, t.entry, rt_name_of(t.entry), t.prio);
        u32 start = t.entry;
        kunlock();
        rt_call(&t.ctx, start);
        klock();
        if (!stale()) {
            rt_log("kernel", "thread %d returned", id);
            t.status = TH_DORMANT;
            t.wait_kind = WAIT_NONE;
            t.started = 0;
            t.gen++;
        }
        leave_cpu();
        kunlock();
    } catch (const ThreadEnd&) {
    }
    tl_id = 0;
}

static void* host_thread_body(void* arg) {
    uintptr_t packed = (uintptr_t)arg;
    thread_main((int)(packed & 0xFF), (u32)(packed >> 8));
    return nullptr;
}

// Creates the host thread "ee-<id>" for a guest thread (lock held).
static void start_host_thread(int id) {
    EeThread& t = threads[id];
    t.gen++;
    t.started = 1;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, HOST_STACK);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    uintptr_t packed = ((uintptr_t)t.gen << 8) | (uintptr_t)id;
    int err = pthread_create(&t.host, &attr, host_thread_body, (void*)packed);
    pthread_attr_destroy(&attr);
    if (err != 0) rt_fatal(nullptr, "cannot create the host thread of guest thread %d (error %d)", id, err);
    char name[16];
    std::snprintf(name, sizeof name, "ee-%d", id);
    platform_thread_name(t.host, name);
}

// Ends a thread's run from outside: its semaphore wait is taken back, and a
// host thread that exists for it is cut loose (it unwinds when it wakes).
static void end_run(EeThread& t, s32 status) {
    if (t.status == TH_WAITING && t.wait_kind == WAIT_SEMA && (u32)t.sema < MAX_SEMAS &&
        semas[t.sema].waiting > 0)
        semas[t.sema].waiting--;
    t.status = status;
    t.wait_kind = WAIT_NONE;
    if (status == TH_FREE) t.stack_kept = 0;
    if (t.started) {
        t.started = 0;
        t.gen++;
        kcond.notify_all();
    }
}

void kernel_run(u32 entry_addr) {
    klock();
    EeThread& t = threads[1];
    u32 gen = t.gen + 1;
    std::memset(&t, 0, sizeof t);
    t.gen = gen;
    t.entry = entry_addr;
    t.stack = 0x01FF0000;
    t.stack_size = 0x10000;
    t.init_prio = t.prio = 0;
    make_ready(t);
    t.started = 1;
    t.host = pthread_self();
    cur.store(1);
    kunlock();
    thread_main(1, gen);
    platform_sleep_forever();
}

int kernel_token_holder() { return cur.load(); }

// ---- Interrupts --------------------------------------------------------------------

static u32 holder_gp() {
    int h = cur.load();
    return h >= 1 ? threads[h].gp : 0;
}

static void run_handlers(int tab, u32 cause) {
    for (u32 i = 0; i < MAX_HANDLERS; i++) {
        IrqHandler& h = handlers[tab][i];
        if (!h.in_use || h.cause != cause || !h.enabled) continue;
        if (cause < 16 && !first_logged[tab][cause]) {
            first_logged[tab][cause] = 1;
            rt_log("kernel", "first %s interrupt %u -> %08X", tab == TAB_INTC ? "INTC" : "DMAC", cause, h.handler);
        }
        irq_ctx.r[R_GP].d[0] = (u64)(s64)(s32)holder_gp();
        irq_ctx.r[R_A0].d[0] = cause;
        irq_ctx.r[R_A1].d[0] = (u64)(s64)(s32)h.arg;
        irq_ctx.r[R_A2].d[0] = 0;
        irq_ctx.r[R_RA].d[0] = 0;
        rt_call(&irq_ctx, h.handler);
    }
}

static void raise_sif0(EeCtx*) {
    if (!(dmac_mask & (1u << 5))) rt_log("kernel", "SIF0 interrupt while DMAC channel 5 is disabled");
    run_handlers(TAB_DMAC, 5);
}

// ---- The watch: one guest word printed every vertical blank ----

static int watch_on = -1;
static u32 watch_addr, watch_first, watch_off;
static int watch_has_off;

// The register areas the dispatch serves; anything else outside RAM and the
// scratchpad is unmapped, and the watch says so instead of stopping. The
// registers appear in every segment but the scratchpad's (0x7), as the
// dispatch has it.
static bool watch_served(u32 addr) {
    if ((addr >> 28) == 7) return false;
    u32 a = addr & 0x1FFFFFFF;
    return (a >= 0x10000000 && a <= 0x1000FFFF) || (a >= 0x12000000 && a <= 0x12001FFF);
}

static bool watch_read(u32 addr, u32* out) {
    if (u8* p = rt_ptr(addr)) {
        *out = rt_load_<u32>(p);
        return true;
    }
    if (!watch_served(addr)) return false;
    *out = rt_mmio_read(&irq_ctx, addr, 4);
    return true;
}

static void run_watch() {
    if (watch_on < 0) {
        watch_on = 0;
        if (const char* s = std::getenv("QORVEL_WATCH")) {
            unsigned a = 0, first = 0, off = 0;
            int n = std::sscanf(s, "%x,%u,%x", &a, &first, &off);
            if (n >= 1) {
                watch_on = 1;
                watch_addr = a;
                watch_first = n >= 2 ? first : 0;
                watch_off = off;
                watch_has_off = n >= 3;
            }
        }
    }
    if (!watch_on) return;
    u32 vb = vblanks.load();
    if (vb < watch_first || vb - watch_first >= 40) return;
    u32 addr = watch_addr, word = 0;
    if (watch_has_off) {
        if (!watch_read(watch_addr, &word)) {
            std::fprintf(stderr, "[watch %5u] %08X = unmapped\n", vb, watch_addr);
            return;
        }
        addr = word + watch_off;
    }
    if (watch_read(addr, &word)) std::fprintf(stderr, "[watch %5u] %08X = %08X\n", vb, addr, word);
    else std::fprintf(stderr, "[watch %5u] %08X = unmapped\n", vb, addr);
}

static void run_alarms() {
    for (u32 i = 0; i < MAX_ALARMS; i++) {
        EeAlarm& a = alarms[i];
        if (!a.in_use || a.due > hsyncs) continue;
        a.in_use = 0;  // one-shot: freed before its handler runs
        irq_ctx.r[R_GP].d[0] = (u64)(s64)(s32)holder_gp();
        irq_ctx.r[R_A0].d[0] = i;
        irq_ctx.r[R_A1].d[0] = (u64)(s64)(s32)(u32)hsyncs;
        irq_ctx.r[R_A2].d[0] = (u64)(s64)(s32)a.arg;
        irq_ctx.r[R_RA].d[0] = 0;
        rt_call(&irq_ctx, a.handler);
    }
}

// While the running code has EIE clear (between its DI and EI), the
// preemption point and the system calls that return at once leave the
// pending work pending: it runs at the first of them after the EI.
static bool interrupts_enabled() { return (rt_cop0_status & 0x10000u) != 0; }

static std::atomic<KernelBlankHook> blank_hook{nullptr};
void kernel_set_blank_hook(KernelBlankHook fn) { blank_hook.store(fn); }

// Host threads outside the guest (the shot loop, the window's loops) that
// wait for the next blank delivered or for kernel_host_wake.
static std::mutex host_mutex;
static std::condition_variable host_cond;
static std::atomic<u32> host_seq{0};
static std::atomic<int> host_sleepers{0};
static std::atomic<KernelHostNotify> host_notify{nullptr};

static void host_wake() {
    host_seq.fetch_add(1);
    if (KernelHostNotify n = host_notify.load()) n();
    if (host_sleepers.load() == 0) return;
    { std::lock_guard<std::mutex> lk(host_mutex); }
    host_cond.notify_all();
}

void kernel_host_wake() { host_wake(); }
u32 kernel_host_events() { return host_seq.load(); }
void kernel_set_host_notify(KernelHostNotify fn) { host_notify.store(fn); }

void kernel_host_wait(u32 seen, u64 ns) {
    std::unique_lock<std::mutex> lk(host_mutex);
    host_sleepers.fetch_add(1);
    auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
    while (host_seq.load() == seen)
        if (host_cond.wait_until(lk, until) == std::cv_status::timeout) break;
    host_sleepers.fetch_sub(1);
}

// Delivers all pending interrupt work (lock held).
static void run_interrupts() {
    if (in_irq.load()) return;
    rt_irq_pending.store(0);
    iop_kick(&irq_ctx);
    if (!vblank_pending.load() && !iop_pending() && dmac_pending.load() == 0) return;
    in_irq.store(1);
    irq_ctx.r[R_SP].d[0] = IRQ_STACK_TOP;
    if (!irq_ctx.stack_floor) stack_start(irq_ctx, 0, IRQ_STACK_TOP - IRQ_STACK_SIZE, IRQ_STACK_SIZE);
    if (iop_pending()) iop_deliver(&irq_ctx, raise_sif0);
    auto dmac_ends = [] {
        while (u32 p = dmac_pending.load()) {
            int ch = __builtin_ctz(p);
            dmac_pending.fetch_and(~(1u << ch));
            if (ch == 5) continue;  // SIF0 handlers run through raise_sif0
            if (dmac_mask & (1u << ch)) run_handlers(TAB_DMAC, (u32)ch);
        }
    };
    dmac_ends();
    // Under the scripted clock a blank comes only once the GS worker has
    // ended every transfer started before it, each end's handler run (and
    // the transfers those start ended too): how far the frame's transfers
    // got by the blank, which decides whether its handlers flip the display
    // and so how many blanks a game frame takes, never depends on how fast
    // the host's worker thread ran.
    if (vblank_scripted.load() && vblank_pending.load())
        for (;;) {
            dmac_wait_idle();
            if (!dmac_pending.load()) break;
            dmac_ends();
        }
    if (vblank_pending.exchange(0)) {
        vblanks.fetch_add(1);
        host_wake();
        pad_vblank(&irq_ctx);
        cheats_apply();
        if (KernelBlankHook h = blank_hook.load()) h(&irq_ctx);
        hsyncs += ntsc.load() ? 262 : 312;
        if (intc_mask & (1u << 2)) run_handlers(TAB_INTC, 2);  // vertical-blank start
        if (intc_mask & (1u << 3)) run_handlers(TAB_INTC, 3);  // vertical-blank end
        run_watch();
        run_alarms();
    }
    in_irq.store(0);
}

void kernel_raise_dmac(int ch) {
    if (ch < 0 || ch > 31) return;
    dmac_pending.fetch_or(1u << ch);
    rt_irq_pending.store(1);
    // A channel without an enabled handler has nothing for the frame wait.
    if (dmac_enabled.load() & (1u << ch)) kernel_wake();
    else kernel_wake_idle();
}

static void timer_poke();

void kernel_raise_vblank() {
    vblank_pending.store(1);
    rt_irq_pending.store(1);
    kernel_wake();
}

void kernel_vblank_timer_hold(int on) {
    vblank_timer_held.store(on ? 1 : 0);
    if (!on) timer_poke();
}

u32 kernel_vblank_count() { return vblanks.load(); }
int kernel_ntsc() { return ntsc.load(); }
u32 kernel_heap_start() { return heap_start; }
u32 kernel_heap_end() { return heap_end; }

void rt_poll(EeCtx* c) {
    static const long dump_at = [] {
        const char* s = std::getenv("QORVEL_DUMP_AT");
        return s ? std::strtol(s, nullptr, 0) : -1L;
    }();
    if (dump_at >= 0 && vblanks.load() >= (u64)dump_at && !in_irq.load())
        rt_fatal(c, "QORVEL_DUMP_AT %ld: thread %d is here", dump_at, (int)c->thread_id);
    stack_check_both_ends(c);
    klock();
    if (interrupts_enabled()) run_interrupts();
    settle(c);
    kunlock();
}

void rt_wait(EeCtx* c) {
    // Work that the next poll delivers needs no sleep; work held back by
    // disabled interrupts does not end one.
    if (!(rt_irq_pending.load() && interrupts_enabled())) wake_sleep(tl_wait_seen, kernel_wait_ns);
    tl_wait_seen = wake_seq.load();
    if (rt_irq_pending.load()) rt_poll(c);
}

static u64 field_period();

void rt_wait_blank(EeCtx* c) {
    // The blank count changes only in an interrupt pass, which follows a
    // kernel_wake: the field period bounds the sleep for safety alone.
    if (!(rt_irq_pending.load() && interrupts_enabled()))
        wake_sleep_on(blank_cond, work_seq, blank_sleepers, tl_blank_seen, field_period());
    tl_blank_seen = work_seq.load();
    if (rt_irq_pending.load()) rt_poll(c);
}

// ---- The vertical-blank timer and the watchdog ------------------------------------

u64 kernel_field_period_ns(int is_ntsc, int turbo) {
    u64 period = is_ntsc ? 16683333 : 20000000;
    return period / (u64)(turbo < 1 ? 1 : turbo);
}

static void watchdog_tick() {
    static int enabled = -1;
    static u32 last_seen = 0;
    static int still = 0;
    static bool reported = false;
    if (enabled < 0) {
        enabled = 1;
        if (const char* s = std::getenv("QORVEL_WATCHDOG")) {
            char* end = nullptr;
            long v = std::strtol(s, &end, 0);
            if (end != s && v == 0) enabled = 0;
        }
    }
    u32 vb = vblanks.load();
    if (vb != last_seen) {
        last_seen = vb;
        still = 0;
        return;
    }
    if (!enabled || reported || rt_stopping.load()) return;
    if (++still < 300) return;
    reported = true;
    int holder = cur.load();
    bool irq = in_irq.load() != 0;
    std::fprintf(stderr, "\n*** WATCHDOG: no vertical blank for 5 s (at %u); thread %d holds the CPU%s\n", vb,
                 holder, irq ? ", in an interrupt handler" : "");
    // A snapshot of a context another thread may be changing: a developer's
    // clue, not an exact record.
    dump_ctx(irq || holder < 1 ? &irq_ctx : &threads[holder].ctx);
    std::fflush(stderr);
}

// The scripted clock: a frame wait asks for its blank, which comes at once
// when a whole field period has passed since the last one and otherwise at
// the end of that period, so that the game never runs faster than the
// console while every blank still waits for the game's frame.
static std::atomic<int> frame_wait_ask{0};
static std::atomic<u64> last_blank_ns{0};

static u64 field_period() { return kernel_field_period_ns(ntsc.load(), turbo_speed()); }

// Raises the asked-for blank once its period is over; true when it did.
static bool scripted_blank_due(u64 now) {
    if (now - last_blank_ns.load() < field_period()) return false;
    if (!frame_wait_ask.exchange(0)) return false;
    last_blank_ns.store(now);
    kernel_raise_vblank();
    return true;
}

void kernel_frame_wait_blank() {
    if (!vblank_scripted.load()) return;
    frame_wait_ask.store(1);
    if (!scripted_blank_due(platform_now_ns())) timer_poke();
}

// The scripted clock's last resort: a game that waits (a guest thread
// asleep in a waiting loop, or every thread blocked) for a whole second of
// fields with no blank and no frame wait asking for one waits for a blank
// that no frame wait will raise; the timer raises it, and says so, since
// from then on the run's frames depend on the machine's speed.
constexpr int SCRIPTED_WAIT_FIELDS = 60;

static void scripted_field() {
    static u32 last_seen = 0;
    static int waited = 0;
    u32 vb = vblanks.load();
    if (vb != last_seen || (wake_sleepers.load() == 0 && blank_sleepers.load() == 0) || frame_wait_ask.load()) {
        last_seen = vb;
        waited = 0;
        return;
    }
    if (++waited < SCRIPTED_WAIT_FIELDS) return;
    waited = 0;
    rt_log("kernel", "scripted clock: the game waited 1 s at blank %u outside its frame wait; a blank raised", vb);
    kernel_raise_vblank();
}

// The scripted clock's timer sleeps until the asked-for blank is due, or
// else until the next field (the watchdog and the last resort keep to the
// field period); a frame wait that asks before its blank is due, a change
// of the clock and the end of a hold wake it (timer_poke).
static std::mutex timer_mutex;
static std::condition_variable timer_cond;
static bool timer_poked = false;  // under timer_mutex

static void timer_poke() {
    {
        std::lock_guard<std::mutex> lk(timer_mutex);
        timer_poked = true;
    }
    timer_cond.notify_one();
}

static void timer_sleep_until(u64 at) {
    std::unique_lock<std::mutex> lk(timer_mutex);
    for (u64 now; !timer_poked && (now = platform_now_ns()) < at;)
        timer_cond.wait_for(lk, std::chrono::nanoseconds(at - now));
    timer_poked = false;
}

static void* timer_main(void*) {
    u64 deadline = platform_now_ns();
    u64 next_field = deadline;
    for (;;) {
        const bool scripted = vblank_scripted.load();
        if (scripted) {
            u64 at = next_field;
            if (vblank_timer_held.load()) at = platform_now_ns() + field_period();
            else if (frame_wait_ask.load()) at = std::min(at, last_blank_ns.load() + field_period());
            timer_sleep_until(at);
        } else {
            // From the previous deadline, not from the wake-up: no drift, and
            // late ticks follow each other at once until the clock has caught up.
            deadline += field_period();
            platform_sleep_until(PlatformDeadline{(s64)(deadline / 1000000000ull), (s64)(deadline % 1000000000ull)});
        }
        if (vblank_timer_held.load()) {
            // No blank while held, and none owed afterwards: the next tick
            // is a whole period after the hold ends. The watchdog waits too.
            deadline = next_field = platform_now_ns();
            continue;
        }
        if (!scripted) {
            kernel_raise_vblank();
            watchdog_tick();
            continue;
        }
        u64 now = platform_now_ns();
        scripted_blank_due(now);
        deadline = now;
        if (now < next_field) continue;
        next_field = now + field_period();
        scripted_field();
        watchdog_tick();
    }
    return nullptr;
}

void kernel_vblank_scripted(int on) {
    vblank_scripted.store(on ? 1 : 0);
    timer_poke();
}
int kernel_vblank_is_scripted() { return vblank_scripted.load(); }

void kernel_init() {
    static bool done = false;
    if (done) return;
    done = true;
    iop_init();
    platform_at_exit(kernel_log_stack_use);
    pthread_t th;
    if (pthread_create(&th, nullptr, timer_main, nullptr) != 0)
        rt_fatal(nullptr, "cannot create the vertical-blank timer thread");
    pthread_detach(th);
    platform_thread_name(th, "vblank");
}

void kernel_reset() {
    klock();
    std::memset(threads, 0, sizeof threads);
    std::memset(semas, 0, sizeof semas);
    std::memset(alarms, 0, sizeof alarms);
    std::memset(handlers, 0, sizeof handlers);
    std::memset(user_syscalls, 0, sizeof user_syscalls);
    std::memset(user_skip_logged, 0, sizeof user_skip_logged);
    std::memset(first_logged, 0, sizeof first_logged);
    std::memset(&irq_ctx, 0, sizeof irq_ctx);
    heap_start = heap_end = 0;
    for (u32 i = 0; i < MAX_THREADS; i++) {
        stack_deepest[i].store(0);
        stack_sizes[i].store(0);
    }
    intc_mask = dmac_mask = 0;
    dmac_enabled.store(0);
    gs_imr = 0xFF00;
    ready_counter = 0;
    hsyncs = 0;
    cur.store(-1);
    in_irq.store(0);
    ntsc.store(0);
    vblanks.store(0);
    vblank_pending.store(0);
    frame_wait_ask.store(0);
    dmac_pending.store(0);
    rt_irq_pending.store(0);
    kunlock();
}

// ---- System calls ---------------------------------------------------------------------

static inline u32 arg(EeCtx* c, int reg) { return c->r[reg].w[0]; }

// A guest thread id: 1..255, or 0 for the caller where the call allows it.
// -1 when the id names no record.
static int thread_id(u32 id, bool zero_is_caller) {
    if (id == 0) return zero_is_caller ? cur.load() : -1;
    return id < MAX_THREADS ? (int)id : -1;
}
static int sema_id(u32 id) { return id != 0 && id < MAX_SEMAS ? (int)id : -1; }

// A call with an id that names no record does nothing and gives -1.
static s64 refused(const char* call, u32 id) {
    rt_log("kernel", "%s(%d): no such id", call, (s32)id);
    return -1;
}

static s64 sys_add_handler(int tab, u32 cause, u32 fn, u32 next, u32 argv) {
    s64 r = -1;
    for (u32 i = 0; i < MAX_HANDLERS; i++) {
        if (handlers[tab][i].in_use) continue;
        handlers[tab][i] = IrqHandler{1, cause, 1, fn, argv, next};
        r = i;
        break;
    }
    rt_log("kernel", "Add%sHandler(cause %u, %08X %s) = %lld", tab == TAB_INTC ? "Intc" : "Dmac", cause, fn,
           rt_name_of(fn), (long long)r);
    return r;
}

static s64 set_bit(u32* mask, u32 bit, bool on) {
    u32 m = 1u << (bit & 31);
    bool was = (*mask & m) != 0;
    if (on) *mask |= m;
    else *mask &= ~m;
    return on ? !was : was;
}

static s64 sys_create_thread(EeCtx* c, u32 addr) {
    u32 p[9];
    if (!rt_copy_from_guest(p, addr, sizeof p)) {
        rt_log("kernel", "CreateThread: parameter record at %08X is outside guest memory", addr);
        return -1;
    }
    for (u32 i = 1; i < MAX_THREADS; i++) {
        EeThread& t = threads[i];
        // Record 1 is thread 1's once SetupThread gave it a stack, even
        // while no thread 1 runs (a test's bare context makes the call).
        if (t.status != TH_FREE || t.stack_kept) continue;
        u32 gen = t.gen;
        std::memset(&t, 0, sizeof t);
        t.gen = gen;
        t.status = TH_DORMANT;
        t.entry = p[1];
        t.stack = p[2];
        t.stack_size = p[3];
        t.gp = p[4];
        t.init_prio = t.prio = (s32)p[5];
        t.attr = p[7];
        t.option = p[8];
        t.stack_kept = 1;
        rt_log("kernel", "CreateThread %d: entry %08X (%s) stack %08X+%X prio %d", (int)i, t.entry,
               rt_name_of(t.entry), t.stack, t.stack_size, t.prio);
        char what[32];
        std::snprintf(what, sizeof what, "thread %u's stack", i);
        check_layout(c, "CreateThread", t.stack, t.stack + (u64)t.stack_size, what, (int)i);
        return i;
    }
    return -1;
}

static s64 sys_start_thread(EeCtx* c, u32 a0, u32 a1) {
    int id = thread_id(a0, false);
    if (id < 0) return refused("StartThread", a0);
    EeThread& t = threads[id];
    // Only a dormant thread starts: a free record has no entry, and a thread
    // that runs or waits already has its host thread.
    if (t.status != TH_DORMANT) {
        rt_log("kernel", "StartThread(%d): the thread is not dormant", id);
        return -1;
    }
    t.arg = a1;
    make_ready(t);
    if (!t.started) start_host_thread(id);
    maybe_preempt(c);
    return 0;
}

[[noreturn]] static void sys_exit_thread(EeCtx* c, bool del) {
    check_may_block(c, del ? "ExitDeleteThread" : "ExitThread");
    EeThread& t = threads[tl_id];
    rt_log("kernel", "thread %d exits", tl_id);
    t.status = del ? TH_FREE : TH_DORMANT;
    if (del) t.stack_kept = 0;
    t.wait_kind = WAIT_NONE;
    t.started = 0;
    t.gen++;
    leave_cpu();
    unwind();
}

static s64 sys_refer_thread(EeCtx* c, u32 a0, u32 a1) {
    (void)c;
    int id = thread_id(a0, true);
    if (id < 0) return refused("ReferThreadStatus", a0);
    bool caller = id == cur.load();
    s64 r = caller ? 1 : 2;
    if (a1 == 0) return r;
    const EeThread& t = threads[id];
    static const u32 codes[5] = {0, 16, 2, 4, 8};
    u32 w[12] = {caller ? 1u : codes[(u32)t.status < 5 ? t.status : 0],
                 t.entry,
                 t.stack,
                 t.stack_size,
                 t.gp,
                 (u32)t.init_prio,
                 (u32)t.prio,
                 t.attr,
                 t.option,
                 (u32)t.wait_kind,
                 (u32)t.sema,
                 (u32)t.wakeups};
    if (!rt_copy_to_guest(a1, w, sizeof w)) {
        rt_log("kernel", "ReferThreadStatus: status record at %08X is outside guest memory", a1);
        return -1;
    }
    return r;
}

static s64 sys_create_sema(u32 addr) {
    u32 p[6];
    if (!rt_copy_from_guest(p, addr, sizeof p)) {
        rt_log("kernel", "CreateSema: parameter record at %08X is outside guest memory", addr);
        return -1;
    }
    for (u32 i = 1; i < MAX_SEMAS; i++) {
        if (semas[i].in_use) continue;
        semas[i] = EeSema{1, (s32)p[2], (s32)p[1], (s32)p[2], 0, p[4], p[5]};
        return i;
    }
    return -1;
}

static s64 sys_signal_sema(EeCtx* c, u32 a0, bool iform) {
    int s = sema_id(a0);
    if (s < 0) return refused(iform ? "iSignalSema" : "SignalSema", a0);
    EeSema& sm = semas[s];
    int chosen = -1;
    if (sm.waiting > 0) {
        for (u32 i = 1; i < MAX_THREADS; i++) {
            const EeThread& t = threads[i];
            if (t.status != TH_WAITING || t.wait_kind != WAIT_SEMA || t.sema != s) continue;
            if (chosen < 0 || t.prio < threads[chosen].prio) chosen = (int)i;
        }
    }
    if (chosen < 0) {
        if (sm.count < INT32_MAX) sm.count++;  // the guest sets the start count: no overflow
        return s;
    }
    sm.waiting--;
    make_ready(threads[chosen]);
    if (!iform) maybe_preempt(c);
    return s;
}

static s64 sys_wait_sema(EeCtx* c, u32 a0) {
    int s = sema_id(a0);
    if (s < 0) return refused("WaitSema", a0);
    EeSema& sm = semas[s];
    if (sm.count > 0) {
        sm.count--;
        return s;
    }
    char what[32];
    std::snprintf(what, sizeof what, "WaitSema(%d)", s);
    check_may_block(c, what);
    EeThread& t = threads[tl_id];
    t.status = TH_WAITING;
    t.wait_kind = WAIT_SEMA;
    t.sema = s;
    sm.waiting++;
    switch_away(c, what);
    return s;
}

static s64 sys_sleep(EeCtx* c) {
    int me = cur.load();
    if (me >= 1 && threads[me].wakeups > 0) {
        threads[me].wakeups--;
        return 0;
    }
    check_may_block(c, "SleepThread");
    EeThread& t = threads[tl_id];
    t.status = TH_WAITING;
    t.wait_kind = WAIT_SLEEP;
    switch_away(c, "SleepThread");
    return 0;
}

// Performs call `num` (lock held); v0's value.
static s64 perform(EeCtx* c, u32 addr, u32 num, bool iform) {
    u32 a0 = arg(c, R_A0), a1 = arg(c, R_A1), a2 = arg(c, R_A2), a3 = arg(c, R_A3);
    switch (num) {
    case 2:  // SetGsCrt
        rt_log("kernel", "SetGsCrt(interlace=%u, mode=%u, field=%u)", a0, a1, a2);
        if (a1 == 2 || a1 == 3) ntsc.store(a1 == 2);
        gs_set_crt((int)a0, (int)a1, (int)a2);
        return 0;
    case 4:  // _Exit
        rt_log("kernel", "Exit(%d)", (s32)a0);
        platform_exit((int)a0);
    case 16:
    case 18:
        return sys_add_handler(num == 16 ? TAB_INTC : TAB_DMAC, a0, a1, a2, a3);
    case 17:
    case 19:
        handlers[num == 17 ? TAB_INTC : TAB_DMAC][a1 & 63].in_use = 0;
        return 0;
    case 20: case 26: return set_bit(&intc_mask, a0, true);
    case 21: case 27: return set_bit(&intc_mask, a0, false);
    case 22: case 28: { s64 r = set_bit(&dmac_mask, a0, true); dmac_enabled.store(dmac_mask); return r; }
    case 23: case 29: { s64 r = set_bit(&dmac_mask, a0, false); dmac_enabled.store(dmac_mask); return r; }
    case 24:
    case 30:  // set an alarm
        for (u32 i = 0; i < MAX_ALARMS; i++) {
            if (alarms[i].in_use) continue;
            alarms[i] = EeAlarm{1, hsyncs + a0, a1, a2};
            return i;
        }
        return -1;
    case 25:
    case 31:  // release an alarm
        if (a0 < MAX_ALARMS) alarms[a0].in_use = 0;
        return 0;
    case 32: return sys_create_thread(c, a0);
    case 33:
    case 37:
    case 38: {  // DeleteThread, TerminateThread, iTerminateThread
        const char* name = num == 33 ? "DeleteThread" : num == 37 ? "TerminateThread" : "iTerminateThread";
        int id = thread_id(a0, false);
        if (id < 0) return refused(name, a0);
        end_run(threads[id], num == 33 ? TH_FREE : TH_DORMANT);
        return 0;
    }
    case 34: return sys_start_thread(c, a0, a1);
    case 35:
    case 36: sys_exit_thread(c, num == 36);
    case 41:
    case 42: {  // ChangeThreadPriority
        int id = thread_id(a0, true);
        if (id < 0) return refused("ChangeThreadPriority", a0);
        s32 old = threads[id].prio;
        threads[id].prio = (s32)a1;
        if (!iform) maybe_preempt(c);
        return old;
    }
    case 43:  // RotateThreadReadyQueue
        if (iform) return 0;
        if (tl_id >= 1 && cur.load() == tl_id && threads[tl_id].prio == (s32)a0) {
            threads[tl_id].ready_seq = ++ready_counter;
            switch_away(c, "RotateThreadReadyQueue");
        }
        return 0;
    case 44: return 0;  // _iRotateThreadReadyQueue
    case 45:
    case 46: {  // ReleaseWaitThread
        int id = thread_id(a0, false);
        if (id < 0) return refused("ReleaseWaitThread", a0);
        EeThread& t = threads[id];
        if (t.status == TH_WAITING) {
            if (t.wait_kind == WAIT_SEMA && (u32)t.sema < MAX_SEMAS && semas[t.sema].waiting > 0)
                semas[t.sema].waiting--;
            make_ready(t);
            if (!iform) maybe_preempt(c);
        }
        return 0;
    }
    case 47: return cur.load();
    case 48:
    case 49: return sys_refer_thread(c, a0, a1);
    case 50: return sys_sleep(c);
    case 51:
    case 52: {  // WakeupThread
        int id = thread_id(a0, false);
        if (id < 0) return refused("WakeupThread", a0);
        EeThread& t = threads[id];
        if (t.status == TH_WAITING && t.wait_kind == WAIT_SLEEP) {
            make_ready(t);
            if (!iform) maybe_preempt(c);
        } else if (t.wakeups < INT32_MAX) {
            t.wakeups++;
        }
        return 0;
    }
    case 53:
    case 54: {  // CancelWakeupThread
        int id = thread_id(a0, true);
        if (id < 0) return refused("CancelWakeupThread", a0);
        s32 old = threads[id].wakeups;
        threads[id].wakeups = 0;
        return old;
    }
    case 55:
    case 56: {  // SuspendThread
        int id = thread_id(a0, false);
        if (id < 0) return refused("SuspendThread", a0);
        if (threads[id].status == TH_READY) threads[id].status = TH_SUSPENDED;
        return 0;
    }
    case 57:
    case 58: {  // ResumeThread
        int id = thread_id(a0, false);
        if (id < 0) return refused("ResumeThread", a0);
        if (threads[id].status == TH_SUSPENDED) {
            make_ready(threads[id]);
            if (!iform) maybe_preempt(c);
        }
        return 0;
    }
    case 60: {  // SetupThread
        u32 stack = a1 == 0xFFFFFFFF ? 0x2000000 - a2 : a1;
        u32 sp = a1 == 0xFFFFFFFF ? 0x1FFFFC0 : stack + a2 - 64;
        rt_log("kernel", "SetupThread(gp=%08X, stack=%08X, size=%X) -> sp %08llX", a0, a1, a2,
               (unsigned long long)sp);
        check_layout(c, "SetupThread", stack, stack + (u64)a2, "thread 1's stack", 1);
        threads[1].stack = stack;
        threads[1].stack_size = a2;
        threads[1].gp = a0;
        threads[1].stack_kept = 1;
        // Thread 1 goes on on the new stack: its check follows it there.
        // Its sp is still on the old one until the caller takes the answer
        // (the start-up's next instruction); nothing checks it before its
        // next poll or system call.
        stack_start(threads[1].ctx, 1, stack, a2);
        return (s32)sp;
    }
    case 61: {  // SetupHeap
        u32 end = a1 == 0xFFFFFFFF ? threads[1].stack : a0 + a1;
        rt_log("kernel", "SetupHeap(%08X, %X) -> end %08X", a0, a1, end);
        check_layout(c, "SetupHeap", a0, end, "the heap", 0);
        heap_start = a0;
        heap_end = end;
        return (s32)heap_end;
    }
    case 62: return (s32)heap_end;
    case 64: return sys_create_sema(a0);
    case 65: {
        int s = sema_id(a0);
        if (s < 0) return refused("DeleteSema", a0);
        semas[s] = EeSema{};
        return 0;
    }
    case 66:
    case 67: return sys_signal_sema(c, a0, iform);
    case 68: return sys_wait_sema(c, a0);
    case 69:
    case 70: {  // PollSema
        int s = sema_id(a0);
        if (s < 0) return refused("PollSema", a0);
        if (semas[s].count <= 0) return -419;
        semas[s].count--;
        return (s32)a0;
    }
    case 71:
    case 72: {  // ReferSemaStatus
        int s = sema_id(a0);
        if (s < 0) return refused("ReferSemaStatus", a0);
        const EeSema& sm = semas[s];
        s32 w[4] = {sm.count, sm.max_count, sm.init_count, sm.waiting};
        if (!rt_copy_to_guest(a1, w, sizeof w)) {
            rt_log("kernel", "ReferSemaStatus: status record at %08X is outside guest memory", a1);
            return -1;
        }
        return (s32)a0;
    }
    case 74: return 0;  // SetOsdConfigParam
    case 75: {          // GetOsdConfigParam
        u32 v = 0x240;
        if (!rt_copy_to_guest(a0, &v, 4))
            rt_log("kernel", "GetOsdConfigParam: %08X is outside guest memory", a0);
        return 0;
    }
    case 100:
    case 104: return 0;  // FlushCache
    case 112: return (s32)gs_imr;
    case 113: {
        u32 old = gs_imr;
        gs_imr = a0;
        return (s32)old;
    }
    case 115: return 0;  // SetVSyncFlag
    case 116:            // SetSyscall
        rt_log("kernel", "SetSyscall(%u, %08X %s)", a0, a1, rt_name_of(a1));
        if (a0 <= 255) {
            user_syscalls[a0] = a1;
            u32 w = a1;
            rt_copy_to_guest(0x800 + 4 * a0, &w, 4);
        }
        return 0;
    case 118: case 119: case 120: case 121: case 122:
        return (s32)sif_syscall(c, (int)num, iform ? 1 : 0, a0, a1, a2);
    case 124: return 0;  // Deci2Call
    case 126: return 0;  // MachineType
    case 127: return 0x2000000;
    default:
        rt_log("kernel", "syscall %s0x%X (a0=%08X a1=%08X a2=%08X a3=%08X t0=%08X) from %s: not implemented",
               iform ? "-" : "", num, a0, a1, a2, a3, arg(c, R_T0), rt_name_of(addr));
        return 0;
    }
}

void rt_syscall(EeCtx* c, u32 addr) {
    stack_check_both_ends(c);
    s32 v1 = (s32)c->r[R_V1].w[0];
    bool iform = v1 < 0;
    u32 num = iform ? (u32)(-(s64)v1) : (u32)v1;
    if (!iform && num <= 255 && user_syscalls[num]) {
        u32 fn = user_syscalls[num];
        if (rt_find(fn)) {
            c->r[R_RA].d[0] = (u64)(s64)(s32)(addr + 4);
            rt_call(c, fn);
            return;
        }
        // The game's kernel library installs handlers in kernel memory,
        // which was never translated.
        if (!user_skip_logged[num]) {
            user_skip_logged[num] = 1;
            rt_log("kernel", "syscall %u -> kernel patch at %08X: skipped (HLE)", num, fn);
        }
        c->r[R_V0].d[0] = 0;
        return;
    }
    klock();
    if (rt_verbose >= 3)
        rt_log("sys", "thread %d: %s0x%X(%X, %X, %X) from %s, called from %s", cur.load(), iform ? "-" : "", num,
               arg(c, R_A0), arg(c, R_A1), arg(c, R_A2), rt_name_of(addr), rt_name_of(arg(c, R_RA) - 8));
    s64 r = perform(c, addr, num, iform);
    if (interrupts_enabled()) run_interrupts();
    settle(c);
    kunlock();
    c->r[R_V0].d[0] = (u64)r;
}
