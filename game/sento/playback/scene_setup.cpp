// The scene set-up of the unit models and the light filter, run once in the
// scene task's first frame: every unit's body model is shown at its stand
// position (the player side's turned half a turn), its common model put
// under it (scaled to an enemy's size), its motion record reset and its
// standing motion started, its motion models shown, its hand weapon
// displayed and its model callbacks reset; then the light filter the field
// map left for the battle is laid over the screen.
#include "game/main/core/glb_data.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u32 CALLBACKS = 20, SCENE_REFS = 8, MOTION_MODELS = 3;
constexpr u32 WEAPON_PART_BASE = 412, SPECIAL_MODEL_KIND = 2, HIGH_TYPES = 268;
constexpr s32 NO_MODEL = -1, FILTER_PRIM = 1508;
constexpr u8 NONE = 0xFF;
constexpr u16 SHOWN = 0x0001, SHOWN_ANIMATED = 0x0003;

using ses_units::get_model;
void show(EeCtx* c, u32 m) {
    B3DModel::scene.set(c, m, 0);
    B3DModel::flags.set(c, m, (u16)(B3DModel::flags.get(c, m) | SHOWN));
}

// The unit's Vrek record with its equipment list and the body's model type.
struct Vrek {
    u32 rec, equip, type;
};
Vrek unit_vrek(EeCtx* c, u32 u) {
    if (sento_enemy_side(u)) {
        u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0));
        u32 v = GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(no)));
        return {v, v + GlbEnemyVrekRec::equip, GlbEnemyVrekRec::parts.get(c, v, 0)};
    }
    u8 member = GlbBattleSlot.get(c, u);
    u32 v = GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
    return {v, v + GlbVrekRec::equip, GlbVrekRec::parts.get(c, v, 0)};
}

// Shows the weapon of the first equipment entry held in the hand
// (position 0); none when no entry has position 0.
void display_hand_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 equip) {
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        u32 entry = GlbEquipEntry::at(equip, e);
        u16 pos = GlbEquipEntry::pos.get(c, entry);
        if (pos != 0) continue;
        u16 item = GlbEquipEntry::item.get(c, entry);
        sento_call(c, self, L, L.SEF_WeaponDispCustomVREK, u, (u32)(u16)(item - WEAPON_PART_BASE), 1u, (u32)pos, 1u);
        return;
    }
}

// The motion-model row of a body model type: the table of types 268 and up
// for an enemy of such a type, else the table of lower types. A type past
// the upper table's rows has no motion models.
u32 motion_model_row(EeCtx* c, const SentoLayout& L, u32 type, bool enemy) {
    if (!enemy || type < HIGH_TYPES) return L.at(c, L.SesMotionModelTbl) + MOTION_MODELS * type;
    u32 row = type - HIGH_TYPES;
    static std::atomic<bool> logged{false};
    if (!playback_row_in(c, L, L.SesMotionModelTbl268Rows, row, logged)) return 0;
    return L.at(c, L.SesMotionModelTbl268) + MOTION_MODELS * row;
}

// Shows the unit's motion models (joining a player's to its body); their
// number.
u8 show_motion_models(EeCtx* c, u32 self, const SentoLayout& L, u32 u, s32 body, u32 type) {
    bool enemy = sento_enemy_side(u);
    u32 row = motion_model_row(c, L, type, enemy);
    if (!row) return 0;
    s32 slot = enemy ? (s32)(63 + 6 * (u - SENTO_ENEMY0)) : u < 3 ? (s32)(4 + 6 * u) : (s32)(45 + 6 * (u - 3));
    u8 count = 0;
    for (u32 k = 0; k < MOTION_MODELS; k++) {
        if (ld<u8>(c, row + k) == 0) continue;
        if (!enemy) {
            s32 node = ld<u8>(c, L.at(c, L.SesMotionJointNode) + k);
            call(c, self, dll_main_calls.B3D_JointModel, body, slot, node, node);
        }
        if (u32 m = get_model(c, self, slot)) show(c, m);
        slot++;
        count++;
    }
    return count;
}

void set_up_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 u) {
    u32 unit = ses_units::unit_rec(c, L, u), rec = ses_units::motion_rec(c, L, u);
    s32 common = ld<s32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * u);
    s32 body = SesUnitRec::model.get(c, unit);
    if (body == NO_MODEL) {
        SesMotionRec::unit.set(c, rec, NONE);
        if (u32 m = get_model(c, self, common)) B3DModel::flags.set(c, m, 0);
        return;
    }
    SesMotionRec::kind.set(c, rec, 0xFFFF);
    SesMotionRec::flags.set(c, rec, 0);
    SesMotionRec::unit.set(c, rec, (u8)u);
    SesMotionRec::shown.set(c, rec, 0);
    for (const Field<u8>* e : {&SesMotionRec::effect0, &SesMotionRec::effect4, &SesMotionRec::effect2}) e->set(c, rec, NONE);
    SesMotionRec::lookAtSlot.set(c, rec, NONE);

    u32 stand = L.at(c, L.SesStandPosTbl) + 12 * u;
    u32 model = get_model(c, self, body);
    if (model) {
        B3DModel::scene.set(c, model, 0);
        B3DModel::flags.set(c, model, SHOWN_ANIMATED);
        u32 matrix = B3DModel::rootMatrix.get(c, model);
        call(c, self, dll_main_calls.B3D_TranslateObject, matrix, stand, 1);
        if (!sento_enemy_side(u))
            call(c, self, dll_main_calls.B3D_RotateObject, matrix, L.at(c, L.SesPlayerTurnPivot),
                 L.at(c, L.SesPlayerTurnAxis), 0, 0.5f);
    }
    sento_call(c, self, L, L.SES_SetMotion, u, 0u, 1u, 255u);
    for (u32 k = 0; k < 3; k++) SesMotionRec::standPos.set(c, rec, k, ld<float>(c, stand + 4 * k));
    if (model) B3DModel::preRenderCB.set(c, model, L.at(c, L.SES_UnitModelCB));

    u32 callbacks = L.at(c, L.SesModelCallbackTbl) + 4 * CALLBACKS * u;
    for (u32 k = 0; k < CALLBACKS; k++) st<u32>(c, callbacks + 4 * k, 0);
    sento_call(c, self, L, L.SEF_SetWeaponLocasDispCB, u);

    Vrek v = unit_vrek(c, u);
    if (u32 cm = get_model(c, self, common)) {
        GuestFrame f(c, 24);
        u32 pos = f.addr(0), scale = f.addr(12);
        sento_call(c, self, L, L.SES_GetModelPosition, u, pos);
        u32 matrix = B3DModel::rootMatrix.get(c, cm);
        call(c, self, dll_main_calls.B3D_TranslateObject, matrix, pos, 1);
        if (sento_enemy_side(u)) {
            u16 size = GlbEnemyVrekRec::size.get(c, v.rec);
            float s = fpu_div((float)size, 10.0f);
            for (u32 k = 0; k < 3; k++) st<float>(c, scale + 4 * k, s);
            call(c, self, dll_main_calls.B3D_ScaleObject, matrix, scale, 0);
        }
        show(c, cm);
        sento_call(c, self, L, L.SES_SetModelCallback, u, L.at(c, L.SES_CommonModelCB));
    }

    if (!sento_enemy_side(u) || sento_call<s32>(c, self, L, L.SES_GetEnemyModelKind, u) != (s32)SPECIAL_MODEL_KIND)
        display_hand_weapon(c, self, L, u, v.equip);
    u8 count = show_motion_models(c, self, L, u, body, v.type);
    u32 mm = L.at(c, L.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * u;
    SesUnitMotionModelRec::firstSet.set(c, mm, 1);
    SesUnitMotionModelRec::hidden.set(c, mm, 0);
    SesUnitMotionModelRec::count.set(c, mm, count);
}

// The light filter: prim 1508 as a flat full-screen quad in the filter's
// four colours.
void lay_light_filter(EeCtx* c, u32 self, const SentoLayout& L) {
    GuestFrame f(c, 4);
    u32 state = f.addr(0);
    st<u32>(c, state, 0);
    u32 filter = call<u32>(c, self, addr_of::SWEF_GetLFilterForBattle, state);
    if (filter == 0) return;
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FILTER_PRIM);
    if (p == 0) return;
    B3D2DPrim::flags.set(c, p, 0x4D05);
    B3D2DPrim::camera.set(c, p, 3);
    B3D2DPrim::blend.set(c, p, ld<u8>(c, state));
    B3D2DPrim::priority.set(c, p, 64);
    B3D2DPrim::layer.set(c, p, 3);
    for (u32 k = 0; k < 16; k++) st<u8>(c, p + B3D2DPrim::rgba + k, ld<u8>(c, filter + k));
    static constexpr float xs[4] = {0.0f, 512.0f, 512.0f, 0.0f}, ys[4] = {0.0f, 0.0f, 448.0f, 448.0f};
    for (u32 v = 0; v < 4; v++) {
        B3D2DQuad::us.set(c, p, v, 0);
        B3D2DQuad::vs.set(c, p, v, 0);
        B3D2DQuad::px.set(c, p, v, xs[v]);
        B3D2DQuad::py.set(c, p, v, ys[v]);
        st<u32>(c, p + B3D2DQuad::pz.off + 4 * v, 0);
    }
    B3D2DQuad::texture.set(c, p, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, FILTER_PRIM);
    st<s32>(c, L.at(c, L.SesLFilterPrim), FILTER_PRIM);
}
}  // namespace

void SES_InitSceneUnits_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_InitSceneUnits);
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        set_up_unit(c, self, L, u);
        st<u8>(c, L.at(c, L.SesUnitFlagTbl) + u, 0);
        st<u8>(c, L.at(c, L.SesUnitFlagTbl2) + u, 0);
    }
    for (u32 k = 0; k < SCENE_REFS; k++) st<s32>(c, L.at(c, L.SesSceneRefTbl) + 4 * k, -1);
    st<s32>(c, L.at(c, L.SesLFilterPrim), -1);
    lay_light_filter(c, self, L);
}

SENTO_STAGE_REGISTER(scene_setup, "the scene set-up of the unit models and the light filter", scene_setup_funcs);
