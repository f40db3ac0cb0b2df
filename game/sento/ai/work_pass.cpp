// The two AI passes over their work area. Each pass takes the work area
// from the block manager, keeps it locked while its steps hold addresses
// into it, clears it, runs the steps in their fixed order and releases it
// again; the work pointer keeps the released block's address.
#include "game/dll_main_calls.h"
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/sento_records.h"

namespace {

// Steps 1 to 5 of both passes: the block (its handle unchecked: the
// manager stops the game on the lock of a -1), the work pointer, a cleared
// area and the pass variant, which the evaluations already read.
s32 open_work(EeCtx* c, u32 self, const SentoLayout& L, s8 variant) {
    s32 h = call<s32>(c, self, dll_main_calls.FIFO_GetMemory, BlgfWork::FIFO_KEY, BlgfWork::SIZE);
    call(c, self, dll_main_calls.FIFO_LockMemory, h);
    u32 w = call<u32>(c, self, addr_of::FIFO_GetAddress, h);
    st<u32>(c, L.at(c, L.BlgfWorkPtr), w);
    call(c, self, addr_of::memset, w, 0u, BlgfWork::SIZE);
    BlgfWork::variant.set(c, w, variant);
    return h;
}

// The evaluations both passes start with: the player side, the enemy
// entries, then the target rules' indices over the player records.
void evaluate(EeCtx* c, u32 self, const SentoLayout& L) {
    sento_call(c, self, L, L.BLGF_EvalMikata);
    sento_call(c, self, L, L.BLGF_EvalTeki);
    sento_call(c, self, L, L.BLGF_EvalSenkyo);
}

void close_work(EeCtx* c, u32 self, s32 h) {
    call(c, self, dll_main_calls.FIFO_UnLockMemory, h);
    call(c, self, addr_of::FIFO_FreeMemory, h);
}

}  // namespace

// (enemyCommands: five command records for units 6-10, slotClasses: five
// bytes) -> the number of enemy entries of the pass.
void BLGF_BattleLogic_body(EeCtx* c, const SentoLayout& L) {
    u32 commands = arg(c, 0), classes = arg(c, 1);
    u32 self = L.at(c, L.BLGF_BattleLogic);
    s32 h = open_work(c, self, L, 0);
    evaluate(c, self, L);
    sento_call(c, self, L, L.BLGF_LogicMain);
    sento_call(c, self, L, L.BLGF_SetSentoCommand, commands, classes);
    u8 entries = BlgfWork::entryCount.get(c, blgf::work(c, L));
    close_work(c, self, h);
    ret(c, (s32)entries);
}

// (table: the turn command table of 12 records) revises the enemies'
// charge attacks and writes back the records of units 6-10 only.
void BLGF_BattleLogic2_body(EeCtx* c, const SentoLayout& L) {
    u32 table = arg(c, 0);
    u32 self = L.at(c, L.BLGF_BattleLogic2);
    s32 h = open_work(c, self, L, 1);
    evaluate(c, self, L);
    sento_call(c, self, L, L.BLGF_AnalyzeTurnCommand, table);
    sento_call(c, self, L, L.BLGF_LogicReviseMain);
    sento_call(c, self, L, L.BLGF_SetSentoCommand, table + SENTO_ENEMY0 * SentoCommandRec::SIZE, 0u);
    close_work(c, self, h);
}

SENTO_AI_REGISTER(work_pass, "the two AI passes over their work area", work_pass_funcs);
