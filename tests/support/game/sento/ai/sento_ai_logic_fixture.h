// A fixture for the logic driver and the charge logic: a cleared work area
// behind the work pointer, enemy entries filled field by field, the
// charge-mode and defend-chance tables, and pattern lists whose routines
// are fakes that the test scripts.
//
//     class DriverTest : public AiLogicFixture {};
//     TEST_F(DriverTest, ...) {
//         u32 e = add_entry(0, 30);
//         routine(0, [](EeCtx* c, u32 e, u32 rule, u32 cmd) { return 1; });
//         pattern_list(0, {0});
//         run(S.BLGF_LogicMain);
//     }
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "support/game/sento/ai/sento_ai_work_fixture.h"

class AiLogicFixture : public AiWorkFixture {
protected:
    u32 w = 0, mem = 0;
    u8 cancel_mask = 0, charge_mask = 0;

    void SetUp() override {
        AiWorkFixture::SetUp();
        w = new_work();
        mem = at(S.BlgfLogicMemory);
        for (u32 k = 0; k < BlgfLogicMemory::SIZE; k++) wr8(c, mem + k, 0);
        BlgfWork::turn.set(c, w, 1);
        fake(fn(S.SK_GetCancelEnemy), [this](EeCtx* c) { ret(c, (s32)cancel_mask); }, "SK_GetCancelEnemy");
        fake(fn(S.SK_GetChargeEnemy), [this](EeCtx* c) { ret(c, (s32)charge_mask); }, "SK_GetChargeEnemy");
        fake(fn(S.BLGF_LogicReviseClearFlag), {}, "BLGF_LogicReviseClearFlag");
        fake(fn(S.BLGF_QueryHistoryCharge), [](EeCtx* c) { ret(c, 0); }, "BLGF_QueryHistoryCharge");
        fake(fn(S.BLGF_LogicOrgBoneChargeWeapon), [](EeCtx* c) { ret(c, 0); }, "BLGF_LogicOrgBoneChargeWeapon");
    }

    u32 entry(u32 i) const { return BlgfWork::entry(w, i); }
    u32 command(u32 i) const { return BlgfWork::command(w, i); }
    // Appends an entry for enemy slot `slot`.
    u32 add_entry(u32 slot, s32 speed, u8 rule = 0, u8 kind = 0) {
        u32 i = BlgfWork::entryCount.get(c, w);
        BlgfWork::entryCount.set(c, w, (u8)(i + 1));
        u32 e = entry(i);
        BlgfLogicData::index.set(c, e, (u8)i);
        BlgfLogicData::slot.set(c, e, (u8)slot);
        BlgfLogicData::speed.set(c, e, speed);
        BlgfLogicData::targetRule.set(c, e, rule);
        BlgfLogicData::logicKind.set(c, e, kind);
        return e;
    }
    // Which entry an E argument names.
    u32 entry_of(u32 e) const { return (e - BlgfWork::entry(w, 0)) / BlgfLogicData::SIZE; }

    // Pattern routine `number`: a fake at its own address in the routine
    // table, (E, rule, C) -> its answer.
    using Routine = std::function<s32(EeCtx*, u32 e, u32 rule, u32 cmd)>;
    u32 routine_addr(u32 number) const { return SCRATCH_END - 0x1000 + 0x10 * number; }
    void routine(u32 number, Routine r) {
        wr32(c, at(S.BlgfPatternRoutineTbl) + 4 * number, routine_addr(number));
        fake(routine_addr(number), [r](EeCtx* c) { ret(c, r(c, arg(c, 0), arg(c, 1), arg(c, 2))); }, "pattern routine");
    }
    // The pattern list of logic kind `kind`: rules with these routine
    // numbers, ended by -1; the first rule's address.
    u32 pattern_list(u32 kind, std::vector<s16> numbers) {
        u32 list = scratch(BlgfPatternRule::SIZE * (u32)(numbers.size() + 1));
        for (size_t k = 0; k < numbers.size(); k++) BlgfPatternRule::routine.set(c, list + 8 * (u32)k, numbers[k]);
        BlgfPatternRule::routine.set(c, list + 8 * (u32)numbers.size(), -1);
        wr32(c, at(S.BlgfPatternListTbl) + 4 * kind, list);
        return list;
    }

    // Row `mode` of the charge-mode table and the defend chance of a logic kind.
    void charge_mode(u32 mode, s8 base, s8 drop, s8 low, s8 high) {
        u32 r = at(S.BlgfChargeModeTbl) + 4 * mode;
        wr8(c, r, (u8)base), wr8(c, r + 1, (u8)drop), wr8(c, r + 2, (u8)low), wr8(c, r + 3, (u8)high);
    }
    void defend_chance(u32 kind, s8 chance) { wr8(c, at(S.BlgfDefendChanceTbl) + 2 * kind, (u8)chance); }
    s8 charge_up_chance(u32 slot) { return (s8)rd8(c, mem + 184 + slot); }

    // A command's eight bytes as {kind, target, id, id2, class, decision}.
    std::vector<u32> cmd(u32 i) const { return cmd_at(command(i)); }
    std::vector<u32> cmd_at(u32 a) const {
        return {rd8(c, a), rd8(c, a + 1), rd16(c, a + 2), rd16(c, a + 4), rd8(c, a + 6), rd8(c, a + 7)};
    }
    static std::vector<u32> reset_cmd() { return {0, 14, 0xFFFF, 0xFFFF, 5, 9}; }
};
