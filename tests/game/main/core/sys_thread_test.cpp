// SYS_ game threads over a fake kernel that records every call and keeps
// semaphores and threads as plain tables (a real kernel's waits cannot be
// driven step by step), and the interrupt-context steps once over the real
// kernel's semaphores.
#include <map>

#include "support/game/game_fixture.h"
#include "support/runtime/ee/kernel_guest.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/sys_thread.h"

namespace {

using T = SYS_ThreadRec;

struct FakeKernel {
    struct Sema { s32 count, max, waiting; };
    struct Thread { u32 entry, stack, size, gp; s32 prio; u32 arg; bool started; };
    std::map<s32, Sema> semas;
    std::map<s32, Thread> threads;
    std::vector<std::pair<s32, u32>> log;  // (call number, a0)
    s32 next_sema = 5, next_thread = 20;
    s32 current = 1;  // GetThreadId
    bool interrupts_on = true;

    void serve(EeCtx* c) {
        s32 num = (s32)c->r[R_V1].d[0];
        u32 a0 = c->r[R_A0].w[0], a1 = c->r[R_A1].w[0];
        log.emplace_back(num, a0);
        s32 r = 0;
        switch (num) {
        case 64: r = next_sema++, semas[r] = Sema{ld<s32>(c, a0 + 8), ld<s32>(c, a0 + 4), 0}; break;
        case 65: semas.erase((s32)a0); break;
        case 68:  // WaitSema: takes a count or starts waiting
            if (semas[(s32)a0].count > 0) semas[(s32)a0].count--;
            else semas[(s32)a0].waiting++;
            break;
        case -67: {
            Sema& s = semas[(s32)a0];
            if (s.waiting > 0) s.waiting--;
            else if (s.count < s.max) s.count++;
            break;
        }
        case -72: {
            const Sema& s = semas[(s32)a0];
            const s32 w[6] = {s.count, s.max, 0, s.waiting, 0, 0};
            for (u32 i = 0; i < 6; i++) st<s32>(c, a1 + 4 * i, w[i]);
            break;
        }
        case 32:
            r = next_thread++;
            threads[r] = Thread{rd32(c, a0 + 4), rd32(c, a0 + 8), rd32(c, a0 + 12), rd32(c, a0 + 16),
                                ld<s32>(c, a0 + 20), 0, false};
            break;
        case 34: threads[(s32)a0].started = true, threads[(s32)a0].arg = a1; break;
        case 33: case 37: case 36: break;
        case 47: r = current; break;
        case 1000: r = interrupts_on ? 1 : 0, interrupts_on = false; break;  // DIntr
        case 1001: r = interrupts_on ? 1 : 0, interrupts_on = true; break;   // EIntr
        default: ADD_FAILURE() << "unexpected kernel call " << num;
        }
        c->r[R_V0].d[0] = sext32((u32)r);
    }
    std::vector<s32> numbers() const {
        std::vector<s32> v;
        for (auto& [n, a] : log) v.push_back(n);
        return v;
    }
};

FakeKernel* kernel = nullptr;
// The library call of kernel call `N` (1000 and 1001 for DIntr and EIntr).
template <int N>
void fake_call(EeCtx* c) {
    c->r[R_V1].d[0] = sext32((u32)N);
    kernel->serve(c);
}
const SysThreadKernel fake_kernel = {fake_call<32>, fake_call<34>, fake_call<47>,  fake_call<36>,  fake_call<37>,
                                     fake_call<33>, fake_call<64>, fake_call<65>,  fake_call<68>,  fake_call<-67>,
                                     fake_call<-72>, fake_call<1000>, fake_call<1001>};

class ThreadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel = &k;
        sys_thread_kernel = fake_kernel;
        call(c, 0, SYS_ThreadTblInit);
    }
    void TearDown() override {
        sys_thread_kernel = sys_thread_console_kernel;
        kernel = nullptr;
        GameFixture::TearDown();
    }
    s32 create(s32 prio, s32 period, u32 start_arg = 0) {
        return call<s32>(c, 0, SYS_ThreadCreate, 0x1C00000u, prio, period, start_arg);
    }
    u32 rec(u32 i) { return SYS_ThreadTbl + 24 * i; }
    // The thread `id` goes to sleep on its semaphore.
    void sleep_as(s32 id) {
        k.current = id;
        call(c, 0, SYS_ThreadSleep);
    }
    s32 sema_of(u32 i) { return T::semaId.get(c, rec(i)); }
    FakeKernel k;
};

TEST_F(ThreadTest, CreateSetsUpTheRecordSemaphoreAndThread) {
    s32 a = create(30, 0, 0x1234);
    s32 b = create(40, 3, 0x5678);
    EXPECT_EQ(T::threadId.get(c, rec(0)), a);
    EXPECT_EQ(T::threadId.get(c, rec(1)), b);
    EXPECT_EQ(T::period.get(c, rec(1)), 3);
    EXPECT_EQ(T::count.get(c, rec(1)), 3);
    EXPECT_EQ(T::runCnt.get(c, rec(1)), 0);
    EXPECT_EQ(T::signaled.get(c, rec(1)), 0);
    EXPECT_EQ(k.numbers(), (std::vector<s32>{64, 32, 34, 64, 32, 34}));
    const FakeKernel::Sema& s = k.semas[sema_of(1)];
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.max, 1);
    const FakeKernel::Thread& t = k.threads[b];
    EXPECT_EQ(t.entry, 0x1C00000u);
    EXPECT_EQ(t.stack, 0x43AC00u + 4096);
    EXPECT_EQ(t.size, 4096u);
    EXPECT_EQ(t.gp, 0x3D0870u);
    EXPECT_EQ(t.prio, 40);
    EXPECT_TRUE(t.started);
    EXPECT_EQ(t.arg, 0x5678u);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);  // the parameter records' frames are gone
}

TEST_F(ThreadTest, NinthThreadStopsTheGame) {
    for (int i = 0; i < 8; i++) create(10, 0);
    try {
        create(10, 0);
        FAIL() << "returned";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B3B60u);
    }
    // A freed record is taken again, the lowest first.
    k.current = T::threadId.get(c, rec(5));
    call(c, 0, SYS_ThreadExitDelete);
    EXPECT_EQ(T::threadId.get(c, rec(5)), -1);
    s32 id = create(10, 0);
    EXPECT_EQ(T::threadId.get(c, rec(5)), id);
}

TEST_F(ThreadTest, PeriodicThreadWakesEveryPeriodAndDoesNotQueueWakes) {
    s32 id = create(10, 3);
    k.log.clear();
    auto tick = [&] { call(c, 0, SYS_ThreadVsyncTick); };
    tick(), tick();
    EXPECT_TRUE(k.log.empty());
    tick();  // the third blank: the first wake is signalled though it does not wait yet
    EXPECT_EQ(k.numbers(), (std::vector<s32>{-72, -67}));
    EXPECT_EQ(k.semas[sema_of(0)].count, 1);
    EXPECT_EQ(T::signaled.get(c, rec(0)), 1);
    sleep_as(id);  // takes the stored wake at once
    EXPECT_EQ(k.semas[sema_of(0)].count, 0);
    k.log.clear();
    tick(), tick(), tick();  // the sixth: busy, counted only
    EXPECT_EQ(k.numbers(), (std::vector<s32>{-72}));
    EXPECT_EQ(T::runCnt.get(c, rec(0)), 2);
    EXPECT_EQ(k.semas[sema_of(0)].count, 0);
    sleep_as(id);
    EXPECT_EQ(k.semas[sema_of(0)].waiting, 1);
    tick(), tick(), tick();  // the ninth: it waits, so it is woken
    EXPECT_EQ(k.semas[sema_of(0)].waiting, 0);
    EXPECT_EQ(T::runCnt.get(c, rec(0)), 3);
    // SYS_GetRunCnt: the count, read and cleared with interrupts off; then 0.
    k.current = id;
    k.log.clear();
    EXPECT_EQ(call<s32>(c, 0, SYS_GetRunCnt), 3);
    EXPECT_EQ(k.numbers(), (std::vector<s32>{47, 1000, 1001}));
    EXPECT_TRUE(k.interrupts_on);
    EXPECT_EQ(call<s32>(c, 0, SYS_GetRunCnt), 0);
    k.current = 99;  // not a game thread
    EXPECT_EQ(call<s32>(c, 0, SYS_GetRunCnt), 0);
}

TEST_F(ThreadTest, FrameSynchronisedThreadsAdvanceTogether) {
    s32 a = create(10, 0), b = create(10, 0);
    create(10, 4);  // a periodic one takes no part
    auto wake = [&] { call(c, 0, SYS_ThreadFrameWake); };
    sleep_as(a);
    k.log.clear();
    wake();  // b still runs: nobody is woken
    EXPECT_EQ(k.numbers(), (std::vector<s32>{-72, -72}));
    EXPECT_EQ(k.semas[sema_of(0)].waiting, 1);
    sleep_as(b);
    k.log.clear();
    wake();
    EXPECT_EQ(k.numbers(), (std::vector<s32>{-72, -72, -67, -67}));
    EXPECT_EQ(k.semas[sema_of(0)].waiting, 0);
    EXPECT_EQ(k.semas[sema_of(1)].waiting, 0);
}

TEST_F(ThreadTest, NoThreadsNoKernelCalls) {
    call(c, 0, SYS_ThreadVsyncTick);
    call(c, 0, SYS_ThreadFrameWake);
    k.current = 1;
    call(c, 0, SYS_ThreadSleep);  // not a game thread: only the id is asked
    EXPECT_EQ(k.numbers(), (std::vector<s32>{47}));
}

TEST_F(ThreadTest, DeletesFreeTheRecordAndTheSemaphore) {
    s32 a = create(10, 0), b = create(10, 2);
    s32 sema_b = sema_of(1);
    k.log.clear();
    call(c, 0, SYS_ThreadTerminateDelete, b);
    EXPECT_EQ(T::threadId.get(c, rec(1)), -1);
    EXPECT_EQ(k.log, (std::vector<std::pair<s32, u32>>{{65, (u32)sema_b}, {37, (u32)b}, {33, (u32)b}}));
    k.log.clear();
    call(c, 0, SYS_ThreadTerminateDelete, 777);  // no such thread
    call(c, 0, SYS_ThreadTerminateDelete, -1);   // the free marker names no thread
    EXPECT_TRUE(k.log.empty());
    k.current = a;
    s32 sema_a = sema_of(0);
    call(c, 0, SYS_ThreadExitDelete);
    EXPECT_EQ(k.numbers(), (std::vector<s32>{47, 65, 36}));
    EXPECT_EQ(k.log[1].second, (u32)sema_a);
    EXPECT_EQ(T::threadId.get(c, rec(0)), -1);
}

// The interrupt-context steps over the console library's calls and the real
// kernel's semaphores: the status block's layout and the interrupt forms as
// the kernel serves them.
class ThreadRealKernelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
    }
    void TearDown() override {
        kernel_reset();
        GameFixture::TearDown();
    }
    s32 sema_count(s32 id) {
        ksys(c, 71, (u32)id, KT_PARAMS + 0x200);
        return ld<s32>(c, KT_PARAMS + 0x200);
    }
};

TEST_F(ThreadRealKernelTest, TickSignalsTheFirstWakeOnce) {
    call(c, 0, SYS_ThreadTblInit);
    u32 rec = SYS_ThreadTbl;
    s32 sema = (s32)kcreate_sema(c, 0, 1);
    ASSERT_GT(sema, 0);
    T::period.set(c, rec, 2);
    T::count.set(c, rec, 2);
    T::semaId.set(c, rec, sema);
    T::threadId.set(c, rec, 7);
    for (int i = 0; i < 6; i++) call(c, 0, SYS_ThreadVsyncTick);
    EXPECT_EQ(T::runCnt.get(c, rec), 3);
    EXPECT_EQ(sema_count(sema), 1);  // only the first wake was stored
    // A frame-synchronised record without a waiter: no signal.
    T::period.set(c, rec, 0);
    call(c, 0, SYS_ThreadFrameWake);
    EXPECT_EQ(sema_count(sema), 1);
}

}  // namespace
