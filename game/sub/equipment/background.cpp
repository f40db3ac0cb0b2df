// The sub-menu background: the full-screen picture behind every window of
// the sub-menu, two window parts laid out once on prims 743 and 744 and
// taken away when the background ends.
#include "game/common/window_kit/task_window.h"
#include "game/main/core/sys_error.h"
#include "game/sub/equipment/equip_funcs.h"

using W = SubBGWork;

namespace {

enum : u8 { ST_NEW = 0, ST_DRAWN = 2, ST_CLOSE = 4 };
constexpr u32 PRIORITY = 254, CAMERA = 3;
constexpr s32 FIRST_PRIM = 743, LAST_PRIM = 744, PARTS = 2, SCREEN_W = 512, SCREEN_H = 448, BG_PRI = 128;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.SubBGHandle); }

}  // namespace

void SUBGAMEN_BGInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// Called only while no background exists: it registers a new one.
void SUBGAMEN_BGOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_BGOpen);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_BGTask), W::SIZE, PRIORITY);
    if (task == 0) sys_error2(c, self, L.at(c, L.bg_error));
    st<u32>(c, handle(c, L), task);
    u32 w = taskwin_work(c, handle(c, L));
    W::state.set(c, w, ST_NEW);
    W::camera.set(c, w, (s32)CAMERA);
}

// The callers close only an existing background; without one nothing
// is written.
void SUBGAMEN_BGClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = taskwin_work(c, handle(c, L))) W::state.set(c, w, ST_CLOSE);
}

void SUBGAMEN_BGIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_BGReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_BGReset);
    u32 w = taskwin_work(c, handle(c, L));
    if (w == 0) return;
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_BGDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_BGTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_BGTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    u8 state = W::state.get(c, w);
    if (state == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_BGReset);
        return;
    }
    if (state != ST_NEW) return;  // drawn once: the prims keep what they were given
    u32 kinds = L.at(c, L.bg_kinds), uv = L.at(c, L.bg_uv), f4 = L.at(c, L.bg_f4), gt4 = L.at(c, L.bg_gt4);
    {
        GuestFrame f(c, WINDrawInfo::SIZE);
        win_fill_draw_info(c, f.addr(), {.layer = W::camera.get(c, w), .first = FIRST_PRIM, .w = SCREEN_W,
                                         .h = SCREEN_H, .count = PARTS, .kinds = kinds, .uv = uv, .f4 = f4,
                                         .gt4 = gt4});
        sub_call(c, self, L, L.draw_init, f.addr());
    }
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FIRST_PRIM, .count = PARTS, .x = 0, .y = 0, .w = SCREEN_W,
                                          .h = SCREEN_H, .bright = 255, .alpha = 255, .pri = BG_PRI, .f4 = f4,
                                          .gt4 = gt4, .uv = uv, .kinds = kinds});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    W::state.set(c, w, ST_DRAWN);
}

void SUBGAMEN_BGDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_BGDrawDataUnlink), FIRST_PRIM, LAST_PRIM);
}

SUBMENU_REGISTER(background, "the sub-menu background", background_funcs);
