// The per-turn calculation: up to eight passes, each asking for a fresh
// turn order and resolving the first unit of it that has not acted yet into
// the next result record, with the counter-attacks that action provokes and
// the actor's damage-over-time loss.
//
// The calculation data cleared here: the defend bytes by unit at the start
// of the turn, the side barrier bytes (their states last one turn) at the
// start of the turn, and the side cover bytes before every action (the
// counter records of an action read them).
#include "game/main/core/glb_data.h"
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/units/unit_access.h"

namespace {

using K = SentoKekkaRec;
using Cmd = SentoCommandRec;

constexpr u32 PASSES = 8;
constexpr u32 ORDER_READ = 8;       // at most 8 units act: units 0-2 and 6-10
constexpr u32 BLOCK_RECORDS = 8;    // counter records per action
constexpr u32 WEAPON_LIST = 8;      // SentoNaibu_GetSobiBuki lists at most 8
constexpr u32 SIDES = 2;
constexpr u8 CODE_DAMAGE_OVER_TIME = 32, CODE_NONE = 0xFF;
constexpr u8 VREK_DAMAGE_OVER_TIME = 0, VREK_COUNTER_BARRED = 2, VREK_DOWN = 6;
constexpr u8 PILOT_CONFUSED = 1;
constexpr u16 CHARGE_NO_COUNTER_EFFECT = 56, CHARGE_NO_COUNTER_ID = 42;
constexpr u16 NO_ID = 0xFFFF;

// The driver's frame: the turn order, the counter command, the weapon list
// with its codes and the acting unit's weapon description.
constexpr u32 F_ORDER = 0, F_COUNTER = 16, F_IDS = 36, F_CODES = 52, F_WEAPONS = 68, FRAME = 88;

bool party_side(u8 u) { return u < SENTO_PARTY; }

// Whether a kind of command keeps its unit from counter-attacking: defend,
// charge up, escape, and the charge attack 42.
bool holds_counter(u8 kind, u16 id) {
    return kind == CMD_DEFEND || kind == CMD_CHARGE_UP || kind == CMD_ESCAPE ||
           (kind == CMD_CHARGE && id == CHARGE_NO_COUNTER_ID);
}

// The power of a weapon: its equipment row's +2. An item number past the
// item table has no row (and cannot be chosen).
bool weapon_power(EeCtx* c, u16 w, s16& power) {
    if (w >= GLB_ITEMS) return false;
    power = GlbEquipRec::power.get(c, unit_access::equip_rec(c, w));
    return true;
}

// Whether one of a charge attack's three effect codes forbids a counter.
// An id past the charge table names no attack (and no such effect).
bool charge_forbids_counter(EeCtx* c, u16 id) {
    if (id >= GlbChargeRec::COUNT) return false;
    for (u32 k = 0; k < 3; k++)
        if (GlbChargeRec::effects.get(c, GlbChargeRec::at(id), k) == CHARGE_NO_COUNTER_EFFECT) return true;
    return false;
}

struct Turn {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, cmds, frame;

    template <class... A>
    s32 call_row(const Off& row, A... args) {
        return sento_call(c, self, L, row, args...);
    }
    u32 cmd(u32 u) const { return cmds + Cmd::SIZE * u; }

    // Whether the action of `cmd_at` resolved into `rec` can be answered.
    bool answerable(u32 cmd_at, u32 rec, u8 attacker) {
        if (attacker >= SENTO_UNITS) return false;  // no unit: no step rows of its own
        u8 kind = Cmd::kind.get(c, cmd_at);
        u16 id = Cmd::id.get(c, cmd_at);
        bool self_clear = ld<u8>(c, K::outcome_at(rec, attacker, 0)) == CODE_NONE;
        u32 weapons = frame + F_WEAPONS;
        bool ok = false;
        // The kind's own tests come first, the actor's own result code last.
        if (kind == CMD_WEAPON)
            ok = call_row(L.SK_ShagekiWeaponCheck, (u32)id) == 0 && !(id >= 847 && id <= 850) && self_clear;
        else if (kind == CMD_CHARGE)
            ok = call_row(L.SentoNaibu_ChargeHangekiChk, (u32)id) == 1 &&
                 !(ld<u16>(c, weapons) == NO_ID && ld<u16>(c, weapons + 2) == NO_ID) && self_clear;
        if (!ok) return false;
        return GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR) == 1 || call_row(L.Sento_GetSentoTurn) > 0;
    }

    // The counter-attacks of the targets of action n; their count. A block
    // holds 8 records, so a target at list position 8 or later makes none
    // (its record would lie in the next action's block).
    u8 counters(u32 cmd_at, u32 rec, u32 n) {
        u8 made = 0;
        u8 attacker = K::unit.get(c, rec);
        if (call_row(L.SentoNaibu_KodoKanoChk, (u32)attacker) != 0) return 0;
        u8 kind = Cmd::kind.get(c, cmd_at);
        u16 id = Cmd::id.get(c, cmd_at);
        u32 ids = frame + F_IDS, codes = frame + F_CODES, counter = frame + F_COUNTER;
        for (u32 t = 0; t < Cmd::TARGETS; t++) {
            u8 tg = K::resolved.get(c, rec, t);
            if (tg == SENTO_NO_UNIT) break;
            if (t >= BLOCK_RECORDS) break;
            if (tg >= SENTO_UNITS || party_side(tg) == party_side(attacker)) continue;
            if (call_row(L.SentoNaibu_KodoKanoChk, (u32)tg) != 0) continue;
            if (call_row(L.Naibu_VrekJyotaiChk, (u32)tg, (u32)VREK_COUNTER_BARRED) != 0) continue;
            if (holds_counter(Cmd::kind.get(c, cmd(tg)), Cmd::id.get(c, cmd(tg)))) continue;
            s32 k = call_row(L.SentoNaibu_GetSobiBuki, (u32)tg, ids, codes);
            u16 cand[WEAPON_LIST];
            u32 count = 0;
            for (s32 i = 0; i < k && (u32)i < WEAPON_LIST; i++)
                if (ld<u16>(c, codes + 2 * (u32)i) == 0) cand[count++] = ld<u16>(c, ids + 2 * (u32)i);
            if (count == 0) continue;
            if (kind == CMD_CHARGE && charge_forbids_counter(c, id)) continue;
            // The most powerful weapon; among equal powers the later one.
            u16 best = cand[0];
            s16 top = 0;
            for (u32 i = 0; i < count; i++) {
                s16 p = 0;
                if (weapon_power(c, cand[i], p) && p >= top) top = p, best = cand[i];
            }
            Cmd::unit.set(c, counter, tg);
            Cmd::targets.set(c, counter, 0, attacker);
            Cmd::targets.set(c, counter, 1, SENTO_NO_UNIT);
            Cmd::kind.set(c, counter, CMD_WEAPON);
            Cmd::id.set(c, counter, best);
            Cmd::id2.set(c, counter, NO_ID);
            u32 out = L.at(c, L.SentoHangekiKekkaTbl) + K::SIZE * (BLOCK_RECORDS * n + t);
            call_row(L.SK_ActionKeisan, counter, out, 1u, 0u);
            made++;
        }
        return made;
    }

    // The damage-over-time loss of unit u after its action: a tenth of its
    // maximum HP, never its last point, at step 1 of its rows.
    void damage_over_time(u32 rec, u8 u) {
        s32 d = sub32(0, div_q(c, call_row(L.Naibu_GetMaxHp, (u32)u), 10));
        s32 now = call_row(L.Naibu_GetNowHp, (u32)u);
        if (add32(now, d) < 1) d = sub32(1, now);
        st<s32>(c, K::amount_at(rec, u, 1), d);
        st<s32>(c, K::hp_at(rec, u, 1), call_row(L.Naibu_HpZogen, (u32)u, (u32)d));
        st<s16>(c, K::tp_after_at(rec, u, 1), (s16)call_row(L.Naibu_GetNowTp, (u32)u));
        st<u8>(c, K::gauge_at(rec, u, 1), (u8)call_row(L.SentoNaibu_GetNowCharge, (u32)u));
        st<u8>(c, K::outcome_at(rec, u, 1), CODE_DAMAGE_OVER_TIME);
    }
};

}  // namespace

// (commands) -> the number of result records used this turn (0-8).
void SK_SentoKeisanMain_body(EeCtx* c, const SentoLayout& L) {
    Turn T{c, L, L.at(c, L.SK_SentoKeisanMain), arg<u32>(c, 0), 0};
    GuestFrame f(c, FRAME);
    T.frame = f.addr(0);
    u32 order = T.frame + F_ORDER;
    u32 results = L.at(c, L.SentoKekkaTbl), counts = L.at(c, L.SentoHangekiCnt);
    u32 flags = L.at(c, L.SentoConfusionFlag), saved = L.at(c, L.SentoCommandSave);

    u32 n = 0;
    T.call_row(L.SK_KekkaInit);
    bool done[SENTO_UNITS];
    u32 defend = L.at(c, L.SK_BogyoFlag);
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        st<u8>(c, defend + i, 0);
        done[i] = (i >= 3 && i < SENTO_PARTY) || Cmd::unit.get(c, T.cmd(i)) == SENTO_NO_UNIT;
    }
    for (u32 s = 0; s < SIDES; s++) st<u8>(c, L.at(c, L.SK_JinKoukaFlag) + s, 0);

    for (u32 pass = 0; pass < PASSES; pass++) {
        st<u8>(c, counts + n, 0);
        for (u32 s = 0; s < SIDES; s++) st<u8>(c, L.at(c, L.SK_KabauFlag) + s, 0);
        T.call_row(L.SK_TurnUserMake, order, T.cmds);
        u32 last = results + K::SIZE * n;
        for (u32 j = 0; j < ORDER_READ; j++) {
            u8 u = ld<u8>(c, order + j);
            if (u == SENTO_NO_UNIT) break;
            if (u >= SENTO_UNITS || done[u]) continue;
            // The confusion has ended: the unit's own command comes back.
            if (ld<u8>(c, flags + u) == 1 && T.call_row(L.Naibu_CharJyotaiChk, (u32)u, (u32)PILOT_CONFUSED) == 0) {
                for (u32 b = 0; b < Cmd::SIZE; b++) st<u8>(c, T.cmd(u) + b, ld<u8>(c, saved + Cmd::SIZE * u + b));
                st<u8>(c, flags + u, 0);
            }
            u32 cmd = T.cmd(u);
            u8 actor = Cmd::unit.get(c, cmd);
            s32 r = T.call_row(L.SentoNaibu_KodoKanoChk, (u32)actor);
            // A unit that is there and not down but cannot act takes its
            // turn doing nothing; a down or absent unit takes none.
            if (r != 0 && T.call_row(L.TekiMikataHantei, (u32)actor) != -1 &&
                T.call_row(L.Naibu_VrekJyotaiChk, (u32)actor, (u32)VREK_DOWN) != 1) {
                Cmd::kind.set(c, cmd, CMD_NONE);
                r = 0;
            }
            if (r < 0) continue;
            if (ld<u8>(c, flags + u) == 0) T.call_row(L.SK_AutoCommandMake, cmd);

            u32 rec = results + K::SIZE * n;
            T.call_row(L.SK_ActionKeisan, cmd, rec, 0u, (u32)ld<u8>(c, flags + u));
            T.call_row(L.SK_WeaponTypeSet, (u32)actor, T.frame + F_WEAPONS);
            if (T.answerable(cmd, rec, actor)) st<u8>(c, counts + n, T.counters(cmd, rec, n));

            if (T.call_row(L.SK_SentoEndCheck, rec) == 0 &&
                T.call_row(L.Naibu_VrekJyotaiChk, (u32)u, (u32)VREK_DAMAGE_OVER_TIME) == 1)
                T.damage_over_time(rec, u);
            n++;
            done[u] = true;
            last = rec;
            break;
        }
        bool all = true;
        for (u32 i = 0; i < SENTO_UNITS; i++) all = all && done[i];
        if (all || T.call_row(L.SK_SentoEndCheck, last) == 1) break;
        preempt(c);
    }
    ret(c, (s32)n);
}

SENTO_CALC_REGISTER(turn_driver, "the per-turn calculation", turn_driver_funcs);
