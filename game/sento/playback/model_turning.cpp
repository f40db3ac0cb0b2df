// The unit models' turning and fading. A turn pending in a unit's motion
// record turns its body model by the turn rate each frame until the turn
// time is used up; a fade sets the body's material alpha frame by frame and
// at its end hides the body (fade out) or makes it opaque, shows the
// common model and switches the motion models (fade in).
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u16 TURNING = 0x0004, FADE_OUT = 0x0008, FADE_IN = 0x0010, ACTIVE = 0x0001;
constexpr s32 EVERY = -1, PRE_CONCAT = 0;

using ses_units::motion_rec;
s32 model_id(EeCtx* c, const SentoLayout& L, u32 u) {
    return SesUnitRec::model.get(c, ses_units::unit_rec(c, L, u));
}
using ses_units::get_model;
void set_alpha(EeCtx* c, u32 self, u8 alpha, s32 model) {
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, (u32)alpha, model, EVERY);
}
// Sets or clears a model's active bit; a slot without a record is left.
void set_active(EeCtx* c, u32 self, s32 slot, bool on) {
    u32 m = get_model(c, self, slot);
    if (!m) return;
    u16 f = B3DModel::flags.get(c, m);
    B3DModel::flags.set(c, m, on ? (u16)(f | ACTIVE) : (u16)(f & ~ACTIVE));
}
}  // namespace

// The frame step is read once a frame: the rotation does not change it.
void SES_ModelRotateMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_ModelRotateMain);
    float step = ld<float>(c, L.at(c, L.SesFrameStep));
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        u32 rec = motion_rec(c, L, u);
        if (SesMotionRec::unit.get(c, rec) == SENTO_NO_UNIT || !(SesMotionRec::flags.get(c, rec) & TURNING)) continue;
        u32 model = get_model(c, self, model_id(c, L, u));
        float rate = SesMotionRec::turnRate.get(c, rec);
        if (model) {
            u32 matrix = B3DModel::rootMatrix.get(c, model);
            u32 pivot = L.at(c, L.SesTurnPivot);
            if (rate > 0.0f)
                call(c, self, dll_main_calls.B3D_RotateObject, matrix, pivot, L.at(c, L.SesTurnAxis), PRE_CONCAT, rate);
            else
                call(c, self, dll_main_calls.B3D_RotateObject, matrix, pivot, L.at(c, L.SesTurnAxis2), PRE_CONCAT,
                     -rate);
        }
        float left = fpu_sub(SesMotionRec::turnTime.get(c, rec), step);
        SesMotionRec::turnTime.set(c, rec, left);
        if (left <= 0.0f) SesMotionRec::flags.set(c, rec, (u16)(SesMotionRec::flags.get(c, rec) & ~TURNING));
    }
}

// A fade whose counter is already 0 ends in the frame it is seen, rather
// than wrapping to 255 and running 255 frames more.
void SES_ModelFadeMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_ModelFadeMain);
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        u32 rec = motion_rec(c, L, u);
        u16 flags = SesMotionRec::flags.get(c, rec);
        if (SesMotionRec::unit.get(c, rec) == SENTO_NO_UNIT || !(flags & (FADE_OUT | FADE_IN))) continue;
        u8 count = SesMotionRec::fadeCount.get(c, rec);
        if (count > 0) count--;
        SesMotionRec::fadeCount.set(c, rec, count);
        u8 length = SesMotionRec::fadeLength.get(c, rec);
        float q = fpu_div(256.0f, (float)length);
        bool out = (flags & FADE_OUT) != 0;
        float a = fpu_mul(q, (float)(out ? (s32)count : (s32)length - (s32)count));
        s32 model = model_id(c, L, u);
        set_alpha(c, self, (u8)fpu_cvt_w(a), model);
        if (count != 0) continue;

        call(c, self, dll_main_calls.B3D_ModelSetNodeAlpha, model, EVERY, 1);
        if (out) {
            set_active(c, self, model, false);
        } else {
            set_alpha(c, self, 255, sento_call<s32>(c, self, L, L.SES_GetModelID, u));
            set_active(c, self, ld<s32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * u), true);
            sento_call(c, self, L, L.SES_ChangeHandModel, u, 1u);
        }
        SesMotionRec::flags.set(c, rec, (u16)(SesMotionRec::flags.get(c, rec) & ~(FADE_OUT | FADE_IN)));
    }
}

SENTO_STAGE_REGISTER(model_turning, "the unit models' turning and fading", model_turning_funcs);
