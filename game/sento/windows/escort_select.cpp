// The escort selection window: the escorts in rows, each with its player
// information row, a pulsing bar over the row under the cursor; ✕ picks
// the escort that swaps in, ○ goes back to the command menu. Its
// animations advance in whole frame intervals.
#include "game/sento/sento_records.h"
#include "game/sento/windows/escort_records.h"
#include "game/sento/windows/window_funcs.h"

using PR = ::B3D2DPrim;
using SW = SntKoeiSelWork;

namespace {

constexpr s32 FIRST_PRIM = 721, LAST_PRIM = 745, PARTS = 25, BAR_PRIM = 745;
constexpr s32 WIN_X = 8, WIN_Y = 165, WIN_W = 496, ROW_H = 42;
constexpr u32 WORK_BYTES = 28, PRIORITY = 253;
constexpr u8 NO_CHARA = 0xFF;
// Naibu_VrekJyotaiChk's ailment code of a downed Vrek.
constexpr u32 AILMENT_DOWN = 6;

u32 handle_word(EeCtx* c, const BattleWinLayout& L) { return L.at(c, L.SNTKOEISELW_handle); }
u32 work_of(EeCtx* c, const BattleWinLayout& L) {
    u32 task = ld<u32>(c, handle_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
s32 height(s32 rows) { return ROW_H * rows + 18; }
void sound(EeCtx* c, const BattleWinLayout& L, u32 self, u16 n) { bwin_callw(c, self, L, L.start_sound_jal, (u32)n); }

// One frame of input: the cursor on the auto-repeat word (wrapping only on
// a fresh press), then ○ or ✕ on the newly-pressed word.
void input(EeCtx* c, const BattleWinLayout& L, u32 self, u32 work) {
    using namespace bwin;
    u16 rep = pad_rep(c), trg = pad_trg(c);
    constexpr u16 UP = bwin::PAD_UP, DOWN = bwin::PAD_DOWN;
    s32 n = SW::slotCount.get(c, work), cur = SW::cursor.get(c, work);
    if (rep & UP) {
        if ((cur != 0 || (trg & UP)) && n >= 2) {
            SW::cursor.set(c, work, (s8)div_r(c, n + cur - 1, n));
            sound(c, L, self, SND_CURSOR);
        }
    } else if (rep & DOWN) {
        if ((cur != n - 1 || (trg & DOWN)) && n >= 2) {
            SW::cursor.set(c, work, (s8)div_r(c, cur + 1, n));
            sound(c, L, self, SND_CURSOR);
        }
    }
    if (trg & bwin::PAD_CIRCLE) {
        SW::state.set(c, work, 2);
        SW::phase.set(c, work, 2);
        sound(c, L, self, SND_CANCEL);
    } else if (trg & bwin::PAD_CROSS) {
        u32 unit = (u32)(3 + SW::cursor.get(c, work));
        // A downed escort (1) and a row whose unit slot is empty (-1) are
        // both refused.
        s32 chk = bwin_callw(c, self, L, L.vrek_chk_jal, unit, AILMENT_DOWN);
        if (chk != 0) {
            sound(c, L, self, SND_REFUSED);
        } else {
            SW::state.set(c, work, 1);
            SW::phase.set(c, work, 2);
            sound(c, L, self, SND_DECIDE);
        }
    }
}

// One animation step: the light, the bar's pulse and the open level.
void step(EeCtx* c, u32 work) {
    s8 light = SW::lightLevel.get(c, work);
    if (SW::suspended.get(c, work) == 1) {
        SW::lightLevel.set(c, work, light > 0 ? (s8)(light - 1) : (s8)0);
        SW::pulse.set(c, work, 32);
    } else {
        SW::lightLevel.set(c, work, light < 4 ? (s8)(light + 1) : (s8)4);
        SW::pulse.set(c, work, (s8)((SW::pulse.get(c, work) + 1) & 63));
    }
    s8 open = SW::openLevel.get(c, work);
    if (SW::phase.get(c, work) < 3) {
        SW::openLevel.set(c, work, open < 8 ? (s8)(open + 1) : (s8)8);
    } else if (SW::phase.get(c, work) == 3) {
        open = open > 0 ? (s8)(open - 1) : (s8)0;
        SW::openLevel.set(c, work, open);
        if (open == 0) SW::phase.set(c, work, 4);
    }
}

// The battle unit 0-5 holding the row's character, -1 when none does.
s32 row_unit(EeCtx* c, u32 work, u32 r) {
    u8 chara = SW::chara.get(c, work, r);
    for (u32 u = 0; u < SENTO_PARTY; u++) {
        u8 m = GlbBattleSlot.get(c, u);
        if (m == 0xFF) continue;
        if (GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) == chara) return (s32)u;
    }
    return -1;
}

}  // namespace

void SNTKOEISELW_Init_body(EeCtx* c, const BattleWinLayout& L) { st<u32>(c, handle_word(c, L), 0); }

void SNTKOEISELW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTKOEISELW_Open);
    if (u32 work = work_of(c, L)) {
        // Opens again from where it stands, a closing window too.
        SW::state.set(c, work, -1);
        SW::phase.set(c, work, 1);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTKOEISELW_Task), WORK_BYTES, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 work = bwin::task_work(c, task);
    SW::phase.set(c, work, 0);
    s32 n = bwin_call(c, self, L, L.koei_num);
    SW::slotCount.set(c, work, (u8)n);
    SW::cursor.set(c, work, 0);
    SW::state.set(c, work, -1);
    SW::lightLevel.set(c, work, 4);
    SW::suspended.set(c, work, 0);
    SW::openLevel.set(c, work, 0);
    SW::pulse.set(c, work, 0);
    SW::camera.set(c, work, bwin::WINDOW_CAMERA);
    // Stamped now too, so that a second Open before the first frame (which
    // skips the first frame's stamp) counts its steps from here.
    SW::vsyncStamp.set(c, work, bwin::vsync_cnt(c, self));
    {
        using I = WINDrawInfo;
        GuestFrame f(c, I::SIZE);
        u32 info = f.addr();
        win_fill_draw_info(c, info, {.layer = (s32)bwin::WINDOW_CAMERA, .first = FIRST_PRIM, .w = WIN_W,
                                     .h = height(SW::slotCount.get(c, work)), .count = PARTS,
                                     .kinds = L.at(c, L.SNTKOEISELW_kinds), .uv = L.at(c, L.SNTKOEISELW_uv),
                                     .f4 = L.at(c, L.SNTKOEISELW_f4), .g4 = L.at(c, L.SNTKOEISELW_g4),
                                     .ft4 = L.at(c, L.SNTKOEISELW_ft4)});
        bwin_call(c, self, L, L.draw_init, info);
    }
    // The rows' characters, from unit 3 on while the slots are in use; a
    // row left unfilled names no character, so it finds no unit.
    for (u32 r = 0; r < 3; r++) SW::chara.set(c, work, r, NO_CHARA);
    for (u32 r = 0; r < SW::slotCount.get(c, work) && r < 3; r++) {
        u8 m = GlbBattleSlot.get(c, 3 + r);
        if (m == 0xFF) break;
        SW::chara.set(c, work, r, GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)));
    }
}

void SNTKOEISELW_Task_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTKOEISELW_Task);
    u32 work = bwin::task_work(c, task);
    u8 phase = SW::phase.get(c, work);
    if (phase == 1) {
        input(c, L, self, work);
    } else if (phase == 0) {
        SW::vsyncStamp.set(c, work, bwin::vsync_cnt(c, self));
        SW::phase.set(c, work, 1);
    }
    s32 n = bwin_call(c, self, L, L.SNTKOEISELW_GetStepNum, work);
    for (s32 i = 0; i < n && SW::phase.get(c, work) != 4; i++) {
        step(c, work);
        preempt(c);
    }
    SW::vsyncStamp.set(c, work, bwin::restamp_recount(c, self, SW::vsyncStamp.get(c, work)));
    if (SW::phase.get(c, work) == 4) {
        for (s32 p = FIRST_PRIM; p <= LAST_PRIM; p++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, p);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, handle_word(c, L), 0);
    } else {
        bwin_call(c, self, L, L.SNTKOEISELW_Draw, work);
    }
}

void SNTKOEISELW_GetInfo_body(EeCtx* c, const BattleWinLayout& L) {
    u32 info = arg(c, 0);
    u32 work = work_of(c, L);
    if (!work) return;
    SntWinInfo::state.set(c, info, SW::state.get(c, work));
    SntWinInfo::value.set(c, info, (u32)(3 + SW::cursor.get(c, work)));
}

void SNTKOEISELW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) SW::suspended.set(c, work, 1);
}

void SNTKOEISELW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) {
        SW::state.set(c, work, -1);
        SW::suspended.set(c, work, 0);
    }
}

void SNTKOEISELW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 work = work_of(c, L)) SW::phase.set(c, work, 3);
}

void SNTKOEISELW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) {
    ret(c, ld<u32>(c, handle_word(c, L)) == 0 ? 1 : 0);
}

// Whole frame intervals since the stamp; a count behind the stamp divides
// signed (and gives no step).
void SNTKOEISELW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTKOEISELW_GetStepNum);
    ret(c, bwin::step_count(c, self, SW::vsyncStamp.get(c, work)));
}

void SNTKOEISELW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SNTKOEISELW_Draw);
    s32 B = bwin::light_bright(SW::lightLevel.get(c, work));
    s32 A = SW::openLevel.get(c, work) * 255 >> 3;
    s32 n = SW::slotCount.get(c, work);
    s32 h = height(n);
    {
        using D = WINDrawParam;
        GuestFrame f(c, D::SIZE);
        u32 p = f.addr();
        win_fill_draw_param(c, p, {.first = FIRST_PRIM, .count = PARTS, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = h,
                                   .bright = B, .alpha = A, .pri = 148, .f4 = L.at(c, L.SNTKOEISELW_f4),
                                   .g4 = L.at(c, L.SNTKOEISELW_g4), .ft4 = L.at(c, L.SNTKOEISELW_ft4),
                                   .uv = L.at(c, L.SNTKOEISELW_uv), .kinds = L.at(c, L.SNTKOEISELW_kinds)});
        bwin_call(c, self, L, L.win_draw, p);
    }
    auto hide = [&](s32 prim) { bwin::show_prim(c, self, prim, false); };
    for (s32 r = 2; r >= n; r--) {
        hide(725 + r);
        for (s32 k = 0; k < 5; k++) hide(730 + 5 * r + k);
    }
    PR::h.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM), (u16)h);
    PR::h.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM + 1), (u16)(ROW_H * n + 2));
    PR::h.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM + 2), (u16)(ROW_H * n + 2));

    // The cursor bar pulses over 64 steps, full at 32.
    {
        u32 bar = L.at(c, L.SNTKOEISELW_bar);
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, BAR_PRIM);
        s32 pulse = SW::pulse.get(c, work);
        s32 k = pulse < 32 ? pulse : 64 - pulse;
        for (u32 v = 0; v < 4; v++)
            for (u32 i = 0; i < 3; i++) {
                s32 col = ld<u8>(c, bar + WING4Part::rgba + 4 * WIN_CORNER[v] + i);
                st<u8>(c, p + PR::rgba + 4 * v + i, (u8)div_q(c, mul32(mul32(k, col) >> 5, B), 255));
            }
        s32 y0 = WIN_Y + ROW_H * SW::cursor.get(c, work) + WING4Part::y.get(c, bar);
        s32 y2 = y0 + WING4Part::h.get(c, bar);
        const float ys[4] = {(float)y0, (float)y0, (float)y2, (float)y2};
        for (u32 v = 0; v < 4; v++) B3D2DQuad::py.set(c, p, v, ys[v]);
    }

    u32 prev = bwin::text_state(c, self, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)h, 150u, (u32)B, (u32)A,
                                (u32)SW::camera.get(c, work));
    for (s32 r = 0; r < n && r < 3; r++) {
        // A row whose character no unit holds (an empty escort slot before
        // a used one) prints nothing.
        s32 u = row_unit(c, work, (u32)r);
        if (u < 0) continue;
        bwin_call(c, self, L, L.SNTALLW_DrawFontPlayerInfo, (u32)u, 2.0f, (float)(ROW_H * r + 16));
        preempt(c);
    }
    call(c, self, addr_of::FSF_ChangeCamera, prev);
}

BWIN_REGISTER(escort_select, "the escort selection window", escort_select_funcs);
