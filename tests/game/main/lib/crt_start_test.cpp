// The start-up's kept regions, registered by its own binder from its table,
// against the kernel's layout check: a stack or heap over the sound
// driver's fade words or over the executable's image is refused, naming the
// region; the start-up's own layout and the game threads' stacks, made by
// the game's thread creation through the console library's calls, go
// through.
#include "support/game/game_fixture.h"
#include "support/runtime/ee/kernel_guest.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/core/sys_thread.h"
#include "game/main/lib/crt_start.h"
#include "game/main/sound/snddrv.h"

namespace {

class CrtLayout : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
        kernel_forget_regions();
        char err[64] = "";
        ASSERT_TRUE(bind_crt_start(err, sizeof err)) << err;
    }
    void TearDown() override {
        kernel_forget_regions();
        kernel_reset();
        GameFixture::TearDown();
    }
};
using CrtLayoutDeathTest = CrtLayout;

// CreateThread of a thread on the stack [stack, stack + size).
void create_on(EeCtx* c, u32 stack, u32 size) {
    u32 rec[9] = {0, 0x1C00000, stack, size, CRT_GP, 10, 0, 0, 0};
    rt_copy_to_guest(KT_PARAMS, rec, sizeof rec);
    ksys(c, 32, KT_PARAMS);
}

TEST_F(CrtLayoutDeathTest, AStackOrHeapOverTheFadeWordsOrTheImageIsRefused) {
    struct Case {
        const char* what;
        void (*layout)(EeCtx* c);
        const char* message;
    };
    const Case cases[] = {
        {"a stack on the fade words", [](EeCtx* c) { create_on(c, SND_FadeCnt.addr, 12); },
         "CreateThread: thread 1's stack 00443094-004430A0 overlaps the sound driver's tables 00442D00-004430A0; "
         "the layout is refused"},
        {"a stack in the executable's code", [](EeCtx* c) { create_on(c, 0x200000, 0x1000); },
         "CreateThread: thread 1's stack 00200000-00201000 overlaps the executable's image below the game threads' "
         "stacks 00100000-0043AC00"},
        {"a heap at the start of the cleared range", [](EeCtx* c) { ksys(c, 61, CRT_BSS_START, 0x10000); },
         "SetupHeap: the heap 003C9680-003D9680 overlaps the executable's image below the game threads' stacks"},
        {"a stack between the overlay buffer and the 3-D work area", [](EeCtx* c) { create_on(c, 0x726A00, 0x1600); },
         "CreateThread: thread 1's stack 00726A00-00728000 overlaps the executable's image above the game threads' "
         "stacks 00442C00-0115D000"},
        {"the heap a page before the cleared range's end", [](EeCtx* c) {
             ksys(c, 60, CRT_GP, CRT_STACK, CRT_STACK_SIZE);
             ksys(c, 61, CRT_BSS_END - 0x1000, 0xFFFFFFFF);
         },
         "SetupHeap: the heap 0115C000-01FC0000 overlaps block memory 00780000-0115D000"},
        {"a game thread's stack past the end of theirs", [](EeCtx* c) {
             create_on(c, SYS_ThreadStack + SYS_THREADS * SYS_THREAD_STACK_SIZE - 0x800, SYS_THREAD_STACK_SIZE);
         },
         "overlaps the game threads' table and the frame loop's state 00442C00-00442CDA"},
        {"a game thread's stack before the start of theirs", [](EeCtx* c) {
             create_on(c, SYS_ThreadStack - 0x100, SYS_THREAD_STACK_SIZE);
         },
         "overlaps the task records and task heap 00438900-0043AC00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EXIT(
            {
                k.layout(c);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), k.message);
    }
}

// The start-up's calls as _start makes them, then the game's eight threads
// through SYS_ThreadCreate and the console library: every stack lands in
// the game threads' stacks, apart from each other and from every kept
// region. Record 1 is thread 1's from SetupThread on, so they are 2 to 9.
TEST_F(CrtLayout, TheStartUpsLayoutAndTheGameThreadsStacksGoThrough) {
    EXPECT_EQ(ksys(c, 60, CRT_GP, CRT_STACK, CRT_STACK_SIZE), (s64)(CRT_STACK + CRT_STACK_SIZE - 64));
    EXPECT_EQ(ksys(c, 61, CRT_BSS_END, 0xFFFFFFFF), (s64)CRT_STACK);
    call(c, 0, SYS_ThreadTblInit);
    for (u32 i = 0; i < SYS_THREADS; i++) {
        SCOPED_TRACE(i);
        const s32 id = call<s32>(c, 0, SYS_ThreadCreate, 0x1C00000u, 10, 0, 0);
        EXPECT_EQ(id, (s32)(2 + i));
        u32 status[12];
        ASSERT_EQ(ksys(c, 48, (u32)id, KT_PARAMS + 0x100), 2);
        ASSERT_TRUE(rt_copy_from_guest(status, KT_PARAMS + 0x100, sizeof status));
        EXPECT_EQ(status[2], SYS_ThreadStack + SYS_THREAD_STACK_SIZE * i);
        EXPECT_EQ(status[3], SYS_THREAD_STACK_SIZE);
    }
    // Started with no thread holding the CPU, none of them ran: deleted,
    // their host threads end.
    for (u32 id = 2; id < 2 + SYS_THREADS; id++) EXPECT_EQ(ksys(c, 33, id), 0);
}

}  // namespace
