// The per-frame motion time of the unit models: counts each playing
// motion's start delay down, moves its time on by the frame step and
// writes the animation time into the unit's body model (and its hand
// weapon's, when asked), and at the end of the animation restarts it,
// holds its last frame or moves motion kind 6 on to kind 7. The scene
// object's motion plays on model slot 22 the same way.
#include "game/sento/playback/motion_tables.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u32 WEAPON_SLOT = 34, SCENE_OBJ_SLOT = 22;
constexpr u16 PLAYING = 0x0001, RELOAD = 0x0002, WEAPON_TIME = 0x0040, SHOWN = 0x0001;
constexpr u16 ENDLESS = 255, KIND_FALL = 6, KIND_DOWN = 7;
constexpr u8 LOOPS = 0x01;
using motion_tables::MotionEntry;

using ses_units::get_model;
// A model's current time; a missing model is not written.
void set_time(EeCtx* c, u32 m, float t) {
    if (m) B3DModel::t2.set(c, m, t);
}

// A playing motion's frame: its start delay counted down by the step
// (false while it runs), or its time moved on, the new time in t.
bool tick(EeCtx* c, u32 rec, float step, float& t) {
    float delay = SesMotionRec::delay.get(c, rec);
    if (delay > 0.0f) {
        SesMotionRec::delay.set(c, rec, fpu_sub(delay, step));
        return false;
    }
    t = fpu_add(SesMotionRec::time.get(c, rec), step);
    SesMotionRec::time.set(c, rec, t);
    return true;
}

// One unit's motion (its record rec) for this frame.
void advance(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 rec, float step) {
    u16 flags = SesMotionRec::flags.get(c, rec);
    float t;
    if (!tick(c, rec, step, t)) return;
    u32 unit = ses_units::unit_rec(c, L, u);
    u32 model = get_model(c, self, SesUnitRec::model.get(c, unit));
    // The value written into the body model goes to the hand weapon too.
    auto write = [&](float v) {
        set_time(c, model, v);
        if (flags & WEAPON_TIME) set_time(c, get_model(c, self, (s32)(WEAPON_SLOT + u)), v);
    };
    if (SesMotionRec::end.get(c, rec) > t) return write(fpu_mul(SesMotionRec::speed.get(c, rec), t));

    // The animation has ended.
    bool special = sento_enemy_side(u) && sento_call<s32>(c, self, L, L.SES_GetEnemyModelKind, u) == 2;
    // The playing entry of the kind's row in the motion table of the model's
    // class decides whether the animation starts again.
    u32 table = L.at(c, special ? L.SesSpecialMotionAnimTbl : L.SesMotionAnimTbl);
    u32 entry = MotionEntry::at(table, SesMotionRec::kind.get(c, rec), SesUnitRec::animIndex.get(c, unit));
    bool loops = (MotionEntry::flags.get(c, entry) & LOOPS) != 0;
    u16 r = SesMotionRec::repeat.get(c, rec);
    auto restart = [&](bool reload) {
        write(0.0f);
        SesMotionRec::time.set(c, rec, 0.0f);
        if (reload && (flags & RELOAD)) SesMotionRec::delay.set(c, rec, SesMotionRec::delayReload.get(c, rec));
    };
    if (loops || r == ENDLESS) return restart(!special);
    bool used_up = r == 0;
    if (!used_up) {
        SesMotionRec::repeat.set(c, rec, (u16)(r - 1));
        used_up = r == 1;
    }
    if (!used_up) return restart(true);
    if (!special && SesMotionRec::kind.get(c, rec) == KIND_FALL) {
        sento_call(c, self, L, L.SES_SetMotion, u, (u32)KIND_DOWN, 1u, 255u);
        return;
    }
    write(model ? B3DModel::t1.get(c, model) : 0.0f);  // the last frame is held
}

// The scene object's motion on model slot 22; its tables' loop flags play
// no part.
void advance_scene_object(EeCtx* c, u32 self, const SentoLayout& L) {
    u32 rec = L.at(c, L.SesSceneObjMotion);
    u16 flags = SesMotionRec::flags.get(c, rec);
    if (!(flags & PLAYING)) return;
    u32 model = get_model(c, self, (s32)SCENE_OBJ_SLOT);
    if (!model || !(B3DModel::flags.get(c, model) & SHOWN)) return;
    float t;
    if (!tick(c, rec, ld<float>(c, L.at(c, L.SesSceneObjStep)), t)) return;
    if (SesMotionRec::end.get(c, rec) > t) return B3DModel::t2.set(c, model, fpu_mul(SesMotionRec::speed.get(c, rec), t));
    u16 r = SesMotionRec::repeat.get(c, rec);
    bool again = r == ENDLESS;
    if (!again && r != 0) {
        SesMotionRec::repeat.set(c, rec, (u16)(r - 1));
        again = r != 1;
    }
    if (!again) return B3DModel::t2.set(c, model, B3DModel::t1.get(c, model));
    B3DModel::t2.set(c, model, 0.0f);
    SesMotionRec::time.set(c, rec, 0.0f);
    if (flags & RELOAD) SesMotionRec::delay.set(c, rec, SesMotionRec::delayReload.get(c, rec));
}
}  // namespace

// The frame step is read once a frame: nothing the units' motions call
// changes it.
void SES_MotionAnimMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_MotionAnimMain), table = L.at(c, L.SesMotionTbl);
    float step = ld<float>(c, L.at(c, L.SesFrameStep));
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        u32 rec = table + SesMotionRec::SIZE * u;
        if (SesMotionRec::unit.get(c, rec) == SENTO_NO_UNIT || !(SesMotionRec::flags.get(c, rec) & PLAYING)) continue;
        advance(c, self, L, u, rec, step);
    }
    advance_scene_object(c, self, L);
}

SENTO_STAGE_REGISTER(motion_time, "the per-frame motion time of the unit models", motion_time_funcs);
