// The weapon attack sequence.
//
// SES_PlayWeaponAttackSeq plays the acting unit's weapon swing of one step.
// Phase 0 waits out the start delay (test first) and runs the start-up: the
// step kind's start-up body (the swing start or the weapon swing, chosen by
// the start-up table), the charge gauge, then phase 1 in the same call.
// Phase 1 follows the swing's animations: at the next animation the hit
// effects of the hit frame (and the engine's release where the presentation
// asks for it), and when the motion has ended the weapon display and the
// unit's standard motion, then the finish.
//
// The work byte's bit 0 says that no hit is pending: the swing start sets
// it, the weapon swing clears it, the hit frame sets it again; the finish is
// reached only while it is set. The start-up clears the byte first, so a
// kind without a start-up body waits for its hit frame too.
#include "game/sento/sequences/sequence_funcs.h"

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/seq_turn.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using H = SesHandlerRec;
using M = SesMotionRec;

namespace {
constexpr u32 FIRST_KIND = 5, LAST_KIND = 115;
constexpr u8 NO_HIT_PENDING = 1;
constexpr u16 ITEM_MASK = 0x7FFF, SECOND_WEAPON = 0x8000;
constexpr u16 SWING_ITEM = 608;   // the weapon whose second model swings along
constexpr u32 SWING_ANIM = 34;    // that model's animation, and its slot base (34 + unit)
constexpr u32 FOLLOW_ANIM = 46;   // the follow-up animation of weapon classes 15 and 17

bool in(u16 k, u16 lo, u16 hi) { return k >= lo && k <= hi; }

struct Attack {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    SeqRec s;
    u32 motion;      // the acting unit's SesMotionRec
    u16 item;        // the weapon's item number (bit 15 off)
    u32 part;        // its GlbEquipRec index (GlbItemRec +32)
    u32 part_row;    // its GlbEquipRec
    u8 work() const { return H::work.get(c, s.rec); }
    void set_work(u8 v) const { H::work.set(c, s.rec, v); }
    u8 byte(const Off& row) const { return ld<u8>(c, L.at(c, row)); }
    void set_byte(const Off& row, u8 v) const { st<u8>(c, L.at(c, row), v); }
    // The weapon class (+20's low five bits): 15 and 17 take the follow-up
    // animation.
    bool follows() const {
        u8 k = GlbEquipRec::weaponDisplay.get(c, part_row) & 0x1F;
        return k == 15 || k == 17;
    }
    u32 hits() const { return GlbEquipRec::hits.get(c, part_row); }
    bool special() const {
        return seq_special_model(c, self, L, s.unit);
    }
    // Both below 6 or both 6 and above: a second unit of 255 stands on the
    // enemy side.
    bool same_side() const { return sento_enemy_side(s.unit) == sento_enemy_side(s.second); }
};

void motion(const Attack& a, u32 kind) { seq_set_motion(a.c, a.self, a.L, a.s.unit, kind); }
void message(const Attack& a, u32 n) { sento_call(a.c, a.self, a.L, a.L.INFOW_Open, n, 0u); }
s32 camera(const Attack& a, u32 kind, u32 third, u32 variant) {
    return sento_call(a.c, a.self, a.L, a.L.SEC_StartEnshutsuCamera, kind, (u32)a.s.unit, third, (u32)a.item, variant);
}
void hit_effect(const Attack& a, u32 mode, u16 weapon) {
    sento_call(a.c, a.self, a.L, a.L.SES_RgstWeaponHitEffect, mode, (u32)a.s.unit, (u32)weapon, 0u, 0u, 0u);
}
// The hit effects of the weapon and of a second weapon in step value B.
void hit_effects(const Attack& a, u32 mode) {
    hit_effect(a, mode, a.s.a);
    u16 b = H::id2.get(a.c, a.s.rec);
    if (b != 0) hit_effect(a, mode, (u16)(b | SECOND_WEAPON));
}
bool kakuto_loaded(const Attack& a) {
    return sento_call(a.c, a.self, a.L, a.L.SES_KakutoFileLoadCheck, (u32)a.item) == 1;
}
u32 sub_model(const Attack& a) {
    return call<u32>(a.c, a.self, addr_of::B3D_GetModel,
                     ld<u32>(a.c, a.L.at(a.c, a.L.SesUnitSubModelTbl) + 4 * a.s.unit));
}
u32 swing_model(const Attack& a) { return call<u32>(a.c, a.self, addr_of::B3D_GetModel, SWING_ANIM + a.s.unit); }
void model_flags(EeCtx* c, u32 model, u16 set, u16 clear = 0) {
    if (!model) return;
    B3DModel::flags.set(c, model, (u16)((B3DModel::flags.get(c, model) | set) & ~clear));
}

// The turn toward the second unit over `frames` frames, from the unit's
// own reference point to the second unit's.
void turn_to_second(const Attack& a, float frames) {
    EeCtx* c = a.c;
    u32 refs = a.L.at(c, a.L.SesFaceRefPos), own = refs + 12 * a.s.unit, aim = refs + 12 * a.s.second;
    float x = M::standPos.get(c, a.motion), y = ld<float>(c, a.motion + 44), z = ld<float>(c, a.motion + 48);
    SeqVec from{fpu_sub(ld<float>(c, own), x), fpu_sub(ld<float>(c, own + 4), y), fpu_sub(0.0f, z)};
    SeqVec to{fpu_sub(ld<float>(c, aim), x), fpu_sub(0.3f, y), fpu_sub(ld<float>(c, aim + 8), z)};
    if (!seq_turn(c, a.self, a.L, a.s.unit, from, to, frames))
        rt_log("sento", "%s: unit %u stands on its turn point: no turn", a.L.SES_PlayWeaponAttackSeq.name, a.s.unit);
}

// The swing start (kinds 5, 90, 111, 112): the swing sound by the weapon's
// swing class, the swing motion, the melee trail, a turn toward a unit of
// the own side, and the camera or the message.
void swing_start(const Attack& a) {
    EeCtx* c = a.c;
    u32 u = a.s.unit;
    a.set_work((u8)(a.work() | NO_HIT_PENDING));
    u8 cls = ld<u8>(c, a.L.at(c, a.L.SesWeaponClassTbl) + a.part);
    s8 d = (s8)(cls - 1);
    s32 sound = d < 0 ? 293 : cls == 9 ? 278 : (cls == 10 || cls == 11) ? -1 : 277;
    if (sound >= 0) sento_call(c, a.self, a.L, a.L.SES_RgstSound, (u32)sound, 5u);
    if (cls == 12) {
        u32 m = swing_model(a);
        if (m) {
            model_flags(c, m, 0x0002);
            B3DModel::currentAnim.set(c, m, (s16)SWING_ANIM);
            st<u32>(c, m + 44, 0);
            B3DModel::t1.set(c, m, call<float>(c, a.self, addr_of::B3D_GetAnimationDuration, SWING_ANIM));
            B3DModel::t2.set(c, m, 0.0f);
            B3DModel::t3.set(c, m, 1.0f);
        }
        M::flags.set(c, a.motion, (u16)(M::flags.get(c, a.motion) | 0x0040));
    }
    motion(a, a.special() ? 11 : a.s.kind == 90 ? 33 : 30);
    if (d < 9 && kakuto_loaded(a)) sento_call(c, a.self, a.L, a.L.SEF_WeaponLocasDispStart, u);
    if (a.same_side() && a.s.second != u) turn_to_second(a, 20.0f);
    if (a.s.kind == 90) return;
    u8 bits = SesStepRec::action.get(c, a.s.step_rec);
    if (bits & 0x02) {
        a.set_byte(a.L.SesWeaponCameraResult, (u8)camera(a, 42, a.s.second, 0));
        message(a, 103);
    } else {
        message(a, (bits & 0x10) ? 112 : 97);
    }
}

// The weapon swing (kinds 6-8, 83-88, 107-109, 113-115): camera, message and
// hit effects by kind, the swing motion, the weapon shown in the hands, and
// the unit's models back in view.
void weapon_swing(const Attack& a) {
    EeCtx* c = a.c;
    u32 u = a.s.unit;
    u16 kind = a.s.kind;
    a.set_work(0);
    H::start.set(c, a.s.rec, 0.0f);
    u16 selector = 0;
    if (in(kind, 107, 109)) {
        selector = H::id2.get(c, a.s.rec);
        H::id2.set(c, a.s.rec, 0);
    }
    if (in(kind, 86, 88) || in(kind, 107, 109)) {
        a.set_work((u8)(a.work() | NO_HIT_PENDING));
        if (in(kind, 107, 109)) {
            if (selector == 29) message(a, 111);
            else if (selector == 31) message(a, 110);
            else if (selector == 33) message(a, 109);
            camera(a, 41, u, 0);
            hit_effect(a, 14, a.s.a);
        } else {
            camera(a, 39, u, 0);
            hit_effects(a, 6);
        }
    } else if (in(kind, 83, 85)) {
        camera(a, 21, u, 0);
    } else {
        u8 f = SesStepRec::flags.get(c, a.s.step_rec);
        u32 v = ((f & 2) ? 2u : 0u) + ((f & 1) ? 1u : 0u);
        a.set_byte(a.L.SesWeaponCameraResult, (u8)camera(a, a.same_side() ? 42 : 0, u, v));
        if (a.byte(a.L.SesWeaponTurnReq) == 1 && a.s.second != u) turn_to_second(a, 16.0f);
        if (in(kind, 6, 8) || in(kind, 113, 115)) {
            if (!(SesStepRec::action.get(c, a.s.step_rec) & 0x02)) {
                GuestFrame p(c, 16);
                st<u32>(c, p.addr(0), a.item);
                sento_call(c, a.self, a.L, a.L.INFOW_Open, 89u, p.addr(0));
            } else {
                message(a, 103);
            }
        }
    }

    if (a.special()) {
        // An enemy of model class 2 swings by the place of its weapon in its
        // list, and shows no weapon of its own.
        motion(a, seq_weapon_place_motion(c, a.s.unit, a.item));
    } else {
        if (in(kind, 107, 109)) {
            motion(a, 69);
            a.set_byte(a.L.SesWeaponSpecialSwing, 0);
            sento_call(c, a.self, a.L, a.L.SES_PlayMotionAnim, u, 1u, 0u, 1u, 10u);
        } else {
            s32 m = sento_call(c, a.self, a.L, a.L.SES_GetWeaponMotionNo, u, (u32)a.s.a,
                               (u32)H::id2.get(c, a.s.rec), 0u);
            motion(a, (u32)m);
            if (in(kind, 86, 88)) {
                sento_call(c, a.self, a.L, a.L.SES_PlayMotionAnim, u, 1u, 0u, a.hits(), a.follows() ? FOLLOW_ANIM : 10u);
                a.set_byte(a.L.SesWeaponSpecialSwing, 0);
            }
        }
        bool keep = in(kind, 6, 8) && a.byte(a.L.SesWeaponContinue) == 1;
        if (sento_call(c, a.self, a.L, a.L.SES_WeaponKindCheck, (u32)a.s.a) == 1) {
            if (in(kind, 86, 88)) {
                u32 prev = seq_step_rec(c, a.L, (u32)a.s.step - 1);
                if (SesStepRec::unit.get(c, prev) == u && SesStepRec::id.get(c, prev) == a.s.a)
                    sento_call(c, a.self, a.L, a.L.SEF_WeaponEraseCustomVREK, u, 1u);
            }
            sento_call(c, a.self, a.L, a.L.SEF_WeaponDispChange, u, a.part, 1u, 1u, keep ? 0u : 1u);
        } else if (!keep) {
            sento_call(c, a.self, a.L, a.L.SEF_WeaponEraseCustomVREK, u, in(kind, 86, 88) ? 1u : 0u);
        } else {
            sento_call(c, a.self, a.L, a.L.SEF_WeaponDispChange, u, 0xFFFFu, 1u, 1u, 0u);
        }
    }

    u32 model =
        call<u32>(c, a.self, addr_of::B3D_GetModel, (u32)SesUnitRec::model.get(c, ses_units::unit_rec(c, a.L, u)));
    if (!model || (B3DModel::flags.get(c, model) & 1)) return;
    model_flags(c, model, 1);
    model_flags(c, sub_model(a), 1);
    sento_call(c, a.self, a.L, a.L.SES_ChangeHandModel, u, 1u);
    u8 req = M::shown.get(c, a.motion);
    auto effect = [&](const Field<u8>& slot, u32 kind_no) {
        if (slot.get(c, a.motion) != SEQ_NONE) return;
        slot.set(c, a.motion, (u8)sento_call(c, a.self, a.L, a.L.SEF_FuncRgst, kind_no, u, u, 0u, 0u, 0u, (u32)-1));
    };
    if (req & 1) effect(M::effect0, 30);
    if (req & 2) effect(M::effect4, 31);
    if ((req & 4) && !(req & 2)) effect(M::effect2, 32);
}

// The start-up: the step kind's body by the start-up table, the charge
// gauge of a party unit, and phase 1.
void start_up(const Attack& a) {
    EeCtx* c = a.c;
    const SentoLayout& L = a.L;
    a.set_byte(L.SesWeaponStartByte, 0);
    a.set_work(0);
    u16 kind = a.s.kind;
    if (kind >= FIRST_KIND && kind <= LAST_KIND) {
        u32 to = jump_word(c, L.at(c, L.SesWeaponStartTbl), kind - FIRST_KIND);
        if (to == L.at(c, L.SesWeaponStartSwing)) {
            swing_start(a);
        } else if (to == L.at(c, L.SesWeaponStartWeapon)) {
            weapon_swing(a);
        } else {
            static bool logged = false;
            if (!logged)
                rt_log("sento", "%s: start-up entry of kind %u leads to %08X, neither body: no body",
                       L.SES_PlayWeaponAttackSeq.name, kind, to);
            logged = true;
        }
    }
    if (a.s.unit < SENTO_PARTY && SesStepRec::byte1.get(c, a.s.step_rec) != 0)
        sento_call(c, a.self, L, L.SNTZENEIW_ChangeCharge, (u32)a.s.unit,
                   (u32)(s32)(s8)SesStepRec::byte2.get(c, a.s.step_rec));
    H::phase.set(c, a.s.rec, 1);
}

// The finish: the weapon display or the trail's end, the standard motion,
// and the record freed.
void finish(const Attack& a) {
    EeCtx* c = a.c;
    u32 u = a.s.unit;
    u16 kind = a.s.kind;
    if (in(kind, 6, 8) || in(kind, 113, 115)) {
        if (a.byte(a.L.SesWeaponContinue) == 1 && !a.special()) {
            u16 w = seq_held_weapon(c, u);
            u32 shown = w == 0xFFFF ? 0xFFFFu : (u32)GlbItemRec::index.get(c, GlbItemRec::at(w));
            sento_call(c, a.self, a.L, a.L.SEF_WeaponDispChange, u, shown, 1u, 0u, 0u);
        }
    } else if (kind == 5 || kind == 90 || kind == 111 || kind == 112) {
        if (kakuto_loaded(a)) sento_call(c, a.self, a.L, a.L.SEF_WeaponLocasDispEnd, u);
        if (a.item == SWING_ITEM) {
            M::flags.set(c, a.motion, (u16)(M::flags.get(c, a.motion) & ~0x0040u));
            model_flags(c, swing_model(a), 0, 0x0002);
        }
    }
    if (!in(kind, 83, 88) && !in(kind, 6, 8)) {
        bool down = kind == 5 && ld<u8>(c, a.L.at(c, a.L.SesUnitPosture) + u) == 1;
        motion(a, down ? 9 : 0);
    }
    seq_finish(c, a.L, a.s.index);
}

// Phase 1: the hit at the swing's next animation, then the swing's end.
void play(const Attack& a) {
    EeCtx* c = a.c;
    u32 u = a.s.unit;
    u16 kind = a.s.kind;
    s32 r = sento_call(c, a.self, a.L, a.L.SES_NextMotionAnim, u, 0u, 1u, 255u);
    if (!(a.work() & NO_HIT_PENDING)) {
        if (r != 1) return;
        if (in(kind, 6, 8) || in(kind, 83, 85) || in(kind, 113, 115)) {
            hit_effects(a, in(kind, 83, 85) ? 6 : 2);
            sento_call(c, a.self, a.L, a.L.SES_PlayMotionAnim, u, 1u, 0u, a.hits(), a.follows() ? FOLLOW_ANIM : 255u);
            if (a.byte(a.L.SesWeaponRelease) == 1 && !in(kind, 113, 115)) {
                seq_release(c, a.s);
                if (a.follows()) a.set_byte(a.L.SesWeaponSwingFollow, (u8)FOLLOW_ANIM);
            }
        }
        a.set_work((u8)(a.work() | NO_HIT_PENDING));
        return;
    }
    if (r == 1) {
        bool plays_on = in(kind, 6, 8) && a.byte(a.L.SesWeaponContinue) == 1;
        if (!plays_on && (in(kind, 6, 8) || in(kind, 83, 88))) {
            sento_call(c, a.self, a.L, a.L.SES_SetMotionActive, u, 1u);
            r = 2;
        }
    }
    if (r != 2) return;
    finish(a);
}
}  // namespace

// (record index).
void SES_PlayWeaponAttackSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    Attack a{c, L, L.at(c, L.SES_PlayWeaponAttackSeq), seq_rec(c, L, index), 0, 0, 0, 0};
    a.motion = ses_units::motion_rec(c, L, a.s.unit);
    a.item = (u16)(a.s.a & ITEM_MASK);
    a.part = GlbItemRec::index.get(c, GlbItemRec::at(a.item));
    a.part_row = GlbEquipRec::at(a.part);
    u8 phase = H::phase.get(c, a.s.rec);
    if (phase == 0) {
        if (seq_wait_test_first(c, L, a.s)) return;
        start_up(a);
    } else if (phase != 1) {
        return;
    }
    play(a);
}

SENTO_STAGE_REGISTER(weapon_attack, "the weapon attack sequence", weapon_attack_funcs);
