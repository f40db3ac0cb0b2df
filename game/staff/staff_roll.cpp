// The staff roll: one task that scrolls a column of 256x256 credit images
// up the left half of the screen while still pictures cross-fade on the
// right, with the credits music; two loader tasks bring the next image of
// each series into FIFO memory ahead of need, and a third task fades the
// picture to black at the end. On leaving it hands the game back to the
// top-level task through the global game data: map 228, next step 3.
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/staff/staff_funcs.h"

using namespace staff_roll;
using W = StaffrollWork;
using LW = StaffLoadWork;
using BW = StaffBlackFadeWork;
using P = ::B3D2DPrim;
using Q = ::B3D2DQuad;

namespace {

constexpr u16 QUAD_FLAGS = 0x4E89, SPRITE_FLAGS = 0x0F81;
constexpr u8 DRAW_MODE = 3, MODE_BYTE = 1;
constexpr u8 SCROLL_PRIORITY = 10, STILL_PRIORITY = 5, BLACK_PRIORITY = 255;
constexpr u16 TASK_PRIORITY = 255;
constexpr s32 LEVEL_STEP = 10, LEVEL_MAX = 255;
constexpr float IMAGE = 256.0f, ENTRY_Y = 512.0f, SCROLL_STEP = 2.0f;
constexpr s32 SCROLL_LAST = SCROLL_IMAGES - 1, STILL_LAST = STILL_IMAGES - 1;
constexpr s32 ROLL_SCROLL_END = 4540, ROLL_FADE_END = 4590, ROLL_END = 4890, CROSS_FADE_EVERY = 111;
constexpr s32 LEAVE_FRAMES = 6;
constexpr s32 READ_INTO_FIFO = 4;
// The camera's view: the tangent of its half angle, the screen's 4:3.
constexpr double HALF_VIEW = 0.4750088224411011;
constexpr float ASPECT = 1.3333334f;

u32 handle(EeCtx* c, const StaffLayout& L, const Off& row) { return ld<u32>(c, L.at(c, row)); }
u32 work_of(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }
u32 prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

// Raises a level by one step, held at full; lowers it, held at 0.
s32 level_up(s32 l) {
    l += LEVEL_STEP;
    return l > LEVEL_MAX - 1 ? LEVEL_MAX : l;
}
s32 level_down(s32 l) {
    l -= LEVEL_STEP;
    return l <= 0 ? 0 : l;
}
void set_alpha(EeCtx* c, u32 self, s32 n, s32 level) { st<u8>(c, prim(c, self, n) + P::rgba + 3, (u8)level); }

// Makes texture `slot` from the image of disc file `entry` (low 16 bits),
// which a loader has brought into FIFO memory; the block is locked only
// while its address is in use, then left cached for reuse.
void build_texture(EeCtx* c, u32 self, s32 entry, s32 slot) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)entry);
    s32 block = call<s32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 image = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    call(c, self, addr_of::B3D_SetImageTexture, image, 1, 0, -1, slot);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
}
s32 table_entry(EeCtx* c, const StaffLayout& L, const Off& table, s32 index) {
    return ld<s32>(c, L.at(c, table) + 4u * (u32)index);
}

// The header every prim of the roll shares: camera 3's 2-D layer.
void prim_head(EeCtx* c, u32 p, u16 flags, u8 priority) {
    P::flags.set(c, p, flags);
    P::camera.set(c, p, (s8)CAMERA);
    P::blend.set(c, p, MODE_BYTE);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, DRAW_MODE);
}
void set_quad_y(EeCtx* c, u32 p, float top) {
    float y[4] = {top, top, fpu_add(top, IMAGE), fpu_add(top, IMAGE)};
    for (u32 k = 0; k < 4; k++) Q::py.set(c, p + 4 * k, y[k]);
}
// A scroll quad of texture `slot` with its top at y; white, opaque.
void setup_scroll_quad(EeCtx* c, u32 p, s32 slot, float top) {
    prim_head(c, p, QUAD_FLAGS, SCROLL_PRIORITY);
    for (u32 k = 0; k < 16; k++) st<u8>(c, p + P::rgba + k, 255);
    Q::texture.set(c, p, (s16)slot);
    const u16 u[4] = {0, 256, 256, 0}, v[4] = {0, 0, 256, 256};
    const float x[4] = {0.0f, IMAGE, IMAGE, 0.0f};
    for (u32 k = 0; k < 4; k++) {
        Q::us.set(c, p + 2 * k, u[k]);
        Q::vs.set(c, p + 2 * k, v[k]);
        Q::px.set(c, p + 4 * k, x[k]);
        Q::pz.set(c, p + 4 * k, 0.0f);
    }
    set_quad_y(c, p, top);
}
// A sprite of `w` x `h` at (x, y) in colour `rgb` and alpha `alpha`.
void setup_sprite(EeCtx* c, u32 p, u8 priority, u8 rgb, u8 alpha, s32 slot, u16 w, u16 h, float x, float y) {
    prim_head(c, p, SPRITE_FLAGS, priority);
    for (u32 k = 0; k < 3; k++) st<u8>(c, p + P::rgba + k, rgb);
    st<u8>(c, p + P::rgba + 3, alpha);
    P::texture.set(c, p, (s16)slot);
    P::u.set(c, p, 0), P::v.set(c, p, 0), P::w.set(c, p, w), P::h.set(c, p, h);
    P::pivotX.set(c, p, 0), P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, x), P::y.set(c, p, y), P::z.set(c, p, 0.0f);
}
// Still `index` into texture `slot`, shown on sprite `n` at alpha 0.
void make_still(EeCtx* c, u32 self, const StaffLayout& L, s32 index, s32 slot, s32 n) {
    build_texture(c, self, table_entry(c, L, L.StaffFadeFileTable, index), slot);
    setup_sprite(c, prim(c, self, n), STILL_PRIORITY, 255, 0, slot, 256, 256, 256.0f, 128.0f);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// Registers a loader for entry `index` of `table` unless the entry is -1.
void start_load(EeCtx* c, const StaffLayout& L, u32 self, const Off& table, const Off& task, const Off& handle_row) {
    s32 index = arg<s32>(c, 0);
    s32 entry = table_entry(c, L, table, index);
    if (entry == -1) return;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, task), LW::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, handle_row), rec);
    u32 w = work_of(c, rec);
    LW::state.set(c, w, 0);
    LW::request.set(c, w, -1);
    LW::entry.set(c, w, entry);
}

// A loader task's frame: queue the read into FIFO memory, then wait for it
// and end. A busy queue (-1) is tried again next frame; a refused file
// number or a read that fails would leave the roll waiting for ever, so
// they stop the game naming the file.
void load_task(EeCtx* c, const StaffLayout& L, u32 self, const Off& handle_row) {
    u32 rec = arg(c, 0);
    u32 w = work_of(c, rec);
    u16 file = (u16)LW::entry.get(c, w);
    switch (LW::state.get(c, w)) {
    case 0: {
        s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)file, READ_INTO_FIFO, -1);
        LW::request.set(c, w, r);
        if (r == -2) rt_fatal(c, "staff roll: disc file %u is no file the disc can read", (unsigned)file);
        if (r != -1) LW::state.set(c, w, 1);
        return;
    }
    case 1: {
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)LW::request.get(c, w));
        if (r == -1 || r == -2)
            rt_fatal(c, "staff roll: the read of disc file %u failed (%d)", (unsigned)file, (int)r);
        if (r != 1) return;
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, L.at(c, handle_row), 0);
        return;
    }
    default:
        return;
    }
}

bool load_done(EeCtx* c, const StaffLayout& L, u32 self, const Off& is_end) {
    return staff_call(c, self, L, is_end) == 1;
}

// State 0: the empty scene and camera 3, a plain 2-D view of the display.
void setup(EeCtx* c, u32 self) {
    {
        GuestFrame f(c, 32);
        u32 upper = f.addr(0), lower = f.addr(16);
        for (u32 k = 0; k < 12; k += 4) st<float>(c, upper + k, 500.0f), st<float>(c, lower + k, -500.0f);
        call(c, self, dll_main_calls.B3D_MakeSceneSpace, upper, lower, SCENE);
    }
    call(c, self, dll_main_calls.B3D_CreateCamera, CAMERA);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
    B3DCamera::scene.set(c, cam, (s8)SCENE);
    B3DCamera::targetTexture.set(c, cam, -1);
    B3DCamera::preRenderCB.set(c, cam, 0);
    B3DCamera::postRenderCB.set(c, cam, 0);
    B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) | 7u));
    B3DCamera::anim.set(c, cam, -1);
    B3DCamera::nearClip.set(c, cam, 1.0f);
    B3DCamera::farClip.set(c, cam, 1000.0f);
    float vx = dp_round(call<double>(c, self, dll_main_calls.tan, HALF_VIEW));
    B3DCamera::viewWindowX.set(c, cam, vx);
    B3DCamera::viewWindowY.set(c, cam, fpu_div(vx, ASPECT));
    for (u32 k = 0; k < 4; k++) st<u8>(c, cam + B3DCamera::clearColor.off + k, 0);
    u32 m = B3DCamera::rootMatrix.get(c, cam);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, 0.0f, 0.0f, 0.0f, 1.0f);
    for (u32 k = 48; k < 60; k += 4) st<float>(c, m + k, 0.0f);
}

}  // namespace

void STAFF_StartStaffroll_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_StartStaffroll);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.STAFF_StaffrollTask), W::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.StaffrollHandle), rec);
    u32 w = work_of(c, rec);
    W::state.set(c, w, 0);
    W::unused.set(c, w, -1);
    W::frame.set(c, w, 0);
    W::fadeNext.set(c, w, 0);
    W::scrollNext.set(c, w, 0);
    W::level0.set(c, w, 0);
    W::level1.set(c, w, 0);
    W::fading.set(c, w, 0);
    W::showing.set(c, w, 0);
    st<u32>(c, L.at(c, L.StaffScrollLoadHandle), 0);
    st<u32>(c, L.at(c, L.StaffFadeLoadHandle), 0);
}

void STAFF_StaffrollIsEnd_body(EeCtx* c, const StaffLayout& L) {
    ret(c, handle(c, L, L.StaffrollHandle) == 0 ? 1 : 0);
}

void STAFF_StaffrollTask_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_StaffrollTask);
    u32 rec = arg(c, 0);
    u32 w = work_of(c, rec);
    auto scroll_ready = [&] { return load_done(c, L, self, L.STAFF_ScrollLoadIsEnd); };
    auto still_ready = [&] { return load_done(c, L, self, L.STAFF_FadeLoadIsEnd); };
    auto next_scroll = [&](bool step) {
        staff_call(c, self, L, L.STAFF_StartScrollLoad, W::scrollNext.get(c, w));
        if (step) W::scrollNext.set(c, w, W::scrollNext.get(c, w) + 1);
    };
    switch (W::state.get(c, w)) {
    case 0:
        setup(c, self);
        W::state.set(c, w, 1);
        [[fallthrough]];
    case 1:
        next_scroll(true);
        W::state.set(c, w, 2);
        return;
    case 2:
        if (!scroll_ready()) return;
        next_scroll(true);
        W::state.set(c, w, 3);
        return;
    case 3:
        // The third image's load; the index stays 2 until the images are made.
        if (!scroll_ready()) return;
        next_scroll(false);
        W::state.set(c, w, 4);
        return;
    case 4:
        if (!scroll_ready()) return;
        staff_call(c, self, L, L.STAFF_StartFadeLoad, W::fadeNext.get(c, w));
        W::state.set(c, w, 5);
        return;
    case 5:
        if (!still_ready()) return;
        staff_call(c, self, L, L.STAFF_MakeScrollImages);
        staff_call(c, self, L, L.STAFF_MakeFirstFadeImage);
        W::fadeNext.set(c, w, 1);
        W::scrollNext.set(c, w, 3);
        staff_call(c, self, L, L.STAFF_StartScrollLoad, 3);
        staff_call(c, self, L, L.STAFF_StartFadeLoad, 1);
        W::state.set(c, w, 6);
        return;
    case 6: {
        // The first still fades in; the roll starts once it is opaque and
        // the second still is in memory.
        s32 l = level_up(W::level0.get(c, w));
        W::level0.set(c, w, (s16)l);
        set_alpha(c, self, STILL_PRIM, l);
        if (l != LEVEL_MAX || !still_ready()) return;
        call(c, self, addr_of::SNDDRV_StartSound, (u32)MUSIC);
        staff_call(c, self, L, L.STAFF_MakeFadeImage, W::fadeNext.get(c, w), STILL_TEX + 1, STILL_PRIM + 1);
        W::fadeNext.set(c, w, W::fadeNext.get(c, w) + 1);
        staff_call(c, self, L, L.STAFF_StartFadeLoad, W::fadeNext.get(c, w));
        W::state.set(c, w, 7);
        return;
    }
    case 7: {
        s32 f = W::frame.get(c, w) + 1;
        W::frame.set(c, w, f);
        if (f <= ROLL_SCROLL_END) staff_call(c, self, L, L.STAFF_ScrollImages, w);
        if (f <= ROLL_FADE_END) staff_call(c, self, L, L.STAFF_CrossFadeImages, w);
        if (f < ROLL_END) return;
        staff_call(c, self, L, L.STAFF_StartBlackFade, 0);
        W::state.set(c, w, 8);
        return;
    }
    case 8:
        if (staff_call(c, self, L, L.STAFF_BlackFadeIsEnd) == 0) return;
        // Sound 66, not the music: the credits music plays on into what
        // the top-level task starts next.
        call(c, self, addr_of::SNDDRV_StopSound, (u32)MUSIC_STOP);
        staff_call(c, self, L, L.STAFF_EndBlackFade);
        staff_call(c, self, L, L.STAFF_ReleaseImages);
        W::frame.set(c, w, 0);
        W::state.set(c, w, 9);
        return;
    case 9: {
        s32 f = W::frame.get(c, w) + 1;
        W::frame.set(c, w, f);
        if (f != LEAVE_FRAMES) return;
        call(c, self, dll_main_calls.B3D_DelScene, SCENE);
        call(c, self, dll_main_calls.B3D_DelCamera, CAMERA);
        GlbMapNo.set(c, END_MAP);
        GAME_ModeNext.set(c, END_NEXT_STEP);
        GlbMapEntryNo.set(c, END_ENTRY);
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, L.at(c, L.StaffrollHandle), 0);
        return;
    }
    default:
        return;
    }
}

void STAFF_MakeScrollImages_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_MakeScrollImages);
    // The column's first three images, one under the other from the bottom.
    const float top[3] = {512.0f, 768.0f, 1024.0f};
    for (s32 i = 0; i < 3; i++) {
        build_texture(c, self, table_entry(c, L, L.StaffScrollFileTable, i), SCROLL_TEX + i);
        setup_scroll_quad(c, prim(c, self, SCROLL_PRIM + i), SCROLL_TEX + i, top[i]);
        call(c, self, addr_of::B3D_Link2DDrawPrim, SCROLL_PRIM + i);
    }
}

void STAFF_MakeFirstFadeImage_body(EeCtx* c, const StaffLayout& L) {
    make_still(c, L.at(c, L.STAFF_MakeFirstFadeImage), L, 0, STILL_TEX, STILL_PRIM);
}

void STAFF_ReleaseImages_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_ReleaseImages);
    for (s32 i = 0; i < 3; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, SCROLL_PRIM + i);
    for (s32 i = 0; i < 3; i++) call(c, self, addr_of::B3D_DelTexture, SCROLL_TEX + i);
    for (s32 i = 0; i < 2; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, STILL_PRIM + i);
    for (s32 i = 0; i < 2; i++) call(c, self, addr_of::B3D_DelTexture, STILL_TEX + i);
}

// One frame of the scrolling column: every quad rises 2 units; one wholly
// above the top is parked just above it and, while images remain and the
// next one is in memory, rebuilt from it and sent in again at the bottom.
void STAFF_ScrollImages_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_ScrollImages);
    u32 w = arg(c, 0);
    auto gone = [&](u32 p) { return fpu_add(Q::py.get(c, p), IMAGE) <= 0.0f; };
    for (s32 i = 0; i < 3; i++) {
        u32 p = prim(c, self, SCROLL_PRIM + i);
        for (u32 k = 0; k < 4; k++) Q::py.set(c, p + 4 * k, fpu_sub(Q::py.get(c, p + 4 * k), SCROLL_STEP));
        if (gone(p)) set_quad_y(c, p, -IMAGE);
    }
    for (s32 i = 0; i < 3; i++) {
        u32 p = prim(c, self, SCROLL_PRIM + i);
        if (W::scrollNext.get(c, w) > SCROLL_LAST || !gone(p)) continue;
        if (!load_done(c, L, self, L.STAFF_ScrollLoadIsEnd)) continue;
        call(c, self, addr_of::B3D_DelTexture, SCROLL_TEX + i);
        build_texture(c, self, table_entry(c, L, L.StaffScrollFileTable, W::scrollNext.get(c, w)), SCROLL_TEX + i);
        set_quad_y(c, p, ENTRY_Y);
        W::scrollNext.set(c, w, W::scrollNext.get(c, w) + 1);
        staff_call(c, self, L, L.STAFF_StartScrollLoad, W::scrollNext.get(c, w));
    }
}

// One frame of the stills: every 111 roll frames a cross-fade is asked
// for; it runs while the next still is in memory, the shown sprite going
// out and the other coming in 10 levels a frame. The sprite gone out then
// takes the next still, waiting at alpha 0.
void STAFF_CrossFadeImages_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_CrossFadeImages);
    u32 w = arg(c, 0);
    if (div_r(c, W::frame.get(c, w), CROSS_FADE_EVERY) == 0 && W::fadeNext.get(c, w) <= STILL_IMAGES)
        W::fading.set(c, w, 1);
    if (W::fading.get(c, w) != 1 || !load_done(c, L, self, L.STAFF_FadeLoadIsEnd)) return;
    u8 shown = W::showing.get(c, w);
    const Field<s16>& out_level = shown == 0 ? W::level0 : W::level1;
    const Field<s16>& in_level = shown == 0 ? W::level1 : W::level0;
    s32 out_prim = shown == 0 ? STILL_PRIM : STILL_PRIM + 1, in_prim = shown == 0 ? STILL_PRIM + 1 : STILL_PRIM;
    s32 out_tex = shown == 0 ? STILL_TEX : STILL_TEX + 1;
    s32 lo = level_down(out_level.get(c, w));
    out_level.set(c, w, (s16)lo);
    set_alpha(c, self, out_prim, lo);
    s32 li = level_up(in_level.get(c, w));
    in_level.set(c, w, (s16)li);
    set_alpha(c, self, in_prim, li);
    if (lo != 0 || W::fadeNext.get(c, w) > STILL_LAST) return;
    call(c, self, addr_of::B3D_DelTexture, out_tex);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, out_prim);
    staff_call(c, self, L, L.STAFF_MakeFadeImage, W::fadeNext.get(c, w), out_tex, out_prim);
    W::fadeNext.set(c, w, W::fadeNext.get(c, w) + 1);
    staff_call(c, self, L, L.STAFF_StartFadeLoad, W::fadeNext.get(c, w));
    W::showing.set(c, w, shown == 0 ? 1 : 0);
    W::fading.set(c, w, 0);
}

void STAFF_MakeFadeImage_body(EeCtx* c, const StaffLayout& L) {
    s32 index = arg<s32>(c, 0), slot = arg<s32>(c, 1), n = arg<s32>(c, 2);
    make_still(c, L.at(c, L.STAFF_MakeFadeImage), L, index, slot, n);
}

void STAFF_StartScrollLoad_body(EeCtx* c, const StaffLayout& L) {
    start_load(c, L, L.at(c, L.STAFF_StartScrollLoad), L.StaffScrollFileTable, L.STAFF_ScrollLoadTask,
               L.StaffScrollLoadHandle);
}

void STAFF_ScrollLoadIsEnd_body(EeCtx* c, const StaffLayout& L) {
    ret(c, handle(c, L, L.StaffScrollLoadHandle) == 0 ? 1 : 0);
}

void STAFF_ScrollLoadTask_body(EeCtx* c, const StaffLayout& L) {
    load_task(c, L, L.at(c, L.STAFF_ScrollLoadTask), L.StaffScrollLoadHandle);
}

void STAFF_StartFadeLoad_body(EeCtx* c, const StaffLayout& L) {
    start_load(c, L, L.at(c, L.STAFF_StartFadeLoad), L.StaffFadeFileTable, L.STAFF_FadeLoadTask, L.StaffFadeLoadHandle);
}

void STAFF_FadeLoadIsEnd_body(EeCtx* c, const StaffLayout& L) {
    ret(c, handle(c, L, L.StaffFadeLoadHandle) == 0 ? 1 : 0);
}

void STAFF_FadeLoadTask_body(EeCtx* c, const StaffLayout& L) {
    load_task(c, L, L.at(c, L.STAFF_FadeLoadTask), L.StaffFadeLoadHandle);
}

// Mode 0 (low byte) fades to black from a clear sprite; any other fades
// from black.
void STAFF_StartBlackFade_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_StartBlackFade);
    bool to_black = arg<u8>(c, 0) == 0;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.STAFF_BlackFadeTask), BW::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.StaffBlackFadeHandle), rec);
    u32 w = work_of(c, rec);
    BW::done.set(c, w, 0);
    u8 alpha = to_black ? 0 : 255;
    setup_sprite(c, prim(c, self, BLACK_PRIM), BLACK_PRIORITY, 0, alpha, -1, 512, 512, 0.0f, 0.0f);
    BW::state.set(c, w, to_black ? 1 : 0);
    BW::level.set(c, w, alpha);
    call(c, self, addr_of::B3D_Link2DDrawPrim, BLACK_PRIM);
}

void STAFF_BlackFadeTask_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_BlackFadeTask);
    u32 w = work_of(c, arg(c, 0));
    s32 l = BW::level.get(c, w);
    switch (BW::state.get(c, w)) {
    case 0:
        l -= LEVEL_STEP;
        if (l <= 0) l = 0, BW::state.set(c, w, 2), BW::done.set(c, w, 1);
        break;
    case 1:
        l += LEVEL_STEP;
        if (l > LEVEL_MAX - 1) l = LEVEL_MAX, BW::state.set(c, w, 2), BW::done.set(c, w, 1);
        break;
    default:
        return;
    }
    BW::level.set(c, w, l);
    set_alpha(c, self, BLACK_PRIM, l);
}

void STAFF_BlackFadeIsEnd_body(EeCtx* c, const StaffLayout& L) {
    u32 w = work_of(c, handle(c, L, L.StaffBlackFadeHandle));
    ret(c, BW::done.get(c, w) == 1 ? 1 : 0);
}

void STAFF_EndBlackFade_body(EeCtx* c, const StaffLayout& L) {
    u32 self = L.at(c, L.STAFF_EndBlackFade);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, BLACK_PRIM);
    call(c, self, addr_of::SYS_DelTask, handle(c, L, L.StaffBlackFadeHandle));
    st<u32>(c, L.at(c, L.StaffBlackFadeHandle), 0);
}

STAFF_REGISTER(staff_roll, "the staff roll", staff_roll_funcs);
