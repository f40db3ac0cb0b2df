// The fixture of the conversion of turn results into playback steps.
//
// The conversion's label tables are filled from the list the battle image
// holds (support/game/sento/sento_playback_tables.h):
// command kinds 1-4 reach the weapon, technique, charge and item handlers,
// 0 the kind-0 step, 5 the kind-9 step, 6 the kind-10 step, 7 the two
// steps, 8 the per-target steps; every weapon-type table gives outcome k
// for weapon type k < 4 and "no kind" for 4-17; the technique-category
// table gives rule 1 for categories 0 and 2, rule 2-5 for 3-6, rule 6 for
// 11, rule 7 for 12, no kind otherwise.
//
// The result records start as the calculation leaves an unused record:
// actor 0xFF, no target, no follow-up unit, every result code 255.
// action(n, ...) fills record n (and ends the list after it); values(q, u,
// h, v) gives unit u's values at hit h numbers from v, so a step's copy
// shows where it came from. weapon(item, kind, type) makes an item a
// weapon of that equipment kind and weapon type.
#pragma once
#include <vector>

#include "game/sento/presentation/conversion.h"
#include "support/game/sento/sento_playback_tables.h"
#include "support/game/sento/stage/stage_fixture.h"

class ConversionFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const SentoTableWord& w : conversion_words(S)) wr32(c, at(*w.table) + 4 * w.entry, fn(*w.row));
        reset();
    }
    // The records, the counter counts and the unit marks as a fresh turn
    // has them (also between the cases of a table).
    void reset() {
        for (u32 n = 0; n < 9; n++) blank(rec(n));
        for (u32 a = 0; a < 8; a++) {
            for (u32 k = 0; k < 8; k++) blank(counter(a, k));
            wr8(c, at(S.SentoHangekiCnt) + a, 0);
        }
        for (u32 u = 0; u < 11; u++) wr8(c, at(S.SesUnitMarkTbl) + u, 0);
        calls.clear();
    }

    void words(u32 addr, const std::vector<u32>& w) {
        for (u32 k = 0; k < w.size(); k++) wr32(c, addr + 4 * k, w[k]);
    }
    static u32 rec(u32 n) { return at(S.SentoKekkaTbl) + SentoKekkaRec::SIZE * n; }
    static u32 counter(u32 a, u32 k) { return at(S.SentoHangekiKekkaTbl) + SentoKekkaRec::SIZE * (8 * a + k); }
    void blank(u32 q) {
        for (u32 k = 0; k < SentoKekkaRec::SIZE; k++) wr8(c, q + k, 0);
        wr8(c, q, 0xFF);
        for (u32 k = 0; k < 12; k++) wr8(c, q + 1 + k, 0xFF);
        for (u32 k = 0; k < 11; k++) wr8(c, q + 29 + k, 0xFF);
        for (u32 k = 0; k < 132; k++) wr8(c, q + SentoKekkaRec::outcome + k, 0xFF);
    }
    // Record q's actor, targets with their hit counts, command kind and ids.
    u32 fill(u32 q, u8 actor, std::vector<u8> targets, std::vector<u8> hits, u8 kind, u16 id, u16 id2 = 0xFFFF) {
        wr8(c, q, actor);
        for (u32 t = 0; t < targets.size(); t++) wr8(c, q + 1 + t, targets[t]);
        for (u32 t = 0; t < hits.size(); t++) wr8(c, q + 18 + t, hits[t]);
        SentoKekkaRec::kind.set(c, q, kind);
        SentoKekkaRec::id.set(c, q, id);
        SentoKekkaRec::id2.set(c, q, id2);
        return q;
    }
    u32 action(u32 n, u8 actor, std::vector<u8> targets, std::vector<u8> hits, u8 kind, u16 id, u16 id2 = 0xFFFF) {
        return fill(rec(n), actor, targets, hits, kind, id, id2);
    }
    // Action a's counter record k by unit `by`; the action's counter count.
    u32 counter_by(u32 a, u32 k, u8 by, u16 id) {
        wr8(c, at(S.SentoHangekiCnt) + a, (u8)(k + 1));
        return fill(counter(a, k), by, {}, {}, CMD_WEAPON, id);
    }
    void code(u32 q, u32 u, u32 h, u8 v) { wr8(c, SentoKekkaRec::outcome_at(q, u, h), v); }
    void follower(u32 q, u32 h, u8 u) { wr8(c, q + 29 + h, u); }
    // Unit u's values at hit h: v + 1 ... v + 8, and its unit word v + 9
    // (one per unit: the last call for the unit sets it).
    void values(u32 q, u32 u, u32 h, u32 v) {
        wr32(c, SentoKekkaRec::amount_at(q, u, h), v + 1);
        wr16(c, SentoKekkaRec::tp_at(q, u, h), (u16)(v + 2));
        wr8(c, SentoKekkaRec::charge_at(q, u, h), (u8)(v + 3));
        wr32(c, SentoKekkaRec::hp_at(q, u, h), v + 4);
        wr16(c, SentoKekkaRec::tp_after_at(q, u, h), (u16)(v + 5));
        wr8(c, SentoKekkaRec::gauge_at(q, u, h), (u8)(v + 6));
        wr32(c, SentoKekkaRec::ailments_at(q, u, h), v + 7);
        wr32(c, SentoKekkaRec::cures_at(q, u, h), v + 8);
        wr32(c, q + 60 + 4 * u, v + 9);
    }
    // The actor's own values: v + 1 ... v + 6 in the step's order.
    void actor_values(u32 q, u32 v) {
        wr32(c, q + 44, v + 1);
        wr16(c, q + 48, (u16)(v + 2));
        wr8(c, q + 40, (u8)(v + 3));
        wr32(c, q + 52, v + 4);
        wr16(c, q + 56, (u16)(v + 5));
        wr8(c, q + 50, (u8)(v + 6));
    }
    // An item that is a weapon of equipment kind `kind` and weapon type `type`.
    void weapon(u16 item, u8 kind, u8 type) {
        u16 idx = (u16)(item % GlbEquipRec::COUNT);
        GlbItemRec::index.set(c, GlbItemRec::at(item), idx);
        GlbEquipRec::category.set(c, GlbEquipRec::at(idx), kind);
        GlbEquipRec::weaponDisplay.set(c, GlbEquipRec::at(idx), (u8)(0xE0 | type));
    }

    s32 convert() { return run(S.SES_EnshutsuSaiseDataCnv); }
    static u32 step(u32 i) { return SesStepRec::at(at(S.SesStepTbl), i); }
    u16 start(u32 a) { return rd16(c, at(S.SesActionStepStart) + 2 * a); }
    // The kinds of steps [from, to).
    std::vector<u16> kinds(u32 from, u32 to) {
        std::vector<u16> v;
        for (u32 i = from; i < to; i++) v.push_back(SesStepRec::kind.get(c, step(i)));
        return v;
    }
    // The kinds of the turn's steps after a conversion of n actions.
    std::vector<u16> kinds_of_turn(u32 n) { return kinds(0, start(n)); }
    std::vector<u8> who(u32 i) {
        return {SesStepRec::unit.get(c, step(i)), SesStepRec::target.get(c, step(i))};
    }
    u8 flags(u32 i) { return SesStepRec::flags.get(c, step(i)); }
    u16 id(u32 i) { return SesStepRec::id.get(c, step(i)); }
    u16 id2(u32 i) { return SesStepRec::id2.get(c, step(i)); }
    // The step's values from +12 to +36 in the order of values().
    std::vector<u32> step_values(u32 i) {
        u32 r = step(i);
        return {SesStepRec::word1.get(c, r), SesStepRec::half1.get(c, r), SesStepRec::byte1.get(c, r),
                SesStepRec::word2.get(c, r), SesStepRec::half2.get(c, r), SesStepRec::byte2.get(c, r),
                SesStepRec::word3.get(c, r), SesStepRec::word4.get(c, r), SesStepRec::unitWord.get(c, r)};
    }
    static std::vector<u32> unit_copy(u32 v) { return {v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9}; }
    static std::vector<u32> attack_copy(u32 v) { return {v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, 0, 0, 0xFFFFFFFFu}; }
    static std::vector<u32> short_copy(u32 v) { return {v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, 0, 0, v + 9}; }
    static std::vector<u32> actor_copy(u32 v) { return attack_copy(v); }
};
