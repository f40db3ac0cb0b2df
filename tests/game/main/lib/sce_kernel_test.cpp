// The kernel library: every call reaches the kernel as its system call with
// the caller's arguments and gives back the kernel's result; the "i" forms
// and the interrupt calls against the kernel itself.
#include <cstdio>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"

namespace {

struct Seen {
    s64 num;
    u32 a[4];
};
std::vector<Seen> seen;

}  // namespace

// Installed in the kernel's user table: records the call and answers a
// value made from its number.
GAME_FUNC(TSK_Recorder, 0x1C20000, 0x40) {
    seen.push_back(Seen{(s64)c->r[R_V1].d[0], {c->r[R_A0].w[0], c->r[R_A1].w[0], c->r[R_A2].w[0], c->r[R_A3].w[0]}});
    ret(c, 0x50000 + (s32)c->r[R_V1].w[0]);
}

GAME_FUNC(TSK_Vblank, 0x1C20100, 0x40) {
    seen.push_back(Seen{-1, {c->r[R_A0].w[0], c->r[R_A1].w[0], 0, 0}});
    ret(c, 0);
}

class SceKernel : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
        seen.clear();
    }
    void TearDown() override {
        kernel_reset();
        GameFixture::TearDown();
    }
    // SetSyscall(num, recorder), as the game's kernel library installs its patches.
    void route(s32 num) {
        c->r[R_A0].d[0] = (u64)num;
        c->r[R_A1].d[0] = 0x1C20000;
        sce_syscall(c, 116);
    }
};

TEST_F(SceKernel, EveryCallReachesItsSystemCallWithItsArguments) {
    struct Case {
        GuestFn fn;
        s32 num;
        bool no_handler_arg;  // the plain Add*Handler forms pass argument 0
    } cases[] = {
        {AddIntcHandler, 16, true},       {AddIntcHandler2, 16, false},       {RemoveIntcHandler, 17, false},
        {AddDmacHandler, 18, true},       {AddDmacHandler2, 18, false},       {RemoveDmacHandler, 19, false},
        {EnableIntc, 20, false},          {DisableIntc, 21, false},           {EnableDmac, 22, false},
        {DisableDmac, 23, false},         {CreateThread, 32, false},          {DeleteThread, 33, false},
        {StartThread, 34, false},         {ExitThread, 35, false},            {ExitDeleteThread, 36, false},
        {TerminateThread, 37, false},     {ChangeThreadPriority, 41, false},  {RotateThreadReadyQueue, 43, false},
        {ReleaseWaitThread, 45, false},   {GetThreadId, 47, false},           {ReferThreadStatus, 48, false},
        {SleepThread, 50, false},         {WakeupThread, 51, false},          {CancelWakeupThread, 53, false},
        {SuspendThread, 55, false},       {ResumeThread, 57, false},          {CreateSema, 64, false},
        {DeleteSema, 65, false},          {SignalSema, 66, false},            {WaitSema, 68, false},
        {PollSema, 69, false},            {ReferSemaStatus, 71, false},       {FlushCache, 100, false},
        {sceSifDmaStat, 118, false},      {sceSifSetDma, 119, false},         {sceSifSetReg, 121, false},
        {sceSifGetReg, 122, false},
    };
    for (const Case& k : cases) {
        route(k.num);
        seen.clear();
        u32 a0 = 0x1000 + (u32)k.num, a1 = 0x2000 + (u32)k.num, a2 = 0x3000, a3 = 0x4000;
        s32 r = call<s32>(c, 0x1C21000, k.fn, a0, a1, a2, a3);
        ASSERT_EQ(seen.size(), 1u) << k.num;
        EXPECT_EQ(seen[0].num, k.num);
        EXPECT_EQ(seen[0].a[0], a0) << k.num;
        EXPECT_EQ(seen[0].a[1], a1) << k.num;
        EXPECT_EQ(seen[0].a[2], a2) << k.num;
        EXPECT_EQ(seen[0].a[3], k.no_handler_arg ? 0u : a3) << k.num;
        EXPECT_EQ(r, 0x50000 + k.num);
    }
}

TEST_F(SceKernel, SemaphoresThroughTheKernel) {
    put_words(0x200000, {0, 1, 0, 0, 0, 0});  // count, max 1, initial 0
    s32 id = call<s32>(c, 0, CreateSema, 0x200000u);
    ASSERT_GT(id, 0);
    EXPECT_EQ(call<s32>(c, 0, PollSema, (u32)id), -419);
    EXPECT_EQ(call<s32>(c, 0, iSignalSema, (u32)id), id);
    EXPECT_EQ(call<s32>(c, 0, iReferSemaStatus, (u32)id, 0x200100u), id);
    EXPECT_EQ(ld<u32>(c, 0x200100), 1u);  // count
    EXPECT_EQ(ld<u32>(c, 0x20010C), 0u);  // nobody waits
    EXPECT_EQ(call<s32>(c, 0, WaitSema, (u32)id), id);  // taken at once
    EXPECT_EQ(call<s32>(c, 0, iPollSema, (u32)id), -419);
    EXPECT_EQ(call<s32>(c, 0, SignalSema, (u32)id), id);
    EXPECT_EQ(call<s32>(c, 0, ReferSemaStatus, (u32)id, 0x200100u), id);
    EXPECT_EQ(ld<u32>(c, 0x200100), 1u);
    EXPECT_EQ(call<s32>(c, 0, DeleteSema, (u32)id), 0);
}

TEST_F(SceKernel, InterruptCallsAndTheHandlerArgument) {
    // Garbage in a3 does not become the handler's argument.
    c->r[R_A3].d[0] = 0x77;
    s32 id = call<s32>(c, 0, AddIntcHandler, 2u, 0x1C20100u, 0u);
    ASSERT_GE(id, 0);
    EXPECT_EQ(call<s32>(c, 0, EnableIntc, 2u), 1);
    EXPECT_EQ(call<s32>(c, 0, EnableIntc, 2u), 0);
    kernel_raise_vblank();
    rt_poll(c);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].a[0], 2u);  // the cause
    EXPECT_EQ(seen[0].a[1], 0u);  // the argument
    EXPECT_EQ(call<s32>(c, 0, RemoveIntcHandler, 2u, (u32)id), 0);
    kernel_raise_vblank();
    rt_poll(c);
    EXPECT_EQ(seen.size(), 1u);
    // The interrupt-context forms of the mask calls.
    EXPECT_EQ(call<s32>(c, 0, iDisableIntc, 2u), 1);
    EXPECT_EQ(call<s32>(c, 0, iDisableIntc, 2u), 0);
    EXPECT_EQ(call<s32>(c, 0, iEnableDmac, 5u), 1);
    EXPECT_EQ(call<s32>(c, 0, DisableDmac, 5u), 1);
    EXPECT_EQ(call<s32>(c, 0, iDisableDmac, 5u), 0);
    EXPECT_EQ(call<s32>(c, 0, iEnableIntc, 3u), 1);
    EXPECT_EQ(call<s32>(c, 0, iFlushCache, 0u), 0);
}

TEST_F(SceKernel, InterruptFormsBypassTheUserTable) {
    route(67);
    put_words(0x200000, {0, 1, 0, 0, 0, 0});
    s32 id = call<s32>(c, 0, CreateSema, 0x200000u);
    seen.clear();
    EXPECT_EQ(call<s32>(c, 0, iSignalSema, (u32)id), id);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(call<s32>(c, 0, PollSema, (u32)id), id);  // the kernel itself counted the signal
}

TEST_F(SceKernel, DIntrAndEIntrReportTheOldState) {
    rt_cop0_status = 0x10001;
    EXPECT_EQ(call<u32>(c, 0, DIntr), 1u);
    EXPECT_EQ(rt_cop0_status, 0x1u);
    EXPECT_EQ(call<u32>(c, 0, DIntr), 0u);
    EXPECT_EQ(call<u32>(c, 0, EIntr), 0u);
    EXPECT_EQ(rt_cop0_status, 0x10001u);
    EXPECT_EQ(call<u32>(c, 0, EIntr), 1u);
}

TEST_F(SceKernel, CacheCallsLeaveMemoryAsItIs) {
    put_words(0x300000, {0x11223344, 0x55667788});
    call(c, 0, addr_of::SyncDCache, 0x300000u, 0x30003Fu);  // SyncDCache, by its guest address
    call(c, 0, InvalidDCache, 0x300000u, 0x30003Fu);
    call(c, 0, iSyncDCache, 0x300000u, 0x30003Fu);
    call(c, 0, iInvalidDCache, 0x300000u, 0x30003Fu);
    EXPECT_EQ(ld<u32>(c, 0x300000), 0x11223344u);
    EXPECT_EQ(ld<u32>(c, 0x300004), 0x55667788u);
    EXPECT_STREQ(rt_name_of(addr_of::SyncDCache), "SyncDCache");
}

TEST_F(SceKernel, InterruptFormsOfTheThreadCalls) {
    // Thread 5's record is free: the calls act on its counters all the same.
    EXPECT_EQ(call<s32>(c, 0, iChangeThreadPriority, 5u, 10u), 0);
    EXPECT_EQ(call<s32>(c, 0, iChangeThreadPriority, 5u, 12u), 10);
    EXPECT_EQ(call<s32>(c, 0, iWakeupThread, 5u), 0);
    EXPECT_EQ(call<s32>(c, 0, iWakeupThread, 5u), 0);
    EXPECT_EQ(call<s32>(c, 0, iCancelWakeupThread, 5u), 2);
    EXPECT_EQ(call<s32>(c, 0, CancelWakeupThread, 5u), 0);
    EXPECT_EQ(call<s32>(c, 0, iReferThreadStatus, 5u, 0u), 2);  // not the caller
    for (GuestFn fn : {iTerminateThread, iReleaseWaitThread, iSuspendThread, iResumeThread, iRotateThreadReadyQueue})
        EXPECT_EQ(call<s32>(c, 0, fn, 5u), 0);
    EXPECT_EQ(call<s32>(c, 0, iTerminateThread, 300u), -1);  // no such id
    EXPECT_EQ(call<s32>(c, 0, isceSifDmaStat, 1u), -1);  // every transfer has finished
}

// ---- A guest thread through the library's calls, on real guest threads ----

namespace {
std::string trace;
constexpr u32 TH_PARAMS = 0x00200000, TH_STACK = 0x00300000, TH_SIZE = 0x8000, TH_STATUS = 0x00200100;
u32 th_sema;

void note(const std::string& s) { trace += s + " "; }
}  // namespace

GAME_FUNC(TSK_Worker, 0x1C22100, 0x40) {
    u32 argument = arg(c, 0), sp = c->r[R_SP].w[0];
    note("worker " + std::to_string(argument) + (sp > TH_STACK && sp <= TH_STACK + TH_SIZE ? " own-stack" : " bad-stack"));
    note("id " + std::to_string(call<s32>(c, 0, GetThreadId)));
    call(c, 0, SignalSema, th_sema);  // the waiting main thread is more urgent: it runs at once
    note("worker ends");
    call(c, 0, ExitDeleteThread);
}

GAME_FUNC(TSK_Main, 0x1C22000, 0x40) {
    u32 sema_rec[6] = {0, 1, 0, 0, 0, 0};
    rt_copy_to_guest(TH_PARAMS + 0x80, sema_rec, sizeof sema_rec);
    th_sema = call<u32>(c, 0, CreateSema, TH_PARAMS + 0x80);
    u32 rec[9] = {0, 0x1C22100, TH_STACK, TH_SIZE, 0x3D0870, 10, 0, 0, 0};
    rt_copy_to_guest(TH_PARAMS, rec, sizeof rec);
    s32 id = call<s32>(c, 0, CreateThread, TH_PARAMS);
    call(c, 0, StartThread, (u32)id, 77u);
    note("main waits");
    call(c, 0, WaitSema, th_sema);
    note("main back");
    call(c, 0, ReferThreadStatus, (u32)id, TH_STATUS);
    note("status " + std::to_string(ld<u32>(c, TH_STATUS)));  // ready
    call(c, 0, ChangeThreadPriority, 0u, 20u);  // the worker runs on and ends
    call(c, 0, ReferThreadStatus, (u32)id, TH_STATUS);
    note("status " + std::to_string(ld<u32>(c, TH_STATUS)));  // free
    std::fprintf(stderr, "trace: %s\n", trace.c_str());
    c->r[R_A0].d[0] = 0;
    sce_syscall(c, 4);  // _Exit(0)
}

TEST(SceKernelThreadsDeathTest, AThreadRunsItsEntryWithItsArgumentOnItsStack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            memory_init();
            rt_functab_build();
            rt_functab = rt_game_functab;
            rt_functab_count = rt_game_functab_count;
            kernel_reset();
            kernel_init();
            kernel_run(0x1C22000);
        },
        ::testing::ExitedWithCode(0),
        "trace: main waits worker 77 own-stack id 2 main back status 2 worker ends status 0 \n");
}
