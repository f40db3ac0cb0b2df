// The all-unit overview mode: a controller task that runs the overview
// window and the enemy analysis views in turn, with a screen fade between
// two views, and the overview window's task, which reads △ and ○ and draws
// the front-line and escort panels with a row of text per unit.
#include "game/sento/sento_records.h"
#include "game/sento/windows/overview.h"

#include "game/main/core/sys_error.h"
#include "game/sento/windows/window_funcs.h"

using namespace sntall;
using CW = SntAllCtrlWork;
using WW = SntAllWinWork;
using PR = ::B3D2DPrim;

namespace {

u32 ctrl_handle(EeCtx* c, const BattleWinLayout& L) { return ld<u32>(c, L.at(c, L.SNTALLW_TaskHandle)); }
u32 win_handle(EeCtx* c, const BattleWinLayout& L) { return ld<u32>(c, L.at(c, L.SNTALLW_WinTaskHandle)); }

// The overview window's work, 0 when no window exists.
u32 win_work(EeCtx* c, const BattleWinLayout& L) {
    u32 h = win_handle(c, L);
    return h ? bwin::task_work(c, h) : 0;
}

// The battle unit at a position (1..) of the enemy display index table,
// and whether it still stands (its current HP is not 0).
u32 unit_at(EeCtx* c, const BattleWinLayout& L, s32 position) {
    return ld<u8>(c, L.at(c, L.TekiHenkanIdxTbl) + (u32)(position - 1));
}
bool stands(EeCtx* c, const BattleWinLayout& L, s32 position) {
    u32 u = unit_at(c, L, position);
    return ld<u32>(c, GlbEnemySlotRec::hp.at(GlbEnemySlotRec::at(u - SENTO_ENEMY0))) != 0;
}
// One search step: the next position, back to 0 (the overview) after the
// last enemy.
void search_step(EeCtx* c, u32 wk) {
    s32 next = ((s32)CW::position.get(c, wk) + 1) % ((s32)CW::tekiNum.get(c, wk) + 1);
    CW::position.set(c, wk, (s8)next);
}

// Ends the mode: the controller deletes its own task.
void leave(EeCtx* c, const BattleWinLayout& L, u32 self, u32 task) {
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, L.at(c, L.SNTALLW_TaskHandle), 0);
    bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CANCEL);
}

// Back to the formation and the commanding unit's camera.
void restore_stage(EeCtx* c, const BattleWinLayout& L, u32 self) {
    bwin_callw(c, self, L, L.status_position_jal, 255u);
    bwin_callw(c, self, L, L.command_camera_jal);
}

void set_height(EeCtx* c, u32 self, s32 n, s32 h) {
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    PR::h.set(c, prim, (u16)h);
}

// One panel's prims (first prim F, `rows` rows): the part updates through
// the request, the rows not in use hidden, the heights that follow the row
// count.
void draw_panel(EeCtx* c, const BattleWinLayout& L, u32 self, u32 req, s32 first, u32 kinds, u32 nf, u32 nt,
                s32 rows) {
    u32 f4 = L.at(c, L.SNTALLW_F4PartTbl), ft4 = L.at(c, L.SNTALLW_FT4PartTbl);
    for (s32 i = 0; i < PANEL_PRIMS; i++) {
        u8 kind = ld<u8>(c, kinds + (u32)i);
        if (kind == WIN_KIND_F4) {
            WINDrawReq::part.set(c, req, f4 + WINF4Part::SIZE * nf++);
            WINDrawReq::prim.set(c, req, first + i);
            bwin_call(c, self, L, L.draw_f4, req);
        } else if (kind == WIN_KIND_FT4) {
            WINDrawReq::part.set(c, req, ft4 + WINFT4Part::SIZE * nt++);
            WINDrawReq::prim.set(c, req, first + i);
            bwin_call(c, self, L, L.draw_ft4, req);
        }
        preempt(c);
    }
    for (s32 r = rows; r <= 2; r++) {
        bwin::show_prim(c, self, first + 4 + r, false);
        for (s32 k = 9; k <= 13; k++) bwin::show_prim(c, self, first + k + 5 * r, false);
    }
    set_height(c, self, first, 42 * rows + 18);
    set_height(c, self, first + 1, 42 * rows + 2);
    set_height(c, self, first + 2, 42 * rows + 2);
}

// One panel's text: the rows of units first_unit.. in the panel's display
// area, on the window's camera.
void draw_rows(EeCtx* c, const BattleWinLayout& L, u32 self, u32 wk, u32 first_unit, s32 rows, s32 bright,
               s32 alpha) {
    u32 camera = WW::camera.get(c, wk);
    call(c, self, addr_of::FSF_SetPriority, 160u);
    call(c, self, addr_of::FSF_SetFontColor, (u32)bright, (u32)bright, (u32)bright, (u32)alpha);
    u32 kept = call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
    for (s32 r = 0; r < rows; r++)
        bwin_call(c, self, L, L.SNTALLW_DrawFontPlayerInfo, first_unit + (u32)r, 2.0f, (float)(16 + 42 * r));
    call(c, self, addr_of::FSF_ChangeCamera, kept);
}

}  // namespace

void SNTALLW_Init_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_Init);
    st<u32>(c, L.at(c, L.SNTALLW_TaskHandle), 0);
    bwin_call(c, self, L, L.SNTANALYSEW_Init);
}

void SNTALLW_Open_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_Open);
    u32 h = ctrl_handle(c, L);
    if (h == 0) {
        h = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTALLW_CtrlTask), CW::SIZE, PRIORITY);
        st<u32>(c, L.at(c, L.SNTALLW_TaskHandle), h);
        CW::phase.set(c, bwin::task_work(c, h), 0);
        u8 n = (u8)bwin_call(c, self, L, L.teki_num);
        CW::tekiNum.set(c, bwin::task_work(c, h), n);
    } else {
        CW::phase.set(c, bwin::task_work(c, h), 1);
    }
    CW::position.set(c, bwin::task_work(c, h), 0);
}

// With no overview window there is nothing to close.
void SNTALLW_Close_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_Close);
    u32 wk = win_work(c, L);
    if (!wk) return;
    WW::phase.set(c, wk, 3);
    bwin_call(c, self, L, L.INFOW_ChangeMessage, -1, 0);
}

void SNTALLW_IsEnd_body(EeCtx* c, const BattleWinLayout& L) { ret(c, ctrl_handle(c, L) == 0 ? 1 : 0); }

// With no overview window there is no request (-1).
void SNTALLW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L) {
    u32 wk = win_work(c, L);
    ret(c, wk ? WW::result.get(c, wk) : -1);
}

void SNTALLW_SuspendON_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 wk = win_work(c, L)) WW::suspended.set(c, wk, 1);
}

void SNTALLW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L) {
    if (u32 wk = win_work(c, L)) {
        WW::result.set(c, wk, -1);
        WW::suspended.set(c, wk, 0);
    }
}

void SNTALLW_CtrlTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTALLW_CtrlTask);
    u32 wk = bwin::task_work(c, task);
    switch (CW::phase.get(c, wk)) {
    case 0:
        bwin_call(c, self, L, L.INFOW_ChangeMessage, MSG_OVERVIEW, 0u);
        bwin_call(c, self, L, L.SNTALLW_OpenWindow);
        CW::phase.set(c, wk, 1);
        break;
    case 1: {
        s32 r = bwin_call<s32>(c, self, L, L.SNTALLW_GetPaddata);
        if (r == 3) {
            do {
                search_step(c, wk);
                if (CW::position.get(c, wk) == 0) sys_error2(c, self, L.at(c, L.SNTALLW_ErrorFormat));
                preempt(c);
            } while (!stands(c, L, CW::position.get(c, wk)));
            bwin_call(c, self, L, L.SNTALLW_Close);
            bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CURSOR);
            bwin_call(c, self, L, L.fadeout_start, FADE_FRAMES);
            CW::phase.set(c, wk, 3);
        } else if (r == 2) {
            bwin_call(c, self, L, L.SNTALLW_Close);
            leave(c, L, self, task);
        }
        break;
    }
    case 2: {
        u16 pad = bwin::pad_trg(c);
        if (pad & bwin::PAD_CIRCLE) {
            bwin_call(c, self, L, L.SNTANALYSEW_Close);
            restore_stage(c, L, self);
            leave(c, L, self, task);
        } else if (pad & bwin::PAD_TRIANGLE) {
            search_step(c, wk);
            while (CW::position.get(c, wk) != 0 && !stands(c, L, CW::position.get(c, wk))) {
                search_step(c, wk);
                preempt(c);
            }
            bwin_call(c, self, L, L.SNTANALYSEW_Close);
            bwin_call(c, self, L, L.fadeout_start, FADE_FRAMES);
            bwin_callw(c, self, L, L.start_sound_jal, (u32)bwin::SND_CURSOR);
            CW::phase.set(c, wk, 3);
        }
        break;
    }
    case 3: {
        if (bwin_call<s32>(c, self, L, L.fadeout_is_end) == 0) break;
        bwin_call(c, self, L, L.fade_reset);
        s32 position = CW::position.get(c, wk);
        if (position == 0) {
            restore_stage(c, L, self);
            bwin_call(c, self, L, L.INFOW_ChangeMessage, MSG_OVERVIEW, 0u);
            bwin_call(c, self, L, L.SNTALLW_OpenWindow);
        } else {
            u32 u = unit_at(c, L, position);
            bwin_call(c, self, L, L.SNTANALYSEW_Reset);
            bwin_call(c, self, L, L.INFOW_ChangeMessage, MSG_ANALYSIS, 0u);
            bwin_call(c, self, L, L.SNTANALYSEW_Open, u, 0u);
            bwin_callw(c, self, L, L.status_position_jal, u);
        }
        bwin_call(c, self, L, L.fadein_start, FADE_FRAMES);
        CW::phase.set(c, wk, 4);
        break;
    }
    case 4:
        if (bwin_call<s32>(c, self, L, L.fadein_is_end) == 0) break;
        CW::phase.set(c, wk, CW::position.get(c, wk) == 0 ? 1 : 2);
        bwin_call(c, self, L, L.fade_reset);
        break;
    default: break;
    }
}

void SNTALLW_OpenWindow_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_OpenWindow);
    u32 h = win_handle(c, L);
    if (h == 0) {
        h = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SNTALLW_WinTask), WW::SIZE, PRIORITY);
        st<u32>(c, L.at(c, L.SNTALLW_WinTaskHandle), h);
        u8 zenei = (u8)bwin_call(c, self, L, L.zenei_num);
        u8 koei = (u8)bwin_call(c, self, L, L.koei_num);
        u32 wk = bwin::task_work(c, h);
        WW::phase.set(c, wk, 0);
        WW::zeneiNum.set(c, wk, zenei);
        WW::koeiNum.set(c, wk, koei);
        WW::camera.set(c, wk, bwin::WINDOW_CAMERA);
        WW::result.set(c, wk, -1);
        WW::lightLevel.set(c, wk, 4);
        WW::suspended.set(c, wk, 0);
        WW::openLevel.set(c, wk, 0);
        return;
    }
    // A closing window opens again from its open level.
    u32 wk = bwin::task_work(c, h);
    WW::result.set(c, wk, -1);
    WW::phase.set(c, wk, 1);
}

void SNTALLW_WinTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SNTALLW_WinTask);
    u32 wk = bwin::task_work(c, task);
    u8 phase = WW::phase.get(c, wk);
    if (phase == 1) {
        u16 pad = bwin::pad_trg(c);
        if (pad & bwin::PAD_TRIANGLE) {
            WW::result.set(c, wk, 3);
            WW::phase.set(c, wk, 2);
        } else if (pad & bwin::PAD_CIRCLE) {
            WW::result.set(c, wk, 2);
            WW::phase.set(c, wk, 2);
        }
    } else if (phase == 0) {
        bwin_call(c, self, L, L.SNTALLW_DrawInit);
        WW::vsyncStamp.set(c, wk, bwin::vsync_cnt(c, self));
        WW::phase.set(c, wk, 1);
    }

    s32 n = bwin_call<s32>(c, self, L, L.SNTALLW_GetStepNum, wk);
    bool suspended = WW::suspended.get(c, wk) == 1;
    for (s32 i = 0; i < n; i++) {
        s16 light = WW::lightLevel.get(c, wk), open = WW::openLevel.get(c, wk);
        u8 ph = WW::phase.get(c, wk);
        s16 nl = suspended ? (light != 0 ? light - 1 : light) : (light != 4 ? light + 1 : light);
        s16 no = open;
        if (ph <= 1 && open != 8) no = open + 1;
        else if (ph == 3 && open != 0) no = open - 1;
        WW::lightLevel.set(c, wk, nl);
        WW::openLevel.set(c, wk, no);
        if (ph == 3 && no == 0) WW::phase.set(c, wk, 4);
        // The steps end with the one that leaves the window ended.
        if (WW::phase.get(c, wk) == 4) break;
        // A step is a function of the levels and the phase alone (the
        // suspension is read once a frame): one that changed neither level
        // and left the phase leaves every later step of this frame with
        // nothing to change either, so a long stall runs no more of them.
        if (nl == light && no == open) break;
        preempt(c);
    }

    WW::vsyncStamp.set(c, wk, bwin::restamp(c, self, WW::vsyncStamp.get(c, wk)));

    if (WW::phase.get(c, wk) == 4) {
        bwin_call(c, self, L, L.SNTALLW_DrawTerm);
        call(c, self, addr_of::SYS_DelTask, task);
    } else {
        bwin_call(c, self, L, L.SNTALLW_Draw, wk);
    }
}

// Links prims 615-662 from the part tables on the window's camera, each
// panel about its centre.
void SNTALLW_DrawInit_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_DrawInit);
    u32 wk = win_work(c, L);
    if (!wk) return;
    u32 layer_word = L.at(c, L.draw_layer);
    u32 saved = ld<u32>(c, layer_word);
    st<u32>(c, layer_word, WW::camera.get(c, wk));
    u32 kinds = L.at(c, L.SNTALLW_PartKindTbl), f4 = L.at(c, L.SNTALLW_F4PartTbl);
    u32 ft4 = L.at(c, L.SNTALLW_FT4PartTbl), uvs = L.at(c, L.SNTALLW_UVTbl);
    u32 nf = 0, nt = 0;
    for (s32 i = 0; i < 2 * PANEL_PRIMS; i++) {
        s32 rows = i < PANEL_PRIMS ? WW::zeneiNum.get(c, wk) : WW::koeiNum.get(c, wk);
        s32 yo = -(21 * rows + 9);
        s32 prim = FIRST_PRIM + i;
        u8 kind = ld<u8>(c, kinds + (u32)i);
        if (kind == WIN_KIND_F4) {
            bwin_call(c, self, L, L.link_f4, f4 + WINF4Part::SIZE * nf++, prim, -248, yo);
        } else if (kind == WIN_KIND_FT4) {
            u32 part = ft4 + WINFT4Part::SIZE * nt++;
            u32 uv = uvs + WINUVRect::SIZE * (u32)(u16)WINFT4Part::uv.get(c, part);
            bwin_call(c, self, L, L.link_ft4, uv, part, prim, -248, yo);
        }
        preempt(c);
    }
    st<u32>(c, layer_word, saved);
}

void SNTALLW_Draw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 wk = arg(c, 0), self = L.at(c, L.SNTALLW_Draw);
    s32 bright = bwin::light_bright(WW::lightLevel.get(c, wk));
    s32 alpha = bwin::open_alpha(WW::openLevel.get(c, wk));
    s32 zenei = WW::zeneiNum.get(c, wk), koei = WW::koeiNum.get(c, wk);
    u32 kinds = L.at(c, L.SNTALLW_PartKindTbl);
    {
        GuestFrame gf(c, WINDrawReq::SIZE);
        u32 req = gf.addr();
        using Q = WINDrawReq;
        Q::cx.set(c, req, 256);
        Q::cy.set(c, req, 21 * zenei + 56);
        Q::pri.set(c, req, 158);
        Q::bright.set(c, req, bright);
        Q::alpha.set(c, req, alpha);
        Q::scale.set(c, req, 1.0f);
        draw_panel(c, L, self, req, FIRST_PRIM, kinds, 0, 0, zenei);
        if (koei > 0) {
            Q::cy.set(c, req, 21 * koei + 200);
            draw_panel(c, L, self, req, ESCORT_FIRST_PRIM, kinds + PANEL_PRIMS, ESCORT_FIRST_F4, ESCORT_FIRST_FT4,
                       koei);
        }
    }

    call(c, self, addr_of::FSF_SetDispArea, 8u, 47u, 496u, (u32)(42 * zenei + 18), 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, -1);
    draw_rows(c, L, self, wk, 0, zenei, bright, alpha);

    call(c, self, addr_of::FSF_SetDispArea, 8u, 191u, 496u, (u32)(42 * koei + 18), 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, -1);
    call(c, self, addr_of::FSF_SetScale, 248u, (u32)(21 * koei + 9), 1.0f);
    draw_rows(c, L, self, wk, 3, koei, bright, alpha);
}

void SNTALLW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L) {
    u32 self = L.at(c, L.SNTALLW_DrawTerm);
    for (s32 n = FIRST_PRIM; n < FIRST_PRIM + 2 * PANEL_PRIMS; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    st<u32>(c, L.at(c, L.SNTALLW_WinTaskHandle), 0);
}

// Whole frame intervals since the stamp; a count below the stamp gives the
// signed quotient, no step.
void SNTALLW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L) {
    u32 wk = arg(c, 0), self = L.at(c, L.SNTALLW_GetStepNum);
    ret(c, bwin::step_count(c, self, WW::vsyncStamp.get(c, wk)));
}

BWIN_REGISTER(overview, "the all-unit overview mode", overview_funcs);
