// The encyclopedia's unit model beside the page: the unit-model viewer of
// the map module renders the shown entry's unit into a 512 x 448 texture
// that the page's picture frame shows. The player turns it, hides or shows
// the page's texts and frames with triangle (the model then moves to the
// middle) and closes the page with circle. The unit's motion is read from
// the disc by a loader of its own.
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/state_funcs.h"
#include "game/sub/menu/zukan_records.h"

using P = ZukanCameraPreset;

namespace {

enum : s32 { LOADER_IDLE = 0, LOADER_READING = 1 };
constexpr u32 RENDER_SLOT = 82, VIEWER_SLOT = 2, MODEL_BASE = 750, VIEW_STATES = 8;
constexpr s32 READ_DONE = 1, NO_SUCH_FILE = -2, READ_KIND = 4, TO_FIFO = -1;
constexpr u16 DEFAULT_MOTION = 17350, NONE = 0xFFFF;
constexpr u32 SPECIAL_BODY0 = 268, KIND_FIRST = 5, KIND_LAST = 16;
constexpr float PI = 3.14159265f, TWO_PI = 6.2831853f, START_TURN = 2.617994f;

u32 word(EeCtx* c, const SubMenuLayout& L, const Off& row) { return L.at(c, row); }
s32 get(EeCtx* c, const SubMenuLayout& L, const Off& row) { return ld<s32>(c, L.at(c, row)); }
void put(EeCtx* c, const SubMenuLayout& L, const Off& row, s32 v) { st<s32>(c, L.at(c, row), v); }

u32 entry_rec(EeCtx* c, const SubMenuLayout& L, s32 e) {
    return L.at(c, L.zukan_entries) + ZukanEntry::SIZE * (u32)e;
}
u32 preset_of(EeCtx* c, const SubMenuLayout& L, s32 e) {
    s32 p = ZukanEntry::preset.get(c, entry_rec(c, L, e));
    return L.at(c, L.zukan_presets) + (u32)(P::SIZE * p);
}
s32 render_slot(EeCtx* c, const SubMenuLayout& L) { return get(c, L, L.SubMenuTexBase) + (s32)RENDER_SLOT; }
u32 camera(EeCtx* c, u32 self, s32 slot) { return call<u32>(c, self, addr_of::B3D_GetCamera, slot); }
void camera_drawn(EeCtx* c, u32 cam, bool on) {
    u16 f = B3DCamera::flags.get(c, cam);
    B3DCamera::flags.set(c, cam, (u16)(on ? f | ZUKAN_CAMERA_DRAWN : f & ~ZUKAN_CAMERA_DRAWN));
}
u32 viewer(EeCtx* c, const SubMenuLayout& L, const Off& jal) { return L.call_target(c, jal); }

// The unit record (GlbEnemyVrekRec index) of an entry; 0xFFFF when its
// enemy number or the enemy's record number names none.
u16 unit_index(EeCtx* c, const SubMenuLayout& L, s32 e) {
    u16 n = ZukanEntry::enemy.get(c, entry_rec(c, L, e));
    if (!glb_record_ok<GlbEnemyKindRec>(n, "GlbEnemyKindRec")) return NONE;
    u16 v = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(n));
    return glb_record_ok<GlbEnemyVrekRec>(v, "GlbEnemyVrekRec") ? v : NONE;
}

// The motion file of a unit: that of the strongest weapon piece of kinds
// 5-16 (the earlier slot on a tie) for an ordinary unit, 17350 without one;
// a special unit's by its body part.
u16 motion_file(EeCtx* c, const SubMenuLayout& L, u16 v, s32 k) {
    if (v == NONE) return DEFAULT_MOTION;
    u32 r = GlbEnemyVrekRec::at(v);
    if (k == 2) {
        u32 i = (u32)GlbEnemyVrekRec::parts.get(c, r, 0) - SPECIAL_BODY0;
        u8 file_i = ld<u8>(c, L.at(c, L.zukan_special_index) + i);
        return ld<u16>(c, L.at(c, L.zukan_special_files) + 2 * file_i);
    }
    u16 file = DEFAULT_MOTION;
    s32 best = -1;
    for (u32 s = 0; s < GlbEquipEntry::COUNT; s++) {
        u32 slot = GlbEquipEntry::at(r + GlbEnemyVrekRec::equip, s);
        if (GlbEquipEntry::pos.get(c, slot) == NONE) continue;
        u16 item = GlbEquipEntry::item.get(c, slot);
        if (item == NONE || !glb_record_ok<GlbItemRec>(item, "GlbItemRec")) continue;
        u16 pi = GlbItemRec::index.get(c, GlbItemRec::at(item));
        if (!glb_record_ok<GlbEquipRec>(pi, "GlbEquipRec")) continue;
        u32 piece = GlbEquipRec::at(pi);
        u8 kind = GlbEquipRec::category.get(c, piece);
        s32 power = GlbEquipRec::power.get(c, piece);
        if (GlbEquipRec::mountKind.get(c, piece) == 1 && power > best && kind >= KIND_FIRST && kind <= KIND_LAST) {
            file = ld<u16>(c, L.at(c, L.zukan_motion_kinds) + 2 * (kind - KIND_FIRST));
            best = power;
        }
    }
    return file;
}

s32 check_unit(EeCtx* c, u32 self, u16 v) {
    return v == NONE ? 0 : call<s32>(c, self, addr_of::LDVREK_CheckEnemyVREK, (u32)v);
}

// The read is done: the motion goes into slot 22 and onto model 3.
void set_motion(EeCtx* c, u32 self, const SubMenuLayout& L, s32 e) {
    u16 file = ld<u16>(c, L.at(c, L.zukan_motion_file));
    u32 key = call<u32>(c, self, addr_of::DISC_GetFifoId, (u32)file);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    u32 a = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    s32 k = check_unit(c, self, unit_index(c, L, e));
    u32 data = k == 2 ? a : a + ld<u8>(c, a + 12);
    s32 slot = call<s32>(c, self, dll_main_calls.B3D_SetAnimation, data, ZUKAN_MOTION_SLOT);
    call(c, self, addr_of::FIFO_OpenMemory, block);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, ZUKAN_MODEL_SLOT);
    B3DModel::currentAnim.set(c, m, (s16)slot);
    B3DModel::nextAnim.set(c, m, -1);
    B3DModel::t0.set(c, m, 0.0f);
    B3DModel::flags.set(c, m, (u16)(B3DModel::flags.get(c, m) | ZUKAN_MODEL_ANIMATED));
    B3DModel::t1.set(c, m, call<float>(c, self, addr_of::B3D_GetAnimationDuration, slot));
    B3DModel::t2.set(c, m, 0.0f);
    B3DModel::t3.set(c, m, 1.0f);
}

}  // namespace

void ZUKAN_ModelView_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0);
    u32 self = L.at(c, L.ZUKAN_ModelView);
    if ((u32)e >= ZUKAN_ENTRIES) sys_error2(c, self, L.at(c, L.zukan_model_entry_error), e);
    // Browsing: the new entry's camera and model, in the viewer as it is.
    if (e != get(c, L, L.zukan_model_entry) && get(c, L, L.zukan_view_state) != 0) {
        camera_drawn(c, camera(c, self, ZUKAN_PAGE_CAMERA), true);
        put(c, L, L.zukan_view_state, 1);
        put(c, L, L.zukan_model_entry, e);
    }
    u32 state = (u32)get(c, L, L.zukan_view_state);
    if (state >= VIEW_STATES) return ret(c, 0);
    u32 pos = word(c, L, L.zukan_model_pos), rot = word(c, L, L.zukan_model_rot);
    s16 handle = (s16)get(c, L, L.zukan_model_handle);
    u32 to = jump_word(c, L.at(c, L.zukan_view_table), state);
    if (to == L.label(c, L.zukan_view_0)) {
        // Set-up: the render target and the viewer.
        s32 slot = render_slot(c, L);
        if (call<s32>(c, self, dll_main_calls.B3D_MakeSubRaster, 0, 0, 512, 448, slot) == -1)
            sys_error2(c, self, L.at(c, L.zukan_raster_error));
        put(c, L, L.zukan_model_entry, e);
        put(c, L, L.zukan_viewer_camera,
            call<s32>(c, self, viewer(c, L, L.zukan_init_vrek_jal), 1u, (u32)(s16)slot, 0.75f));
        put(c, L, L.zukan_view_state, 1);
    } else if (to == L.label(c, L.zukan_view_1)) {
        // The entry's camera, into the render texture; the picture is not
        // drawn while the unit changes.
        u32 cam = camera(c, self, get(c, L, L.zukan_viewer_camera));
        B3DCamera::targetTexture.set(c, cam, (s16)render_slot(c, L));
        camera_drawn(c, cam, false);
        u32 p = preset_of(c, L, e), m = B3DCamera::rootMatrix.get(c, cam);
        call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, P::quat.get(c, p, 0), P::quat.get(c, p, 1),
             P::quat.get(c, p, 2), P::quat.get(c, p, 3));
        for (u32 i = 0; i < 3; i++) RwMatrix::pos.set(c, m, i, P::pos.get(c, p, i));
        call(c, self, addr_of::B3D_MatrixUpdate, m);
        call(c, self, addr_of::B3D_AngleToViewWindow, P::fov.get(c, p), 1.3333334f, cam + B3DCamera::viewWindowX.off,
             cam + B3DCamera::viewWindowY.off);
        B3DCamera::nearClip.set(c, cam, P::near.get(c, p));
        B3DCamera::farClip.set(c, cam, P::far.get(c, p));
        put(c, L, L.zukan_view_state, 3);
    } else if (to == L.label(c, L.zukan_view_3)) {
        u16 n = ZukanEntry::enemy.get(c, entry_rec(c, L, e));
        s32 h = call<s32>(c, self, viewer(c, L, L.zukan_open_vrek_jal), VIEWER_SLOT, (u32)(s16)(MODEL_BASE + n),
                          (u32)(s16)get(c, L, L.zukan_viewer_camera));
        put(c, L, L.zukan_model_handle, h);
        const float turn[3] = {0.0f, START_TURN, 0.0f};
        for (u32 i = 0; i < 3; i++) {
            st<float>(c, rot + 4 * i, turn[i]);
            st<float>(c, pos + 4 * i, 0.0f);
        }
        call(c, self, viewer(c, L, L.zukan_set_vrek_jal), (u32)(s16)h, pos, rot);
        put(c, L, L.zukan_view_state, 4);
    } else if (to == L.label(c, L.zukan_view_4)) {
        if (call<s32>(c, self, viewer(c, L, L.zukan_wait_vrek_jal), (u32)handle) == 1) put(c, L, L.zukan_view_state, 2);
    } else if (to == L.label(c, L.zukan_view_2)) {
        if (sub_call(c, self, L, L.ZUKAN_LoadMotion, e) != 0) {
            put(c, L, L.zukan_view_state, 5);
            camera_drawn(c, camera(c, self, get(c, L, L.zukan_viewer_camera)), true);
        }
    } else if (to == L.label(c, L.zukan_view_5)) {
        u16 pressed = bwin::pad_trg(c);
        if (pressed & bwin::PAD_TRIANGLE) {
            // The page's layer on: the model at the preset's x; off: in the middle.
            u32 page = camera(c, self, ZUKAN_PAGE_CAMERA);
            u32 m = B3DCamera::rootMatrix.get(c, camera(c, self, get(c, L, L.zukan_viewer_camera)));
            bool shown = (B3DCamera::flags.get(c, page) & ZUKAN_CAMERA_DRAWN) != 0;
            camera_drawn(c, page, !shown);
            RwMatrix::pos.set(c, m, 0, shown ? 0.0f : P::pos.get(c, preset_of(c, L, e), 0));
            call(c, self, addr_of::B3D_MatrixUpdate, m);
        } else if (pressed & bwin::PAD_CIRCLE) {
            put(c, L, L.zukan_view_state, 7);
            bwin::sound(c, self, bwin::SND_CANCEL);
        } else if (s16 t = ld<s16>(c, L.at(c, L.SubMenuTurnInput)); t != 0) {
            // t / 32 degrees a frame, kept within -pi to pi.
            float y = ld<float>(c, rot + 4);
            float step = fpu_div(fpu_mul(fpu_mul(fpu_cvt_s(t), 0.03125f), PI), 180.0f);
            y = fpu_add(y, step);
            if (y < -PI) y = fpu_add(y, TWO_PI);
            if (y > PI) y = fpu_sub(y, TWO_PI);
            st<float>(c, rot + 4, y);
            call(c, self, viewer(c, L, L.zukan_set_vrek_jal), (u32)handle, pos, rot);
        }
    } else if (to == L.label(c, L.zukan_view_7)) {
        call(c, self, viewer(c, L, L.zukan_close_vrek_jal), (u32)handle);
        call(c, self, viewer(c, L, L.zukan_end_vrek_jal));
        call(c, self, addr_of::B3D_DelTexture, render_slot(c, L));
        put(c, L, L.zukan_view_state, 0);
        return ret(c, 1);
    } else if (to != L.label(c, L.zukan_view_6)) {
        return jump(c, to);
    }
    ret(c, 0);
}

void ZUKAN_LoadMotion_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0);
    u32 self = L.at(c, L.ZUKAN_LoadMotion);
    u32 req_w = L.at(c, L.zukan_read_request), file_w = L.at(c, L.zukan_motion_file);
    // A read for an entry the player browsed away from is given up.
    if (e != get(c, L, L.zukan_loader_entry) && get(c, L, L.zukan_loader_state) != LOADER_IDLE) {
        call(c, self, addr_of::DISC_ReadCancel, (s32)ld<s8>(c, req_w));
        put(c, L, L.zukan_loader_state, LOADER_IDLE);
    }
    if (get(c, L, L.zukan_loader_state) == LOADER_READING) {
        s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)ld<s8>(c, req_w));
        // A read that failed, or a request the disc layer does not know,
        // would leave the view waiting for good (the page closes only once
        // the motion is on): the game stops and names the file.
        if (done < 0) sys_disc_read_stop(c, "the encyclopedia's motion file", ld<u16>(c, file_w), "read", done);
        if (done != READ_DONE) return ret(c, 0);
        set_motion(c, self, L, e);
        st<u16>(c, file_w, NONE);
        st<s8>(c, req_w, -1);
        put(c, L, L.zukan_loader_state, LOADER_IDLE);
        return ret(c, 1);
    }
    put(c, L, L.zukan_loader_entry, e);
    u16 v = unit_index(c, L, e);
    u16 file = motion_file(c, L, v, check_unit(c, self, v));
    st<u16>(c, file_w, file);
    s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)file, (u32)READ_KIND, TO_FIFO);
    // Every request busy: asked again next step. No such file: no motion
    // would ever come.
    if (req == NO_SUCH_FILE) sys_disc_read_stop(c, "the encyclopedia's motion file", file, "read request", req);
    st<s8>(c, req_w, (s8)req);
    if (req >= 0) put(c, L, L.zukan_loader_state, LOADER_READING);
    ret(c, 0);
}

SUBMENU_REGISTER(zukan_model, "the encyclopedia unit model view", zukan_model_funcs);
