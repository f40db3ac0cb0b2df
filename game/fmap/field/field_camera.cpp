// The field camera: once per frame it places the field's 3-D camera, either
// following the player (or an NPC) at the area's offset or from the area's
// fixed eye (the normal camera), or at a preset angle around a target NPC
// or placed model (the angle camera). Both end in the field's camera slot:
// clip planes, view window and view matrix.
#include <cmath>

#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/libm.h"
#include "game/main/lib/sce.h"

namespace {

using CW = FMAP_CameraWork;
using TW = FMAP_TaskWork;
using AD = FMAP_AreaDir;

// Single-precision pi; half_tan multiplies by it before dividing by 180, and changing the constant
// or that order can change the last bits of the result.
constexpr float PI_F = 3.1415927f;
// NPC keys of the player's two forms.
constexpr s32 KEY_ON_FOOT = 1, KEY_RIDING = 1100;
// Bytes of one preset profile and of one of its rows.
constexpr u32 PROFILE_BYTES = 384, ROW_BYTES = 32;

// A copy of a guest vector held on the host. Changing it does not touch guest memory, so a result
// has to go back through stv or stv3 before a called guest routine can see it.
struct Vec {
    float x = 0, y = 0, z = 0, w = 0;
};
Vec ldv(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), ld<float>(c, a + 12)}; }
// The fourth word in memory is not read; w comes from the argument, 1.0 by default, which makes
// the result usable as a point.
Vec ldv3(EeCtx* c, u32 a, float w = 1.0f) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), w}; }
// Leaves the fourth word at the address as it was. look_at and the matrix copy in angle_camera
// rely on this to keep the last column of a matrix.
void stv3(EeCtx* c, u32 a, Vec v) {
    st<float>(c, a, v.x), st<float>(c, a + 4, v.y), st<float>(c, a + 8, v.z);
}
void stv(EeCtx* c, u32 a, Vec v) { stv3(c, a, v), st<float>(c, a + 12, v.w); }
// Both input w values are dropped, so adding two points with w = 1 still gives 1 and not 2.
Vec add3(Vec a, Vec b, float w = 1.0f) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z), w}; }

// The address of the vector, not its value, put together from the layout's high and low halves.
u32 up_vector(EeCtx* c, const FieldLayout& L) { return L.pair(c, L.FMAP_CameraUpVec_hi, L.FMAP_CameraUpVec_lo); }

// The NPC record of the area with the key at +8 (0 = none), by getNpcData.
u32 npc_by_key(EeCtx* c, const FieldLayout& L, u32 self, s32 key) {
    const FieldCallees& K = field_callees(c, L);
    // The lookup takes three selectors, and -1 marks those not in use; here the middle one carries
    // the key.
    return call<u32>(c, self, K.npc->at(c, K.npc->FMAP_getNpcData), (u32)-1, (u32)key, (u32)-1);
}
// The same lookup as npc_by_key, but selecting by the third argument, the id. The angle camera's
// target is an id, while the followed character of the normal camera is a key.
u32 npc_by_id(EeCtx* c, const FieldLayout& L, u32 self, s32 id) {
    const FieldCallees& K = field_callees(c, L);
    return call<u32>(c, self, K.npc->at(c, K.npc->FMAP_getNpcData), (u32)-1, (u32)-1, (u32)id);
}
s32 id_kind(EeCtx* c, const FieldLayout& L, u32 self, s32 id) {
    const FieldCallees& K = field_callees(c, L);
    return call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)id);
}
// The placed model of the area with that id (0 = none).
u32 placed_model(EeCtx* c, const FieldLayout& L, u32 self, u32 area, s32 id) {
    const FieldCallees& K = field_callees(c, L);
    return call<u32>(c, self, K.npc->at(c, K.npc->FMAP_SerchModelID), AD::npcList.get(c, area), (u32)id, (u32)-1);
}

// What a followed id raises the look-at point by: units and ships 7.0,
// characters 1.5, anything else nothing.
float raise_for(EeCtx* c, const FieldLayout& L, u32 self, s32 key, float y) {
    // The kind is taken from id_kind, so a key that belongs to no listed kind gives y back
    // unchanged.
    s32 k = id_kind(c, L, self, key);
    if (k == 1 || k == 10) return fpu_add(y, 7.0f);
    if (k == 0) return fpu_add(y, 1.5f);
    return y;
}

// tan of half a field of view given in degrees.
float half_tan(EeCtx* c, u32 self, float degrees) {
    // Converts to radians and halves before the tangent: 90 degrees becomes about 0.785 and the
    // result is about 1. Callers use it as the horizontal view window.
    float a = fpu_mul(fpu_div(fpu_mul(degrees, PI_F), 180.0f), 0.5f);
    return dp_round(call<double>(c, self, libc::tan, dp_widen(a)));
}

// Near and far clip of a camera slot; the fog stays in front of the far plane.
void set_clip(EeCtx* c, u32 cam, float near, float far) {
    B3DCamera::nearClip.set(c, cam, near);
    B3DCamera::farClip.set(c, cam, far);
    // A fog distance equal to the far plane is also pulled in. With far at 500, a fog distance of
    // 500 or 600 becomes 499, while 300 stays.
    if (!(B3DCamera::fogDistance.get(c, cam) < far)) B3DCamera::fogDistance.set(c, cam, fpu_sub(far, 1.0f));
}

// The eye into the slot's frame matrix, which then looks at `at`.
void look_at(EeCtx* c, const FieldLayout& L, u32 self, u32 cam, Vec eye, u32 at) {
    // The eye goes into the translation row, 48 bytes into the matrix. It must be there before the
    // call, which receives the matrix, the look-at point and the up vector but no separate eye.
    // The point is passed as a guest address.
    u32 m = B3DCamera::rootMatrix.get(c, cam);
    stv3(c, m + 48, eye);
    call(c, self, addr_of::B3D_SetMatrixLookAt, m, at, up_vector(c, L));
}

// Tells distance_rule which height curve to use. FORM_NONE leaves the height alone and is what
// fixed_camera keeps while following an NPC or in an area whose kind is neither 1 nor 2.
enum Form { FORM_NONE, FORM_ON_FOOT, FORM_RIDING };

// The look-at height by the horizontal eye distance, in fixed-eye areas.
float distance_rule(EeCtx* c, u32 self, Form form, Vec eye, Vec at) {
    // Height is left out of the distance. The bands compare squared distances, so 9, 100 and 225
    // mean 3, 10 and 15 units, and the square root is called just in the bands that need it.
    float dx = fpu_sub(eye.x, at.x), dz = fpu_sub(eye.z, at.z);
    float d2 = fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz));
    // An exact zero distance fails every banded test and falls to the last return of its form: y +
    // 0.15 on foot, y - 4.5 riding.
    bool some = dp_widen(d2) != 0.0;
    auto d = [&] { return dp_round(call<double>(c, self, libc::sqrt, dp_widen(d2))); };
    double y = dp_widen(at.y);
    // The bands meet at their edges. The drop grows from 0 at distance 1 to 0.7 at distance 3,
    // stays 0.7 up to 10, then shrinks and turns into a rise of 0.15 at 15. At distance 2 it is 1
    // * 0.7 * 0.5 = 0.35. Changing one constant alone makes the view jump at a band edge.
    if (form == FORM_ON_FOOT) {
        if (some && d2 < 1.0f) return at.y;
        if (some && d2 < 9.0f) return dp_round(y - dp_widen(fpu_sub(d(), 1.0f)) * 0.7 * 0.5);
        if (some && d2 < 100.0f) return dp_round(y - 0.7);
        if (some && d2 < 225.0f) return dp_round(y - (dp_widen(fpu_sub(15.0f, d())) * 0.85 / 5.0 - 0.15));
        return dp_round(y + 0.15);
    }
    // No change below 5 units, then a linear drop that reaches 4.5 at 15 units; at distance 10 it
    // is 5 * 4.5 / 10 = 2.25.
    if (form == FORM_RIDING) {
        if (some && d2 < 25.0f) return at.y;
        if (some && d2 < 225.0f) return dp_round(y - dp_widen(fpu_sub(d(), 5.0f)) * 4.5 / 10.0);
        return dp_round(y - 4.5);
    }
    return at.y;
}

// The offset camera of the looping world map.
void offset_camera(EeCtx* c, const FieldLayout& L, u32 self, u32 cw, u32 area) {
    // Starts from the values stored by the previous placement, so when the followed NPC cannot be
    // found the camera stays where it was.
    Vec eye = ldv(c, cw + CW::eye), at = ldv(c, cw + CW::at);
    Vec offset = ldv3(c, area + AD::camera);
    s16 key = CW::follow.get(c, cw);
    // A key of -1 means the player is followed. The blend below belongs to that case alone; while
    // an NPC is followed its weight is not counted down.
    if (key != -1) {
        u32 npc = npc_by_key(c, L, self, key);
        if (npc) {
            Vec p = ldv3(c, npc + 24);
            eye = add3(offset, p), at = p;
            at.y = raise_for(c, L, self, key, at.y);
        }
    } else {
        Vec p = ldv3(c, fmap_player_work(c, L) + FMAP_PlayerWork::pos.off);
        eye = add3(offset, p), at = p;
        // The riding record is tested first, so it decides the height when both records are
        // present.
        if (npc_by_key(c, L, self, KEY_RIDING)) {
            at.y = fpu_add(at.y, 7.0f);
        } else if (npc_by_key(c, L, self, KEY_ON_FOOT)) {
            at.y = fpu_add(at.y, 1.5f);
        } else {
            at.y = fpu_add(at.y, 1.5f);
            // With neither record found, the look-at height has a floor: a player at y = 2 gives
            // 3.5, which becomes 8.3. The eye is not raised with it.
            if (dp_widen(at.y) < 8.3) at.y = 8.3f;
        }
        // The blend from the view stored when the player boarded or left
        // a unit: weight t on the snapshot, ten frames from t = 1.0.
        float t = CW::blend.get(c, cw);
        // The weight is used first and lowered afterwards, so the frame with t = 1.0 shows the
        // snapshot itself. With t = 0.3, a current value of 10 and a snapshot of 20 give 13, and
        // 0.2 is stored for the next frame.
        if (dp_widen(t) != 0.0) {
            Vec se = ldv3(c, cw + CW::eyeSnap), sa = ldv3(c, cw + CW::atSnap);
            auto mix = [&](float v, float s) { return dp_round(dp_widen(v) * (1.0 - dp_widen(t)) + dp_widen(fpu_mul(s, t))); };
            eye = {mix(eye.x, se.x), mix(eye.y, se.y), mix(eye.z, se.z), 1.0f};
            at = {mix(at.x, sa.x), mix(at.y, sa.y), mix(at.z, sa.z), 1.0f};
            t = fpu_sub(t, 0.1f);
            // Clamped to exactly zero because the test above is for non-zero: a small negative
            // remainder would keep the blend running and push the view away from the snapshot.
            CW::blend.set(c, cw, dp_widen(t) < 0.0 ? 0.0f : t);
        }
    }
    stv(c, cw + CW::eye, eye);
    stv(c, cw + CW::at, at);
}

// The fixed-eye camera.
void fixed_camera(EeCtx* c, const FieldLayout& L, u32 self, u32 cw, u32 area) {
    // Here the area's camera vector is the eye position itself, whereas offset_camera adds the
    // same field to the followed position.
    Vec eye = ldv3(c, area + AD::camera);
    // The stored look-at point is the fallback when a followed NPC has no record.
    Vec at = ldv(c, cw + CW::at);
    Form form = FORM_NONE;
    s16 key = CW::follow.get(c, cw);
    if (key == -1) {
        at = ldv3(c, fmap_player_work(c, L) + FMAP_PlayerWork::pos.off);
        s8 kind = AD::areaKind.get(c, area);
        u32 npc = 0;
        if (kind == 1 || kind == 2) {
            // The form the area expects first, then the other one.
            bool foot = kind == 1;
            form = foot ? FORM_ON_FOOT : FORM_RIDING;
            npc = npc_by_key(c, L, self, foot ? KEY_ON_FOOT : KEY_RIDING);
            // If the second lookup fails too, form keeps the value the area expects. The point is
            // then not raised below, but distance_rule still applies that form's curve.
            if (!npc) {
                npc = npc_by_key(c, L, self, foot ? KEY_RIDING : KEY_ON_FOOT);
                if (npc) form = foot ? FORM_RIDING : FORM_ON_FOOT;
            }
        }
        // The on-foot raise is 1.4 here, against 1.5 in the offset camera; the two values are
        // separate.
        if (npc) at.y = fpu_add(at.y, form == FORM_ON_FOOT ? 1.4f : 7.0f);
    } else if (u32 npc = npc_by_key(c, L, self, key)) {
        at = ldv3(c, npc + 24);
        at.y = raise_for(c, L, self, key, at.y);
    }
    // Both points must be in guest memory before the calls below, which take addresses.
    stv(c, cw + CW::eye, eye);
    stv(c, cw + CW::at, at);
    // The look-at point is both input and output. This works because the limit routine loads its
    // inputs before it writes the result.
    call(c, self, L.at(c, L.FMAP_CameraLimitHosei), cw + CW::at, cw + CW::eye, cw + CW::at);
    // The zoom measures the distance to the point after the limit but before the height rule, so
    // moving this call changes the view width.
    call(c, self, L.at(c, L.FMAP_CameraZoomSet), cw + CW::eye, cw + CW::at);
    // Reloaded because the limit may have moved the point. The height rule does not build up from
    // frame to frame: for the two player forms the point is taken afresh from the player's
    // position each time.
    at = ldv(c, cw + CW::at);
    at.y = distance_rule(c, self, form, eye, at);
    st<float>(c, cw + CW::at + 4, at.y);
}

}  // namespace

// Does nothing without an area or while bit 0x08 of the task mode is set. Camera mode -1 leaves
// the view as it stands, 0 runs the normal camera and other values run the angle camera.
void FMAP_CameraMain_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_CameraMain);
    u32 w = fmap_task_work(c, L);
    if (TW::areaHandle.get(c, w) == 0 || (TW::mode.get(c, w) & 0x08)) return;
    s8 mode = CW::mode.get(c, fmap_camera_work(c, L));
    if (mode == -1) return;
    call(c, self, L.at(c, mode == 0 ? L.FMAP_NomalCamera : L.FMAP_AngleCamera));
}

// Works out eye and look-at point in the camera work first, then copies them to the camera slot.
// Place kinds other than 0 and 1 leave both untouched.
void FMAP_NomalCamera_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_NomalCamera);
    u32 w = fmap_task_work(c, L);
    if (TW::areaHandle.get(c, w) == 0) return;
    u32 area = fmap_area_dir(c, L, self, w);
    u32 cw = fmap_camera_work(c, L);
    s8 place = AD::placeKind.get(c, area);
    if (place == 0) offset_camera(c, L, self, cw, area);
    else if (place == 1) fixed_camera(c, L, self, cw, area);
    else return;

    // angle_camera reads the same flag as a sign that its offsets are ready, so it computes new
    // ones after a normal frame just when the flag has been cleared in between.
    CW::placed.set(c, cw, 1);
    s32 slot = TW::cameraSlot.get(c, w);
    // Without a camera slot the eye and look-at point are still kept up to date in the camera
    // work; just the slot is skipped.
    if (slot == -1) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, (u32)slot);
    float near = AD::nearClip.get(c, area);
    // The near plane is capped at 1.0: an area value of 3 becomes 1, and 0.5 stays.
    set_clip(c, cam, near > 1.0f ? 1.0f : near, AD::farClip.get(c, area));
    GuestFrame f(c, 16);
    stv3(c, f.addr(), ldv3(c, cw + CW::at));
    look_at(c, L, self, cam, ldv3(c, cw + CW::eye), f.addr());
}

namespace {

// The angle camera from the common step decomposition on, with the profile
// and the scale the body-type switch chose.
void angle_camera(EeCtx* c, const FieldLayout& L, u32 profile, float scale) {
    u32 self = L.at(c, L.FMAP_AngleCamera);
    u32 cw = fmap_camera_work(c, L);
    s32 id = CW::target.get(c, cw);
    s32 step = CW::step.get(c, cw);
    // A step packs three choices: the clip pair (q), one of 12 profile rows (r / 8) and one of 8
    // turn angles (sub). Step 205 gives q = 2 and r = 13, hence row 1 and sub 5. Twelve rows of 32
    // bytes make the 384 bytes of a profile.
    s32 q = div_q(c, step, 96), r = div_r(c, step, 96);
    s32 sub = div_r(c, r, 8);
    // A row holds the eye offset at 0, a rotation quaternion at 12 and the field of view in
    // degrees at 28.
    u32 row = L.pair(c, L.FMAP_CameraPresetTbl_hi, L.FMAP_CameraPresetTbl_lo) + profile * PROFILE_BYTES +
              (u32)div_q(c, r, 8) * ROW_BYTES;
    u32 w = fmap_task_work(c, L);
    if (TW::areaHandle.get(c, w) == 0) return;
    u32 area = fmap_area_dir(c, L, self, w);
    u8 placed = CW::placed.get(c, cw);
    if (placed > 1) return;

    // Runs once per placement and stores eye and look-at as offsets from the target. Later frames
    // add the target's position to them, so the camera follows its movement but not a later turn,
    // and a changed step needs the flag cleared before the offsets follow it.
    if (placed == 0) {
        GuestFrame f(c, 0x120);
        const u32 ltm = f.addr(0), rot = f.addr(0x40), rot2 = f.addr(0x80), m = f.addr(0xC0);
        const u32 v = f.addr(0x100), out = f.addr(0x110);
        Vec t, look;
        float theta;
        if (u32 npc = npc_by_id(c, L, self, id)) {
            t = look = ldv3(c, npc + 24);
            theta = ld<float>(c, npc + 40);
            s16 npc_id = ld<s16>(c, npc + 6);
            s32 k = id_kind(c, L, self, npc_id);
            // For the other kinds the centre is taken from the model's matrix instead of the
            // record's position, and the difference between the two is carried in o below.
            if (k != 2 && k != 6 && k != 8) {
                u32 h = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), AD::modelList.get(c, area), (u32)-1,
                                  (u32)(s32)npc_id, (u32)(s32)ld<s8>(c, npc + 130));
                // Leaves the flag at 0, so the whole placement is tried again on the next call.
                if (!h || ld<s16>(c, h + 34) == -1) return;
                call(c, self, dll_main_calls.B3D_ModelGetLTM, (u32)(s32)ld<s16>(c, h + 34), 1u, ltm);
                look = ldv3(c, ltm + 48);
            }
        } else {
            u32 pm = placed_model(c, L, self, area, id);
            if (!pm) return;
            t = look = ldv3(c, pm + 4);
            theta = ld<float>(c, pm + 20);
        }
        // From here on points are relative to the target's recorded position, which is added back
        // at the end of each frame.
        Vec o = {fpu_sub(look.x, t.x), fpu_sub(look.y, t.y), fpu_sub(look.z, t.z), 1.0f};
        call(c, self, sceVu0UnitMatrix, rot);
        call(c, self, sceVu0RotMatrixY, rot, rot, theta);
        // Moves the centre along the target's facing by the pivot distance before the eye is
        // placed around it.
        stv(c, v, {0.0f, 0.0f, CW::pivot.get(c, cw), 1.0f});
        call(c, self, sceVu0ApplyMatrix, out, rot, v);
        Vec p = add3(o, ldv(c, out));
        float angle = ld<float>(c, L.pair(c, L.FMAP_CameraStepAngleTbl_hi, L.FMAP_CameraStepAngleTbl_lo) + 4u * (u32)sub);
        // rot2 is the facing turned further by the step angle. The pivot above uses rot alone, so
        // the centre stays put while the eye goes round it.
        call(c, self, sceVu0RotMatrixY, rot2, rot, angle);
        stv(c, v, ldv3(c, row));
        call(c, self, sceVu0ApplyMatrix, out, rot2, v);
        Vec e = add3(p, ldv(c, out));
        // The scale covers the centre and pivot as well as the row's offset: with scale 5, a sum
        // of (1, 2, 3) becomes (5, 10, 15).
        Vec eye = {fpu_mul(e.x, scale), fpu_mul(e.y, scale), fpu_mul(e.z, scale), 1.0f};
        stv3(c, cw + CW::eyeOfs, eye);
        // The row's rotation turns the reference direction, then the
        // target's facing and the step angle turn it further.
        call(c, self, B3D_QuatConvertToMatrix, ltm, ld<float>(c, row + 12), ld<float>(c, row + 16),
             ld<float>(c, row + 20), ld<float>(c, row + 24));
        call(c, self, sceVu0UnitMatrix, m);
        // Copies just the three rotation axes; the fourth column and the translation row stay as
        // sceVu0UnitMatrix set them, so the direction is turned and not shifted.
        for (u32 i = 0; i < 3; i++) stv3(c, m + 16 * i, ldv3(c, ltm + 16 * i));
        call(c, self, sceVu0ApplyMatrix, out, m, L.pair(c, L.FMAP_CameraRefVec_hi, L.FMAP_CameraRefVec_lo));
        call(c, self, sceVu0ApplyMatrix, out, rot2, out);
        // The look-at point lies one turned reference vector from the scaled eye. That vector is
        // not scaled, as it just gives the direction of view.
        stv3(c, cw + CW::atOfs, add3(eye, ldv(c, out)));
        CW::placed.set(c, cw, 1);
    }

    // The target is looked up again on each call, since its record may have moved or gone.
    Vec t;
    if (u32 npc = npc_by_id(c, L, self, id)) {
        t = ldv3(c, npc + 24);
    } else if (u32 pm = placed_model(c, L, self, area, id)) {
        t = ldv3(c, pm + 4);
    } else {
        // With the target gone the offsets are dropped, so they are computed afresh if it comes
        // back. The camera slot keeps its last view.
        CW::placed.set(c, cw, 0);
        return;
    }
    Vec eye = add3(t, ldv3(c, cw + CW::eyeOfs));
    stv3(c, cw + CW::eye, eye);
    stv3(c, cw + CW::at, add3(t, ldv3(c, cw + CW::atOfs)));
    s32 slot = TW::cameraSlot.get(c, w);
    if (slot == -1) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, (u32)slot);
    // Each clip entry is a near and far pair of two floats, hence 8 bytes per q.
    u32 clip = L.pair(c, L.FMAP_CameraClipTbl_hi, L.FMAP_CameraClipTbl_lo) + 8u * (u32)q;
    set_clip(c, cam, ld<float>(c, clip), ld<float>(c, clip + 4));
    // The zoom multiplies the tangent, not the angle: a half tangent of 0.5 with zoom 0.8 gives a
    // window of 0.4, and 0.3 vertically.
    float x = dp_round(dp_widen(half_tan(c, self, ld<float>(c, row + 28))) * dp_widen(CW::zoom.get(c, cw)));
    B3DCamera::viewWindowX.set(c, cam, x);
    B3DCamera::viewWindowY.set(c, cam, fpu_mul(x, 0.75f));
    look_at(c, L, self, cam, eye, cw + CW::at);
}

// The profile entries of the body-type switch, in label order.
struct ProfileEntry {
    // A pointer to a layout member, so one table serves every layout; the address is resolved at
    // the time of the comparison.
    const Off FieldCameraRows::*label;
    u32 profile;
};
// The position in this table is the template argument of FMAP_AngleCamera_entry_body, so a
// reordering has to be matched in the registration table below.
constexpr ProfileEntry PROFILE_ENTRIES[] = {
    {&FieldCameraRows::FMAP_AngleCamera_80, 0}, {&FieldCameraRows::FMAP_AngleCamera_c0, 4},
    {&FieldCameraRows::FMAP_AngleCamera_c8, 5}, {&FieldCameraRows::FMAP_AngleCamera_d0, 1},
    {&FieldCameraRows::FMAP_AngleCamera_d8, 2}, {&FieldCameraRows::FMAP_AngleCamera_e0, 3},
    {&FieldCameraRows::FMAP_AngleCamera_e8, 7}, {&FieldCameraRows::FMAP_AngleCamera_f0, 8},
    {&FieldCameraRows::FMAP_AngleCamera_100, 6},
};
constexpr u32 PROFILE_OTHER = 6;

}  // namespace

// Chooses profile and scale, then hands over to angle_camera. Kinds 1 and 10 use profile 0 at
// scale 5, kind 0 goes by body type, and the rest share PROFILE_OTHER.
void FMAP_AngleCamera_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_AngleCamera);
    s32 id = CW::target.get(c, fmap_camera_work(c, L));
    s32 kind = id_kind(c, L, self, id);
    if (kind == 1 || kind == 10) return angle_camera(c, L, 0, 5.0f);
    if (kind != 0) return angle_camera(c, L, PROFILE_OTHER, 1.0f);
    s32 body = call<s32>(c, self, L.at(c, L.FMAP_getModelTaikei), (u32)id);
    // The unsigned comparison also sends negative body types to the default profile, so the jump
    // table is read just for 0 to 8.
    if ((u32)body > 8) return angle_camera(c, L, PROFILE_OTHER, 1.0f);
    // The image's own jump table decides the profile: its word is matched against the known
    // labels, so a word equal to the c0 label gives profile 4. A word that matches none is
    // followed as a jump.
    u32 to = jump_word(c, L.pair(c, L.FMAP_CameraBodyJumpTbl_hi, L.FMAP_CameraBodyJumpTbl_lo), (u32)body);
    for (const ProfileEntry& e : PROFILE_ENTRIES)
        if (to == L.label(c, L.*e.label)) return angle_camera(c, L, e.profile, 1.0f);
    return jump(c, to);
}

// A profile entry entered by a jump: the character path (scale 1.0) from
// the profile on.
template <u32 Entry>
void FMAP_AngleCamera_entry_body(EeCtx* c, const FieldLayout& L) {
    // Needs nothing from the code that jumped here, because angle_camera reads the target and step
    // from the camera work again.
    angle_camera(c, L, PROFILE_ENTRIES[Entry].profile, 1.0f);
}

// Prepares the area's two limit directions for FMAP_CameraLimitHosei, which reads the results and
// the kind from the area. It has to run before that correction is used.
void FMAP_CameraLimitInit_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_CameraLimitInit);
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    // A w of 3.0 cannot occur in a unit quaternion, so it serves as the mark for an area without
    // limits; kind 3 then makes the correction a plain copy.
    if (AD::limitQuatAw.get(c, area) == 3.0f) {
        AD::limitKind.set(c, area, 3);
        return;
    }
    const FieldCallees& K = field_callees(c, L);
    GuestFrame f(c, 16);
    u32 v = f.addr();
    // The reference direction turned by a limit's rotation, flattened to
    // the ground plane and made unit length.
    auto direction = [&](u32 quat) {
        call(c, self, K.event->at(c, K.event->FMAP_QuatApplyVector), v, area + quat);
        // Height is removed before normalizing, so that x and z alone form a unit vector.
        st<float>(c, v + 4, 0.0f);
        call(c, self, sceVu0Normalize, v, v);
        return Vec{ld<float>(c, v), 0.0f, ld<float>(c, v + 8), 0.0f};
    };
    Vec a = direction(AD::limitQuatA);
    AD::limitAx.set(c, area, a.x), AD::limitAz.set(c, area, a.z);
    Vec b = direction(AD::limitQuatB);
    AD::limitBx.set(c, area, b.x), AD::limitBz.set(c, area, b.z);
    // The difference of A and B turned by a quarter in the ground plane. As both have unit length,
    // this lies along the line halfway between them, which later decides which boundary is nearer.
    stv(c, v, {fpu_sub(a.z, b.z), 0.0f, fpu_sub(b.x, a.x), 0.0f});
    call(c, self, sceVu0Normalize, v, v);
    AD::limitCx.set(c, area, ld<float>(c, v)), AD::limitCz.set(c, area, ld<float>(c, v + 8));
    // Tells whether the allowed sector is narrower or wider than a half turn. In (x, z), A = (1,
    // 0) and B = (0, 1) give 1 and so kind 0; swapped they give -1 and kind 1. A cross product of
    // zero also counts as kind 1.
    float cross = fpu_add(fpu_mul(-a.z, b.x), fpu_mul(a.x, b.z));
    AD::limitKind.set(c, area, cross > 0.0f ? 0 : 1);
}

// Normalizes a copy of the axis, so its length does not matter and the caller's vector is kept.
// For v = (3, 0, 4) and axis (2, 0, 0) the dot product is 3 and the result (3, 0, 0).
void FMAP_VectorProject_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_VectorProject);
    u32 out = arg(c, 0), v = arg(c, 1), axis = arg(c, 2);
    GuestFrame f(c, 16);
    u32 n = f.addr();
    call(c, self, sceVu0Normalize, n, axis);
    float s = call<float>(c, self, sceVu0InnerProduct, v, n);
    Vec u = ldv(c, n);
    stv(c, out, {fpu_mul(u.x, s), fpu_mul(u.y, s), fpu_mul(u.z, s), 1.0f});
}

// Keeps the horizontal direction from eye to look-at point within the area's limits. The height
// passes through unchanged, and both inputs are loaded first, so out may be the same address as
// either.
void FMAP_CameraLimitHosei_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_CameraLimitHosei);
    u32 out = arg(c, 0), eye_at = arg(c, 1), in_at = arg(c, 2);
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    Vec in = ldv3(c, in_at), eye = ldv3(c, eye_at);
    s8 kind = AD::limitKind.get(c, area);
    if (kind == 3) return stv(c, out, in);
    float dx = fpu_sub(in.x, eye.x), dz = fpu_sub(in.z, eye.z);
    float ax = AD::limitAx.get(c, area), az = AD::limitAz.get(c, area);
    float bx = AD::limitBx.get(c, area), bz = AD::limitBz.get(c, area);
    float c1 = fpu_add(fpu_mul(-az, dx), fpu_mul(ax, dz));
    float c2 = fpu_add(fpu_mul(-bx, dz), fpu_mul(bz, dx));
    // Bit 1 is set when the direction lies beyond boundary A, bit 2 when it lies beyond B. With A
    // = (1, 0) and B = (0, 1), the direction (1, -0.5) has c1 = -0.5 and c2 = 1, so bits is 1 and
    // A is used.
    u32 bits = (c1 < 0.0f ? 1u : 0u) + (c2 < 0.0f ? 2u : 0u);
    if (bits == 0) return stv(c, out, in);
    bool use_a;
    if (bits == 3) {
        // Beyond both boundaries, the side of the halfway line picks the nearer one. With the same
        // A and B, the direction (-1, -2) gives about -0.7 and so A.
        float cx = AD::limitCx.get(c, area), cz = AD::limitCz.get(c, area);
        use_a = fpu_add(fpu_mul(-cx, dz), fpu_mul(cz, dx)) < 0.0f;
    } else {
        // In a sector wider than a half turn, being beyond one boundary alone is still inside, so
        // the point is kept; a narrow sector corrects it.
        if (kind != 0) return stv(c, out, in);
        use_a = bits == 1;
    }
    // The look-at point slides onto the boundary ray from the eye.
    GuestFrame f(c, 48);
    u32 p = f.addr(0), d = f.addr(16), axis = f.addr(32);
    stv(c, d, {dx, 0.0f, dz, 1.0f});
    stv(c, axis, {use_a ? ax : bx, 0.0f, use_a ? az : bz, 1.0f});
    call(c, self, L.at(c, L.FMAP_VectorProject), p, d, axis);
    stv(c, out, {fpu_add(eye.x, ld<float>(c, p)), in.y, fpu_add(eye.z, ld<float>(c, p + 8)), 1.0f});
}

// Sets the view window from the area's field of view and narrows it with distance. The distance is
// the full 3-D one, unlike the ground distance in distance_rule.
void FMAP_CameraZoomSet_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_CameraZoomSet);
    u32 eye_at = arg(c, 0), target_at = arg(c, 1);
    u32 w = fmap_task_work(c, L);
    if (TW::mode.get(c, w) & 0x08) return;
    u32 area = fmap_area_dir(c, L, self, w);
    s32 slot = TW::cameraSlot.get(c, w);
    // Without a slot the routine goes on with a zero camera, so the area's zoom defaults below are
    // still filled in before it returns.
    u32 cam = slot == -1 ? 0 : call<u32>(c, self, addr_of::B3D_GetCamera, (u32)slot);
    Vec eye = ldv3(c, eye_at), target = ldv3(c, target_at);
    float dx = fpu_sub(target.x, eye.x), dy = fpu_sub(target.y, eye.y), dz = fpu_sub(target.z, eye.z);
    float d2 = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
    float h = half_tan(c, self, AD::fov.get(c, area));
    float x = h;
    // A start distance of 0 switches the narrowing off and leaves the plain field of view.
    if (dp_widen(AD::zoomStart.get(c, area)) != 0.0) {
        s8 kind = AD::areaKind.get(c, area);
        if (kind >= 0 && kind <= 2) {
            // The value -1 asks for a default, which is written into the area record, so later
            // calls find it already set. Area kinds outside 0 to 2 keep -1 as it is.
            if (AD::zoomStart.get(c, area) == -1.0f) AD::zoomStart.set(c, area, kind == 1 ? 10.0f : 100.0f);
            if (AD::zoomPercent.get(c, area) == -1.0f) AD::zoomPercent.set(c, area, 50.0f);
        }
        float dist = AD::zoomStart.get(c, area), pct = AD::zoomPercent.get(c, area);
        // Beyond the start distance the view narrows so that the followed
        // point keeps pct percent of its size.
        if (!(fpu_mul(dist, dist) > d2)) {
            double root = call<double>(c, self, libc::sqrt, dp_widen(d2));
            // Just part of the distance beyond the start counts. With start 10, 50 percent and a
            // real distance of 30, far is 10 + 20 * 50 / 100 = 20 and the window halves. At 100
            // percent far stays 10 and nothing narrows.
            float far = dp_round(dp_widen(dist) + (root - dp_widen(dist)) * (100.0 - dp_widen(pct)) / 100.0);
            x = fpu_div(fpu_mul(dist, h), far);
        }
    }
    if (!cam) return;
    B3DCamera::viewWindowX.set(c, cam, x);
    B3DCamera::viewWindowY.set(c, cam, fpu_mul(x, 0.75f));
}

// The numbered entry bodies must pair each label with its place in PROFILE_ENTRIES: label c0 is
// entry 1 and therefore profile 4. A wrong pairing would give a jump into that label another
// profile.
template <const FieldLayout& L>
constexpr LayoutFunc field_camera_funcs[] = {
    {&L.FMAP_CameraMain, 132, layout_entry<L, FMAP_CameraMain_body>},
    {&L.FMAP_NomalCamera, 3164, layout_entry<L, FMAP_NomalCamera_body>},
    {&L.FMAP_AngleCamera, 1724, layout_entry<L, FMAP_AngleCamera_body>},
    {&L.FMAP_AngleCamera_80, 0, layout_entry<L, FMAP_AngleCamera_entry_body<0>>},
    {&L.FMAP_AngleCamera_c0, 0, layout_entry<L, FMAP_AngleCamera_entry_body<1>>},
    {&L.FMAP_AngleCamera_c8, 0, layout_entry<L, FMAP_AngleCamera_entry_body<2>>},
    {&L.FMAP_AngleCamera_d0, 0, layout_entry<L, FMAP_AngleCamera_entry_body<3>>},
    {&L.FMAP_AngleCamera_d8, 0, layout_entry<L, FMAP_AngleCamera_entry_body<4>>},
    {&L.FMAP_AngleCamera_e0, 0, layout_entry<L, FMAP_AngleCamera_entry_body<5>>},
    {&L.FMAP_AngleCamera_e8, 0, layout_entry<L, FMAP_AngleCamera_entry_body<6>>},
    {&L.FMAP_AngleCamera_f0, 0, layout_entry<L, FMAP_AngleCamera_entry_body<7>>},
    {&L.FMAP_AngleCamera_100, 0, layout_entry<L, FMAP_AngleCamera_entry_body<8>>},
    {&L.FMAP_CameraLimitInit, 384, layout_entry<L, FMAP_CameraLimitInit_body>},
    {&L.FMAP_VectorProject, 116, layout_entry<L, FMAP_VectorProject_body>},
    {&L.FMAP_CameraLimitHosei, 648, layout_entry<L, FMAP_CameraLimitHosei_body>},
    {&L.FMAP_CameraZoomSet, 776, layout_entry<L, FMAP_CameraZoomSet_body>},
};
MAP_IMAGES_REGISTER(field_camera, "the field camera", field_camera_funcs, field);
