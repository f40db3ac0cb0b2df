// The message windows' setters. Each looks its window up and answers its
// failure value when the window does not exist.
#include "game/fmap/messages/msf_settings.h"

using W = MSF_MsgWnd;
using FS = MSF_MsgFrameSlot;
using CS = MSF_MsgCursorSlot;

namespace {

// The frame slot's form.
constexpr u32 FRAME_FORM = W::frame + FS::form;
// MSF_Form fields.
constexpr u32 FORM_ELEMS = 4, FORM_COUNT = 8, FORM_PRIO = 10, FORM_X = 12, FORM_Y = 14;
constexpr u32 ELEM_SIZE = 52, PRIM_CAMERA = 12;
constexpr u32 UPDATE_POSITION = 0x80000000u, UPDATE_PRIORITY = 0x08000000u;
constexpr u32 TEXT_PRIORITY = 464, TEXT_FLAGS = 468, TEXT_COLOR = 480;
constexpr u32 OPT_WRAP = 0x10000000u, OPT_PROPORTIONAL = 0x00040000u;
constexpr u32 OPT_FADE_OUT = 0x00004000u, OPT_FADE_IN = 0x00008000u;
constexpr u32 SPK_NAME = W::spkColor + 5, SPK_NAME_MAX = 7;

u32 context(EeCtx* c, const MsfLayout& L, const Off& self, s32 n) {
    return call<u32>(c, L.at(c, self), L.at(c, L.get_context), n);
}

bool has_frame(EeCtx* c, u32 w) { return FS::kind.get(c, w + W::frame) != -1; }

// (n, address): stores a callback word; 0 without a window.
void set_word(EeCtx* c, const MsfLayout& L, const Off& self, u32 field) {
    u32 w = context(c, L, self, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    st<u32>(c, w + field, arg(c, 1));
    ret(c, 1);
}

// (n, address): a slot's animation callback; 0 also when the slot is empty.
void set_anim(EeCtx* c, const MsfLayout& L, const Off& self, u32 slot, Field<s8> kind, Field<u32> cb) {
    u32 w = context(c, L, self, arg<s32>(c, 0));
    if (w == 0 || kind.get(c, w + slot) == -1) return ret(c, 0);
    cb.set(c, w + slot, arg(c, 1));
    ret(c, 1);
}

}  // namespace

// (n, text block, mode): mode != 0 adds the text at the first empty slot,
// mode 0 removes its first occurrence; 1 when done.
void MSF_MsgAdd_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.add, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u32 text = arg(c, 1);
    bool add = arg<s32>(c, 2) != 0;
    u32 want = add ? 0u : text;
    for (u32 i = 0; i < 4; i++) {
        if (W::text.get(c, w, i) != want) continue;
        s32 num = W::textNum.get(c, w);
        if (add ? num >= 4 : num <= 0) return ret(c, 0);
        W::text.set(c, w, i, add ? text : 0u);
        W::textNum.set(c, w, add ? num + 1 : num - 1);
        return ret(c, 1);
    }
    ret(c, 0);
}

void MSF_MsgSetInsertCallBack_body(EeCtx* c, const MsfLayout& L) {
    set_word(c, L, L.set_insert_cb, W::cbInsert.off);
}
void MSF_MsgSetSelectCallBack_body(EeCtx* c, const MsfLayout& L) {
    set_word(c, L, L.set_select_cb, W::cbSelect.off);
}
void MSF_MsgSetSoundCallBack_body(EeCtx* c, const MsfLayout& L) {
    set_word(c, L, L.set_sound_cb, W::cbSound.off);
}
void MSF_MsgSetPakCallBack_body(EeCtx* c, const MsfLayout& L) { set_word(c, L, L.set_pak_cb, W::cbPak.off); }
void MSF_MsgSetAnimCallBack_Wnd_body(EeCtx* c, const MsfLayout& L) {
    set_anim(c, L, L.set_anim_cb_wnd, W::frame, FS::kind, FS::animCb);
}
void MSF_MsgSetAnimCallBack_Pgcur_body(EeCtx* c, const MsfLayout& L) {
    set_anim(c, L, L.set_anim_cb_pgcur, W::pgCur, CS::kind, CS::animCb);
}
void MSF_MsgSetAnimCallBack_Edcur_body(EeCtx* c, const MsfLayout& L) {
    set_anim(c, L, L.set_anim_cb_edcur, W::edCur, CS::kind, CS::animCb);
}
// The select cursor's callback is stored; nothing calls it.
void MSF_MsgSetAnimCallBack_Slcur_body(EeCtx* c, const MsfLayout& L) {
    set_anim(c, L, L.set_anim_cb_slcur, W::slCur, CS::kind, CS::animCb);
}

// (n, x, y): moves the text area and the frame; the cursors stay.
void MSF_MsgSetPosition_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.set_position);
    u32 w = context(c, L, L.set_position, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    s16 x = arg<s16>(c, 1), y = arg<s16>(c, 2);
    W::areaX.set(c, w, (s16)(x + W::offsetX.get(c, w)));
    W::areaY.set(c, w, (s16)(y + W::offsetY.get(c, w)));
    W::x.set(c, w, x);
    W::y.set(c, w, y);
    if (has_frame(c, w)) {
        st<s16>(c, w + FRAME_FORM + FORM_X, x);
        st<s16>(c, w + FRAME_FORM + FORM_Y, W::y.get(c, w));
        call(c, self, L.at(c, L.update_form), w + FRAME_FORM, UPDATE_POSITION);
    }
    ret(c, 1);
}

// (n, offset x, offset y, characters a line, lines): negative keeps a field.
void MSF_MsgSetOffset_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_offset, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    s16 ox = arg<s16>(c, 1), oy = arg<s16>(c, 2), chars = arg<s16>(c, 3), lines = arg<s16>(c, 4);
    if (ox >= 0) W::offsetX.set(c, w, ox);
    if (oy >= 0) W::offsetY.set(c, w, oy);
    if (chars >= 0) W::lineLen.set(c, w, (s16)(2 * chars));
    if (lines >= 0) W::lines.set(c, w, lines);
    ret(c, 1);
}

void MSF_MsgSetRegion_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_region, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    W::regionX.set(c, w, arg<s16>(c, 1));
    W::regionY.set(c, w, arg<s16>(c, 2));
    W::regionW.set(c, w, arg<s16>(c, 3));
    W::regionH.set(c, w, arg<s16>(c, 4));
    ret(c, 1);
}

// (n, flags): refused while the region is empty; flags 0 puts the window
// back at its own position.
void MSF_MsgSetRegionFlag_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.set_region_flag);
    s32 n = arg<s32>(c, 0);
    u16 flags = arg<u16>(c, 1);
    u32 w = context(c, L, L.set_region_flag, n);
    if (w == 0 || W::regionW.get(c, w) == 0 || W::regionH.get(c, w) == 0) return ret(c, 0);
    W::regionFlag.set(c, w, flags);
    if (flags == 0)
        call(c, self, L.at(c, L.set_position), n, (s32)W::x.get(c, w), (s32)W::y.get(c, w));
    ret(c, 1);
}

// (n, colour R | G << 8 | B << 16 | A << 24) -> the previous colour; the
// module's default colour without a window.
void MSF_MsgSetColor_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_color, arg<s32>(c, 0));
    if (w == 0) return ret(c, ld<u32>(c, L.at(c, L.def_color)));
    u32 prev = ld<u32>(c, w + TEXT_COLOR);
    st<u32>(c, w + TEXT_COLOR, arg(c, 1));
    ret(c, prev);
}

// (n, string): the speaker's colour code after the default sequence's
// first five characters, closed by ">". The record holds 7 characters
// there; a longer string is cut to them.
void MSF_MsgSetSpkColor_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_spk_color, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u32 s = arg(c, 1);
    u32 i = 0;
    for (; i < SPK_NAME_MAX; i++) {
        u8 b = ld<u8>(c, s + i);
        if (b == 0) break;
        st<u8>(c, w + SPK_NAME + i, b);
    }
    st<u8>(c, w + SPK_NAME + i, 0);
    st<u8>(c, w + SPK_NAME + 6, '>');
    ret(c, 1);
}

// (n, single-byte space, double-byte space): negative keeps a value.
void MSF_MsgSetSpaceSize_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_space_size, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    s32 as = arg<s32>(c, 1), sj = arg<s32>(c, 2);
    if (as >= 0) W::spaceAS.set(c, w, (u8)as);
    if (sj >= 0) W::spaceSJ.set(c, w, (u8)sj);
    ret(c, 1);
}

// (n, speed f32) -> the previous base speed; 0.0 without a window.
void MSF_MsgSetSpeed_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_speed, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0.0f);
    float v = farg(c, 0);
    float prev = W::baseSpeed.get(c, w);
    W::speed.set(c, w, v);
    W::baseSpeed.set(c, w, v);
    ret(c, prev);
}

// (n, priority) -> the previous text priority. The frame draws one step
// under the text, the set-up cursor forms one above the frame.
void MSF_MsgSetPriority_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.set_priority);
    u32 w = context(c, L, L.set_priority, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u16 p = arg<u16>(c, 1);
    u16 prev = ld<u16>(c, w + TEXT_PRIORITY);
    st<u16>(c, w + TEXT_PRIORITY, p);
    u32 update = L.at(c, L.update_form);
    u32 frame = w + FRAME_FORM;
    if (has_frame(c, w)) {
        st<u16>(c, frame + FORM_PRIO, (u16)(p - 1));
        call(c, self, update, frame, UPDATE_PRIORITY);
    }
    for (u32 slot : {W::pgCur, W::edCur, W::slCur}) {
        u32 form = w + slot + CS::form;
        if (ld<u32>(c, form) == 0) continue;
        st<u16>(c, form + FORM_PRIO, (u16)(ld<u16>(c, frame + FORM_PRIO) + 1));
        call(c, self, update, form, UPDATE_PRIORITY);
    }
    ret(c, (u32)prev);
}

// (n, camera) -> the previous camera, -1 without a window. The frame's
// prims move to the camera's layer; the cursors' prims keep theirs.
void MSF_MsgSetCamera_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_camera, arg<s32>(c, 0));
    if (w == 0) return ret(c, -1);
    s32 cam = arg<s32>(c, 1);
    s32 prev = W::camera.get(c, w);
    W::camera.set(c, w, cam);
    if (has_frame(c, w)) {
        u32 elems = ld<u32>(c, w + FRAME_FORM + FORM_ELEMS);
        s16 count = ld<s16>(c, w + FRAME_FORM + FORM_COUNT);
        for (s32 i = 0; i < count; i++) {
            u32 prim = ld<u32>(c, elems + (u32)i * ELEM_SIZE);
            // An element whose set-up failed has no prim.
            if (prim != 0) st<u8>(c, prim + PRIM_CAMERA, (u8)cam);
        }
    }
    ret(c, prev);
}

void MSF_MsgGetCamera_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.get_camera, arg<s32>(c, 0));
    if (w == 0) return ret(c, -1);
    ret(c, W::camera.get(c, w));
}

// (n, bits, on) -> the option word before; 0 without a window. The wrap
// and proportional options carry their printer flags with them.
void MSF_MsgSetFlag_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_flag, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u32 bits = arg(c, 1);
    bool on = arg<s32>(c, 2) != 0;
    u16 t = (u16)(((bits & OPT_WRAP) ? 0x1000u : 0) | ((bits & OPT_PROPORTIONAL) ? 0x6000u : 0));
    u32 prev = W::option.get(c, w);
    u16 flags = ld<u16>(c, w + TEXT_FLAGS);
    W::option.set(c, w, on ? prev | bits : prev & ~bits);
    st<u16>(c, w + TEXT_FLAGS, on ? (u16)(flags | t) : (u16)(flags & ~t));
    ret(c, prev);
}

// (n, kind, value f32): kind 0 the fade-out, other kinds the letter
// fade-in; a value other than 0.0 switches the fade on.
void MSF_MsgSetFade_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.set_fade, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    s32 kind = arg<s32>(c, 1);
    float v = farg(c, 0);
    bool on = !(v == 0.0f);
    u32 bit = kind == 0 ? OPT_FADE_OUT : OPT_FADE_IN;
    (kind == 0 ? W::fadeOut : W::fadeIn).set(c, w, v);
    u32 opt = W::option.get(c, w);
    W::option.set(c, w, on ? opt | bit : opt & ~bit);
    ret(c, 1);
}

// (n, nine masks or 0): an entry of -1, or no list, takes the default.
void MSF_MsgTriggerAssign_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.trigger_assign, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u32 list = arg(c, 1);
    u32 def = L.at(c, L.def_trig);
    for (u32 i = 0; i < 9; i++) {
        u32 m = list != 0 ? ld<u32>(c, list + 4 * i) : 0xFFFFFFFFu;
        W::trig.set(c, w, i, m != 0xFFFFFFFFu ? m : ld<u32>(c, def + 4 * i));
    }
    ret(c, 1);
}

// (n, index) -> mask i; the index is tested before the window.
void MSF_MsgGetTrigger_body(EeCtx* c, const MsfLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 i = arg(c, 1);
    if (i >= 9) return ret(c, 0);
    u32 w = context(c, L, L.get_trigger, n);
    if (w == 0) return ret(c, 0);
    ret(c, W::trig.get(c, w, i));
}

void MSF_MsgTriggerOn_body(EeCtx* c, const MsfLayout& L) { set_word(c, L, L.trigger_on, W::trigger.off); }

// (n, which, frames): arms automatic trigger 0 and/or 1.
void MSF_MsgTriggerAutoOn_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.trigger_auto_on, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    u32 which = arg(c, 1);
    u16 frames = (u16)arg<s16>(c, 2);
    if (which & 1) {
        W::autoTrig0Period.set(c, w, frames);
        W::autoTrig0Count.set(c, w, frames);
    }
    if (which & 2) {
        W::autoTrig1Period.set(c, w, frames);
        W::autoTrig1Count.set(c, w, frames);
    }
    ret(c, 1);
}
