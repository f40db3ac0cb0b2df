// DISC_: what the sound front asks of the two stream slots beyond
// registering music: ADX effects registered from memory, the start with the
// sound's table volume, fades in and out, a set level, the cross-fade from
// one piece of music to another (a task of its own), and the disc layer's
// soft reset, run once a frame until it reports completion.
//
// Volumes are on the players' scale, -960 silent to 0 full. A level of
// -1000..0 stands for a percentage (level + 1000) / 10 of the way from
// -1000 to the sound's table volume.
#include <algorithm>
#include <cstdio>

#include "game/main/core/disc.h"
#include "game/main/core/disc_slots.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/cri_adx.h"
#include "game/main/sound/snddrv.h"

namespace {

using S = DISC_StreamSlot;
using F = DISC_FadeRec;
using Q = DISC_ReadReq;
using W = DISC_XFadeWork;

constexpr s32 FADE_IN_FLOOR = -400;   // a fade-in starts no lower
constexpr s32 XFADE_NEW_START = -500;
constexpr s32 XFADE_OLD_STEP = 2, XFADE_NEW_STEP = 10;
constexpr u32 XFADE_PRIO = 255, XFADE_WORK = 16;
enum : s32 { FADE_IN = 1, FADE_OUT = 2, FADE_OUT_STOP = 3 };
enum : u8 { PHASE_IDLE = 0, PHASE_WINDING = 1, PHASE_DONE = 2 };

using namespace disc_slots;

// The sound number of a file: the lowest whose file number it is, or -1.
s32 sound_no(EeCtx* c, u32 file) { return call<s32>(c, 0, SNDDRV_GetSoundNo, file); }

// The table volume of the stream on a slot, by the game's (signed) index.
s32 table_volume(EeCtx* c, u32 slot) {
    s32 no = sound_no(c, S::number.get(c, slot));
    return ld<s16>(c, DISC_VolumeTbl.addr + (u32)(2 * no));
}

s32 scaled(s32 table, s32 level) {
    s32 p = (level + 1000) / 10;
    return (s32)(((s64)(table + 1000) * p) / 100) - 1000;
}

u32 new_player(EeCtx* c, u32 s) {
    u32 h = call<u32>(c, 0, ADXT_Create, 2, disc_slot_work(s), DISC_STREAM_WORK_SIZE);
    if (h == 0) caller_error(c, "no ADX stream player for a stream slot", (s32)s);
    return h;
}

void stop_old(EeCtx* c, u32 slot) {
    if (!player(c, slot)) return;
    S::state.set(c, slot, DISC_ST_STOPPED);
    call(c, 0, ADXT_Stop, player(c, slot));
}

}  // namespace

// DISC_RegistSE(u16 number, u32 data) -> slot; -1 no slot free without a
// player, -2 no data.
void DISC_RegistSE(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    u32 data = arg(c, 1);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s);
        if (!is_free(c, slot) || player(c, slot) != 0) continue;
        if (data == 0) return ret(c, -2);
        S::data.set(c, slot, data);
        u32 h = new_player(c, s);
        S::player.set(c, slot, h);
        S::state.set(c, slot, DISC_ST_REGIST);
        S::source.set(c, slot, data == DISC_TO_FIFO ? DISC_SRC_FIFO : DISC_SRC_ADDR);
        S::number.set(c, slot, n);
        call(c, 0, ADXT_SetNumRetry, -1);
        call(c, 0, ADXT_SetOutVol, h, table_volume(c, slot));
        clear_fade(c, s);
        return ret(c, (s32)s);
    }
    ret(c, -1);
}

// DISC_StreamStartBGM(slot) -> 1, or -1 for a free slot. The next disc pass
// starts the player.
void DISC_StreamStartBGM(EeCtx* c) {
    u32 s = arg(c, 0), slot = checked_slot(c, s, "DISC_StreamStartBGM");
    if (is_free(c, slot)) return ret(c, -1);
    S::state.set(c, slot, DISC_ST_START);
    call(c, 0, ADXT_SetOutVol, player(c, slot), table_volume(c, slot));
    clear_fade(c, s);
    ret(c, 1);
}

// DISC_StreamFadeIn(slot, frames, start, level) -> 0, or -1 when the slot
// is free, has no player or still fades.
void DISC_StreamFadeIn(EeCtx* c) {
    u32 s = arg(c, 0), slot = checked_slot(c, s, "DISC_StreamFadeIn");
    s32 frames = arg<s32>(c, 1), start = arg<s32>(c, 2), level = arg<s32>(c, 3);
    u32 h = player(c, slot);
    if (is_free(c, slot) || h == 0 || F::frames.get(c, disc_fade(s)) > 0) return ret(c, -1);
    s32 from = start <= 0 ? start : call<s32>(c, 0, ADXT_GetOutVol, h);
    if (from <= FADE_IN_FLOOR - 1) from = FADE_IN_FLOOR;
    s32 target = level >= 1 ? table_volume(c, slot) : scaled(table_volume(c, slot), level);
    if (frames == 0) frames = 1;
    s32 step = (s32)(((s64)from - target) / frames);
    call(c, 0, ADXT_SetOutVol, h, from);
    F::frames.set(c, disc_fade(s), frames);
    F::amount.set(c, disc_fade(s), step < 0 ? -step : step);
    F::mode.set(c, disc_fade(s), FADE_IN);
    ret(c, 0);
}

// DISC_StreamFadeOut(slot, frames, target, stop) -> 0, or -1 when the slot
// is free, has no player or does not play. A running fade is replaced.
void DISC_StreamFadeOut(EeCtx* c) {
    u32 s = arg(c, 0), slot = checked_slot(c, s, "DISC_StreamFadeOut");
    s32 frames = arg<s32>(c, 1), target = arg<s32>(c, 2), stop = arg<s32>(c, 3);
    u32 h = player(c, slot);
    if (is_free(c, slot) || h == 0 || S::state.get(c, slot) != DISC_ST_PLAY) return ret(c, -1);
    s32 now = call<s32>(c, 0, ADXT_GetOutVol, h);
    if (target > 0) target = table_volume(c, slot);
    if (frames == 0) frames = 1;
    s32 dist = call<s32>(c, 0, DISC_GetFadeWeight, now, target);
    F::frames.set(c, disc_fade(s), frames);
    F::amount.set(c, disc_fade(s), (s32)((s64)dist / frames));
    F::mode.set(c, disc_fade(s), stop + FADE_OUT);
    ret(c, 0);
}

// DISC_SetVol(slot, level) -> 0, or -1 for a free slot or a file without a
// sound number.
void DISC_SetVol(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_SetVol");
    s32 level = arg<s32>(c, 1);
    if (is_free(c, slot) || sound_no(c, S::number.get(c, slot)) < 0) return ret(c, -1);
    call(c, 0, ADXT_SetOutVol, player(c, slot), scaled(table_volume(c, slot), level));
    ret(c, 0);
}

// DISC_CrossFadeBGM(u16 number) -> the new music's slot, or -1 when no slot
// is free. The cross-fade task raises it from -500 to the master volume
// while the other slot's music falls.
void DISC_CrossFadeBGM(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    u32 s = 0;
    while (s < DISC_STREAM_SLOTS && !is_free(c, disc_slot(s))) s++;
    if (s == DISC_STREAM_SLOTS) return ret(c, -1);
    u32 slot = disc_slot(s);
    u32 h = new_player(c, s);
    S::player.set(c, slot, h);
    S::source.set(c, slot, DISC_SRC_DISC);
    S::data.set(c, slot, 0);
    call(c, 0, ADXT_SetLpFlg, h, 1);
    call(c, 0, ADXT_SetNumRetry, -1);
    S::state.set(c, slot, DISC_ST_REGIST);
    S::number.set(c, slot, n);
    if (u32 old = DISC_XFadeTaskWord.get(c)) call(c, 0, SYS_DelTask, old);
    u32 task = call<u32>(c, 0, SYS_RgstTask, addr_of::DISC_XFadeTask, XFADE_WORK, XFADE_PRIO);
    DISC_XFadeTaskWord.set(c, task);
    u32 w = SYS_TaskRec::work.get(c, task);
    W::oldSlot.set(c, w, 1 - s);
    W::newSlot.set(c, w, s);
    W::oldVol.set(c, w, DISC_MasterVolume.get(c));
    W::newVol.set(c, w, XFADE_NEW_START);
    S::state.set(c, slot, DISC_ST_START);
    ret(c, (s32)s);
}

// DISC_XFadeTask(task record): one frame of a cross-fade.
GAME_FUNC(DISC_XFadeTask, 0x10C280, SIZE_UNKNOWN) {
    enter(c, addr_of::DISC_XFadeTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u32 old_slot = checked_slot(c, W::oldSlot.get(c, w), "DISC_XFadeTask (old music)");
    u32 new_slot = checked_slot(c, W::newSlot.get(c, w), "DISC_XFadeTask (new music)");
    s32 master = DISC_MasterVolume.get(c);
    s32 old_vol = W::oldVol.get(c, w) - XFADE_OLD_STEP;
    if (old_vol < DISC_VOL_MIN) {
        stop_old(c, old_slot);
        old_vol = DISC_VOL_MIN;
    }
    W::oldVol.set(c, w, old_vol);
    s32 new_vol = std::min(W::newVol.get(c, w) + XFADE_NEW_STEP, master);
    W::newVol.set(c, w, new_vol);
    if (player(c, old_slot)) call(c, 0, ADXT_SetOutVol, player(c, old_slot), old_vol);
    call(c, 0, ADXT_SetOutVol, player(c, new_slot), new_vol);
    if (new_vol == master) {
        stop_old(c, old_slot);
        call(c, 0, SYS_DelTask, DISC_XFadeTaskWord.get(c));
        DISC_XFadeTaskWord.set(c, 0);
    }
}

// DISC_Reset() -> 1 once the read requests and the streams are wound down,
// else 0. Each call moves each of the two tracks on by at most one phase.
void DISC_Reset(EeCtx* c) {
    u8 rp = DISC_ResetPhaseRead.get(c);
    if (rp == PHASE_IDLE) {
        for (u32 i = 0; i < DISC_READ_REQS; i++) {
            u32 r = disc_req(i);
            if (Q::file.get(c, r) == DISC_FREE) continue;
            Q::cancelStat.set(c, r, DISC_CN_ASKED);
            Q::refs.set(c, r, 1);
        }
        DISC_ResetPhaseRead.set(c, PHASE_WINDING);
    } else if (rp == PHASE_WINDING) {
        bool busy = false;
        for (u32 i = 0; i < DISC_READ_REQS; i++) busy = busy || Q::file.get(c, disc_req(i)) != DISC_FREE;
        if (!busy) {
            for (u32 i = 0; i < DISC_READ_REQS; i++) {
                u32 r = disc_req(i);
                for (u32 b = 0; b < 20; b += 4) st<u32>(c, r + b, 0);
                Q::file.set(c, r, DISC_FREE);
                Q::handle.set(c, r, -1);
                DISC_HandleTbl.set(c, i, 0);
            }
            for (u32 i = 0; i < DISC_HELD_SRCS; i++) {
                DISC_HeldSrcRec::file.set(c, disc_held(i), DISC_FREE);
                DISC_HeldSrcRec::count.set(c, disc_held(i), 0);
            }
            DISC_RegistAdrRec::addr.set(c, DISC_RegistAdr_, 0);
            DISC_RegistAdrRec::flag.set(c, DISC_RegistAdr_, 0);
            DISC_ResetWord.set(c, 0);
            DISC_MaxReadNum.set(c, 10);
            DISC_ReadNum.set(c, 0);
            DISC_ReqChanged.set(c, 0);
            DISC_ResetPhaseRead.set(c, PHASE_DONE);
        }
    }

    u8 sp = DISC_ResetPhaseStream.get(c);
    if (sp == PHASE_IDLE) {
        if (u32 task = DISC_XFadeTaskWord.get(c)) {
            call(c, 0, SYS_DelTask, task);
            DISC_XFadeTaskWord.set(c, 0);
        }
        for (u32 s = DISC_STREAM_SLOTS; s-- > 0;) {
            u32 slot = disc_slot(s);
            if (is_free(c, slot)) continue;
            if (S::state.get(c, slot) == DISC_ST_PLAY) {
                if (call<s32>(c, 0, DISC_StreamFadeOut, s, 5, DISC_VOL_MIN, 1) < 0) return ret(c, 0);
            } else {
                S::state.set(c, slot, DISC_ST_END);
            }
        }
        DISC_ResetPhaseStream.set(c, PHASE_WINDING);
    } else if (sp == PHASE_WINDING) {
        if (is_free(c, disc_slot(0)) && is_free(c, disc_slot(1))) {
            for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
                u32 slot = disc_slot(s);
                S::number.set(c, slot, DISC_FREE);
                S::state.set(c, slot, DISC_ST_NONE);
                S::source.set(c, slot, DISC_SRC_DISC);
                S::player.set(c, slot, 0);
                clear_fade(c, s);
            }
            DISC_MasterVolume.set(c, 0);
            DISC_MaxStreamNo.set(c, 2);
            DISC_ResetPhaseStream.set(c, PHASE_DONE);
        }
    }

    if (DISC_ResetPhaseRead.get(c) == PHASE_DONE && DISC_ResetPhaseStream.get(c) == PHASE_DONE) {
        DISC_ResetPhaseRead.set(c, PHASE_IDLE);
        DISC_ResetPhaseStream.set(c, PHASE_IDLE);
        return ret(c, 1);
    }
    ret(c, 0);
}
