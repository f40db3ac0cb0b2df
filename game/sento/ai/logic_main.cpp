// The logic driver and its pattern dispatch: one decided command per enemy
// entry, fastest enemy first, entries that follow the others' targets last.
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u16 PILOT_HELD = 0xC000, PILOT_KEPT = 0x2000;
constexpr u32 VREK_HELD = 0x20000000, VREK_KEPT = 0x08000000;
constexpr u8 RULE_FOLLOW = 7;       // target rule: follow the targets chosen before
constexpr u8 LOGIC_KINDS = 5;       // logic kinds that select a list of their own
constexpr u8 CMD_CHARGE_ATTACK = 3;

// Whether the entry is in a held state: pilot ailments 0 or 1, or Vrek
// ailment 2.
bool held(EeCtx* c, u32 e) {
    return (BlgfLogicData::pilotBits.get(c, e) & PILOT_HELD) != 0 ||
           (BlgfLogicData::vrekBits.get(c, e) & VREK_HELD) != 0;
}

void set_mask(EeCtx* c, u32 m, const Field<u8>& mask, u8 bit) { mask.set(c, m, (u8)(mask.get(c, m) | bit)); }

}  // namespace

void BLGF_LogicMain_body(EeCtx* c, const SentoLayout& L) {
    const u32 self = L.at(c, L.BLGF_LogicMain);
    sento_call(c, self, L, L.BLGF_LogicReviseClearFlag);

    const u32 w = blgf::work(c, L), m = blgf::memory(c, L);
    // The count comes from the work area; more than the five entries it
    // holds would walk past the commands and the order arrays.
    u32 n = BlgfWork::entryCount.get(c, w);
    if (n > BlgfLogicData::COUNT) n = BlgfLogicData::COUNT;
    if (n == 0) return;

    // The processing order: descending speed over the entries that choose
    // their own targets (equal speeds end in the reverse of their entry
    // order, as the sort leaves them), then those that follow the others'
    // targets, in entry order. The sort works on guest arrays of 8 words.
    GuestFrame f(c, 64);
    const u32 keys = f.addr(0), indices = f.addr(32);
    u8 aside[8];
    u32 k = 0, na = 0;
    for (u32 i = 0; i < n; i++) {
        u32 e = BlgfWork::entry(w, i);
        if (BlgfLogicData::targetRule.get(c, e) == RULE_FOLLOW) {
            aside[na++] = (u8)i;
        } else {
            st<s32>(c, keys + 4 * k, BlgfLogicData::speed.get(c, e));
            st<s32>(c, indices + 4 * k, (s32)i);
            k++;
        }
    }
    sento_call(c, self, L, L.BLGF_InsSortS32, keys, indices, k, 0u);
    u32 order[8];
    for (u32 j = 0; j < k; j++) order[j] = (u32)ld<s32>(c, indices + 4 * j);
    for (u32 j = 0; j < na; j++) order[k + j] = aside[j];

    // The list a logic kind above 4 walks: the one the entry before it used,
    // and an empty one when no entry of this pass has selected a list yet.
    u32 list = 0;
    bool have_list = false;
    for (u32 j = 0; j < n; j++) {
        const u32 i = order[j];
        const u32 e = BlgfWork::entry(w, i), cmd = BlgfWork::command(w, i);
        const u8 bit = (u8)(1u << (BlgfLogicData::slot.get(c, e) & 31));
        BlgfLogicCommand::reset(c, cmd);

        // Kept from acting: no command, and the resume bit stays set until
        // the entry's logic next runs.
        if ((BlgfLogicData::pilotBits.get(c, e) & PILOT_KEPT) || (BlgfLogicData::vrekBits.get(c, e) & VREK_KEPT)) {
            set_mask(c, m, BlgfLogicMemory::resume, bit);
            continue;
        }

        // Resuming: out of a held state, after an interrupt, a cancelled
        // action or while charging.
        if (!held(c, e) && (BlgfLogicMemory::held.get(c, m) & bit)) set_mask(c, m, BlgfLogicMemory::resume, bit);
        if (BlgfLogicMemory::interrupt.get(c, m) & bit) set_mask(c, m, BlgfLogicMemory::resume, bit);
        if (sento_call<u8>(c, self, L, L.SK_GetCancelEnemy) & bit) set_mask(c, m, BlgfLogicMemory::resume, bit);
        if (sento_call<u8>(c, self, L, L.SK_GetChargeEnemy) & bit) set_mask(c, m, BlgfLogicMemory::resume, bit);

        const s32 usable = sento_call(c, self, L, L.BLGF_LogicGetUsableCharge, e);
        BlgfLogicData::usableCharge.set(c, e, (s16)usable);
        if ((s16)usable < 0) {
            sento_call(c, self, L, L.BLGF_LogicCharge, e, cmd);
        } else {
            const u8 kind = BlgfLogicData::logicKind.get(c, e);
            if (kind < LOGIC_KINDS) list = ld<u32>(c, L.at(c, L.BlgfPatternListTbl) + 4 * kind), have_list = true;
            const u32 routines = L.at(c, L.BlgfPatternRoutineTbl);
            for (u32 rule = list; have_list && BlgfPatternRule::routine.get(c, rule) != -1; rule += BlgfPatternRule::SIZE) {
                const s16 number = BlgfPatternRule::routine.get(c, rule);
                const u32 routine = ld<u32>(c, routines + 4 * (u32)(s32)number);
                if (call<s32>(c, self, routine, e, rule, cmd) == 1) break;
                preempt(c);
            }
            if (BlgfLogicCommand::kind.get(c, cmd) == CMD_CHARGE_ATTACK) {
                sento_call(c, self, L, L.BLGF_QueryHistoryCharge, e, (u32)BlgfLogicCommand::id.get(c, cmd), 1u);
                sento_call(c, self, L, L.BLGF_LogicOrgBoneChargeWeapon, e, cmd);
            }
        }

        // The held state as of this run, and the resume bit cleared.
        if (held(c, e)) set_mask(c, m, BlgfLogicMemory::held, bit);
        else BlgfLogicMemory::held.set(c, m, (u8)(BlgfLogicMemory::held.get(c, m) & ~bit));
        BlgfLogicMemory::resume.set(c, m, (u8)(BlgfLogicMemory::resume.get(c, m) & ~bit));
    }
}

SENTO_AI_REGISTER(logic_main, "the logic driver and its pattern dispatch", logic_main_funcs);
