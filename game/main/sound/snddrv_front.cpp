// The sound front: sound numbers, their families and file numbers, the
// handle table that remembers where each registered or playing sound
// lives, the volume conversions, the entry points the game's modules call
// and the front's frame pass.
#include "game/main/sound/snddrv.h"

#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"

namespace {

using H = SNDDRV_HandleRec;
// Short name for the table of disc and block calls, which the functions below pass to call() as
// the guest function to run.
const MainCalls& L = main_calls;

// SNDDRVN_GetPlayFml hands these values straight to game code, so they must keep their numbers.
enum : s32 { FML_BGM = 0, FML_SE = 1, FML_BANK = 2, FML_NONE = -1 };
// Both go to DISC_StreamFadeOut. The level is on the stream scale, where 0 is full and -960 is
// volume 0, so -300 is still audible: stream_to_vol(-300) is 660 / 7.6, cut to 86.
constexpr s32 STOP_FRAMES = 15, STOP_LEVEL = -300;

// Only the low 16 bits count. Numbers 0-138 are BGM, 139-251 SE and 252-318 BANK, and 319 upwards
// belongs to no family. The tests rely on running in ascending order.
s32 family(u32 no) {
    no &= 0xFFFF;
    if (no < 139) return FML_BGM;
    if (no < 252) return FML_SE;
    if (no <= 318) return FML_BANK;
    return FML_NONE;
}

// The table holds 16-bit entries, hence the doubled index. There is no range check here, so
// callers settle the family or bound the number first.
u16 file_of(EeCtx* c, u32 no) { return ld<u16>(c, SNDDRV_FileIdTbl + 2 * (no & 0xFFFF)); }

// The lower-layer handle of a code, its family base taken off.
s32 decode(u32 code) {
    // The bases must ascend in the order tested, because each test relies on the ones before it
    // having failed. A BGM code has no base and comes back unchanged, while SNDDRV_CODE_SYS_BANK +
    // 3 gives 3.
    if (code < SNDDRV_CODE_SE) return (s32)code;
    if (code < SNDDRV_CODE_USR_BANK) return (s32)(code - SNDDRV_CODE_SE);
    if (code < SNDDRV_CODE_SYS_BANK) return (s32)(code - SNDDRV_CODE_USR_BANK);
    if (code < SNDDRV_CODE_VOICE) return (s32)(code - SNDDRV_CODE_SYS_BANK);
    return (s32)(code - SNDDRV_CODE_VOICE);
}

// Returns the index of the first record holding the number, or -1. Records are never packed
// together, so the whole table has to be scanned.
s32 find(EeCtx* c, u32 no) {
    for (u32 i = 0; i < SNDDRV_HANDLES; i++)
        if (H::no.get(c, snddrv_handle(i)) == (u16)no) return (s32)i;
    return -1;
}

// The result no longer tells which family it came from: a BGM stream and an effect can both give
// 2. Callers therefore pair it with family(no) to choose the disc or the bank layer. 0 is a valid
// handle and only a negative result means unregistered.
s32 search(EeCtx* c, u32 no) {
    s32 i = find(c, no);
    return i < 0 ? -1 : decode(H::code.get(c, snddrv_handle((u32)i)));
}

// Goes through the guest entry, so it shares that entry's rules: 0 when stored or already present,
// -1 when the table is full.
s32 regist(EeCtx* c, u32 no, u32 code) { return call<s32>(c, 0, SNDDRV_RegistHandle, no & 0xFFFF, code & 0xFFFF); }

// Maps volume 0-127 onto -960 to 0. The 127 case is needed because the formula would overshoot to
// 5 there. Volume 64 gives -(960 - 486.4) = -473.6, cut towards zero to -473.
s32 vol_to_stream(s32 v) {
    if (v == 0) return -960;
    if (v == 127) return 0;
    return (s32)(-1.0 * (960.0 - 7.6 * (double)v));
}
// The inverse of vol_to_stream. Level 0 needs its own case, since 960 / 7.6 would be cut to 126
// instead of 127. Level -473 gives 487 / 7.6 = 64.08, which returns to 64.
s32 stream_to_vol(s32 s) {
    if (s == 0) return 127;
    if (s == -960) return 0;
    return (s32)((double)(s + 960) / 7.6);
}

// The front's state of a stream state of the disc layer: 7 (ended, waiting
// to be freed) reads ended; start requested, playing, paused and stopping
// read active; a failed registration reads no valid state.
constexpr s32 STREAM_STATE[9] = {0, 1, 0, 1, 2, 2, 2, 4, 5};

// The records and the count must be reset together, because SNDDRV_IsHandleSpace and
// SNDDRV_ClearEndHandle trust the count without looking at the records.
void clear_front(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_HANDLES; i++) {
        H::no.set(c, snddrv_handle(i), SNDDRV_FREE);
        H::code.set(c, snddrv_handle(i), SNDDRV_FREE);
    }
    snddrv_adx_clear(c);
    SNDDRV_HandleNum.set(c, 0);
}

}  // namespace

// ---- Handle table --------------------------------------------------------------------

void SNDDRV_RegistHandle(EeCtx* c) {
    u16 no = arg<u16>(c, 0), code = arg<u16>(c, 1);
    // A number already in the table counts as success and keeps its old code. To give it a new
    // code, delete the handle first.
    if (find(c, no) >= 0) return ret(c, 0);
    for (u32 i = 0; i < SNDDRV_HANDLES; i++) {
        u32 r = snddrv_handle(i);
        if (H::no.get(c, r) != SNDDRV_FREE) continue;
        // The number is what marks a record as taken and what find() matches, so it is written
        // after the code.
        H::code.set(c, r, code);
        H::no.set(c, r, no);
        SNDDRV_HandleNum.set(c, SNDDRV_HandleNum.get(c) + 1);
        return ret(c, 0);
    }
    // Reached only when no record was free.
    ret(c, -1);
}

// Both entries give the same answer: the handle without its family base, or -1 when the number is
// not in the table.
void SNDDRV_SearchHandle(EeCtx* c) { ret(c, search(c, arg<u16>(c, 0))); }
void SNDDRV_GetHandle(EeCtx* c) { ret(c, search(c, arg<u16>(c, 0))); }

void SNDDRV_DelHandle(EeCtx* c) {
    s32 i = find(c, arg<u16>(c, 0));
    // Leaving before the count is touched keeps it right when a number is deleted twice.
    if (i < 0) return ret(c, -1);
    H::no.set(c, snddrv_handle((u32)i), SNDDRV_FREE);
    H::code.set(c, snddrv_handle((u32)i), SNDDRV_FREE);
    SNDDRV_HandleNum.set(c, SNDDRV_HandleNum.get(c) - 1);
    ret(c, 0);
}

void SNDDRV_IsHandleSpace(EeCtx* c) { ret(c, SNDDRV_HandleNum.get(c) < SNDDRV_HANDLES ? 1 : 0); }

// Neither conversion entry clamps its argument. Only SNDDRV_SetVolume checks the range before
// converting.
void SNDDRV_VolToStream(EeCtx* c) { ret(c, vol_to_stream(arg<s32>(c, 0))); }
void SNDDRV_StreamToVol(EeCtx* c) { ret(c, stream_to_vol(arg<s32>(c, 0))); }

// ---- Numbers ----------------------------------------------------------------------------

void SNDDRVN_GetPlayFml(EeCtx* c) { ret(c, family(arg(c, 0))); }

void SNDDRV_GetFileId(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 f = family(no);
    // Bank sounds have no file number here, and the family test also keeps larger numbers from
    // indexing the table.
    ret(c, f == FML_BGM || f == FML_SE ? (s32)file_of(c, no) : -1);
}

void SNDDRV_GetSoundNo(EeCtx* c) {
    u16 file = arg<u16>(c, 0);
    // Searches the table backwards from file to sound. If several sounds share a file, the lowest
    // number wins.
    for (u32 i = 0; i < SNDDRV_STREAM_SOUNDS; i++)
        if (file_of(c, i) == file) return ret(c, (s32)i);
    ret(c, -1);
}

// ---- Registration ----------------------------------------------------------------------

void SNDDRV_RegistSndData_SYS(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    // Handles BGM and BANK only. Any other family gives -2, which sets a wrong kind of number
    // apart from the -1 of a failed registration.
    switch (family(no)) {
    case FML_BGM: {
        s32 s = call<s32>(c, 0, L.DISC_RegistBGM, (u32)file_of(c, no));
        if (s < 0) return ret(c, -1);
        return ret(c, regist(c, no, (u32)s));
    }
    case FML_BANK: {
        s32 s = call<s32>(c, 0, SND_RegistHDBD_SYS, 0u);
        if (s < 0) return ret(c, -1);
        // The added base lets decode() recover the handle and makes SNDDRV_ClearEndHandle pass
        // over the record.
        return ret(c, regist(c, no, (u32)s + SNDDRV_CODE_SYS_BANK));
    }
    default: return ret(c, -2);
    }
}

void SNDDRV_RegistSndData_USR(EeCtx* c) {
    // The third argument matters only to the BANK case.
    u32 no = arg<u16>(c, 0), data = arg(c, 1), bank_arg = arg(c, 2);
    switch (family(no)) {
    case FML_SE: {
        u32 file = file_of(c, no);
        // Data 0 plays the effect from block memory under its file's key.
        // When no block holds that key (its read failed, or the block was
        // reclaimed) the effect is refused here rather than sent to a
        // player that would stop the game on the missing block.
        if (data == 0) {
            s32 key = call<s32>(c, 0, L.DISC_GetFifoId, file);
            if (call<s32>(c, 0, L.FIFO_CheckID, key, 0u) != 1) return ret(c, -1);
        }
        // The disc layer is told "no data address" by all bits set, not by 0.
        s32 s = call<s32>(c, 0, L.DISC_RegistSE, file, data != 0 ? data : 0xFFFFFFFFu);
        if (s < 0) return ret(c, -1);
        return ret(c, regist(c, no, (u32)s + SNDDRV_CODE_SE));
    }
    case FML_BANK: {
        s32 s = call<s32>(c, 0, SND_RegistHDBD_USR, data, bank_arg);
        if (s < 0) return ret(c, -1);
        // System and user banks have separate bases, so equal handles from the two registrations
        // still get different codes.
        return ret(c, regist(c, no, (u32)s + SNDDRV_CODE_USR_BANK));
    }
    default: return ret(c, -2);
    }
}

void SNDDRV_RegistEndChk(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    s32 f = family(no);
    if (f == FML_BGM || f == FML_SE) {
        s32 s = call<s32>(c, 0, L.DISC_GetStreamStat, (u32)h);
        // Answers 1 when registration is done (stream state 2), -1 when it failed (state 8) and 0
        // for every other state.
        return ret(c, s == 2 ? 1 : s == 8 ? -1 : 0);
    }
    if (f == FML_BANK) return ret(c, call<s32>(c, 0, SND_RegistEndChk, (u32)h));
    ret(c, -1);
}

void SNDDRV_DelSndData(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    switch (family(no)) {
    case FML_BGM: return ret(c, 0);
    // The effect's data is deleted by file number, not by handle, and its table record is left in
    // place.
    case FML_SE: call(c, 0, L.DISC_DelSeData, (u32)file_of(c, no)); return ret(c, 0);
    case FML_BANK: {
        // The handle must be read before SNDDRV_DelHandle, which wipes the code it comes from.
        s32 h = search(c, no);
        call(c, 0, SNDDRV_DelHandle, no);
        call(c, 0, SND_DeleteHDBD, (u32)h);
        return ret(c, 0);
    }
    default: return ret(c, -1);
    }
}

// ---- Playing ------------------------------------------------------------------------------

GAME_FUNC(SNDDRV_StartSound, 0x110200, SIZE_UNKNOWN) {
    u32 no = arg<u16>(c, 0);
    switch (family(no)) {
    case FML_BGM: {
        s32 h = search(c, no);
        // Music registered beforehand starts at once. Otherwise it is registered here on demand,
        // so callers may start a BGM number directly.
        if (h >= 0) {
            call(c, 0, L.DISC_StreamStartBGM, (u32)h);
            return ret(c, 0);
        }
        s32 s = call<s32>(c, 0, L.DISC_RegistBGM, (u32)file_of(c, no));
        if (s < 0) return ret(c, -1);
        call(c, 0, L.DISC_StreamStartBGM, (u32)s);
        regist(c, no, (u32)s);
        return ret(c, 0);
    }
    case FML_SE: {
        // An effect that was not registered has no slot to start.
        s32 h = search(c, no);
        if (h < 0) return ret(c, -1);
        call(c, 0, L.DISC_StreamStartBGM, (u32)h);
        return ret(c, 0);
    }
    case FML_BANK: {
        // Checked before the voice starts, since a voice without a record could not be found again
        // by number to be stopped.
        if (call<s32>(c, 0, SNDDRV_IsHandleSpace) == 0) return ret(c, -1);
        // Bank sounds are numbered from 0 in the lower layer: 255 becomes 3, and the last one,
        // 318, becomes 66.
        u32 e = no - 252;
        s32 v = call<s32>(c, 0, SND_StartSE, (u32)(s32)(s16)e, e & 0xFF);
        if (v < 0) return ret(c, -1);
        return ret(c, regist(c, no, (u32)v + SNDDRV_CODE_VOICE) == 0 ? 0 : -1);
    }
    default: return ret(c, -1);
    }
}

GAME_FUNC(SNDDRV_GetStat, 0x1103A0, SIZE_UNKNOWN) {
    u32 no = arg<u16>(c, 0);
    s32 h = search(c, no);
    // An unregistered sound reads 0, the same as an idle one.
    if (h < 0) return ret(c, 0);
    s32 f = family(no);
    if (f == FML_BGM || f == FML_SE) {
        // Read as unsigned so that a negative result also lands above 8 and reads 5 instead of
        // indexing before the table.
        u32 s = call<u32>(c, 0, L.DISC_GetStreamStat, (u32)h);
        return ret(c, s > 8 ? 5 : STREAM_STATE[s]);
    }
    if (f == FML_BANK) return ret(c, call<s32>(c, 0, SND_GetStat, (u32)h));
    ret(c, 5);
}

GAME_FUNC(SNDDRV_StopSound, 0x110460, SIZE_UNKNOWN) {
    u32 no = arg<u16>(c, 0);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    s32 f = family(no);
    if (f == FML_BGM || f == FML_SE) {
        // Streams are faded, not cut, and their record stays until SNDDRV_ClearEndHandle sees them
        // ended. Success is 1 here but 0 for a bank sound.
        s32 r = call<s32>(c, 0, L.DISC_StreamFadeOut, (u32)h, (u32)STOP_FRAMES, STOP_LEVEL, 1u);
        return ret(c, r >= 0 ? 1 : -1);
    }
    if (f == FML_BANK) {
        call(c, 0, SND_StopSE, (u32)h);
        return ret(c, 0);
    }
    ret(c, -1);
}

void SNDDRV_EndSound(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    s32 f = family(no);
    if (f == FML_BGM || f == FML_SE) {
        // Unlike SNDDRV_StopSound, this ends a stream without a fade and frees its record in the
        // same call. A bank voice's record is left to the frame pass.
        call(c, 0, L.DISC_StreamEnd, (u32)h);
        call(c, 0, SNDDRV_DelHandle, no);
        return ret(c, 0);
    }
    if (f == FML_BANK) {
        call(c, 0, SND_StopSE, (u32)h);
        return ret(c, 0);
    }
    ret(c, -1);
}

// ---- Volume, pan, fades ------------------------------------------------------------------

void SNDDRV_SetVolume(EeCtx* c) {
    u32 no = arg<u16>(c, 0), vol = arg(c, 1);
    // The comparison is unsigned, so negative volumes are refused too.
    if (vol >= 128) return ret(c, -1);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    s32 f = family(no);
    // Streams need the converted level, while the bank layer takes 0-127 as it is.
    if (f == FML_BGM || f == FML_SE)
        return ret(c, call<s32>(c, 0, L.DISC_SetVol, (u32)h, vol_to_stream((s32)vol)));
    if (f == FML_BANK) return ret(c, call<s32>(c, 0, SND_SetVolume, (u32)h, vol));
    ret(c, -1);
}

void SNDDRV_GetVolume(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 f = family(no);
    // Reads the volume table by index, so no handle is needed: 260 reads entry 8.
    if (f == FML_BANK || f == FML_NONE) return ret(c, call<s32>(c, 0, SND_GetVolumeTbl, (u32)(s32)(s16)(no - 252)));
    s32 h = search(c, no);
    // A registered stream reports its current level. An unregistered one falls back to its table
    // entry, looked up by sound number.
    if (h >= 0) return ret(c, stream_to_vol(call<s32>(c, 0, L.DISC_GetVol, (u32)h)));
    ret(c, stream_to_vol(call<s32>(c, 0, L.DISC_GetVolumeTbl, no)));
}

void SNDDRV_Panpot(EeCtx* c) {
    u32 no = arg<u16>(c, 0), pan = arg(c, 1), channel = arg(c, 2);
    s32 f = family(no);
    if (f != FML_BGM && f != FML_SE) return ret(c, -1);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    // Only BGM passes the caller's channel on. Effects always use channel 0.
    ret(c, call<s32>(c, 0, L.DISC_SetPan, (u32)h, pan, f == FML_BGM ? channel : 0u));
}

void SNDDRV_FadeOut(EeCtx* c) {
    u32 no = arg<u16>(c, 0), frames = arg(c, 1);
    s32 f = family(no);
    // The bank fade receives no handle or number, so the request does not single out the sound
    // named by the caller.
    if (f == FML_BANK) return ret(c, call<s32>(c, 0, SND_FadeOut, frames));
    if (f == FML_NONE) return ret(c, -1);
    s32 h = search(c, no);
    if (h < 0) return ret(c, -1);
    ret(c, call<s32>(c, 0, L.DISC_StreamFadeOut, (u32)h, frames, STOP_LEVEL, 1u));
}

void SNDDRV_StreamFade(EeCtx* c) {
    u32 no = arg<u16>(c, 0), frames = arg(c, 1);
    s32 from = arg<s32>(c, 2), to = arg<s32>(c, 3), end_mode = arg<s8>(c, 4);
    s32 f = family(no);
    if (f != FML_BGM && f != FML_SE) return ret(c, -1);
    s32 h = search(c, no);
    // Equal levels count as a fade in. Only this direction may register missing music; effects
    // must already be registered.
    if (to >= from) {
        if (h < 0) {
            if (f == FML_SE) return ret(c, -1);
            if (call<s32>(c, 0, SNDDRV_RegistSndData_SYS, no) < 0) return ret(c, -1);
            // Registration returns a status and not a handle, so the table is searched again.
            h = search(c, no);
            if (h < 0) return ret(c, -1);
        }
        return ret(c, call<s32>(c, 0, L.DISC_StreamFadeIn, (u32)h, frames, vol_to_stream(from), vol_to_stream(to)));
    }
    if (h < 0) return ret(c, -1);
    // `from` is not passed on when fading out; only the target level is. A target of 40 becomes
    // -(960 - 304) = -656.
    ret(c, call<s32>(c, 0, L.DISC_StreamFadeOut, (u32)h, frames, vol_to_stream(to), end_mode));
}

void SNDDRVN_StreamPause(EeCtx* c) {
    u32 no = arg<u16>(c, 0), pause = arg(c, 1);
    s32 f = family(no);
    s32 h = search(c, no);
    if ((f != FML_BGM && f != FML_SE) || h < 0) return ret(c, -1);
    ret(c, call<s32>(c, 0, L.DISC_StreamPause, (u32)h, pause));
}

void SNDDRV_IsReadyPlayStart(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 f = family(no);
    s32 h = search(c, no);
    if ((f != FML_BGM && f != FML_SE) || h < 0) return ret(c, -1);
    ret(c, call<s32>(c, 0, L.DISC_IsReadyPlayStart, (u32)h));
}

void SNDDRV_GetPlayTime(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    s32 f = family(no);
    s32 h = search(c, no);
    // The failure value is a float like the normal result, so callers must test for a negative
    // time and not an integer -1.
    if ((f != FML_BGM && f != FML_SE) || h < 0) return ret(c, -1.0f);
    float t = call<float>(c, 0, L.DISC_GetPlayTime, (u32)h);
    if (t < 0.0f) return ret(c, -1.0f);
    // Scales by 30/100: a stream time of 250 gives 75.
    ret(c, fpu_mul(fpu_div(t, 100.0f), 30.0f));
}

// ---- Start-up, reset and the frame pass -----------------------------------------------------

void SNDDRV_ClearEndHandle(EeCtx* c) {
    if (SNDDRV_HandleNum.get(c) == 0) return;
    for (u32 i = 0; i < SNDDRV_HANDLES; i++) {
        u32 r = snddrv_handle(i);
        u16 no = H::no.get(c, r), code = H::code.get(c, r);
        if (no == SNDDRV_FREE) continue;
        // Codes below the user-bank base cover both BGM and SE. Bank registrations are neither
        // stream nor voice and stay until SNDDRV_DelSndData.
        bool stream = code < SNDDRV_CODE_USR_BANK;
        bool voice = code >= SNDDRV_CODE_VOICE && code <= SNDDRV_CODE_VOICE + 317;
        if (!stream && !voice) continue;
        // State 4 is what SNDDRV_GetStat gives for an ended stream (disc state 7). Deleting during
        // the walk skips nothing, since records are emptied in place and never moved.
        if (call<s32>(c, 0, SNDDRV_GetStat, (u32)no) == 4) call(c, 0, SNDDRV_DelHandle, (u32)no);
    }
}

void SNDDRV_Main(EeCtx* c) {
    // Runs first, so whatever SND_Main changes at the end of a pass is seen here only in the next
    // one.
    call(c, 0, SNDDRV_ClearEndHandle);
    call(c, 0, SNDDRV_ReadAdxIssue);
    call(c, 0, SNDDRV_ReadAdxCheck);
    call(c, 0, SNDDRV_DelAdxWait);
    call(c, 0, SND_Main);
}

void SNDDRV_Init(EeCtx* c) {
    u32 core = arg(c, 0);
    // The table is emptied before the lower layer starts, and the caller gets SND_Init's own
    // result.
    clear_front(c);
    ret(c, call<s32>(c, 0, SND_Init, core));
}

void SNDDRVN_Reset(EeCtx* c) {
    // Resets only the front's state. SND_Init is not run again, and the answer is always 1.
    clear_front(c);
    ret(c, 1);
}
