// Showing event messages in the event window: plain messages, character
// messages in talk, narration and fade mode with the speaker's lip-sync
// driven from the message's own text, the early end of a message, the
// insertion values texts print, and the window's mode and position for a
// new message.
#include "game/fmap/events/evmf.h"

#include "game/main/core/glb_data.h"

namespace {
constexpr u32 OPT_MODE = 0xC0100C00, OPT_TRIGGER = 0x800, OPT_WAIT_KEY = 0x20000000, OPT_AUTO_CLOSE = 0x2000,
              OPT_HOLD = 0x10000;
constexpr s32 TEXT_OFFSET = 20;
constexpr u32 POS_NONE = 255, POS_DEFAULT = 1, POS_ALT = 7, POS_NARRATION = 9;
constexpr u32 FADE_TIME = 0x3D4CCCCD;  // 0.05
// Message window status and hold values.
constexpr s32 ST_CLOSED = 0, ST_SHOWN = 1, ST_END = 2;

// The index of a message number in a text block (negative when absent).
s32 message_index(EeCtx* c, u32 from, u32 t, u32 number) {
    u32 n = ld<u16>(c, t + 4), w = ld<u16>(c, t + 6);
    return call<s32>(c, from, addr_of::FSF_BSearchSJ_asm, number, t + 8 + n * w, n);
}

float text_speed(EeCtx* c, const EventLayout& L) {
    return ld<float>(c, L.at(c, L.EVMF_SpeedTbl) + 4u * GlbMsgSpeed.get(c));
}

bool holding(s32 busy) { return busy == 1 || busy == 2; }

// (a, b, offset, speed, fade): the event window's speed, fades, options,
// triggers and text offset for a new message.
void EVMF_SetMsgMode_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SetMsgMode);
    s32 a = arg<s32>(c, 0), b = arg<s32>(c, 1), offset = arg<s32>(c, 2);
    float speed = farg(c, 0), fade = farg(c, 1);
    s32 w = evmf_wnd(c, L);
    u32 flag = L.at(c, L.set_flag);
    call(c, self, L.at(c, L.set_speed), w, speed);
    call(c, self, L.at(c, L.set_fade), w, 1, fade);
    call(c, self, L.at(c, L.set_fade), w, 0, fade);
    call(c, self, flag, w, OPT_MODE, a);
    if (call<s32>(c, self, L.at(c, L.get_trigger), w, 1) == 0) call(c, self, flag, w, OPT_TRIGGER, 1);
    call(c, self, flag, w, OPT_WAIT_KEY, b);
    call(c, self, flag, w, OPT_AUTO_CLOSE, b == 0 ? 1 : 0);
    s32 automatic = 0;
    if (fade != 0.0f) {
        call(c, self, flag, w, OPT_WAIT_KEY, 0);
        automatic = 1;
    }
    call(c, self, L.at(c, L.trigger_auto_on), w, 3, automatic);
    call(c, self, L.at(c, L.set_offset), w, -1, -1, -1, offset);
    call(c, self, L.at(c, L.set_space_size), w, 6, 12);
    call(c, self, flag, w, OPT_HOLD, 0);
}

// (number, position, alt): the window at `position`, or (negative) at the
// message's own position byte; a message without one goes to position 7
// with alt, else 1. An unknown message leaves the window where it is.
void EVMF_SetMsgPos_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SetMsgPos);
    u32 number = arg(c, 0);
    s32 position = arg<s32>(c, 1), alt = arg<s32>(c, 2);
    u32 a = call<u32>(c, self, L.at(c, L.EVMF_SearchMsgFile), number, 0u);
    if (!a) return;
    u32 t = call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), a, 0u);
    u32 p = call<u32>(c, self, L.at(c, L.EVMF_GetMrgData), a, 1u);
    if (position < 0) {
        s32 idx = message_index(c, self, t, number);
        position = idx < 0 ? (s32)POS_NONE : ld<u8>(c, p + (u32)idx);
        if (position == (s32)POS_NONE) position = alt ? POS_ALT : POS_DEFAULT;
    }
    u32 flags = ld<u16>(c, L.at(c, L.EVMF_WndPosTbl) + 2u * (u32)position);
    call(c, self, L.at(c, L.set_region_flag), evmf_wnd(c, L), flags);
}

// (number): shows a plain message at the player's text speed; 1 while it
// is shown, 0 in the call that finds the window closed again.
void EVMF_SetMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SetMsg);
    s32 number = arg<s32>(c, 0);
    u32 state = evmf_wnd_half(c, L, L.EVMF_MsgState);
    u32 mode = L.at(c, L.EVMF_FrameMode);
    switch (ld<s16>(c, state)) {
    case 0:
        st<s32>(c, mode, -1);
        call(c, self, L.at(c, L.EVMF_SetMsgMode), 0, 1, TEXT_OFFSET, text_speed(c, L), 0.0f);
        call(c, self, L.at(c, L.EVMF_SetMsgPos), number, -1, 1);
        call(c, self, L.at(c, L.msg_on), evmf_wnd(c, L), number);
        st<s16>(c, state, 1);
        return ret(c, 1);
    case 1:
        if (call<s32>(c, self, L.at(c, L.get_status), evmf_wnd(c, L)) != ST_CLOSED) return ret(c, 1);
        st<s32>(c, mode, -1);
        st<s16>(c, state, 0);
        return ret(c, 0);
    default: return ret(c, 1);
    }
}

// The text of a message as the lip-sync reads it, 0 when no archive knows
// the number. The text offsets are read at the block's width.
u32 lip_text(EeCtx* c, const EventLayout& L, u32 from, u32 number) {
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), 0);
    call(c, from, L.at(c, L.EVMF_SearchMsgFile), number, f.addr());
    u32 t = ld<u32>(c, f.addr());
    if (!t) return 0;
    s32 idx = message_index(c, from, t, number);
    if (idx < 0) return 0;
    u32 w = ld<u16>(c, t + 6), at = t + 8 + w * (u32)idx;
    u32 off = w == 1 ? ld<u8>(c, at) : w == 4 ? ld<u32>(c, at) : ld<u16>(c, t + 8 + 2 * (u32)idx);
    return t + off;
}

// The lip-sync (re)started on the saved character and text.
void lip_start(EeCtx* c, const EventLayout& L, u32 from, s32 chara, u32 text, s32 pause) {
    call(c, from, L.at(c, L.EVPF_PakStart), chara, text, -1);
    st<s16>(c, L.at(c, L.EVMF_LipEnabled), 1);
    st<s16>(c, L.at(c, L.EVMF_LipTalking), 0);
    call(c, from, L.at(c, L.EVPF_PakPause), pause);
}

// (character, number, fade, talk): shows a character's message in talk,
// narration or fade mode, with the character's lip-sync in talk mode; the
// mouth stops while the window holds its text and starts again when
// printing goes on. 1 while shown, 0 in the call that finds it closed.
void EVMF_SetCharMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SetCharMsg);
    s32 chara = arg<s32>(c, 0), number = arg<s32>(c, 1), fade = arg<s32>(c, 2), talk = arg<s32>(c, 3);
    s32 wnd = evmf_wnd(c, L);
    u32 state = evmf_wnd_half(c, L, L.EVMF_MsgState);
    u32 mode = L.at(c, L.EVMF_FrameMode), text = L.at(c, L.EVMF_LipText);
    switch (ld<s16>(c, state)) {
    case 0: {
        float speed = 0.0f, fade_time = 0.0f;
        s32 a = 1, b = 0, position = -1;
        if (fade == 0 && talk != 0) {
            speed = text_speed(c, L);
            st<s32>(c, mode, talk);
            a = 0, b = 1;
        } else if (fade == 0) {
            st<s32>(c, mode, 0);
            position = POS_NARRATION;
        } else {
            st<s32>(c, mode, -1);
            b = talk != 0;
            fade_time = bits_float(FADE_TIME);
        }
        call(c, self, L.at(c, L.EVMF_SetMsgMode), a, b, TEXT_OFFSET, speed, fade_time);
        call(c, self, L.at(c, L.EVMF_SetMsgPos), number, position, 0);
        call(c, self, L.at(c, L.msg_on), wnd, number);
        st<s32>(c, L.at(c, L.EVMF_LipChara), chara);
        if (chara >= 0 && talk != 0) {
            u32 t = lip_text(c, L, self, (u32)number);
            st<u32>(c, text, t);
            // The mouth waits for the text's first talk code.
            lip_start(c, L, self, chara, t, 1);
        }
        st<s16>(c, state, 1);
        return ret(c, 1);
    }
    case 1: {
        s32 st_ = call<s32>(c, self, L.at(c, L.get_status), wnd);
        bool lip = ld<s32>(c, mode) >= 0;
        if (lip && ld<u32>(c, text) && ld<s16>(c, L.at(c, L.EVMF_LipEnabled)) && ld<s16>(c, L.at(c, L.EVMF_LipTalking)))
            call(c, self, L.at(c, L.EVPF_PakPause), 0);
        if (lip && (st_ == ST_SHOWN || st_ == ST_END)) {
            if (st_ == ST_END || holding(call<s32>(c, self, L.at(c, L.ge_busy), wnd))) {
                // The window holds: the mouth closes smoothly.
                if (call<s32>(c, self, L.at(c, L.EVPF_PakQuery)) == 1) {
                    call(c, self, L.at(c, L.EVPF_PakStop), 0);
                    st<s16>(c, state, 2);
                }
            }
            return ret(c, 1);
        }
        if (st_ != ST_CLOSED) return ret(c, 1);
        call(c, self, L.at(c, L.EVPF_PakStop), 0);
        st<s32>(c, mode, -1);
        st<s16>(c, state, 0);
        return ret(c, 0);
    }
    case 2: {
        s32 st_ = call<s32>(c, self, L.at(c, L.get_status), wnd);
        if (st_ == ST_END) {
            // The end of the text: no more lip-sync for this message.
            st<s32>(c, mode, -1);
            st<s16>(c, state, 1);
            return ret(c, 1);
        }
        if (st_ == ST_SHOWN && holding(call<s32>(c, self, L.at(c, L.ge_busy), wnd))) return ret(c, 1);
        lip_start(c, L, self, ld<s32>(c, L.at(c, L.EVMF_LipChara)), ld<u32>(c, text), 0);
        st<s16>(c, state, 1);
        return ret(c, 1);
    }
    default: return ret(c, 1);
    }
}

// (close): ends the current message; close also asks the window to close.
void EVMF_DelMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_DelMsg);
    s32 close = arg<s32>(c, 0);
    s32 wnd = evmf_wnd(c, L);
    call(c, self, L.at(c, L.set_flag), wnd, OPT_HOLD, close == 0 ? 1 : 0);
    if (close) call(c, self, L.at(c, L.req_off), wnd);
    st<s16>(c, evmf_wnd_half(c, L, L.EVMF_MsgState), 0);
}

// (value, slot): insertion value `slot` := value; 0 for a slot outside
// 0..7. Serves addresses as well as numbers.
void EVMF_SetInsVal_body(EeCtx* c, const EventLayout& L) {
    u32 slot = arg(c, 1);
    if (slot >= EVMF_INS_SLOTS) return ret(c, 0);
    st<s32>(c, L.at(c, L.EVMF_InsVal) + 4 * slot, arg<s32>(c, 0));
    ret(c, 1);
}

// (slot): insertion value `slot`, -1 outside 0..7.
void EVMF_GetInsVal_body(EeCtx* c, const EventLayout& L) {
    u32 slot = arg(c, 0);
    ret(c, slot >= EVMF_INS_SLOTS ? -1 : ld<s32>(c, L.at(c, L.EVMF_InsVal) + 4 * slot));
}

template <const EventLayout& L>
constexpr LayoutFunc evmf_show_funcs[] = {
    {&L.EVMF_SetMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_SetMsg_body>},
    {&L.EVMF_SetCharMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_SetCharMsg_body>},
    {&L.EVMF_DelMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_DelMsg_body>},
    {&L.EVMF_SetInsVal, SIZE_UNKNOWN, layout_entry<L, EVMF_SetInsVal_body>},
    {&L.EVMF_SetInsWord, SIZE_UNKNOWN, layout_entry<L, EVMF_SetInsVal_body>},
    {&L.EVMF_GetInsVal, SIZE_UNKNOWN, layout_entry<L, EVMF_GetInsVal_body>},
    {&L.EVMF_SetMsgMode, SIZE_UNKNOWN, layout_entry<L, EVMF_SetMsgMode_body>},
    {&L.EVMF_SetMsgPos, SIZE_UNKNOWN, layout_entry<L, EVMF_SetMsgPos_body>},
};
}  // namespace

EVENT_REGISTER(evmf_show, "showing event messages", evmf_show_funcs);
