// The target cursors' animation and labels: each live cursor's mark pulses
// between its two colours and its side markers swing out and back over a
// 32-frame cycle; an enemy's cursor is labelled with the enemy's planned
// action and its charge.
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u32 HALF = 16, CYCLE = 32, LEFT = 3, RIGHT = 6;  // LEFT, RIGHT: x of parts 1 and 2
constexpr s8 TOP_CHARGE = 10;

u32 cursor(EeCtx* c, const SentoLayout& L, u32 n) { return L.at(c, L.SesCursorRec) + SesCursorRec::SIZE * n; }
u32 get_prim(EeCtx* c, u32 self, u32 id) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)id); }

// The label colour's index: charges above 10 take the colour of 10, a
// negative charge (none read) the colour of 0.
u32 colour_index(s8 charge) { return charge < 0 ? 0u : (u32)(charge > TOP_CHARGE ? TOP_CHARGE : charge); }

void label(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, bool& text_set) {
    if (!text_set) {
        call(c, self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
        call(c, self, addr_of::FSF_SetFont, 1u);
        call(c, self, addr_of::FSF_SetPriority, 255u);
        text_set = true;
    }
    u32 p = get_prim(c, self, SesCursorRec::prim.get(c, rec) + 3u);
    u16 w = p ? B3D2DPrim::w.get(c, p) : 0, h = p ? B3D2DPrim::h.get(c, p) : 0;
    float lx = SesCursorRec::pos.get(c, rec, 9), ly = SesCursorRec::pos.get(c, rec, 10);
    s16 x1 = (s16)fpu_cvt_w(fpu_sub(fpu_add(lx, 8.0f), (float)(w / 2)));
    s16 y1 = (s16)fpu_cvt_w(fpu_add(fpu_sub(fpu_add(ly, 2.0f), (float)(h / 2)), 1.0f));
    s16 x2 = (s16)fpu_cvt_w(fpu_sub(fpu_add(lx, 40.0f), (float)(w / 2)));
    s8 action = ld<s8>(c, rec + SesCursorRec::intention.off);
    s8 charge = ld<s8>(c, rec + SesCursorRec::charge.off);
    if (action < 0) {
        call(c, self, addr_of::FSF_PrintPos, (s32)x1, (s32)y1, L.at(c, L.SesCursorNoActionText));
        return;
    }
    u32 k = colour_index(charge);
    call(c, self, addr_of::FSF_SetFontColor, (u32)ld<u8>(c, L.at(c, L.SesCursorLabelRed) + k),
         (u32)ld<u8>(c, L.at(c, L.SesCursorLabelGreen) + k), (u32)ld<u8>(c, L.at(c, L.SesCursorLabelBlue) + k), 255u);
    call(c, self, addr_of::FSF_PrintPos, (s32)x1, (s32)y1, L.at(c, L.SesCursorActionText) + 4u * (u32)action);
    // The format text is the image's own and is formatted by the game's text
    // printer with the charge as its one argument.
    call(c, self, addr_of::FSF_PrintPos, (s32)x2, (s32)y1, L.at(c, L.SesCursorChargeFormat), (s32)charge);
}
}  // namespace

void SES_CursorMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_CursorMain);
    bool text_set = false;
    for (u32 n = 0; n < SesCursorRec::COUNT; n++) {
        u32 rec = cursor(c, L, n);
        u8 unit = SesCursorRec::unit.get(c, rec);
        if (unit == SENTO_NO_UNIT) continue;
        u32 frame = SesCursorRec::pulse.get(c, rec);
        if (frame == HALF || frame >= CYCLE) {
            for (u32 k = 0; k < 4; k++) SesCursorRec::colourStep.set(c, rec, k, -SesCursorRec::colourStep.get(c, rec, k));
        }
        if (frame >= CYCLE) {
            for (u32 i : {LEFT, RIGHT}) SesCursorRec::vel.set(c, rec, i, SesCursorRec::startVel.get(c, rec, i));
            SesCursorRec::pulse.set(c, rec, 0);
            frame = 0;
        }
        for (u32 k = 0; k < 4; k++)
            SesCursorRec::colour.set(c, rec, k,
                                     fpu_add(SesCursorRec::colour.get(c, rec, k), SesCursorRec::colourStep.get(c, rec, k)));
        if (frame != HALF)
            for (u32 i : {LEFT, RIGHT})
                SesCursorRec::vel.set(c, rec, i,
                                      fpu_add(SesCursorRec::vel.get(c, rec, i), SesCursorRec::velStep.get(c, rec, i)));

        u32 first = SesCursorRec::prim.get(c, rec);
        if (u32 mark = get_prim(c, self, first)) {
            for (u32 k = 0; k < 4; k++)
                st<u8>(c, mark + B3D2DPrim::rgba + k, (u8)fpu_cvt_w(SesCursorRec::colour.get(c, rec, k)));
        }
        for (u32 j : {1u, 2u}) {
            u32 p = get_prim(c, self, first + j);
            if (p) B3D2DPrim::x.set(c, p, fpu_add(B3D2DPrim::x.get(c, p), SesCursorRec::vel.get(c, rec, 3 * j)));
        }
        if (sento_enemy_side(unit)) label(c, self, L, rec, text_set);
        SesCursorRec::pulse.set(c, rec, (u16)(frame + 1));
    }
}

SENTO_STAGE_REGISTER(cursor_anim, "the target cursors' animation and labels", cursor_anim_funcs);
