// The kernel's system calls that do not block, their id checks, the user
// system-call table, and the order in which one interrupt pass delivers
// its work. These run on the test's own thread with no guest thread holding
// the CPU.
#include <string>
#include <vector>

#include "support/runtime/ee/kernel_guest.h"

static std::vector<std::string> events;

static void event(const char* what, EeCtx* c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s(%X,%X,%X)", what, c->r[R_A0].w[0], c->r[R_A1].w[0], c->r[R_A2].w[0]);
    events.push_back(buf);
}

GAME_FUNC(TK_UserCall, 0x1C10000, 0x40) {
    event("user", c);
    c->r[R_V0].d[0] = 0x5151;
}
GAME_FUNC(TK_Dmac, 0x1C10100, 0x40) { event("dmac", c); }
GAME_FUNC(TK_Vbs, 0x1C10200, 0x40) { event("vbstart", c); }
GAME_FUNC(TK_Vbe, 0x1C10300, 0x40) { event("vbend", c); }
GAME_FUNC(TK_Alarm, 0x1C10400, 0x40) { event("alarm", c); }

class KernelCalls : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_test_machine();
        std::memset(&ctx, 0, sizeof ctx);
        c = &ctx;
        events.clear();
        rt_verbose = 1;
    }
    void TearDown() override { rt_verbose = 1; }
    // Delivers pending work as a poll of translated code does.
    void poll() { rt_poll(c); }
    EeCtx ctx;
    EeCtx* c = nullptr;
};
using KernelCallsDeathTest = KernelCalls;

TEST_F(KernelCalls, FullTablesGiveMinusOneAndFreedSlotsAreReused) {
    struct Table {
        const char* name;
        s64 first, capacity;
        s64 (*create)(EeCtx*);
        void (*release)(EeCtx*, s64 id);
    };
    const Table tables[] = {
        {"threads", 1, 255, [](EeCtx* c) { return kcreate_thread(c, 0x1C10000, 10); },
         [](EeCtx* c, s64 id) { ksys(c, 33, (u32)id); }},
        {"semaphores", 1, 255, [](EeCtx* c) { return kcreate_sema(c, 0); },
         [](EeCtx* c, s64 id) { ksys(c, 65, (u32)id); }},
        {"INTC handlers", 0, 64, [](EeCtx* c) { return ksys(c, 16, 2, 0x1C10200, 0, 0); },
         [](EeCtx* c, s64 id) { ksys(c, 17, 2, (u32)id); }},
        {"DMAC handlers", 0, 64, [](EeCtx* c) { return ksys(c, 18, 1, 0x1C10100, 0, 0); },
         [](EeCtx* c, s64 id) { ksys(c, 19, 1, (u32)id); }},
        {"alarms", 0, 64, [](EeCtx* c) { return ksys(c, 24, 1000, 0x1C10400, 0); },
         [](EeCtx* c, s64 id) { ksys(c, 25, (u32)id); }},
    };
    rt_verbose = 0;  // a thousand lines of "Add...Handler" otherwise
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        // Thread 1 is not in the table until kernel_run: CreateThread starts at 1.
        for (s64 i = 0; i < t.capacity; i++) ASSERT_EQ(t.create(c), t.first + i);
        EXPECT_EQ(t.create(c), -1);
        t.release(c, t.first + 7);
        EXPECT_EQ(t.create(c), t.first + 7);
        EXPECT_EQ(t.create(c), -1);
    }
}

TEST_F(KernelCalls, InterruptMasksReportTheFormerState) {
    struct Pair {
        s32 enable, disable;
    };
    for (Pair p : {Pair{20, 21}, Pair{26, 27}, Pair{22, 23}, Pair{28, 29}}) {
        SCOPED_TRACE(p.enable);
        EXPECT_EQ(ksys(c, p.enable, 3), 1);
        EXPECT_EQ(ksys(c, p.enable, 3), 0);     // already enabled
        EXPECT_EQ(ksys(c, p.enable, 32 + 3), 0);  // the cause is taken modulo 32
        EXPECT_EQ(ksys(c, p.disable, 3), 1);
        EXPECT_EQ(ksys(c, p.disable, 3), 0);
    }
}

TEST_F(KernelCalls, SemaphoreCountsPollsAndStatus) {
    s64 s = kcreate_sema(c, 0, 1);
    EXPECT_EQ(ksys(c, 69, (u32)s), -419);  // count 0: refused at once, nothing blocks
    EXPECT_EQ(ksys(c, -70, (u32)s), -419);
    for (int i = 0; i < 3; i++) EXPECT_EQ(ksys(c, 66, (u32)s), s);  // the max count is no bound
    s32 st[4];
    EXPECT_EQ(ksys(c, 71, (u32)s, 0x1000), s);
    ASSERT_TRUE(rt_copy_from_guest(st, 0x1000, sizeof st));
    EXPECT_EQ(st[0], 3);
    EXPECT_EQ(st[1], 1);
    EXPECT_EQ(st[2], 0);
    EXPECT_EQ(st[3], 0);
    EXPECT_EQ(ksys(c, 69, (u32)s), s);
    EXPECT_EQ(ksys(c, 70, (u32)s), s);
    EXPECT_EQ(ksys(c, 68, (u32)s), s);  // WaitSema with a count left does not block
    EXPECT_EQ(ksys(c, 69, (u32)s), -419);

    // The guest chooses the initial count: a signal at the largest count
    // keeps it there (no overflow, and it never turns negative).
    s64 full = kcreate_sema(c, 0x7FFFFFFF);
    EXPECT_EQ(ksys(c, 66, (u32)full), full);
    EXPECT_EQ(ksys(c, 71, (u32)full, 0x1000), full);
    ASSERT_TRUE(rt_copy_from_guest(st, 0x1000, sizeof st));
    EXPECT_EQ(st[0], 0x7FFFFFFF);
}

TEST_F(KernelCalls, SetupThreadAndSetupHeap) {
    struct Case {
        u32 gp, stack, size, sp;
        u32 heap, heap_size, heap_end;
    };
    const Case cases[] = {
        // Stack -1: at the top of RAM; heap size -1: the heap ends at that stack.
        {0x00123400, 0xFFFFFFFF, 0x10000, 0x1FFFFC0, 0x00300000, 0xFFFFFFFF, 0x1FF0000},
        {0, 0x01000000, 0x8000, 0x1007FC0, 0x00300000, 0x00100000, 0x400000},
        {0, 0x01000000, 0x8000, 0x1007FC0, 0x00300000, 0xFFFFFFFF, 0x1000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sp);
        kernel_reset();
        EXPECT_EQ(ksys(c, 60, k.gp, k.stack, k.size), (s64)k.sp);
        EXPECT_EQ(ksys(c, 61, k.heap, k.heap_size), (s64)k.heap_end);
        EXPECT_EQ(ksys(c, 62), (s64)k.heap_end);
        EXPECT_EQ(kernel_heap_start(), k.heap);
        EXPECT_EQ(kernel_heap_end(), k.heap_end);
    }
}

// CreateThread of a thread on the stack [stack, stack + size); its id.
static s64 create_on(EeCtx* c, u32 stack, u32 size) {
    u32 rec[9] = {0, 0x1C10000, stack, size, 0, 10, 0, 0, 0};
    rt_copy_to_guest(KT_PARAMS, rec, sizeof rec);
    return ksys(c, 32, KT_PARAMS);
}

// A layout in which a thread's stack, the heap, another thread's stack and
// a region the game keeps at a fixed address overlap is refused by the call
// that sets it up, with both ranges named; one that keeps them apart goes
// through. With no kernel_run, CreateThread hands out record 1 until
// SetupThread gives thread 1 its stack.
TEST_F(KernelCallsDeathTest, AStackOrHeapOverAKeptRegionOrEachOtherIsRefused) {
    struct Case {
        const char* what;
        void (*layout)(EeCtx* c);
        const char* message;
    };
    const Case cases[] = {
        {"the default stack at the top of RAM", [](EeCtx* c) { ksys(c, 60, 0, 0xFFFFFFFF, 0x10000); },
         "SetupThread: thread 1's stack 01FF0000-02000000 overlaps the work area 01FD0000-02000000; the layout is "
         "refused"},
        {"a heap up to the top", [](EeCtx* c) {
             ksys(c, 60, 0, 0x1000000, 0x10000);
             ksys(c, 61, 0x1100000, 0xF00000);
         },
         "SetupHeap: the heap 01100000-02000000 overlaps the work area 01FD0000-02000000"},
        {"a heap over thread 1's stack", [](EeCtx* c) {
             ksys(c, 60, 0, 0x1000000, 0x10000);
             ksys(c, 61, 0x800000, 0x808000);
         },
         "SetupHeap: the heap 00800000-01008000 overlaps thread 1's stack 01000000-01010000"},
        {"a heap over a thread's stack", [](EeCtx* c) {
             create_on(c, 0x8F0000, 0x20000);
             ksys(c, 61, 0x800000, 0x100000);
         },
         "SetupHeap: the heap 00800000-00900000 overlaps thread 1's stack 008F0000-00910000"},
        {"a thread's stack over the heap", [](EeCtx* c) {
             ksys(c, 61, 0x800000, 0x100000);
             create_on(c, 0x8F0000, 0x20000);
         },
         "CreateThread: thread 1's stack 008F0000-00910000 overlaps the heap 00800000-00900000"},
        {"a thread's stack in a kept region", [](EeCtx* c) { create_on(c, 0x1FFF000, 0x1000); },
         "CreateThread: thread 1's stack 01FFF000-02000000 overlaps the work area 01FD0000-02000000"},
        {"a thread's stack over the interrupt handlers'", [](EeCtx* c) { create_on(c, 0x78000, 0x1000); },
         "CreateThread: thread 1's stack 00078000-00079000 overlaps the interrupt handlers' stack 00070000-00080000"},
        {"two threads' stacks", [](EeCtx* c) {
             create_on(c, 0x900000, 0x10000);
             create_on(c, 0x908000, 0x10000);
         },
         "CreateThread: thread 2's stack 00908000-00918000 overlaps thread 1's stack 00900000-00910000; the layout "
         "is refused"},
        {"a stack inside another", [](EeCtx* c) {
             create_on(c, 0x900000, 0x10000);
             create_on(c, 0x904000, 0x100);
         },
         "CreateThread: thread 2's stack 00904000-00904100 overlaps thread 1's stack 00900000-00910000"},
        {"a thread's stack over thread 1's", [](EeCtx* c) {
             ksys(c, 60, 0, 0x1000000, 0x10000);
             create_on(c, 0x100F000, 0x2000);
         },
         "CreateThread: thread 2's stack 0100F000-01011000 overlaps thread 1's stack 01000000-01010000"},
        {"thread 1's stack over an existing thread's", [](EeCtx* c) {
             ksys(c, 60, 0, 0x1000000, 0x10000);
             create_on(c, 0x900000, 0x10000);
             ksys(c, 60, 0, 0x8F8000, 0x10000);
         },
         "SetupThread: thread 1's stack 008F8000-00908000 overlaps thread 2's stack 00900000-00910000"},
        // Started and terminated: dormant, and it may be started again.
        {"a stack over a terminated thread's", [](EeCtx* c) {
             create_on(c, 0x900000, 0x10000);
             ksys(c, 34, 1, 0);
             ksys(c, 37, 1);
             create_on(c, 0x900000, 0x10000);
         },
         "CreateThread: thread 2's stack 00900000-00910000 overlaps thread 1's stack 00900000-00910000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EXIT(
            {
                kernel_keep_region(0x500000, 0x700000, "the buffer");
                kernel_keep_region(0x1FD0000, 0x2000000, "the work area");
                k.layout(c);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), k.message);
    }
    // Apart: thread 1 moved over its own old stack to right below the work
    // area, the heap up to it, a thread's stack right above the buffer and
    // one right above that, and a deleted thread's stack taken again.
    kernel_keep_region(0x500000, 0x700000, "the buffer");
    kernel_keep_region(0x1FD0000, 0x2000000, "the work area");
    EXPECT_EQ(ksys(c, 60, 0, 0x1FB8000, 0x10000), 0x1FC7FC0);
    EXPECT_EQ(ksys(c, 60, 0, 0x1FC0000, 0x10000), 0x1FCFFC0);
    EXPECT_EQ(ksys(c, 61, 0x1000000, 0xFFFFFFFF), 0x1FC0000);
    EXPECT_EQ(create_on(c, 0x700000, 0x10000), 2);
    EXPECT_EQ(create_on(c, 0x710000, 0x10000), 3);
    EXPECT_EQ(ksys(c, 33, 3), 0);
    EXPECT_EQ(create_on(c, 0x718000, 0x10000), 3);
    kernel_forget_regions();
}

TEST_F(KernelCalls, UserTableEntriesTakePrecedenceOverBuiltInCalls) {
    EXPECT_EQ(ksys(c, 116, 47, 0x1C10000), 0);
    EXPECT_EQ(rd32(c, 0x800 + 4 * 47), 0x1C10000u);  // where the console kernel keeps its table
    EXPECT_EQ(ksys(c, 47, 0, 0, 0, 0, 0x1C00040), 0x5151);
    EXPECT_EQ(c->r[R_RA].d[0], 0x1C00044u);
    EXPECT_EQ(ksys(c, -47), -1);  // the "i" form never uses the user table: GetThreadId
    // Over CreateSema: no semaphore is made.
    ksys(c, 116, 64, 0x1C10000);
    EXPECT_EQ(ksys(c, 64, 0x1000), 0x5151);
    ksys(c, 116, 64, 0);  // cleared again
    EXPECT_EQ(kcreate_sema(c, 0), 1);
    ksys(c, 116, 300, 0x1C10000);  // beyond the table: logged only
    EXPECT_EQ(events, (std::vector<std::string>{"user(0,0,0)", "user(1000,0,0)"}));
}

TEST_F(KernelCalls, SkippedAndUnknownCallsAreLogged) {
    ksys(c, 116, 252, 0x80001234);  // a handler in kernel memory: never translated
    ksys(c, 116, 253, 0x80001240);
    testing::internal::CaptureStderr();
    c->r[R_V0].d[0] = 99;
    EXPECT_EQ(ksys(c, 252, 1), 0);
    EXPECT_EQ(ksys(c, 252, 2), 0);
    EXPECT_EQ(ksys(c, 253, 3), 0);
    EXPECT_EQ(ksys(c, 200, 1, 2, 3, 4), 0);
    EXPECT_EQ(ksys(c, 200, 1, 2, 3, 4), 0);
    EXPECT_EQ(ksys(c, -3, 5), 0);
    std::string log = testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& s) {
        int n = 0;
        for (size_t p = log.find(s); p != std::string::npos; p = log.find(s, p + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("syscall 252 -> kernel patch at 80001234: skipped (HLE)"), 1) << log;
    EXPECT_EQ(count("syscall 253 -> kernel patch at 80001240: skipped (HLE)"), 1) << log;
    EXPECT_EQ(count("syscall 0xC8 (a0=00000001 a1=00000002 a2=00000003 a3=00000004 t0=00000000) from "
                    "?: not implemented"),
              2)
        << log;
    EXPECT_EQ(count("syscall -0x3 (a0=00000005"), 1) << log;
}

TEST_F(KernelCalls, VerboseCallLog) {
    rt_verbose = 3;
    c->r[R_RA].d[0] = 0x1C10108;
    testing::internal::CaptureStderr();
    ksys(c, -69, 9, 8, 7, 0, 0x1C10010);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[sys        0] thread -1: -0x45(9, 8, 7) from TK_UserCall, called from TK_Dmac\n"),
              std::string::npos)
        << log;
}

// Ids from the guest are checked before they index a table; with ASan any
// stray index would show.
TEST_F(KernelCalls, IdsOutsideTheTablesAreRefused) {
    kcreate_thread(c, 0x1C10000, 10);  // 1
    kcreate_sema(c, 1);               // 1
    const s32 thread_calls[] = {33, 34, 37, 38, 41, 42, 45, 46, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58};
    const s32 sema_calls[] = {65, 66, 67, -67, 68, 69, 70, 71, 72};
    const u32 bad_ids[] = {256, 257, 0x1001, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    testing::internal::CaptureStderr();
    for (u32 id : bad_ids) {
        for (s32 n : thread_calls) EXPECT_EQ(ksys(c, n, id, 0x1000), -1) << n << " " << id;
        for (s32 n : sema_calls) EXPECT_EQ(ksys(c, n, id, 0x1000), -1) << n << " " << id;
    }
    // Id 0 is the caller only for ChangeThreadPriority, CancelWakeupThread and
    // ReferThreadStatus; with no thread holding the CPU there is none.
    for (s32 n : thread_calls) EXPECT_EQ(ksys(c, n, 0, 0x1000), -1) << n;
    for (s32 n : sema_calls) EXPECT_EQ(ksys(c, n, 0, 0x1000), -1) << n;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("StartThread(256): no such id"), std::string::npos) << log;
    // The valid records were not touched (257 & 255 would have been thread 1).
    s32 st[4];
    EXPECT_EQ(ksys(c, 71, 1, 0x1000), 1);
    ASSERT_TRUE(rt_copy_from_guest(st, 0x1000, sizeof st));
    EXPECT_EQ(st[0], 1);
    EXPECT_EQ(ksys(c, 48, 1, 0), 2);
    EXPECT_EQ(ksys(c, 53, 1), 0);
}

TEST_F(KernelCalls, ThreadRecordsPrioritiesAndWakeupCounts) {
    s64 id = kcreate_thread(c, 0x1C10000, 7, 0x00ABCD00);
    ASSERT_EQ(id, 1);
    u32 stack = rd32(c, KT_PARAMS + 8);
    EXPECT_EQ(ksys(c, 48, 1, 0), 2);  // not the caller; nothing written
    EXPECT_EQ(rd32(c, 0x1000), 0u);
    EXPECT_EQ(ksys(c, 41, 1, 3), 7);  // the old current priority
    ksys(c, 51, 1);                   // not sleeping: the wakeup is counted
    ksys(c, -52, 1);
    ksys(c, 55, 1);  // dormant: SuspendThread changes nothing
    EXPECT_EQ(ksys(c, 48, 1, 0x1000), 2);
    u32 w[12];
    ASSERT_TRUE(rt_copy_from_guest(w, 0x1000, sizeof w));
    const u32 expect[12] = {16, 0x1C10000, stack, 0x8000, 0x00ABCD00, 7, 3, 0x11, 0x22, 0, 0, 2};
    for (int i = 0; i < 12; i++) EXPECT_EQ(w[i], expect[i]) << "word " << i;
    EXPECT_EQ(ksys(c, 53, 1), 2);  // CancelWakeupThread: the old count
    EXPECT_EQ(ksys(c, -54, 1), 0);
    ksys(c, 33, 1);
    EXPECT_EQ(ksys(c, 48, 1, 0x1000), 2);
    EXPECT_EQ(rd32(c, 0x1000), 0u);  // free
    EXPECT_EQ(ksys(c, 34, 1, 0), -1);  // a free record has nothing to start
}

TEST_F(KernelCalls, SmallFixedResults) {
    struct Case {
        s32 num;
        u32 a0;
        s64 v0;
    };
    const Case cases[] = {{112, 0, 0xFF00}, {113, 0x1234, 0xFF00}, {112, 0, 0x1234}, {75, 0x1000, 0},
                          {126, 0, 0},      {127, 0, 0x2000000},   {100, 0, 0},      {-104, 0, 0},
                          {74, 5, 0},       {115, 1, 0},           {124, 0, 0}};
    for (const Case& k : cases) EXPECT_EQ(ksys(c, k.num, k.a0), k.v0) << k.num;
    EXPECT_EQ(rd32(c, 0x1000), 0x240u);  // GetOsdConfigParam's word
}

TEST_F(KernelCalls, SetGsCrtSelectsTheVideoMode) {
    struct Case {
        u32 mode;
        int ntsc;
    };
    EXPECT_EQ(kernel_ntsc(), 0);
    for (Case k : {Case{2, 1}, Case{0x50, 1}, Case{3, 0}, Case{1, 0}, Case{2, 1}}) {
        EXPECT_EQ(ksys(c, 2, 1, k.mode, 0), 0);
        EXPECT_EQ(kernel_ntsc(), k.ntsc) << k.mode;
    }
}

// ---- One interrupt pass ----

TEST_F(KernelCalls, AnInterruptPassDeliversDmacThenVblankStartEndThenAlarms) {
    ksys(c, 18, 3, 0x1C10100, 0, 0x33);
    ksys(c, 18, 1, 0x1C10100, 0, 0x11);
    ksys(c, 18, 5, 0x1C10100, 0, 0x55);  // SIF0: its handlers run only through reply delivery
    ksys(c, 18, 4, 0x1C10100, 0, 0x44);  // channel 4 stays disabled
    ksys(c, 16, 3, 0x1C10300, 0, 0xE);
    ksys(c, 16, 2, 0x1C10200, 0, 0xB);
    ksys(c, 24, 312, 0x1C10400, 0xA1);  // one PAL field
    ksys(c, 24, 313, 0x1C10400, 0xA2);  // the field after
    for (u32 ch : {1u, 3u, 5u}) ksys(c, 22, ch);
    ksys(c, 20, 2);
    ksys(c, 20, 3);
    kernel_raise_dmac(5);
    kernel_raise_dmac(4);
    kernel_raise_dmac(3);
    kernel_raise_dmac(1);
    kernel_raise_dmac(99);  // no such channel: ignored
    kernel_raise_vblank();
    kernel_raise_vblank();  // two ticks before the pass: one vertical blank
    EXPECT_EQ(rt_irq_pending.load(), 1);
    testing::internal::CaptureStderr();
    poll();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rt_irq_pending.load(), 0);
    EXPECT_EQ(kernel_vblank_count(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"dmac(1,11,0)", "dmac(3,33,0)", "vbstart(2,B,0)", "vbend(3,E,0)",
                                                "alarm(0,138,A1)"}));
    EXPECT_NE(log.find("first DMAC interrupt 1 -> 01C10100"), std::string::npos) << log;
    EXPECT_NE(log.find("first INTC interrupt 2 -> 01C10200"), std::string::npos) << log;

    // Channel 4's bit was dropped, not kept for later; cause 2 runs only
    // while enabled; the second alarm is due now.
    events.clear();
    ksys(c, 22, 4);
    ksys(c, 21, 2);
    kernel_raise_vblank();
    testing::internal::CaptureStderr();
    poll();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events, (std::vector<std::string>{"vbend(3,E,0)", "alarm(1,270,A2)"}));
    EXPECT_EQ(log.find("first"), std::string::npos) << log;  // each first interrupt logs once
    EXPECT_EQ(kernel_vblank_count(), 2u);

    // Nothing pending: a poll delivers nothing.
    events.clear();
    poll();
    EXPECT_TRUE(events.empty());
}

TEST_F(KernelCalls, AlarmsCountHorizontalSyncsOfTheVideoMode) {
    ksys(c, 2, 1, 2, 0);  // NTSC: 262 lines a field
    ksys(c, 24, 262, 0x1C10400, 1);
    ksys(c, 24, 263, 0x1C10400, 2);
    s64 gone = ksys(c, 24, 1, 0x1C10400, 3);
    ksys(c, 25, (u32)gone);
    ksys(c, 25, 64);  // no such alarm: nothing happens
    kernel_raise_vblank();
    poll();
    EXPECT_EQ(events, (std::vector<std::string>{"alarm(0,106,1)"}));
    // The freed slot is handed out again.
    EXPECT_EQ(ksys(c, 24, 10, 0x1C10400, 4), 0);
    kernel_raise_vblank();
    poll();
    EXPECT_EQ(events, (std::vector<std::string>{"alarm(0,106,1)", "alarm(0,20C,4)", "alarm(1,20C,2)"}));
}

TEST_F(KernelCallsDeathTest, WatchPrintsWordsAndUnmappedAddresses) {
    struct Case {
        const char* watch;
        const char* expect;
    };
    const Case cases[] = {
        {"100,0", "\\[watch     1\\] 00000100 = 00002000\n\\[watch     2\\] 00000100 = 00002000\n"},
        {"100,2,8", "^\\[watch     2\\] 00002008 = CAFEF00D\n\\[watch     3\\] 00002008 = CAFEF00D\n$"},
        {"11000000", "\\[watch     1\\] 11000000 = unmapped\n"},
        {"104,1,4", "\\[watch     1\\] 11000004 = unmapped\n"},
        {"B1000000,1,0", "\\[watch     1\\] B1000000 = unmapped\n"},
        // Past the scratchpad in its own segment: no register mirror either.
        {"70004000", "\\[watch     1\\] 70004000 = unmapped\n"},
        // A register the dispatch serves: the GS CSR's FIELD bit follows the fields.
        {"B2001000", "\\[watch     1\\] B2001000 = 0000200C\n\\[watch     2\\] B2001000 = 0000000C\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.watch);
        EXPECT_EXIT(
            {
                setenv("QORVEL_WATCH", k.watch, 1);
                wr32(c, 0x100, 0x2000);
                wr32(c, 0x104, 0x11000000);
                wr32(c, 0x2008, 0xCAFEF00D);
                for (int i = 0; i < 3; i++) {
                    kernel_raise_vblank();
                    poll();
                }
                std::fflush(stderr);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), k.expect);
    }
}
