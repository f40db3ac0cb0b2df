// The modification-level window: a small panel of the status screen with
// three rows of up to eight pips, one per modification level of a unit
// (a character's or a stocked one), and the three levels' total. It takes
// no input; the status screen opens, switches, closes and resets it.
#include "game/common/window_kit/task_window.h"
#include "game/sub/windows/windows_funcs.h"

using W = KaizoLvInfoWinWork;

namespace {

constexpr TaskWin WIN = TW_KAIZO_LV;
// The task body turns 0 into 2 on its first run and resets the window once it reads 4.
enum : u8 { ST_NEW = 0, ST_SHOWN = 2, ST_CLOSE = 4 };
constexpr u32 CAMERA = 3, WIN_PRI = 148;
// Panel parts run from 626 to 626 + 49 - 1 = 674, which is LAST_PRIM, and 621-625 are left to the
// frame. The unlink covers 621-674, so these values must change together.
constexpr s32 FRAME_PRIM = 621, PANEL_PRIM = 626, LAST_PRIM = 674, PANEL_PARTS = 49;
// PIP_BASE is one below the first pip because pips are counted from 1: row 0 starts at 650 + 1 =
// 651 and row 2 ends at 650 + 16 + 8 = 674.
constexpr s32 PIP_BASE = 650, PIPS = 8, ROWS = 3, WIN_W = 247, WIN_H = 74;
constexpr u32 PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.kaizo_task); }
u32 window_work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }

// The unit's record: a character's unit, or a stocked unit for a word
// below 0; 0 when the number names no record (it comes from the save data).
u32 unit_record(s32 unit) {
    if (unit >= 0) return glb_record_ok<GlbVrekRec>((u32)unit, "GlbVrekRec") ? GlbVrekRec::at((u32)unit) : 0;
    // The complement maps -1 to stock record 0 and -2 to record 1, so the negative numbers leave
    // no gap.
    u32 n = ~(u32)unit;
    return glb_record_ok<GlbStockVrekRec>(n, "GlbStockVrekRec") ? GlbStockVrekRec::at(n) : 0;
}
// Level k of the record (the unit and stock records keep them at one offset).
u32 level(EeCtx* c, u32 rec, u32 k) { return GlbVrekRec::levels.get(c, rec, k); }

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void colour(EeCtx* c, u32 self, s32 r, s32 g, s32 b) { call(c, self, addr_of::FSF_SetFontColor, r, g, b, 255u); }

// Needs a nonzero rec, since the levels are read from it; the task checks that before calling. b
// is the fade brightness and scales each colour.
void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, u32 rec, s32 b) {
    call(c, self, addr_of::FSF_SetDispArea, (s32)(s16)W::x.get(c, w), (s32)(s16)W::y.get(c, w), WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    // One above the prims' priority, so 149 while the window keeps WIN_PRI.
    call(c, self, addr_of::FSF_SetPriority, W::pri.get(c, w) + 1);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    // The camera in use before is kept and put back at the end, so later text is not left on this
    // window's camera.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));

    // Multiplying before dividing keeps the tint during a fade: b = 128 gives 128, 48, 4. Dividing
    // first would make the factor 0 for b below 255.
    colour(c, self, b, 96 * b / 255, 8 * b / 255);
    focus(c, self, 8.0f, 12.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.kaizo_title));
    colour(c, self, b, 250 * b / 255, 128 * b / 255);
    const Off* labels[ROWS] = {&L.kaizo_label0, &L.kaizo_label1, &L.kaizo_label2};
    for (s32 k = 0; k < ROWS; k++) {
        // Label rows fall at y = 5, 29 and 53.
        focus(c, self, 74.0f, fpu_cvt_s(5 + 24 * k));
        call(c, self, addr_of::FSF_Print, L.at(c, *labels[k]));
    }

    colour(c, self, b, b, b);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    focus(c, self, 16.0f, 42.0f);
    call(c, self, addr_of::FSF_SetRegion, 16u, 34u, 2u);
    // The sum uses the stored levels as they are, so a level above 8 counts in full here although
    // its row has only eight pips.
    s32 total = (s32)(level(c, rec, 0) + level(c, rec, 1) + level(c, rec, 2));
    call(c, self, addr_of::FSF_PrintNum, total, PRINT_REGION);
    // Region and number flag are switched back so the settings for the total do not carry over to
    // later prints.
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_KaizoLvInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// (unit, x, y). An open window is only shown again: its unit, place and
// fade stay.
void SUBGAMEN_KaizoLvInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0), x = arg<s32>(c, 1), y = arg<s32>(c, 2);
    u32 self = L.at(c, L.SUBGAMEN_KaizoLvInfoWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, WIN, handle(c, L), L.at(c, L.SUBGAMEN_KaizoLvInfoWinTask), &fresh);
    if (!fresh) return;
    // DrawInit takes camera, place and priority from the work record, so they must be in place
    // before the task first runs.
    W::pri.set(c, w, WIN_PRI);
    W::unit.set(c, w, unit);
    W::x.set(c, w, x);
    W::y.set(c, w, y);
    W::camera.set(c, w, CAMERA);
}

void SUBGAMEN_KaizoLvInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    // The number is stored unchecked. The task looks the record up on each run, so levels and pips
    // follow without rebuilding the prims.
    if (u32 w = window_work(c, L)) W::unit.set(c, w, arg<s32>(c, 0));
}
void SUBGAMEN_KaizoLvInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, WIN, handle(c, L), true);
}
void SUBGAMEN_KaizoLvInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, WIN, handle(c, L), false);
}
void SUBGAMEN_KaizoLvInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) { taskwin_close(c, WIN, handle(c, L)); }
void SUBGAMEN_KaizoLvInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_KaizoLvInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_KaizoLvInfoWinReset);
    u32 w = window_work(c, L);
    if (w == 0) return;
    // The state leaves ST_NEW only after DrawInit has run, so a window still new has no prims of
    // its own to unlink.
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_KaizoLvInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_KaizoLvInfoWinDrawDataUnlink), FRAME_PRIM, LAST_PRIM);
}

void SUBGAMEN_KaizoLvInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_KaizoLvInfoWinDrawInit);
    u32 w = window_work(c, L);
    if (w == 0) return;
    s32 camera = (s32)W::camera.get(c, w);
    u32 fr = L.at(c, L.kaizo_frame);
    // This record outlives the call: the task later changes only its brightness, so the frame
    // stays where the window was opened.
    win_fill_frame(c, fr, {.layer = camera, .first = FRAME_PRIM, .x = W::x.get(c, w), .y = W::y.get(c, w), .w = WIN_W,
                           .h = WIN_H, .bright = 255, .alpha = 255, .pri = (s32)W::pri.get(c, w),
                           .f4 = L.at(c, L.kaizo_frame_f4), .g4 = L.at(c, L.kaizo_frame_g4)});
    sub_call(c, self, L, L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = PANEL_PRIM, .w = WIN_W, .h = WIN_H,
                                     .count = PANEL_PARTS, .kinds = L.at(c, L.kaizo_kinds),
                                     .uv = L.at(c, L.kaizo_uv), .f4 = L.at(c, L.kaizo_f4),
                                     .ft4 = L.at(c, L.kaizo_ft4)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_KaizoLvInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_KaizoLvInfoWinTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    u32 rec = unit_record(W::unit.get(c, w));
    // The prims must be set up before the drawing calls below use them, and the state change keeps
    // that to one time per window.
    if (W::state.get(c, w) == ST_NEW) {
        sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinDrawInit);
        W::state.set(c, w, ST_SHOWN);
    }
    // One fade value drives frame, panel and texts, so they brighten and darken together.
    s32 b = taskwin_fade(c, WIN, w);
    u32 fr = L.at(c, L.kaizo_frame);
    WINFrame::bright.set(c, fr, b);
    sub_call(c, self, L, L.normal_draw, fr);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PANEL_PRIM, .count = PANEL_PARTS, .x = W::x.get(c, w),
                                          .y = W::y.get(c, w), .w = WIN_W, .h = WIN_H, .bright = b, .alpha = 255,
                                          .pri = (s32)W::pri.get(c, w), .f4 = L.at(c, L.kaizo_f4),
                                          .ft4 = L.at(c, L.kaizo_ft4), .uv = L.at(c, L.kaizo_uv),
                                          .kinds = L.at(c, L.kaizo_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // Row k shows its first L pips for level L; a unit that names no
    // record shows none.
    for (s32 k = 0; k < ROWS; k++) {
        u32 lv = rec ? level(c, rec, (u32)k) : 0;
        // This loop only hides pips, so it has to follow the panel draw. Level 3 in row 1 hides n
        // = 4 to 8, prims 662-666, and leaves 659-661. A level of 8 or more hides none.
        for (s32 n = 1; n <= PIPS; n++)
            if (lv < (u32)n)
                prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PIP_BASE + PIPS * k + n), false);
    }
    // Reset deletes the task that owns w, so the body must return here; draw_texts would still
    // read the work record.
    if (W::state.get(c, w) == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinReset);
        return;
    }
    if (rec) draw_texts(c, self, L, w, rec, b);
}

SUBMENU_REGISTER(kaizo_lv_window, "the modification-level window", kaizo_lv_window_funcs);
