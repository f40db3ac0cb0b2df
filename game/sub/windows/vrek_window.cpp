// The VREK display window: one party member's unit model on the status
// screen, turned about its vertical axis. The window draws no model itself:
// it drives the unit-model viewer of the map module under the sub-menu,
// whose camera renders into a full-screen render target the window makes,
// and it draws a full-screen frame of five flat quads on that camera.
#include <bit>

#include "game/common/window_kit/task_window.h"
#include "game/main/core/sys_error.h"
#include "game/sub/windows/windows_funcs.h"

using W = VREKWinWork;
using PR = ::B3D2DPrim;

namespace {

enum : u8 { ST_NEW = 0, ST_LOAD = 1, ST_LOADING = 2, ST_SHOWN = 3, ST_CLOSE = 6 };
constexpr u32 STATES = 7;  // the state table's words, states 0-6
constexpr s32 FIRST_PRIM = 1444, LAST_PRIM = 1448, PARTS = 5, SCREEN_W = 512, SCREEN_H = 448, FRAME_PRI = 148;
constexpr u32 TEX_OFFSET = 82;  // the render target's slot above the sub-menu's base slot
constexpr u32 VIEWER_CAMERAS = 1, VIEWER_SLOT = 2;
constexpr float VIEW_ASPECT = 0.75f;
constexpr u32 START_POS[3] = {0x40942474u, 0xC0AC1D15u, 0x41E3A787u};  // 4.62945, -5.37855, 28.4568
constexpr u32 START_TURN = 0xC0437A15u;                                 // -175 degrees
constexpr u32 PI = 0x40490FDBu, TWO_PI = 0x40C90FDBu;
constexpr float TURN_UNIT = 0.03125f, HALF_TURN_DEG = 180.0f;

float f32_of(u32 bits) { return std::bit_cast<float>(bits); }

u32 task_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.vrek_task); }
u32 window_work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, task_word(c, L)); }
u32 render_slot(EeCtx* c, const SubMenuLayout& L) { return ld<u32>(c, L.at(c, L.SubMenuTexBase)) + TEX_OFFSET; }
u32 viewer(EeCtx* c, const SubMenuLayout& L, const Off& jal) { return L.call_target(c, jal); }

// The viewer's model id of a unit: 1025 + u for a character, 1049 - u for a
// negative unit (so -1 is 1050), taken in 16 bits.
s32 model_id(s32 unit) { return (s16)(u16)(unit >= 0 ? 1025 + unit : 1049 - unit); }

void load_model(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    for (u32 i = 0; i < 3; i++) W::pos.set(c, w, i, f32_of(START_POS[i]));
    W::rot.set(c, w, 0, 0.0f);
    W::rot.set(c, w, 1, f32_of(START_TURN));
    W::rot.set(c, w, 2, 0.0f);
    s32 slot = call<s32>(c, self, viewer(c, L, L.openVrekModel_jal), VIEWER_SLOT, model_id(W::unit.get(c, w)),
                         (s32)(s16)W::camera.get(c, w));
    W::model.set(c, w, slot);
    // Without a viewer slot there is no model to place or wait for.
    if (slot != -1) call(c, self, viewer(c, L, L.setVrekModel_jal), slot, w + W::pos.off, w + W::rot.off);
    W::state.set(c, w, ST_LOADING);
}

void wait_model(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 slot = W::model.get(c, w);
    if (slot == -1 || call<s32>(c, self, viewer(c, L, L.waitVrekModel_jal), slot) == 1) W::state.set(c, w, ST_SHOWN);
}

// The turn input is a speed in 1/32 degree a frame; the angle stays within
// -pi to pi.
void turn_model(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s16 g = ld<s16>(c, L.at(c, L.SubMenuTurnInput));
    if (g != 0) {
        float a = fpu_div(fpu_mul(fpu_mul(fpu_cvt_s(g), TURN_UNIT), f32_of(PI)), HALF_TURN_DEG);
        float angle = fpu_add(W::rot.get(c, w, 1), a);
        if (angle < -f32_of(PI)) angle = fpu_add(angle, f32_of(TWO_PI));
        if (angle > f32_of(PI)) angle = fpu_sub(angle, f32_of(TWO_PI));
        W::rot.set(c, w, 1, angle);
    }
    s32 slot = W::model.get(c, w);
    if (slot != -1) call(c, self, viewer(c, L, L.setVrekModel_jal), slot, w + W::pos.off, w + W::rot.off);
}

void build(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    sub_call(c, self, L, L.SUBGAMEN_VREKWinDrawInit);
    s32 tex = call<s32>(c, self, L.call_target(c, L.make_sub_raster_jal), 0, 0, SCREEN_W, SCREEN_H,
                        render_slot(c, L));
    W::texture.set(c, w, tex);
    if (tex == -1) sys_error2(c, self, L.at(c, L.vrek_raster_error));
    W::state.set(c, w, ST_LOAD);
}

// The work of the state the table names for it; false when the word is no
// label of this task and the run went on elsewhere.
bool state_work(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    u32 state = W::state.get(c, w);
    if (state >= STATES) return true;
    u32 to = jump_word(c, L.at(c, L.vrek_state_table), state);
    if (to == L.label(c, L.vrek_state_build)) {
        build(c, self, L, w);
        load_model(c, self, L, w);
    } else if (to == L.label(c, L.vrek_state_load)) {
        load_model(c, self, L, w);
    } else if (to == L.label(c, L.vrek_state_wait)) {
        wait_model(c, self, L, w);
    } else if (to == L.label(c, L.vrek_state_shown)) {
        turn_model(c, self, L, w);
    } else if (to != L.label(c, L.vrek_state_common)) {
        jump(c, to);
        return false;
    }
    return true;
}

void draw_frame(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 b = taskwin_fade(c, TW_VREK, w);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = FIRST_PRIM, .count = PARTS, .x = 0, .y = 0, .w = SCREEN_W,
                                          .h = SCREEN_H, .bright = b, .alpha = 255, .pri = FRAME_PRI,
                                          .f4 = L.at(c, L.vrek_f4), .kinds = L.at(c, L.vrek_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // The frame's first part lies in front of the model.
    PR::z.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FIRST_PRIM), 0.0f);
}

}  // namespace

void SUBGAMEN_VREKWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, task_word(c, L)); }

void SUBGAMEN_VREKWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_VREKWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_VREK, task_word(c, L), L.at(c, L.SUBGAMEN_VREKWinTask), &fresh);
    if (!fresh) return;
    W::unit.set(c, w, unit);
    W::texture.set(c, w, -1);
    W::model.set(c, w, -1);
    s32 camera = call<s32>(c, self, viewer(c, L, L.initVrekModel_jal), VIEWER_CAMERAS,
                           (s32)(s16)render_slot(c, L), VIEW_ASPECT);
    W::camera.set(c, w, camera);
}

// Another unit: loaded again from state 1 (also from the closing state,
// which keeps the window), the model in the viewer released at once.
void SUBGAMEN_VREKWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_VREKWinChangeChara);
    u32 w = window_work(c, L);
    if (!w) return;
    W::unit.set(c, w, unit);
    if (W::state.get(c, w) != ST_NEW) W::state.set(c, w, ST_LOAD);
    s32 slot = W::model.get(c, w);
    if (slot != -1) {
        call(c, self, viewer(c, L, L.closeVrekModel_jal), slot);
        W::model.set(c, w, -1);
    }
}

void SUBGAMEN_VREKWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_VREK, task_word(c, L), true);
}
void SUBGAMEN_VREKWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_VREK, task_word(c, L), false);
}
void SUBGAMEN_VREKWinClose_body(EeCtx* c, const SubMenuLayout& L) { taskwin_close(c, TW_VREK, task_word(c, L)); }
void SUBGAMEN_VREKWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, task_word(c, L))); }

void SUBGAMEN_VREKWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_VREKWinReset), word = task_word(c, L);
    u32 w = taskwin_work(c, word);
    if (!w) return;
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_VREKWinDrawDataUnlink);
    s32 tex = W::texture.get(c, w);
    if (tex != -1) {
        call(c, self, addr_of::B3D_DelTexture, tex);
        W::texture.set(c, w, -1);
    }
    taskwin_delete(c, self, word);
    call(c, self, viewer(c, L, L.endVrekModel_jal));
}

void SUBGAMEN_VREKWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_VREKWinDrawDataUnlink), FIRST_PRIM, LAST_PRIM);
}

void SUBGAMEN_VREKWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_VREKWinDrawInit);
    u32 w = window_work(c, L);
    if (!w) return;
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = W::camera.get(c, w), .first = FIRST_PRIM, .w = SCREEN_W, .h = SCREEN_H,
                                     .count = PARTS, .kinds = L.at(c, L.vrek_kinds), .f4 = L.at(c, L.vrek_f4)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

// 0 while a model is loading: a caller that waits for it changes the unit
// afterwards.
void SUBGAMEN_IsChangeVREK_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = window_work(c, L);
    ret(c, w != 0 && W::state.get(c, w) == ST_LOADING ? 0 : 1);
}

void SUBGAMEN_VREKWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_VREKWinTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    if (!state_work(c, self, L, w)) return;
    if (W::state.get(c, w) == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_VREKWinReset);
        return;
    }
    draw_frame(c, self, L, w);
}

SUBMENU_REGISTER(vrek_window, "the VREK display window", vrek_window_funcs);
