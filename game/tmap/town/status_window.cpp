// The town status window: the status screen of one unit, made of the
// sub-menu image's panels. Page 0 shows the unit's information, its
// equipment, its modification levels and the pilot (a character's unit)
// or the turning unit (a stock unit); page 1 the turning unit, the unit's
// information and its parts. The window's own task reads the pad, turns
// the pages by closing the old page's panels and opening the new page's,
// switches the parts panel's parameter display and reports a cancel; the
// panels draw themselves.
#include "game/tmap/town/status_window.h"

#include "game/tmap/lists/town_window.h"

namespace {
namespace TW = town_window;
using W = TMENU_StatusWinWork;

constexpr u32 PRIORITY = 255;
constexpr u8 OPENED = 0, ACTIVE = 1, CANCELLED = 2, CLOSING = 4;
constexpr s32 NO_RESULT = -1, RESULT_CANCEL = 2;
// Where the sub-menu image places the panels.
constexpr u32 PANEL_X = 257, INFO_Y = 56, KAIZO_Y = 349, PARTS_Y = 177;
constexpr u32 PARAM_VALUES = 7;

u32 cell(EeCtx* c, const TownLayout& L) { return L.at(c, L.TMENU_StatusWin_TaskRec); }
u32 work(EeCtx* c, const TownLayout& L) { return TW::task_work(c, ld<u32>(c, cell(c, L))); }
bool stock(s32 unit) { return unit < 0; }

// Calls a panel through the caller's call word.
template <class... A>
void panel(EeCtx* c, u32 self, const TownLayout& L, const Off& jal, A... args) {
    call(c, self, L.call_target(c, jal), args...);
}

// The unit's seven parameters, queried by character or stock index, handed
// to the information panel as 16-bit values with the fifth and sixth
// swapped.
void show_params(EeCtx* c, u32 self, const TownLayout& L, const Off& query_jal, const Off& show_jal, s32 unit) {
    GuestFrame f(c, 4 * PARAM_VALUES);
    u32 rec = f.addr(0);
    u32 index = stock(unit) ? (u32)(u16)~unit : (u32)unit;
    call(c, self, L.call_target(c, query_jal), index, rec, stock(unit) ? 1u : 0u);
    auto v = [&](u32 k) { return (s32)(s16)ld<u32>(c, rec + 4 * k); };
    call(c, self, L.call_target(c, show_jal), v(0), v(1), v(2), v(3), v(5), v(4), v(6));
}

void TMENU_StatusWinInit_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinInit);
    st<u32>(c, cell(c, L), 0);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_VREKInfoWinInit_jal);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_PilotInfoWinInit_jal);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_VREKWinInit_jal);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_SobiInfoWinInit_jal);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_KaizoLvInfoWinInit_jal);
    panel(c, self, L, L.TMENU_StatusWinInit_SUBGAMEN_PartsInfoWinInit_jal);
}

// (unit): opens page 0 of the unit's status; the task record, or -1 when
// the window is open already (it is then marked cancelled, nothing opens).
void TMENU_StatusWinOpen_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinOpen);
    s32 n = arg<s32>(c, 0);
    if (u32 w = work(c, L)) {
        W::result.set(c, w, NO_RESULT);
        W::state.set(c, w, CANCELLED);
        return ret(c, -1);
    }
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.TMENU_StatusWinTask), W::SIZE, PRIORITY);
    st<u32>(c, cell(c, L), rec);
    u32 w = TW::task_work(c, rec);
    if (!stock(n)) W::chara.set(c, w, (u8)n);
    panel(c, self, L, L.TMENU_StatusWinOpen_SUBGAMEN_VREKInfoWinOpen_jal, n, PANEL_X, INFO_Y, 0u);
    if (stock(n))
        panel(c, self, L, L.TMENU_StatusWinOpen_SUBGAMEN_VREKWinOpen_jal, n);
    else
        panel(c, self, L, L.TMENU_StatusWinOpen_SUBGAMEN_PilotInfoWinOpen_jal, (u32)W::chara.get(c, w));
    show_params(c, self, L, L.TMENU_StatusWinOpen_ComonNaibu_GetVrekParam_jal,
                L.TMENU_StatusWinOpen_SUBGAMEN_VREKInfoWinSetDispVal_jal, n);
    panel(c, self, L, L.TMENU_StatusWinOpen_SUBGAMEN_SobiInfoWinOpen_jal, n);
    panel(c, self, L, L.TMENU_StatusWinOpen_SUBGAMEN_KaizoLvInfoWinOpen_jal, n, PANEL_X, KAIZO_Y);
    W::result.set(c, w, NO_RESULT);
    W::unit.set(c, w, n);
    W::state.set(c, w, OPENED);
    W::page.set(c, w, 0);
    W::paramDisp.set(c, w, 0);
    ret(c, rec);
}

// Turns the page: circle cancels; cross, or left or right with repeat,
// turns; triangle on page 1 switches the parts panel's parameters.
void take_input(EeCtx* c, u32 self, const TownLayout& L, u32 w) {
    u16 trg = TW::pad_trigger(c), rep = TW::pad_repeat(c);
    u8 page = W::page.get(c, w);
    if (trg & TW::PAD_CIRCLE) {
        TW::sound(c, self, TW::SND_CANCEL);
        W::state.set(c, w, CANCELLED);
        W::result.set(c, w, RESULT_CANCEL);
    } else if ((trg & TW::PAD_CROSS) || (rep & (TW::PAD_LEFT | TW::PAD_RIGHT))) {
        call(c, self, L.at(c, L.TMENU_StatusWinChangePage), (u32)page, 1u - page);
        TW::sound(c, self, TW::SND_DECIDE);
        W::page.set(c, w, (u8)(1 - page));
    } else if ((trg & TW::PAD_TRIANGLE) && page == 1) {
        TW::sound(c, self, TW::SND_DECIDE);
        W::paramDisp.set(c, w, (u8)(1 - W::paramDisp.get(c, w)));
        panel(c, self, L, L.TMENU_StatusWinTask_SUBGAMEN_PartsInfoWinParamDispON_OFF_jal,
              (u32)W::paramDisp.get(c, w));
    }
}

void TMENU_StatusWinTask_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinTask);
    u32 w = TW::task_work(c, arg<u32>(c, 0));
    u8 state = W::state.get(c, w);
    if (state == ACTIVE) {
        // While the sub-menu's fade runs the pad is not read.
        if (call<s32>(c, self, L.call_target(c, L.TMENU_StatusWinTask_FADEIN_IsEnd_jal)) != 0)
            take_input(c, self, L, w);
    } else if (state == OPENED) {
        W::state.set(c, w, ACTIVE);
    }
    if (W::state.get(c, w) == CLOSING) call(c, self, L.at(c, L.TMENU_StatusWinReset));
}

// (old, new): closes the old page's panels and opens the new page's; the
// unit's information, and a stock unit's turning unit, stay.
void TMENU_StatusWinChangePage_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinChangePage);
    u32 old_page = arg<u32>(c, 0), new_page = arg<u32>(c, 1);
    u32 w = work(c, L);
    if (w == 0) return;
    s32 n = W::unit.get(c, w);
    if (old_page == 0) {
        if (!stock(n)) panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_PilotInfoWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_SobiInfoWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_KaizoLvInfoWinClose_jal);
    } else if (old_page == 1) {
        if (!stock(n)) panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_VREKWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinClose_jal);
    }
    if (new_page == 1) {
        if (!stock(n)) panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_VREKWinOpen_jal, n);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinOpen_jal, n, PANEL_X, PARTS_Y, 0u);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinParamDispON_OFF_jal,
              (u32)W::paramDisp.get(c, w));
    } else if (new_page == 0) {
        if (!stock(n))
            panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_PilotInfoWinOpen_jal, (u32)W::chara.get(c, w));
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_SobiInfoWinOpen_jal, n);
        panel(c, self, L, L.TMENU_StatusWinChangePage_SUBGAMEN_KaizoLvInfoWinOpen_jal, n, PANEL_X, KAIZO_Y);
    }
}

// (unit): shows another unit on the same page; the same unit changes
// nothing.
void TMENU_StatusWinChangeChara_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinChangeChara);
    s32 n = arg<s32>(c, 0);
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    s32 was = W::unit.get(c, w);
    if (n == was) return;
    if (!stock(n)) W::chara.set(c, w, (u8)n);
    u8 page = W::page.get(c, w);
    if (page == 0 && stock(was) && !stock(n)) {
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinOpen_jal, (u32)W::chara.get(c, w));
    } else if (page == 0 && !stock(was) && stock(n)) {
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinOpen_jal, n);
    }
    W::unit.set(c, w, n);
    if (page == 0 && !stock(n))
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinChangeChara_jal, (u32)W::chara.get(c, w));
    else
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinChangeChara_jal, n);
    panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_VREKInfoWinChangeChara_jal, n);
    if (page == 0) {
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_SobiInfoWinChangeChara_jal, n);
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_KaizoLvInfoWinChangeChara_jal, n);
    } else {
        panel(c, self, L, L.TMENU_StatusWinChangeChara_SUBGAMEN_PartsInfoWinChangeChara_jal, n);
    }
    show_params(c, self, L, L.TMENU_StatusWinChangeChara_ComonNaibu_GetVrekParam_jal,
                L.TMENU_StatusWinChangeChara_SUBGAMEN_VREKInfoWinSetDispVal_jal, n);
}

// (address of two words): the result and the page; the page.
void TMENU_StatusWinGetInfo_body(EeCtx* c, const TownLayout& L) {
    u32 out = arg<u32>(c, 0);
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    st<s32>(c, out, W::result.get(c, w));
    st<s32>(c, out + 4, (s32)W::page.get(c, w));
    ret(c, (s32)W::page.get(c, w));
}

void TMENU_StatusWinIsEnd_body(EeCtx* c, const TownLayout& L) { ret(c, ld<u32>(c, cell(c, L)) == 0 ? 1 : 0); }

// Asks the page's panels to end; the task tears everything down on its
// next run.
void TMENU_StatusWinClose_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinClose);
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    W::state.set(c, w, CLOSING);
    u8 page = W::page.get(c, w);
    if (page == 0 && !stock(W::unit.get(c, w)))
        panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_PilotInfoWinClose_jal);
    else
        panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_VREKWinClose_jal);
    panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_VREKInfoWinClose_jal);
    if (page == 0) {
        panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_SobiInfoWinClose_jal);
        panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_KaizoLvInfoWinClose_jal);
    } else {
        panel(c, self, L, L.TMENU_StatusWinClose_SUBGAMEN_PartsInfoWinClose_jal);
    }
}

// Deletes every panel's task and the window's at once.
void TMENU_StatusWinReset_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TMENU_StatusWinReset);
    u32 rec = ld<u32>(c, cell(c, L));
    if (rec == 0) return;
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_VREKInfoWinReset_jal);
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_PilotInfoWinReset_jal);
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_VREKWinReset_jal);
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_SobiInfoWinReset_jal);
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_KaizoLvInfoWinReset_jal);
    panel(c, self, L, L.TMENU_StatusWinReset_SUBGAMEN_PartsInfoWinReset_jal);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, cell(c, L), 0);
}

template <const TownLayout& L>
constexpr LayoutFunc status_window_funcs[] = {
    {&L.TMENU_StatusWinInit, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinInit_body>},
    {&L.TMENU_StatusWinOpen, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinOpen_body>},
    {&L.TMENU_StatusWinTask, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinTask_body>},
    {&L.TMENU_StatusWinChangeChara, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinChangeChara_body>},
    {&L.TMENU_StatusWinChangePage, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinChangePage_body>},
    {&L.TMENU_StatusWinGetInfo, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinGetInfo_body>},
    {&L.TMENU_StatusWinIsEnd, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinIsEnd_body>},
    {&L.TMENU_StatusWinClose, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinClose_body>},
    {&L.TMENU_StatusWinReset, SIZE_UNKNOWN, layout_entry<L, TMENU_StatusWinReset_body>},
};
}  // namespace

TOWN_REGISTER(status_window, "the town status window", status_window_funcs);
