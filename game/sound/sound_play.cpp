// The sound test's playback and volumes: the pending action of state 8,
// carried out over as many frames as the streams need (a playing stream of
// the same kind fades out first, an ADX effect's file is read into memory
// before it plays), and the watch that notices streams played to their end.
#include "game/sound/sound_funcs.h"
#include "game/sound/sound_work.h"

using namespace sound_test;
using W = SndTestWork;

namespace {

constexpr s32 FADE_LEVEL = -300, FADE_STOP = 1, FADE_NEXT_FRAMES = 5, FADE_ALL_FRAMES = 30;
constexpr s32 STREAM_FREE = -1, STREAM_ENDED = 7;
constexpr u32 READ_KIND_FIFO = 4;

u32 file_of(EeCtx* c, const SoundLayout& L, s32 sound) {
    return ld<u16>(c, L.at(c, L.SndTestFileTbl) + 2u * (u32)sound);
}

// The stream volume table takes -960-0 only; the screens reach -999, which
// the table holds as -960 (silent either way).
s32 table_volume(s32 v) { return v < TABLE_VOL_MIN ? TABLE_VOL_MIN : v; }

void set_table_volume(EeCtx* c, u32 self, s32 sound, s32 v) {
    call(c, self, dll_main_calls.DISC_SetVolumeTbl, sound, table_volume(v));
}

s32 stream_stat(EeCtx* c, u32 self, s32 slot) {
    return call<s32>(c, self, dll_main_calls.DISC_GetStreamStat, slot);
}

void fade_out(EeCtx* c, u32 self, s32 slot, s32 frames) {
    call(c, self, dll_main_calls.DISC_StreamFadeOut, slot, frames, FADE_LEVEL, FADE_STOP);
}

// Gives back the hold the read put on the data block of ADX effect `adx`'s
// file.
void release_adx(EeCtx* c, const SoundLayout& L, u32 self, s32 adx) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, file_of(c, L, ADX_FIRST + adx));
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, addr_of::FIFO_OpenMemory, block);
}

s32 play_bgm(EeCtx* c, const SoundLayout& L, u32 self, u32 w) {
    switch (W::bgmPhase.get(c, w)) {
    case 1:
        fade_out(c, self, W::bgmSlot.get(c, w), FADE_NEXT_FRAMES);
        W::bgmPhase.set(c, w, 2);
        return 0;
    case 2:
        if (stream_stat(c, self, W::bgmSlot.get(c, w)) == STREAM_FREE) {
            W::bgmPhase.set(c, w, 0);
            W::bgmSlot.set(c, w, -1);
        }
        return 0;
    case 0: {
        s16 bgm = W::bgm.get(c, w), vol = W::bgmVol.get(c, w);
        s32 slot = call<s32>(c, self, dll_main_calls.DISC_RegistBGM, file_of(c, L, bgm));
        W::bgmSlot.set(c, w, slot);
        if (slot < 0) return 0;
        call(c, self, dll_main_calls.DISC_StreamStartBGM, slot);
        call(c, self, dll_main_calls.DISC_SetVol, slot, (s32)vol);
        set_table_volume(c, self, bgm, vol);
        W::bgmVolLast.set(c, w, vol);
        W::bgmLast.set(c, w, bgm);
        W::bgmPhase.set(c, w, 1);
        W::action.set(c, w, ACT_NONE);
        return 1;
    }
    default: return 0;
    }
}

// Applies an edited stream volume: the selected sound's table entry, and the
// stream of its kind when one plays.
s32 apply_volume(EeCtx* c, u32 self, u32 w, s32 sound, const Field<s16>& vol, const Field<s16>& last,
                 const Field<s32>& slot) {
    s16 v = vol.get(c, w);
    last.set(c, w, v);
    set_table_volume(c, self, sound, v);
    if (slot.get(c, w) != -1) {
        call(c, self, dll_main_calls.DISC_SetVol, slot.get(c, w), (s32)v);
        W::action.set(c, w, ACT_NONE);
    }
    return 1;
}

// An action that cannot go on (its file cannot be read): back to the
// screen with nothing playing.
s32 adx_give_up(EeCtx* c, u32 w) {
    W::adxPhase.set(c, w, 0);
    W::adxSlot.set(c, w, -1);
    W::action.set(c, w, ACT_NONE);
    return 1;
}

s32 play_adx(EeCtx* c, const SoundLayout& L, u32 self, u32 w) {
    constexpr u32 PHASES = 6;
    u8 phase = W::adxPhase.get(c, w);
    if (phase >= PHASES) return 0;
    u32 to = jump_word(c, L.at(c, L.SndTest_PlayAdxJumpTbl), phase);
    u32 k = 0;
    while (k < PHASES && to != L.label(c, L.SndTest_PlayAdxCase[k])) k++;
    if (k == PHASES) {
        jump(c, to);
        return -1;
    }
    s16 adx = W::adx.get(c, w);
    u32 file = file_of(c, L, ADX_FIRST + adx);
    switch (k) {
    case 0: {
        s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, file, READ_KIND_FIFO, -1);
        W::adxSlot.set(c, w, req);
        if (req >= 0) W::adxPhase.set(c, w, 1);
        else if (req != -1) return adx_give_up(c, w);  // a bad file number; -1 is a busy queue
        return 0;
    }
    case 1: {
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::adxSlot.get(c, w));
        if (r == 1) W::adxPhase.set(c, w, 2);
        else if (r < 0) return adx_give_up(c, w);  // no such request, or a read error
        return 0;
    }
    case 2: {
        s32 slot = call<s32>(c, self, dll_main_calls.DISC_RegistSE, file, -1);
        W::adxSlot.set(c, w, slot);
        if (slot >= 0) W::adxPhase.set(c, w, 3);
        return 0;
    }
    case 3: {
        if (call<s32>(c, self, dll_main_calls.DISC_SeReadMachi, file) == 0) return 0;
        s32 slot = W::adxSlot.get(c, w);
        s16 vol = W::adxVol.get(c, w);
        call(c, self, dll_main_calls.DISC_StreamStartBGM, slot);
        call(c, self, dll_main_calls.DISC_SetVol, slot, (s32)vol);
        set_table_volume(c, self, ADX_FIRST + adx, vol);
        W::adxVolLast.set(c, w, vol);
        W::adxLast.set(c, w, adx);
        W::adxPhase.set(c, w, 4);
        W::action.set(c, w, ACT_NONE);
        return 1;
    }
    case 4:
        fade_out(c, self, W::adxSlot.get(c, w), FADE_NEXT_FRAMES);
        W::adxPhase.set(c, w, 5);
        return 0;
    default:
        if (stream_stat(c, self, W::adxSlot.get(c, w)) == STREAM_FREE) {
            release_adx(c, L, self, W::adxLast.get(c, w));
            W::adxPhase.set(c, w, 0);
            W::adxSlot.set(c, w, -1);
        }
        return 0;
    }
}

// Starts the selected bank effect at the edited volume, which becomes the
// effect's stored one; effects 17, 58 and 60 (which do not end by
// themselves) are stopped first.
s32 play_se(EeCtx* c, u32 self, u32 w) {
    s16 last = W::seLast.get(c, w);
    if (last == 17 || last == 58 || last == 60) call(c, self, dll_main_calls.SND_StopSE, W::seVoice.get(c, w));
    s16 se = W::se.get(c, w), vol = W::seVol.get(c, w);
    s32 voice = call<s32>(c, self, dll_main_calls.SND_StartSE, (s32)se, (u32)(se & 0xFF));
    W::seVoice.set(c, w, voice);
    call(c, self, dll_main_calls.SND_SetVolume, voice, (s32)vol);
    W::seVolLast.set(c, w, vol);
    W::seLast.set(c, w, se);
    call(c, self, dll_main_calls.SND_SetVolumeTbl, (s32)se, (u32)(vol & 0xFF));
    W::action.set(c, w, ACT_NONE);
    return 1;
}

s32 stop_all(EeCtx* c, const SoundLayout& L, u32 self, u32 w) {
    if (W::bgmPhase.get(c, w) == 1) {
        fade_out(c, self, W::bgmSlot.get(c, w), FADE_ALL_FRAMES);
        W::bgmPhase.set(c, w, 0);
        W::bgmSlot.set(c, w, -1);
    }
    if (W::adxPhase.get(c, w) == 4) {
        fade_out(c, self, W::adxSlot.get(c, w), FADE_ALL_FRAMES);
        release_adx(c, L, self, W::adxLast.get(c, w));
        W::adxPhase.set(c, w, 0);
        W::adxSlot.set(c, w, -1);
    }
    if (W::seVoice.get(c, w) >= 0) call(c, self, dll_main_calls.SND_StopSE, W::seVoice.get(c, w));
    return 1;
}

}  // namespace

// One step of the pending action: 0 while it goes on (called again next
// frame), 1 when it is done.
void SndTest_Play_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_Play);
    u32 w = arg(c, 0);
    s8 action = W::action.get(c, w);
    if (action < ACT_PLAY_BGM || action > ACT_STOP) return ret(c, 0);
    u32 to = jump_word(c, L.at(c, L.SndTest_PlayJumpTbl), (u32)action);
    s32 r;
    if (to == L.label(c, L.SndTest_PlayCasePlayBGM)) r = play_bgm(c, L, self, w);
    else if (to == L.label(c, L.SndTest_PlayCaseBGMVolume))
        r = apply_volume(c, self, w, W::bgm.get(c, w), W::bgmVol, W::bgmVolLast, W::bgmSlot);
    else if (to == L.label(c, L.SndTest_PlayCasePlayADX)) {
        r = play_adx(c, L, self, w);
        if (r < 0) return;  // the phase word went elsewhere
    } else if (to == L.label(c, L.SndTest_PlayCaseADXVolume))
        r = apply_volume(c, self, w, ADX_FIRST + W::adx.get(c, w), W::adxVol, W::adxVolLast, W::adxSlot);
    else if (to == L.label(c, L.SndTest_PlayCasePlaySE)) r = play_se(c, self, w);
    else if (to == L.label(c, L.SndTest_PlayCaseStop)) r = stop_all(c, L, self, w);
    else return jump(c, to);
    ret(c, r);
}

// Once a frame: a BGM or ADX effect that has played to its end is
// forgotten (the ADX effect's file given back), so the next play needs no
// fade.
void SndTest_WatchStream_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_WatchStream);
    u32 w = arg(c, 0);
    if (W::bgmPhase.get(c, w) == 1 && stream_stat(c, self, W::bgmSlot.get(c, w)) == STREAM_ENDED) {
        W::bgmPhase.set(c, w, 0);
        W::bgmSlot.set(c, w, -1);
    }
    if (W::adxPhase.get(c, w) == 4 && stream_stat(c, self, W::adxSlot.get(c, w)) == STREAM_ENDED) {
        release_adx(c, L, self, W::adxLast.get(c, w));
        W::adxPhase.set(c, w, 0);
        W::adxSlot.set(c, w, -1);
    }
}

SOUND_REGISTER(sound_play, "the sound test's playback and volumes", sound_play_funcs);
