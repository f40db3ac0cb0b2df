// The scene-model command executor: brings the 3-D layer into line with one
// model record of the area's model list (its matrix, animation, shown flag,
// shadow on the ground, and the map effects some model ids stand for), and
// the per-frame pass that runs it over the whole list.
#include <bit>
#include <cmath>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

namespace {

using TW = FMAP_TaskWork;
using MR = FMAP_ModelRec;
using AS = FMAP_AnimeState;
using M = B3DModel;

// An RwMatrix: right, up and at rows of three floats, then the position.
constexpr u32 MAT_POS_X = 48, MAT_POS_Y = 52, MAT_POS_Z = 56;
// A particle slot's clump, the clump's frame, the frame's modelling matrix.
constexpr u32 CLUMP_FRAME = 4, FRAME_MATRIX = 16;
// The loop centre's x and z.
constexpr u32 CENTRE_X = 32, CENTRE_Z = 40;
// Area chunk: placement kind, model list head.
constexpr u32 AREA_PLACEMENT = 17, AREA_MODELS = 128;

constexpr u8 MODE_COMMAND = 0x01, TASK_HIDDEN = 0x08, FREEZE = 0x02;
constexpr u16 MODEL_SHOWN = 0x01, MODEL_ANIMATED = 0x02, ID_ABOVE_1912_IS_MODEL = 0x01;
constexpr s16 NONE = -1, NO_EFFECT = -2, LAST_EFFECT_ID = 1912;
constexpr u8 EFFECT_STOP = 0xFE;
constexpr s32 KIND_SCENE = 1, KIND_PARTICLE = 2, KIND_SHIP = 10;
constexpr u32 MAT_EFFECT3 = 3, MAT_EFFECT4 = 4, RELEASE_ENTRIES = 10, KIND_LABELS = 11;
// Shadows: the ground may lie this far above a record; a ship's shadow
// shrinks by 1/38 per unit of height; Z mask 1 below 30 units, else 3;
// hidden 2 units or more below the ground.
constexpr double GROUND_ABOVE = 1.0, SUNK = -2.0;
constexpr float SHIP_SHADOW_SPAN = 38.0f, ZMASK_HEIGHT = 30.0f;
constexpr u32 ZMASK_NEAR = 1, ZMASK_FAR = 3;
// 0.01, one unit in the last place higher: the shadow is at the record.
const double SHADOW_AT_RECORD = std::bit_cast<double>(0x3F847AE147AE147Cull);

// The executor keeps its record, mode, task work and area chunk in s0-s3
// across its jump table, so that each entry of the table finds them.
constexpr u32 FRAME = 0x30;
void open_frame(EeCtx* c) {
    const u32 sp = sp_lower(c, FRAME);
    st<u64>(c, sp, c->r[R_RA].d[0]);
    for (u32 i = 0; i < 4; i++) st<u64>(c, sp + 8 + 8 * i, c->r[R_S0 + i].d[0]);
}
void close_frame(EeCtx* c) {
    u32 sp = c->r[R_SP].w[0];
    c->r[R_RA].d[0] = ld<u64>(c, sp);
    for (u32 i = 0; i < 4; i++) c->r[R_S0 + i].d[0] = ld<u64>(c, sp + 8 + 8 * i);
    c->r[R_SP].d[0] = sext32(sp + FRAME);
}

// One run of the executor over a record.
struct Exec {
    EeCtx* c;
    const FieldLayout& L;
    const FieldCallees& K;
    u32 self, tw, area, rec;
    u8 mode;

    s16 id() const { return MR::modelId.get(c, rec); }
    s16 handle() const { return MR::modelHandle.get(c, rec); }
    float rx() const { return MR::x.get(c, rec); }
    float ry() const { return MR::y.get(c, rec); }
    float rz() const { return MR::z.get(c, rec); }
    float global_f(const Off& hi, const Off& lo) const { return ld<float>(c, L.pair(c, hi, lo)); }
    s8 placement() const { return ld<s8>(c, area + AREA_PLACEMENT); }
    bool frozen() const { return ld<u8>(c, L.pair(c, L.FMAP_sceneModelFreeze_hi, L.FMAP_sceneModelFreeze_lo)) & FREEZE; }
    bool shown() const { return call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), rec + MR::cond) != 0; }
    u32 model(s32 slot) const { return call<u32>(c, self, addr_of::B3D_GetModel, slot); }
    s32 kind_of(s16 v) const { return call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (s32)v); }
    void matrix_update(u32 m) const { call(c, self, addr_of::B3D_MatrixUpdate, m); }
    u32 effect_work(s32 n) const { return call<u32>(c, self, K.meffect->at(c, K.meffect->get_work), n); }
    u32 ground(u32 pos, float px, float py, float pz, u32 height) const {
        st<float>(c, pos, px), st<float>(c, pos + 4, py), st<float>(c, pos + 8, pz), st<float>(c, pos + 12, 0.0f);
        return call<u32>(c, self, L.at(c, L.FMAP_GetTikeiPoly), pos, height);
    }
};

// The value on the copy of the looping world that its distance d from the
// loop centre asks for.
float to_copy(float v, float d, float half, float span) {
    if (d > half) return fpu_sub(v, span);
    if (d < -half) return fpu_add(v, span);
    return v;
}

// Brings v back within one world period of `to`. A period that is not
// positive, or a step that no longer changes v, ends the wrap.
float wrap_near(EeCtx* c, float v, float to, float span) {
    if (!(span > 0.0f)) return v;
    while (fpu_sub(v, to) > span) {
        float n = fpu_sub(v, span);
        if (n == v) break;
        v = n;
        preempt(c);
    }
    while (fpu_sub(v, to) < -span) {
        float n = fpu_add(v, span);
        if (n == v) break;
        v = n;
        preempt(c);
    }
    return v;
}

// The record's rotation into the matrix: Euler angles (turned about z, then
// x, then y) when w is -1.5 or less, else the quaternion, which also clears
// the position.
void rotate(const Exec& x, u32 mat) {
    EeCtx* c = x.c;
    float w = MR::rot.get(c, x.rec, 3);
    if (w <= -1.5f) {
        GuestFrame f(c, 64);
        u32 r = f.addr();
        call(c, x.self, dll_main_calls.sceVu0UnitMatrix, r);
        call(c, x.self, dll_main_calls.sceVu0RotMatrixZ, r, r, MR::rot.get(c, x.rec, 2));
        call(c, x.self, dll_main_calls.sceVu0RotMatrixX, r, r, MR::rot.get(c, x.rec, 0));
        call(c, x.self, dll_main_calls.sceVu0RotMatrixY, r, r, MR::rot.get(c, x.rec, 1));
        for (u32 row = 0; row < 3; row++)
            copy_words(c, mat + 16 * row, r + 16 * row, 12);
        return;
    }
    call(c, x.self, dll_main_calls.B3D_QuatConvertToMatrix, mat, MR::rot.get(c, x.rec, 0), MR::rot.get(c, x.rec, 1),
         MR::rot.get(c, x.rec, 2), w);
}

// The record's position into the matrix, on the copy of the looping world
// nearest the loop centre; a ship also sways.
void loop_place(const Exec& x, u32 mat, bool sway) {
    EeCtx* c = x.c;
    const FieldLayout& L = x.L;
    u32 centre = L.pair(c, L.FMAP_loopCentre_hi, L.FMAP_loopCentre_lo);
    float rx = x.rx(), rz = x.rz();
    st<float>(c, mat + MAT_POS_X,
              to_copy(rx, fpu_sub(rx, ld<float>(c, centre + CENTRE_X)), x.global_f(L.FMAP_loopHalfX_hi, L.FMAP_loopHalfX_lo),
                      x.global_f(L.FMAP_loopSpanX_hi, L.FMAP_loopSpanX_lo)));
    st<float>(c, mat + MAT_POS_Y, x.ry());
    s16 id = x.id();
    if (sway && (id == 740 || id == 741)) {
        float s = call<float>(c, x.self, x.K.npc->at(c, x.K.npc->FMAP_ShipSwayOffset), (s32)id);
        st<float>(c, mat + MAT_POS_Y, fpu_add(ld<float>(c, mat + MAT_POS_Y), s));
    }
    st<float>(c, mat + MAT_POS_Z,
              to_copy(rz, fpu_sub(rz, ld<float>(c, centre + CENTRE_Z)), x.global_f(L.FMAP_loopHalfZ_hi, L.FMAP_loopHalfZ_lo),
                      x.global_f(L.FMAP_loopSpanZ_hi, L.FMAP_loopSpanZ_lo)));
}

void place_exact(const Exec& x, u32 mat) {
    st<float>(x.c, mat + MAT_POS_X, x.rx());
    st<float>(x.c, mat + MAT_POS_Y, x.ry());
    st<float>(x.c, mat + MAT_POS_Z, x.rz());
}

// The record's animation state onto the model: one animation with its
// start, end, time and speed, or a blend of two with their times and the
// blend weight.
void animate(const Exec& x, u32 m) {
    EeCtx* c = x.c;
    u32 as = x.rec + MR::anim;
    s16 a = AS::handle.get(c, as), b = AS::nextHandle.get(c, as);
    if (a != NONE && b != NONE) {
        M::flags.set(c, m, M::flags.get(c, m) | MODEL_ANIMATED);
        M::currentAnim.set(c, m, (s16)(a & 0x7FFF));
        M::nextAnim.set(c, m, (s16)(b & 0x7FFF));
        M::t0.set(c, m, AS::time.get(c, as));
        M::t1.set(c, m, AS::nextTime.get(c, as));
        M::t3.set(c, m, 1.0f);
        M::t2.set(c, m, fpu_div(AS::blendProgress.get(c, as), AS::blendTime.get(c, as)));
    } else if (a != NONE || b != NONE) {
        s16 h = (s16)((a != NONE ? a : b) & 0x7FFF);
        float t = a != NONE ? AS::time.get(c, as) : AS::nextTime.get(c, as);
        M::flags.set(c, m, M::flags.get(c, m) | MODEL_ANIMATED);
        M::nextAnim.set(c, m, NONE);
        M::t0.set(c, m, 0.0f);
        M::currentAnim.set(c, m, h);
        M::t1.set(c, m, call<float>(c, x.self, addr_of::B3D_GetAnimationDuration, (s32)h));
        M::t3.set(c, m, 1.0f);
        M::t2.set(c, m, t);
    } else {
        M::nextAnim.set(c, m, NONE);
        M::currentAnim.set(c, m, NONE);
    }
}

void update_anime(const Exec& x) { call(x.c, x.self, x.L.at(x.c, x.L.FMAP_updateAnimeState), x.rec + MR::anim); }

// The ground's slope into the shadow's rotation R: a turn about z that
// brings the ground normal into the y-z plane, then one about x that
// stands it up.
void slope(const Exec& x, u32 g, u32 r, u32 f) {
    EeCtx* c = x.c;
    u32 v = f, u = f + 16, a = f + 32, b = f + 96;
    copy_words(c, v, g + 40, 12);
    st<float>(c, v + 12, 0.0f);
    call(c, x.self, dll_main_calls.sceVu0UnitMatrix, a);
    call(c, x.self, dll_main_calls.sceVu0UnitMatrix, b);
    auto nonzero = [&](u32 off) { return dp_widen(ld<float>(c, v + off)) != 0.0; };
    auto unit = [&](float ux, float uy, float uz) {
        st<float>(c, u, ux), st<float>(c, u + 4, uy), st<float>(c, u + 8, uz), st<float>(c, u + 12, 1.0f);
        call(c, x.self, dll_main_calls.sceVu0Normalize, u, u);
    };
    if (nonzero(0) || nonzero(4)) {
        unit(ld<float>(c, v), ld<float>(c, v + 4), 0.0f);
        float ux = ld<float>(c, u), uy = ld<float>(c, u + 4);
        st<float>(c, b + 0, uy), st<float>(c, b + 4, ux);
        st<float>(c, b + 16, -ux), st<float>(c, b + 20, uy);
        call(c, x.self, dll_main_calls.sceVu0ApplyMatrix, v, b, v);
    }
    if (nonzero(4) || nonzero(8)) {
        unit(0.0f, ld<float>(c, v + 4), ld<float>(c, v + 8));
        float uy = ld<float>(c, u + 4), uz = ld<float>(c, u + 8);
        st<float>(c, a + 20, uy), st<float>(c, a + 24, -uz);
        st<float>(c, a + 36, uz), st<float>(c, a + 40, uy);
    }
    call(c, x.self, dll_main_calls.sceVu0MulMatrix, r, b, a);
}

// Puts the shadow model S onto the ground below the record (or below the
// node of the main model that carries it), on the record's copy of the
// world, tilted to the ground's slope, and shows or hides it.
void place_shadow(const Exec& x, u32 s) {
    EeCtx* c = x.c;
    const FieldLayout& L = x.L;
    u32 sm = M::rootMatrix.get(c, s);
    if (!sm) return;
    s8 p = x.placement();
    u16 anchor = (u16)MR::shadowAnchor.get(c, x.rec);
    float rx = x.rx(), ry = x.ry(), rz = x.rz(), lift = MR::shadowHeight.get(c, x.rec);
    float span_x = x.global_f(L.FMAP_loopSpanX_hi, L.FMAP_loopSpanX_lo);
    float span_z = x.global_f(L.FMAP_loopSpanZ_hi, L.FMAP_loopSpanZ_lo);
    auto pos = [&](u32 off) { return ld<float>(c, sm + off); };
    auto set_pos = [&](u32 off, float v) { st<float>(c, sm + off, v); };

    // Locals: the node's matrix, R, the query position, the height, and the
    // slope's vectors and matrices.
    GuestFrame f(c, 0x160);
    u32 ltm = f.addr(0), r = f.addr(0x40), query = f.addr(0x80), height = f.addr(0x90), work = f.addr(0xA0);
    float y;
    if (anchor == 0xFFFF) {
        set_pos(MAT_POS_X, rx), set_pos(MAT_POS_Z, rz);
        y = ry;
    } else {
        for (u32 k = 0; k < 64; k += 4) st<u32>(c, ltm + k, 0);
        call(c, x.self, dll_main_calls.B3D_ModelGetLTM, (s32)x.handle(), (s32)(anchor & 0x3FFF), ltm);
        set_pos(MAT_POS_X, ld<float>(c, ltm + MAT_POS_X)), set_pos(MAT_POS_Z, ld<float>(c, ltm + MAT_POS_Z));
        y = ld<float>(c, ltm + MAT_POS_Y);
        set_pos(MAT_POS_Y, (anchor & 0x8000) ? fpu_add(ry, lift) : y);
    }
    if (p == 0) {
        set_pos(MAT_POS_X, wrap_near(c, pos(MAT_POS_X), rx, span_x));
        set_pos(MAT_POS_Z, wrap_near(c, pos(MAT_POS_Z), rz, span_z));
    }
    call(c, x.self, dll_main_calls.sceVu0UnitMatrix, r);

    if (anchor == 0xFFFF || !(anchor & 0x4000)) {
        st<float>(c, height, y);
        u32 g = x.ground(query, pos(MAT_POS_X), y, pos(MAT_POS_Z), height), g2 = 0;
        if (!g) g = g2 = x.ground(query, rx, ry, rz, height);
        y = ld<float>(c, height);
        if (g && dp_widen(fpu_sub(y, ry)) > GROUND_ABOVE) g = g2 = 0;
        if (g) set_pos(MAT_POS_Y, fpu_add(y, lift));
        float dx = fpu_sub(pos(MAT_POS_X), rx), dz = fpu_sub(pos(MAT_POS_Z), rz);
        if (dp_widen(fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz))) < SHADOW_AT_RECORD && !g2) {
            if (u32 g3 = x.ground(query, rx, ry, rz, 0)) g = g3;
        }
        if (g) slope(x, g, r, work);
    }
    for (u32 i = 0; i < 3; i++)
        for (u32 j = 0; j < 3; j++) st<float>(c, sm + 16 * i + 4 * j, ld<float>(c, r + 16 * j + 4 * i));
    x.matrix_update(sm);

    if (x.kind_of(x.id()) == KIND_SHIP) {
        float k = fpu_div(fpu_sub(SHIP_SHADOW_SPAN, fpu_sub(ry, pos(MAT_POS_Y))), SHIP_SHADOW_SPAN);
        st<float>(c, query, k), st<float>(c, query + 4, 1.0f), st<float>(c, query + 8, k);
        call(c, x.self, dll_main_calls.B3D_ScaleObject, sm, query, 0u);
    }
    if (p == 0) {
        u32 centre = L.pair(c, L.FMAP_loopCentre_hi, L.FMAP_loopCentre_lo);
        set_pos(MAT_POS_X, to_copy(pos(MAT_POS_X), fpu_sub(rx, ld<float>(c, centre + CENTRE_X)),
                                   x.global_f(L.FMAP_loopHalfX_hi, L.FMAP_loopHalfX_lo), span_x));
        set_pos(MAT_POS_Z, to_copy(pos(MAT_POS_Z), fpu_sub(rz, ld<float>(c, centre + CENTRE_Z)),
                                   x.global_f(L.FMAP_loopHalfZ_hi, L.FMAP_loopHalfZ_lo), span_z));
    }
    x.matrix_update(sm);

    float ground_y = fpu_sub(pos(MAT_POS_Y), lift);
    float above = std::fabs(fpu_sub(ground_y, ry));
    call(c, x.self, dll_main_calls.B3D_ModelSetNodeZMask, (s32)(s16)MR::shadowHandle.get(c, x.rec), -1,
         above < ZMASK_HEIGHT ? ZMASK_NEAR : ZMASK_FAR);
    u16 flags = M::flags.get(c, s);
    bool sunk = dp_widen(fpu_sub(ry, ground_y)) <= SUNK;
    M::flags.set(c, s, sunk ? (u16)(flags & ~MODEL_SHOWN) : (u16)(flags | MODEL_SHOWN));
}

// The shadow is hidden with no main model, when switched off, when the
// record is not shown or its main model is hidden.
bool shadow_hidden(const Exec& x, u16 shadow) {
    if (x.handle() == NONE || (shadow & 0x8000) || !x.shown()) return true;
    u32 m = x.model(x.handle());
    return !m || !(M::flags.get(x.c, m) & MODEL_SHOWN);
}

bool cockpit_effect_id(s16 id) {
    u16 u = (u16)id;
    return (u >= 1129 && u <= 1139) || (u >= 1169 && u <= 1178);
}

// The model body: shadow, freeze, main model, animation. A record whose
// model slot is -1 (or gives no model) has no main model to place.
void model_body(const Exec& x) {
    EeCtx* c = x.c;
    if (MR::modelBytes.get(c, x.rec) == 0) return;
    u16 shadow = MR::shadowHandle.get(c, x.rec);
    if (shadow != 0xFFFF) {
        if (u32 s = x.model(shadow & 0x7FFF)) {
            if (shadow_hidden(x, shadow)) M::flags.set(c, s, (u16)(M::flags.get(c, s) & ~MODEL_SHOWN));
            else place_shadow(x, s);
        }
    }
    s16 h = x.handle();
    if (x.frozen()) {
        if ((x.mode & MODE_COMMAND) || h == NONE || !cockpit_effect_id(x.id())) return;
        u32 m = x.model(h);
        update_anime(x);
        if (m) animate(x, m);
        return;
    }
    if (h == NONE) return;
    u32 m = x.model(h);
    u32 mat = m ? M::rootMatrix.get(c, m) : 0;
    if (!mat) return;
    if (!x.shown()) {
        M::flags.set(c, m, (u16)(M::flags.get(c, m) & ~MODEL_SHOWN));
        return;
    }
    if (!(x.mode & MODE_COMMAND)) update_anime(x);
    rotate(x, mat);
    s8 p = x.placement();
    if (p == 1 || (p == 0 && (s32)M::scene.get(c, m) != TW::sceneSlot.get(c, x.tw))) place_exact(x, mat);
    else if (p == 0) loop_place(x, mat, true);
    x.matrix_update(mat);
    animate(x, m);
    M::flags.set(c, m, (u16)(M::flags.get(c, m) | MODEL_SHOWN));
}

void particle_body(const Exec& x) {
    EeCtx* c = x.c;
    u32 ptc = call<u32>(c, x.self, addr_of::B3D_GetParticle, (s32)x.handle());
    u32 clump = ptc ? B3DParticle::clump.get(c, ptc) : 0;
    u32 frame = clump ? ld<u32>(c, clump + CLUMP_FRAME) : 0;
    if (x.frozen() || !frame) return;
    u32 mat = frame + FRAME_MATRIX;
    rotate(x, mat);
    s8 p = x.placement();
    if (p == 0) loop_place(x, mat, false);
    else if (p == 1) place_exact(x, mat);
    x.matrix_update(mat);
}

// Queues an effect (or, with -1, only its material) in the release list.
// A material-only entry is not queued while an entry of that material
// waits, which releases the material in its turn. False when the list is
// full: the caller keeps its effect and asks again in the next pass.
bool queue_release(const Exec& x, s16 no, s16 kind) {
    EeCtx* c = x.c;
    if (no == NONE)
        for (u32 i = 0; i < RELEASE_ENTRIES; i++)
            if (TW::effSlotNo.get(c, x.tw, i) != NO_EFFECT && TW::effSlotKind.get(c, x.tw, i) == kind) return true;
    for (u32 i = 0; i < RELEASE_ENTRIES; i++) {
        if (TW::effSlotNo.get(c, x.tw, i) != NO_EFFECT) continue;
        TW::effSlotNo.set(c, x.tw, i, no);
        TW::effSlotKind.set(c, x.tw, i, kind);
        return true;
    }
    return false;
}

// Registers material k when nobody has yet; true once it is loaded.
bool material_ready(const Exec& x, u32 k) {
    EeCtx* c = x.c;
    const MeffectLayout& E = *x.K.meffect;
    s16 s = TW::effState.get(c, x.tw, k);
    if (s == 0) {
        call(c, x.self, E.at(c, E.regist), k);
        TW::effState.set(c, x.tw, k, 1);
        s = 1;
    }
    if (s == 1) {
        if (call<s32>(c, x.self, E.at(c, E.sozai_get_stat), k) == 0) return false;
        TW::effState.set(c, x.tw, k, 2);
        s = 2;
    }
    return s == 2;
}

// Starts an effect of material k for the record; its number, or -1 when
// every effect slot is taken. Only a started effect counts as a user of
// the material, and the record keeps -1 to try again in the next pass.
s32 start_effect(const Exec& x, u32 k) {
    EeCtx* c = x.c;
    s32 n = call<s32>(c, x.self, x.K.meffect->at(c, x.K.meffect->effect_start), k);
    if (n < 0) return -1;
    TW::effRefCnt.set(c, x.tw, k, (s16)(TW::effRefCnt.get(c, x.tw, k) + 1));
    MR::modelHandle.set(c, x.rec, (s16)n);
    return (s16)n;
}

// The parameter of the record's id in an effect table; the terminating
// entry's for an id the table does not list.
s16 effect_param(const Exec& x, u32 table) {
    s16 id = x.id();
    for (u32 e = table;; e += 4) {
        s16 eid = ld<s16>(x.c, e);
        if (eid == id || eid == NONE) return ld<s16>(x.c, e + 2);
        preempt(x.c);
    }
}

void follow(const Exec& x, s16 h) {
    u32 w = x.effect_work(h);
    st<float>(x.c, w + 8, x.rx());
    st<float>(x.c, w + 12, x.ry());
    st<float>(x.c, w + 16, x.rz());
}

void effect3_body(const Exec& x) {
    EeCtx* c = x.c;
    const FieldLayout& L = x.L;
    s16 id = x.id();
    u16 id_flags = ld<u16>(c, L.pair(c, L.FMAP_sceneModelIdFlags_hi, L.FMAP_sceneModelIdFlags_lo));
    if ((id_flags & ID_ABOVE_1912_IS_MODEL) && id > LAST_EFFECT_ID) return model_body(x);
    s16 h = x.handle();
    if (h == NO_EFFECT) return;
    if (!x.shown()) {
        if (h >= 0) {
            if (!queue_release(x, h, MAT_EFFECT3)) return;
            st<u8>(c, x.effect_work(h), EFFECT_STOP);
        }
        MR::modelHandle.set(c, x.rec, NONE);
        return;
    }
    if (h == NONE) {
        if (id > LAST_EFFECT_ID) return MR::modelHandle.set(c, x.rec, NO_EFFECT);
        s16 p = effect_param(x, L.pair(c, L.FMAP_effParamTbl3_hi, L.FMAP_effParamTbl3_lo));
        if ((u16)(p + 1) <= 1) return MR::modelHandle.set(c, x.rec, NO_EFFECT);
        if (material_ready(x, MAT_EFFECT3)) {
            s32 n = start_effect(x, MAT_EFFECT3);
            if (n >= 0) {
                u32 w = x.effect_work(n);
                st<u8>(c, w + 1, (u8)((u8)p - 1));
                st<u8>(c, w + 3, 3);
                st<u8>(c, w + 2, (u8)TW::sceneSlot.get(c, x.tw));
            }
        }
    }
    h = x.handle();
    if (h >= 0) follow(x, h);
}

void effect4_body(const Exec& x) {
    EeCtx* c = x.c;
    const FieldLayout& L = x.L;
    s16 h = x.handle();
    if (!x.shown()) {
        if (!queue_release(x, h, MAT_EFFECT4)) return;
        if (h != NONE) st<u8>(c, x.effect_work(h), EFFECT_STOP);
        MR::modelHandle.set(c, x.rec, NONE);
        return;
    }
    if (h == NONE && material_ready(x, MAT_EFFECT4)) {
        s16 p = effect_param(x, L.pair(c, L.FMAP_effParamTbl4_hi, L.FMAP_effParamTbl4_lo));
        s32 n = start_effect(x, MAT_EFFECT4);
        if (n >= 0) {
            u32 w = x.effect_work(n);
            st<s32>(c, w + 20, p);
            st<u8>(c, w + 1, (u8)TW::sceneSlot.get(c, x.tw));
        }
    }
    h = x.handle();
    if (h != NONE) follow(x, h);
}

void suppressible_body(const Exec& x) {
    if (TW::mode.get(x.c, x.tw) & TASK_HIDDEN) return;
    model_body(x);
}

// The entries of the executor: its start and the four bodies its jump
// table sends the model-id kinds to.
enum class Entry { Start, Effect3, Effect4, Suppressible, Model };

// The start: kind 1 (the scene world) is left alone, kind 2 is a particle
// system, the others go by the kind of their model id. False when the
// table sends it elsewhere, which then owns the frame.
bool dispatch(const Exec& x) {
    EeCtx* c = x.c;
    const FieldLayout& L = x.L;
    s16 kind = MR::kind.get(c, x.rec);
    if (kind == KIND_SCENE) return true;
    if (kind == KIND_PARTICLE) return particle_body(x), true;
    u32 j = (u32)(s32)(s8)(u8)(x.kind_of(x.id()) + 1);
    if (j > KIND_LABELS) return model_body(x), true;
    u32 to = jump_word(c, L.pair(c, L.FMAP_modelKindJumpTbl_hi, L.FMAP_modelKindJumpTbl_lo), j);
    if (to == L.label(c, L.FMAP_execSceneModelCmd_290)) effect3_body(x);
    else if (to == L.label(c, L.FMAP_execSceneModelCmd_4b8)) effect4_body(x);
    else if (to == L.label(c, L.FMAP_execSceneModelCmd_66c)) suppressible_body(x);
    else if (to == L.label(c, L.FMAP_execSceneModelCmd_67c)) model_body(x);
    else return jump(c, to), false;
    return true;
}

void exec_entry(EeCtx* c, const FieldLayout& L, Entry e) {
    if (e == Entry::Start) {
        u32 rec = arg(c, 0), mode = arg<u8>(c, 1);
        open_frame(c);
        u32 tw = fmap_task_work(c, L);
        u32 area = fmap_area_dir(c, L, L.at(c, L.FMAP_execSceneModelCmd), tw);
        c->r[R_S0].d[0] = sext32(rec);
        c->r[R_S1].d[0] = mode;
        c->r[R_S2].d[0] = sext32(tw);
        c->r[R_S3].d[0] = sext32(area);
    }
    Exec x{c, L, field_callees(c, L), L.at(c, L.FMAP_execSceneModelCmd), c->r[R_S2].w[0], c->r[R_S3].w[0],
           c->r[R_S0].w[0], (u8)c->r[R_S1].w[0]};
    switch (e) {
    case Entry::Start:
        if (!dispatch(x)) return;
        break;
    case Entry::Effect3: effect3_body(x); break;
    case Entry::Effect4: effect4_body(x); break;
    case Entry::Suppressible: suppressible_body(x); break;
    case Entry::Model: model_body(x); break;
    }
    close_frame(c);
}

// (record, mode): mode bit 0 set = a model command, clear = the per-frame pass.
void FMAP_execSceneModelCmd_body(EeCtx* c, const FieldLayout& L) { exec_entry(c, L, Entry::Start); }
void FMAP_execSceneModelCmd_290_body(EeCtx* c, const FieldLayout& L) { exec_entry(c, L, Entry::Effect3); }
void FMAP_execSceneModelCmd_4b8_body(EeCtx* c, const FieldLayout& L) { exec_entry(c, L, Entry::Effect4); }
void FMAP_execSceneModelCmd_66c_body(EeCtx* c, const FieldLayout& L) { exec_entry(c, L, Entry::Suppressible); }
void FMAP_execSceneModelCmd_67c_body(EeCtx* c, const FieldLayout& L) { exec_entry(c, L, Entry::Model); }

// The per-frame pass over the area's model list; the next link is read
// after the record has been run.
void FMAP_execSceneModelAll_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_execSceneModelAll);
    u32 tw = fmap_task_work(c, L);
    if (TW::areaHandle.get(c, tw) == 0) return;
    u32 area = fmap_area_dir(c, L, self, tw);
    u32 ref = ld<u32>(c, area + AREA_MODELS);
    while (call<s32>(c, self, L.at(c, L.FMAP_chkNullAddress), ref) == 0) {
        u32 rec = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        call(c, self, L.at(c, L.FMAP_execSceneModelCmd), rec, 0u);
        ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref);
        preempt(c);
    }
}

template <const FieldLayout& L>
constexpr LayoutFunc field_exec_funcs[] = {
    {&L.FMAP_execSceneModelCmd, 4764, layout_entry<L, FMAP_execSceneModelCmd_body>},
    {&L.FMAP_execSceneModelCmd_290, 0, layout_entry<L, FMAP_execSceneModelCmd_290_body>},
    {&L.FMAP_execSceneModelCmd_4b8, 0, layout_entry<L, FMAP_execSceneModelCmd_4b8_body>},
    {&L.FMAP_execSceneModelCmd_66c, 0, layout_entry<L, FMAP_execSceneModelCmd_66c_body>},
    {&L.FMAP_execSceneModelCmd_67c, 0, layout_entry<L, FMAP_execSceneModelCmd_67c_body>},
    {&L.FMAP_execSceneModelAll, 120, layout_entry<L, FMAP_execSceneModelAll_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(field_exec, "the scene-model executor", field_exec_funcs, field);
