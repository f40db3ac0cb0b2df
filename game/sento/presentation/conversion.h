// The working state of the conversion of a turn's results into playback
// steps, and the rules its command handlers share: the value copies, the
// weapon look-ups, the follow-up attack, the hit reaction and the counter
// attacks. One conversion is one host value of Cnv on the host stack; the
// steps, the records and the tables stay in guest memory.
#pragma once
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"

// The result codes the steps tell apart.
enum : u8 {
    RC_PER_TARGET = 8, RC_CRITICAL = 12, RC_SPECIAL = 14, RC_GUARD = 15, RC_HEAVY = 18, RC_HEAVY_SPECIAL = 19,
    RC_DODGE = 20, RC_LISTED = 22, RC_COUNTER_CHAIN = 27, RC_FOLLOW_MELEE = 28, RC_FOLLOW_RANGED = 29,
    RC_CANCEL = 31, RC_END_EFFECT = 32, RC_NONE = 255,
};
constexpr u8 STEP_SPECIAL = 0x01, STEP_HEAVY = 0x02;
constexpr u16 NO_ID = 0xFFFF;
constexpr u32 CNV_ACTIONS = 8, CNV_TARGETS = 11, CNV_COUNTERS = 8;

// A weapon-type table and its five outcome labels (four kinds, no kind).
struct CnvSite {
    Off PresentConversionRows::*table;
    Off PresentConversionRows::*out[5];
};
#define SES_CNV_SITE(m)                                                                                    \
    CnvSite {                                                                                              \
        &PresentConversionRows::m, {&PresentConversionRows::m##_0, &PresentConversionRows::m##_1,           \
                                    &PresentConversionRows::m##_2, &PresentConversionRows::m##_3,           \
                                    &PresentConversionRows::m##_none }                                      \
    }
inline constexpr CnvSite CNV_SITES[] = {
    SES_CNV_SITE(SesCnvWtMeleeFollow),       SES_CNV_SITE(SesCnvWtMeleeFollowHeavy),
    SES_CNV_SITE(SesCnvWtMeleeFollowPlain),  SES_CNV_SITE(SesCnvWtCounter),
    SES_CNV_SITE(SesCnvWtCounterHeavy),      SES_CNV_SITE(SesCnvWtCounterPlain),
    SES_CNV_SITE(SesCnvWtRanged),            SES_CNV_SITE(SesCnvWtRangedHeavy),
    SES_CNV_SITE(SesCnvWtRangedPlain),       SES_CNV_SITE(SesCnvWtRangedFollow),
    SES_CNV_SITE(SesCnvWtRangedFollowHeavy), SES_CNV_SITE(SesCnvWtRangedFollowPlain),
    SES_CNV_SITE(SesCnvWtChargeFollow),      SES_CNV_SITE(SesCnvWtChargeFollowHeavy),
    SES_CNV_SITE(SesCnvWtChargeFollowPlain), SES_CNV_SITE(SesCnvWtChargeCounter),
    SES_CNV_SITE(SesCnvWtChargeCounterHeavy), SES_CNV_SITE(SesCnvWtChargeCounterPlain),
    SES_CNV_SITE(SesCnvWtScriptAttack),      SES_CNV_SITE(SesCnvWtScriptReaction),
};
#undef SES_CNV_SITE
enum CnvSiteNo : u8 {
    WT_MELEE_FOLLOW, WT_MELEE_FOLLOW_HEAVY, WT_MELEE_FOLLOW_PLAIN, WT_COUNTER, WT_COUNTER_HEAVY,
    WT_COUNTER_PLAIN, WT_RANGED, WT_RANGED_HEAVY, WT_RANGED_PLAIN, WT_RANGED_FOLLOW, WT_RANGED_FOLLOW_HEAVY,
    WT_RANGED_FOLLOW_PLAIN, WT_CHARGE_FOLLOW, WT_CHARGE_FOLLOW_HEAVY, WT_CHARGE_FOLLOW_PLAIN,
    WT_CHARGE_COUNTER, WT_CHARGE_COUNTER_HEAVY, WT_CHARGE_COUNTER_PLAIN, WT_SCRIPT_ATTACK,
    WT_SCRIPT_REACTION,
};
constexpr u32 WT_TYPES = 18, WT_NONE = 4;

// The forms of the hit reaction: the plain one; the ranged follow-up's,
// whose heavy reaction raises the heavy flag; the charge counter's, without
// the dodge step; the charge follow-up's, whose bytes come from the actor.
enum class R1Form : u8 { Plain, SetsHeavy, NoDodge, ActorBytes };
// The three tables of a follow-up attack and its reaction.
struct FollowSites {
    CnvSiteNo attack, heavy, plain;
    R1Form form;
};

// Thrown after a table word named no label of its place and the
// conversion has jumped there: the conversion ends.
struct CnvJumped {};

struct Cnv {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    u32 table;           // SesStepTbl
    u32 count = 0;       // steps written
    bool dropped = false;  // a step past the table's end was dropped (logged once)
    u32 a = 0;           // the action
    u32 rec = 0;         // its result record
    u32 ci = 0;          // the counter records of the action consumed
    u8 actor = 0;
    u32 h = 0;           // the hit index
    u16 weapon = 0;      // the weapon carried from an attack to its reaction
    u8 heavy = 0;        // set by some heavy reactions
    u8 side = 0;         // 0 other side, 1 same side, 2 the actor itself
    // One host view of the whole step table: the step fields are written
    // through it (nothing the conversion calls moves guest memory).
    GuestRec steps{c, table, SesStepRec::SIZE * SesStepRec::COUNT};

    // The step at the step pointer; nothing is written once the table is full.
    bool room() const { return count < SesStepRec::COUNT; }
    u32 cur() const { return SesStepRec::at(table, count); }
    template <class T, class V>
    void set(const Field<T>& f, V v) {
        if (room()) steps.store<T>(SesStepRec::SIZE * count + f.off, (T)v);
    }
    void flag(u8 bits) {
        if (!room()) return;
        u32 off = SesStepRec::SIZE * count + SesStepRec::flags.off;
        steps.store<u8>(off, (u8)(steps.load<u8>(off) | bits));
    }
    u16 cur_id() const { return room() ? steps.load<u16>(SesStepRec::SIZE * count + SesStepRec::id.off) : (u16)0; }
    void units(u8 unit, u8 second) {
        set(SesStepRec::unit, unit);
        set(SesStepRec::target, second);
    }
    void kind(u16 k) { set(SesStepRec::kind, k); }
    void write();

    // The record's fields.
    u8 code(u32 q, u32 u, u32 hit) const { return ld<u8>(c, SentoKekkaRec::outcome_at(q, u, hit)); }
    u8 target(u32 q, u32 t) const { return ld<u8>(c, q + SentoKekkaRec::resolved.off + t); }
    u8 hits(u32 q, u32 t) const { return ld<u8>(c, q + SentoKekkaRec::targetDone.off + t); }
    u8 follower(u32 q, u32 hit) const { return ld<u8>(c, q + SentoKekkaRec::counter.off + hit); }
    u16 cmd(u32 q) const { return SentoKekkaRec::id.get(c, q); }
    u16 cmd2(u32 q) const { return SentoKekkaRec::id2.get(c, q); }
    u8 action(u32 q) const { return SentoKekkaRec::flags.get(c, q); }
    u32 count_targets(u32 q) const;
    u32 counter_rec(u32 k) const;
    u8 counter_count() const;

    // The value copies.
    void attack_values(u32 q, u32 u, u32 hit);
    void unit_values(u32 q, u32 u, u32 hit);
    void short_values(u32 q, u32 u);
    void actor_values(u32 q);
    // The cancelled command's second step: the actor's first value word of
    // hit 0 and the actor's own values after it.
    void cancel_values(u32 q);
    void cancelled(u16 first, u16 second, bool ids);

    // A weapon item's equipment record and weapon type.
    u32 equip(u16 w) const;
    u32 weapon_type(u32 e) const;
    // The outcome 0-3 a weapon-type table gives, or WT_NONE.
    u32 pick(CnvSiteNo site, u32 e);
    u16 pick_kind(CnvSiteNo site, u32 e, const u16 (&kinds)[4]);
    // A label table's word matched against its labels; any other word is
    // jumped to and ends the conversion.
    u32 match(u32 word, const Off* const* labels, u32 n);
};

inline bool cnv_heavy(u8 code) { return code == RC_HEAVY || code == RC_HEAVY_SPECIAL; }
inline bool cnv_same_side(u8 a, u8 b) { return sento_enemy_side(a) == sento_enemy_side(b); }

// The shared rules.
void cnv_follow(Cnv& s, u32 q, u32 hit, u8 x, u16 cls, const FollowSites& sites);
void cnv_reaction(Cnv& s, u32 q, u8 x, u32 hit, u32 e, CnvSiteNo heavy, CnvSiteNo plain, R1Form form);
// The counter attacks after one target; the charge attack's form when
// `charge`. Returns the counter record examined.
u32 cnv_counters(Cnv& s, u8 t, bool charge);

// The command handlers.
void cnv_weapon(Cnv& s);
void cnv_tech(Cnv& s);
void cnv_item(Cnv& s);
void cnv_charge(Cnv& s);
