// The sound test's entry, task and menu: one task runs the whole test, a
// state machine of a main menu of six items (two columns by three rows) and
// six value screens; a confirm on a screen hands a pending action to the
// playback (state 8), and the screen is printed every frame.
#include "game/main/core/game_pad.h"
#include "game/sound/sound_funcs.h"
#include "game/sound/sound_work.h"

using namespace sound_test;
using W = SndTestWork;

namespace {

u16 file_of(EeCtx* c, const SoundLayout& L, s32 sound) {
    return ld<u16>(c, L.at(c, L.SndTestFileTbl) + 2u * (u32)sound);
}

// One step of a sound selection over `count` numbers from `first` in the
// file table, wrapping at both ends, then on in the same direction past
// numbers without a file. The skip stops after one lap, back where it began,
// when no number has a file.
s16 step_sound(EeCtx* c, const SoundLayout& L, s32 v, s32 dir, s32 count, s32 first) {
    for (s32 n = 0; n < count; n++) {
        v += dir;
        if (v >= count) v = 0;
        if (v < 0) v = count - 1;
        if (file_of(c, L, first + v) != NO_FILE) break;
        preempt(c);
    }
    return (s16)v;
}

s16 step_volume(s32 v, s32 dir) {
    v += dir;
    if (v > VOL_MAX) return (s16)VOL_MIN;
    if (v < VOL_MIN) return (s16)VOL_MAX;
    return (s16)v;
}

// The direction a code steps a value: up and right +1, down and left -1.
s32 step_of(s32 code) {
    if (code == PAD_CODE_UP || code == PAD_CODE_RIGHT) return 1;
    if (code == PAD_CODE_DOWN || code == PAD_CODE_LEFT) return -1;
    return 0;
}

s32 pad_code(EeCtx* c, u32 self, const SoundLayout& L) {
    return sound_call(c, self, L, L.SndTest_GetPadCode);
}

// The end of a value screen's frame: circle hands `action` to state 8,
// cross puts the value back from `last` and returns to the menu.
s32 screen_end(EeCtx* c, u32 w, s32 code, u8 state, s8 action, const Field<s16>& value, const Field<s16>& last) {
    if (code == PAD_CODE_CIRCLE) {
        W::action.set(c, w, action);
        return ST_ACTION;
    }
    if (code == PAD_CODE_CROSS) {
        value.set(c, w, last.get(c, w));
        return ST_MENU;
    }
    return state;
}

// A sound selection screen: the selected number steps with its file table
// skip, and the edited volume follows the selected sound's stored one.
void sel_stream(EeCtx* c, const SoundLayout& L, u32 self, u8 state, s8 action, const Field<s16>& value,
                const Field<s16>& vol, const Field<s16>& last, s32 count, s32 first) {
    u32 w = arg(c, 0);
    s32 code = pad_code(c, self, L);
    if (s32 dir = step_of(code)) {
        s16 v = step_sound(c, L, value.get(c, w), dir, count, first);
        value.set(c, w, v);
        vol.set(c, w, (s16)call<s32>(c, self, dll_main_calls.DISC_GetVolumeTbl, first + v));
        return ret(c, (s32)state);
    }
    ret(c, screen_end(c, w, code, state, action, value, last));
}

void set_stream_volume(EeCtx* c, const SoundLayout& L, u32 self, u8 state, s8 action, const Field<s16>& vol,
                       const Field<s16>& last) {
    u32 w = arg(c, 0);
    s32 code = pad_code(c, self, L);
    if (s32 dir = step_of(code)) {
        vol.set(c, w, step_volume(vol.get(c, w), dir));
        return ret(c, (s32)state);
    }
    ret(c, screen_end(c, w, code, state, action, vol, last));
}

}  // namespace

void SndTest_Start_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_Start);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SndTest_Task), W::SIZE, 255u);
    st<u32>(c, L.at(c, L.SndTestHandle), rec);
    u32 w = ld<u32>(c, rec + 4);
    W::bgmSlot.set(c, w, -1);
    W::adxSlot.set(c, w, -1);
    W::seVoice.set(c, w, -1);
    W::se.set(c, w, 0);
    W::bgm.set(c, w, 1);
    W::adx.set(c, w, 0);
    W::seVol.set(c, w, (s16)call<s32>(c, self, dll_main_calls.SND_GetVolumeTbl, (s32)W::se.get(c, w)));
    W::bgmVol.set(c, w, (s16)call<s32>(c, self, dll_main_calls.DISC_GetVolumeTbl, (s32)W::bgm.get(c, w)));
    W::adxVol.set(c, w,
                  (s16)call<s32>(c, self, dll_main_calls.DISC_GetVolumeTbl, ADX_FIRST + W::adx.get(c, w)));
    W::seLast.set(c, w, 0);
    W::bgmLast.set(c, w, 1);
    W::adxLast.set(c, w, 0);
    W::seVolLast.set(c, w, 127);
    W::bgmVolLast.set(c, w, 0);
    W::adxVolLast.set(c, w, 0);
    W::cursor.set(c, w, 0);
    W::state.set(c, w, ST_CAMERA);
    W::bgmPhase.set(c, w, 0);
    W::adxPhase.set(c, w, 0);
    W::action.set(c, w, ACT_NONE);
    W::back.set(c, w, ST_MENU);
    st<s32>(c, L.at(c, L.SndTestEndFlag), 0);
}

void SndTest_EndChk_body(EeCtx* c, const SoundLayout& L) {
    ret(c, ld<s32>(c, L.at(c, L.SndTestEndFlag)));
}

// One frame: the state's step, then the stream watch and the screen
// (neither once state 9 has ended the task).
void SndTest_Task_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_Task);
    u32 w = ld<u32>(c, arg(c, 0) + 4);
    u8 s = W::state.get(c, w);
    if (s < STATES) {
        u32 to = jump_word(c, L.at(c, L.SndTest_TaskJumpTbl), s);
        u32 k = 0;
        while (k < STATES && to != L.label(c, L.SndTest_TaskCase[k])) k++;
        if (k == STATES) return jump(c, to);
        if (k == ST_CAMERA) {
            if (sound_call(c, self, L, L.SndTest_InitCamera, w) == 0) W::state.set(c, w, ST_MENU);
        } else if (k == ST_MENU) {
            W::state.set(c, w, (u8)sound_call(c, self, L, L.SndTest_Menu, w));
        } else if (k == ST_ACTION) {
            if (sound_call(c, self, L, L.SndTest_Play, w) != 0) W::state.set(c, w, W::back.get(c, w));
        } else if (k == ST_END) {
            sound_call(c, self, L, L.SndTest_End);
            return;
        } else {
            const Off* screens[] = {&L.SndTest_SelBGM, &L.SndTest_SetBGMVolume, &L.SndTest_SelADXSE,
                                    &L.SndTest_SetADXSEVolume, &L.SndTest_SelSE, &L.SndTest_SetSEVolume};
            W::state.set(c, w, (u8)sound_call(c, self, L, *screens[k - ST_SEL_BGM], w));
            W::back.set(c, w, (u8)k);
        }
    }
    sound_call(c, self, L, L.SndTest_WatchStream, w);
    sound_call(c, self, L, L.SndTest_Draw, w);
}

// The code of the first button of this frame's newly pressed ones, in the
// order up, left, down, right, triangle, square, cross, circle, start; 9
// for none.
void SndTest_GetPadCode_body(EeCtx* c, const SoundLayout&) {
    static constexpr u16 BITS[] = {0x1000, 0x8000, 0x4000, 0x2000, 0x0010, 0x0080, 0x0040, 0x0020, 0x0800};
    u16 pad = SYS_PadTrg.get(c, 0);
    s32 code = 0;
    while (code < PAD_CODE_NONE && !(pad & BITS[code])) code++;
    ret(c, code);
}

// The main menu: cross stops every sound, start stops them and ends the
// test; the directions move the cursor over the 2 x 3 grid with wrap, and
// circle opens the item's screen.
void SndTest_Menu_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_Menu);
    u32 w = arg(c, 0);
    s32 code = pad_code(c, self, L);
    if (code == PAD_CODE_CROSS || code == PAD_CODE_START) {
        W::back.set(c, w, code == PAD_CODE_CROSS ? ST_MENU : ST_END);
        W::action.set(c, w, ACT_STOP);
        return ret(c, (s32)ST_ACTION);
    }
    constexpr u32 ITEMS = 6;
    u8 cur = W::cursor.get(c, w);
    if (cur >= ITEMS) return ret(c, (s32)ST_MENU);
    u32 to = jump_word(c, L.at(c, L.SndTest_MenuJumpTbl), cur);
    u32 k = 0;
    while (k < ITEMS && to != L.label(c, L.SndTest_MenuCase[k])) k++;
    if (k == ITEMS) return jump(c, to);
    switch (code) {
    case PAD_CODE_LEFT:
    case PAD_CODE_RIGHT: W::cursor.set(c, w, (u8)(k ^ 1)); break;
    case PAD_CODE_UP: W::cursor.set(c, w, (u8)(k >= 2 ? k - 2 : k + 4)); break;
    case PAD_CODE_DOWN: W::cursor.set(c, w, (u8)(k < 4 ? k + 2 : k - 4)); break;
    case PAD_CODE_CIRCLE: return ret(c, (s32)(k + 2));
    default: break;
    }
    ret(c, (s32)ST_MENU);
}

void SndTest_SelBGM_body(EeCtx* c, const SoundLayout& L) {
    sel_stream(c, L, L.at(c, L.SndTest_SelBGM), ST_SEL_BGM, ACT_PLAY_BGM, W::bgm, W::bgmVol, W::bgmLast, BGM_COUNT,
               0);
}

void SndTest_SetBGMVolume_body(EeCtx* c, const SoundLayout& L) {
    set_stream_volume(c, L, L.at(c, L.SndTest_SetBGMVolume), ST_BGM_VOL, ACT_BGM_VOL, W::bgmVol, W::bgmVolLast);
}

void SndTest_SelADXSE_body(EeCtx* c, const SoundLayout& L) {
    sel_stream(c, L, L.at(c, L.SndTest_SelADXSE), ST_SEL_ADX, ACT_PLAY_ADX, W::adx, W::adxVol, W::adxLast,
               ADX_COUNT, ADX_FIRST);
}

void SndTest_SetADXSEVolume_body(EeCtx* c, const SoundLayout& L) {
    set_stream_volume(c, L, L.at(c, L.SndTest_SetADXSEVolume), ST_ADX_VOL, ACT_ADX_VOL, W::adxVol, W::adxVolLast);
}

// The bank effect screen: 0-65 with wrap; the edited volume follows the
// effect's stored one.
void SndTest_SelSE_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_SelSE);
    u32 w = arg(c, 0);
    s32 code = pad_code(c, self, L);
    if (s32 dir = step_of(code)) {
        s32 v = W::se.get(c, w) + dir;
        if (v >= SE_COUNT) v = 0;
        if (v < 0) v = SE_COUNT - 1;
        W::se.set(c, w, (s16)v);
        W::seVol.set(c, w, (s16)call<s32>(c, self, dll_main_calls.SND_GetVolumeTbl, v));
        return ret(c, (s32)ST_SEL_SE);
    }
    ret(c, screen_end(c, w, code, ST_SEL_SE, ACT_PLAY_SE, W::se, W::seLast));
}

// The bank volume screen: 0-127, stepping up past 127 (a negative low byte)
// to 0 and down past 0 to 127.
void SndTest_SetSEVolume_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_SetSEVolume);
    u32 w = arg(c, 0);
    s32 code = pad_code(c, self, L);
    if (s32 dir = step_of(code)) {
        s32 v = W::seVol.get(c, w) + dir;
        if (dir > 0 && (s8)v < 0) v = 0;
        if (dir < 0 && v < 0) v = 127;
        W::seVol.set(c, w, (s16)v);
        return ret(c, (s32)ST_SE_VOL);
    }
    ret(c, screen_end(c, w, code, ST_SE_VOL, ACT_SE_VOL, W::seVol, W::seVolLast));
}

// Ends the test: the screen's camera and the task go, the end flag is set.
// The sounds were stopped before (action 6).
void SndTest_End_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_End);
    call(c, self, dll_main_calls.B3D_DelCamera, CAMERA_SLOT);
    st<s32>(c, L.at(c, L.SndTestEndFlag), 1);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, L.at(c, L.SndTestHandle)));
    st<u32>(c, L.at(c, L.SndTestHandle), 0);
}

SOUND_REGISTER(sound_test, "the sound test's entry, task and menu", sound_test_funcs);
