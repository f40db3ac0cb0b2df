// The conversion of a turn's results into playback steps: the frame that
// clears the step table, runs each action's command handler and closes the
// action; the rules the handlers share (value copies, weapon look-ups,
// follow-up attacks, hit reactions, counter attacks); and the five
// single-step and per-target commands. The weapon, technique, item and
// charge-attack handlers are in conversion_weapon.cpp, conversion_tech.cpp
// and conversion_charge.cpp.
#include "game/sento/presentation/conversion.h"

// ---- The working state --------------------------------------------------------------

// The table holds 100 steps: a step past them is dropped, not written past
// the table's end.
void Cnv::write() {
    if (room()) {
        count++;
        return;
    }
    if (!dropped)
        rt_log("sento", "the turn's steps fill the %u records of the step table: the steps of action %u on are dropped",
               SesStepRec::COUNT, a);
    dropped = true;
}

u32 Cnv::count_targets(u32 q) const {
    u32 n = 0;
    while (n < CNV_TARGETS && target(q, n) != SENTO_NO_UNIT) n++;
    return n;
}
u32 Cnv::counter_rec(u32 k) const {
    return L.at(c, L.SentoHangekiKekkaTbl) + SentoKekkaRec::SIZE * (CNV_COUNTERS * a + k);
}
u8 Cnv::counter_count() const { return ld<u8>(c, L.at(c, L.SentoHangekiCnt) + a); }

// The value copies read the result record through one host view.
void Cnv::attack_values(u32 q, u32 u, u32 hit) {
    GuestRec r(c, q, SentoKekkaRec::SIZE);
    set(SesStepRec::word1, r.load<u32>(SentoKekkaRec::amount_at(0, u, hit)));
    set(SesStepRec::half1, r.load<u16>(SentoKekkaRec::tp_at(0, u, hit)));
    set(SesStepRec::byte1, r.load<u8>(SentoKekkaRec::charge_at(0, u, hit)));
    set(SesStepRec::word2, r.load<u32>(SentoKekkaRec::hp_at(0, u, hit)));
    set(SesStepRec::half2, r.load<u16>(SentoKekkaRec::tp_after_at(0, u, hit)));
    set(SesStepRec::byte2, r.load<u8>(SentoKekkaRec::gauge_at(0, u, hit)));
}
void Cnv::unit_values(u32 q, u32 u, u32 hit) {
    attack_values(q, u, hit);
    GuestRec r(c, q, SentoKekkaRec::SIZE);
    set(SesStepRec::word3, r.load<u32>(SentoKekkaRec::ailments_at(0, u, hit)));
    set(SesStepRec::word4, r.load<u32>(SentoKekkaRec::cures_at(0, u, hit)));
    set(SesStepRec::unitWord, r.load<u32>(SentoKekkaRec::status.at(0, u)));
}
void Cnv::short_values(u32 q, u32 u) {
    attack_values(q, u, 0);
    set(SesStepRec::unitWord, SentoKekkaRec::status.get(c, q, u));
}
void Cnv::actor_values(u32 q) {
    GuestRec r(c, q, SentoKekkaRec::SIZE);
    set(SesStepRec::word1, r.load<u32>(SentoKekkaRec::actorHpChange.off));
    set(SesStepRec::half1, r.load<u16>(SentoKekkaRec::actorTpChange.off));
    set(SesStepRec::byte1, r.load<u8>(SentoKekkaRec::actorCharge.off));
    set(SesStepRec::word2, r.load<u32>(SentoKekkaRec::actorHp.off));
    set(SesStepRec::half2, r.load<u16>(SentoKekkaRec::actorTp.off));
    set(SesStepRec::byte2, r.load<u8>(SentoKekkaRec::actorGauge.off));
}
void Cnv::cancel_values(u32 q) {
    actor_values(q);
    set(SesStepRec::word1, ld<u32>(c, SentoKekkaRec::amount_at(q, actor, 0)));
}
// The two steps of a cancelled command: the first names the command (ids),
// the second carries the action byte.
void Cnv::cancelled(u16 first, u16 second, bool ids) {
    u8 t = target(rec, 0);
    units(actor, t);
    kind(first);
    if (ids) {
        set(SesStepRec::id, cmd(rec));
        set(SesStepRec::id2, cmd2(rec));
    }
    actor_values(rec);
    write();
    units(actor, t);
    set(SesStepRec::action, action(rec));
    kind(second);
    cancel_values(rec);
    write();
}

u32 Cnv::equip(u16 w) const { return GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(w & 0x7FFFu))); }
u32 Cnv::weapon_type(u32 e) const { return GlbEquipRec::weaponDisplay.get(c, e) & 0x1Fu; }

u32 Cnv::match(u32 word, const Off* const* labels, u32 n) {
    for (u32 k = 0; k < n; k++)
        if (word == L.label(c, *labels[k])) return k;
    jump(c, word);
    throw CnvJumped{};
}
u32 Cnv::pick(CnvSiteNo site, u32 e) {
    u32 type = weapon_type(e);
    if (type >= WT_TYPES) return WT_NONE;
    const CnvSite& d = CNV_SITES[site];
    const Off* labels[5];
    for (u32 k = 0; k < 5; k++) labels[k] = &(L.*d.out[k]);
    return match(jump_word(c, L.at(c, L.*d.table), type), labels, 5);
}
u16 Cnv::pick_kind(CnvSiteNo site, u32 e, const u16 (&kinds)[4]) {
    u32 o = pick(site, e);
    return o == WT_NONE ? 0 : kinds[o];
}

// ---- The shared rules -----------------------------------------------------------------

// The follow-up attack of record q's follow-up unit at `hit` against x,
// then x's reaction.
void cnv_follow(Cnv& s, u32 q, u32 hit, u8 x, u16 cls, const FollowSites& sites) {
    u8 u = s.follower(q, hit);
    s.units(u, x);
    u16 id = ld<u16>(s.c, s.L.at(s.c, s.L.SesFollowWeaponTbl) + 2 * u);
    s.set(SesStepRec::id, id);
    s.set(SesStepRec::id2, cls);
    s.weapon = id & 0x7FFF;
    u32 e = s.equip(s.weapon);
    s.kind(s.pick_kind(sites.attack, e, {108, 108, 109, 107}));
    s.attack_values(q, u, hit);
    s.write();
    cnv_reaction(s, q, x, hit, e, sites.heavy, sites.plain, sites.form);
}

// Unit x's reaction to the attack of equipment record e at `hit`.
void cnv_reaction(Cnv& s, u32 q, u8 x, u32 hit, u32 e, CnvSiteNo heavy, CnvSiteNo plain, R1Form form) {
    s.units(x, x);
    u8 code = s.code(q, x, hit);
    u8 special = RC_NONE;
    if (code == RC_DODGE && form != R1Form::NoDodge) {
        s.kind(29);
    } else if (cnv_heavy(code)) {
        s.kind(s.pick_kind(heavy, e, {25, 25, 26, 24}));
        s.flag(STEP_HEAVY);
        special = RC_HEAVY_SPECIAL;
        if (form == R1Form::SetsHeavy) s.heavy = 1;
    } else {
        s.kind(s.pick_kind(plain, e, {21, 21, 22, 20}));
        special = RC_SPECIAL;
    }
    if (code == special) s.flag(STEP_SPECIAL);
    s.set(SesStepRec::id, s.weapon);
    s.unit_values(q, x, hit);
    if (form == R1Form::ActorBytes) {
        s.set(SesStepRec::byte1, ld<u8>(s.c, q + SentoKekkaRec::actorCharge.off));
        s.set(SesStepRec::byte2, ld<u8>(s.c, q + SentoKekkaRec::actorGauge.off));
    }
    s.write();
}

namespace {
constexpr FollowSites WEAPON_COUNTER{WT_COUNTER, WT_COUNTER_HEAVY, WT_COUNTER_PLAIN, R1Form::Plain};
constexpr FollowSites CHARGE_COUNTER{WT_CHARGE_COUNTER, WT_CHARGE_COUNTER_HEAVY, WT_CHARGE_COUNTER_PLAIN,
                                     R1Form::NoDodge};

// The single counter: t strikes back at the actor, then the actor reacts.
void single_counter(Cnv& s, u32 q, u8 t, bool charge) {
    u8 actor = s.actor;
    s.units(t, actor);
    s.set(SesStepRec::action, s.action(q));
    s.kind(5);
    s.set(SesStepRec::id, s.cmd(q));
    s.actor_values(q);
    s.write();
    s.weapon = s.cmd(q);

    s.units(actor, actor);
    u8 code = s.code(q, actor, 0);
    bool heavy = cnv_heavy(code);
    if (code == RC_DODGE) s.kind(29);
    else if (code == RC_GUARD || code == RC_CRITICAL) s.kind(41);
    else if (heavy) s.kind(69), s.heavy = 1;
    else s.kind(19);
    if (charge) {
        if (code == RC_SPECIAL || code == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
    } else if (heavy) {
        s.flag(code == RC_HEAVY_SPECIAL ? STEP_HEAVY | STEP_SPECIAL : STEP_HEAVY);
    } else if (code == RC_SPECIAL) {
        s.flag(STEP_SPECIAL);
    }
    s.set(SesStepRec::id, s.weapon);
    s.unit_values(q, actor, 0);
    s.write();
}
}  // namespace

// The counter record of the action at the counter index counters when it
// names t as its actor; the record examined is the result. An action holds
// at most 8 counter records: a count above 8 reads no further.
u32 cnv_counters(Cnv& s, u8 t, bool charge) {
    u32 q = s.counter_rec(s.ci);
    if (s.ci >= s.counter_count() || s.ci >= CNV_COUNTERS || ld<u8>(s.c, q) != t) return q;
    bool multi;
    if (charge) {
        multi = s.code(q, t, s.ci) != RC_NONE;
    } else {
        u8 f = s.follower(q, 0);
        multi = s.code(q, t, s.ci) != RC_NONE && f != SENTO_NO_UNIT && s.code(q, f, 0) == RC_COUNTER_CHAIN;
    }
    if (multi) {
        u32 hits = s.hits(q, s.ci);
        for (s.h = 0; s.h < hits; s.h++) cnv_follow(s, q, s.h, t, 29, charge ? CHARGE_COUNTER : WEAPON_COUNTER);
    } else {
        single_counter(s, q, t, charge);
    }
    s.ci++;
    return q;
}

// ---- The frame ---------------------------------------------------------------------------

namespace {
// One step of the actor alone with its values at hit 0.
void actor_step(Cnv& s, u16 kind) {
    s.units(s.actor, s.actor);
    s.kind(kind);
    s.short_values(s.rec, s.actor);
    s.write();
}
void kind9(Cnv& s) {
    actor_step(s, 9);
    st<u8>(s.c, s.L.at(s.c, s.L.SesUnitMarkTbl) + s.actor, 1);
}
void two_step(Cnv& s) {
    actor_step(s, 15);
    s.units(s.actor, s.actor);
    s.kind(16);
    s.short_values(s.rec, s.target(s.rec, 0));
    s.write();
}
// Each target in turn takes the actor's place.
void per_target(Cnv& s) {
    u32 n = s.count_targets(s.rec);
    for (u32 t = 0; t < n; t++) {
        u8 u = s.target(s.rec, t);
        s.actor = u;
        s.units(u, u);
        if (s.code(s.rec, u, 0) == RC_PER_TARGET) s.kind(t + 1 == n ? 72 : t == 0 ? 13 : 71);
        else s.kind(14);
        s.short_values(s.rec, u);
        s.write();
    }
}
void kind0(Cnv& s) {
    s.units(s.actor, s.actor);
    s.set(SesStepRec::action, s.action(s.rec));
    s.kind(0);
    s.short_values(s.rec, s.actor);
    s.write();
}

void dispatch(Cnv& s, u8 kind) {
    const SentoLayout& L = s.L;
    const Off* labels[9] = {&L.SesCnvCmdWeapon, &L.SesCnvCmdTech,      &L.SesCnvCmdCharge,
                            &L.SesCnvCmdItem,   &L.SesCnvCmdKind9,     &L.SesCnvCmdKind10,
                            &L.SesCnvCmdTwoStep, &L.SesCnvCmdPerTarget, &L.SesCnvCmdKind0};
    switch (s.match(jump_word(s.c, L.at(s.c, L.SesCnvCommandTbl), kind), labels, 9)) {
    case 0: return cnv_weapon(s);
    case 1: return cnv_tech(s);
    case 2: return cnv_charge(s);
    case 3: return cnv_item(s);
    case 4: return kind9(s);
    case 5: return actor_step(s, 10);
    case 6: return two_step(s);
    case 7: return per_target(s);
    default: return kind0(s);
    }
}

// The actor's end-of-action effect (result code 32 at hit 1).
void end_of_action(Cnv& s) {
    u32 q = s.rec;
    u8 a = s.actor;
    if (s.code(q, a, 1) != RC_END_EFFECT) return;
    s.units(a, a);
    s.kind(110);
    s.set(SesStepRec::word1, ld<u32>(s.c, SentoKekkaRec::amount_at(q, a, 1)));
    s.set(SesStepRec::half1, ld<u16>(s.c, SentoKekkaRec::tp_at(q, a, 1)));
    s.set(SesStepRec::byte1, ld<u8>(s.c, SentoKekkaRec::charge_at(q, a, 1)));
    s.set(SesStepRec::word2, ld<u32>(s.c, SentoKekkaRec::hp_at(q, a, 1)));
    s.set(SesStepRec::half2, ld<u16>(s.c, SentoKekkaRec::tp_after_at(q, a, 1)));
    s.set(SesStepRec::byte2, ld<u8>(s.c, SentoKekkaRec::gauge_at(q, a, 1)));
    if (s.room()) s.set(SesStepRec::word3, SesStepRec::word3.get(s.c, s.cur()) | 1u);
    s.set(SesStepRec::unitWord, SentoKekkaRec::status.get(s.c, q, a) | 1u);
    s.write();
}

// Every field the steps carry is cleared; +10, +19 and +27 are left alone.
// One host view walks the table record by record.
void clear_steps(EeCtx* c, u32 table) {
    GuestRec r(c, SesStepRec::at(table, 0), SesStepRec::SIZE);
    for (u32 i = 0; i < SesStepRec::COUNT; i++) {
        if (i != 0) r.move(SesStepRec::at(table, i));
        for (u32 k = 0; k < 4; k++) r.store<u8>(k, 0);
        r.set(SesStepRec::kind, (u16)0);
        r.set(SesStepRec::id, (u16)0);
        r.set(SesStepRec::id2, (u16)0);
        r.set(SesStepRec::word1, 0u);
        r.set(SesStepRec::half1, (u16)0);
        r.set(SesStepRec::byte1, (u8)0);
        r.set(SesStepRec::word2, 0u);
        r.set(SesStepRec::half2, (u16)0);
        r.set(SesStepRec::byte2, (u8)0);
        r.set(SesStepRec::word3, 0u);
        r.set(SesStepRec::word4, 0u);
        r.set(SesStepRec::unitWord, 0xFFFFFFFFu);
    }
}

void convert(Cnv& s) {
    EeCtx* c = s.c;
    const SentoLayout& L = s.L;
    clear_steps(c, s.table);
    u32 start = L.at(c, L.SesActionStepStart);
    st<u16>(c, start, 0);
    s.rec = L.at(c, L.SentoKekkaTbl);
    for (s.a = 0; s.a < CNV_ACTIONS && ld<u8>(c, s.rec) != SENTO_NO_UNIT; s.a++, s.rec += SentoKekkaRec::SIZE) {
        s.ci = 0;
        s.h = 0;
        s.actor = ld<u8>(c, s.rec);
        u8 kind = SentoKekkaRec::kind.get(c, s.rec);
        if (kind < 9) dispatch(s, kind);
        end_of_action(s);
        st<u16>(c, start + 2 * (s.a + 1), (u16)s.count);
        preempt(c);
    }
    // The registry of the animations for the next playback starts empty.
    u32 rgst = L.at(c, L.SesAnimRgst);
    for (u32 k = 0; k < SesAnimEntry::RGST; k++) SesAnimEntry::file.set(c, rgst + SesAnimEntry::SIZE * k, 0xFFFF);
}
}  // namespace

// () -> the number of actions converted, 0-8.
void SES_EnshutsuSaiseDataCnv_body(EeCtx* c, const SentoLayout& L) {
    Cnv s{c, L, L.at(c, L.SES_EnshutsuSaiseDataCnv), L.at(c, L.SesStepTbl)};
    try {
        convert(s);
    } catch (const CnvJumped&) {
        return;
    }
    ret(c, s.a);
}

SENTO_STAGE_REGISTER(conversion, "the conversion of turn results into playback steps, with its weapon, technique, item and charge-attack steps", conversion_funcs);
