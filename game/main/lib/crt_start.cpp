// _start: the C run-time start-up at the executable's entry. It sets up
// thread 1 and the heap with the kernel, clears the executable's
// uninitialised data, runs `main` and ends the program when it returns.
//
// Thread 1's stack is not the kernel's default at the top of RAM: the game
// keeps its global work area there, at fixed addresses up to the last
// byte, and a stack there writes over the global game data. The start-up
// places it right below that area and lets the heap end where it begins;
// the regions the game keeps at fixed addresses are registered with the
// kernel, which refuses a stack or heap over any of them.
//
// The entry's address is whatever the loaded executable names, so the
// start-up is bound there once the executable is loaded.
#include <cstdio>

#include "game/guest.h"
#include "game/own_addresses.h"
#include "game/main/lib/crt_start.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_task.h"
#include "game/main/core/sys_thread.h"
#include "game/main/lib/sce.h"
#include "game/main/sound/snddrv.h"

const CrtKeptRegion CRT_KEPT_REGIONS[] = {
    {GLB_WORK_AREA, GLB_WORK_AREA_END, "the global work area"},
    {SYS_DllBuf, SYS_DllBuf + SYS_DLL_BUF_SIZE, "the overlay buffer"},
    {SYS_B3D_WORK, SYS_FIFO_BASE, "the 3-D layer's work area"},
    {SYS_FIFO_BASE, SYS_FIFO_BASE + SYS_FIFO_SIZE, "block memory"},
    {SYS_PadDmaBuf, SYS_PadDmaBuf + 2 * 256, "the pad DMA buffers"},
    {SYS_TaskRecPool, SYS_TaskHeap + SYS_TASK_HEAP_SIZE, "the task records and task heap"},
    {SYS_ThreadTbl, SYS_ResetFlag.addr + 1, "the game threads' table and the frame loop's state"},
    {SNDDRV_HandleTbl, SND_FadeStep.addr + 4, "the sound driver's tables"},
    {RT_SPR_BASE, RT_SPR_BASE + RT_SPR_SIZE, "the scratchpad"},
    // The rest of the executable's code, data and cleared range, after the
    // regions above so that those are named first. The translated code keeps
    // its fixed data there whatever executable was loaded (a test's may be a
    // few bytes long), so the extent is the start-up's own, not the loaded
    // segments'. The game threads' stacks inside it are left to them.
    {CRT_IMAGE_START, SYS_ThreadStack, "the executable's image below the game threads' stacks"},
    {SYS_ThreadStack + SYS_THREADS * SYS_THREAD_STACK_SIZE, CRT_BSS_END,
     "the executable's image above the game threads' stacks"},
};
const u32 CRT_KEPT_REGION_COUNT = sizeof CRT_KEPT_REGIONS / sizeof CRT_KEPT_REGIONS[0];

// _start(): no arguments; never returns.
void _start(EeCtx* c) {
    const u32 at = rt_entry;
    enter(c, at);
    // Thread 1's stack where no kept region lies; sp comes from the answer.
    c->r[R_A0].d[0] = sext32(CRT_GP);
    c->r[R_A1].d[0] = sext32(CRT_STACK);
    c->r[R_A2].d[0] = sext32(CRT_STACK_SIZE);
    c->r[R_A3].d[0] = 0;
    c->r[R_T0].d[0] = 0;
    guest_syscall(c, at, 60);
    // The kernel checks thread 1 against the new stack from the call on, and
    // sp still lies on the old one: it is taken before anything polls or
    // makes a system call.
    c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0]);
    c->r[R_GP].d[0] = sext32(CRT_GP);

    call(c, at, libc::memset, CRT_BSS_START, 0u, CRT_BSS_END - CRT_BSS_START);

    c->r[R_A0].d[0] = sext32(CRT_BSS_END);
    c->r[R_A1].d[0] = sext32(0xFFFFFFFFu);
    guest_syscall(c, at, 61);
    call(c, at, FlushCache, 0u);

    call(c, at, addr_of::main, 0u, 0u);

    c->r[R_A0].d[0] = 0;
    guest_syscall(c, at, 4);
}

// Binds _start at the loaded executable's entry. An entry that already is
// a known function (a test's executable may name `main`) runs as it is, and
// so does one outside the executable's code and data, which lie below the
// range the start-up clears: a call there stops as a call to no function.
bool bind_crt_start(char* err, size_t n) {
    (void)err;
    (void)n;
    for (u32 i = 0; i < CRT_KEPT_REGION_COUNT; i++)
        kernel_keep_region(CRT_KEPT_REGIONS[i].start, CRT_KEPT_REGIONS[i].end, CRT_KEPT_REGIONS[i].name);
    if (rt_entry < CRT_IMAGE_START || rt_entry >= CRT_BSS_START || rt_find(rt_entry)) return true;
    rt_functab_bind(rt_entry, _start, "_start");
    return true;
}
RT_LOAD_BINDER(bind_crt_start);
