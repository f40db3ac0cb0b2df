// The scene-model commands of map events: a model id names an NPC record of
// the area's NPC chain (found by its scene id), a model record of its model
// chain, or both, and each command changes whichever exists: the render
// scene of the model record's models, a place from a placement point or
// given coordinates, a rotation from angles or a quaternion, and the turns
// that the NPC step carries out.
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/guest_memory.h"

using A = FMAP_AreaDir;
using M = FMAP_ModelRec;
using R = FMAP_NpcRec;

namespace {

constexpr s32 KIND_VREK = 1, KIND_COCKPIT = 8;
constexpr s16 COCKPIT_SECOND = 22;      // a cockpit's second model is id + 22
constexpr u32 VREK_RECORDS = 6;
constexpr u16 PLACED = 0x0200, HELD_TURNED = 0x0A00;  // placed; held and turned by a command
constexpr u16 TURNING = FMAP_NpcFlag::TURN;
constexpr double PI = 3.141592653589793;
constexpr float PI_F = 3.1415927f, TWO_PI_F = 6.2831855f;

// The records a model id names in the current area.
struct Named {
    EeCtx* c;
    const NpcLayout& L;
    u32 self, area;

    Named(EeCtx* c_, const NpcLayout& L_, const Off& fn)
        : c(c_), L(L_), self(L_.at(c_, fn)), area(fmap_area_dir(c_, L_, self, fmap_task_work(c_, L_))) {}
    // The first NPC record whose scene id is m.
    u32 npc(s16 m) const {
        return call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), ld<u32>(c, area + A::npcList.off), -1, (s32)m, -1, -1);
    }
    // The first model record whose model id is m.
    u32 model(s16 m) const {
        return call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), ld<u32>(c, area + A::modelList.off), -1, (s32)m, -1);
    }
    // The placement point of that number.
    u32 point(s16 n) const {
        return call<u32>(c, self, L.at(c, L.FMAP_SerchModelID), ld<u32>(c, area + A::npcList.off), (s32)n, -1);
    }
    void refresh(u32 rec) const { call(c, self, L.at(c, L.FMAP_execSceneModelCmd), rec, 1); }
    s32 kind(s16 m) const { return call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)m); }
};

void set_flags(EeCtx* c, u32 rec, u16 bits) { R::flags.set(c, rec, (u16)(R::flags.get(c, rec) | bits)); }
void put3(EeCtx* c, u32 at, float x, float y, float z) {
    st<float>(c, at, x);
    st<float>(c, at + 4, y);
    st<float>(c, at + 8, z);
}
void copy6(EeCtx* c, u32 to, u32 from) {
    copy_words(c, to, from, 24);
}

// Puts the render-group byte into a B3D slot record; a slot the 3-D layer
// does not know (address 0) is left alone.
void put_scene(EeCtx* c, u32 self, u32 getter, s32 slot, u32 at, u8 scene) {
    u32 rec = call<u32>(c, self, getter, slot);
    if (rec != 0) st<u8>(c, rec + at, scene);
}

// The scene of one model record's models: a particle's, or a model's and
// its shadow model's (switched off or not), and the whole Vrek's when the
// record is one of the Vrek model records.
void scene_of(const Named& n, s16 m, u8 scene, bool vrek_step) {
    EeCtx* c = n.c;
    u32 rec = n.model(m);
    if (rec == 0) return;
    s16 kind = M::kind.get(c, rec), h = M::modelHandle.get(c, rec);
    s16 shadow = (s16)M::shadowHandle.get(c, rec);
    if (kind == 2 && h != -1) {
        put_scene(c, n.self, addr_of::B3D_GetParticle, h, 12, scene);
    } else if (kind == 0) {
        if (h != -1) put_scene(c, n.self, addr_of::B3D_GetModel, h, 8, scene);
        if (shadow != -1) put_scene(c, n.self, addr_of::B3D_GetModel, shadow & 0x7FFF, 8, scene);
        if (vrek_step && h != -1 && n.kind(m) == KIND_VREK) {
            u32 vreks = n.L.pair(c, n.L.FMAP_vrekModelRecTbl_hi, n.L.FMAP_vrekModelRecTbl_lo);
            for (u32 i = 0; i < VREK_RECORDS; i++)
                if (rec == vreks + i * M::SIZE)
                    call(c, n.self, addr_of::LDVREK_SceneSetModel, (u32)(u8)h, (s32)(s8)scene);
        }
    }
    n.refresh(rec);
}

void FMAP_setSceneModel_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0);
    u8 scene = arg<u8>(c, 1);
    Named n(c, L, L.FMAP_setSceneModel);
    scene_of(n, m, scene, true);
    if (n.kind(m) == KIND_COCKPIT) scene_of(n, (s16)(m + COCKPIT_SECOND), scene, false);
}

void FMAP_setLocateModel_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0), number = arg<s16>(c, 1);
    Named n(c, L, L.FMAP_setLocateModel);
    u32 p = n.point(number);
    if (p == 0) return;
    if (u32 npc = n.npc(m)) {
        copy6(c, R::pos.at(npc), p + 4);
        set_flags(c, npc, PLACED);
    }
    if (u32 rec = n.model(m)) {
        copy6(c, M::x.at(rec), p + 4);
        n.refresh(rec);
    }
}

void FMAP_setLocateModelXYZ_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2);
    Named n(c, L, L.FMAP_setLocateModelXYZ);
    if (u32 npc = n.npc(m)) {
        put3(c, R::pos.at(npc), x, y, z);
        set_flags(c, npc, PLACED);
    }
    if (u32 rec = n.model(m)) {
        put3(c, M::x.at(rec), x, y, z);
        n.refresh(rec);
    }
}

void rotate(const Named& n, s16 m, float rx, float ry, float rz) {
    if (u32 npc = n.npc(m)) {
        put3(n.c, R::rot.at(npc), rx, ry, rz);
        set_flags(n.c, npc, HELD_TURNED);
    }
    if (u32 rec = n.model(m)) {
        put3(n.c, M::rx.at(rec), rx, ry, rz);
        n.refresh(rec);
    }
}

void FMAP_setRotetoModelXYZ_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0);
    float rx = farg(c, 0), ry = farg(c, 1), rz = farg(c, 2);
    rotate(Named(c, L, L.FMAP_setRotetoModelXYZ), m, rx, ry, rz);
}

void FMAP_setRotetoModelQut_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0);
    float q0 = farg(c, 0), q1 = farg(c, 1), q2 = farg(c, 2), q3 = farg(c, 3);
    Named n(c, L, L.FMAP_setRotetoModelQut);
    GuestFrame f(c, 12);
    u32 r = f.addr(0);
    put3(c, r, 0.0f, 0.0f, 0.0f);
    call(c, n.self, L.at(c, L.FMAP_QuatToEuler), r, r + 4, r + 8, q0, q1, q2, q3);
    rotate(n, m, ld<float>(c, r), ld<float>(c, r + 4), ld<float>(c, r + 8));
}

void look_at(const Named& n, u32 npc, u32 goal, float step) {
    call(n.c, n.self, n.L.at(n.c, n.L.FMAP_setNpcLookAtPos), npc, ld<float>(n.c, goal), ld<float>(n.c, goal + 4),
         ld<float>(n.c, goal + 8), step);
    set_flags(n.c, npc, HELD_TURNED);
}
void look(const Named& n, u32 npc, float heading, float step) {
    call(n.c, n.self, n.L.at(n.c, n.L.FMAP_setNpcLook), npc, heading, step);
    set_flags(n.c, npc, HELD_TURNED);
}

// Turn toward a place: a target NPC's position, else a placement point's.
void FMAP_setTurnModel1_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0), target = arg<s16>(c, 1);
    float step = farg(c, 0);
    Named n(c, L, L.FMAP_setTurnModel1);
    u32 npc = n.npc(m);
    if (npc == 0) return;
    if (u32 t = n.npc(target)) return look_at(n, npc, R::pos.at(t), step);
    if (u32 p = n.point(target)) look_at(n, npc, p + 4, step);
}

// Turn to a target's heading: a placement point's first, else an NPC's.
void FMAP_setTurnModel2_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0), target = arg<s16>(c, 1);
    float step = farg(c, 0);
    Named n(c, L, L.FMAP_setTurnModel2);
    u32 npc = n.npc(m);
    if (npc == 0) return;
    if (u32 p = n.point(target)) return look(n, npc, ld<float>(c, p + 20), step);
    if (u32 t = n.npc(target)) look(n, npc, R::heading.get(c, t), step);
}

// Degrees to radians in double precision. The game had a second form for
// some arguments, chosen by a value none of its inputs set; this one form
// serves every argument.
float radians(s16 degrees) { return dp_round(dp_widen(fpu_cvt_s(degrees)) * PI / 180.0); }

void FMAP_setTurnModel3_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0), degrees = arg<s16>(c, 1);
    float step = farg(c, 0);
    Named n(c, L, L.FMAP_setTurnModel3);
    if (u32 npc = n.npc(m)) look(n, npc, radians(degrees), step);
}

void FMAP_setTurnModel4_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0), degrees = arg<s16>(c, 1);
    float step = farg(c, 0);
    Named n(c, L, L.FMAP_setTurnModel4);
    u32 npc = n.npc(m);
    if (npc == 0) return;
    float h = fpu_add(R::heading.get(c, npc), radians(degrees));
    if (h > PI_F) h = fpu_sub(h, TWO_PI_F);
    else if (h < -PI_F) h = fpu_add(h, TWO_PI_F);
    look(n, npc, h, step);
}

void FMAP_statTurnModel_body(EeCtx* c, const NpcLayout& L) {
    s16 m = arg<s16>(c, 0);
    Named n(c, L, L.FMAP_statTurnModel);
    u32 npc = n.npc(m);
    if (npc == 0) return ret(c, 0);
    ret(c, call<s32>(c, n.self, L.at(c, L.FMAP_chkNpcLookAtIsEnd), npc) == 0 ? 1 : 0);
}

template <const NpcLayout& L>
constexpr LayoutFunc scene_model_funcs[] = {
    {&L.FMAP_setSceneModel, 608, layout_entry<L, FMAP_setSceneModel_body>},
    {&L.FMAP_setLocateModel, 288, layout_entry<L, FMAP_setLocateModel_body>},
    {&L.FMAP_setLocateModelXYZ, 212, layout_entry<L, FMAP_setLocateModelXYZ_body>},
    {&L.FMAP_setRotetoModelXYZ, 212, layout_entry<L, FMAP_setRotetoModelXYZ_body>},
    {&L.FMAP_setRotetoModelQut, 276, layout_entry<L, FMAP_setRotetoModelQut_body>},
    {&L.FMAP_setTurnModel1, 240, layout_entry<L, FMAP_setTurnModel1_body>},
    {&L.FMAP_setTurnModel2, 212, layout_entry<L, FMAP_setTurnModel2_body>},
    {&L.FMAP_setTurnModel3, 324, layout_entry<L, FMAP_setTurnModel3_body>},
    {&L.FMAP_setTurnModel4, 432, layout_entry<L, FMAP_setTurnModel4_body>},
    {&L.FMAP_statTurnModel, 108, layout_entry<L, FMAP_statTurnModel_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(scene_model, "the scene-model commands", scene_model_funcs, npc);
