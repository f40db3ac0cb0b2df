// The event window's callbacks: the values and names its texts insert,
// the player's choice into event variable 7, the lip-sync codes of a text,
// and the animation of the window's frame (its own frame or, for a
// narration, the event form) and of its page and end cursors.
#include "game/fmap/events/evmf.h"

#include "game/dll_main_calls.h"
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"

namespace {
constexpr u32 INSERT_CODES = 44;
constexpr u32 CHOICE_VAR = 7;

// ---- Insertions ------------------------------------------------------------------

// What a code of the insertion table inserts: a name from a record table of
// the game data indexed by the insertion value, or the value as a number.
enum InsertKind { INS_PILOT0, INS_SLOT_PILOT, INS_PILOT, INS_ITEM, INS_TECH, INS_CHARGE, INS_ENEMY, INS_NUMBER, INS_NONE };

// The insertion of a case, with the arguments as the callback received
// them: (window, message, code, n, out). The n-th insertion of a message
// takes insertion value n; a message with more insertions than values
// inserts nothing for the rest.
void insert_case(EeCtx* c, const EventLayout& L, InsertKind kind) {
    u32 n = arg(c, 3), out = arg(c, 4);
    if (kind == INS_NONE || n >= EVMF_INS_SLOTS) return ret(c, -1);
    u32 slot = L.at(c, L.EVMF_InsVal) + 4 * n;
    u32 v = ld<u32>(c, slot), name = 0;
    switch (kind) {
    case INS_PILOT0: name = GlbPilotRec::at(0); break;
    case INS_SLOT_PILOT: {
        u32 member = GlbBattleSlot.get(c, v);
        name = GlbPilotRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
        break;
    }
    case INS_PILOT: name = GlbPilotRec::at(v); break;
    case INS_ITEM: name = GlbItemRec::at(v); break;
    case INS_TECH: name = GlbTechRec::at(v); break;
    case INS_CHARGE: name = GlbChargeRec::at(v); break;
    case INS_ENEMY: name = GlbEnemyVrekRec::at(v); break;
    case INS_NUMBER: st<u32>(c, out, slot); return ret(c, 1);
    case INS_NONE: break;
    }
    st<u32>(c, out, name);
    ret(c, 0);
}

template <InsertKind K>
void insert_label(EeCtx* c, const EventLayout& L) {
    insert_case(c, L, K);
}

// The labels of the insertion table, in the kinds' order.
constexpr const Off EventLayout::* INSERT_LABELS[] = {
    &EventLayout::EVMF_MsgInsertCallBack_28,  &EventLayout::EVMF_MsgInsertCallBack_3c,
    &EventLayout::EVMF_MsgInsertCallBack_98,  &EventLayout::EVMF_MsgInsertCallBack_c4,
    &EventLayout::EVMF_MsgInsertCallBack_f0,  &EventLayout::EVMF_MsgInsertCallBack_11c,
    &EventLayout::EVMF_MsgInsertCallBack_148, &EventLayout::EVMF_MsgInsertCallBack_174,
    &EventLayout::EVMF_MsgInsertCallBack_190,
};

// (window, message, code, n, out): the code's case from the 44-word table;
// 0 with a text's address in *out, 1 with a number's address, -1 for
// nothing.
void EVMF_MsgInsertCallBack_body(EeCtx* c, const EventLayout& L) {
    u32 code = arg(c, 2);
    if (code >= INSERT_CODES) return ret(c, -1);
    u32 to = jump_word(c, L.at(c, L.EVMF_InsertTbl), code);
    for (u32 k = 0; k < std::size(INSERT_LABELS); k++)
        if (to == L.label(c, L.*INSERT_LABELS[k])) return insert_case(c, L, (InsertKind)k);
    return jump(c, to);
}

// (window, message, choice): the chosen entry into event variable 7.
void EVMF_MsgSelectCallBack_body(EeCtx* c, const EventLayout& L) {
    call(c, L.at(c, L.EVMF_MsgSelectCallBack), dll_main_calls.EvtSetHensu, CHOICE_VAR, arg<s32>(c, 2));
}

// (window, message, parameter): a lip-sync code of the text: 0 rests the
// mouth, any other value lets it move.
void EVMF_MsgPakCallBack_body(EeCtx* c, const EventLayout& L) {
    s32 talking = arg<s32>(c, 2) != 0;
    call(c, L.at(c, L.EVMF_MsgPakCallBack), L.at(c, L.EVPF_PakPause), talking ? 0 : 1);
    st<s16>(c, L.at(c, L.EVMF_LipTalking), (s16)talking);
}

// ---- The frame ---------------------------------------------------------------------

// The window record's fields.
constexpr u32 W_NUMBER = 0, W_STATE = 44, W_MESSAGE = 48, W_TEXT_X = 420, W_TEXT_Y = 422, W_PRIORITY = 464,
              W_FRAME = 528, W_OWN_FRAME = 532, W_FADE = 552;
constexpr u32 FADED_IN = 0x02000000;
// A form record and its elements.
constexpr u32 F_TEMPLATE = 0, F_ELEMS = 4, F_COUNT = 8, F_X = 12, F_Y = 14;
constexpr u32 TEMPLATE_SIZE = 28, TEMPLATE_ALPHA = 21;
constexpr u32 ELEM_SIZE = 52, E_PRIM = 0, E_X = 4, E_Y = 8, E_W = 12, E_H = 16, E_COLOURS = 44;
constexpr u32 UPDATE_ALL = 0x80000000, FORM_REDRAW = 0x10000000;
constexpr u32 FADE_STEP = 0x3DCCCCCD, FADE_EPSILON = 0x3727C5AC, FADE_SHOWN = 0x3E4CCCCD;  // 0.1, 0.00001, 0.2

u32 element(EeCtx* c, u32 form, u32 i) { return ld<u32>(c, form + F_ELEMS) + ELEM_SIZE * i; }
float template_alpha(EeCtx* c, u32 form, u32 i) {
    return fpu_cvt_s(ld<u8>(c, ld<u32>(c, form + F_TEMPLATE) + TEMPLATE_SIZE * i + TEMPLATE_ALPHA));
}
// The alpha bytes of an element's four colour words; `first` of them (from
// the first) get 0 instead.
void set_alpha(EeCtx* c, u32 elem, u32 alpha, u32 first_clear = 0) {
    u32 colours = ld<u32>(c, elem + E_COLOURS);
    for (u32 j = 0; j < 4; j++) st<u8>(c, colours + 4 * j + 3, j < first_clear ? 0 : (u8)alpha);
}
u32 alpha_of(EeCtx* c, u32 elem, u32 j) { return ld<u8>(c, ld<u32>(c, elem + E_COLOURS) + 4 * j + 3); }

// The own frame's shape while shown: each element's changed width,
// height, x and y as a function of element 0's width W and height H and the
// form's position (fx, fy).
void shape_element(EeCtx* c, u32 e, u32 i, float W, float H, float fx, float fy) {
    auto set = [&](u32 field, float v) { st<float>(c, e + field, v); };
    switch (i) {
    case 1: set(E_W, W); break;
    case 2: set(E_W, W), set(E_Y, fpu_add(fpu_sub(H, 2.0f), fy)); break;
    case 3: set(E_H, fpu_sub(H, 4.0f)); break;
    case 4: set(E_H, fpu_sub(H, 4.0f)), set(E_X, fpu_add(fpu_sub(W, 2.0f), fx)); break;
    case 5: set(E_W, fpu_sub(W, 4.0f)); break;
    case 6: set(E_W, fpu_sub(W, 4.0f)), set(E_Y, fpu_add(fpu_sub(H, 4.0f), fy)); break;
    case 7: set(E_H, fpu_sub(H, 8.0f)); break;
    case 8: set(E_H, fpu_sub(H, 8.0f)), set(E_X, fpu_add(fpu_sub(W, 4.0f), fx)); break;
    case 10: set(E_X, fpu_sub(fpu_add(fpu_sub(W, 32.0f), fx), 1.0f)); break;
    case 11: set(E_Y, fpu_sub(fpu_add(fpu_sub(H, 32.0f), fy), 1.0f)); break;
    case 12:
        set(E_X, fpu_sub(fpu_add(fpu_sub(W, 32.0f), fx), 1.0f));
        set(E_Y, fpu_sub(fpu_add(fpu_sub(H, 32.0f), fy), 1.0f));
        break;
    default: break;
    }
}

// (window, phase, result): the narration frame in narration mode, else the
// window's own frame shaped and faded; passes the frame's result on.
void EVMF_MsgAnimCallBack_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_MsgAnimCallBack);
    s32 window = arg<s32>(c, 0), phase = arg<s32>(c, 1), result = arg<s32>(c, 2);
    u32 w = call<u32>(c, self, L.at(c, L.get_context), window);
    if (!w) return ret(c, 0);
    u32 last = L.at(c, L.EVMF_AnimResult);
    if (ld<s32>(c, L.at(c, L.EVMF_FrameMode)) == 0) {
        s16 r = (s16)call<s32>(c, self, L.at(c, L.EVMF_MsgAnimForm), w, phase);
        st<s16>(c, last, r);
        return ret(c, (s32)r);
    }
    u32 form = ld<u32>(c, w + W_FRAME);
    s32 count = ld<s16>(c, form + F_COUNT);
    u32 e0 = element(c, form, 0);
    float W = ld<float>(c, e0 + E_W), H = ld<float>(c, e0 + E_H), fade = ld<float>(c, w + W_FADE);
    if (phase == 1) {
        float fx = fpu_cvt_s(ld<s16>(c, form + F_X)), fy = fpu_cvt_s(ld<s16>(c, form + F_Y));
        float shade = fpu_sub(1.0f, fpu_mul(fade, 0.5f));
        for (s32 i = 1; i < count; i++) {
            u32 e = element(c, form, (u32)i);
            shape_element(c, e, (u32)i, W, H, fx, fy);
            call(c, self, L.at(c, L.update_2d), e, UPDATE_ALL);
            set_alpha(c, e, (u32)fpu_cvt_w(fpu_mul(shade, template_alpha(c, form, (u32)i))));
        }
    } else if (phase == 2) {
        for (s32 i = 1; i < count; i++) {
            u32 e = element(c, form, (u32)i);
            s32 a = (s32)alpha_of(c, e, 0) - 48;
            set_alpha(c, e, a < 0 ? 0 : (u32)a);
        }
    } else if (phase == 0 && fade != 0.0f) {
        u32 colours = ld<u32>(c, e0 + E_COLOURS), table = L.at(c, L.EVMF_FrameColorTbl);
        copy_words(c, colours, table, 16);
        for (s32 i = 1; i < count; i++) set_alpha(c, element(c, form, (u32)i), 0);
    }
    st<s16>(c, last, (s16)result);
    ret(c, (s32)(s16)result);
}

// The narration frame's fade step: the fade falls by 0.1 to 0 (then the
// window is marked faded in) and every element's alpha follows it, element
// 0 transparent at its top. 0 while the fade is above 0.2.
s32 form_fade_step(EeCtx* c, u32 w, u32 form, s32 result) {
    float fade = ld<float>(c, w + W_FADE);
    if (fade != 0.0f) {
        fade = fpu_sub(fade, bits_float(FADE_STEP));
        if (fade < bits_float(FADE_EPSILON)) {
            fade = 0.0f;
            st<u32>(c, w + W_STATE, ld<u32>(c, w + W_STATE) | FADED_IN);
        }
        st<float>(c, w + W_FADE, fade);
    }
    s32 count = ld<s16>(c, form + F_COUNT);
    for (s32 i = 0; i < count; i++) {
        s32 a = fpu_cvt_w(fpu_mul(fpu_sub(1.0f, fade), template_alpha(c, form, (u32)i)));
        set_alpha(c, element(c, form, (u32)i), (u32)a, i == 0 ? 2 : 0);
    }
    return fade > bits_float(FADE_SHOWN) ? 0 : result;
}

// (window record, phase): the event form as the window's frame: fades in
// over ten frames from the first, fades out by 32 a frame when closing.
void EVMF_MsgAnimForm_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_MsgAnimForm);
    u32 w = arg(c, 0);
    s32 phase = arg<s32>(c, 1), r = 1;
    u32 form = L.at(c, L.EVMF_Form);
    st<u32>(c, w + W_FRAME, form);
    bool step = phase == 1;
    if (phase == 0) {
        if (!(ld<u32>(c, w + W_STATE) & FADED_IN)) {
            if (call<s32>(c, self, L.at(c, L.attr_form), form, 1) != 0)
                call(c, self, L.at(c, L.update_form), form, FORM_REDRAW);
            st<float>(c, w + W_FADE, 1.0f);
            call(c, self, L.at(c, L.EVMF_MsgCenterText), w, 1, 1);
            // The form draws with the window's camera and priority.
            u32 own0 = ld<u32>(c, element(c, w + W_OWN_FRAME, 0) + E_PRIM);
            u8 camera = ld<u8>(c, own0 + 12), priority = ld<u8>(c, w + W_PRIORITY);
            s32 count = ld<s16>(c, form + F_COUNT);
            for (s32 i = 0; i < count; i++) {
                u32 prim = ld<u32>(c, element(c, form, (u32)i) + E_PRIM);
                st<u8>(c, prim + 12, camera);
                st<u8>(c, prim + 14, priority);
            }
            r = 0;
            step = true;
        } else {
            call(c, self, L.at(c, L.EVMF_MsgCenterText), w, 1, 1);
            st<float>(c, w + W_FADE, 0.0f);
        }
    } else if (phase == 2) {
        r = 0;
        s32 count = ld<s16>(c, form + F_COUNT);
        for (s32 i = 0; i < count; i++) {
            u32 e = element(c, form, (u32)i);
            s32 a = (s32)alpha_of(c, e, 3) - 32;
            if (a < 0) a = 0, r = 1;
            set_alpha(c, e, (u32)a, i == 0 ? 2 : 0);
        }
    }
    if (step) r = form_fade_step(c, w, form, r);
    st<u32>(c, w + W_FRAME, w + W_OWN_FRAME);
    ret(c, r);
}

// (window record, centre, low): the text centred on a 512-pixel line and/or
// at the narration's line y 358.
void EVMF_MsgCenterText_body(EeCtx* c, const EventLayout& L) {
    u32 w = arg(c, 0);
    s32 centre = arg<s32>(c, 1), low = arg<s32>(c, 2);
    GuestFrame size(c, 16);
    call(c, L.at(c, L.EVMF_MsgCenterText), L.at(c, L.get_size_max), ld<s32>(c, w + W_NUMBER),
         ld<s32>(c, w + W_MESSAGE), size.addr());
    s32 width = ld<u16>(c, size.addr());
    if (centre) st<s16>(c, w + W_TEXT_X, (s16)((512 - width) / 2));
    if (low) st<s16>(c, w + W_TEXT_Y, 358);
}

// ---- The cursors -------------------------------------------------------------------

// A cursor's fields in the window record: its form, pulse step, amplitude
// and frame counter.
struct CursorFields {
    u32 form, step, amplitude, counter;
};
constexpr CursorFields PAGE_CURSOR{572, 592, 596, 598}, END_CURSOR{616, 636, 640, 642};
constexpr u32 PULSE_STEP = 0x3E060A90;  // pi / 24: a period of 48 frames
constexpr s16 PULSE_AMPLITUDE = 96;

// The cursor's alpha pulses between 63 and 255: phase 0 restarts it, 1
// goes on; 0 when the window does not exist.
void cursor_pulse(EeCtx* c, const EventLayout& L, u32 self, const CursorFields& k) {
    s32 window = arg<s32>(c, 0), phase = arg<s32>(c, 1);
    u32 w = call<u32>(c, self, L.at(c, L.get_context), window);
    if (!w) return ret(c, 0);
    if (phase == 0) {
        st<s16>(c, w + k.amplitude, PULSE_AMPLITUDE);
        st<float>(c, w + k.step, bits_float(PULSE_STEP));
        st<u16>(c, w + k.counter, 0);
    } else if (phase != 1) {
        return ret(c, 1);
    }
    u16 n = ld<u16>(c, w + k.counter);
    st<u16>(c, w + k.counter, (u16)(n + 1));
    float amplitude = fpu_cvt_s(ld<s16>(c, w + k.amplitude));
    float cs = call<float>(c, self, addr_of::cosf, fpu_mul(ld<float>(c, w + k.step), fpu_cvt_s(n)));
    s32 alpha = fpu_cvt_w(fpu_sub(amplitude, fpu_mul(amplitude, cs))) + 63;
    set_alpha(c, element(c, ld<u32>(c, w + k.form), 1), (u32)alpha);
    ret(c, 1);
}

void EVMF_MsgAnimCallBack_Pgcur_body(EeCtx* c, const EventLayout& L) {
    cursor_pulse(c, L, L.at(c, L.EVMF_MsgAnimCallBack_Pgcur), PAGE_CURSOR);
}

void EVMF_MsgAnimCallBack_Edcur_body(EeCtx* c, const EventLayout& L) {
    cursor_pulse(c, L, L.at(c, L.EVMF_MsgAnimCallBack_Edcur), END_CURSOR);
}

template <const EventLayout& L>
constexpr LayoutFunc evmf_callbacks_funcs[] = {
    {&L.EVMF_MsgInsertCallBack, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgInsertCallBack_body>},
    {&L.EVMF_MsgInsertCallBack_28, 0, layout_entry<L, insert_label<INS_PILOT0>>},
    {&L.EVMF_MsgInsertCallBack_3c, 0, layout_entry<L, insert_label<INS_SLOT_PILOT>>},
    {&L.EVMF_MsgInsertCallBack_98, 0, layout_entry<L, insert_label<INS_PILOT>>},
    {&L.EVMF_MsgInsertCallBack_c4, 0, layout_entry<L, insert_label<INS_ITEM>>},
    {&L.EVMF_MsgInsertCallBack_f0, 0, layout_entry<L, insert_label<INS_TECH>>},
    {&L.EVMF_MsgInsertCallBack_11c, 0, layout_entry<L, insert_label<INS_CHARGE>>},
    {&L.EVMF_MsgInsertCallBack_148, 0, layout_entry<L, insert_label<INS_ENEMY>>},
    {&L.EVMF_MsgInsertCallBack_174, 0, layout_entry<L, insert_label<INS_NUMBER>>},
    {&L.EVMF_MsgInsertCallBack_190, 0, layout_entry<L, insert_label<INS_NONE>>},
    {&L.EVMF_MsgSelectCallBack, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgSelectCallBack_body>},
    {&L.EVMF_MsgPakCallBack, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgPakCallBack_body>},
    {&L.EVMF_MsgAnimCallBack, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgAnimCallBack_body>},
    {&L.EVMF_MsgAnimCallBack_Pgcur, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgAnimCallBack_Pgcur_body>},
    {&L.EVMF_MsgAnimForm, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgAnimForm_body>},
    {&L.EVMF_MsgCenterText, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgCenterText_body>},
    {&L.EVMF_MsgAnimCallBack_Edcur, SIZE_UNKNOWN, layout_entry<L, EVMF_MsgAnimCallBack_Edcur_body>},
};
}  // namespace

EVENT_REGISTER(evmf_callbacks, "the event message window's callbacks", evmf_callbacks_funcs);
