// The motion choice and playback: a unit's motion is a chain of up to three
// animations of its model, chosen by a motion kind (the builders make the
// chain), played one after the other, paused and resumed. The per-frame
// motion time advances what these start.
#include "game/sento/playback/motion_tables.h"

using namespace motion_tables;

namespace {
constexpr u16 RUNS = 0x0001, DELAY_RELOAD = 0x0002;
constexpr u8 NO_RETURN_TO_BASIC = 0x0A;  // state bits that keep a unit from its basic motion
constexpr u16 BASIC = 0, STAGGER = 6, STAGGER_HOLD = 7;
constexpr u8 DEFAULT_DELAY = 255, FINISHED = 3;
constexpr u32 ANIM_SLOTS = 3;

bool special_model(EeCtx* c, const SentoLayout& L, u32 self, u32 u) {
    return sento_enemy_side(u) && sento_call(c, self, L, L.SES_GetEnemyModelKind, u) == 2;
}
}  // namespace

// (unit, kind, count, delay): hands the request to the builder of the
// unit's model class; the basic motion of a unit whose state bits keep it
// down becomes the stagger motion (nothing while it holds the stagger).
void SES_SetMotion_body(EeCtx* c, const SentoLayout& L) {
    MotionRequest q = motion_request(c);
    u32 u = q.u, kind = q.kind, count = q.count, delay = q.delay;
    u32 self = L.at(c, L.SES_SetMotion);
    if (u >= SENTO_UNITS) return;
    if (special_model(c, L, self, u)) {
        sento_call(c, self, L, L.SES_MakeSpecialMotionSet, u, kind, count, delay);
        return;
    }
    u32 m = motion_rec(c, L, u);
    if (kind == BASIC && (SesMotionRec::shown.get(c, m) & NO_RETURN_TO_BASIC)) {
        if (SesMotionRec::kind.get(c, m) == STAGGER_HOLD) return;
        kind = STAGGER;
    }
    sento_call(c, self, L, L.SES_MakeMotionSet, u, kind, count, delay);
}

// (unit, kind): sets the motion once with the table's delay and puts its
// first animation at its end.
void SES_StartMotion_body(EeCtx* c, const SentoLayout& L) {
    u32 u = arg<u8>(c, 0), kind = arg<u8>(c, 1);
    u32 self = L.at(c, L.SES_StartMotion);
    if (u >= SENTO_UNITS) return;
    sento_call(c, self, L, L.SES_SetMotion, u, kind, 1u, (u32)DEFAULT_DELAY);
    u32 ur = unit_rec(c, L, u), m = motion_rec(c, L, u);
    SesUnitRec::animIndex.set(c, ur, 0);
    SesMotionRec::time.set(c, m, SesMotionRec::end.get(c, m));
    if (u32 model = unit_model(c, self, ur)) B3DModel::t2.set(c, model, B3DModel::t1.get(c, model));
}

// (unit, slot, flags, count, delay): plays animation slot `slot` of the
// unit's motion from its start. An empty slot, or an entry without an
// animation, has no table entry: frame count 0 and default delay 0.
void SES_PlayMotionAnim_body(EeCtx* c, const SentoLayout& L) {
    u32 u = arg<u8>(c, 0), slot = arg<u8>(c, 1), flags = arg<u8>(c, 2), count = arg<u8>(c, 3),
        delay = arg<u8>(c, 4);
    u32 self = L.at(c, L.SES_PlayMotionAnim);
    if (u >= SENTO_UNITS) return;
    u32 ur = unit_rec(c, L, u), m = motion_rec(c, L, u);
    SesUnitRec::animIndex.set(c, ur, (u8)slot);
    s32 a = SesUnitRec::anim.get(c, ur, slot);
    u32 model = unit_model(c, self, ur);
    float end = call<float>(c, self, addr_of::B3D_GetAnimationDuration, a);
    if (model) {
        B3DModel::t0.set(c, model, 0.0f);
        B3DModel::currentAnim.set(c, model, (s16)a);
        B3DModel::t1.set(c, model, end);
        B3DModel::t3.set(c, model, 1.0f);
        B3DModel::t2.set(c, model, 0.0f);
    }
    SesMotionRec::flags.set(c, m, SesMotionRec::flags.get(c, m) | RUNS);

    bool special = special_model(c, L, self, u);
    u16 kind = SesMotionRec::kind.get(c, m);
    u32 e = MotionEntry::at(L.at(c, special ? L.SesSpecialMotionAnimTbl : L.SesMotionAnimTbl), kind, slot);
    u16 anim = MotionEntry::anim.get(c, e);
    s32 set = special ? special_set(c, L, enemy_type(c, enemy_vrek(c, u))) : 0;
    bool has_entry = a != -1 && anim != NO_ANIM && set >= 0;
    u16 frames = has_entry ? MotionAnim::frames.get(c, anim_entry(c, L, special, set, anim)) : 0;
    float fc = (float)frames;
    SesMotionRec::end.set(c, m, fc);
    SesMotionRec::speed.set(c, m, fpu_div(end, fc));
    SesMotionRec::time.set(c, m, 0.0f);
    SesMotionRec::repeat.set(c, m, (u16)count);
    u8 table_delay = a != -1 && anim != NO_ANIM ? MotionEntry::delay.get(c, e) : 0;
    SesMotionRec::delay.set(c, m, (float)(delay == DEFAULT_DELAY ? table_delay : delay));

    u16 f = SesMotionRec::flags.get(c, m);
    if (!(flags & DELAY_RELOAD)) {
        SesMotionRec::flags.set(c, m, f & (u16)~DELAY_RELOAD);
    } else {
        SesMotionRec::flags.set(c, m, f | (u16)flags);
        SesMotionRec::delayReload.set(c, m, SesMotionRec::delay.get(c, m));
    }
}

// (unit, query, count, delay) -> 0 the animation runs (or repeats), 1 it
// has ended and a next one exists (started when query is 0), 2 the motion
// has finished. A unit outside the eleven has no motion: 2.
void SES_NextMotionAnim_body(EeCtx* c, const SentoLayout& L) {
    u32 u = arg<u8>(c, 0), query = arg<u8>(c, 1), count = arg<u8>(c, 2), delay = arg<u8>(c, 3);
    u32 self = L.at(c, L.SES_NextMotionAnim);
    if (u >= SENTO_UNITS) return ret(c, 2);
    u32 ur = unit_rec(c, L, u), m = motion_rec(c, L, u);
    if (SesMotionRec::time.get(c, m) < SesMotionRec::end.get(c, m)) return ret(c, 0);
    if (SesMotionRec::repeat.get(c, m) != 0) return ret(c, 0);
    u32 i = SesUnitRec::animIndex.get(c, ur);
    if (i + 1 >= ANIM_SLOTS || SesUnitRec::anim.get(c, ur, i + 1) == -1) {
        SesUnitRec::animIndex.set(c, ur, FINISHED);
        return ret(c, 2);
    }
    if (query == 0) {
        SesUnitRec::animIndex.set(c, ur, (u8)(i + 1));
        sento_call(c, self, L, L.SES_PlayMotionAnim, u, i + 1, 0u, count, delay);
    }
    ret(c, 1);
}

// (unit, stop): 1 stands the motion still, anything else lets it run.
void SES_SetMotionActive_body(EeCtx* c, const SentoLayout& L) {
    u32 u = arg<u8>(c, 0), stop = arg<u8>(c, 1);
    if (u >= SENTO_UNITS) return;
    u32 m = motion_rec(c, L, u);
    u16 f = SesMotionRec::flags.get(c, m);
    SesMotionRec::flags.set(c, m, stop == 1 ? (u16)(f & ~RUNS) : (u16)(f | RUNS));
}

// (enemy unit) -> 0 a robot of parts, 1 a fixed model, 2 a special model.
// A type without a row of the class table is taken as a fixed model, whose
// motions the common tables serve.
void SES_GetEnemyModelKind_body(EeCtx* c, const SentoLayout& L) {
    static std::atomic<bool> logged{false};
    u32 u = arg<u8>(c, 0);
    if (u >= SENTO_UNITS) return ret(c, 0);
    u32 r = GlbEnemyVrekRec::at(enemy_vrek(c, u));
    if (GlbEnemyVrekRec::parts.get(c, r, 4) != 0xFFFF && GlbEnemyVrekRec::parts.get(c, r, 3) != 0xFFFF &&
        GlbEnemyVrekRec::parts.get(c, r, 5) != 0xFFFF)
        return ret(c, 0);
    s32 k = data_row(c, L, L.SesEnemyClassTbl_rows, (u16)(GlbEnemyVrekRec::parts.get(c, r) - FIRST_CLASS_TYPE),
                     logged);
    if (k < 0) return ret(c, 1);
    ret(c, ld<u8>(c, L.at(c, L.SesEnemyClassTbl) + (u32)k) == 0xFF ? 2 : 1);
}

SENTO_STAGE_REGISTER(motions, "the motion choice and playback", motions_funcs);
