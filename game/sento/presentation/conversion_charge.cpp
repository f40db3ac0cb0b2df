// The charge attack's steps: the cancelled attack, the attack opened by
// another unit's follow-up, the plain header (42) or the scripted one (76)
// with its script of steps filled with the actor's weapons, then each
// target's heavy hits, the counter attacks and the closing step.
#include "game/sento/presentation/conversion.h"

namespace {
// Turns one charge attack into playback steps, written one at a time at the step pointer of the
// conversion state. A cancelled attack or an opening follow-up ends early; otherwise the header
// step is followed, for charge numbers 42 to 48, by a script read from a guest table and filled in
// from the actor's weapon slots. Then come the per-target steps and the close. The charge number
// has two forms: the raw id goes into the steps and picks the charge record, while the mapped
// number g picks the script and the special cases.
constexpr FollowSites CHARGE_FOLLOW{WT_CHARGE_FOLLOW, WT_CHARGE_FOLLOW_HEAVY, WT_CHARGE_FOLLOW_PLAIN,
                                    R1Form::ActorBytes};
// Script codes that stand for a weapon-dependent step kind; the pick tables turn them into real
// kinds. Other codes are step kinds themselves.
constexpr u16 SC_ATTACK = 0xFFFF, SC_ATTACK2 = 0xFFFE, SC_REACT = 0xFFFD, SC_REACT2 = 0xFFFC;
// SCRIPT_END is exclusive: 42 to 48 are scripted, 49 is not.
constexpr u8 SCRIPT_FIRST = 42, SCRIPT_END = 49;

bool reaction_code(u16 k) { return k == SC_REACT || k == SC_REACT2 || k == 77 || k == 82; }
// The charges whose targets give no counter steps.
bool no_counters(u8 g) {
    for (u8 k : {9, 42, 44, 45, 46, 47, 86, 87, 97, 99, 109})
        if (g == k) return true;
    return false;
}
// Takes the chargeKind of the charge's record, not the charge number that no_counters() tests.
bool counter_category(u8 k) { return k == 0 || k == 2 || k == 4 || k == 6 || k == 7; }

// The charge script of one scripted charge, over the actor's nine weapon
// slots w.
class Script {
public:
    Script(Cnv& s, u32 weapons, u8 g) : s_(s), w_(weapons), g_(g), first_(s.target(s.rec, 0)) {
        u32 range = s.L.at(s.c, s.L.SesChargeScriptRange);
        // Neighbouring bytes bound the script, so the range table needs one byte more than there
        // are scripts: charge 42 reads bytes 0 and 1, charge 48 bytes 6 and 7.
        i_ = ld<u8>(s.c, range + g - SCRIPT_FIRST);
        end_ = ld<u8>(s.c, range + g - SCRIPT_FIRST + 1);
        entries_ = s.L.at(s.c, s.L.SesChargeScript);
    }
    // Writes one step per turn of the loop. entry() may move i_ over further entries, even past
    // end_, so the loop must compare with < and not with !=.
    void run() {
        while (i_ < end_) {
            u16 kept = code(i_);
            if (!reaction_code(kept)) s_.units(s_.actor, first_);
            if (!entry(kept)) return;
            s_.write();
            i_++;
        }
    }

private:
    u16 code(u32 i) const { return ld<u16>(s_.c, entries_ + 4 * i); }
    u16 argument(u32 i) const { return ld<u16>(s_.c, entries_ + 4 * i + 2); }
    u16 slot(u32 k) const { return ld<u16>(s_.c, w_ + 2 * k); }
    bool none(u32 k) const { return slot(k) == NO_ID; }

    // Fills the step of the entry at i (and of the entries a skip hands the
    // kept code on to); false ends the script.
    bool entry(u16 kept) {
        for (;;) {
            u16 k = code(i_);
            // Tested again on each pass, because a skip can land on a reaction entry; the kept
            // attack code is then given up and reaction() replaces the units run() has set.
            if (reaction_code(k)) return reaction(k);
            if (kept == 91) {
                s_.kind(91);
                s_.actor_values(s_.rec);
                st<u8>(s_.c, s_.L.at(s_.c, s_.L.SesUnitMarkTbl) + s_.actor, 2);
                return true;
            }
            u16 arg = argument(i_);
            u16 w = slot(arg);
            u16 kind = 0;
            bool skip = w == NO_ID;
            if (!skip) {
                u32 e = s_.equip(w);
                if (kept == SC_ATTACK || kept == SC_ATTACK2) {
                    // Rows are the pick outcomes 0-3, columns the two attack codes: outcome 2 with
                    // SC_ATTACK2 gives kind 88.
                    static constexpr u16 KINDS[4][2] = {{84, 87}, {84, 87}, {85, 88}, {83, 86}};
                    u32 o = s_.pick(WT_SCRIPT_ATTACK, e);
                    skip = o == WT_NONE;
                    if (!skip) kind = KINDS[o][kept == SC_ATTACK2];
                } else if (s_.weapon_type(e) >= 9) {
                    // Outside the two attack codes, a weapon type below 9 is skipped like an empty
                    // slot. Kind 90 turns into 89 when slot 0 is empty.
                    kind = kept == 90 && none(0) ? 89 : kept;
                } else {
                    skip = true;
                }
            }
            if (skip) {
                // The next entry takes the kept code; a script whose last
                // entries are all skipped ends at its own end.
                if (++i_ >= end_) return false;
                continue;
            }
            s_.kind(kind);
            s_.set(SesStepRec::id2, 0);
            s_.set(SesStepRec::id, w);
            last_ = w;
            // Equal weapons in slots 4 and 5 share one step: id2 names the second, and the extra
            // increment passes over the following entry.
            if (arg == 4 && slot(5) == slot(4)) {
                s_.set(SesStepRec::id2, slot(5));
                i_++;
            }
            if (arg == 0) {
                // With slot 1 empty the next two entries are passed over as well, on top of
                // run()'s own increment.
                if (none(1)) i_ += 2;
                s_.set(SesStepRec::id2, g_);
            }
            // Bit 15 marks the weapons of slots 1 and 5 in the step only; last_ keeps the number
            // as read from the slot.
            if (arg == 5 || arg == 1) s_.set(SesStepRec::id, w | 0x8000);
            return true;
        }
    }
    // The first target's reaction to the last attack entry.
    bool reaction(u16 k) {
        s_.units(first_, first_);
        s_.set(SesStepRec::id, last_);
        bool bare = none(0) && none(1);
        // Mode 1 copies the full unit values and mode 2 just the charge and gauge bytes. In mode
        // 0, kind 82 still gets the full values and kind 77 none.
        u8 mode = k == SC_REACT ? 1 : k == SC_REACT2 ? (bare ? 1 : 2) : 0;
        if (k == SC_REACT || k == SC_REACT2) {
            static constexpr u16 KINDS[4][2] = {{21, 80}, {21, 80}, {22, 81}, {20, 79}};
            u32 o = s_.pick(WT_SCRIPT_REACTION, s_.equip(last_));
            if (o != WT_NONE) s_.kind(KINDS[o][mode == 2]);
        } else {
            s_.kind(k == 82 && (none(0) || none(1)) ? 78 : k);
        }
        if (mode == 1 || k == 82) {
            s_.unit_values(s_.rec, first_, 0);
            if (k == SC_REACT2 && bare) {
                // Written here because returning false makes run() stop without a write; with
                // slots 0 and 1 both empty this reaction is the script's last step.
                s_.write();
                return false;
            }
        } else if (mode == 2) {
            s_.set(SesStepRec::byte1, ld<u8>(s_.c, SentoKekkaRec::charge_at(s_.rec, first_, 0)));
            s_.set(SesStepRec::byte2, ld<u8>(s_.c, SentoKekkaRec::gauge_at(s_.rec, first_, 0)));
        }
        return true;
    }

    Cnv& s_;
    u32 w_;
    u8 g_, first_;
    u32 i_ = 0, end_ = 0, entries_ = 0;
    u16 last_ = 0;
};

// The header step of a plain or scripted charge.
void header(Cnv& s, u16 kind, u16 id2) {
    s.units(s.actor, s.target(s.rec, 0));
    s.kind(kind);
    s.set(SesStepRec::id, s.cmd(s.rec));
    s.set(SesStepRec::id2, id2);
    s.actor_values(s.rec);
}
}  // namespace

void cnv_charge(Cnv& s) {
    EeCtx* c = s.c;
    const SentoLayout& L = s.L;
    u32 q = s.rec;
    u16 id = s.cmd(q);
    u8 actor = s.actor, first = s.target(q, 0);
    if (s.code(q, actor, 0) == RC_CANCEL) return s.cancelled(105, 106, true);
    u8 g = (u8)id;
    // Enemy charges from 49 up are mapped to another number: id 51 reads entry 2 of the map. id
    // itself stays unmapped.
    if (sento_enemy_side(actor) && g >= 49) g = ld<u8>(c, L.at(c, L.SesChargeIdMap) + g - 49);

    u8 f = s.follower(q, 0);
    if (s.code(q, actor, 0) != RC_NONE && f != SENTO_NO_UNIT &&
        (s.code(q, f, 0) == RC_FOLLOW_MELEE || s.code(q, f, 0) == RC_FOLLOW_RANGED)) {
        header(s, 105, s.cmd2(q));
        s.write();
        u16 w2 = s.cmd2(q);
        // The no-weapon mark must escape the mask, which would turn 0xFFFF into 0x7FFF.
        if (w2 != NO_ID) w2 &= 0x7FFF;
        u16 cls = 0;
        if (sento_call(c, s.self, L, L.SK_ChargeTypeCheck, (u32)g, (u32)w2, 1u) == 1) cls = 31;
        else if (sento_call(c, s.self, L, L.SK_ChargeTypeCheck, (u32)g, (u32)w2, 2u) == 1) cls = 33;
        s.h = 0;
        // The follower strikes the actor and the actor reacts; returning here leaves out the
        // target steps, the closing step 44 and the unit mark.
        return cnv_follow(s, q, 0, actor, cls, CHARGE_FOLLOW);
    }

    if (g < SCRIPT_FIRST || g >= SCRIPT_END) {
        header(s, 42, s.cmd2(q));
        s.set(SesStepRec::action, s.action(q));
        s.write();
    } else {
        GuestFrame frame(c, SentoWeaponTypeRec::SIZE);
        u32 weapons = frame.addr(0);
        sento_call(c, s.self, L, L.SK_WeaponTypeSet, (u32)actor, weapons);
        header(s, 76, 0);
        s.write();
        // Must run while frame is alive, since the script reads the weapon slots from that guest
        // memory.
        Script(s, weapons, g).run();
    }

    u8 fc = s.code(q, first, 0);
    // The pointer is already past the last written step, so the flag goes to the next one; later
    // flag() calls add bits and keep it.
    if (fc == RC_SPECIAL || fc == RC_HEAVY_SPECIAL) s.flag(STEP_SPECIAL);
    u32 n = s.count_targets(q);
    bool enemy_type = false;
    bool counters = counter_category(GlbChargeRec::chargeKind.get(c, GlbChargeRec::at(id))) && !no_counters(g);
    for (u32 t = 0; t < n; t++) {
        u8 u = s.target(q, t);
        u32 hits = s.hits(q, t);
        for (s.h = 0; s.h < hits; s.h++) {
            if (!cnv_heavy(s.code(q, u, s.h))) continue;
            s.units(u, u);
            if (n == 1) {
                s.kind(45);
                if (sento_call(c, s.self, L, L.SES_EnemyTypeCheck, (u32)u, 0u) == 1) enemy_type = true;
            } else {
                // With three heavily hit targets the kinds run 67, 67, 68; a lone target gets 45.
                s.kind(t + 1 == n ? 68 : 67);
            }
            s.flag(s.code(q, actor, s.h) == RC_HEAVY_SPECIAL ? STEP_HEAVY | STEP_SPECIAL : STEP_HEAVY);
            s.set(SesStepRec::id, id);
            s.set(SesStepRec::id2, 0);
            s.unit_values(q, u, s.h);
            s.write();
        }
        if (!counters) continue;
        // Cleared per target, so that after the call it tells whether this target's counter gave
        // the actor a heavy reaction. The call also reuses s.h, so it has to follow the hit loop.
        s.heavy = 0;
        u32 cq = cnv_counters(s, u, true);
        // After a heavy single counter, or when the lone target passed the enemy type check, the
        // actor's own step is left out.
        if (s.heavy || enemy_type) continue;
        s.units(actor, actor);
        if (s.ci == 0 || !cnv_heavy(s.code(cq, actor, 0)) || !sento_enemy_side(actor)) s.kind(43);
        s.write();
    }

    s.units(actor, first);
    s.kind(44);
    s.set(SesStepRec::id, id);
    s.set(SesStepRec::id2, 0);
    s.write();
    if (g == 15 || g == 91) st<u8>(c, L.at(c, L.SesUnitMarkTbl) + actor, 1);
}
