// The boot and the frame loop: the guest machine's services and every game
// subsystem brought up in a fixed order, the vertical-blank handler that
// paces the game, and the endless frame loop with its four-step soft reset.
#pragma once
#include "game/guest.h"

constexpr Global<s32> SYS_VsyncCnt{0x442CC0};       // vertical blanks since boot
constexpr Global<s32> SYS_VsyncLast{0x442CC4};      // SYS_VsyncCnt at the last frame release
constexpr Global<s32> SYS_VsyncVal{0x442CC8};       // vertical blanks per game frame
constexpr Global<s32> SYS_VsyncFrameLen{0x442CCC};  // vertical blanks between the last two releases
constexpr Global<s32> SYS_VsyncElapse{0x442CD0};    // vertical blanks since the frame's work began
constexpr Global<u8> SYS_MainStat{0x442CD4};
constexpr Global<u8> SYS_PadModeStat{0x442CD6};
constexpr Global<u8> SYS_ResetLatch{0x442CD7};
constexpr Global<u8> SYS_ResetKyokaFlag{0x442CD8};
constexpr Global<u8> SYS_ResetFlag{0x442CD9};

// SYS_MainStat.
constexpr u8 MAIN_FRAME = 0, MAIN_RESET_DLL = 1, MAIN_RESET_SND = 3, MAIN_RESET_DISC = 4;

// The buttons of the soft reset on pad port 0: L2, R2, L1, R1, SELECT, START.
constexpr u16 SYS_RESET_BUTTONS = 0x090F;

constexpr u32 SYS_PadDmaBuf = 0x4386C0;  // 2 x 256 bytes
constexpr u32 SYS_FIFO_BASE = 0x780000, SYS_FIFO_SIZE = 0x9DD000;
constexpr u32 SYS_B3D_WORK = 0x728000;

void SYS_BootInit(EeCtx* c);
void SYS_ResetInit(EeCtx* c);
void SYS_MainLoop(EeCtx* c);         // never returns
void SYS_WaitFrame(EeCtx* c);
void SYS_VsyncHandler(EeCtx* c);     // interrupt context; -> 0
void SYS_LoadIopModule(EeCtx* c);    // (path, args)
void SYS_GetVsyncCnt(EeCtx* c);      // -> SYS_VsyncCnt
void SYS_GetVsyncVal(EeCtx* c);      // -> SYS_VsyncVal
void SYS_VsyncWakeUp(EeCtx* c);      // (n): served by the runtime
void SYS_SetValResetKyokaFlag(EeCtx* c);  // (flag)
void SYS_IsReset(EeCtx* c);          // -> SYS_ResetFlag

// One turn of the frame loop: the step of the state SYS_MainStat holds.
// SYS_MainLoop repeats it for ever.
void sys_main_turn(EeCtx* c);
