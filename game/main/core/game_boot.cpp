// The boot and the frame loop.
//
// SYS_BootInit brings up the IOP, the pads and every game subsystem in a
// fixed order and registers the top-level game task; SYS_MainLoop then runs
// one turn per pass for ever. A normal turn waits for the frame and drives
// each subsystem once; the reset combination on pad port 0 starts the soft
// reset, whose three later states repeat their step on every turn until it
// reports completion. Every pass of every loop here passes a preemption
// point, so the vertical-blank and IOP sides run while a step is retried.
#include "game/main/core/game_boot.h"

#include "game/main/core/game_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_task.h"
#include "game/own_addresses.h"
#include "runtime/ee/fps.h"

namespace {

const MainCalls& K() { return main_calls; }

constexpr u32 IOP_IMAGE_PATH = 0x3B3978;
// The twelve IOP modules in load order, and the two argument texts.
constexpr u32 IOP_MODULE_PATHS[12] = {0x3B3998, 0x3B39C0, 0x3B39E0, 0x3B39F8, 0x3B3A18, 0x3B3A30,
                                      0x3B3A50, 0x3B3A70, 0x3B3A90, 0x3B3AB0, 0x3B3AD0, 0x3B3B00};
constexpr u32 IOP_ARGS = 0x3B39B8, IOP_ARGS_11TH = 0x3B3AF0;

// B3DConfig: the 3-D layer's pool sizes.
constexpr u32 B3D_POOLS[12] = {13, 281, 103, 0, 181, 346, 18, 25, 1833, 50, 6, 256};

// B3D_InitSystem(work area, &config, video mode 76, arena 0x100000), the
// config built on the stack.
void start_b3d(EeCtx* c) {
    GuestFrame f(c, 48);
    for (u32 i = 0; i < 12; i++) st<u32>(c, f.addr(4 * i), B3D_POOLS[i]);
    call(c, 0, K().B3D_InitSystem, SYS_B3D_WORK, f.addr(0), 76u, 0x100000u);
}

// The top-level game task with its 64-byte work area, from its state 0.
void register_game_main(EeCtx* c) {
    u32 rec = call<u32>(c, 0, SYS_RgstTask, addr_of::GAME_Main, 64u, 255u);
    st<u8>(c, SYS_TaskRec::work.get(c, rec), 0);
}

// The normal frame, then the soft-reset check on pad port 0's held word.
// This and sys_main_turn are the frame loop's body: their calls are made
// from SYS_MainLoop.
void frame_turn(EeCtx* c) {
    call(c, addr_of::SYS_MainLoop, SYS_WaitFrame);
    call(c, addr_of::SYS_MainLoop, K().ADXM_ExecMain);
    call(c, addr_of::SYS_MainLoop, SYS_PadRead, 0u);
    call(c, addr_of::SYS_MainLoop, SYS_PadRead, 1u);
    call(c, addr_of::SYS_MainLoop, K().SNDDRV_Main);
    call(c, addr_of::SYS_MainLoop, K().DISC_Main);
    call(c, addr_of::SYS_MainLoop, K().FSF_Man);
    call(c, addr_of::SYS_MainLoop, K().SYS_TaskExec);
    call(c, addr_of::SYS_MainLoop, SYS_DLLMain);
    call(c, addr_of::SYS_MainLoop, K().MOVIE_Main);
    call(c, addr_of::SYS_MainLoop, K().B3D_Main);
    call(c, addr_of::SYS_MainLoop, K().B3D_ShowRaster);
    u16 hold = ld<u16>(c, SYS_PadHold.at(0));
    if ((hold & SYS_RESET_BUTTONS) != SYS_RESET_BUTTONS) {
        SYS_ResetLatch.set(c, 0);
    } else if (SYS_ResetKyokaFlag.get(c) == 1 && SYS_ResetLatch.get(c) == 0) {
        SYS_ResetLatch.set(c, 1);
        SYS_MainStat.set(c, MAIN_RESET_DLL);
    }
}

}  // namespace

// main(): the C run-time start-up's callee. No static constructors of the
// executable are translated, so it goes straight to the boot.
static void game_entry_main(EeCtx* c) {
    enter(c, 0x011080);
    call(c, addr_of::main, SYS_BootInit);
    call(c, addr_of::main, SYS_MainLoop);
}
static FuncRecord game_entry_main_rec(&rt_game_registry, addr_of::main, OWN_ADDR_SIZE, game_entry_main, "main");

// SYS_BootInit(): the boot, strictly in this order.
void SYS_BootInit(EeCtx* c) {
    SYS_VsyncCnt.set(c, 0);
    SYS_VsyncLast.set(c, 0);
    SYS_VsyncFrameLen.set(c, 0);
    SYS_VsyncVal.set(c, 1);
    SYS_PadModeStat.set(c, 0);
    SYS_ResetLatch.set(c, 0);
    SYS_MainStat.set(c, MAIN_FRAME);
    SYS_VsyncElapse.set(c, 0);
    SYS_ResetKyokaFlag.set(c, 0);
    SYS_ResetFlag.set(c, 0);
    for (u32 i = 0; i < 8; i++) {
        SYS_PadRepCnt.set(c, i, 0);
        SYS_PadRepCntBtn.set(c, i, 0);
    }

    call(c, 0, K().sceSifInitRpc, 0u);
    call(c, 0, K().sceCdInit, 0u);
    call(c, 0, K().sceCdMmode, 2u);
    while (call<s32>(c, 0, K().sceSifRebootIop, IOP_IMAGE_PATH) == 0) wait_event(c);
    while (call<s32>(c, 0, K().sceSifSyncIop) == 0) wait_event(c);

    call(c, 0, K().sceSifInitRpc, 0u);
    call(c, 0, K().sceFsReset);
    call(c, 0, K().sceSifLoadFileReset);
    call(c, 0, K().sceSifInitIopHeap);
    call(c, 0, K().sceCdInit, 0u);
    call(c, 0, K().sceCdMmode, 2u);
    for (u32 i = 0; i < 12; i++)
        call(c, 0, SYS_LoadIopModule, IOP_MODULE_PATHS[i], i == 10 ? IOP_ARGS_11TH : IOP_ARGS);

    call(c, 0, K().scePadInit, 0u);
    call(c, 0, K().scePadPortOpen, 0u, 0u, SYS_PadDmaBuf);
    call(c, 0, K().scePadPortOpen, 1u, 0u, SYS_PadDmaBuf + 256);

    call(c, 0, K().SYS_InitTask);
    call(c, 0, K().FIFO_Init, SYS_FIFO_BASE, SYS_FIFO_SIZE);
    call(c, 0, K().SYS_ThreadTblInit);
    call(c, 0, K().MC_Init);
    call(c, 0, K().SNDDRV_Init, 0u);
    call(c, 0, K().DISC_SysInit);
    call(c, 0, K().DISC_SoundInit);
    call(c, 0, K().DISC_SetChannel, 0u);
    call(c, 0, K().MOVIE_InitSystem);
    start_b3d(c);
    call(c, 0, K().FSF_Init);
    call(c, 0, K().SYS_InitDLL);
    register_game_main(c);
    call(c, 0, K().AddIntcHandler, 2u, addr_of::SYS_VsyncHandler, 0u);
    call(c, 0, K().EnableIntc, 2u);
}

// SYS_LoadIopModule(path, args): loads one IOP module, retried until the
// load answers 0 or more.
void SYS_LoadIopModule(EeCtx* c) {
    u32 path = arg(c, 0), args = arg(c, 1);
    u32 len = call<u32>(c, 0, libc::strlen, args) + 1;
    while (call<s32>(c, 0, K().sceSifLoadModule, path, len, args) < 0) wait_event(c);
}

// SYS_ResetInit(): what a soft reset starts again.
void SYS_ResetInit(EeCtx* c) {
    call(c, 0, K().SYS_InitTask);
    call(c, 0, K().FIFO_Init, SYS_FIFO_BASE, SYS_FIFO_SIZE);
    call(c, 0, K().MOVIE_InitSystem);
    start_b3d(c);
    call(c, 0, K().FSF_Init);
    call(c, 0, K().DISC_SetChannel, 0u);
    register_game_main(c);
}

void sys_main_turn(EeCtx* c) {
    switch (SYS_MainStat.get(c)) {
    case MAIN_FRAME:
        frame_turn(c);
        break;
    case MAIN_RESET_DLL:
        call(c, addr_of::SYS_MainLoop, SYS_EndDLL);
        SYS_MainStat.set(c, MAIN_RESET_SND);
        break;
    case MAIN_RESET_SND:
        if (call<s32>(c, addr_of::SYS_MainLoop, K().SNDDRVN_Reset) == 1) SYS_MainStat.set(c, MAIN_RESET_DISC);
        break;
    case MAIN_RESET_DISC:
        call(c, addr_of::SYS_MainLoop, K().DISC_Main);
        call(c, addr_of::SYS_MainLoop, K().ADXM_ExecMain);
        if (call<s32>(c, addr_of::SYS_MainLoop, K().DISC_Reset) == 1) {
            call(c, addr_of::SYS_MainLoop, K().SND_Reset);
            call(c, addr_of::SYS_MainLoop, K().MOVIE_TermSystem);
            call(c, addr_of::SYS_MainLoop, K().FSF_Exit);
            call(c, addr_of::SYS_MainLoop, K().B3D_TermSystem);
            call(c, addr_of::SYS_MainLoop, SYS_ResetInit);
            SYS_ResetKyokaFlag.set(c, 0);
            SYS_ResetFlag.set(c, 1);
            SYS_MainStat.set(c, MAIN_FRAME);
        }
        break;
    default:  // 2 is never stored: the turn does nothing
        break;
    }
}

// SYS_MainLoop(): the frame loop; never returns. The reset states and an
// unknown state come straight round again, past the preemption point.
GAME_FUNC(SYS_MainLoop, 0x10E618, SIZE_UNKNOWN) {
    enter(c, addr_of::SYS_MainLoop);
    for (;;) {
        sys_main_turn(c);
        preempt(c);
    }
}

// SYS_WaitFrame(): one vertical blank, then as many more as the frame
// interval asks beyond those the frame's work already took.
void SYS_WaitFrame(EeCtx* c) {
    call(c, 0, K().MOVIE_VSyncWait);
    for (s32 n = 0; n < sub32(SYS_VsyncVal.get(c), SYS_VsyncElapse.get(c)); n++) {
        call(c, 0, K().MOVIE_VSyncWait);
        preempt(c);
    }
    SYS_VsyncElapse.set(c, 0);
}

// SYS_VsyncHandler(): the start-of-vertical-blank handler. The frame release
// runs on its own clock, every SYS_VsyncVal vertical blanks.
GAME_FUNC(SYS_VsyncHandler, 0x10F800, SIZE_UNKNOWN) {
    enter(c, addr_of::SYS_VsyncHandler);
    s32 cnt = add32(SYS_VsyncCnt.get(c), 1);
    SYS_VsyncCnt.set(c, cnt);
    SYS_VsyncElapse.set(c, add32(SYS_VsyncElapse.get(c), 1));
    s32 elapsed = sub32(cnt, SYS_VsyncLast.get(c));
    call(c, addr_of::SYS_VsyncHandler, K().SYS_ThreadVsyncTick);
    if (elapsed >= SYS_VsyncVal.get(c)) {
        SYS_VsyncFrameLen.set(c, elapsed);
        SYS_VsyncLast.set(c, cnt);
        call(c, addr_of::SYS_VsyncHandler, K().SYS_ThreadFrameWake);
    }
    rt_ei(c);
    ret(c, 0);
}

void SYS_GetVsyncCnt(EeCtx* c) { ret(c, SYS_VsyncCnt.get(c)); }
GAME_FUNC(SYS_GetVsyncVal, 0x10F168, 16) { ret(c, SYS_VsyncVal.get(c)); }

// SYS_VsyncWakeUp(n): the runtime sets the frame interval itself.
void SYS_VsyncWakeUp(EeCtx* c) { hle_SYS_VsyncWakeUp(c); }

void SYS_SetValResetKyokaFlag(EeCtx* c) { SYS_ResetKyokaFlag.set(c, arg<u8>(c, 0)); }

void SYS_IsReset(EeCtx* c) { ret(c, (u32)SYS_ResetFlag.get(c)); }
