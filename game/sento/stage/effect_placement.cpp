// The effect element placement and follow callbacks. An element is put
// into the scene when it starts, by the slot's effect class and the
// element's placement byte: beside the acting unit, on a node of a unit's
// model, at a random point on the target's side, relative to the camera or
// on the funnel. Elements that must stay on a moving node hold a callback
// record and a unit model or funnel callback that places them again.
#include "game/guest_memory.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/effect_program.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr u8 ATTACH = 0x80, FIXED = 0x40;
constexpr u8 EL_CALLBACK = 0x08;
constexpr s32 FUNNEL_MODEL = 22, FUNNEL_NODES = 500;

void set_pos(EeCtx* c, u32 m, float x, float y, float z) {
    st<float>(c, m + 48, x);
    st<float>(c, m + 52, y);
    st<float>(c, m + 56, z);
}

// The rotation of a quaternion into m (the 3-D layer's conversion) and a
// position.
void quat_matrix(EeCtx* c, u32 self, u32 m, float x, float y, float z, float w) {
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, x, y, z, w);
}
// The matrix of a placement row: its quaternion's rotation, its offset.
void row_matrix(EeCtx* c, u32 self, u32 m, u32 row) {
    quat_matrix(c, self, m, SefPosRow::quat.get(c, row, 0), SefPosRow::quat.get(c, row, 1),
                SefPosRow::quat.get(c, row, 2), SefPosRow::quat.get(c, row, 3));
    set_pos(c, m, SefPosRow::pos.get(c, row, 0), SefPosRow::pos.get(c, row, 1), SefPosRow::pos.get(c, row, 2));
}
// r := m x l.
void multiply(EeCtx* c, u32 self, u32 r, u32 m, u32 l) { call(c, self, addr_of::RwMatrixMultiply, r, m, l); }
void ltm(EeCtx* c, u32 self, s32 model, s32 node, u32 buf) {
    call(c, self, dll_main_calls.B3D_ModelGetLTM, model, node, buf);
}
// R := (row matrix) x (LTM of the row's node of the acting unit's model).
void place_on_row(EeCtx* c, const SentoLayout& L, u32 self, u8 unit, u32 r, u32 row) {
    GuestFrame f(c, 128);
    u32 m = f.addr(0), l = f.addr(64);
    ltm(c, self, sento_unit_model(c, self, L, unit), SefPosRow::node.get(c, row), l);
    row_matrix(c, self, m, row);
    multiply(c, self, r, m, l);
}
// R := (identity, zero position) x (LTM of a node): the node's world matrix.
void place_on_node(EeCtx* c, u32 self, s32 model, s32 node, u32 r) {
    GuestFrame f(c, 128);
    u32 m = f.addr(0), l = f.addr(64);
    ltm(c, self, model, node, l);
    identity(c, m);
    st<u32>(c, m + 12, 0);  // a matrix of no flags
    multiply(c, self, r, m, l);
}
void node_position(EeCtx* c, u32 self, s32 model, s32 node, u32 r) {
    GuestFrame f(c, 64);
    ltm(c, self, model, node, f.addr(0));
    copy_words(c, r + 48, f.addr(48), 12);
}

// A random point on the target's side (class 5): three draws, x, y, z.
void random_side(EeCtx* c, u32 self, u8 target, u32 r) {
    u32 dx = sento_draw(c, self), dy = sento_draw(c, self), dz = sento_draw(c, self);
    s32 x, z;
    if (sento_enemy_side(target)) {
        x = (s32)sento_scale(dx, 70) - 35;
        z = -(s32)sento_scale(dz, 40);
    } else {
        x = (s32)sento_scale(dx, 80) - 40;
        z = 40 - (s32)sento_scale(dz, 40);
    }
    set_pos(c, r, (float)x, (float)(s32)(dy >> 28), (float)z);
}
// The placements without attach: random side, the mid line or the unit's
// tagged position.
void place_loose(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u8 b, u32 r) {
    u8 u = SefEffectSlot::unit.get(c, slot);
    switch (SefEffectSlot::cls.get(c, slot)) {
    case 5: random_side(c, self, SefEffectSlot::target.get(c, slot), r); break;
    case 6: set_pos(c, r, 0.0f, 0.0f, sento_enemy_side(u) ? -27.0f : 27.0f); break;
    default: {
        GuestFrame f(c, 16);
        u32 v = f.addr(0);
        sento_call(c, self, L, L.SES_GetModelPosition, (u32)u, v);
        sento_call(c, self, L, L.SEF_AddTagOffset, (u32)u, (u32)b, v);
        copy_words(c, r + 48, v, 12);
        break;
    }
    }
}

// The placement row of classes 1, 2 and 7; 0 where the data gives none
// (class 7 with a first parameter 39-267).
u32 class_row(EeCtx* c, const SentoLayout& L, u32 slot, u16 cls, u32 n) {
    u32 p0 = SefEffectSlot::param0.get(c, slot), p1 = SefEffectSlot::param1.get(c, slot);
    auto pick = [&](const Off& bases, const Off& rows, u32 k) {
        return L.at(c, rows) + SefPosRow::SIZE * (ld<u16>(c, L.at(c, bases) + 2 * k) + p1);
    };
    switch (cls) {
    case 1: return pick(L.SefPosTableClass1Base, L.SefPosTableClass1, p0);
    case 2: return L.at(c, L.SefPosTableClass2) + SefPosRow::SIZE * n;
    default:
        if (p0 < 39) return pick(L.SefPosTableClass7Base1, L.SefPosTableClass7Rows1, p0);
        if (p0 >= 268 && p0 <= 350) return pick(L.SefPosTableClass7Base2, L.SefPosTableClass7Rows2, p0 - 268);
        if (p0 >= 351) return pick(L.SefPosTableClass7Base3, L.SefPosTableClass7Rows3, p0 - 351);
        return 0;
    }
}

// Takes the first free callback record for the element and installs its
// unit model callback (classes 2 and 7) or its funnel callback (class 9);
// with all 30 records in use the element keeps its start placement.
void install_callback(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, bool particle, u32 row,
                      s32 funnel_node) {
    if (SefElement::flags.get(c, el) & EL_CALLBACK) return;
    u32 recs = L.at(c, L.SefCallbackRec);
    for (u32 k = 0; k < SefCallbackRec::COUNT; k++) {
        u32 rec = recs + SefCallbackRec::SIZE * k;
        if (SefCallbackRec::kind.get(c, rec) != 0) continue;
        SefElement::flags.set(c, el, SefElement::flags.get(c, el) | EL_CALLBACK);
        SefElement::callback.set(c, el, (u8)k);
        u8 u = SefEffectSlot::unit.get(c, slot);
        SefCallbackRec::kind.set(c, rec, particle ? 3 : 1);
        SefCallbackRec::effectKind.set(c, rec, SefEffectSlot::kind.get(c, slot));
        SefCallbackRec::slot.set(c, rec, SefElement::slot.get(c, el));
        if (funnel_node < 0) {
            SefCallbackRec::posRow.set(c, rec, row);
            SefCallbackRec::followed.set(c, rec, sento_unit_model(c, self, L, u));
            SefCallbackRec::index.set(
                c, rec, sento_call<u8>(c, self, L, L.SES_SetModelCallback, (u32)u, L.at(c, L.SEF_UnitNodeFollowCB)));
        } else {
            SefCallbackRec::node.set(c, rec, (u16)funnel_node);
            SefCallbackRec::followed.set(c, rec, FUNNEL_MODEL);
            SefCallbackRec::index.set(c, rec,
                                      sento_call<u8>(c, self, L, L.SES_SetFunnelCallback, L.at(c, L.SEF_FunnelFollowCB)));
        }
        return;
    }
}

// Classes 1, 2 and 7: placed by their class's row, when it has one;
// classes 2 and 7 then follow the unit's node.
void place_by_class_row(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, bool particle, u16 cls, u32 n,
                        u8 unit, u32 r) {
    u32 row = class_row(c, L, slot, cls, n);
    if (!row) return;
    place_on_row(c, L, self, unit, r, row);
    if (cls != 1) install_callback(c, L, self, slot, el, particle, row, -1);
}

// Class 3 with attach: the row's rotation and offset taken into the
// camera's space, so the element stays fixed on the screen.
void place_on_camera(EeCtx* c, const SentoLayout& L, u32 self, u32 r, u32 n) {
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, 3);
    u32 rwcam = B3DCamera::camera.get(c, cam);
    u32 cm = call<u32>(c, self, addr_of::RwFrameGetLTM, ld<u32>(c, rwcam + 4));
    row_matrix(c, self, r, L.at(c, L.SefPosTableClass3) + SefPosRow::SIZE * n);
    u32 up = r + 16, at = r + 32, pos = r + 48;
    call(c, self, addr_of::RwV3dTransformVector, up, up, cm);
    call(c, self, addr_of::RwV3dTransformVector, at, at, cm);
    float u[3], a[3];
    for (u32 k = 0; k < 3; k++) u[k] = ld<float>(c, up + 4 * k), a[k] = ld<float>(c, at + 4 * k);
    st<float>(c, r + 0, fpu_sub(fpu_mul(u[1], a[2]), fpu_mul(u[2], a[1])));
    st<float>(c, r + 4, fpu_sub(fpu_mul(u[2], a[0]), fpu_mul(u[0], a[2])));
    st<float>(c, r + 8, fpu_sub(fpu_mul(u[0], a[1]), fpu_mul(u[1], a[0])));
    call(c, self, addr_of::RwV3dTransformPoint, pos, pos, cm);
    call(c, self, dll_main_calls.RwMatrixUpdate, r);
    call(c, self, addr_of::RwMatrixOrthoNormalize, r, r);
}
}  // namespace

namespace sef {
bool camera_relative(EeCtx* c, u32 slot, u32 desc) {
    return SefEffectSlot::cls.get(c, slot) == 3 && (SefElementDesc::place.get(c, desc) & ATTACH);
}

void place_model(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc) {
    u8 b = SefElementDesc::place.get(c, desc);
    u32 n = b & 0x7F;
    u8 u = SefEffectSlot::unit.get(c, slot);
    u16 cls = SefEffectSlot::cls.get(c, slot);
    s32 ms = SefElement::slot.get(c, el);
    u32 r = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, ms));
    if (!(b & ATTACH)) {
        if (!(b & FIXED)) {
            place_loose(c, L, self, slot, b, r);
        } else if (u32 j = b & 0x3F; j == 0) {
            set_pos(c, r, 0.0f, 0.0f, 0.0f);
        } else {
            row_matrix(c, self, r, L.at(c, L.SefPosTableFixed) + SefPosRow::SIZE * (j - 1));
        }
    } else {
        switch (cls) {
        case 0: place_on_node(c, self, sento_unit_model(c, self, L, u), (s32)n, r); break;
        case 4: place_on_node(c, self, sento_unit_model(c, self, L, u), SefEffectSlot::param1.get(c, slot), r); break;
        case 10: node_position(c, self, sento_unit_model(c, self, L, u), (s32)n, r); break;
        case 3: place_on_camera(c, L, self, r, n); break;
        case 9: call(c, self, dll_main_calls.B3D_JointModel, FUNNEL_MODEL, ms, (s32)n + FUNNEL_NODES, 1); break;
        case 1:
        case 2:
        case 7:
            place_by_class_row(c, L, self, slot, el, false, cls, n, u, r);
            break;
        default: break;  // no placement of its own: the matrix is only updated
        }
    }
    call(c, self, addr_of::B3D_MatrixUpdate, r);
}

void place_particle(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc) {
    u8 b = SefElementDesc::place.get(c, desc);
    u32 n = b & 0x7F;
    u8 u = SefEffectSlot::unit.get(c, slot);
    u16 cls = SefEffectSlot::cls.get(c, slot);
    u32 part = call<u32>(c, self, addr_of::B3D_GetParticle, SefElement::slot.get(c, el));
    u32 frame = ld<u32>(c, B3DParticle::clump.get(c, part) + 4);
    u32 r = frame + 16;
    copy_words(c, r + 0, L.at(c, L.SefPtclAxisRight), 12);
    copy_words(c, r + 16, L.at(c, L.SefPtclAxisUp), 12);
    copy_words(c, r + 32, L.at(c, L.SefPtclAxisAt), 12);
    if (!(b & ATTACH)) {
        if (!(b & FIXED)) place_loose(c, L, self, slot, b, r);
        else set_pos(c, r, 0.0f, 0.0f, 0.0f);
    } else {
        switch (cls) {
        case 0: place_on_node(c, self, sento_unit_model(c, self, L, u), (s32)n, r); break;
        case 4: place_on_node(c, self, sento_unit_model(c, self, L, u), SefEffectSlot::param1.get(c, slot), r); break;
        case 10: node_position(c, self, sento_unit_model(c, self, L, u), (s32)n, r); break;
        case 9: {
            GuestFrame f(c, 128);
            u32 m = f.addr(0), l = f.addr(64);
            ltm(c, self, FUNNEL_MODEL, (s32)n + FUNNEL_NODES, l);
            quat_matrix(c, self, m, 0.0f, 0.0f, 0.0f, 1.0f);
            set_pos(c, m, 0.0f, 0.0f, 0.0f);
            multiply(c, self, r, m, l);
            install_callback(c, L, self, slot, el, true, 0, (s32)n + FUNNEL_NODES);
            break;
        }
        case 1:
        case 2:
        case 7:
            place_by_class_row(c, L, self, slot, el, true, cls, n, u, r);
            break;
        default: break;  // no placement of its own
        }
    }
    if (!sento_enemy_side(u) && cls != 1)
        call(c, self, dll_main_calls.B3D_RotateObject, r, L.at(c, L.SefHalfTurnPivot), L.at(c, L.SefHalfTurnAxis), 0u,
             0.5f);
    call(c, self, addr_of::RwFrameUpdateObjects, frame);
}
}  // namespace sef

namespace {
// The record a follow callback serves: the first whose followed model and
// callback index match (acted on only when it is in use); 0 none.
u32 find_record(EeCtx* c, const SentoLayout& L, s32 followed, u8 index) {
    u32 recs = L.at(c, L.SefCallbackRec);
    for (u32 k = 0; k < SefCallbackRec::COUNT; k++) {
        u32 rec = recs + SefCallbackRec::SIZE * k;
        if (SefCallbackRec::followed.get(c, rec) != followed || SefCallbackRec::index.get(c, rec) != index) continue;
        u8 kind = SefCallbackRec::kind.get(c, rec);
        return kind == 1 || kind == 3 ? rec : 0;
    }
    return 0;
}
u32 particle_frame(EeCtx* c, u32 self, s32 p) {
    return ld<u32>(c, B3DParticle::clump.get(c, call<u32>(c, self, addr_of::B3D_GetParticle, p)) + 4);
}
}  // namespace

// (unit model slot, callback index): places the element of the record
// again on its row's node of that model.
void SEF_UnitNodeFollowCB_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_UnitNodeFollowCB);
    s32 m = arg<s32>(c, 0);
    u8 i = arg<u8>(c, 1);
    u32 rec = find_record(c, L, m, i);
    if (!rec) return;
    u32 row = SefCallbackRec::posRow.get(c, rec);
    s32 s = SefCallbackRec::slot.get(c, rec);
    GuestFrame f(c, 128);
    u32 mm = f.addr(0), l = f.addr(64);
    if (SefCallbackRec::kind.get(c, rec) == 1) {
        u32 r = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, s));
        ltm(c, self, m, SefPosRow::node.get(c, row), l);
        row_matrix(c, self, mm, row);
        multiply(c, self, r, mm, l);
        call(c, self, addr_of::B3D_MatrixUpdate, r);
    } else {
        u32 frame = particle_frame(c, self, s);
        ltm(c, self, m, SefPosRow::node.get(c, row), l);
        row_matrix(c, self, mm, row);
        multiply(c, self, frame + 16, mm, l);
        call(c, self, addr_of::RwFrameUpdateObjects, frame);
    }
}

// (funnel matrix, callback index): places the element of the record on the
// funnel; the funnel's matrix is copied first.
void SEF_FunnelFollowCB_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_FunnelFollowCB);
    u32 from = arg(c, 0);
    u8 i = arg<u8>(c, 1);
    GuestFrame f(c, 128);
    u32 fm = f.addr(0), mm = f.addr(64);
    copy_words(c, fm, from, 64);
    u32 rec = find_record(c, L, FUNNEL_MODEL, i);
    if (!rec) return;
    s32 s = SefCallbackRec::slot.get(c, rec);
    if (SefCallbackRec::kind.get(c, rec) == 1) {
        u32 r = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, s));
        row_matrix(c, self, mm, SefCallbackRec::posRow.get(c, rec));
        multiply(c, self, r, mm, fm);
        call(c, self, addr_of::B3D_MatrixUpdate, r);
    } else {
        u32 frame = particle_frame(c, self, s);
        quat_matrix(c, self, mm, 0.0f, 0.0f, 0.0f, 1.0f);
        set_pos(c, mm, 0.0f, 0.0f, 0.0f);
        multiply(c, self, frame + 16, mm, fm);
        call(c, self, addr_of::RwFrameUpdateObjects, frame);
    }
}

SENTO_STAGE_REGISTER(effect_placement, "the effect element placement and follow callbacks", effect_placement_funcs);
