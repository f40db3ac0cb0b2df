// The presentation's unit models: which model a unit has and whose a model
// is, where a model or one of its nodes stands, the formation placement,
// the per-model and funnel callback slots through which effects hook into
// the models' drawing, and a few answers about the turn's results.
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr u32 CALLBACK_SLOTS = 20, NONE8 = 255;
constexpr u32 RESULT_RECS = 8, RESULT_SIZE = 3144;
constexpr u32 ANALYSIS_STAND = 8;
constexpr float ANALYSIS_DROP = 500.0f;
constexpr u32 POS = 48;  // a matrix's position row
constexpr s32 NO_MODEL = -1;

using ses_units::unit_rec;
s32 model_slot(EeCtx* c, const SentoLayout& L, u32 unit) { return SesUnitRec::model.get(c, unit_rec(c, L, unit)); }
u32 stand_pos(EeCtx* c, const SentoLayout& L, u32 unit) { return L.at(c, L.SesStandPosTbl) + 12 * unit; }
void zero3(EeCtx* c, u32 to) {
    for (u32 k = 0; k < 3; k++) st<float>(c, to + 4 * k, 0.0f);
}
// The root modelling matrix of a model slot (0 when the slot has no record).
u32 root_matrix(EeCtx* c, u32 self, s32 slot) {
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, slot);
    return m ? B3DModel::rootMatrix.get(c, m) : 0;
}
// Sets a slot among `slots` u32 words at `row`: the first free one takes
// the callback; its number, 255 when all are taken.
u32 take_slot(EeCtx* c, u32 row, u32 callback) {
    for (u32 s = 0; s < CALLBACK_SLOTS; s++)
        if (ld<u32>(c, row + 4 * s) == 0) {
            st<u32>(c, row + 4 * s, callback);
            return s;
        }
    return NONE8;
}
}  // namespace

// (unit) -> its model slot, -1 none.
void SES_GetModelID_body(EeCtx* c, const SentoLayout& L) { ret(c, model_slot(c, L, arg<u8>(c, 0))); }

// (model slot) -> the first unit whose model it is, 255 none.
void SES_GetModelUser_body(EeCtx* c, const SentoLayout& L) {
    s32 slot = arg<s32>(c, 0);
    for (u32 u = 0; u < SENTO_UNITS; u++)
        if (model_slot(c, L, u) == slot) return ret(c, u);
    ret(c, NONE8);
}

// (unit, out): the position of the unit's model's root; a unit without a
// model stands at (0, 0, 0).
void SES_GetModelPosition_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 out = arg(c, 1);
    u32 self = L.at(c, L.SES_GetModelPosition);
    s32 slot = sento_call(c, self, L, L.SES_GetModelID, unit);
    u32 m = slot == NO_MODEL ? 0 : root_matrix(c, self, slot);
    if (m == 0) return zero3(c, out);
    copy3(c, out, m + POS);
}

// (unit, node, out): the world position of a node of the unit's model;
// (0, 0, 0) for a unit without a model.
void SES_GetModelTagPosition_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    s32 node = arg<s32>(c, 1);
    u32 out = arg(c, 2);
    u32 self = L.at(c, L.SES_GetModelTagPosition);
    s32 slot = sento_call(c, self, L, L.SES_GetModelID, unit);
    if (slot == NO_MODEL) return zero3(c, out);
    GuestFrame f(c, 64);
    u32 ltm = f.addr(0);
    call(c, self, dll_main_calls.B3D_ModelGetLTM, slot, node, ltm);
    copy3(c, out, ltm + POS);
}

// (unit, out): the unit's stand position in the formation.
void SES_GetModelStandPosition_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    copy3(c, arg(c, 1), stand_pos(c, L, unit));
}

// (mode): 6..10 shows enemy `mode` alone at stand position 8 and moves
// every other unit with a model 500 down; any other mode places the units
// with a model at their stand positions facing the plane z = 0 between the
// two sides. The shadows move with their units and keep their orientation.
void SES_SetModelStatusPosition_body(EeCtx* c, const SentoLayout& L) {
    u8 mode = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_SetModelStatusPosition);
    bool analysis = sento_is_enemy(mode);
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        s32 slot = model_slot(c, L, i);
        if (slot == NO_MODEL) continue;
        u32 m = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, slot));
        s32 shadow_slot = ld<s32>(c, L.at(c, L.SesShadowModelTbl) + 4 * i);
        u32 s = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, shadow_slot));
        if (analysis) {
            for (u32 mat : {m, s}) {
                if (i == mode) {
                    copy3(c, mat + POS, stand_pos(c, L, ANALYSIS_STAND));
                } else {
                    u32 y = mat + POS + 4;
                    st<float>(c, y, fpu_sub(ld<float>(c, y), ANALYSIS_DROP));
                }
            }
            call(c, self, addr_of::B3D_MatrixUpdate, m);
            call(c, self, addr_of::B3D_MatrixUpdate, s);
            continue;
        }
        copy3(c, m + POS, stand_pos(c, L, i));
        copy3(c, s + POS, stand_pos(c, L, i));
        call(c, self, addr_of::B3D_MatrixUpdate, m);
        call(c, self, addr_of::B3D_MatrixUpdate, s);
        GuestFrame f(c, 12);
        u32 target = f.addr(0);
        copy3(c, target, stand_pos(c, L, i));
        st<float>(c, target + 8, 0.0f);
        call(c, self, addr_of::B3D_SetMatrixLookAt, m, target, L.at(c, L.SesStandUpVec));
    }
}

// (unit, callback) -> the slot of the unit's row it took, 255 when full.
void SES_SetModelCallback_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 cb = arg(c, 1);
    ret(c, take_slot(c, L.at(c, L.SesModelCallbackTbl) + 4 * CALLBACK_SLOTS * unit, cb));
}
// (unit, slot); slot 255 (the row was full, nothing was stored) clears
// nothing.
void SES_ClearModelCallback_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), slot = arg<u8>(c, 1);
    if (slot >= CALLBACK_SLOTS) return;
    st<u32>(c, L.at(c, L.SesModelCallbackTbl) + 4 * CALLBACK_SLOTS * unit + 4u * slot, 0);
}
// (callback) -> the funnel slot it took, 255 when full.
void SES_SetFunnelCallback_body(EeCtx* c, const SentoLayout& L) {
    ret(c, take_slot(c, L.at(c, L.SesFunnelCallbackTbl), arg(c, 0)));
}
// (slot); slot 255 clears nothing, as for the unit rows.
void SES_ClearFunnelCallback_body(EeCtx* c, const SentoLayout& L) {
    if (arg<u8>(c, 0) < CALLBACK_SLOTS) st<u32>(c, L.at(c, L.SesFunnelCallbackTbl) + 4u * arg<u8>(c, 0), 0);
}

// () -> the player unit the turn's last action concerns: its actor when
// that is a front-line unit, else its single target when that is on the
// player side; -1 otherwise, and -1 for a turn without results.
void SES_GetLastTurnActionPlayer_body(EeCtx* c, const SentoLayout& L) {
    u32 table = L.at(c, L.SentoKekkaTbl), last = 0;
    u32 n = 0;
    for (; n < RESULT_RECS && SentoKekkaRec::unit.get(c, table + RESULT_SIZE * n) != SENTO_NO_UNIT; n++)
        last = table + RESULT_SIZE * n;
    if (n == 0) return ret(c, -1);
    u8 actor = SentoKekkaRec::unit.get(c, last);
    if (actor < 3) return ret(c, actor);
    u8 t0 = SentoKekkaRec::resolved.get(c, last, 0), t1 = SentoKekkaRec::resolved.get(c, last, 1);
    if (t0 != SENTO_NO_UNIT && t1 == SENTO_NO_UNIT && !sento_enemy_side(t0)) return ret(c, t0);
    ret(c, -1);
}

// (weapon item) -> 1 when the weapon needs its melee motion file: not for
// the listed items nor for the weapon kinds 27-30 that have none.
void SES_KakutoFileLoadCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    u16 id = arg<u16>(c, 0);
    auto in = [id](u16 lo, u16 hi) { return id >= lo && id <= hi; };
    if (in(609, 618) || in(687, 688) || in(695, 697) || in(835, 851)) return ret(c, 0);
    u16 row = GlbItemRec::index.get(c, GlbItemRec::at(id & 0x7FFFu));
    u8 kind = GlbEquipRec::category.get(c, GlbEquipRec::at(row));
    ret(c, kind >= 27 && kind <= 30 ? 0 : 1);
}

// (out): five bytes, 1 for each enemy 6..10 that is not alive.
void SES_GetEnemyDeadInfo_body(EeCtx* c, const SentoLayout& L) {
    u32 out = arg(c, 0);
    for (u32 k = 0; k < SENTO_ENEMIES; k++)
        st<u8>(c, out + k, (ld<u8>(c, L.at(c, L.SesUnitStateTbl) + SENTO_ENEMY0 + k) & 1) ? 0 : 1);
}

// (unit, hp)
void SES_SetTurnRecoverHP_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    st<u32>(c, L.at(c, L.SesTurnRecoverHp) + 4u * unit, arg(c, 1));
}

SENTO_STAGE_REGISTER(unit_models, "the presentation unit models: queries, placement and callbacks", unit_models_funcs);
