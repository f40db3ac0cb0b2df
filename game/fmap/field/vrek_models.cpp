// The field map's layer over the Vrek model loader: per robot slot the
// unit, load flags and light state it holds, and the reload of every Vrek
// model record's robot after the party's units have changed.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

using M = FMAP_ModelRec;
using T = FMAP_TaskWork;

namespace {

// Keeps robot slots, the field's per-slot tables and the loader's state in step while models are
// swapped. FMAP_VrekReload removes each taking-part record's robot, requests it again and sets a
// pending byte for that record. FMAP_VrekReloadProc polls the loader and finishes pending robots
// in record order. FMAP_chkVrekReloadIsEnd runs that step itself before answering, so calling it
// repeatedly drives the reload forward. The unit, flag and light tables are written by the set,
// remove and light functions, and the light function reads them to skip calls that would change
// nothing.
constexpr s32 VREK_RECORDS = 6;
constexpr s32 ROBOT_FIRST = 1, ROBOT_LAST = 3;  // the loader's robot slots
constexpr u8 NO_UNIT = 0xFF, NO_LIGHT = 0xFF, DEFAULT_FLAGS = 7;
// The script number is the base plus the whole id, not the party index: id 1096 has index 2 and
// script 11396 + 1096 = 12492.
constexpr s32 PARTY_ID_FIRST = 1094, PARTY_ID_LAST = 1099, PARTY_SCRIPT_BASE = 11396;

// The unit number and load flags of a Vrek model id; false for an id that
// names no unit.
struct VrekUnit {
    s32 unit;
    // Two ids can share a unit number and differ here: 1100 and 1094 both give unit 0, with flags
    // 7 and 23.
    u8 flags;
};
// On false, out is left unwritten, so callers must test the result before using it.
bool vrek_unit(s16 id, VrekUnit* out) {
    struct Range {
        s16 first, last;
        s32 base;
        u8 flags;
    };
    // Both ends of a range are inclusive and base is what gets subtracted: 1025 gives 1025 - 1019
    // = 6, and 1036 gives 1036 - 1030 = 6 with flags 39. Ids in the gaps, such as 1047, match
    // nothing. The ranges do not overlap, so their order does not affect the result.
    static constexpr Range RANGES[] = {{1100, 1105, 1100, 7}, {1094, 1099, 1094, 23}, {1025, 1035, 1019, 7},
                                       {1036, 1046, 1030, 39}, {1050, 1093, 1024, 7},  {750, 1020, 679, 7}};
    for (const Range& r : RANGES)
        if (id >= r.first && id <= r.last) {
            *out = VrekUnit{id - r.base, r.flags};
            return true;
        }
    return false;
}

// The per-slot tables exist for the loader's robot slots 1 to 3 only.
bool robot_slot(u8 slot) { return slot >= ROBOT_FIRST && slot <= ROBOT_LAST; }
// There is no bounds check here, so callers test robot_slot first. The slot is used as it is: slot
// 3 with width 4 lies 12 bytes past the table start.
u32 table(EeCtx* c, const FieldLayout& L, const Off& hi, const Off& lo, u8 slot, u32 width = 1) {
    return L.pair(c, hi, lo) + slot * width;
}
u32 unit_at(EeCtx* c, const FieldLayout& L, u8 s) { return table(c, L, L.FMAP_vrekUnitTbl_hi, L.FMAP_vrekUnitTbl_lo, s); }
u32 flag_at(EeCtx* c, const FieldLayout& L, u8 s) { return table(c, L, L.FMAP_vrekFlagTbl_hi, L.FMAP_vrekFlagTbl_lo, s); }
u32 light_at(EeCtx* c, const FieldLayout& L, u8 s) {
    return table(c, L, L.FMAP_vrekLightTbl_hi, L.FMAP_vrekLightTbl_lo, s);
}

u32 vrek_rec(EeCtx* c, const FieldLayout& L, s32 k) {
    return L.pair(c, L.FMAP_vrekModelRecTbl_hi, L.FMAP_vrekModelRecTbl_lo) + (u32)k * M::SIZE;
}
// A record takes part when it is in use and names a model id.
bool takes_part(EeCtx* c, u32 rec) { return M::inUse.get(c, rec) != 0 && M::modelId.get(c, rec) != -1; }
u8 rec_slot(EeCtx* c, u32 rec) { return (u8)M::modelHandle.get(c, rec); }
s32 robot_state(EeCtx* c, u32 self, u8 slot) { return call<s32>(c, self, addr_of::LDVREK_GetVREKStat, (u32)slot); }

// Removes a record's robot when its slot is loading or holds one.
void remove_loaded(EeCtx* c, const FieldLayout& L, u32 self, u8 slot) {
    s32 state = robot_state(c, self, slot);
    // Going through the field's own remove function, not the loader's, also resets the slot's
    // table entries.
    if (state >= 1 && state <= 3) call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (u32)slot);
}

// Starts the robot's animation again from the record's animation state.
void restart_animation(EeCtx* c, u32 self, u32 rec, u32 m) {
    // The -1 test has to come before the 0x7FFF mask, because a masked -1 becomes 0x7FFF and would
    // pass for an animation number.
    s16 a = M::animMain.get(c, rec), b = M::animNext.get(c, rec);
    if (a != -1 && b != -1) {
        B3DModel::currentAnim.set(c, m, (s16)(a & 0x7FFF));
        B3DModel::nextAnim.set(c, m, (s16)(b & 0x7FFF));
        B3DModel::t0.set(c, m, M::timeMain.get(c, rec));
        B3DModel::t1.set(c, m, M::timeNext.get(c, rec));
        // With two animations, t0 and t1 hold their times and t2 the blend fraction: position 5 of
        // 20 gives 0.25.
        B3DModel::t2.set(c, m, fpu_div(M::blendPos.get(c, rec), M::blendTime.get(c, rec)));
        B3DModel::t3.set(c, m, 1.0f);
    } else if (a != -1 || b != -1) {
        // With one animation the time fields change roles: t1 takes the duration and t2 the
        // current time. The main animation wins, otherwise the next one moves into the current
        // place along with its own time.
        s16 h = (s16)((a != -1 ? a : b) & 0x7FFF);
        float time = a != -1 ? M::timeMain.get(c, rec) : M::timeNext.get(c, rec);
        B3DModel::nextAnim.set(c, m, -1);
        B3DModel::t0.set(c, m, 0.0f);
        B3DModel::currentAnim.set(c, m, h);
        B3DModel::t1.set(c, m, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (s32)h));
        B3DModel::t3.set(c, m, 1.0f);
        B3DModel::t2.set(c, m, time);
    } else {
        B3DModel::nextAnim.set(c, m, -1);
        B3DModel::currentAnim.set(c, m, -1);
    }
}

// A reloaded robot is there: its eye light and scene, and the movement
// script of a party unit whose battle slot now holds another member.
void finish_robot(EeCtx* c, const FieldLayout& L, u32 self, u32 w, u32 rec, u32 k) {
    const FieldCallees& K = field_callees(c, L);
    u32 eye = L.pair(c, L.FMAP_vrekEyeLightTbl_hi, L.FMAP_vrekEyeLightTbl_lo);
    s16 handle = M::modelHandle.get(c, rec), id = M::modelId.get(c, rec);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, (s32)handle);
    s8 group = B3DModel::scene.get(c, m);
    // An eye byte of exactly 1 selects light state 2; other values select 1.
    u32 light = ld<u8>(c, eye + k) == 1 ? 2 : 1;
    call(c, self, L.at(c, L.FMAP_LDVREK_LightModelDisp), (s32)handle, (s32)id, (s32)group, light);
    call(c, self, addr_of::LDVREK_SceneSetModel, (u32)rec_slot(c, rec), (s32)group);
    if (id < PARTY_ID_FIRST || id > PARTY_ID_LAST) return;
    u32 i = (u32)(id - PARTY_ID_FIRST);
    // An unchanged member keeps its present script. A changed one gets a new script only if the
    // search of the area's NPC list below finds the id.
    if ((s32)(s16)T::partyCopy.get(c, w, i) == (s32)GlbBattleSlot.get(c, i)) return;
    u32 area = fmap_area_dir(c, L, self, w);
    u32 list = FMAP_AreaDir::npcList.get(c, area);
    if (call<u32>(c, self, K.npc->at(c, K.npc->FMAP_SerchChunkID), list, -1, (s32)id, -1, -1) != 0)
        call(c, self, K.npc->at(c, K.npc->FMAP_setIdoScript), (s32)id + PARTY_SCRIPT_BASE, (s32)id);
}
}  // namespace

void FMAP_LDVREK_SetModel_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_LDVREK_SetModel);
    u8 slot = (u8)arg(c, 0), mode = (u8)arg(c, 2), flags = (u8)arg(c, 3);
    u16 unit = (u16)arg(c, 1);
    // This must precede the loader call and the table writes: the remove function reads the old
    // unit's flags from the table and then resets the entries.
    if (robot_state(c, self, slot) == 3) call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (u32)slot);
    u32 r = call<u32>(c, self, addr_of::LDVREK_SetModel, (u32)slot, (u32)unit, (u32)mode, (u32)flags);
    if (!robot_slot(slot)) return;
    st<u8>(c, unit_at(c, L, slot), (u8)unit);
    st<u8>(c, flag_at(c, L, slot), flags);
    // Clearing the remembered light makes the next light request for this slot reach the loader,
    // even if the unit is the same as before.
    st<u8>(c, light_at(c, L, slot), NO_LIGHT);
    st<u32>(c, table(c, L, L.FMAP_vrekSetResultTbl_hi, L.FMAP_vrekSetResultTbl_lo, slot, 4), r);
}

void FMAP_LDVREK_RemoveModel_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_LDVREK_RemoveModel);
    u8 slot = (u8)arg(c, 0);
    // Slots without table entries are removed with the default flags, since none were remembered
    // for them.
    u8 flags = robot_slot(slot) ? ld<u8>(c, flag_at(c, L, slot)) : DEFAULT_FLAGS;
    call(c, self, addr_of::LDVREK_RemoveModel, (u32)slot, (u32)flags);
    if (!robot_slot(slot)) return;
    st<u8>(c, flag_at(c, L, slot), DEFAULT_FLAGS);
    st<u8>(c, unit_at(c, L, slot), NO_UNIT);
    st<u8>(c, light_at(c, L, slot), NO_LIGHT);
}

void FMAP_LDVREK_LightModelDisp_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_LDVREK_LightModelDisp);
    s16 slot = (s16)arg(c, 0), id = (s16)arg(c, 1), group = (s16)arg(c, 2), state = (s16)arg(c, 3);
    VrekUnit u;
    // An id that names no unit has no robot whose light could change.
    if (!vrek_unit(id, &u)) return;
    bool tracked = slot >= 0 && robot_slot((u8)slot);
    // A repeated request is dropped only when both the unit and the light state match what the
    // slot remembers.
    if (tracked && ld<u8>(c, unit_at(c, L, (u8)slot)) == (u8)u.unit && ld<u8>(c, light_at(c, L, (u8)slot)) == (u8)state)
        return;
    call(c, self, addr_of::LDVREK_LightModelDisp, (s32)slot, u.unit, (s32)(s8)group, (s32)state);
    if (tracked) st<u8>(c, light_at(c, L, (u8)slot), (u8)state);
}

void FMAP_VrekFree_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_VrekFree);
    if (fmap_task_rec(c, L) == 0) return;
    for (s32 k = 0; k < VREK_RECORDS; k++) {
        u32 rec = vrek_rec(c, L, k);
        if (takes_part(c, rec)) remove_loaded(c, L, self, rec_slot(c, rec));
    }
}

void FMAP_VrekReload_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_VrekReload);
    if (fmap_task_rec(c, L) == 0) return;
    u32 reload = L.pair(c, L.FMAP_vrekReloadTbl_hi, L.FMAP_vrekReloadTbl_lo);
    for (s32 k = 0; k < VREK_RECORDS; k++) {
        u32 rec = vrek_rec(c, L, k);
        if (!takes_part(c, rec)) continue;
        u8 s = rec_slot(c, rec);
        remove_loaded(c, L, self, s);
        // An id that names no unit has no robot to load.
        VrekUnit u;
        // The old robot is already gone at this point, and the pending byte is left as it was.
        if (!vrek_unit(M::modelId.get(c, rec), &u)) continue;
        call(c, self, L.at(c, L.FMAP_LDVREK_SetModel), (u32)s, (u32)u.unit, 1u, (u32)u.flags);
        u32 m = call<u32>(c, self, addr_of::B3D_GetModel, (s32)M::modelHandle.get(c, rec));
        B3DModel::flags.set(c, m, (u16)(B3DModel::flags.get(c, m) | 3u));
        u32 w = fmap_task_work(c, L);
        s32 idx = ld<s32>(c, L.pair(c, L.FMAP_sceneIdx_hi, L.FMAP_sceneIdx_lo));
        // Only the low byte of the scene word is stored; finish_robot later reads it back as the
        // group.
        st<u8>(c, m + B3DModel::scene.off, (u8)ld<s32>(c, w + T::sceneSlot.off + 4u * (u32)idx));
        restart_animation(c, self, rec, m);
        // Set last, once the request and animation state are in place, so that FMAP_VrekReloadProc
        // picks the record up.
        st<u8>(c, reload + (u32)k, 1);
    }
}

void FMAP_VrekReloadProc_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_VrekReloadProc);
    u32 w = fmap_task_work(c, L);
    u32 reload = L.pair(c, L.FMAP_vrekReloadTbl_hi, L.FMAP_vrekReloadTbl_lo);
    for (s32 k = 0; k < VREK_RECORDS; k++) {
        u32 rec = vrek_rec(c, L, k);
        if (ld<u8>(c, reload + (u32)k) == 0 || !takes_part(c, rec)) continue;
        u8 slot = rec_slot(c, rec);
        s32 state = robot_state(c, self, slot);
        if (state == 1) return;  // still loading: the records behind wait too
        if (state == 3) finish_robot(c, L, self, w, rec, (u32)k);
        else if (state != 0 && state != 2) continue;  // an unknown state: the record stays pending
        // Reached for states 0, 2 and 3, so a slot that holds no finished robot also stops being
        // pending, without finish_robot having run.
        st<u8>(c, reload + (u32)k, 0);
    }
}

void FMAP_chkVrekReloadIsEnd_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_chkVrekReloadIsEnd);
    call(c, self, L.at(c, L.FMAP_VrekReloadProc));
    if (fmap_task_rec(c, L) == 0) return ret(c, 1);
    for (s32 k = 0; k < VREK_RECORDS; k++) {
        u32 rec = vrek_rec(c, L, k);
        // The answer comes from the loader's state, not the pending bytes: one taking-part record
        // in state 1 is enough for 0.
        if (takes_part(c, rec) && robot_state(c, self, rec_slot(c, rec)) == 1) return ret(c, 0);
    }
    ret(c, 1);
}

namespace {
// The numbers are the functions' byte lengths: in the field-map image FMAP_VrekReload starts at
// 0x5390, and 688 bytes on is 0x5640, where FMAP_VrekReloadProc starts.
template <const FieldLayout& L>
constexpr LayoutFunc field_vrek_funcs[] = {
    {&L.FMAP_LDVREK_SetModel, 212, layout_entry<L, FMAP_LDVREK_SetModel_body>},
    {&L.FMAP_LDVREK_RemoveModel, 108, layout_entry<L, FMAP_LDVREK_RemoveModel_body>},
    {&L.FMAP_LDVREK_LightModelDisp, 272, layout_entry<L, FMAP_LDVREK_LightModelDisp_body>},
    {&L.FMAP_VrekFree, 172, layout_entry<L, FMAP_VrekFree_body>},
    {&L.FMAP_VrekReload, 688, layout_entry<L, FMAP_VrekReload_body>},
    {&L.FMAP_VrekReloadProc, 468, layout_entry<L, FMAP_VrekReloadProc_body>},
    {&L.FMAP_chkVrekReloadIsEnd, 176, layout_entry<L, FMAP_chkVrekReloadIsEnd_body>},
};
}  // namespace
MAP_IMAGES_REGISTER(field_vrek, "the field's Vrek models", field_vrek_funcs, field);
