// The weapon attack's steps: the cancelled attack, the melee path (attack
// and reaction per hit, the target's counter attacks, the attacker's step
// after them), the ranged path (attack and reaction per hit, an end step per
// target) and the follow-up attacks that open either path.
#include "game/sento/presentation/conversion.h"

namespace {
constexpr FollowSites MELEE_FOLLOW{WT_MELEE_FOLLOW, WT_MELEE_FOLLOW_HEAVY, WT_MELEE_FOLLOW_PLAIN, R1Form::Plain};
constexpr FollowSites RANGED_FOLLOW{WT_RANGED_FOLLOW, WT_RANGED_FOLLOW_HEAVY, WT_RANGED_FOLLOW_PLAIN,
                                    R1Form::SetsHeavy};

// The equipment kinds that strike in melee.
bool melee_kind(u8 k) { return k <= 4 || k == 27 || k == 28 || k == 35; }
// Weapons that never give the attacker's step after counters.
bool no_after_step(u16 id) { return id >= 847 && id <= 850; }

// The record's follow-up unit marked by `mark` opens the target.
bool follow_marked(Cnv& s, u8 mark) {
    u8 f = s.follower(s.rec, 0);
    return s.code(s.rec, s.actor, 0) != RC_NONE && f != SENTO_NO_UNIT && s.code(s.rec, f, 0) == mark;
}
// Step 101 and the follow-up unit's attack on the actor.
void follow_up(Cnv& s, u8 t, u16 cls, const FollowSites& sites) {
    s.units(s.actor, t);
    s.kind(101);
    s.actor_values(s.rec);
    s.write();
    cnv_follow(s, s.rec, s.h, s.actor, cls, sites);
}
// The attack step of one hit; its flags come from the target's code.
void attack(Cnv& s, u8 t, u8 code, u16 kind) {
    s.units(s.actor, t);
    s.set(SesStepRec::action, s.action(s.rec));
    s.kind(kind);
    s.weapon = s.cur_id();
    if (code == RC_SPECIAL || code == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
    if (cnv_heavy(code)) s.flag(STEP_HEAVY);
    s.actor_values(s.rec);
    s.write();
}
void reaction_values(Cnv& s, u8 t) {
    s.set(SesStepRec::id, s.weapon);
    s.unit_values(s.rec, t, s.h);
    s.write();
}

void melee_target(Cnv& s, u32 ti, u8 t) {
    if (follow_marked(s, RC_FOLLOW_MELEE)) return follow_up(s, t, 31, MELEE_FOLLOW);
    static constexpr u16 ATTACK[3] = {4, 111, 112}, HEAVY[3] = {23, 69, 120}, PLAIN[3] = {18, 19, 116};
    u32 hits = s.hits(s.rec, ti);
    for (s.h = 0; s.h < hits; s.h++) {
        s.side = !cnv_same_side(s.actor, t) ? 0 : t == s.actor ? 2 : 1;
        u8 code = s.code(s.rec, t, s.h);
        attack(s, t, code, ATTACK[s.side]);
        s.units(t, t);
        if (code == RC_DODGE) {
            s.kind(29);
        } else if (code == RC_GUARD || code == RC_CRITICAL) {
            s.kind(40);
        } else if (cnv_heavy(code)) {
            s.kind(HEAVY[s.side]);
            s.flag(code == RC_HEAVY_SPECIAL ? STEP_HEAVY | STEP_SPECIAL : STEP_HEAVY);
        } else {
            s.kind(PLAIN[s.side]);
            if (code == RC_SPECIAL) s.flag(STEP_SPECIAL);
        }
        reaction_values(s, t);
    }
    s.heavy = 0;
    u32 q = cnv_counters(s, t, false);
    if (!s.heavy && !no_after_step(s.cmd(s.rec)) && s.ci != 0 && !sento_enemy_side(s.actor)) {
        u8 code = s.code(q, s.actor, 0);
        if (cnv_heavy(code)) {
            s.units(s.actor, s.actor);
            s.kind(27);
            s.flag(code == RC_HEAVY_SPECIAL ? STEP_HEAVY | STEP_SPECIAL : STEP_HEAVY);
            s.write();
        }
    }
}

void ranged_target(Cnv& s, u32 ti, u8 t) {
    if (follow_marked(s, RC_FOLLOW_RANGED)) {
        follow_up(s, t, 33, RANGED_FOLLOW);
        s.actor = t;  // the target stands in the actor's place from here on
    } else {
        static constexpr u16 ATTACK[4][2] = {{7, 114}, {7, 114}, {8, 115}, {6, 113}};
        static constexpr u16 HEAVY[4][2] = {{25, 122}, {25, 122}, {26, 123}, {24, 121}};
        static constexpr u16 PLAIN[4][2] = {{21, 118}, {21, 118}, {22, 119}, {20, 117}};
        u32 e = s.equip(s.cmd(s.rec));
        u32 hits = s.hits(s.rec, ti);
        for (s.h = 0; s.h < hits; s.h++) {
            s.side = t == s.actor ? 2 : 0;
            u32 own = s.side == 2;
            u8 code = s.code(s.rec, t, s.h);
            u32 o = s.pick(WT_RANGED, e);
            attack(s, t, code, o == WT_NONE ? 0 : ATTACK[o][own]);
            s.units(t, t);
            if (code == RC_DODGE) {
                s.kind(29);
            } else if (code == RC_GUARD || code == RC_CRITICAL) {
                s.kind(39);
            } else if (cnv_heavy(code)) {
                s.heavy = 1;
                o = s.pick(WT_RANGED_HEAVY, e);
                s.kind(o == WT_NONE ? 0 : HEAVY[o][own]);
                s.flag(STEP_HEAVY);
            } else {
                o = s.pick(WT_RANGED_PLAIN, e);
                s.kind(o == WT_NONE ? 0 : PLAIN[o][own]);
            }
            if (code == RC_SPECIAL || code == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
            reaction_values(s, t);
        }
    }
    if (s.heavy && s.side == 2) return;
    s.units(s.actor, s.actor);
    s.kind(1);
    s.write();
}
}  // namespace

void cnv_weapon(Cnv& s) {
    u16 id = s.cmd(s.rec);
    s.set(SesStepRec::id, id);
    s.set(SesStepRec::id2, 0);
    if (s.code(s.rec, s.target(s.rec, 0), 0) == RC_CANCEL) return s.cancelled(101, 102, false);
    bool melee = melee_kind(GlbEquipRec::category.get(s.c, s.equip(id)));
    for (u32 ti = 0; ti < CNV_TARGETS; ti++) {
        u8 t = s.target(s.rec, ti);
        if (t == SENTO_NO_UNIT) break;
        if (melee) melee_target(s, ti, t);
        else ranged_target(s, ti, t);
    }
}
