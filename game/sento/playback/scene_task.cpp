// The presentation scene task: one step of its phase machine a frame (the
// scene's set-up, idle, playing, end), then the per-frame services unless
// the scene is paused. The end phase releases in one frame everything the
// presentation built and deletes the task.
#include "game/main/core/glb_data.h"
#include "game/sento/playback/battle_anims.h"
#include "game/sento/playback/load_queue.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u8 SET_UP = 0, IDLE = 1, PLAYING = 2, ENDING = 3;
constexpr u8 STOPPED = 0, START = 1, RUNNING = 2;
constexpr u8 ALL_PLAYED = 4;
constexpr u32 FRONT_LINE = 3, HEAVY_TYPE = 268;
constexpr u32 WEAPON_ENTRIES = 6, WEAPON_PART = 6;  // equipment entry i uses part entry 6 + i
constexpr u16 BATTLE_ANIM_FILE = 15959;
constexpr u8 NONE8 = 0xFF;
constexpr u16 NONE16 = 0xFFFF;

using ses_units::motion_rec;
using ses_units::unit_rec;
// The motion-model state of unit u.
u32 mm_rec(EeCtx* c, const SentoLayout& L, u32 u) {
    return L.at(c, L.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * u;
}
// The enemy-Vrek record of the enemy in unit u's slot, and a player unit's
// Vrek record.
u32 enemy_vrek(EeCtx* c, u32 u) {
    u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0));
    return GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(no)));
}
u32 player_vrek(EeCtx* c, u32 u) { return GlbVrekRec::at(GlbSlotChara(c, u)); }
// Whether body type t has motion model k. A type of 268 and up past the
// rows of its table has none (logged once).
bool heavy_rows_logged = false;
bool has_motion_model(EeCtx* c, const SentoLayout& L, u32 t, u32 k) {
    if (t < HEAVY_TYPE) return ld<u8>(c, L.at(c, L.SesMotionModelTbl) + 3 * t + k) != 0;
    u32 rows = L.off(c, L.SesMotionModelTbl268Rows);
    if (t - HEAVY_TYPE >= rows) {
        if (!heavy_rows_logged)
            rt_log("sento", "model type %u is past the %u rows of %s: no motion models to release", t, rows,
                   L.SesMotionModelTbl268.name);
        heavy_rows_logged = true;
        return false;
    }
    return ld<u8>(c, L.at(c, L.SesMotionModelTbl268) + 3 * (t - HEAVY_TYPE) + k) != 0;
}
// The first of a Vrek's six equipment entries held in the hand (position
// 0), -1 none.
s32 hand_entry(EeCtx* c, u32 vrek) {
    for (u32 i = 0; i < WEAPON_ENTRIES; i++)
        if (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, i)) == 0) return (s32)i;
    return -1;
}
u16 entry_item(EeCtx* c, u32 vrek, s32 i) { return GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, (u32)i)); }

void del_model(EeCtx* c, u32 self, s32 slot) { call(c, self, dll_main_calls.B3D_DelModel, slot); }
void del_dict(EeCtx* c, u32 self, s32 slot) { call(c, self, dll_main_calls.B3D_DelTextureDictionary, slot); }

// Detaches and deletes the motion models of body type t from `slot` on
// (and their dictionaries from `dict` on, when dict >= 0). `both`: the
// second set (slot + count) is deleted too.
void release_motion_models(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 t, s32 slot, s32 dict, bool both) {
    u32 h = mm_rec(c, L, u);
    for (u32 k = 0; k < 3; k++) {
        if (!has_motion_model(c, L, t, k)) continue;
        u8 joined = SesUnitMotionModelRec::firstSet.get(c, h);
        s32 second = (s32)SesUnitMotionModelRec::count.get(c, h);
        if (joined == 1) call(c, self, dll_main_calls.B3D_RemoveChildModel, slot);
        else if (joined == 0) call(c, self, dll_main_calls.B3D_RemoveChildModel, slot + second);
        del_model(c, self, slot);
        if (both) del_model(c, self, slot + second);
        if (dict >= 0) {
            del_dict(c, self, dict);
            del_dict(c, self, dict + second);
            dict++;
        }
        slot++;
    }
}
// The texture dictionaries of a unit's part entries.
void release_part_dicts(EeCtx* c, u32 self, u32 rec) {
    for (u32 i = 0; i < SesUnitRec::ENTRIES; i++)
        if (SesUnitRec::texFile.get(c, rec, i) != -1) del_dict(c, self, SesUnitRec::texSlot.get(c, rec, i));
}

void release_enemy(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 rec) {
    u32 v = enemy_vrek(c, u);
    u32 t = GlbEnemyVrekRec::parts.get(c, v, 0);
    release_motion_models(c, self, L, u, t, (s32)(63 + 6 * (u - SENTO_ENEMY0)), -1, t < HEAVY_TYPE);
    s32 model = SesUnitRec::model.get(c, rec);
    if (sento_call(c, self, L, L.SES_GetEnemyModelKind, u) == 2) return del_model(c, self, model);
    s32 i = hand_entry(c, v);
    if (i >= 0 && sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)entry_item(c, v, i)) == 1) {
        sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, u, 0u);
        u32 e = WEAPON_PART + (u32)i;
        del_model(c, self, SesUnitRec::modelSlot.get(c, rec, e));
        del_dict(c, self, SesUnitRec::texSlot.get(c, rec, e));
        SesUnitRec::texFile.set(c, rec, e, -1);
    }
    call(c, self, dll_main_calls.B3D_RemoveGeometry, model, -1);
    del_model(c, self, model);
}

void release_player(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 rec) {
    u32 v = player_vrek(c, u);
    s32 i = hand_entry(c, v);
    if (i >= 0 && sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)entry_item(c, v, i)) == 1) {
        sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, u, 0u);
        del_model(c, self, SesUnitRec::modelSlot.get(c, rec, WEAPON_PART + (u32)i));
    }
    s32 slot = u < FRONT_LINE ? (s32)(4 + 6 * u) : (s32)(45 + 6 * (u - FRONT_LINE));
    release_motion_models(c, self, L, u, GlbVrekRec::parts.get(c, v, 0), slot, (s32)(16 + 22 * u), true);
    s32 model = SesUnitRec::model.get(c, rec);
    if (SesUnitRec::modelFile.get(c, rec, 1) != -1 && SesUnitRec::modelFile.get(c, rec, 2) != -1 &&
        SesUnitRec::modelFile.get(c, rec, 3) != -1)
        call(c, self, dll_main_calls.B3D_RemoveGeometry, model, -1);
    del_model(c, self, model);
    release_part_dicts(c, self, rec);
    if (u < FRONT_LINE) call(c, self, addr_of::LDVREK_ClearPartsInfo, u + 1);
}

// Animation slots 25-72: the ones the slot table names at +2, and the
// battle-start load's, which it does not (the scene's start empties +2 after
// that load): the special animations marked at +0 of their entries and the
// common animations kept in SesCommonAnimRec. A special entry counts only
// when it names its own slot, a common field only when it names its file.
// Each slot is deleted once and its marks are taken down.
void release_animations(EeCtx* c, u32 self, const SentoLayout& L) {
    using namespace battle_anims;
    u32 table = L.at(c, L.SesAnimSlotTbl), common = L.at(c, L.SesCommonAnimRec);
    for (u32 s = 25; s <= 72; s++) {
        u32 e = table + SesAnimEntry::SIZE * (s - 3);
        bool held = SesAnimEntry::file.get(c, e) != NONE16;
        if (s >= SPECIAL_SLOT0 && s < SPECIAL_SLOT0 + SPECIAL_SLOTS && installed.get(c, e) == s) {
            held = true;
            installed.set(c, e, NONE16);
        }
        for (const CommonAnim& a : COMMON)
            if ((u32)a.slot == s && ld<u16>(c, common + a.field) == a.file) {
                held = true;
                st<u16>(c, common + a.field, NONE16);
            }
        if (!held) continue;
        call(c, self, dll_main_calls.B3D_DelAnimation, s);
        SesAnimEntry::file.set(c, e, NONE16);
    }
}

// The end phase: every model, texture, dictionary, animation, effect slot,
// data block and prim of the presentation, then the task itself.
void end_scene(EeCtx* c, u32 self, const SentoLayout& L, u32 task) {
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        u32 rec = unit_rec(c, L, u);
        if (SesUnitRec::modelFile.get(c, rec, 0) != -1 && SesUnitRec::model.get(c, rec) != -1) {
            if (sento_enemy_side(u)) release_enemy(c, self, L, u, rec);
            else release_player(c, self, L, u, rec);
            del_model(c, self, ld<s32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * u));
            del_dict(c, self, ld<s32>(c, L.at(c, L.SesUnitCommonTexDictSlot) + 4 * u));
        }
        u32 m = motion_rec(c, L, u);
        for (const Field<u8>* f : {&SesMotionRec::effect0, &SesMotionRec::effect4, &SesMotionRec::effect2}) {
            u8 slot = f->get(c, m);
            if (slot == NONE8) continue;
            sento_call(c, self, L, L.SEF_FuncDelete, (u32)slot);
            f->set(c, m, NONE8);
        }
    }
    // The special enemy types' dictionaries.
    for (u32 row = 0; row < 2; row++) {
        u32 r = L.at(c, L.SesSpecialModelRec) + 4 * row;
        u32 u = ld<u8>(c, r + 3);
        if (ld<u8>(c, r + 2) != 1) continue;
        if (!sento_is_enemy(u)) {
            rt_log("sento", "special enemy type row %u names unit %u, not an enemy: left alone", row, u);
            continue;
        }
        release_part_dicts(c, self, unit_rec(c, L, u));
        u32 t = GlbEnemyVrekRec::parts.get(c, enemy_vrek(c, u), 0);
        s32 dict = (s32)(16 + 22 * u);
        for (u32 k = 0; k < 3; k++) {
            if (!has_motion_model(c, L, t, k)) continue;
            del_dict(c, self, dict);
            if (t < HEAVY_TYPE) del_dict(c, self, dict + (s32)SesUnitMotionModelRec::count.get(c, mm_rec(c, L, u)));
            dict++;
        }
    }
    for (u32 k = 0; k < 4; k++) call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, L.at(c, L.SesCommonTexSlot) + 4 * k));
    call(c, self, addr_of::LDBA_RemoveBtlAnm);
    call(c, self, addr_of::LDBE_OpenBtlEff);
    release_animations(c, self, L);
    ses_load::release_file(c, self, BATTLE_ANIM_FILE);
    s32 prim = ld<s32>(c, L.at(c, L.SesLFilterPrim));
    if (prim != -1) call(c, self, addr_of::B3D_UnLink2DDrawPrim, prim);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u8>(c, L.at(c, L.SesSceneEnded), 1);
}
}  // namespace

// (task): one frame of the scene.
void SES_SceneTask_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_SceneTask);
    u32 task = arg(c, 0);
    u32 w = ld<u32>(c, task + 4);
    switch (SesSceneWork::state.get(c, w)) {
    case SET_UP:
        sento_call(c, self, L, L.SEF_Init);
        sento_call(c, self, L, L.SES_InitSceneUnits);
        SesSceneWork::state.set(c, w, IDLE);
        break;
    case IDLE:
        if (SesSceneWork::request.get(c, w) != START) break;
        sento_call(c, self, L, L.SES_PlayMain, w);
        SesSceneWork::finished.set(c, w, 0);
        SesSceneWork::state.set(c, w, PLAYING);
        break;
    case PLAYING:
        if (SesSceneWork::request.get(c, w) == STOPPED) {
            SesSceneWork::state.set(c, w, IDLE);
            break;
        }
        sento_call(c, self, L, L.SES_PlayMain, w);
        SesSceneWork::request.set(c, w, RUNNING);
        if (SesSceneWork::status.get(c, w) == ALL_PLAYED) SesSceneWork::finished.set(c, w, 1);
        break;
    case ENDING:
        return end_scene(c, self, L, task);
    default:
        break;
    }
    if (ld<u8>(c, L.at(c, L.SesScenePauseFlag)) != 0) return;
    if (SesSceneWork::cursor.get(c, w) == 1) sento_call(c, self, L, L.SES_CursorMain);
    for (const Off* service : {&L.SEF_Main, &L.SES_MotionAnimMain, &L.SES_ModelRotateMain, &L.SES_ModelFadeMain,
                               &L.SES_SoundReqMain, &L.SES_BlurReqMain})
        sento_call(c, self, L, *service);
}

SENTO_STAGE_REGISTER(scene_task, "the presentation scene task", scene_task_funcs);
