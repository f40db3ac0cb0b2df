// The command panel: the column of the sub-menu's top-level commands (items,
// techniques, equipment, status, member change, options and, while the party
// holds its item, the encyclopedia). One task with a fading frame, a pulsing
// cursor bar and a slide-in of its texts the first time it is shown after the
// sub-menu started; the top menu reads the decision through GetInfo.
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/menu_funcs.h"

using PR = ::B3D2DPrim;
using K = CmdPanelWork;

namespace {

constexpr u16 PRIORITY = 0;
constexpr u32 CAMERA = 3;
constexpr s32 FIRST_PRIM = 745, LAST_PRIM = 759, PARTS_SEVEN = 15, PARTS_SIX = 13;
// Command i's text part and bar; the seventh command's two parts follow the
// six commands' twelve.
constexpr s32 TEXT_PRIM = 746, BAR_PRIM = 752, TEXT_PRIM_7 = 758, BAR_PRIM_7 = 759;
constexpr s32 WIN_X = 8, WIN_Y = 62, WIN_W = 107, WIN_H = 257, FRAME_PRI = 138, TEXT_PRI = 140;
constexpr s32 ROW_PITCH = 32;
constexpr u16 ZUKAN_ITEM = 934;
constexpr u8 COUNT_SIX = 6, COUNT_SEVEN = 7;
constexpr s16 SLIDE_DONE = 7;  // the parts in place
constexpr s8 FADE_FULL = 4, PHASE_HELD = 32;
constexpr u16 TEXT_FLAG = 0x400;
// The text printer's flag word (its addresses, not in the toolkit's list).

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.CmdPanel_TaskHandle); }
// The panel's work area, 0 when no panel exists.
u32 panel_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, handle(c, L));
    return task ? bwin::task_work(c, task) : 0;
}
u8 command_count(EeCtx* c, const SubMenuLayout& L) { return ld<u8>(c, L.at(c, L.CmdPanel_Count)); }
s32 slide_offset(EeCtx* c, const SubMenuLayout& L, s16 v) { return ld<s16>(c, L.at(c, L.CmdPanel_SlideTbl) + 2u * (u32)v); }
s32 text_prim(u32 i) { return i < COUNT_SIX ? TEXT_PRIM + (s32)i : TEXT_PRIM_7; }
s32 bar_prim(u32 i) { return i < COUNT_SIX ? BAR_PRIM + (s32)i : BAR_PRIM_7; }
u32 prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

using bwin::sound;

void build(EeCtx* c, u32 self, const SubMenuLayout& L) {
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = (s32)CAMERA, .first = FIRST_PRIM, .w = WIN_W, .h = WIN_H,
                                     .count = PARTS_SEVEN, .kinds = L.at(c, L.CmdPanel_PartKinds),
                                     .uv = L.at(c, L.CmdPanel_UVTbl), .f4 = L.at(c, L.CmdPanel_F4Parts),
                                     .g4 = L.at(c, L.CmdPanel_G4Parts), .ft4 = L.at(c, L.CmdPanel_FT4Parts),
                                     .gt4 = L.at(c, L.CmdPanel_GT4Parts)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

// One frame's input. The cursor wraps from one end to the other only on a
// fresh press, never on auto-repeat; decision and cancel count only in
// frames without up or down held.
void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 n = command_count(c, L);
    if (K::suspended.get(c, w) != 0) K::state.set(c, w, CMDP_ANSWERED);
    u16 rep = bwin::pad_rep(c), trg = bwin::pad_trg(c);
    s32 cur = K::cursor.get(c, w);
    if (rep & bwin::PAD_UP) {
        if (cur == 0 && !(trg & bwin::PAD_UP)) return;
        K::cursor.set(c, w, (s8)rem_trap(c, self, n + cur - 1, n));
        return sound(c, self, bwin::SND_CURSOR);
    }
    if (rep & bwin::PAD_DOWN) {
        if (cur == n - 1 && !(trg & bwin::PAD_DOWN)) return;
        K::cursor.set(c, w, (s8)rem_trap(c, self, cur + 1, n));
        return sound(c, self, bwin::SND_CURSOR);
    }
    if (trg & bwin::PAD_CIRCLE) {
        K::state.set(c, w, CMDP_ANSWERED);
        K::result.set(c, w, 2);
        return sound(c, self, bwin::SND_CANCEL);
    }
    if (trg & bwin::PAD_CROSS) {
        if (K::enable.get(c, w, (u32)cur) != 0) return sound(c, self, bwin::SND_REFUSED);
        K::result.set(c, w, 1);
        K::state.set(c, w, CMDP_ANSWERED);
        sound(c, self, bwin::SND_DECIDE);
    }
}

// Suspended, the panel dims to half brightness and the bar holds at full
// colour; otherwise it brightens back and the bar pulses.
void fade_step(EeCtx* c, u32 w) {
    s8 fade = K::fade.get(c, w);
    if (K::suspended.get(c, w) == 1) {
        if (fade > 0) fade--;
        K::phase.set(c, w, PHASE_HELD);
    } else {
        if (fade < FADE_FULL) fade++;
        K::phase.set(c, w, (s8)div_r(c, K::phase.get(c, w) + 1, 64));
    }
    K::fade.set(c, w, fade);
}

void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    u32 n = command_count(c, L);
    s32 alpha = bwin::light_bright(K::fade.get(c, w));
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FIRST_PRIM, .count = n == COUNT_SEVEN ? PARTS_SEVEN : PARTS_SIX,
                                          .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = alpha,
                                          .alpha = 255, .pri = FRAME_PRI, .f4 = L.at(c, L.CmdPanel_F4Parts),
                                          .g4 = L.at(c, L.CmdPanel_G4Parts), .ft4 = L.at(c, L.CmdPanel_FT4Parts),
                                          .gt4 = L.at(c, L.CmdPanel_GT4Parts), .uv = L.at(c, L.CmdPanel_UVTbl),
                                          .kinds = L.at(c, L.CmdPanel_PartKinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // Each command's text part and bar stand off by its slide offset.
    for (u32 i = 0; i < n; i++) {
        s32 s = slide_offset(c, L, K::slide.get(c, w, i));
        PR::pivotX.set(c, prim(c, self, text_prim(i)), (s16)(50 - s));
        u32 bar = prim(c, self, bar_prim(i));
        const s32 xs[4] = {s + 8, s + 112, s + 112, s + 8};
        for (u32 k = 0; k < 4; k++) B3D2DQuad::px.set(c, bar, k, fpu_cvt_s(xs[k]));
    }
    u32 camera = K::camera.get(c, w);
    call(c, self, addr_of::FSF_SetDispArea, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)WIN_H, 0u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_FlagOn, (u32)TEXT_FLAG);
    call(c, self, addr_of::FSF_ChangeCamera, camera);
    u32 texts = L.at(c, L.CmdPanel_TextTbl), fmt = L.at(c, L.CmdPanel_TextFmt);
    for (u32 i = 0; i < n; i++) {
        s32 s = slide_offset(c, L, K::slide.get(c, w, i));
        u32 grey = (u32)(K::enable.get(c, w, i) == 0 ? alpha : div_q(c, alpha, 2));
        call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u);
        call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(s + 8), fpu_cvt_s(1 + ROW_PITCH * (s32)i));
        vcall(c, self, addr_of::FSF_Print, fmt, ld<u32>(c, texts + 4 * i));
    }
    call(c, self, addr_of::FSF_FlagOff, (u32)TEXT_FLAG);
    call(c, self, addr_of::FSF_ChangeCamera, camera);

    // The cursor bar: a triangle wave 0-32-0 over 64 frames.
    s32 p = K::phase.get(c, w), f = p < 32 ? p : 64 - p;
    u32 bar = prim(c, self, FIRST_PRIM), rgb = L.at(c, L.CmdPanel_CursorRGB);
    for (u32 k = 0; k < 3; k++) {
        s32 v = div_q(c, div_q(c, ld<u8>(c, rgb + k) * f, 32) * alpha, 255);
        st<u8>(c, bar + PR::rgba + k, (u8)v);
    }
    s32 cur = K::cursor.get(c, w);
    PR::pivotX.set(c, bar, (s16)(53 - slide_offset(c, L, K::slide.get(c, w, (u32)cur))));
    PR::pivotY.set(c, bar, (s16)(128 - ROW_PITCH * cur));

    // The slide-in advances after the drawing.
    for (u32 i = 0; i < COUNT_SEVEN; i++) {
        s16 v = K::slide.get(c, w, i);
        if (v < SLIDE_DONE) K::slide.set(c, w, i, (s16)(v + 1));
    }
}

}  // namespace

void SUBGAMEN_CmdPanelInit_body(EeCtx* c, const SubMenuLayout& L) {
    st<u8>(c, L.at(c, L.CmdPanel_Count), COUNT_SIX);
    st<u32>(c, handle(c, L), 0);
    st<u8>(c, L.at(c, L.CmdPanel_Shown), 0);
}

void SUBGAMEN_CmdPanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 cursor = arg<s8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_CmdPanelOpen);
    if (u32 w = panel_work(c, L)) {
        K::result.set(c, w, -1);
        K::state.set(c, w, CMDP_ACTIVE);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_CmdPanelTask), K::SIZE, PRIORITY);
    if (task == 0) sys_error2(c, self, L.at(c, L.CmdPanel_ErrorMsg));
    st<u32>(c, handle(c, L), task);
    u32 w = bwin::task_work(c, task);
    K::state.set(c, w, CMDP_BUILD);
    K::suspended.set(c, w, 0);
    K::phase.set(c, w, 0);
    K::fade.set(c, w, FADE_FULL);
    K::result.set(c, w, -1);
    if ((s8)sub_call<s32>(c, self, L, L.Naibu_GetItemKosu, (u32)ZUKAN_ITEM) > 0) {
        st<u8>(c, L.at(c, L.CmdPanel_Count), COUNT_SEVEN);
        K::enable.set(c, w, SBMF_CMD_ZUKAN, 0);
    } else {
        K::enable.set(c, w, SBMF_CMD_ZUKAN, -1);
    }
    K::enable.set(c, w, SBMF_CMD_ITEM, (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_ItemCmdChk));
    K::enable.set(c, w, SBMF_CMD_TECH, (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_TechCmdChk));
    K::enable.set(c, w, SBMF_CMD_SOBI, (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_SobiCmdChk));
    K::enable.set(c, w, SBMF_CMD_CHANGE, (s8)sub_call<s32>(c, self, L, L.SubWinNaibu_ChangeCmdChk));
    K::enable.set(c, w, SBMF_CMD_STATUS, 0);
    K::enable.set(c, w, SBMF_CMD_CONFIG, 0);
    s32 n = command_count(c, L);
    // The cursor comes from the saved cursor memory: one outside the
    // commands would index past the panel's tables and name no state of
    // the top menu, so the panel opens at the first command instead.
    if (cursor < 0 || cursor >= n) cursor = 0;
    K::cursor.set(c, w, (s8)cursor);
    K::camera.set(c, w, CAMERA);
    // The first time after start-up the commands slide in one after the
    // other (command i from n - i); later they stand in place. A slot past
    // the commands stands in place too.
    bool first = ld<u8>(c, L.at(c, L.CmdPanel_Shown)) == 0;
    for (s32 i = 0; i < COUNT_SEVEN; i++)
        K::slide.set(c, w, (u32)i, (s16)(first && i < n ? n - i : SLIDE_DONE));
    st<u8>(c, L.at(c, L.CmdPanel_Shown), 1);
}

// The operations below need an open panel; without one they do nothing.
void SUBGAMEN_CmdPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) K::suspended.set(c, w, 1);
}

void SUBGAMEN_CmdPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) {
        K::result.set(c, w, -1);
        K::state.set(c, w, CMDP_ACTIVE);
        K::suspended.set(c, w, 0);
    }
}

void SUBGAMEN_CmdPanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = panel_work(c, L)) K::state.set(c, w, CMDP_CLOSE);
}

void SUBGAMEN_CmdPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = panel_work(c, L);
    if (!w) return;
    CmdPanelInfo::result.set(c, info, K::result.get(c, w));
    CmdPanelInfo::cursor.set(c, info, K::cursor.get(c, w));
}

void SUBGAMEN_CmdPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, handle(c, L)) == 0 ? 1 : 0);
}

void SUBGAMEN_CmdPanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_CmdPanelReset);
    u32 task = ld<u32>(c, handle(c, L));
    if (!task) return;
    if (K::state.get(c, bwin::task_work(c, task)) != CMDP_BUILD) sub_call(c, self, L, L.SUBGAMEN_CmdPanelDrawDataUnlink);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle(c, L), 0);
}

void SUBGAMEN_CmdPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_CmdPanelDrawDataUnlink);
    for (s32 n = FIRST_PRIM; n <= LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

void SUBGAMEN_CmdPanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_CmdPanelTask);
    u32 w = bwin::task_work(c, task);
    u8 state = K::state.get(c, w);
    if (state == CMDP_BUILD) {
        build(c, self, L);
        K::state.set(c, w, CMDP_ACTIVE);
    } else if (state == CMDP_ACTIVE) {
        input(c, self, L, w);
    }
    if (K::state.get(c, w) == CMDP_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_CmdPanelReset);
        return;
    }
    fade_step(c, w);
    draw(c, self, L, w);
}

SUBMENU_REGISTER(cmd_panel, "the command panel", cmd_panel_funcs);
