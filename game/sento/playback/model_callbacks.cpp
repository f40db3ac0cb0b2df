// The unit model callbacks. Each unit's body model has SES_UnitModelCB as
// its render callback, which runs whatever the presentation and the
// effects have put into the unit's row of the callback table; the common
// model follower keeps a unit's common model under its body, and the
// facing callback turns a unit toward the battle line once and removes
// itself.
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr u32 CALLBACK_SLOTS = 20, NONE8 = 255;
constexpr s32 BODY_NODE = 3;  // the body node the common model follows
constexpr u16 MODEL_ACTIVE = 0x01;
constexpr u32 POS_X = 48, POS_Z = 56;  // a matrix's position row: x and z (y at 52)

using ses_units::motion_rec;
using ses_units::unit_rec;
u32 callback_row(EeCtx* c, const SentoLayout& L, u32 unit) {
    return L.at(c, L.SesModelCallbackTbl) + 4 * CALLBACK_SLOTS * unit;
}

// Runs every filled slot of a row of 20 callbacks with (first, slot). Each
// slot is read when it is reached: a callback may empty its own slot.
void run_row(EeCtx* c, u32 self, u32 row, s32 first) {
    for (u32 s = 0; s < CALLBACK_SLOTS; s++) {
        u32 cb = ld<u32>(c, row + 4 * s);
        if (cb != 0) call(c, self, cb, first, (s32)s);
    }
}

// Puts the unit's common model, when it is shown, at the x and z of node 3
// of the body model; its height stays as it is.
void follow_body(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, s32 body) {
    s32 slot = ld<s32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * unit);
    u32 common = ses_units::get_model(c, self, slot);
    if (common == 0 || !(B3DModel::flags.get(c, common) & MODEL_ACTIVE)) return;
    GuestFrame f(c, 64);
    u32 ltm = f.addr(0);
    call(c, self, dll_main_calls.B3D_ModelGetLTM, body, BODY_NODE, ltm);
    u32 m = B3DModel::rootMatrix.get(c, common);
    st<float>(c, m + POS_X, ld<float>(c, ltm + POS_X));
    st<float>(c, m + POS_Z, ld<float>(c, ltm + POS_Z));
    call(c, self, addr_of::B3D_MatrixUpdate, m);
}
}  // namespace

// (model slot): the callbacks of every unit whose body model that is.
void SES_UnitModelCB_body(EeCtx* c, const SentoLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.SES_UnitModelCB);
    for (u32 u = 0; u < SENTO_UNITS; u++)
        if (SesUnitRec::model.get(c, unit_rec(c, L, u)) == slot) run_row(c, self, callback_row(c, L, u), slot);
}

// (argument): the funnel callbacks, each with (argument, its slot).
void SES_FunnelCB_body(EeCtx* c, const SentoLayout& L) {
    s32 a = arg<s32>(c, 0);
    run_row(c, L.at(c, L.SES_FunnelCB), L.at(c, L.SesFunnelCallbackTbl), a);
}

// (model slot, callback slot): the common model of the unit whose body the
// model is follows it; a model of no unit moves nothing.
void SES_CommonModelCB_body(EeCtx* c, const SentoLayout& L) {
    s32 body = arg<s32>(c, 0);
    u32 self = L.at(c, L.SES_CommonModelCB);
    u32 unit = (u8)sento_call<s32>(c, self, L, L.SES_GetModelUser, body);
    if (unit >= SENTO_UNITS) return;
    follow_body(c, self, L, unit, body);
}

// (): every unit's common model follows its body.
void SES_CommonModelAllCB_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_CommonModelAllCB);
    for (u32 u = 0; u < SENTO_UNITS; u++) follow_body(c, self, L, u, sento_call<s32>(c, self, L, L.SES_GetModelID, u));
}

// (model slot, callback slot): turns the unit's model toward the point
// (x, y, 0) of its facing target's stand position, then clears its own
// slot and marks the unit as having no facing callback.
void SES_LookAtCB_body(EeCtx* c, const SentoLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 self = L.at(c, L.SES_LookAtCB);
    u32 unit = (u8)sento_call<s32>(c, self, L, L.SES_GetModelUser, slot);
    if (unit >= SENTO_UNITS) return;
    u32 mr = motion_rec(c, L, unit);
    u32 stand = L.at(c, L.SesStandPosTbl) + 12u * SesMotionRec::faceUnit.get(c, mr);
    GuestFrame f(c, 12);
    u32 target = f.addr(0);
    st<float>(c, target, ld<float>(c, stand));
    st<float>(c, target + 4, ld<float>(c, stand + 4));
    st<float>(c, target + 8, 0.0f);
    if (u32 m = ses_units::get_model(c, self, slot))
        call(c, self, addr_of::B3D_SetMatrixLookAt, B3DModel::rootMatrix.get(c, m), target, L.at(c, L.SesStandUpVec));
    sento_call(c, self, L, L.SES_ClearModelCallback, unit, (u32)SesMotionRec::lookAtSlot.get(c, mr));
    SesMotionRec::lookAtSlot.set(c, motion_rec(c, L, unit), NONE8);
}

SENTO_STAGE_REGISTER(model_callbacks, "the unit model callbacks", model_callbacks_funcs);
