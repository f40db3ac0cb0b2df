// The technique's and the item's steps: a header step for the actor, then
// one step per target and hit whose kind says how the target receives the
// technique or item; the cancelled technique and the category-1 technique,
// which lists the targets it reaches.
#include <array>

#include "game/sento/presentation/conversion.h"

namespace {
// The actor's unit record, whose six {pair kind, weapon item} entries the
// header reads.
u32 vrek_record(EeCtx* c, u8 actor) {
    if (sento_enemy_side(actor)) {
        // An enemy's record is reached through its slot, counted from SENTO_ENEMY0, then its enemy
        // number, then that kind's vrekNo.
        u16 enemy = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(actor - SENTO_ENEMY0));
        return GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(enemy)));
    }
    u8 member = GlbBattleSlot.get(c, actor);
    return GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
}

// Category 1: the header pair, a step for each target listed with code 22,
// and the closing step.
void listed_tech(Cnv& s) {
    u16 id = s.cmd(s.rec);
    u8 actor = s.actor;
    // An enemy actor is paired with unit 1, any other actor with unit 8. The actor's step is
    // written first, as kind 94, and the paired unit's as kind 95.
    for (u8 unit : {actor, (u8)(sento_enemy_side(actor) ? 1 : 8)}) {
        s.units(unit, unit);
        s.kind(unit == actor ? 94 : 95);
        s.set(SesStepRec::id, id);
        s.set(SesStepRec::id2, s.cmd2(s.rec));
        s.actor_values(s.rec);
        s.write();
    }
    // The targets are collected before any step is written, because each step's kind depends on
    // how many there are and on which comes last.
    std::array<u8, CNV_TARGETS> list{};
    u32 k = 0;
    for (u32 t = 0; t < CNV_TARGETS; t++) {
        u8 u = s.target(s.rec, t);
        if (u == SENTO_NO_UNIT) break;
        if (s.code(s.rec, u, 0) == RC_LISTED) list[k++] = u;
    }
    for (u32 i = 0; i < k; i++) {
        u8 u = list[i];
        s.units(u, u);
        // One listed target gives 45; three give 67, 67, 68.
        s.kind(k < 2 ? 45 : i + 1 == k ? 68 : 67);
        if (s.code(s.rec, u, s.h) == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
        s.set(SesStepRec::id, id);
        s.set(SesStepRec::id2, 0);
        s.unit_values(s.rec, u, 0);
        s.write();
    }
    // The closing step is written even when no target was listed, and it names the record's first
    // target whether or not that one was listed.
    s.units(actor, s.target(s.rec, 0));
    s.kind(96);
    s.set(SesStepRec::id, id);
    s.set(SesStepRec::id2, 0);
    s.write();
}

// The per-target kind of rules 1-7 (0 for none).
u16 tech_kind(Cnv& s, u32 rule, u16 id, u8 code, bool single, bool last) {
    // The cases count from zero, so case 0 is rule 1; index 7, the "no kind" label, falls to the
    // default.
    switch (rule) {
    case 0:
        if (code == RC_SPECIAL || code == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
        if (single) return code == RC_LISTED ? 33 : 32;
        // For several targets: 49, or 50 on the last one; with RC_LISTED 51, or 52 on the last
        // one.
        return (u16)(49 + (code == RC_LISTED ? 2 : 0) + (last ? 1 : 0));
    case 1: return single ? 48 : last ? 60 : 59;
    case 2: return single ? 46 : last ? 58 : 57;
    case 3: return single ? 35 : last ? 56 : 55;
    case 4: return single ? 66 : last ? 66 : 65;
    case 5:
        if (single) return id == 22 || id == 23 || id == 65 ? 74 : 34;
        return last ? 54 : 53;
    case 6:
        if (id == 57) return 47;
        // A lone target also counts as last, so it gets 98.
        if (id == 58) return last ? 98 : 97;
        return 0;
    default: return 0;
    }
}

// The header step: the command's id and the actor's values.
void header(Cnv& s, u16 kind, u16 id) {
    // The units must be set before this call, since it writes the step itself.
    s.kind(kind);
    s.set(SesStepRec::id, id);
    s.set(SesStepRec::id2, 0);
    s.actor_values(s.rec);
    s.write();
}
}  // namespace

void cnv_tech(Cnv& s) {
    EeCtx* c = s.c;
    const SentoLayout& L = s.L;
    u16 id = s.cmd(s.rec);
    // The cancel code is read from the actor's own entry, not from a target's.
    if (s.code(s.rec, s.actor, 0) == RC_CANCEL) return s.cancelled(103, 104, true);
    u8 cat = GlbTechRec::techKind.get(c, GlbTechRec::at(id));
    if (cat == 1) return listed_tech(s);

    s.units(s.actor, s.target(s.rec, 0));
    s.set(SesStepRec::action, s.action(s.rec));
    // Only kind 11 goes on to the equipment check below; 30 and 70 are final.
    u16 kind = cat >= 7 && cat <= 10 ? 30 : cat == 0 ? 70 : 11;
    if (kind == 11) {
        u32 list = vrek_record(c, s.actor) + GlbVrekRec::equip;
        for (u32 i = 0; i < GlbEquipEntry::COUNT; i++) {
            u32 e = GlbEquipEntry::at(list, i);
            if (GlbEquipEntry::pos.get(c, e) != 0) continue;
            // One entry at position 0 for which the check returns 0 is enough to turn the header
            // into kind 31.
            if (sento_call(c, s.self, L, L.SES_KakutoFileLoadCheck, (u32)GlbEquipEntry::item.get(c, e)) == 0) {
                kind = 31;
                break;
            }
        }
    }
    header(s, kind, id);

    const Off* rules[8] = {&L.SesCnvTechP1, &L.SesCnvTechP2, &L.SesCnvTechP3, &L.SesCnvTechP4,
                           &L.SesCnvTechP5, &L.SesCnvTechP6, &L.SesCnvTechP7, &L.SesCnvTechNone};
    u32 n = s.count_targets(s.rec);
    for (u32 t = 0; t < n; t++) {
        u8 u = s.target(s.rec, t);
        u32 hits = s.hits(s.rec, t);
        for (s.h = 0; s.h < hits; s.h++) {
            s.units(u, u);
            // The table has 18 words, so a higher category must not index it; its step is still
            // written, without a kind being chosen here.
            if (cat < 18) {
                u32 rule = s.match(jump_word(c, L.at(c, L.SesCnvTechTbl), cat), rules, 8);
                // "Last" is judged by target, not by hit: under rule 2, two targets with two hits
                // each give 59, 59, 60, 60.
                s.kind(tech_kind(s, rule, id, s.code(s.rec, u, s.h), n < 2, t + 1 == n));
            }
            s.set(SesStepRec::id, id);
            s.set(SesStepRec::id2, 0);
            s.unit_values(s.rec, u, s.h);
            s.write();
        }
    }
}

void cnv_item(Cnv& s) {
    EeCtx* c = s.c;
    u16 id = s.cmd(s.rec);
    s.units(s.actor, s.target(s.rec, 0));
    header(s, 12, id);
    // The item's kind takes two lookups: the item id gives an index, and that index selects the
    // use-item record.
    u8 p = GlbUseItemRec::itemKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, GlbItemRec::at(id))));
    u32 n = s.count_targets(s.rec);
    for (u32 t = 0; t < n; t++) {
        u8 u = s.target(s.rec, t);
        bool last = t + 1 == n;
        u32 hits = s.hits(s.rec, t);
        for (s.h = 0; s.h < hits; s.h++) {
            s.units(u, u);
            // Kind 0 stays for combinations not matched below, and the step is written all the
            // same.
            u16 kind = 0;
            // With p 1, three targets of one hit each give 63, 63, 64. Ids 858 to 860 get their
            // own kind 75 only with a single target; with more they share 61 and 62.
            if (p == 1) kind = n == 1 ? 38 : last ? 64 : 63;
            else if (p == 0 || p == 3) kind = n == 1 ? (id >= 858 && id <= 860 ? 75 : 37) : last ? 62 : 61;
            else if (p == 4 && id == 883) kind = 93;
            else if (p == 4 && id == 884) kind = last ? 100 : 99;
            s.kind(kind);
            s.set(SesStepRec::id, id);
            s.set(SesStepRec::id2, 0);
            s.unit_values(s.rec, u, s.h);
            s.write();
        }
    }
}
