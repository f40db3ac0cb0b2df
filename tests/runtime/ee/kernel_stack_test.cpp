// The stack check: every guest thread's stack has a bottom, and a frame
// past it stops the program naming the thread and the depth, before the
// frame is written; the deepest use of each thread is kept and logged at
// the end. Each scenario runs the kernel in a child process of its own.
#include "game/guest.h"
#include "runtime/ee/platform.h"
#include "support/runtime/ee/kernel_guest.h"

namespace {

// Thread 2's stack: 0x400 bytes, sp starting 32 bytes below its top.
constexpr u32 SMALL_STACK = 0x380000, SMALL_SIZE = 0x400;
constexpr u32 FRAME = 0x40;

u32 g_depth_goal;  // frames the recursion opens; 0: no end

// Creates thread 2 on the small stack, starts it with the number of frames
// to open and lets it run.
void start_small_thread(EeCtx* c, u32 entry, u32 frames) {
    u32 rec[9] = {0, entry, SMALL_STACK, SMALL_SIZE, 0, 10, 0, 0, 0};
    rt_copy_to_guest(KT_PARAMS, rec, sizeof rec);
    ASSERT_EQ(ksys(c, 32, KT_PARAMS), 2);
    ksys(c, 34, 2, frames);
    ksys(c, 41, 0, 20);  // thread 1 the less urgent: thread 2 runs to its end
}

// A recursion through the guest ABI's frames: each level opens a frame and
// writes its level into it.
void recurse(EeCtx* c, u32 level) {
    GuestFrame f(c, FRAME);
    st<u32>(c, f.addr(), level);
    if (g_depth_goal == 0 || level + 1 < g_depth_goal) recurse(c, level + 1);
}

GAME_FUNC(STK_Deep, 0x1C02100, 0x40) {
    g_depth_goal = c->r[R_A0].w[0];
    recurse(c, 0);
}

// A frame opened by hand past the bottom.
GAME_FUNC(STK_Hand, 0x1C02200, 0x40) {
    sp_lower(c, SMALL_SIZE);
    st<u32>(c, c->r[R_SP].w[0], 1);
}

// Thread 1: the given thread runs to its end or its stop, then thread 1
// reports the depth thread 2 reached and exits with 0.
GAME_FUNC(STK_Main, 0x1C02000, 0x40) {
    start_small_thread(c, c->r[R_S0].w[0] ? c->r[R_S0].w[0] : 0x1C02100, c->r[R_S1].w[0]);
    std::fprintf(stderr, "thread 2 reached 0x%X of 0x%X\n", kernel_stack_deepest(2), kernel_stack_size(2));
    ksys(c, 4, 0);
}
GAME_FUNC(STK_Endless, 0x1C02300, 0x40) {
    c->r[R_S0].d[0] = 0;
    c->r[R_S1].d[0] = 0;
    STK_Main(c);
}
GAME_FUNC(STK_Eight, 0x1C02400, 0x40) {
    c->r[R_S0].d[0] = 0;
    c->r[R_S1].d[0] = 8;
    STK_Main(c);
}
GAME_FUNC(STK_ByHand, 0x1C02500, 0x40) {
    c->r[R_S0].d[0] = 0x1C02200;
    c->r[R_S1].d[0] = 0;
    STK_Main(c);
}

// Closes a frame that was never opened, raising sp by a0 bytes, then polls
// (STK_AbovePoll) or calls the kernel (STK_AboveCall) first.
GAME_FUNC(STK_AbovePoll, 0x1C02600, 0x40) {
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + c->r[R_A0].w[0]);
    rt_poll(c);
    ksys(c, 47);
    std::fprintf(stderr, "thread 2 went on\n");
}
GAME_FUNC(STK_AboveCall, 0x1C02700, 0x40) {
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + c->r[R_A0].w[0]);
    ksys(c, 47);
    rt_poll(c);
    std::fprintf(stderr, "thread 2 went on\n");
}
// Thread 2 starts 32 bytes below its top: 0x40 more is 0x20 above it.
GAME_FUNC(STK_PollAboveMain, 0x1C02800, 0x40) {
    c->r[R_S0].d[0] = 0x1C02600;
    c->r[R_S1].d[0] = 0x40;
    STK_Main(c);
}
GAME_FUNC(STK_CallAboveMain, 0x1C02900, 0x40) {
    c->r[R_S0].d[0] = 0x1C02700;
    c->r[R_S1].d[0] = 0x40;
    STK_Main(c);
}
GAME_FUNC(STK_AtTopMain, 0x1C02A00, 0x40) {
    c->r[R_S0].d[0] = 0x1C02700;
    c->r[R_S1].d[0] = 0x20;
    STK_Main(c);
}

// A vertical-blank handler that closes a frame it never opened and calls
// the kernel; thread 1 installs it and polls until it has run.
GAME_FUNC(STK_AboveHandler, 0x1C02B00, 0x40) {
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 0x10);
    ksys(c, -47);
}
GAME_FUNC(STK_HandlerMain, 0x1C02C00, 0x40) {
    ksys(c, 16, 2, 0x1C02B00, 0, 0);
    ksys(c, 20, 2);
    kernel_raise_vblank();
    rt_poll(c);
    std::fprintf(stderr, "the handler went on\n");
    ksys(c, 4, 0);
}

// Thread 1 moves to a new stack as the start-up does: SetupThread, then sp
// from its answer (unless s0 says not to), then the kernel's calls.
void setup_thread_and_go_on(EeCtx* c, bool take_sp) {
    const s64 sp = ksys(c, 60, 0, 0x1000000, 0x10000);
    if (take_sp) c->r[R_SP].d[0] = sext32((u32)sp);
    ksys(c, 47);
    rt_poll(c);
    std::fprintf(stderr, "thread 1 went on at sp %08X\n", c->r[R_SP].w[0]);
    ksys(c, 4, 0);
}
GAME_FUNC(STK_SetupTakes, 0x1C02D00, 0x40) { setup_thread_and_go_on(c, true); }
GAME_FUNC(STK_SetupKeeps, 0x1C02E00, 0x40) { setup_thread_and_go_on(c, false); }

class KernelStack : public ::testing::Test {
protected:
    void SetUp() override { kernel_test_machine(); }
};
using KernelStackDeathTest = KernelStack;

void run_game(u32 entry_addr) {
    kernel_init();
    kernel_run(entry_addr);
}

// An endless recursion on thread 2's 0x400-byte stack: the sixteenth frame
// would reach below its bottom, and the program stops there, naming the
// thread, the depth and the stack; the frame is not written (the word
// below the bottom keeps its value) and thread 1 never goes on.
constexpr u32 BELOW_BOTTOM = SMALL_STACK - 0x20;  // where the sixteenth frame begins

void print_below_bottom() {
    u32 w = 0;
    rt_copy_from_guest(&w, BELOW_BOTTOM, 4);
    std::fprintf(stderr, "below the bottom: %08X\n", w);
}

TEST_F(KernelStackDeathTest, ADeepRecursionOnASmallStackStopsNamingTheThread) {
    EXPECT_EXIT(
        {
            const u32 mark = 0xC0FFEE;
            rt_copy_to_guest(BELOW_BOTTOM, &mark, 4);
            platform_at_exit(print_below_bottom);
            run_game(0x1C02300);
        },
        ::testing::ExitedWithCode(1),
        "\\*\\*\\* FATAL \\(thread 2\\): thread 2's stack overflows: sp 0037FFE0 is 0x420 bytes deep, past the "
        "bottom of its 0x400-byte stack 00380000-00380400\n.*below the bottom: 00C0FFEE\n");
}

// A frame opened by hand goes through the same check.
TEST_F(KernelStackDeathTest, AFrameOpenedByHandPastTheBottomStops) {
    EXPECT_EXIT(run_game(0x1C02500), ::testing::ExitedWithCode(1),
                "thread 2's stack overflows: sp 0037FFE0 is 0x420 bytes deep");
}

// A recursion that fits: eight frames below the thread's first sp, 32 bytes
// under the top, are 0x220 bytes deep; the depth is kept after the thread
// ended, and the end of the program logs every thread's deepest use
// (thread 1's is its first sp, seen at its system calls).
TEST_F(KernelStackDeathTest, TheDeepestUseOfEachThreadIsKeptAndLoggedAtTheEnd) {
    EXPECT_EXIT(run_game(0x1C02400), ::testing::ExitedWithCode(0),
                "thread 2 reached 0x220 of 0x400\n.*"
                "deepest stack use of thread 1: 0x20 of 0x10000 bytes\n.*"
                "deepest stack use of thread 2: 0x220 of 0x400 bytes\n");
}

// An sp above the top of its stack (a frame closed that was never opened)
// stops the program at the thread's next poll or system call, naming the
// thread, sp and the stack; sp at the top itself is the stack's start. The
// interrupt handlers are held to their own stack, and thread 1 to the one
// SetupThread gives it as soon as the call returns: the start-up takes sp
// from the answer before anything is checked.
TEST_F(KernelStackDeathTest, AnSpAboveTheTopOfItsStackStopsAtThePollsAndCalls) {
    struct Case {
        const char* what;
        u32 entry;
        int code;
        const char* expect;
    };
    const Case cases[] = {
        {"thread 2 polls", 0x1C02800, 1,
         "\\*\\*\\* FATAL \\(thread 2\\): thread 2's sp 00380420 is 0x20 bytes above the top of the stack "
         "00380000-00380400 it runs on: a frame was closed that was never opened\n"},
        {"thread 2 calls the kernel", 0x1C02900, 1,
         "FATAL \\(thread 2\\): thread 2's sp 00380420 is 0x20 bytes above the top of the stack 00380000-00380400"},
        {"sp at the top", 0x1C02A00, 0, "thread 2 went on\n"},
        {"an interrupt handler", 0x1C02C00, 1,
         "the interrupt handlers' sp 00080010 is 0x10 bytes above the top of the stack 00070000-00080000 it runs on"},
        {"thread 1 takes sp from SetupThread's answer", 0x1C02D00, 0, "thread 1 went on at sp 0100FFC0\n"},
        {"thread 1 stays on its old stack", 0x1C02E00, 1,
         "FATAL \\(thread 1\\): thread 1's sp 01FFFFE0 is 0xFEFFE0 bytes above the top of the stack "
         "01000000-01010000 it runs on"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EXIT(run_game(k.entry), ::testing::ExitedWithCode(k.code), k.expect);
    }
}

// A context no kernel thread owns (floor 0) checks nothing at either end.
TEST_F(KernelStack, AContextOfNoThreadChecksNoStack) {
    EeCtx bare{};
    bare.r[R_SP].d[0] = sext32(0x1FFFFFF0);
    rt_poll(&bare);
    EXPECT_EQ(ksys(&bare, 47), -1);
    bare.r[R_SP].d[0] = 0;
    rt_poll(&bare);
}

}  // namespace
