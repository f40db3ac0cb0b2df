// The battle results drawing: the window's frame and row pictures on prims
// 941-1018, linked once and released at the end; its text printed anew each
// frame; and each row's level-up label and highlight band, animated through
// their prims' colours and display bits.
#include "game/sento/flow/flow_funcs.h"
#include "game/common/window_kit/window_records.h"

namespace {

using W = SntEndWork;
using PR = ::B3D2DPrim;
using namespace bwin;

// The text layer's flag calls, by their addresses in the main executable.

constexpr s32 FIRST_PRIM = 941, LAST_PRIM = 1018, PARTS = 78, ROW_PRIMS = 9;
// Each row owns nine prims in a run: the face at +0, the two band quads at +1 and +2, the alive
// picture at +3 and the labels at +4 to +8. Row 2's face is 965 + 18 = 983 and its first label
// 987. The run from 965 to 1018 holds six such rows.
constexpr s32 FACE_PRIM = 965, BAND_PRIM = 966, ALIVE_PRIM = 968, LABEL_PRIM = 969, LABELS = 5;
constexpr s32 SCREEN_W = 512, SCREEN_H = 448, WINDOW_PRIORITY = 128;
constexpr u32 TEXT_PRIORITY = 130, MEMBER_PRIORITY = 132, NUMBER_FLAGS = 0x4000, NUMBER_MARK = 0x8000;
constexpr u32 FACES = 6, NO_TEXTURE = 0xFFFF;
constexpr u16 SND_LEVEL_UP = 257;
// A member level of 255 marks a row that SNTEND_DrawText leaves out.
constexpr u8 NO_ROW = 255;
constexpr u32 NAME_BYTES = 32;

// The sum is held within 0 to ROWS because callers use it to index member and effect records and
// to pick row prims.
s32 rows_used(EeCtx* c, u32 work) {
    s32 n = W::n_front.get(c, work) + W::n_escort.get(c, work);
    return n < 0 ? 0 : n > (s32)W::ROWS ? (s32)W::ROWS : n;
}
u32 prim_at(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
// Alpha is the fourth byte of each vertex colour, so this writes +3, +7, +11 and +15 from the
// colour block and leaves red, green and blue alone.
void set_alphas(EeCtx* c, u32 prim, u8 a) {
    for (u32 k = 0; k < 4; k++) st<u8>(c, prim + PR::rgba + 4 * k + 3, a);
}
u8 alpha(EeCtx* c, u32 prim, u32 k) { return ld<u8>(c, prim + PR::rgba + 4 * k + 3); }
// The face texture of member record m, or of its down picture; none for a
// number that names no member record.
u16 face(EeCtx* c, const SentoFlowLayout& L, u8 m, bool down) {
    if (m >= FACES) return (u16)NO_TEXTURE;
    // Four-byte entries, the six normal faces first and then the six down ones: member 2 when down
    // reads offset 4 * (2 + 6) = 32.
    return ld<u16>(c, L.at(c, L.SNTEND_faces) + 4 * (m + (down ? FACES : 0)));
}
void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void colour(EeCtx* c, u32 self, u32 r, u32 g, u32 b) { call(c, self, addr_of::FSF_SetFontColor, r, g, b, 255u); }
void white(EeCtx* c, u32 self) { colour(c, self, 255, 255, 255); }
void print(EeCtx* c, u32 self, const SentoFlowLayout& L, const Off& text) {
    call(c, self, addr_of::FSF_Print, L.at(c, text));
}
// A number laid out in the region (x, width) at the focus (x, y).
void number(EeCtx* c, u32 self, s32 value, s32 x, s32 w, float y) {
    // The region holds for this number only; it is reset to zeros after the print so that later
    // text is not laid out in it.
    call(c, self, addr_of::FSF_SetRegion, x, w, 1u);
    focus(c, self, (float)x, y);
    call(c, self, addr_of::FSF_PrintNum, value, NUMBER_FLAGS);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}
// A label in yellow, then the gain as a marked number and its unit.
void gain(EeCtx* c, u32 self, const SentoFlowLayout& L, const Off& label, const Off& unit, s32 value, float y) {
    focus(c, self, 15.0f, y);
    colour(c, self, 247, 232, 17);
    print(c, self, L, label);
    white(c, self);
    // The mark flag is on around the number alone, so the unit printed after it goes without.
    call(c, self, addr_of::FSF_FlagOn, NUMBER_MARK);
    number(c, self, value, 22, 96, y + 29.0f);
    call(c, self, addr_of::FSF_FlagOff, NUMBER_MARK);
    focus(c, self, 126.0f, y + 29.0f);
    print(c, self, L, unit);
}

}  // namespace

// Hands the window description to draw_init and win_draw through records in short-lived guest
// frames, then corrects the row prims: faces get their textures, and labels, bands and unused rows
// are hidden.
void SNTEND_DrawInit_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.SNTEND_DrawInit);
    // The work record is reached through the stored task handle, so the handle must be set before
    // this runs.
    u32 work = SYS_TaskRec::work.get(c, ld<u32>(c, L.at(c, L.SNTEND_handle)));
    {
        GuestFrame f(c, WINDrawInfo::SIZE);
        win_fill_draw_info(c, f.addr(), {.layer = W::camera.get(c, work), .first = FIRST_PRIM, .w = SCREEN_W,
                                         .h = SCREEN_H, .count = PARTS, .kinds = L.at(c, L.SNTEND_kinds),
                                         .uv = L.at(c, L.SNTEND_uv), .f4 = L.at(c, L.SNTEND_f4),
                                         .g4 = L.at(c, L.SNTEND_g4), .ft4 = L.at(c, L.SNTEND_ft4)});
        sflow_call(c, self, L, L.draw_init, f.addr());
    }
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FIRST_PRIM, .count = PARTS, .w = SCREEN_W, .h = SCREEN_H,
                                          .bright = 255, .alpha = 255, .pri = WINDOW_PRIORITY,
                                          .f4 = L.at(c, L.SNTEND_f4), .g4 = L.at(c, L.SNTEND_g4),
                                          .ft4 = L.at(c, L.SNTEND_ft4), .uv = L.at(c, L.SNTEND_uv),
                                          .kinds = L.at(c, L.SNTEND_kinds)});
        sflow_call(c, self, L, L.win_draw, f.addr());
    }
    for (u32 i = 0; i < W::ROWS; i++) {
        s32 base = ROW_PRIMS * (s32)i;
        // A slot number of 6 or more, such as 0xFF, makes face() answer the no-texture value.
        u8 m = GlbBattleSlot.get(c, i);
        bool down = SntEndMemberRec::down.get(c, W::member(work, i)) == 1;
        if (down) show_prim(c, self, ALIVE_PRIM + base, false);
        PR::texture.set(c, prim_at(c, self, FACE_PRIM + base), (s16)face(c, L, m, down));
        // Labels and band stay hidden in each row until SNTEND_LevelUpEffect shows them.
        for (s32 p = 0; p < LABELS; p++) show_prim(c, self, LABEL_PRIM + base + p, false);
        show_prim(c, self, BAND_PRIM + base, false);
        show_prim(c, self, BAND_PRIM + base + 1, false);
    }
    // Labels and bands are already hidden for these rows, so only the face and alive pictures
    // remain. With four rows in use, row 4 hides prims 1001 and 1004.
    for (s32 i = rows_used(c, work); i < (s32)W::ROWS; i++) {
        show_prim(c, self, FACE_PRIM + ROW_PRIMS * i, false);
        show_prim(c, self, ALIVE_PRIM + ROW_PRIMS * i, false);
    }
}

// Prints the gains, items, member rows and party money, then steps the level-up effect. Pending
// level-ups are turned into effect starts on the way, so the rows must be handled before the
// effect call at the end.
void SNTEND_DrawText_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTEND_DrawText);
    u32 camera = (u32)W::camera.get(c, work);
    u32 kept = text_state(c, self, 16, 63, 474, 114, TEXT_PRIORITY, 255, 255, camera);
    gain(c, self, L, L.SNTEND_exp_label, L.SNTEND_exp_unit, W::exp_won.get(c, work), 5.0f);
    gain(c, self, L, L.SNTEND_money_label, L.SNTEND_money_unit, W::money_won.get(c, work), 63.0f);

    focus(c, self, 186.0f, 5.0f);
    colour(c, self, 247, 232, 17);
    print(c, self, L, L.SNTEND_items_heading);
    white(c, self);
    // The first empty item ends the list.
    for (u32 k = 0; k < SntEndResult::ITEMS; k++) {
        u16 item = W::item.get(c, work, k);
        if (item == 0xFFFF) break;
        if (item >= GLB_ITEMS) continue;  // names no item record
        // The line follows the item's index, so a skipped item leaves a gap: index 2 prints at y
        // 78 whether or not index 1 was printed.
        focus(c, self, 179.0f, (float)(30 + 24 * k));
        u8 n = W::count.get(c, work, k);
        const Off& fmt = n >= 2 ? L.SNTEND_item_many : n == 1 ? L.SNTEND_item_one : L.SNTEND_item_none;
        call(c, self, addr_of::FSF_Print, L.at(c, fmt), GlbItemRec::at(item), (u32)n);
    }

    s32 n = rows_used(c, work);
    for (s32 i = 0; i < n; i++) {
        u32 m = W::member(work, (u32)i);
        u8 level = SntEndMemberRec::level.get(c, m);
        if (level == NO_ROW) continue;
        sflow_call(c, self, L, L.SNTEND_DrawMember, i, (u32)level, SntEndMemberRec::exp_next.get(c, m),
                   SntEndMemberRec::down.get(c, m), 16.0f, (float)(195 + 32 * i));
        // Clearing the count makes one batch of level-ups start the effect once, however many
        // levels it holds. State 1 also restarts an effect that is already running.
        if (SntEndMemberRec::levelups.get(c, m) != 0) {
            SntEndEffectRec::state.set(c, W::effect(work, (u32)i), 1);
            SntEndMemberRec::levelups.set(c, m, 0);
        }
    }
    call(c, self, addr_of::FSF_ChangeCamera, kept);

    // SNTEND_DrawMember leaves the display area on the last row it drew and its own priority set,
    // so both are set again before the party money is printed.
    call(c, self, addr_of::FSF_SetDispArea, 16u, 195u, 480u, 226u, 0u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRIORITY);
    white(c, self);
    kept = call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
    focus(c, self, 304.0f, 198.0f);
    colour(c, self, 255, 250, 128);
    print(c, self, L, L.SNTEND_party_money_label);
    white(c, self);
    number(c, self, W::money_shown.get(c, work), 387, 48, 198.0f);
    focus(c, self, 439.0f, 198.0f);
    print(c, self, L, L.SNTEND_party_money_unit);
    sflow_call(c, self, L, L.SNTEND_LevelUpEffect, work);
    call(c, self, addr_of::FSF_ChangeCamera, kept);
}

// Moves the display area to the row's position, which lets the same focus coordinates serve each
// row. The area, priority and colour stay changed for the caller.
void SNTEND_DrawMember_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 row = arg(c, 0), level = arg(c, 1);
    s32 next = arg<s32>(c, 2), down = arg<s32>(c, 3);
    float x = farg(c, 0), y = farg(c, 1);
    u32 self = L.at(c, L.SNTEND_DrawMember);
    call(c, self, addr_of::FSF_SetDispArea, fpu_cvt_w(x), fpu_cvt_w(y), 480u, 30u, 0u);
    call(c, self, addr_of::FSF_SetPriority, MEMBER_PRIORITY);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    if (down == 1) colour(c, self, 128, 128, 128);
    else white(c, self);
    focus(c, self, 157.0f, 5.0f);
    {
        GuestFrame f(c, NAME_BYTES);
        // The buffer starts as an empty string, so the print below has a terminated name even if
        // nothing is written to it.
        st<u8>(c, f.addr(), 0);
        sflow_call(c, self, L, L.chara_name, row, f.addr());
        call(c, self, addr_of::FSF_Print, L.at(c, L.SNTEND_name_format), f.addr());
    }
    focus(c, self, 22.0f, 5.0f);
    print(c, self, L, L.SNTEND_level_label);
    number(c, self, (s32)level, 40, 16, 5.0f);
    if (down != 1) {
        number(c, self, next, 387, 48, 5.0f);
    } else {
        focus(c, self, 347.0f, 5.0f);
        print(c, self, L, L.SNTEND_down_text);
    }
}

// Steps each used row's effect by one frame: state 1 resets the prims and moves to state 2, which
// runs the fades and reveals the labels. Other states are skipped. State 2 is not left here; the
// band stays lit and the last label stays at full alpha.
void SNTEND_LevelUpEffect_body(EeCtx* c, const SentoFlowLayout& L) {
    using E = SntEndEffectRec;
    u32 work = arg(c, 0), self = L.at(c, L.SNTEND_LevelUpEffect);
    s32 n = rows_used(c, work);
    for (s32 i = 0; i < n; i++) {
        u32 e = W::effect(work, (u32)i);
        u8 state = E::state.get(c, e);
        if (state != 1 && state != 2) continue;
        // The first label and band prims come from per-row s16 tables, not from the row constants,
        // so the tables must agree with the prim layout used by SNTEND_DrawInit.
        s32 label = ld<s16>(c, L.at(c, L.SNTEND_label_prims) + 2 * (u32)i);
        s32 band = ld<s16>(c, L.at(c, L.SNTEND_band_prims) + 2 * (u32)i);
        if (state == 1) {
            call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)SND_LEVEL_UP);
            for (s32 p = 0; p < LABELS; p++) {
                u32 prim = prim_at(c, self, label + p);
                if (!prim) continue;
                set_alphas(c, prim, 255);
                prim_show(c, prim, false);
            }
            // The band is shown at alpha 0, so it is displayed but invisible until state 2 raises
            // its inner edges.
            for (s32 p = 0; p < 2; p++) {
                u32 prim = prim_at(c, self, band + p);
                if (!prim) continue;
                set_alphas(c, prim, 0);
                prim_show(c, prim, true);
            }
            E::state.set(c, e, 2);
            E::shown.set(c, e, 0);
            // A zero counter makes the first label appear on the next frame without a wait.
            E::frames.set(c, e, 0);
            continue;
        }
        // The older labels fade out by 32 a frame.
        s32 shown = E::shown.get(c, e);
        // The newest label, shown - 1, is spared: with three shown, labels 0 and 1 fade. With none
        // or one shown the signed bound is negative and nothing fades.
        for (s32 j = 0; j <= shown - 2; j++) {
            u32 prim = prim_at(c, self, label + j);
            if (!prim) continue;
            u8 a = alpha(c, prim, 0);
            // Values under 32 go straight to 0 so the byte cannot wrap: 255 falls to 31 in seven
            // frames and to 0 in the eighth.
            if (a != 0) a = a < 32 ? 0 : (u8)(a - 32);
            set_alphas(c, prim, a);
        }
        // The band's inner edges rise to 128 (the right edge of the first
        // quad, the left edge of the second).
        const u32 inner[2][2] = {{1, 2}, {0, 3}};
        for (s32 p = 0; p < 2; p++) {
            u32 prim = prim_at(c, self, band + p);
            if (!prim) continue;
            u8 a = alpha(c, prim, inner[p][0]);
            if (a >= 128) continue;
            // From 0 the alpha goes 32, 64, 96, 128 in four frames; anything from 97 up is capped
            // at 128. The outer edges keep alpha 0, so the band fades out sideways.
            a = a >= 97 ? 128 : (u8)(a + 32);
            for (u32 k : inner[p]) st<u8>(c, prim + PR::rgba + 4 * k + 3, a);
        }
        // The next label, 4 frames after the last.
        if (shown < LABELS) {
            u8 frames = E::frames.get(c, e);
            // The counter set to 4 below reaches 0 on the fourth frame after, so the five labels
            // appear on frames 1, 5, 9, 13 and 17 of state 2.
            bool next = frames == 0 || --frames == 0;
            E::frames.set(c, e, frames);
            if (next) {
                // A missing prim is passed over, but the count still advances, so the sequence
                // cannot stall on it.
                if (u32 prim = prim_at(c, self, label + shown)) prim_show(c, prim, true);
                E::frames.set(c, e, 4);
                E::shown.set(c, e, (u8)(shown + 1));
            }
        }
    }
}

void SNTEND_DrawRelease_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.SNTEND_DrawRelease);
    // The range includes both ends, 78 prims in all, and covers hidden ones too.
    for (s32 n = FIRST_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

SFLOW_REGISTER(results_draw, "the battle results drawing", results_draw_funcs);
