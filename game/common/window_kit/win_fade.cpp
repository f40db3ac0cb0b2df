// The window-layer fade: one screen-sized flat quad on a camera of its own
// that draws onto the displayed picture, its alpha moved frame by frame by
// a task between fully covering and clear.
#include "game/common/window_kit/win_common.h"

#include "game/main/b3d/b3d.h"

using PR = ::B3D2DPrim;
using CAM = ::B3DCamera;
using FW = FADEWork;

namespace {

u32 handle(EeCtx* c, const WinLayout& L) { return ld<u32>(c, L.at(c, L.fade_handle)); }
u32 work(EeCtx* c, u32 task) { return ::SYS_TaskRec::work.get(c, task); }

// The fade window: one flat quad of the fade's part over the whole screen.
void fade_param(EeCtx* c, const WinLayout& L, u32 p, s32 prim, s32 alpha) {
    win_fill_draw_param(c, p, {.first = prim, .count = 1, .w = FADE_W, .h = FADE_H, .bright = 255, .alpha = alpha,
                               .pri = 255, .f4 = L.at(c, L.fade_part), .kinds = L.at(c, L.fade_kinds)});
}

// A start while a fade exists releases that fade first, so that its task,
// camera, texture and prim are not lost.
void start(EeCtx* c, const WinLayout& L, const Off& row, const Off& task, s32 alpha) {
    s32 d = arg<s32>(c, 0);
    u32 self = L.at(c, row);
    if (handle(c, L) != 0) call(c, self, L.at(c, L.fade_release));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, task), FADE_WORK_SIZE, FADE_PRIORITY);
    st<u32>(c, L.at(c, L.fade_handle), rec);
    call(c, self, L.at(c, L.fade_setup), FADE_PRIM, FADE_CAMERA, FADE_TEXTURE, alpha, d);
}

// A duration of 1 shows the end value at once instead of dividing by zero.
void task(EeCtx* c, const WinLayout& L, const Off& row, bool in) {
    u32 rec = arg(c, 0), self = L.at(c, row);
    u32 w = work(c, rec);
    s32 n = FW::prim.get(c, w);
    {
        GuestFrame gf(c, WINDrawParam::SIZE);
        fade_param(c, L, gf.addr(), n, 0);
        call(c, self, L.at(c, L.win_draw), gf.addr());
    }
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    PR::z.set(c, prim, 65535.0f);
    s32 cnt = (s16)FW::count.get(c, w), d = FW::duration.get(c, w);
    u8 end_alpha = in ? 0 : 255;
    if (cnt >= d) {
        st<u8>(c, prim + PR::rgba + 3, end_alpha);
        FW::end.set(c, w, 1);
        return;
    }
    s32 den = sub32(d, 1);
    if (den == 0) st<u8>(c, prim + PR::rgba + 3, end_alpha);
    else {
        s32 q = div_q(c, mul32(cnt, 255), den);
        st<u8>(c, prim + PR::rgba + 3, (u8)(in ? 255 - q : q));
    }
    if (FW::run.get(c, w) != 0) FW::count.set(c, w, (u16)(FW::count.get(c, w) + 1));
}

}  // namespace

void FADEIN_Start_body(EeCtx* c, const WinLayout& L) { start(c, L, L.fadein_start, L.fadein_task, 255); }
void FADEOUT_Start_body(EeCtx* c, const WinLayout& L) { start(c, L, L.fadeout_start, L.fadeout_task, 0); }

// Without a fade there is no work area to write: nothing happens.
void FADE_SetFlag_body(EeCtx* c, const WinLayout& L) {
    s32 v = arg<s32>(c, 0);
    if (u32 h = handle(c, L)) FW::run.set(c, work(c, h), v);
}

void FADEIN_IsEnd_body(EeCtx* c, const WinLayout& L) {
    u32 h = handle(c, L);
    ret(c, h ? FW::end.get(c, work(c, h)) : 1);
}
void FADEOUT_IsEnd_body(EeCtx* c, const WinLayout& L) {
    u32 h = handle(c, L);
    ret(c, h ? FW::end.get(c, work(c, h)) : 1);
}

void FADE_Reset_body(EeCtx* c, const WinLayout& L) { call(c, L.at(c, L.fade_reset), L.at(c, L.fade_release)); }

void FADE_Release_body(EeCtx* c, const WinLayout& L) {
    u32 self = L.at(c, L.fade_release), h = handle(c, L);
    if (h == 0) return;
    u32 w = work(c, h);
    call(c, self, addr_of::B3D_DelTexture, FW::texture.get(c, w));
    call(c, self, main_calls.B3D_DelCamera, FW::camera.get(c, w));
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)FW::prim.get(c, w));
    call(c, self, addr_of::SYS_DelTask, h);
    st<u32>(c, L.at(c, L.fade_handle), 0u);
}

// A camera that cannot be made (a negative slot, or a slot without a
// record) gets no writes through its record.
void FADE_Setup_body(EeCtx* c, const WinLayout& L) {
    s32 prim = arg<s32>(c, 0), cam = arg<s32>(c, 1), tex = arg<s32>(c, 2), alpha = arg<s32>(c, 3), d = arg<s32>(c, 4);
    u32 self = L.at(c, L.fade_setup);
    u32 w = work(c, handle(c, L));
    FW::run.set(c, w, 1);
    FW::prim.set(c, w, (u16)prim);
    FW::count.set(c, w, 0);
    FW::end.set(c, w, 0);
    FW::duration.set(c, w, d);
    FW::camera.set(c, w, call<s32>(c, self, main_calls.B3D_CreateCamera, cam));
    FW::texture.set(c, w, call<s32>(c, self, L.call_target(c, L.make_sub_raster_jal), 0, 0, FADE_W, FADE_H, tex));
    s32 made = FW::camera.get(c, w);
    u32 rec = made >= 0 ? call<u32>(c, self, addr_of::B3D_GetCamera, made) : 0;
    if (rec != 0) {
        for (u32 i = 0; i < 3; i++) CAM::clearColor.set(c, rec, i, 0);
        CAM::flags.set(c, rec, 3);
        CAM::targetTexture.set(c, rec, (s16)FW::texture.get(c, w));
    }
    {
        GuestFrame gf(c, WINDrawInfo::SIZE);
        u32 info = gf.addr();
        win_fill_draw_info(c, info, {.layer = cam, .first = prim, .w = FADE_W, .h = FADE_H, .count = 1,
                                     .kinds = L.at(c, L.fade_kinds), .f4 = L.at(c, L.fade_part)});
        call(c, self, L.at(c, L.draw_init), info);
    }
    GuestFrame gf(c, WINDrawParam::SIZE);
    fade_param(c, L, gf.addr(), prim, alpha);
    call(c, self, L.at(c, L.win_draw), gf.addr());
}

void FADEIN_Task_body(EeCtx* c, const WinLayout& L) { task(c, L, L.fadein_task, true); }
void FADEOUT_Task_body(EeCtx* c, const WinLayout& L) { task(c, L, L.fadeout_task, false); }
