// The action resolution: one battle action from the acting unit's command
// into its result record. The entry cancels a command a special state
// forbids, copies the command into the result, counts the targets, builds
// the shuffled unit list the branches take replacement targets from,
// dispatches on the command kind, and ends every action with the same exit
// steps (cover flag of a follow-up attack, defend bytes of barred units,
// the status word of every unit).
#include "game/sento/calc/action.h"

#include "game/sento/calc/action_record.h"

using namespace action_record;

namespace {

// Whether a special state of the actor cancels its command. States are
// tested in the order 3, 2, 0, 1; the first active one decides.
bool cancelled(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 kind, u16 id, u16 id2) {
    u8 u = a.actor;
    auto charge_class = [&](u32 cls) {
        return sento_call(c, a.self, L, L.SK_ChargeTypeCheck, (u32)id, (u32)id2, cls) == 1;
    };
    auto shooting = [&] { return sento_call(c, a.self, L, L.SK_ShagekiWeaponCheck, (u32)id) == 1; };
    if (state(c, L, a, u, 3)) return true;
    if (state(c, L, a, u, 2)) return kind == CMD_WEAPON || (kind == CMD_CHARGE && charge_class(3));
    if (state(c, L, a, u, 0)) {
        if (kind == CMD_WEAPON) return !shooting();
        return kind == CMD_CHARGE && charge_class(1);
    }
    if (state(c, L, a, u, 1)) {
        if (kind == CMD_WEAPON) return shooting();
        return kind == CMD_CHARGE && charge_class(2);
    }
    return false;
}

// Positions 0-2 units 0-2, 3-7 units 6-10 (0xFF where absent or down),
// 8-10 empty; then 20 swaps of two drawn positions (a draw of one position
// twice is no swap and does not count).
void shuffled_list(EeCtx* c, const SentoLayout& L, ActionState& a) {
    for (u32 p = 0; p < SENTO_UNITS; p++) {
        u8 u = p < 3 ? (u8)p : p < 8 ? (u8)(p + 3) : SENTO_NO_UNIT;
        if (u != SENTO_NO_UNIT && (!present(c, u) || down(c, L, a, u))) u = SENTO_NO_UNIT;
        a.list[p] = u;
    }
    for (u32 swaps = 0; swaps < 20;) {
        u32 i = sento_scale(sento_draw(c, a.self), SENTO_UNITS);
        u32 j = sento_scale(sento_draw(c, a.self), SENTO_UNITS);
        if (i != j) {
            u8 t = a.list[i];
            a.list[i] = a.list[j];
            a.list[j] = t;
            swaps++;
        }
        preempt(c);
    }
}

void exit_steps(EeCtx* c, const SentoLayout& L, ActionState& a) {
    u32 res = a.res;
    if (a.follow_up == 1 && a.current < SENTO_UNITS) {
        u32 side = a.current < SENTO_PARTY ? 0 : 1;
        if (ld<u8>(c, L.at(c, L.SK_KabauFlag) + side) == 1)
            SentoKekkaRec::flags.set(c, res, (u8)(SentoKekkaRec::flags.get(c, res) | SentoKekkaRec::F_COVER));
    }
    // A unit barred from acting loses its defence.
    u32 bogyo = L.at(c, L.SK_BogyoFlag);
    auto unguard = [&](u8 u) {
        if (barred(c, L, a, u) && u < SENTO_UNITS) st<u8>(c, bogyo + u, 0);
    };
    unguard(a.actor);
    for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) {
        u8 u = SentoKekkaRec::resolved.get(c, res, i);
        if (u == SENTO_NO_UNIT) break;
        unguard(u);
    }
    for (u32 u = 0; u < SENTO_UNITS; u++)
        SentoKekkaRec::status.set(c, res, u, sento_call<u32>(c, a.self, L, L.SK_JyotaiFlagMake, u));
}

}  // namespace

// (command, result, follow-up flag, marker flag): resolves the command into
// the result record; no result.
void SK_ActionKeisan_body(EeCtx* c, const SentoLayout& L) {
    ActionState a{};
    a.self = L.at(c, L.SK_ActionKeisan);
    a.cmd = arg<u32>(c, 0);
    a.res = arg<u32>(c, 1);
    a.follow_up = arg<u8>(c, 2);
    a.marker = arg<u8>(c, 3);
    GuestFrame frame(c, ACTION_FRAME_BYTES);
    a.frame = frame.addr(0);
    for (u32 k = 0; k < ACTION_FRAME_BYTES; k += 4) st<u32>(c, a.frame + k, 0);

    u32 cmd = a.cmd, res = a.res;
    a.actor = SentoCommandRec::unit.get(c, cmd);
    a.current = a.actor;
    u8 kind = SentoCommandRec::kind.get(c, cmd);
    u16 id = SentoCommandRec::id.get(c, cmd), id2 = SentoCommandRec::id2.get(c, cmd);

    if (a.follow_up == 0 && cancelled(c, L, a, kind, id, id2)) {
        SentoCommandRec::kind.set(c, cmd, CMD_NONE);
        SentoCommandRec::id.set(c, cmd, 0xFFFF);
        SentoCommandRec::id2.set(c, cmd, 0xFFFF);
        if (sento_is_enemy(a.actor)) {
            u32 at = L.at(c, L.SK_CancelEnemy);
            st<u8>(c, at, (u8)(ld<u8>(c, at) | (1u << (a.actor - SENTO_ENEMY0))));
        }
    }

    // The result keeps the ids as passed, marker bit included; the command
    // loses the marker.
    SentoKekkaRec::unit.set(c, res, a.actor);
    SentoKekkaRec::kind.set(c, res, SentoCommandRec::kind.get(c, cmd));
    SentoKekkaRec::id.set(c, res, SentoCommandRec::id.get(c, cmd));
    SentoKekkaRec::id2.set(c, res, SentoCommandRec::id2.get(c, cmd));
    SentoCommandRec::id.set(c, cmd, (u16)(SentoCommandRec::id.get(c, cmd) & 0x7FFF));
    SentoCommandRec::id2.set(c, cmd, (u16)(SentoCommandRec::id2.get(c, cmd) & 0x7FFF));
    if (a.marker == 1)
        SentoKekkaRec::flags.set(c, res, (u8)(SentoKekkaRec::flags.get(c, res) | SentoKekkaRec::F_MARKER));
    for (u32 i = 0; i < SENTO_UNITS; i++) SentoKekkaRec::targetDone.set(c, res, i, 0);

    a.kind = SentoCommandRec::kind.get(c, cmd);
    a.id = SentoCommandRec::id.get(c, cmd);
    a.id2 = SentoCommandRec::id2.get(c, cmd);
    while (a.targets < SentoCommandRec::TARGETS && SentoCommandRec::targets.get(c, cmd, a.targets) != SENTO_NO_UNIT)
        a.targets++;
    a.speed = sento_call(c, a.self, L, L.SentoNaibu_GetHayasa, (u32)a.actor);
    shuffled_list(c, L, a);

    switch (a.kind) {
    case CMD_NONE: action_none(c, L, a); break;
    case CMD_WEAPON: action_weapon(c, L, a); break;
    case CMD_TECH: action_tech(c, L, a); break;
    case CMD_CHARGE: action_charge(c, L, a); break;
    case CMD_ITEM: action_item(c, L, a); break;
    case CMD_DEFEND: action_defend(c, L, a); break;
    case CMD_CHARGE_UP: action_charge_up(c, L, a); break;
    case CMD_SWAP: action_swap(c, L, a); break;
    case CMD_ESCAPE: action_escape(c, L, a); break;
    default: break;  // kinds 9 and above resolve nothing
    }
    exit_steps(c, L, a);
}

SENTO_CALC_REGISTER(action, "the action resolution", action_funcs);
