// The play-time and money panel: the small framed panel at the lower left
// of the sub-menu's screen with the hours and minutes played, the party's
// money and a label, drawn every frame while it exists.
#include "game/common/window_kit/task_window.h"
#include "game/main/core/sys_error.h"
#include "game/sub/equipment/equip_funcs.h"

using W = TimePanelWork;
using PR = ::B3D2DPrim;

namespace {

enum : u8 { ST_NEW = 0, ST_RUNNING = 2, ST_CLOSE = 4 };
constexpr u32 PRIORITY = 0, CAMERA = 3;
constexpr s32 FIRST_PRIM = 760, LAST_PRIM = 777, PARTS = 18;
constexpr s32 PANEL_X = 8, PANEL_Y = 370, PANEL_W = 104, PANEL_H = 66, PANEL_PRI = 138, TEXT_PRI = 143;
constexpr s32 HOUR_TENS = 765, HOUR_UNITS = 766, SEPARATOR = 767, MIN_TENS = 768, MIN_UNITS = 769;
constexpr s32 MONEY_PRIM = 770, MONEY_DIGITS = 7;
// The panel's fields hold two digits of hours and seven of money, and its
// digit pictures are 0-9 only: a longer time or a larger sum shows the
// field's greatest value (the stored bytes are not changed).
constexpr u32 MAX_HOURS = 99, MAX_MINUTES = 59;
constexpr s32 MAX_MONEY = 9999999;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.TimePanelHandle); }

// The picture of digit d (0-9) on a prim: texture rectangle entry d + 1.
void show_digit(EeCtx* c, u32 self, const SubMenuLayout& L, s32 n, u32 d) {
    u32 e = L.at(c, L.time_uv) + WINUVRect::SIZE * (d + 1);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    s32 tex = WINUVRect::tex.get(c, e);
    PR::texture.set(c, prim, (s16)ld<u16>(c, L.at(c, L.tex_table) + 4 * (u32)tex));
    PR::u.set(c, prim, WINUVRect::u.get(c, e));
    PR::v.set(c, prim, WINUVRect::v.get(c, e));
    PR::w.set(c, prim, WINUVRect::w.get(c, e));
    PR::h.set(c, prim, WINUVRect::h.get(c, e));
}
void show(EeCtx* c, u32 self, s32 n, bool on) { prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n), on); }

void draw_time(EeCtx* c, u32 self, const SubMenuLayout& L) {
    u32 h = GlbPlayHour.get(c), m = GlbPlayMin.get(c);
    if (h > MAX_HOURS) h = MAX_HOURS, m = MAX_MINUTES;
    if (m > MAX_MINUTES) m = MAX_MINUTES;
    show_digit(c, self, L, HOUR_TENS, h / 10);
    if (h / 10 == 0) show(c, self, HOUR_TENS, false);
    show_digit(c, self, L, HOUR_UNITS, h % 10);
    show_digit(c, self, L, MIN_TENS, m / 10);
    show_digit(c, self, L, MIN_UNITS, m % 10);
    show(c, self, SEPARATOR, true);
}

void draw_label(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    call(c, self, addr_of::FSF_SetDispArea, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 9.0f, 45.0f);
    call(c, self, addr_of::FSF_SetFontColor, 0u, 172u, 100u, 255u);
    call(c, self, addr_of::FSF_Print, L.at(c, L.time_label));
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_TimePanelInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// A panel that exists is only brought back to running, which takes back a
// close request its task has not seen yet.
void SUBGAMEN_TimePanelOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_TimePanelOpen);
    if (u32 w = taskwin_work(c, handle(c, L))) {
        W::state.set(c, w, ST_RUNNING);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_TimePanelTask), W::SIZE, PRIORITY);
    if (task == 0) sys_error2(c, self, L.at(c, L.time_error));
    st<u32>(c, handle(c, L), task);
    u32 w = taskwin_work(c, handle(c, L));
    W::camera.set(c, w, (s32)CAMERA);
    W::fade.set(c, w, (s8)TASKWIN_FADE_FULL);
    W::state.set(c, w, ST_NEW);
    W::suspend.set(c, w, 0);
    W::spare.set(c, w, 0);
}

// The suspend flag changes nothing the panel shows. Without a panel the
// operations below write nothing.
void SUBGAMEN_TimePanelSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = taskwin_work(c, handle(c, L))) W::suspend.set(c, w, 1);
}
void SUBGAMEN_TimePanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = taskwin_work(c, handle(c, L))) W::suspend.set(c, w, 0);
}
void SUBGAMEN_TimePanelClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = taskwin_work(c, handle(c, L))) W::state.set(c, w, ST_CLOSE);
}

void SUBGAMEN_TimePanelIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_TimePanelReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_TimePanelReset);
    u32 w = taskwin_work(c, handle(c, L));
    if (w == 0) return;
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_TimePanelDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_TimePanelTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_TimePanelTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    u8 state = W::state.get(c, w);
    if (state == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_TimePanelReset);
        return;
    }
    u32 kinds = L.at(c, L.time_kinds), uv = L.at(c, L.time_uv), f4 = L.at(c, L.time_f4),
        ft4 = L.at(c, L.time_ft4), gt4 = L.at(c, L.time_gt4);
    if (state == ST_NEW) {
        GuestFrame f(c, WINDrawInfo::SIZE);
        win_fill_draw_info(c, f.addr(), {.layer = W::camera.get(c, w), .first = FIRST_PRIM, .w = PANEL_W,
                                         .h = PANEL_H, .count = PARTS, .kinds = kinds, .uv = uv, .f4 = f4,
                                         .ft4 = ft4, .gt4 = gt4});
        sub_call(c, self, L, L.draw_init, f.addr());
        W::state.set(c, w, ST_RUNNING);
    }
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FIRST_PRIM, .count = PARTS, .x = PANEL_X, .y = PANEL_Y,
                                          .w = PANEL_W, .h = PANEL_H, .bright = 255, .alpha = 255,
                                          .pri = PANEL_PRI, .f4 = f4, .ft4 = ft4, .gt4 = gt4, .uv = uv,
                                          .kinds = kinds});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    draw_time(c, self, L);
    s32 money = GlbMoney.get(c);
    if (money < 0) money = 0;
    if (money > MAX_MONEY) money = MAX_MONEY;
    sub_call(c, self, L, L.set_digits, uv + WINUVRect::SIZE, MONEY_PRIM, money, MONEY_DIGITS);
    draw_label(c, self, L, w);
}

void SUBGAMEN_TimePanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_TimePanelDrawDataUnlink), FIRST_PRIM, LAST_PRIM);
}

SUBMENU_REGISTER(time_panel, "the play-time and money panel", time_panel_funcs);
