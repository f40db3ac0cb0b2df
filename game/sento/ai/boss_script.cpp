// The boss scripts: a boss follows a small byte-coded program that lists
// its commands in order, in sections by the charge level they need, with
// interrupt conditions that pre-empt the script and a switch to the
// script of the next phase when its HP falls to a threshold. Each call
// runs one command from where the last turn stopped.
//
// An operation starts with a byte: bits 7-4 its type, bits 3-0 its length
// including that byte. Types: 0 label n (+1), 1 command kind k (+1), 2 an
// id (+1 low byte, +2 high byte), 3 target rule (+1), 4 interrupt
// condition (+1 condition, +2..+4 a 24-bit value, +5 an extra byte), 5 go
// to the n-th label (+1); 6-15 nothing.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

enum : u32 { OP_LABEL = 0, OP_KIND = 1, OP_ID = 2, OP_RULE = 3, OP_INTERRUPT = 4, OP_GOTO = 5 };
constexpr u8 KIND_WEAPON = 1, KIND_TECH = 2, KIND_CHARGE = 3, KIND_AS_IS = 4, KIND_DEFEND = 5, KIND_CHARGE_UP = 6;
// Pilot-ailment bits: no interrupts at all; no techniques and charge
// attacks (which also passes over the sections that start with one).
constexpr u16 NO_INTERRUPTS = 0xC000, NO_SPECIALS = 0x4000;
constexpr u8 PHASE_SWITCH = 9;
constexpr u8 RULE_SELF = 8;
// Operations one call (and one label search) executes at most: a script
// whose every command is dropped, a section that loops without a command
// or a search that circles behind a go-to would not end otherwise.
constexpr u32 OP_BOUND = 4096;
// Charge-up skips in one call that give defend instead.
constexpr u32 SKIP_LIMIT = 9;

u32 op_type(EeCtx* c, u32 p) { return ld<u8>(c, p) >> 4; }
u32 op_next(EeCtx* c, u32 p) { return p + (ld<u8>(c, p) & 0xF); }
u8 operand(EeCtx* c, u32 p, u32 k) { return ld<u8>(c, p + k); }
bool is_kind(EeCtx* c, u32 p, u8 k) { return op_type(c, p) == OP_KIND && operand(c, p, 1) == k; }

// The bit of a slot or an entry in a byte mask (none past the eighth).
u8 slot_bit(u32 s) { return s < 8 ? (u8)(1u << s) : 0; }

u32 script_pos(u32 m, u32 s) { return m + BlgfLogicMemory::scriptPos.off + 4 * s; }
u32 script_start(u32 m, u32 s) { return m + BlgfLogicMemory::scriptStart.off + 4 * s; }

// The state of one call of the interpreter.
struct Run {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, e, cmd, m, slot, bit;
    s8 now, max;
    u32 ops = 0;  // operations executed, label searches included
    u32 id_count = 0, skips = 0;
    bool started = false, stop = false, resume = false, force = false;
    bool interrupted = false;
    s32 limit = -1;  // the interrupt's value, the limit of its target test
    u32 stop_at = 0, last_label = 0;

    // Counts one operation; false once the bound is reached.
    bool at_bound = false;
    bool step() {
        if (++ops <= OP_BOUND) return true;
        bounded();
        return false;
    }
    u32 pos() const { return ld<u32>(c, script_pos(m, slot)); }
    u32 start() const { return ld<u32>(c, script_start(m, slot)); }
    void load(u32 script) { st<u32>(c, script_pos(m, slot), script), st<u32>(c, script_start(m, slot), script); }
    // No section the gauge reaches: charge up, or defend near a full gauge.
    void give_up() { BlgfLogicCommand::kind.set(c, cmd, now < max - 2 ? KIND_CHARGE_UP : KIND_DEFEND); }
    void bounded() {
        if (at_bound) return;
        at_bound = true;
        rt_log("sento", "the boss script of enemy slot %u passes %u operations in one call: it charges up or defends",
               slot, OP_BOUND);
        give_up();
    }
    s32 boss(s32 pilot, s32 n) { return sento_call(c, self, L, L.BLGF_LogicBoss_EnemyToBoss, (u32)pilot, (u32)n); }
    s32 pilot() const { return (s16)BlgfLogicData::pilotNo.get(c, e); }
    // The script of a boss number; 0 for none.
    u32 script_of(s32 b) const { return b < 0 ? 0 : ld<u32>(c, L.at(c, L.BlgfBossScriptTbl) + 4 * (u32)b); }

    s32 interrupts();
    void main_part();
    bool reselect(u32& p, u8 v);
    bool complete();
    bool weapon();
    bool technique();
    bool charge();
    s32 tech_test(u16 t, s32 code, s32* index, s32 lim);
};

// The technique target test, with the index it found.
s32 Run::tech_test(u16 t, s32 code, s32* index, s32 lim) {
    GuestFrame f(c, 4);
    s32 bits = sento_call(c, self, L, L.BLGF_QueryTechnicTarget, e, (u32)t, (u32)code, f.addr(), (u32)lim);
    *index = ld<s32>(c, f.addr());
    return bits;
}

// The interrupt conditions of the current script, before it runs: 1 when
// one fired and decided the command, 0 when the main part is to run, -1
// at the bound (the command is decided then too).
s32 Run::interrupts() {
    for (;;) {
        if (BlgfLogicData::pilotBits.get(c, e) & NO_INTERRUPTS) return 0;
        bool restart = false;
        for (u32 p = start(); !restart; p = op_next(c, p)) {
            if (!step()) return -1;
            u32 type = op_type(c, p);
            if (type == OP_GOTO) return 0;
            if (type != OP_INTERRUPT) continue;
            u8 cond = operand(c, p, 1), x = operand(c, p, 5);
            s32 value = (s32)(operand(c, p, 2) | operand(c, p, 3) << 8 | operand(c, p, 4) << 16);
            u8 mode = ld<u8>(c, L.at(c, L.BlgfBossIntrModeTbl) + 4 * cond + 1);
            if (mode > 1) continue;
            if (mode == 0 && cond == PHASE_SWITCH) {
                // The next phase: the same pilot's x-th boss entry. With no
                // such entry, or no script for it, the script stays.
                if (value < BlgfLogicData::hp.get(c, e)) continue;
                u32 script = script_of(boss(pilot(), x));
                if (!script) continue;
                load(script);
                BlgfLogicMemory::resume.set(c, m, BlgfLogicMemory::resume.get(c, m) | bit);
                interrupted = false, limit = -1;
                restart = true;
                continue;
            }
            u32 tests = L.at(c, mode == 0 ? L.BlgfBossIntrTest0Tbl : L.BlgfBossIntrTest1Tbl);
            u16 t = ld<u16>(c, tests + 4 * cond);
            s32 lim = mode == 0 ? value : value + 1, index = -1;
            bool fired = tech_test(t, BLGF_ENEMY0 + BlgfLogicData::index.get(c, e), &index, lim) != 0;
            if (!fired && x != RULE_SELF) fired = tech_test(t, BLGF_ALL_ENEMIES, &index, lim) != 0;
            if (!fired) continue;
            interrupted = true, limit = value;
            u32 row = L.at(c, L.BlgfBossIntrCommandTbl) + 4 * cond;
            BlgfLogicCommand::kind.set(c, cmd, ld<u8>(c, row));
            BlgfLogicCommand::target.set(c, cmd, (u8)(index + BLGF_ENEMY0));
            BlgfLogicCommand::id.set(c, cmd, ld<u16>(c, row + 2));
            BlgfLogicMemory::interrupt.set(c, m, BlgfLogicMemory::interrupt.get(c, m) | bit);
            return 1;
        }
    }
}

// Re-selection by charge from the operation at p: the best section the
// gauge reaches, searched forward; false when the call is to stop here
// (with the command decided).
bool Run::reselect(u32& p, u8 v) {
    u32 next = op_next(c, p);
    if (v == 0 && is_kind(c, next, KIND_TECH) && op_type(c, op_next(c, next)) == OP_ID) {
        u32 idop = op_next(c, next);
        u16 id = (u16)(operand(c, idop, 1) | operand(c, idop, 2) << 8);
        if (id == 67 || id == 68 || id == 69 || ((id == 38 || id == 39) && now < max)) {
            force = true;
            p = next;
            return true;
        }
    }
    for (s32 level = now; level >= 1; level--) {
        if (!step()) return false;
        u32 r = (u32)sento_call(c, self, L, L.BLGF_LogicBossSearchLabel, e, p, stop_at, (u32)level);
        if (r) {
            p = op_next(c, r);
            return true;
        }
    }
    give_up();
    return false;
}

// Runs the script from the slot's position until a command stops it, and
// keeps the operation it stopped at as the slot's position.
void Run::main_part() {
    BlgfLogicMemory::interrupt.set(c, m, BlgfLogicMemory::interrupt.get(c, m) & (u8)~bit);
    resume = BlgfLogicMemory::resume.get(c, m) & bit;
    id_count = 0, started = stop = force = false;
    u32 p = pos();
    while (!stop) {
        if (!step()) break;
        u32 next = op_next(c, p);
        switch (op_type(c, p)) {
        case OP_LABEL: {
            u8 n = operand(c, p, 1);
            id_count = 0;
            if (started) {
                // The next turn starts at this label.
                stop = true;
                next = p;
                break;
            }
            if (now >= max - 2 && is_kind(c, next, KIND_CHARGE_UP)) {
                // Near a full gauge a section's charge-up is passed over;
                // the ninth time in one call the boss defends.
                next = op_next(c, next);
                if (++skips >= SKIP_LIMIT) BlgfLogicCommand::kind.set(c, cmd, KIND_DEFEND), stop = true;
                break;
            }
            last_label = p;
            // A resumed script, a section the gauge does not reach and
            // label 0 choose the section by the charge; any other label
            // runs its section.
            bool choose = resume || (u8)now < n || n == 0;
            resume = false;
            if (choose) {
                next = p;
                if (!reselect(next, n)) stop = true;
            }
            break;
        }
        case OP_KIND: {
            u8 k = operand(c, p, 1);
            if (started) {
                stop = true, next = p;
            } else if ((BlgfLogicData::pilotBits.get(c, e) & NO_SPECIALS) && (k == KIND_TECH || k == KIND_CHARGE)) {
                next = p;
                if (!reselect(next, k)) stop = true;
            } else {
                BlgfLogicCommand::kind.set(c, cmd, k), started = true;
            }
            break;
        }
        case OP_ID:
            // A command holds two ids; a third is ignored.
            if (id_count < 2)
                st<u16>(c, cmd + BlgfLogicCommand::id.off + 2 * id_count, (u16)(operand(c, p, 1) | operand(c, p, 2) << 8));
            id_count++;
            break;
        case OP_RULE:
            sento_call(c, self, L, L.BLGF_SetTargetRule, e, (u32)operand(c, p, 1), cmd);
            break;
        case OP_GOTO: {
            // The n-th label of the script, counted from its start; it runs
            // next with its own checks.
            u32 n = operand(c, p, 1), seen = 0, q = start();
            while (!(op_type(c, q) == OP_LABEL && ++seen == n) && step()) q = op_next(c, q);
            next = q;
            break;
        }
        default:
            break;
        }
        p = next;
        if (at_bound && !stop) break;
    }
    st<u32>(c, script_pos(m, slot), p);
}

bool Run::weapon() {
    u16 id = BlgfLogicCommand::id.get(c, cmd);
    u16 equip = GlbItemRec::index.get(c, GlbItemRec::at(id));
    s32 cls = sento_call(c, self, L, L.BLGF_QueryWeapon, (u32)GlbEquipRec::category.get(c, GlbEquipRec::at(equip)));
    if (cls >= 0) {
        BlgfLogicCommand::cls.set(c, cmd, cls == 0 ? 1 : 0);
        BlgfLogicCommand::decision.set(c, cmd, 0);
        u32 list = BlgfLogicData::weapons(e, cls == 0 ? 0 : 1);
        for (u32 k = 0, n = BlgfWeaponList::held(c, list); k < n; k++) {
            u32 item = BlgfWeaponList::item(list, k);
            if (BlgfWeaponItem::id.get(c, item) != id) continue;
            BlgfLogicCommand::id.set(c, cmd, blgf_flagged_weapon(c, item));
            break;
        }
    }
    sento_call(c, self, L, L.BLGF_SetTargetArea, e, 1u, cmd);
    return true;
}

// The code a support command aims at: the whole side, or the boss itself
// under target rule 8; the interrupt's own target when one decided it.
s32 support_code(EeCtx* c, u32 e, u32 cmd, bool interrupted) {
    if (interrupted) return BlgfLogicCommand::target.get(c, cmd);
    if (BlgfLogicData::targetRule.get(c, e) == RULE_SELF) return BLGF_ENEMY0 + BlgfLogicData::index.get(c, e);
    return BLGF_ALL_ENEMIES;
}

bool Run::technique() {
    u16 t = BlgfLogicCommand::id.get(c, cmd);
    bool ok = true;
    s32 bits = 0, index = -1;
    s32 cat = sento_call(c, self, L, L.BLGF_GetTechnicCategory, e, (u32)t);
    if (cat == 0) {
        if (sento_call(c, self, L, L.BLGF_GetTechnicAttckDamage, e, (u32)t) == 0) {
            bits = tech_test(t, BlgfLogicCommand::target.get(c, cmd), &index, -1);
            if (bits == 0) {
                bits = tech_test(t, BLGF_ALL_PLAYERS, &index, -1);
                if (bits != 0) BlgfLogicCommand::target.set(c, cmd, (u8)index);
            }
            if (bits == 0) ok = false;
        }
    } else if (cat == 1 || cat == 2) {
        s32 code = support_code(c, e, cmd, interrupted);
        bits = tech_test(t, code, &index, interrupted ? limit : -1);
        if (bits != 0) BlgfLogicCommand::target.set(c, cmd, (u8)(index + BLGF_ENEMY0));
        else if (!force) ok = false;
    }
    if (!ok) return false;
    blgf::fit_technique_area(c, self, L, e, t, cmd);
    sento_call(c, self, L, L.BLGF_AddTargetState, cmd, (u32)bits);
    BlgfLogicCommand::cls.set(c, cmd, 3);
    BlgfLogicCommand::decision.set(c, cmd, 9);
    if (bits == 1) {
        u32 w = blgf::work(c, L);
        BlgfWork::revival.set(c, w, BlgfWork::revival.get(c, w) | slot_bit(BlgfLogicData::index.get(c, e)));
    }
    if (sento_call(c, self, L, L.BLGF_GetTechnicCategory, e, (u32)BlgfLogicCommand::id.get(c, cmd)) == 0)
        BlgfLogicCommand::decision.set(c, cmd, 0);
    return true;
}

bool Run::charge() {
    u16 a = BlgfLogicCommand::id.get(c, cmd);
    s32 bits = 0;
    if (sento_call(c, self, L, L.BLGF_GetChargeCategory, e, (u32)a) == 1) {
        GuestFrame f(c, 4);
        s32 code = support_code(c, e, cmd, interrupted);
        bits = sento_call(c, self, L, L.BLGF_QueryChargeGrantState, e, (u32)a, (u32)code, f.addr());
        if (bits == 0) return false;
        BlgfLogicCommand::target.set(c, cmd, (u8)(ld<s32>(c, f.addr()) + BLGF_ENEMY0));
    }
    blgf::fit_charge_area(c, self, L, e, a, cmd);
    sento_call(c, self, L, L.BLGF_AddTargetState, cmd, (u32)bits);
    // The weapon's flag, from the weapon sub-list of the first item of this
    // attack whose sub-list holds the command's weapon. Every list is walked
    // no further than its room, whatever its count says.
    u16 weapon = BlgfLogicCommand::id2.get(c, cmd);
    bool found = false;
    for (u32 g = 0; g < BlgfLogicData::CHARGE_LISTS && !found; g++) {
        u32 list = BlgfLogicData::charges(e, g);
        for (u32 k = 0, n = BlgfChargeList::held(c, list); k < n && !found; k++) {
            u32 item = BlgfChargeList::item(list, k);
            s8 j = BlgfChargeItem::sublist.get(c, item);
            if (BlgfChargeItem::id.get(c, item) != a || j < 0 || j >= (s8)BlgfChargeList::MAX) continue;
            u32 sub = BlgfChargeList::sublist(list, (u32)j);
            for (u32 q = 0, subs = BlgfWeaponList::held(c, sub); q < subs; q++) {
                u32 wi = BlgfWeaponList::item(sub, q);
                if (BlgfWeaponItem::id.get(c, wi) != weapon) continue;
                BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, wi));
                found = true;
                break;
            }
        }
    }
    BlgfLogicCommand::cls.set(c, cmd, 2);
    BlgfLogicCommand::decision.set(c, cmd, 9);
    if (sento_call(c, self, L, L.BLGF_GetChargeCategory, e, (u32)BlgfLogicCommand::id.get(c, cmd)) == 0)
        BlgfLogicCommand::decision.set(c, cmd, 0);
    return true;
}

// Completes the command by its kind; false when it was dropped (no useful
// target) and the script is to go on with its next command.
bool Run::complete() {
    switch (BlgfLogicCommand::kind.get(c, cmd)) {
    case KIND_WEAPON: return weapon();
    case KIND_TECH: return technique();
    case KIND_CHARGE: return charge();
    case KIND_DEFEND:
    case KIND_CHARGE_UP: {
        u8 k = BlgfLogicCommand::kind.get(c, cmd);
        BlgfLogicCommand::target.set(c, cmd, BLGF_NO_TARGET);
        BlgfLogicCommand::id.set(c, cmd, 0xFFFF);
        BlgfLogicCommand::cls.set(c, cmd, 4);
        BlgfLogicCommand::decision.set(c, cmd, k == KIND_DEFEND ? 2 : 1);
        return true;
    }
    case KIND_AS_IS:
    default: return true;
    }
}

}  // namespace

// (E, R, C) -> 1 with the boss's command of this turn in C; 0 (C reset,
// nothing loaded) for an enemy without a script. R is not read.
void BLGF_LogicBossScript_body(EeCtx* c, const SentoLayout& L) {
    u32 e = arg(c, 0), cmd = arg(c, 2);
    u32 slot = BlgfLogicData::slot.get(c, e);
    Run r{c, L, L.at(c, L.BLGF_LogicBossScript), e, cmd, blgf::memory(c, L), slot, slot_bit(slot),
          BlgfLogicData::charge.get(c, e), BlgfLogicData::maxCharge.get(c, e)};
    BlgfLogicCommand::reset(c, cmd);
    if (r.pos() == 0) {
        u32 script = r.script_of(r.boss(r.pilot(), 0));
        if (!script) return ret(c, 0);
        r.load(script);
    }
    s32 intr = r.interrupts();
    if (intr == 0) {
        for (;;) {
            r.main_part();
            if (r.at_bound || r.complete()) break;
            // A dropped command: the next one of the script, its search
            // stopping at the first label this call handled.
            if (r.stop_at == 0 && r.last_label != 0) r.stop_at = r.last_label;
        }
    } else if (intr == 1) {
        // The interrupt's command; a dropped one gives way to the script.
        while (!r.complete()) {
            if (r.stop_at == 0 && r.last_label != 0) r.stop_at = r.last_label;
            r.main_part();
            if (r.at_bound) break;
        }
    }
    if (r.at_bound) r.complete();
    ret(c, 1);
}

// (pilot index, n) -> the boss number of the pilot's n-th entry (from 0)
// in the boss table; -1 when it has fewer.
void BLGF_LogicBoss_EnemyToBoss_body(EeCtx* c, const SentoLayout& L) {
    s32 pilot = arg<s32>(c, 0), n = arg<s32>(c, 1);
    u32 tbl = L.at(c, L.BlgfBossTbl);
    s32 seen = 0;
    for (u32 k = 0;; k++) {
        s16 entry = ld<s16>(c, tbl + 2 * k);
        if (entry < 0) return ret(c, -1);
        if (entry != pilot) continue;
        if (seen == n) return ret(c, (s32)k);
        seen++;
    }
}

// (E, from, stop, label) -> the first label operation with that number from
// `from` on, or 0 when the search reaches `stop`, comes full circle or
// passes the operation bound. A go-to continues at the start of the slot's
// script; a label whose section starts with a technique or charge attack is
// passed over while the enemy cannot use them.
void BLGF_LogicBossSearchLabel_body(EeCtx* c, const SentoLayout& L) {
    u32 e = arg(c, 0), from = arg(c, 1), stop = arg(c, 2);
    s32 label = arg<s32>(c, 3);
    if (from == stop) return ret(c, 0);
    u32 m = blgf::memory(c, L), slot = BlgfLogicData::slot.get(c, e);
    u32 p = from;
    for (u32 ops = 0; ops < OP_BOUND; ops++) {
        u32 type = op_type(c, p);
        if (type == OP_LABEL && (s32)operand(c, p, 1) == label) {
            u32 q = op_next(c, p);
            bool passed = op_type(c, q) == OP_KIND && (BlgfLogicData::pilotBits.get(c, e) & NO_SPECIALS) &&
                          (operand(c, q, 1) == KIND_TECH || operand(c, q, 1) == KIND_CHARGE);
            if (!passed) return ret(c, (s32)p);
        }
        p = type == OP_GOTO ? ld<u32>(c, script_start(m, slot)) : op_next(c, p);
        if (p == stop || p == from) return ret(c, 0);
    }
    rt_log("sento", "the label search of enemy slot %u for label %d passes %u operations", slot, label, OP_BOUND);
    ret(c, 0);
}

SENTO_AI_REGISTER(boss_script, "the boss scripts", boss_script_funcs);
