// DISC_: the two stream slots that play music and ADX sound effects, each
// on one ADX stream player, from an AFS entry or from ADX data in memory.
// Callers register, start, pause, fade and end a slot; once a frame the
// stream pass starts players and steps fades, and the end pass mutes and
// then releases finished slots.
#include <algorithm>
#include <cstdio>

#include "game/main/core/disc.h"
#include "game/main/core/disc_slots.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"
#include "game/main/lib/cri_adx.h"

namespace {

using S = DISC_StreamSlot;
using F = DISC_FadeRec;

constexpr float COST_A = 1.0f, COST_B = 1.3333334f, COST_C = 0.2f;
constexpr double COST_B_D = 1.3333333333333333, COST_C_D = 0.2;

using namespace disc_slots;

bool in(s32 v, s32 lo, s32 hi) { return v >= lo && v <= hi; }

// The two walks that no volume bounds end once a step no longer spends
// any of the budget (a budget above 2^22 loses a cost of 0.2, one above
// 2^24 a cost of 1): the volume stays where the last step that spent
// something left it.
bool spend(float& x, float cost) {
    float left = fpu_sub(x, cost);
    if (left == x) return false;
    x = left;
    return true;
}

// Moves volume v by a budget n, upward for d 0 and downward for d 1; another d leaves v as it is.
// The budget is tested before each step, so a remaining fraction still buys a whole step: -40 with
// budget 1 upward gives -39.
s32 fade_step(s32 v, s32 n, s32 d) {
    float x = fpu_cvt_s(n);
    if (d == 0) {
        // Each step costs 1 here, so the walk is one addition, done unsigned so that it wraps.
        // Nothing holds the result at 0: -10 with budget 20 gives 10, and DISC_StreamStep clamps
        // it.
        if (in(v, -30, 0)) return (s32)((u32)v + (u32)n);
        // The upward walks run on into one another as the volume climbs. From -63 with budget 2,
        // two steps at 0.2 reach -61 with 1.6 left, and two at 4/3 end at -59.
        if (!in(v, -60, -31)) {
            while (x > 0 && v < -61) x = fpu_sub(x, COST_C), v++;
        }
        while (x > 0 && v < -31) x = fpu_sub(x, COST_B), v++;
        while (x > 0 && spend(x, COST_A)) v++;
        return v;
    }
    if (d != 1) return v;
    // A downward walk that starts in this band stops at -60 even with budget left; the next call
    // goes on from there at the low cost. From -29 with budget 3 the volumes are -30, -31 and -32.
    if (in(v, -30, 0)) {
        while (x > 0 && v > -30) x = fpu_sub(x, COST_A), v--;
        while (x > 0 && v > -60) x = fpu_sub(x, COST_B), v--;
    } else if (in(v, -60, -31)) {
        while (x > 0 && v > -60) x = fpu_sub(x, COST_B), v--;
        while (x > 0 && spend(x, COST_C)) v--;
    } else if (in(v, -999, -61)) {
        while (x > 0 && v > -999) x = fpu_sub(x, COST_C), v--;
    }
    return v;
}

// The budget that separates two volumes, in either order, at the costs fade_step uses. The louder
// volume picks the outer case and the quieter one the formula.
s32 fade_weight(s32 a, s32 b) {
    s32 hi = std::max(a, b), lo = std::min(a, b);
    double h = hi, l = lo;
    if (in(hi, -30, 0)) {
        if (in(lo, -30, 0)) return hi - lo;
        // For -10 and -40 this is 20 + 9 * 4/3 = 32.
        if (in(lo, -60, -31)) return dp_to_s32((h + 30) + (-31 - l) * COST_B_D);
        // The 70 is 30 for the top band plus 40 for the whole middle band (30 steps at 4/3). For 0
        // and -160 the result is 70 + 100 * 0.2 = 90.
        return dp_to_s32((h + 70) + (-60 - l) * COST_C_D);
    }
    if (in(hi, -60, -31)) {
        if (in(lo, -60, -31)) return dp_to_s32((h - l) * COST_B_D);
        // The middle part is converted to an integer before the low part is added, so a fraction
        // of it never reaches the sum. For -45 and -110 the result is 20 + 10 = 30.
        return dp_to_s32(dp_to_s32((h + 60) * COST_B_D) + (-60 - l) * COST_C_D);
    }
    return dp_to_s32((h - l) * COST_C_D);
}

}  // namespace

void DISC_RegistBGM(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s);
        // Both tests are needed: a slot can be free and still own a player, and DISC_StreamStartSE
        // looks for just those.
        if (!is_free(c, slot) || player(c, slot) != 0) continue;
        u32 h = call<u32>(c, 0, ADXT_Create, 2, disc_slot_work(s), DISC_STREAM_WORK_SIZE);
        if (h == 0) caller_error(c, "no ADX stream player for a music slot", (s32)s);
        S::player.set(c, slot, h);
        call(c, 0, ADXT_SetNumRetry, -1);
        call(c, 0, ADXT_SetReloadTime, h, 1.0f, 2, 48000);
        S::source.set(c, slot, DISC_SRC_DISC);
        S::data.set(c, slot, 0);
        // A countdown left from the slot's last use would otherwise act on the new stream as soon
        // as it plays.
        clear_fade(c, s);
        S::state.set(c, slot, DISC_ST_REGIST);
        S::number.set(c, slot, n);
        return ret(c, (s32)s);
    }
    ret(c, -1);
}

// Reuses a player that already exists and only marks the slot; the next DISC_StreamStep starts the
// sound. Source and data address stay as they were, and they decide where the sound is read from.
void DISC_StreamStartSE(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s);
        if (player(c, slot) == 0 || !is_free(c, slot)) continue;
        S::number.set(c, slot, n);
        S::state.set(c, slot, DISC_ST_START);
        return ret(c, (s32)s);
    }
    ret(c, -1);
}

void DISC_SeReadMachi(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s);
        // The first slot with this number settles the answer, even if a later slot has the same
        // number.
        if (S::number.get(c, slot) != n) continue;
        bool held = call<s32>(c, 0, FIFO_CheckID, n + DISC_FINAL_KEY, 0) == 1;
        return ret(c, held && S::source.get(c, slot) != 0 && S::state.get(c, slot) == DISC_ST_REGIST ? 1 : 0);
    }
    ret(c, 0);
}

// DISC_GetStreamStat(slot): a slot outside the two gives -1, like a free one.
void DISC_GetStreamStat(EeCtx* c) {
    u32 s = arg(c, 0);
    // The index is unsigned, so a negative argument is caught here too.
    if (s >= DISC_STREAM_SLOTS) return ret(c, -1);
    u32 slot = disc_slot(s);
    if (player(c, slot) == 0 || is_free(c, slot)) return ret(c, -1);
    u32 st = S::state.get(c, slot);
    if (st == DISC_ST_ONE) return ret(c, 3);
    // For a playing slot the player's own status decides: 4 while it plays, 8 on an error, 2 for
    // anything else.
    if (st == DISC_ST_PLAY) {
        s32 p = call<s32>(c, 0, ADXT_GetStat, player(c, slot));
        return ret(c, p == ADXT_STAT_PLAYING ? 4 : p == ADXT_STAT_ERROR ? 8 : 2);
    }
    ret(c, st);
}

void DISC_StreamPause(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_StreamPause");
    s32 pause = arg<s32>(c, 1);
    if (is_free(c, slot)) return ret(c, -1);
    // A paused slot is no longer in DISC_ST_PLAY, so its fade countdown and its end check both
    // stand still until a pause of 0 puts it back.
    S::state.set(c, slot, pause ? DISC_ST_PAUSE : DISC_ST_PLAY);
    call(c, 0, ADXT_Pause, player(c, slot), pause);
    ret(c, 1);
}

// Only requests the end. The next DISC_StreamEndStep mutes the player and the one after destroys
// it, so the slot cannot be registered again at once.
void DISC_StreamEnd(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_StreamEnd");
    if (player(c, slot) == 0) return ret(c, 0);
    if (is_free(c, slot)) return ret(c, -1);
    S::state.set(c, slot, DISC_ST_END);
    ret(c, 1);
}

// Slot states are left alone; DISC_StreamEndStep finds a playing slot's player stopped and
// releases the slot from there.
void DISC_SeAllStop(EeCtx* c) {
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 h = player(c, disc_slot(s));
        if (!h) continue;
        call(c, 0, ADXT_SetOutVol, h, DISC_VOL_MIN);
        call(c, 0, ADXT_Stop, h);
    }
}

void DISC_GetSePlayNum(EeCtx* c) {
    s32 n = 0;
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s), h = player(c, slot);
        if (!h || S::source.get(c, slot) != DISC_SRC_DISC) continue;
        s32 st = call<s32>(c, 0, ADXT_GetStat, h);
        // Paused and failed players count as well, since only these two statuses are left out.
        if (st != ADXT_STAT_STOP && st != ADXT_STAT_PLAYEND) n++;
    }
    ret(c, n);
}

void DISC_SetChannel(EeCtx* c) { call(c, 0, ADXT_SetOutputMono, arg<s32>(c, 0)); }

void DISC_GetVol(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_GetVol");
    if (is_free(c, slot)) return ret(c, -1);
    ret(c, call<s32>(c, 0, ADXT_GetOutVol, player(c, slot)));
}

void DISC_SetPan(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_SetPan");
    s32 pan = arg<s32>(c, 1), ch = arg<s32>(c, 2);
    if (is_free(c, slot)) return ret(c, -1);
    // The player takes the channel before the pan, the reverse of this function's own arguments.
    call(c, 0, ADXT_SetOutPan, player(c, slot), ch, pan);
    ret(c, 0);
}

// Releases each matching slot at once, without the muted pass that DISC_StreamEnd leads to. The
// state is not written; the zero player is what makes both per-frame passes skip the slot.
void DISC_DelSeData(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s);
        if (S::number.get(c, slot) != n || call<s32>(c, 0, FIFO_CheckID, n + DISC_FINAL_KEY, 0) != 1) continue;
        call(c, 0, ADXT_Destroy, player(c, slot));
        S::number.set(c, slot, DISC_FREE);
        S::player.set(c, slot, 0);
        s32 id = call<s32>(c, 0, FIFO_GetHandle, n + DISC_FINAL_KEY);
        call(c, 0, FIFO_UnLockMemory, id);
        call(c, 0, FIFO_OpenMemory, id);
    }
}

// The table entry of a sound, indexed as the game indexes it (signed).
static u32 volume_entry(s16 sound) { return DISC_VolumeTbl.addr + (u32)(2 * (s32)sound); }

void DISC_GetVolumeTbl(EeCtx* c) { ret(c, (s32)ld<s16>(c, volume_entry(arg<s16>(c, 0)))); }

void DISC_SetVolumeTbl(EeCtx* c) {
    s16 sound = arg<s16>(c, 0);
    s32 vol = arg<s32>(c, 1);
    // The range check also guarantees that the value fits the table's 16-bit entries.
    if (!in(vol, DISC_VOL_MIN, DISC_VOL_MAX)) caller_error(c, "a stream volume outside -960..0", vol);
    st<s16>(c, volume_entry(sound), (s16)vol);
}

void DISC_GetPlayTime(EeCtx* c) {
    u32 slot = checked_slot(c, arg(c, 0), "DISC_GetPlayTime");
    s32 t = call<s32>(c, 0, ADXT_GetTimeReal, player(c, slot));
    ret(c, fpu_cvt_s(t));
}

void DISC_IsReadyPlayStart(EeCtx* c) {
    u32 s = arg(c, 0);
    if (s >= DISC_STREAM_SLOTS) return ret(c, 0);
    ret(c, call<s32>(c, 0, ADXT_IsReadyPlayStart, player(c, disc_slot(s))));
}

void DISC_SetMasterVolume(EeCtx* c) { DISC_MasterVolume.set(c, arg<s32>(c, 0)); }
void DISC_SetMaxStreamNo(EeCtx* c) { DISC_MaxStreamNo.set(c, arg<s32>(c, 0)); }

void DISC_StreamStep(EeCtx* c) {
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s), h = player(c, slot);
        if (!h) continue;
        u32 st = S::state.get(c, slot), n = S::number.get(c, slot);
        if (st == DISC_ST_START) {
            u16 src = S::source.get(c, slot);
            if (src == DISC_SRC_DISC) {
                u32 pt = 0, within = 0;
                // The slot holds one number for the whole archive; the player wants a partition
                // and the file's index within it.
                if (!disc_find_partition(c, n, &pt, &within))
                    caller_error(c, "a disc stream of a file number beyond the archive", (s32)n);
                call(c, 0, ADXT_StartAfs, h, pt, within);
            } else {
                if (src == DISC_SRC_FIFO) {
                    s32 id = call<s32>(c, 0, FIFO_GetHandle, n + DISC_FINAL_KEY);
                    // A slot sent back to DISC_ST_START after a player error comes through here
                    // with its block still locked, so the lock is taken only when none is held.
                    // DISC_StreamEndStep gives it back.
                    if (call<s32>(c, 0, FIFO_CheckIDLock, n + DISC_FINAL_KEY) == 0) call(c, 0, FIFO_LockMemory, id);
                    S::data.set(c, slot, call<u32>(c, 0, FIFO_GetAddress, id));
                }
                call(c, 0, ADXT_StartMem, h, S::data.get(c, slot));
            }
            S::state.set(c, slot, DISC_ST_PLAY);
        } else if (st == DISC_ST_PLAY && F::frames.get(c, disc_fade(s)) > 0) {
            u32 fade = disc_fade(s);
            s32 left = F::frames.get(c, fade) - 1;
            F::frames.set(c, fade, left);
            // Each step starts from the player's current volume, so the clamped result of one
            // frame is the start of the next.
            s32 vol = call<s32>(c, 0, ADXT_GetOutVol, h);
            s32 mode = F::mode.get(c, fade);
            s32 nv = call<s32>(c, 0, DISC_FadeVolStep, vol, F::amount.get(c, fade), mode >= 2 ? 1 : 0);
            // The curve has no bounds of its own; the player's volume has.
            call(c, 0, ADXT_SetOutVol, h, std::clamp(nv, DISC_VOL_MIN, DISC_VOL_MAX));
            // Mode 3 ends the slot with its last fade frame: with 3 frames, the third pass sets
            // DISC_ST_END. In other modes the slot plays on at the volume reached.
            if (left == 0 && mode == 3) {
                clear_fade(c, s);
                S::state.set(c, slot, DISC_ST_END);
            }
        }
    }
}

// A slot makes at most one state change per pass, so a player spends a pass muted before it is
// destroyed.
void DISC_StreamEndStep(EeCtx* c) {
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        u32 slot = disc_slot(s), h = player(c, slot);
        if (!h) continue;
        u32 st = S::state.get(c, slot), n = S::number.get(c, slot);
        if (st == DISC_ST_STOPPED) {
            // The block is found through the slot's number, so this must come before the number is
            // set to DISC_FREE.
            if (S::source.get(c, slot) == DISC_SRC_FIFO)
                call(c, 0, FIFO_UnLockMemory, call<s32>(c, 0, FIFO_GetHandle, n + DISC_FINAL_KEY));
            call(c, 0, ADXT_Destroy, h);
            S::number.set(c, slot, DISC_FREE);
            S::state.set(c, slot, DISC_ST_NONE);
            S::player.set(c, slot, 0);
        } else if (st == DISC_ST_PLAY) {
            s32 p = call<s32>(c, 0, ADXT_GetStat, h);
            if (p == ADXT_STAT_PLAYEND || p == ADXT_STAT_STOP) {
                S::state.set(c, slot, DISC_ST_STOPPED);
                call(c, 0, ADXT_SetOutVol, h, DISC_VOL_MIN);
            } else if (p == ADXT_STAT_ERROR) {
                // The next DISC_StreamStep starts the same sound again from its beginning.
                S::state.set(c, slot, DISC_ST_START);
            }
        } else if (st == DISC_ST_END) {
            call(c, 0, ADXT_SetOutVol, h, DISC_VOL_MIN);
            S::state.set(c, slot, DISC_ST_STOPPED);
        }
    }
}

void DISC_FadeVolStep(EeCtx* c) { ret(c, fade_step(arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2))); }
void DISC_GetFadeWeight(EeCtx* c) { ret(c, fade_weight(arg<s32>(c, 0), arg<s32>(c, 1))); }
