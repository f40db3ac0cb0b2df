// The confusion check and the automatic command choice. A confused pilot
// may throw away its command: the four command kinds are tried in a
// shuffled order, the first one the unit can carry out is given a random
// weapon, technique or charge attack and a random target, which for a
// pilot turned against its own side lies on that side.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/ai/charge_weapons.h"
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/units/unit_access.h"

namespace {

using Cmd = SentoCommandRec;

constexpr u8 PILOT_CONFUSED = 1;
constexpr u32 KINDS = 4, SWAPS = 20, RATE_ROW = 3;
constexpr u32 WEAPON_LIST = 8, TECH_LIST = 28, CHARGE_LIST = 14;
constexpr s32 BOUND_WEAPON = 2;
constexpr u16 NO_ID = 0xFFFF, MARKED = 0x8000;
constexpr u16 WEAPON_CODE_MARKED = 4;
constexpr u16 LAST_PLAIN_CHARGE = 48;

// The frame: the weapon list with its codes, the technique list and the
// charge-attack list (room for a terminator after each).
constexpr u32 F_IDS = 0, F_CODES = 32, F_TECHS = 64, F_CHARGES = 128, FRAME = 160;

// A listing service's count, kept to the room of the list it filled.
u32 listed(s32 n, u32 room) { return blgf_held(n, room); }

struct Auto {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, cmd;
    u8 u;

    template <class... A>
    s32 call_row(const Off& row, A... args) {
        return sento_call(c, self, L, row, args...);
    }
    // One draw scaled to 0..n-1.
    u32 pick(u32 n) { return sento_scale(sento_draw(c, self), n); }

    // The ids the unit's listing service puts in `list` (at most `room`)
    // that its use test accepts (answers 0) and `keep` lets through, in
    // list order into `cand`; answers how many.
    template <class Keep>
    u32 usable(const Off& lister, u32 list, u32 room, const Off& test, u16* cand, Keep keep) {
        u32 n = listed(call_row(lister, (u32)u, list), room), count = 0;
        for (u32 i = 0; i < n; i++) {
            u16 id = ld<u16>(c, list + 2 * i);
            if (call_row(test, (u32)u, (u32)id) == 0 && keep(id)) cand[count++] = id;
        }
        return count;
    }

    // A target on one side: a random start, then the next units in turn
    // (wrapping round) until the test accepts one; the start when none does.
    u8 side_search(bool party, const Off& test, u16 id) {
        u8 first = party ? 0 : SENTO_ENEMY0;
        u32 count = party ? 3 : SENTO_ENEMIES;
        u32 start = pick(count);
        for (u32 k = 0; k < count; k++) {
            u8 t = (u8)(first + (start + k) % count);
            if (call_row(test, (u32)u, (u32)t, (u32)id) == 0) return t;
        }
        return (u8)(first + start);
    }
    // A neighbour in the unit's own line, for a close-combat attack on its
    // own side.
    u8 neighbour() {
        if (u == 0) return (u8)pick(2);
        if (u == 1) return (u8)pick(3);
        if (u < SENTO_PARTY) return (u8)(u - 1 + pick(2));
        if (u == SENTO_ENEMY0) return (u8)(SENTO_ENEMY0 + pick(2));
        if (u == SENTO_UNITS - 1) return (u8)(SENTO_UNITS - 2 + pick(2));
        return (u8)(u - 1 + pick(3));
    }
    void target(u8 t) {
        Cmd::targets.set(c, cmd, 0, t);
        Cmd::targets.set(c, cmd, 1, SENTO_NO_UNIT);
    }
    bool own_side_party() const { return u < SENTO_PARTY; }
};

// Whether the confusion lets the unit use technique t.
bool tech_allowed(u8 u, u16 t, bool turned) {
    bool calming = t >= 40 && t <= 43;
    if (sento_enemy_side(u)) return !((calming || t == 66) && turned);
    if (t >= 59 && t <= 62) return false;
    return !(turned && (calming || t == 57 || t == 58));
}

// Whether technique t serves its user's own side: all but 57 and the
// groups 0-3 and 5. An id past the technique table has no group to read.
bool own_side_tech(EeCtx* c, u16 t) {
    if (t == 57) return false;
    if (t >= GlbTechRec::COUNT) return true;
    u8 g = GlbTechRec::techKind.get(c, GlbTechRec::at(t));
    return !(g <= 3 || g == 5);
}

}  // namespace

// (table): keeps a copy of the turn's commands, clears the confusion flags
// and lets the confusion take over the commands of units 0-10.
void SK_ConfusionCheck_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_ConfusionCheck);
    u32 table = arg<u32>(c, 0);
    u32 saved = L.at(c, L.SentoCommandSave), flags = L.at(c, L.SentoConfusionFlag);
    for (u32 b = 0; b < Cmd::SIZE * Cmd::COUNT; b++) st<u8>(c, saved + b, ld<u8>(c, table + b));
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        st<u8>(c, flags + i, 0);
        u32 rec = table + Cmd::SIZE * i;
        if (Cmd::unit.get(c, rec) != SENTO_NO_UNIT) sento_call(c, self, L, L.SK_AutoCommandMake, rec);
    }
}

// (command): for a confused pilot, either keeps the command or replaces it
// by an automatic one and sets the unit's confusion flag.
void SK_AutoCommandMake_body(EeCtx* c, const SentoLayout& L) {
    Auto A{c, L, L.at(c, L.SK_AutoCommandMake), arg<u32>(c, 0), 0};
    A.u = Cmd::unit.get(c, A.cmd);
    u8 u = A.u;
    // Only a unit number has a flag to set.
    if (u >= SENTO_UNITS) return;
    if (A.call_row(L.Naibu_CharJyotaiChk, (u32)u, (u32)PILOT_CONFUSED) == 0) return;

    u32 rate = L.at(c, L.SentoConfusionRate) + (u < SENTO_PARTY ? 0 : RATE_ROW);
    bool bound = false;
    u16 vrek_no = 0;
    if (sento_enemy_side(u)) {
        u16 n = GlbEnemySlotRec::enemyNo.get(c, unit_access::slot(u));
        if (n < GlbEnemyKindRec::COUNT) {
            vrek_no = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(n));
            bound = call<s32>(c, A.self, addr_of::LDVREK_CheckEnemyVREK, (u32)vrek_no) == BOUND_WEAPON;
        }
    }

    u32 x = sento_draw(c, A.self) >> 25;
    if (x < (u32)ld<u8>(c, rate)) return;
    bool turned = x >= (u32)ld<u8>(c, rate + 1);

    u8 order[KINDS];
    u32 order_tbl = L.at(c, L.SentoConfusionCmdOrder);
    for (u32 k = 0; k < KINDS; k++) order[k] = ld<u8>(c, order_tbl + k);
    for (u32 swaps = 0; swaps < SWAPS;) {
        u32 a = A.pick(KINDS), b = A.pick(KINDS);
        if (a != b) {
            u8 t = order[a];
            order[a] = order[b];
            order[b] = t;
            swaps++;
        }
        preempt(c);
    }

    GuestFrame f(c, FRAME);
    u32 ids = f.addr(F_IDS), codes = f.addr(F_CODES), techs = f.addr(F_TECHS), charges = f.addr(F_CHARGES);
    s32 nw = A.call_row(L.SentoNaibu_GetSobiBuki, (u32)u, ids, codes);
    u32 weapons = listed(nw, WEAPON_LIST);
    bool own_party = A.own_side_party();

    auto weapon_attack = [&]() {
        u16 cand[WEAPON_LIST];
        u32 count = 0;
        for (u32 i = 0; i < weapons; i++) {
            u16 id = ld<u16>(c, ids + 2 * i);
            if (A.call_row(L.SentoNaibu_BukiShiyoChk, (u32)u, (u32)id) != 0) continue;
            cand[count++] = ld<u16>(c, codes + 2 * i) == WEAPON_CODE_MARKED ? (u16)(id | MARKED) : id;
        }
        if (count == 0) return false;
        u16 w = cand[A.pick(count)];
        Cmd::kind.set(c, A.cmd, CMD_WEAPON);
        Cmd::id.set(c, A.cmd, w);
        u16 plain = (u16)(w & ~MARKED);
        u8 t;
        if (!turned) {
            t = A.side_search(!own_party, L.SentoNaibu_SelectBukiTaishoChk, plain);
        } else if (A.call_row(L.SK_ShagekiWeaponCheck, (u32)w) != 0) {
            t = A.side_search(own_party, L.SentoNaibu_SelectBukiTaishoChk, plain);
        } else {
            t = A.neighbour();
            if (A.call_row(L.SentoNaibu_SelectBukiTaishoChk, (u32)u, (u32)t, (u32)plain) == -1) t = u;
        }
        A.target(t);
        return true;
    };

    auto technique = [&]() {
        u16 cand[TECH_LIST];
        u32 count = A.usable(L.SentoNaibu_GetShutokuTech, techs, TECH_LIST, L.SentoNaibu_TechShiyoChk, cand,
                             [&](u16 t) { return tech_allowed(u, t, turned); });
        if (count == 0) return false;
        u16 t = cand[A.pick(count)];
        bool own = own_side_tech(c, t);
        Cmd::kind.set(c, A.cmd, CMD_TECH);
        Cmd::id.set(c, A.cmd, t);
        bool on_own = own != turned;
        A.target(A.side_search(on_own ? own_party : !own_party, L.SentoNaibu_SelectTechTaishoChk, t));
        return true;
    };

    auto charge_attack = [&]() {
        if (turned) return false;
        u16 cand[CHARGE_LIST];
        u32 count = A.usable(L.SentoNaibu_GetShutokuCharge, charges, CHARGE_LIST, L.SentoNaibu_ChargeShiyoChk, cand,
                             [](u16) { return true; });
        if (count == 0) return false;
        u16 ch = cand[A.pick(count)];
        bool set_second = false;
        u16 second = NO_ID;
        if (A.call_row(L.Sento_GetShagekiChk, (u32)ch) != 1 && ch <= LAST_PLAIN_CHARGE) {
            set_second = true;
        } else if (bound) {
            // The Vrek's charge-weapon group (its +58) names the row of the
            // charge-weapon table; the first pair of the attack gives the
            // weapon, a negative one none. No row or no pair: the second id
            // stays as it was.
            u16 group = GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at(vrek_no), 0);
            if (u32 row = blgf_charge_weapon_row(c, L, group)) {
                s32 k = blgf_charge_weapon_pair(c, row, ch);
                if (k >= 0) {
                    s16 w = ld<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, (u32)k));
                    set_second = true;
                    second = w < 0 ? NO_ID : (u16)w;
                }
            }
        } else {
            u16 wc[WEAPON_LIST];
            u32 nwc = 0;
            for (u32 i = 0; i < weapons; i++) {
                u16 id = ld<u16>(c, ids + 2 * i);
                if (A.call_row(L.SentoNaibu_ChargeBukiChk, (u32)u, (u32)id, (u32)ch) == 0) wc[nwc++] = id;
            }
            if (nwc == 0) return false;
            set_second = true;
            second = wc[A.pick(nwc)];
        }
        if (set_second) Cmd::id2.set(c, A.cmd, second);
        A.target(A.side_search(!own_party, L.SentoNaibu_SelectChargeTaishoChk, ch));
        Cmd::kind.set(c, A.cmd, CMD_CHARGE);
        Cmd::id.set(c, A.cmd, ch);
        return true;
    };

    for (u32 k = 0; k < KINDS; k++) {
        bool made = false;
        switch (order[k]) {
        case CMD_NONE:
            Cmd::targets.set(c, A.cmd, 0, SENTO_NO_UNIT);
            Cmd::kind.set(c, A.cmd, CMD_NONE);
            made = true;
            break;
        case CMD_WEAPON: made = weapon_attack(); break;
        case CMD_TECH: made = technique(); break;
        case CMD_CHARGE: made = charge_attack(); break;
        default: break;
        }
        if (made) break;
    }
    st<u8>(c, L.at(c, L.SentoConfusionFlag) + u, 1);
}

SENTO_CALC_REGISTER(confusion, "the confusion check and the automatic command choice", confusion_funcs);
