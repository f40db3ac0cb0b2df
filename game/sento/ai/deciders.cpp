// The deciders that try whole command classes one after another until a
// class leaves a command: two in an order drawn anew each call, two (a
// weapon step and a charge step) in the order of their constant lists.
// Each copies its lists before use, so the shuffles never change the data.
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u8 NO_CHARGE_ATTACKS = 6, CHARGE_ATTACKS_ONLY = 7;
constexpr u32 MAX_WORDS = 4;

// A copy of one of the overlay's constant lists of n words.
struct Words {
    u32 n;
    s32 w[MAX_WORDS];
};
Words copy(EeCtx* c, const SentoLayout& L, const Off& row, u32 n) {
    Words out{n, {}};
    u32 at = L.at(c, row);
    for (u32 i = 0; i < n; i++) out.w[i] = ld<s32>(c, at + 4 * i);
    return out;
}
// Every position swaps with one drawn from the whole list: n draws. The
// draw indexes the host copy, so a position outside the list (only a
// replaced BLGF_Rand can give one) swaps nothing.
void shuffle(EeCtx* c, u32 self, const SentoLayout& L, Words& l) {
    for (u32 i = 0; i < l.n; i++) {
        s32 j = blgf::rand(c, self, L, 0, (s32)l.n - 1);
        if (j >= 0 && (u32)j < l.n) std::swap(l.w[i], l.w[j]);
    }
}

// A constant list copied and shuffled.
Words shuffled(EeCtx* c, u32 self, const SentoLayout& L, const Off& row, u32 n) {
    Words l = copy(c, L, row, n);
    shuffle(c, self, L, l);
    return l;
}

// Tries the listed candidate lists in order until `taken` says one of them
// gave a command.
template <class F>
void first_taken(const Words& lists, F&& taken) {
    for (u32 k = 0; k < lists.n; k++)
        if (taken((u32)lists.w[k])) break;
}

bool decided(EeCtx* c, u32 cmd) { return BlgfLogicCommand::kind.get(c, cmd) != 0; }

// How one class of a decider went: skipped (its behaviour rules it out),
// tried (the command is looked at afterwards), or decided outright.
enum class Step { skipped, tried, decided };

// Runs the classes in order; the call answers 1 at the first that leaves
// a command, 0 when none does.
template <class F>
void run_classes(EeCtx* c, u32 cmd, const Words& classes, F&& run) {
    for (u32 i = 0; i < classes.n; i++) {
        Step s = run(classes.w[i]);
        if (s == Step::decided || (s == Step::tried && decided(c, cmd))) return ret(c, 1);
    }
    ret(c, 0);
}

// For an enemy restricted to charge attacks: the shooting, then the melee
// weapon-or-charge decider when nothing was decided yet. True when a
// command was decided before the fallback ran.
bool charge_only_fallback(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u32 cmd) {
    if (BlgfLogicData::behaviour.get(c, e) != CHARGE_ATTACKS_ONLY) return false;
    if (decided(c, cmd)) return true;
    if (sento_call(c, self, L, L.BLGF_LogicWeaponCharge1, e, cmd) == 0)
        sento_call(c, self, L, L.BLGF_LogicWeaponCharge0, e, cmd);
    return false;
}

void set_target_rule(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u32 cmd) {
    sento_call(c, self, L, L.BLGF_SetTargetRule, e, (u32)BlgfLogicData::targetRule.get(c, e), cmd);
}

// The weapon-or-charge twins: `melee` picks the weapon step's list 0.
void weapon_charge(EeCtx* c, const SentoLayout& L, const Off& own, bool melee, const Off& steps_row,
                   const Off& charge_row, const Off& more_row) {
    u32 self = L.at(c, own);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    set_target_rule(c, self, L, e, cmd);
    Words steps = copy(c, L, steps_row, 2);
    u8 behaviour = BlgfLogicData::behaviour.get(c, e);
    auto try_charges = [&](const Off& row) {
        first_taken(copy(c, L, row, 2),
                    [&](u32 l) { return sento_call(c, self, L, L.BLGF_SelectCharge, e, l, cmd) != 0; });
    };
    run_classes(c, cmd, steps, [&](s32 step) {
        if (step == 0) {
            if (behaviour == CHARGE_ATTACKS_ONLY) return Step::skipped;
            sento_call(c, self, L, L.BLGF_SelectWeapon, e, melee ? 0u : 1u, cmd);
        } else if (step == 1) {
            try_charges(charge_row);
            if (behaviour == CHARGE_ATTACKS_ONLY) {
                if (decided(c, cmd)) return Step::decided;
                try_charges(more_row);
            }
        }
        return Step::tried;
    });
}

}  // namespace

// (entry, command) -> 1 decided, 0 not. The target is the one the caller
// left in the command: this decider sets no target rule.
void BLGF_LogicRandomSelect4_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicRandomSelect4);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    Words classes = shuffled(c, self, L, L.RandomSelect4ClassTbl, 4);
    u8 behaviour = BlgfLogicData::behaviour.get(c, e);
    run_classes(c, cmd, classes, [&](s32 cls) {
        switch (cls) {
        case 0:
        case 2:
            if (behaviour == CHARGE_ATTACKS_ONLY) return Step::skipped;
            sento_call(c, self, L, L.BLGF_SearchTechnic, e, cls == 0 ? 6u : 13u, cmd);
            break;
        case 1:
            if (behaviour == NO_CHARGE_ATTACKS) return Step::skipped;
            sento_call(c, self, L, L.BLGF_SearchCharge, e, 6u, cmd);
            if (charge_only_fallback(c, self, L, e, cmd)) return Step::decided;
            break;
        case 3:
            if (behaviour == NO_CHARGE_ATTACKS) return Step::skipped;
            first_taken(shuffled(c, self, L, L.RandomSelect4SupportTbl, 2), [&](u32 l) {
                return sento_call(c, self, L, L.BLGF_SelectSupportCharge, e, cmd, l) == 1;
            });
            if (charge_only_fallback(c, self, L, e, cmd)) return Step::decided;
            break;
        default:
            break;
        }
        return Step::tried;
    });
}

// (entry, command) -> 1 decided, 0 not. The technique classes run whatever
// the behaviour byte.
void BLGF_LogicRandomSelect3_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicRandomSelect3);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    set_target_rule(c, self, L, e, cmd);
    Words classes = shuffled(c, self, L, L.RandomSelect3ClassTbl, 3);
    run_classes(c, cmd, classes, [&](s32 cls) {
        switch (cls) {
        case 0:
            first_taken(shuffled(c, self, L, L.RandomSelect3TopTbl, 2), [&](u32 l) {
                return sento_call(c, self, L, L.BLGF_SelectTechnicTop, e, l, cmd) != 0;
            });
            break;
        case 1:
            first_taken(shuffled(c, self, L, L.RandomSelect3SearchTbl, 3), [&](u32 l) {
                return sento_call(c, self, L, L.BLGF_SearchTechnic, e, l, cmd) != 0;
            });
            break;
        case 2:
            if (BlgfLogicData::behaviour.get(c, e) == NO_CHARGE_ATTACKS) return Step::skipped;
            sento_call(c, self, L, L.BLGF_SelectCharge, e, 4u, cmd);
            if (charge_only_fallback(c, self, L, e, cmd)) return Step::decided;
            break;
        default:
            break;
        }
        return Step::tried;
    });
}

// (entry, command) -> 1 decided, 0 not: melee weapon step, charge step.
void BLGF_LogicWeaponCharge0_body(EeCtx* c, const SentoLayout& L) {
    weapon_charge(c, L, L.BLGF_LogicWeaponCharge0, true, L.WeaponCharge0StepTbl, L.WeaponCharge0ChargeTbl,
                  L.WeaponCharge0MoreTbl);
}
// The same with the shooting weapon list.
void BLGF_LogicWeaponCharge1_body(EeCtx* c, const SentoLayout& L) {
    weapon_charge(c, L, L.BLGF_LogicWeaponCharge1, false, L.WeaponCharge1StepTbl, L.WeaponCharge1ChargeTbl,
                  L.WeaponCharge1MoreTbl);
}

SENTO_AI_REGISTER(deciders, "the random-order command deciders", deciders_funcs);
