// The charge logic: how much of its gauge an enemy may spend this turn, and
// what it does when it spends nothing (defend, charge up, or a technique of
// list 13 that raises the charge).
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

// A row of the charge-mode table.
struct ChargeModeRow {
    static constexpr Field<s8> base{0};  // charge-up chance added each turn
    static constexpr Field<s8> drop{1};  // chance removed per level in the gauge
    static constexpr Field<s8> low{2};   // lower bound of the spent level; 0 = the whole gauge
    static constexpr Field<s8> high{3};  // upper bound: 0 now, > 0 that level, < 0 now - high
    static constexpr u32 SIZE = 4;
};
constexpr u32 DEFEND_CHANCE_STRIDE = 2;

// Technique list 13: the charge-raising technique tried when nothing is spent.
constexpr u32 CHARGE_TECH_LIST = 13;

}  // namespace

// (E) -> the charge level the entry may spend this turn, or -1 when it
// charges up instead.
void BLGF_LogicGetUsableCharge_body(EeCtx* c, const SentoLayout& L) {
    const u32 self = L.at(c, L.BLGF_LogicGetUsableCharge);
    const u32 e = arg(c, 0);
    if (BlgfLogicData::logicKind.get(c, e) == 0) return ret(c, 0);

    // Modes 6 and 7 hold for the first turn only; mode 8 spends as mode 0
    // once the gauge covers the entry's highest need.
    u32 mode = BlgfLogicData::chargeMode.get(c, e);
    const s32 now = BlgfLogicData::charge.get(c, e), max = BlgfLogicData::maxCharge.get(c, e);
    if (BlgfWork::turn.get(c, blgf::work(c, L)) >= 2) {
        if (mode == 6) mode = 0;
        else if (mode == 7) mode = 1;
    }
    if (mode == 8 && now >= BlgfLogicData::highestNeed.get(c, e)) mode = 0;
    BlgfLogicData::chargeModeNow.set(c, e, (u16)mode);
    const u32 row = L.at(c, L.BlgfChargeModeTbl) + ChargeModeRow::SIZE * mode;

    // Below a full gauge the chance to charge up grows each turn the enemy
    // does not, and starts over once it does.
    if (now < max) {
        const u32 stored = BlgfLogicMemory::chargeUpChance.at(blgf::memory(c, L), BlgfLogicData::slot.get(c, e));
        s32 chance = ChargeModeRow::base.get(c, row) + ld<s8>(c, stored) - now * ChargeModeRow::drop.get(c, row);
        if (chance >= 100) chance = 100;
        if (blgf::percent(c, self, L, 100, chance)) {
            st<s8>(c, stored, 0);
            return ret(c, -1);
        }
        st<s8>(c, stored, (s8)chance);
    }

    const s32 low = ChargeModeRow::low.get(c, row), high = ChargeModeRow::high.get(c, row);
    if (low == 0) return ret(c, now);
    const s32 hi = high == 0 ? now : high > 0 ? high : now - high;
    const s32 lo = hi - low <= 3 ? low : hi - 3;
    const s32 r = blgf::rand(c, self, L, lo, hi);
    ret(c, now >= max ? now : r);
}

// (E, C) -> 1: defend, charge up or the charge-raising technique into C.
void BLGF_LogicCharge_body(EeCtx* c, const SentoLayout& L) {
    const u32 self = L.at(c, L.BLGF_LogicCharge);
    const u32 e = arg(c, 0), cmd = arg(c, 1);
    const s32 now = BlgfLogicData::charge.get(c, e), max = BlgfLogicData::maxCharge.get(c, e);
    const u32 techs = BlgfLogicData::techs(e, CHARGE_TECH_LIST);

    enum { DEFEND, CHARGE_UP, TECHNIQUE } outcome;
    if (now >= max - 2) {
        outcome = DEFEND;
    } else if (BlgfTechList::count.get(c, techs) == 0) {
        const u32 chance = L.at(c, L.BlgfDefendChanceTbl) + DEFEND_CHANCE_STRIDE * BlgfLogicData::logicKind.get(c, e);
        outcome = blgf::percent(c, self, L, 100, ld<s8>(c, chance)) ? DEFEND : CHARGE_UP;
    } else if (BlgfLogicData::highestNeed.get(c, e) <= 2) {
        outcome = DEFEND;
    } else {
        outcome = TECHNIQUE;
    }

    if (outcome == TECHNIQUE) {
        const u32 item = BlgfTechList::item(techs, 0);
        BlgfLogicCommand::kind.set(c, cmd, 2);
        BlgfLogicCommand::target.set(c, cmd, (u8)(BlgfLogicData::index.get(c, e) + BLGF_ENEMY0));
        BlgfLogicCommand::id.set(c, cmd, BlgfTechItem::id.get(c, item));
        BlgfLogicCommand::decision.set(c, cmd, 3);
        BlgfLogicCommand::cls.set(c, cmd, 3);
        if (BlgfTechItem::targetMode.get(c, item) >= 2) BlgfLogicCommand::target.set(c, cmd, BLGF_ALL_ENEMIES);
    } else {
        BlgfLogicCommand::kind.set(c, cmd, outcome == DEFEND ? 5 : 6);
        BlgfLogicCommand::target.set(c, cmd, BLGF_NO_TARGET);
        BlgfLogicCommand::id.set(c, cmd, 0xFFFF);
        BlgfLogicCommand::cls.set(c, cmd, 4);
        BlgfLogicCommand::decision.set(c, cmd, outcome == DEFEND ? 2 : 1);
    }
    ret(c, 1);
}

SENTO_AI_REGISTER(charge_logic, "the charge logic", charge_logic_funcs);
