// Command availability: Defend, Charge-up, Swap and Escape, the slot
// exchange of a swap, and the automatic attack of a unit whose pilot has
// lost control.
#include "game/sento/units/weapon_common.h"

using namespace sento_weapons;

namespace {
constexpr u32 ESCORT0 = 3;  // battle slots 3-5 are the escorts

// Defend and Charge-up: an occupied unit with a gauge of 0 or more that
// neither Vrek ailment 4 nor pilot ailment 2 bars.
s32 stand_chk(EeCtx* c, u32 self, const SentoLayout& L, u8 unit) {
    s32 side = side_of(c, self, L, unit);
    if (side == -1) return -1;
    if (unit_gauge(c, unit, side) < 0) return -1;
    if (vrek_ailments(c, self, L, unit).has(4)) return -1;
    if (pilot_ailments(c, self, L, unit).has(2)) return -1;
    return 0;
}
}  // namespace

// (unit): 0 when Defend is available, else -1.
void SentoNaibu_BogyoCmdChk_body(EeCtx* c, const SentoLayout& L) {
    ret(c, stand_chk(c, L.at(c, L.SentoNaibu_BogyoCmdChk), L, arg<u8>(c, 0)));
}

// (unit): 0 when Charge-up is available (the rule of Defend), else -1.
void SentoNaibu_TameruCmdChk_body(EeCtx* c, const SentoLayout& L) {
    ret(c, stand_chk(c, L.at(c, L.SentoNaibu_TameruCmdChk), L, arg<u8>(c, 0)));
}

// (unit): 0 when the party unit may swap with an escort: an escort stands
// in slot 3, 4 or 5, the unit's gauge is at least 1 and no ailment bars
// it; else -1. Enemies never swap, and an empty slot has no gauge to pay.
void SentoNaibu_KotaiCmdChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_KotaiCmdChk);
    u8 unit = arg<u8>(c, 0);
    if (unit >= SENTO_PARTY) return ret(c, -1);
    bool escort = false;
    for (u32 s = ESCORT0; s < SENTO_PARTY; s++) escort |= GlbBattleSlot.get(c, s) != 0xFF;
    if (!escort) return ret(c, -1);
    if (GlbBattleSlot.get(c, unit) == 0xFF || unit_gauge(c, unit, 1) <= 0) return ret(c, -1);
    if (vrek_ailments(c, self, L, unit).has(4) || pilot_ailments(c, self, L, unit).has(2)) return ret(c, -1);
    ret(c, 0);
}

// (): 0 when the battle may be escaped (its escape-barred byte is not 1).
void SentoNaibu_NigeruCmdChk_body(EeCtx* c, const SentoLayout&) {
    ret(c, GlbBattleSetup::escapeLock.get(c, GlbBattleSetup::ADDR) == 1 ? -1 : 0);
}

// (slot a, slot b): exchanges the members standing in two battle slots;
// numbers past the six slots change nothing.
void SentoNaibu_KotaiJikko_body(EeCtx* c, const SentoLayout&) {
    u8 a = arg<u8>(c, 0), b = arg<u8>(c, 1);
    if (a >= GLB_SLOTS || b >= GLB_SLOTS) return;
    u8 ma = GlbBattleSlot.get(c, a), mb = GlbBattleSlot.get(c, b);
    GlbBattleSlot.set(c, a, mb);
    GlbBattleSlot.set(c, b, ma);
}

// (unit, command input): an attack with a random weapon of the unit on a
// random enemy its weapon may strike: kind 1, the weapon, no second id, one
// target. Two draws whatever the lists hold; with no weapon the weapon is
// 0xFFFF, with no valid enemy the target is 0xFF.
void SentoNaibu_SetCommand_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_SetCommand);
    u8 unit = arg<u8>(c, 0);
    u32 cmd = arg<u32>(c, 1);
    WeaponList wl = weapon_list(c, self, L, unit);
    u32 n = wl.n > 0 ? (u32)wl.n : 0;
    u32 r = sento_draw(c, self);
    u16 w = n ? wl.w[sento_scale(r, n)] : NO_ITEM;
    u8 targets[SENTO_ENEMIES];
    u32 m = 0;
    for (u32 t = SENTO_ENEMY0; t < SENTO_UNITS; t++)
        if (sento_call(c, self, L, L.SentoNaibu_SelectBukiTaishoChk, (u32)unit, t, (u32)w) == 0) targets[m++] = (u8)t;
    u32 r2 = sento_draw(c, self);
    SentoCommandInput::kind.set(c, cmd, CMD_WEAPON);
    SentoCommandInput::id.set(c, cmd, w);
    SentoCommandInput::id2.set(c, cmd, NO_ITEM);
    SentoCommandInput::targets.set(c, cmd, 0, m ? targets[sento_scale(r2, m)] : SENTO_NO_UNIT);
    for (u32 i = 1; i < SentoCommandInput::TARGETS; i++) SentoCommandInput::targets.set(c, cmd, i, SENTO_NO_UNIT);
}

SENTO_UNIT_REGISTER(commands, "command availability", commands_funcs);
