// The battle queries: how the running battle stands, for the module that
// started it and for the other battle modules. None keeps state of its own;
// they read the main task's work record through the main task pointer, the
// flow's battle-wide data and the global game data.
#include "game/sento/flow/flow_funcs.h"
#include "game/main/core/sys_error.h"

namespace {
constexpr u8 STATE_FINISHED = 254;
constexpr u8 OUTCOME_WON = 4;  // 5 lost, 6 escaped: answered 1, 2, 3
constexpr u32 SHOOTING_WORDS = 6;
constexpr u32 TOKUSHU_PARTS = 10;
constexpr s32 PLAYER_SIDE = 1;
constexpr u16 NO_ITEM = 0xFFFF;
}  // namespace

// -1 while the battle runs; once the main task has reached its final state,
// deletes it, clears the pointer and answers 1 won, 2 lost, 3 escaped.
void Sento_EndChk_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.Sento_EndChk);
    u32 task = sflow_main_task(c, L);
    u32 work = SYS_TaskRec::work.get(c, task);
    if (SentoMainWork::state.get(c, work) != STATE_FINISHED) return ret(c, -1);
    s32 outcome = SentoMainWork::outcome.get(c, work);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, L.at(c, L.sento_main_task), 0);
    ret(c, outcome - OUTCOME_WON + 1);
}

// (enemy slot 0-4): the action planned for that enemy this turn.
void Sento_GetTekiKodo_body(EeCtx* c, const SentoFlowLayout& L) {
    u8 slot = arg<u8>(c, 0);
    ret(c, (s32)ld<s8>(c, L.at(c, L.enemy_action) + slot));
}

void Sento_GetSentoTurn_body(EeCtx* c, const SentoFlowLayout& L) {
    ret(c, (s32)SentoMainWork::turn.get(c, sflow_main_work(c, L)));
}

void Sento_GetSentoKekka_body(EeCtx* c, const SentoFlowLayout& L) {
    ret(c, (s32)ld<s8>(c, L.at(c, L.result)));
}

// (charge attack): 1 when its kind is one of the shooting kinds. The list
// ends at its first negative word, and never reads past its six words.
void Sento_GetShagekiChk_body(EeCtx* c, const SentoFlowLayout& L) {
    u16 id = arg<u16>(c, 0);
    s32 kind = GlbChargeRec::kind.get(c, GlbChargeRec::at(id));
    u32 list = L.at(c, L.shooting_kinds);
    for (u32 i = 0; i < SHOOTING_WORDS; i++) {
        s32 code = ld<s32>(c, list + 4 * i);
        if (code < 0) break;
        if (code == kind) return ret(c, 1);
    }
    ret(c, 0);
}

// 0 during the command input (state 5) and the steps from its end to the
// turn's playback (12-14), else 1.
void Sento_GetSentoStat_body(EeCtx* c, const SentoFlowLayout& L) {
    u8 state = SentoMainWork::state.get(c, sflow_main_work(c, L));
    ret(c, state == 5 || state == 12 || state == 13 || state == 14 ? 0 : 1);
}

// Marks the victory pose and fanfare to be left out (bit 1 of the result).
void Sento_SkipWinPose_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 result = L.at(c, L.result);
    st<u8>(c, result, (u8)(ld<u8>(c, result) | 2));
}

// (unit, part index 0-9): the special-ability bits of that part of a player
// unit's Vrek, 0 for an empty part slot. Any other unit or index stops.
void Sento_GetTokushu_body(EeCtx* c, const SentoFlowLayout& L) {
    u8 unit = arg<u8>(c, 0);
    s8 k = arg<s8>(c, 1);
    u32 self = L.at(c, L.Sento_GetTokushu);
    if (sflow_call(c, self, L, L.TekiMikataHantei, (u32)unit) != PLAYER_SIDE)
        sys_error2(c, self, L.at(c, L.tokushu_unit_text), (u32)unit);
    if ((u32)(s32)k >= TOKUSHU_PARTS) sys_error2(c, self, L.at(c, L.tokushu_part_text), (s32)k);
    u32 vrek = GlbVrekRec::at(GlbSlotChara(c, unit));
    u8 slot = ld<u8>(c, L.at(c, L.tokushu_slots) + (u32)k);
    u16 item = GlbVrekRec::parts.get(c, vrek, slot);
    if (item == NO_ITEM) return ret(c, 0);
    u16 part = GlbItemRec::index.get(c, GlbItemRec::at(item));
    ret(c, GlbPartsRec::abilities.get(c, GlbPartsRec::at(part)));
}

SFLOW_REGISTER(queries, "the battle queries", queries_funcs);
