// The turn order: the acting units sorted by speed and command bonus, units
// of equal keys shuffled among themselves.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;

namespace {

constexpr s32 NO_KEY = -1;
constexpr s32 FIRST_STRIKE = 70000, EARLY = 30000, DEFEND = 10000;
constexpr u32 FIRST_STRIKE_IDS = 5, EARLY_IDS = 8, SWAP_TRIES = 20;
// Variant charge ids that strike first themselves, whatever their base.
constexpr u16 FIRST_STRIKE_VARIANTS[] = {78, 81, 82, 95, 96, 97, 99, 103, 104, 110};

bool listed(EeCtx* c, u32 list, u32 n, u32 id) {
    for (u32 k = 0; k < n; k++)
        if (ld<u16>(c, list + 2 * k) == id) return true;
    return false;
}

// The bonus a charge attack's id gives its unit.
s32 charge_bonus(EeCtx* c, const SentoLayout& L, u32 id) {
    if (id > LAST_PLAIN_CHARGE) {
        for (u16 v : FIRST_STRIKE_VARIANTS)
            if (id == v) return FIRST_STRIKE;
        id = charge_base(c, L, id);
    }
    if (listed(c, L.at(c, L.SK_FirstStrikeTbl), FIRST_STRIKE_IDS, id)) return FIRST_STRIKE;
    if (listed(c, L.at(c, L.SK_EarlyTbl), EARLY_IDS, id)) return EARLY;
    return 0;
}

// Twenty attempts at exchanging two entries drawn at random.
void shuffle(EeCtx* c, u32 self, u8* run, u32 n) {
    for (u32 t = 0; t < SWAP_TRIES; t++) {
        u32 a = roll(c, self, n);
        u32 b = roll(c, self, n);
        if (a != b) std::swap(run[a], run[b]);
    }
}

}  // namespace

// (order, commands): order[0..10] the units in acting order, 0xFF after
// the last. The reserve slots 3-5 never act.
void SK_TurnUserMake_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_TurnUserMake);
    u32 order = arg(c, 0), cmds = arg(c, 1);
    u8 unit[SENTO_UNITS];
    s32 key[SENTO_UNITS];
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        unit[i] = (u8)i;
        key[i] = NO_KEY;
        if (i >= 3 && i < SENTO_PARTY) continue;
        u32 cmd = cmds + SentoCommandRec::SIZE * i;
        if (SentoCommandRec::unit.get(c, cmd) == SENTO_NO_UNIT) continue;
        s32 speed = sento_call(c, self, L, L.SentoNaibu_GetHayasa, i);
        // A negative speed would reach or pass the no-command key and drop
        // the unit from the order: an acting unit's key is at least 0.
        if (speed < 0) speed = 0;
        s32 bonus = 0;
        u8 kind = SentoCommandRec::kind.get(c, cmd);
        if (kind == CMD_CHARGE) bonus = charge_bonus(c, L, SentoCommandRec::id.get(c, cmd));
        else if (kind == CMD_DEFEND) bonus = DEFEND;
        key[i] = add32(speed, bonus);
    }
    // Selection sort, fastest first; the first of equal greatest keys wins.
    for (u32 p = 0; p < SENTO_UNITS; p++) {
        u32 best = p;
        for (u32 q = p + 1; q < SENTO_UNITS; q++)
            if (key[q] > key[best]) best = q;
        std::swap(key[p], key[best]);
        std::swap(unit[p], unit[best]);
    }
    // Runs of equal keys are shuffled once they end; the run still open
    // after the last position (the units without a key) is not.
    u8 run[SENTO_UNITS];
    u32 n = 0, start = 0;
    s32 cur = key[0];
    for (u32 k = 1; k < SENTO_UNITS; k++) {
        if (key[k] == cur) {
            if (n == 0) start = k - 1, run[n++] = unit[k - 1];
            run[n++] = unit[k];
        } else if (n == 0) {
            cur = key[k];
        } else {
            shuffle(c, self, run, n);
            for (u32 j = 0; j < n; j++) unit[start + j] = run[j];
            n = 0;
            cur = key[k];
        }
    }
    for (u32 p = 0; p < SENTO_UNITS; p++) st<u8>(c, order + p, key[p] == NO_KEY ? SENTO_NO_UNIT : unit[p]);
}

SENTO_CALC_REGISTER(turn_order, "the turn order", turn_order_funcs);
