// The camera data registry and its loading. Each presentation step of a
// turn registers one entry: the camera kind it will ask for and the camera
// definition chosen for it (with the definition's animation file). The
// loading task reads every registered file into FIFO memory before the turn
// plays. Beside them the enemies' camera look-ups: an enemy's camera class,
// the definition its class row gives for a kind, the ordinal of the weapon
// it uses and the special enemies.
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/camera_common.h"
#include "game/sento/stage/stage_funcs.h"

using E = SecRgstEntry;

namespace {
using Label = const Off StageCameraDataRows::*;

// The index in `labels` of the label a jump-table word holds, -1 for a word
// that is none of them.
template <size_t N>
int label_of(EeCtx* c, const SentoLayout& L, u32 word, const Label (&labels)[N]) {
    for (size_t i = 0; i < N; i++)
        if (word == L.label(c, L.*labels[i])) return (int)i;
    return -1;
}

u32 registry_entry(EeCtx* c, const SentoLayout& L, u32 i) { return SecWork::entry(L.at(c, L.SecWork), i); }
// An entry waits for its file when it has a camera and a file.
bool registered(EeCtx* c, u32 e) { return E::def.get(c, e) != -1 && E::file.get(c, e) != -1; }
// Keeps the entry's kind but gives it no camera: the step finds its entry
// and takes the fallback.
void kind_only(EeCtx* c, u32 e) {
    E::file.set(c, e, -1);
    E::def.set(c, e, -1);
}

// The enemy slot record of battle unit `unit` when it is an occupied enemy
// slot (units 6-10), else 0.
u32 enemy_slot(EeCtx* c, u32 unit) {
    if (!sento_is_enemy(unit)) return 0;
    u32 s = GlbEnemySlotRec::at(unit - SENTO_ENEMY0);
    return GlbEnemySlotRec::enemyNo.get(c, s) == 0xFFFF ? 0 : s;
}
u32 enemy_kind(EeCtx* c, u32 slot) { return GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot)); }
// The enemy's camera class key: its unit record's model type (the first
// part word, +58).
u32 class_key(EeCtx* c, u32 vrek) { return GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at(vrek), 0); }
u32 slot_key(EeCtx* c, u32 slot) { return class_key(c, GlbEnemyKindRec::vrekNo.get(c, enemy_kind(c, slot))); }

// ---- SEC_RgstCameraData's handlers ------------------------------------------------

struct Rgst {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, e;
    u16 kind, actor, target;
    s16 command;
    s8 gate;

    u32 draw() const { return sento_draw(c, self); }
    s32 enemy_camera() const {
        return (s16)sento_call(c, self, L, L.SEC_GetEnemyCameraDef, (u32)kind, (u32)actor, (s32)command);
    }
    bool special() const {
        return sento_call(c, self, L, L.SEC_CheckSpecialEnemy, 1, (u32)actor) == 1 ||
               sento_call(c, self, L, L.SEC_CheckSpecialEnemy, 1, (u32)target) == 1;
    }
    // Gates 1 and 3 always pass, gate 2 with a chance of 3 in 10, others never.
    bool gate_passes() const {
        u32 v = gate == 1 || gate == 3 ? 10 : gate == 2 ? sento_scale(draw(), 10) : 0;
        return v >= 7;
    }
    void take(s32 d) const {
        E::def.set(c, e, (s16)d);
        E::file.set(c, e, SecCameraDef::file.get(c, L.at(c, L.SecCameraDef) + SecCameraDef::SIZE * (u16)d));
    }
    void none() const { kind_only(c, e); }

    void default_view() const {
        if (special()) {
            u32 r4 = draw() >> 30;
            s32 d = enemy_camera();
            if (d == -1) d = (s32)(sento_enemy_side(actor) ? 111 + r4 : 81 + r4);
            return take(d);
        }
        if (!gate_passes()) return none();
        u32 r4 = draw() >> 30;
        if (!sento_enemy_side(actor)) return take((s32)(81 + r4));
        s32 d = enemy_camera();
        take(d == -1 ? (s32)(111 + r4) : d);
    }

    // A unit's position class through a unit-position table; -1 for a
    // unit past the table.
    s32 position_class(u32 table, u32 unit, const Label (&classes)[8]) const {
        static constexpr s32 CLASS[8] = {0, 1, 2, 6, 7, 8, 9, 10};
        if (unit >= SENTO_UNITS) return -1;
        u32 to = jump_word(c, table, unit);
        int k = label_of(c, L, to, classes);
        if (k < 0) {
            jump(c, to);
            return -2;
        }
        return CLASS[k];
    }
    // Returns false when the table held a word that is no handler (the
    // code went on at that word).
    bool position_view() const {
        static constexpr Label ACTOR[8] = {
            &StageCameraDataRows::SecRgstActorClass0, &StageCameraDataRows::SecRgstActorClass1,
            &StageCameraDataRows::SecRgstActorClass2, &StageCameraDataRows::SecRgstActorClass6,
            &StageCameraDataRows::SecRgstActorClass7, &StageCameraDataRows::SecRgstActorClass8,
            &StageCameraDataRows::SecRgstActorClass9, &StageCameraDataRows::SecRgstActorClass10};
        static constexpr Label TARGET[8] = {
            &StageCameraDataRows::SecRgstTargetClass0, &StageCameraDataRows::SecRgstTargetClass1,
            &StageCameraDataRows::SecRgstTargetClass2, &StageCameraDataRows::SecRgstTargetClass6,
            &StageCameraDataRows::SecRgstTargetClass7, &StageCameraDataRows::SecRgstTargetClass8,
            &StageCameraDataRows::SecRgstTargetClass9, &StageCameraDataRows::SecRgstTargetClass10};
        static constexpr Label BLOCK[9] = {
            &StageCameraDataRows::SecRgstBlock15, &StageCameraDataRows::SecRgstBlock25,
            &StageCameraDataRows::SecRgstBlock35, &StageCameraDataRows::SecRgstBlock51,
            &StageCameraDataRows::SecRgstBlock57, &StageCameraDataRows::SecRgstBlock63,
            &StageCameraDataRows::SecRgstBlock69, &StageCameraDataRows::SecRgstBlock75,
            &StageCameraDataRows::SecRgstNoBlock};
        static constexpr s32 BASE[8] = {15, 25, 35, 51, 57, 63, 69, 75};

        bool sp = special();
        if (!sp && !gate_passes()) return none(), true;
        u32 r2 = draw() >> 31;
        s32 pa = position_class(L.at(c, sp ? L.SecRgstSpecialActorPos : L.SecRgstGatedActorPos), actor, ACTOR);
        if (pa == -2) return false;
        s32 pb = position_class(L.at(c, sp ? L.SecRgstSpecialTargetPos : L.SecRgstGatedTargetPos), target, TARGET);
        if (pb == -2) return false;
        // A unit past the tables gives no class: no camera.
        if (pa < 0 || pb < 0) return none(), true;
        u32 to = jump_word(c, L.at(c, sp ? L.SecRgstSpecialClassTable : L.SecRgstGatedClassTable), (u32)pa);
        int b = label_of(c, L, to, BLOCK);
        if (b < 0) return jump(c, to), false;
        if (b == 8) return none(), true;
        if (b < 3) return take(BASE[b] + pb + 5 * (s32)r2), true;
        s32 d = enemy_camera();
        take(d == -1 ? BASE[b] + pb + 3 * (s32)r2 : d);
        return true;
    }

    void command_view() const {
        s32 d = -1;
        if (sento_enemy_side(actor)) d = enemy_camera();
        if (d != -1) return take(d);
        s8 row = ld<s8>(c, L.at(c, L.SecIdCameraIdx) + (u32)(s32)command);
        if (row == -1) return none();
        u32 r = L.at(c, L.SecIdCameraRow) + 8 * (u32)(s32)row;
        take(ld<u16>(c, r + (sento_enemy_side(actor) ? 2 : 0)));
    }

    void fixed_pair() const {
        u32 r2 = draw() >> 31;
        take((s32)(sento_enemy_side(actor) ? 51 + 3 * r2 : 21 + 5 * r2));
    }

    void enemy_or_fixed() const {
        if (sento_enemy_side(target)) {
            s32 d = enemy_camera();
            if (d != -1) return take(d);
        }
        E::def.set(c, e, 151);
        E::file.set(c, e, 862);  // the fixed camera's own file, not its definition's
    }
};
}  // namespace

void SEC_ClearRgstCamera_body(EeCtx* c, const SentoLayout& L) {
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) sec_clear_entry(c, registry_entry(c, L, i));
}

// (kind, actor, target, command, gate): registers the camera of one step.
void SEC_RgstCameraData_body(EeCtx* c, const SentoLayout& L) {
    static constexpr Label KIND[8] = {
        &StageCameraDataRows::SecRgstKindDefault,  &StageCameraDataRows::SecRgstKindDefaultGate1,
        &StageCameraDataRows::SecRgstKindPosition, &StageCameraDataRows::SecRgstKindPositionGate1,
        &StageCameraDataRows::SecRgstKindCommand,  &StageCameraDataRows::SecRgstKindPair,
        &StageCameraDataRows::SecRgstKindEnemyOrFixed, &StageCameraDataRows::SecRgstKindRelease};
    u32 self = L.at(c, L.SEC_RgstCameraData);
    Rgst r{c, L, self, 0, arg<u16>(c, 0), arg<u16>(c, 1), arg<u16>(c, 2), arg<s16>(c, 3), arg<s8>(c, 4)};
    u32 i = (u32)sento_call(c, self, L, L.SEC_GetRgstCameraIdx, -1);
    r.e = registry_entry(c, L, i);
    E::request.set(c, r.e, -1);
    E::kind.set(c, r.e, (s8)r.kind);
    E::loaded.set(c, r.e, 0);
    E::spare.set(c, r.e, 0);
    int h = 7;  // release
    if (r.kind < 37) {
        u32 to = jump_word(c, L.at(c, L.SecRgstKindTable), r.kind);
        h = label_of(c, L, to, KIND);
        if (h < 0) return jump(c, to);
    }
    switch (h) {
    case 1: r.gate = 1; [[fallthrough]];
    case 0: return r.default_view();
    case 3: r.gate = 1; [[fallthrough]];
    case 2: r.position_view(); return;
    case 4: return r.command_view();
    case 5: return r.fixed_pair();
    case 6: return r.enemy_or_fixed();
    default: return sec_clear_entry(c, r.e);
    }
}

// Starts the loading task when an entry waits for its file.
void SEC_StartLoadCameraData_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_StartLoadCameraData);
    bool any = false;
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) any = any || registered(c, registry_entry(c, L, i));
    if (!any) return;
    sec_start_load_task(c, self, L);
}

// () -> 1 when every registered file is in, else 0.
void SEC_LoadIsEndCameraData_body(EeCtx* c, const SentoLayout& L) {
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) {
        u32 e = registry_entry(c, L, i);
        if (registered(c, e) && E::loaded.get(c, e) == 0) return ret(c, 0);
    }
    ret(c, 1);
}

// The loading task: state 0 queues the reads of the entries without one,
// state 1 polls them. A read the queue refuses while busy (-1) is queued
// again once the queued ones are in; a bad file (-2) or a failed read
// leaves the entry with its kind only, so that the turn never waits for it.
void SEC_LoadCameraDataTask_body(EeCtx* c, const SentoLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.SEC_LoadCameraDataTask);
    u32 state = SYS_TaskRec::work.get(c, task);  // the work's one byte
    u32 work = L.at(c, L.SecWork);
    auto entry = [&](u32 i) { return SecWork::entry(work, i); };
    switch (ld<u8>(c, state)) {
    case 0:
        for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) {
            u32 e = entry(i);
            if (!registered(c, e) || E::request.get(c, e) != -1) continue;
            u32 file = (u16)E::file.get(c, e);
            s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, file, 4, -1);
            if (r < -1) {
                rt_log("sento", "camera file %u cannot be read (%d): registry entry %u keeps its kind only", file, r, i);
                kind_only(c, e);
                continue;
            }
            E::request.set(c, e, (s8)r);
        }
        st<u8>(c, state, 1);
        return;
    case 1: {
        for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) {
            u32 e = entry(i);
            if (!registered(c, e) || E::request.get(c, e) == -1 || E::loaded.get(c, e) != 0) continue;
            s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)E::request.get(c, e));
            if (r == 1) {
                E::loaded.set(c, e, 1);
            } else if (r < 0) {
                rt_log("sento", "camera file %u failed to load (%d): registry entry %u keeps its kind only",
                       (u32)(u16)E::file.get(c, e), r, i);
                kind_only(c, e);
            }
        }
        bool requeue = false;
        for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) {
            u32 e = entry(i);
            if (!registered(c, e) || E::loaded.get(c, e) != 0) continue;
            if (E::request.get(c, e) != -1) return;  // a read still pending
            requeue = true;
        }
        if (requeue) {
            st<u8>(c, state, 0);
            return;
        }
        call(c, self, addr_of::SYS_DelTask, task);
        SecWork::statusFlag.set(c, work, 1);
        SecWork::loadTask.set(c, work, 0);
        return;
    }
    default:
        return;
    }
}

// (key) -> the first entry registered for a camera kind (-1: the first free
// one); none stops the game.
void SEC_GetRgstCameraIdx_body(EeCtx* c, const SentoLayout& L) {
    s8 key = arg<s8>(c, 0);
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++)
        if (E::kind.get(c, registry_entry(c, L, i)) == key) return ret(c, i);
    sys_error2(c, L.at(c, L.SEC_GetRgstCameraIdx), L.at(c, L.SecRgstIdxMessage));
}

// (kind, unit, id) -> the definition the enemy's class row gives for a
// kind, -1 for none. The weapon and list ordinals reach slots past the
// row's last (17) for long lists: those give -1.
void SEC_GetEnemyCameraDef_body(EeCtx* c, const SentoLayout& L) {
    static constexpr Label KIND[11] = {
        &StageCameraDataRows::SecEnemyDefSlot0,  &StageCameraDataRows::SecEnemyDefSlot1,
        &StageCameraDataRows::SecEnemyDefSlot2,  &StageCameraDataRows::SecEnemyDefSlot8,
        &StageCameraDataRows::SecEnemyDefSlot14, &StageCameraDataRows::SecEnemyDefSlot15,
        &StageCameraDataRows::SecEnemyDefSlot16, &StageCameraDataRows::SecEnemyDefSlot17,
        &StageCameraDataRows::SecEnemyDefWeapon, &StageCameraDataRows::SecEnemyDefList,
        &StageCameraDataRows::SecEnemyDefNone};
    static constexpr s32 SLOT[8] = {0, 1, 2, 8, 14, 15, 16, 17};
    s16 kind = arg<s16>(c, 0);
    u16 unit = arg<u16>(c, 1);
    s16 id = arg<s16>(c, 2);
    u32 self = L.at(c, L.SEC_GetEnemyCameraDef);
    u32 s = enemy_slot(c, unit);
    if (!s || (u32)(s32)kind >= 23) return ret(c, -1);
    u32 k = enemy_kind(c, s);
    u32 n = GlbEnemyKindRec::vrekNo.get(c, k), p = GlbEnemyKindRec::pilotNo.get(c, k);
    u32 to = jump_word(c, L.at(c, L.SecEnemyDefKindTable), (u32)kind);
    int h = label_of(c, L, to, KIND);
    if (h < 0) return jump(c, to);
    s32 cls = sento_call(c, self, L, L.SEC_GetEnemyCameraClass, n);
    if (cls == -1 || h == 10) return ret(c, -1);
    s32 slot;
    if (h < 8) {
        slot = SLOT[h];
    } else if (h == 8) {
        slot = 3 + (s8)sento_call(c, self, L, L.SEC_GetEnemyWeaponOrder, n, (s32)id);
    } else {
        u32 ids = GlbEnemyPilotRec::at(p);
        s32 count = 0, j = 0;
        for (; j < 14; j++) {
            u16 v = GlbEnemyPilotRec::charges.get(c, ids, (u32)j);
            if (v == (u16)id) break;
            if (v != 0xFFFF) count++;
        }
        if (j == 14) return ret(c, -1);
        slot = 9 + count;
    }
    if (slot < 0 || slot >= (s32)SecEnemyCameraRow::SLOTS) return ret(c, -1);
    u32 row = L.at(c, L.SecEnemyCameraRow) + SecEnemyCameraRow::SIZE * (u32)cls;
    ret(c, (s32)ld<s16>(c, SecEnemyCameraRow::slot(row, (u32)slot)));
}

// (enemy unit record) -> its camera class 0-16, -1 for none.
void SEC_GetEnemyCameraClass_body(EeCtx* c, const SentoLayout& L) {
    static constexpr Label CLASS[18] = {
        &StageCameraDataRows::SecEnemyClass0,  &StageCameraDataRows::SecEnemyClass1,
        &StageCameraDataRows::SecEnemyClass2,  &StageCameraDataRows::SecEnemyClass3,
        &StageCameraDataRows::SecEnemyClass4,  &StageCameraDataRows::SecEnemyClass5,
        &StageCameraDataRows::SecEnemyClass6,  &StageCameraDataRows::SecEnemyClass7,
        &StageCameraDataRows::SecEnemyClass8,  &StageCameraDataRows::SecEnemyClass9,
        &StageCameraDataRows::SecEnemyClass10, &StageCameraDataRows::SecEnemyClass11,
        &StageCameraDataRows::SecEnemyClass12, &StageCameraDataRows::SecEnemyClass13,
        &StageCameraDataRows::SecEnemyClass14, &StageCameraDataRows::SecEnemyClass15,
        &StageCameraDataRows::SecEnemyClass16, &StageCameraDataRows::SecEnemyClassNone};
    u32 key = class_key(c, arg<u16>(c, 0)) - 293;
    if (key > 57) return ret(c, -1);
    u32 to = jump_word(c, L.at(c, L.SecEnemyClassTable), key);
    int h = label_of(c, L, to, CLASS);
    if (h < 0) return jump(c, to);
    ret(c, h == 17 ? -1 : h);
}

// (enemy unit record, item) -> how many of its weapon pairs before the
// item's count (pair kinds 1 and 5, items of kinds 31-34); a weapon not
// among its six pairs stops the game.
void SEC_GetEnemyWeaponOrder_body(EeCtx* c, const SentoLayout& L) {
    u32 vrek = GlbEnemyVrekRec::at(arg<u16>(c, 0));
    u16 item = arg<u16>(c, 1);
    s32 count = 0;
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
        u32 pair = GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, k);
        u16 it = GlbEquipEntry::item.get(c, pair);
        if (it == item) return ret(c, count);
        u16 pos = GlbEquipEntry::pos.get(c, pair);
        if (pos == 1 || pos == 5) {
            count++;
            continue;
        }
        // An empty pair (0xFFFF) or a number past the item table names no
        // item whose kind could be read.
        if (it >= GlbItemRec::COUNT) continue;
        u8 kind = GlbEquipRec::category.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(it))));
        if (kind >= 31 && kind <= 34) count++;
    }
    sys_error2(c, L.at(c, L.SEC_GetEnemyWeaponOrder), L.at(c, L.SecWeaponOrderMessage));
}

// (mode, unit) -> 1 for a special enemy. Mode 0: the unit's own class key
// marked; mode 1: the unit's enemy record +0 at 8 or more, else any enemy
// of the battle marked.
void SEC_CheckSpecialEnemy_body(EeCtx* c, const SentoLayout& L) {
    static constexpr Label MARKS0[2] = {&StageCameraDataRows::SecSpecialMarked0,
                                        &StageCameraDataRows::SecSpecialUnmarked0};
    static constexpr Label MARKS1[2] = {&StageCameraDataRows::SecSpecialMarked1,
                                        &StageCameraDataRows::SecSpecialNext1};
    s8 mode = arg<s8>(c, 0);
    u8 unit = arg<u8>(c, 1);
    if (mode == 0) {
        u32 s = enemy_slot(c, unit);
        if (!s) return ret(c, 0);
        u32 key = slot_key(c, s) - 297;
        if (key > 53) return ret(c, 0);
        u32 to = jump_word(c, L.at(c, L.SecSpecialMarks0), key);
        int h = label_of(c, L, to, MARKS0);
        if (h < 0) return jump(c, to);
        return ret(c, h == 0 ? 1 : 0);
    }
    if (mode != 1) return ret(c, 0);
    u32 own = enemy_slot(c, unit);
    if (own && GlbEnemyKindRec::kind.get(c, enemy_kind(c, own)) >= 8) return ret(c, 1);
    for (u32 e = 0; e < SENTO_ENEMIES; e++) {
        u32 s = enemy_slot(c, SENTO_ENEMY0 + e);
        if (!s) continue;
        u32 key = slot_key(c, s) - 297;
        if (key > 53) continue;
        u32 to = jump_word(c, L.at(c, L.SecSpecialMarks1), key);
        int h = label_of(c, L, to, MARKS1);
        if (h < 0) return jump(c, to);
        if (h == 0) return ret(c, 1);
    }
    ret(c, 0);
}

SENTO_STAGE_REGISTER(camera_data, "the camera data registry and its loading", camera_data_funcs);
