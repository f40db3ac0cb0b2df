// The top-level game task.
//
// One state step per frame. States 0 to 8 load the random seed, the system
// sound data, the overlay file table, the loaders and the font; from 9 on
// the task switches modes: request the mode's overlay, wait until it is
// linked, start it through a call slot, poll its end check through another
// every frame, then mark it for unloading and request the next. After
// every step, whatever the state, the play time is counted.
#include "game/main/core/game_main.h"

#include <cstdio>

#include "game/main/core/game_boot.h"
#include "game/main/core/game_calls.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"

namespace {

const MainCalls& K() { return main_calls; }

constexpr u32 OVERLAY_TABLE_FILE = 11;
constexpr u32 EVT_DEFS = 0x2854A0, EVT_VARS = GlbEventWords.addr;
constexpr u32 SOUND_DATA_SYS = 318;
constexpr u32 NO_HANDLE = 0xFFFFFFFFu;

using W = GAME_MainWork;

// A call through a call slot: to the target of its patched jump-and-link.
u32 slot_call(EeCtx* c, u32 slot) { return call<u32>(c, slot, jal_target(c, slot)); }
u32 slot_call(EeCtx* c, u32 slot, u32 a) { return call<u32>(c, slot, jal_target(c, slot), a); }

void exchange_modes(EeCtx* c) {
    u8 now = GAME_ModeNow.get(c);
    GAME_ModeNow.set(c, GAME_ModeNext.get(c));
    GAME_ModeNext.set(c, now);
}

void next_overlay(EeCtx* c, u32 work) { W::dllNo.set(c, work, GAME_ModeDllTbl.get(c, GAME_ModeNext.get(c))); }

// Leaving a mode: its overlay marked for unloading, the next one chosen.
void leave_mode(EeCtx* c, u32 work) {
    call(c, addr_of::GAME_Main, SYS_DelDLL, W::dllNo.at(work), 1u);
    W::stat.set(c, work, 9);
    next_overlay(c, work);
}

void boot_state_0(EeCtx* c, u32 work) {
    call(c, addr_of::GAME_Main, SYS_SetValResetKyokaFlag, 0u);
    GAME_ModeNext.set(c, 0);
    GAME_ModeNow.set(c, 0);
    {
        GuestFrame f(c, 8);
        u32 clock = f.addr(0);
        call(c, addr_of::GAME_Main, K().sceCdReadClock, clock);
        u32 sec = ld<u8>(c, clock + 1), min = ld<u8>(c, clock + 2), hour = ld<u8>(c, clock + 3);
        u32 day = ld<u8>(c, clock + 5), month = ld<u8>(c, clock + 6), year = ld<u8>(c, clock + 7);
        u32 seed = (sec << 26) | (min << 20) | (hour << 15) | (day << 10) | (month << 6) | (year & 0x3F);
        call(c, addr_of::GAME_Main, K().RND_Randomize, seed);
    }
    call(c, addr_of::GAME_Main, K().SWEF_SwEffectReset);
    for (u32 i = 0; i < 6; i++) st<u8>(c, 0x285308 + i, 0xFF);
    for (u32 i = 0; i < GAME_HANDLES; i++) GAME_HandleTbl.set(c, i, NO_HANDLE);
    call(c, addr_of::GAME_Main, K().GAME_PlayTimeCountStop);
    GAME_PlayTimeRest.set(c, 0);
    W::stat.set(c, work, 1);
}

// The overlay file table's read. A read the queue refuses outright (-2)
// would never complete: the game stops and says so.
void boot_state_3(EeCtx* c, u32 work) {
    s32 id = call<s32>(c, addr_of::GAME_Main, K()._DISC_RegistReadFile, OVERLAY_TABLE_FILE, 4u, work + W::fileInfo);
    if (id == -2) sys_host_stop(c, "the read queue refused the overlay file table (disc file 11)", {(u32)id});
    W::readId.set(c, work, (s16)id);
    if (id != -1) W::stat.set(c, work, 4);
}

// The boot mode's end: the closing calls, then the six texture pairs.
void boot_mode_end(EeCtx* c, u32 work) {
    if (slot_call(c, GAME_SLOT_BOOT_END) == 0) return;
    slot_call(c, GAME_SLOT_BOOT_CLOSE);
    slot_call(c, GAME_SLOT_BOOT_CLOSE_2, 0u);
    for (u32 i = 0; i < 6; i++) {
        if (GAME_HandleTbl.get(c, i) == NO_HANDLE) continue;
        call(c, addr_of::GAME_Main, K().B3D_DelTexture, GAME_HandleTbl.get(c, i));
        call(c, addr_of::GAME_Main, K().B3D_DelTexture, ld<u32>(c, GAME_TexPairSecond + 4 * i));
        GAME_HandleTbl.set(c, i, NO_HANDLE);
        st<u32>(c, GAME_TexPairSecond + 4 * i, NO_HANDLE);
    }
    W::stat.set(c, work, 13);
}

void step(EeCtx* c, u32 work, u8 stat) {
    switch (stat) {
    case 0:
        boot_state_0(c, work);
        break;
    case 1:
        if (call<s32>(c, addr_of::GAME_Main, K().SNDDRV_RegistSndData_SYS, SOUND_DATA_SYS) == 0)
            W::stat.set(c, work, 2);
        break;
    case 2:
        if (call<s32>(c, addr_of::GAME_Main, K().SNDDRV_RegistEndChk, SOUND_DATA_SYS) == 1) W::stat.set(c, work, 3);
        break;
    case 3:
        boot_state_3(c, work);
        break;
    case 4:
        if (call<s32>(c, addr_of::GAME_Main, K().DISC_ReadEndChk, (s32)(s8)W::readId.get(c, work)) == 1) {
            call(c, addr_of::GAME_Main, K().SYS_MakeDLLFileInfo, work + W::fileInfo);
            W::stat.set(c, work, 5);
        }
        break;
    case 5:
        call(c, addr_of::GAME_Main, K().LDBN_TaskStart, 255u);
        call(c, addr_of::GAME_Main, K().LDBN_SetBone, 1u);
        call(c, addr_of::GAME_Main, K().LDVREK_Init);
        call(c, addr_of::GAME_Main, K().LDBA_Init);
        call(c, addr_of::GAME_Main, K().LDBE_Init);
        W::stat.set(c, work, 6);
        break;
    case 6:
        if (call<s32>(c, addr_of::GAME_Main, K().LDBN_IsEnd) == 1) {
            call(c, addr_of::GAME_Main, K().LDBN_TaskClose);
            W::stat.set(c, work, 7);
        }
        break;
    case 7:
        call(c, addr_of::GAME_Main, K().FONT_LoadStart);
        W::stat.set(c, work, 8);
        break;
    case 8:
        if (call<s32>(c, addr_of::GAME_Main, K().FONT_IsEndLoad) != 0) {
            W::stat.set(c, work, 9);
            GAME_ModeNext.set(c, 0);
            GAME_ModeNow.set(c, 0);
            W::dllNo.set(c, work, GAME_ModeDllTbl.get(c, 0));
        }
        break;
    case 9:
        call(c, addr_of::GAME_Main, SYS_RgstDLL, W::dllNo.at(work), 1u, 0u);
        W::stat.set(c, work, 10);
        break;
    case 10:
        if (call<s32>(c, addr_of::GAME_Main, SYS_IsReadyDLL, W::dllNo.at(work), 1u) == 1)
            W::stat.set(c, work, GAME_ModeStatTbl.get(c, GAME_ModeNext.get(c)));
        break;
    case 11:
        call(c, addr_of::GAME_Main, K().GAME_PlayTimeCountStop);
        GAME_PlayTimeRest.set(c, 0);
        call(c, addr_of::GAME_Main, SYS_VsyncWakeUp, 2u);
        call(c, addr_of::GAME_Main, K().B3D_VsyncCntSet, 2u);
        call(c, addr_of::GAME_Main, K().EvtInit, EVT_DEFS, EVT_VARS);
        slot_call(c, GAME_SLOT_BOOT_1);
        slot_call(c, GAME_SLOT_BOOT_2);
        W::stat.set(c, work, 12);
        break;
    case 12:
        boot_mode_end(c, work);
        break;
    case 13:
        call(c, addr_of::GAME_Main, SYS_SetValResetKyokaFlag, 1u);
        exchange_modes(c);
        slot_call(c, GAME_SLOT_TITLE_START, (u32)GAME_TitleFlag.get(c));
        GAME_TitleFlag.set(c, 1);
        W::stat.set(c, work, 20);
        break;
    case 14: case 15: case 16: case 17: case 18: case 19:
        if (stat == 14) call(c, addr_of::GAME_Main, K().GAME_PlayTimeCountStop);
        exchange_modes(c);
        slot_call(c, GAME_SLOT_START[stat - 14]);
        W::stat.set(c, work, (u8)(stat + 7));
        break;
    case 20:
        if (slot_call(c, GAME_SLOT_TITLE_END) != 0) {
            call(c, addr_of::GAME_Main, SYS_DelDLL, W::dllNo.at(work), 1u);
            next_overlay(c, work);
            call(c, addr_of::GAME_Main, GAME_PlayTimeCountStart);
            W::stat.set(c, work, 9);
        }
        break;
    case 21:
        if (slot_call(c, GAME_SLOT_END[0]) != 0) leave_mode(c, work);
        break;
    case 22: case 23: case 24:
        if (slot_call(c, GAME_SLOT_END[stat - 21]) == 0) leave_mode(c, work);
        break;
    case 25:
        if ((u8)(slot_call(c, GAME_SLOT_END[4]) - 1) <= 2) leave_mode(c, work);
        break;
    case 26:
        if (slot_call(c, GAME_SLOT_END[5]) == 1) leave_mode(c, work);
        break;
    default:  // 27 and more: no step
        break;
    }
}

// The play-time step: at most one second per step, stopped at 99:59.
void count_play_time(EeCtx* c) {
    if (GAME_PlayTimeFlag.get(c) == 0 || ld<u16>(c, GlbPlayHour.addr) == 0x3B63) return;
    u32 now = call<u32>(c, addr_of::GAME_Main, SYS_GetVsyncCnt);
    GAME_PlayTimeStart.set(c, now);
    GAME_PlayTimeRest.set(c, GAME_PlayTimeRest.get(c) + (now - GAME_PlayTimeLast.get(c)));
    GAME_PlayTimeLast.set(c, now);
    if (GAME_PlayTimeRest.get(c) > 60) {
        GAME_PlayTimeRest.set(c, GAME_PlayTimeRest.get(c) - 60);
        GlbPlaySec.set(c, (u8)(GlbPlaySec.get(c) + 1));
    }
    if (GlbPlaySec.get(c) == 60) {
        GlbPlaySec.set(c, 0);
        GlbPlayMin.set(c, (u8)(GlbPlayMin.get(c) + 1));
        if (GlbPlayMin.get(c) == 60) {
            GlbPlayMin.set(c, 0);
            GlbPlayHour.set(c, (u8)(GlbPlayHour.get(c) + 1));
        }
    }
}

}  // namespace

// GAME_Main(rec): one step of the state in the work area's first byte.
GAME_FUNC(GAME_Main, 0x1003F0, SIZE_UNKNOWN) {
    enter(c, addr_of::GAME_Main);
    u32 rec = arg(c, 0);
    u32 work = SYS_TaskRec::work.get(c, rec);
    step(c, work, W::stat.get(c, work));
    count_play_time(c);
}

// GAME_PlayTimeCountStart(): the play time counts from now.
void GAME_PlayTimeCountStart(EeCtx* c) {
    GAME_PlayTimeFlag.set(c, 1);
    u32 now = call<u32>(c, 0, SYS_GetVsyncCnt);
    GAME_PlayTimeStart.set(c, now);
    GAME_PlayTimeLast.set(c, now);
}
