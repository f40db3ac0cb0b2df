// The wait tasks that show a character's message in the event window and
// hold the script until it has closed: one first waits for an NPC to turn
// towards the player and afterwards gives it back its own movement, the
// other cancels the motion that a pending motion wait plays on the speaker.
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/events/evt_wait_tasks.h"
#include "game/main/core/evt.h"

namespace {
constexpr u32 TALK_WITH_LIPS = 1;  // the player's text speed, with lip-sync
constexpr s32 NONE = -1;
// The motion command: its wait task holds the model at work +8.
constexpr s32 MOTION_COMMAND = 13;

u32 npc_record(EeCtx* c, const EventLayout& L, u32 self, u32 chara) {
    return call<u32>(c, self, L.at(c, L.FMAP_getNpcData), 0xFFFFFFFFu, 0xFFFFFFFFu, (u32)(s32)(s16)chara);
}

// Work: +8 message, +12 character (its low half the NPC), +16 phase: 0
// waiting for the NPC's turn, 1 the message.
void EVENT_NpcLookAtMsgTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_NpcLookAtMsgTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    u32 chara = ld<u32>(c, work + 12);
    switch ((s32)ld<u32>(c, work + 16)) {
    case 0: {
        // The message starts from the next frame once the NPC's turn is
        // under way. A map without that NPC has no turn to wait for.
        u32 npc = npc_record(c, L, self, chara);
        if (npc == 0 || call<s32>(c, self, L.at(c, L.FMAP_chkNpcLookAtIsEnd), npc) == 0) st<u32>(c, work + 16, 1);
        return;
    }
    case 1: {
        if (call<s32>(c, self, L.at(c, L.EVMF_SetCharMsg), chara, ld<u32>(c, work + 8), 0u, TALK_WITH_LIPS) != 0) return;
        if ((s32)chara != NONE) call(c, self, L.at(c, L.FMAP_setNpcMoveAUTO), npc_record(c, L, self, chara));
        event_release(c, self, rec);
        return;
    }
    default: return;
    }
}

// Work: +8 message, +12 character (also the model a motion wait may
// watch), +16 fade mode. When the message is over, every pending motion
// wait on that model has its motion cancelled, one call per wait.
void EVENT_CharMsgTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_CharMsgTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    u32 chara = ld<u32>(c, work + 12);
    if (call<s32>(c, self, L.at(c, L.EVMF_SetCharMsg), chara, ld<u32>(c, work + 8), ld<u32>(c, work + 16), TALK_WITH_LIPS) != 0)
        return;
    if ((s32)chara != NONE) {
        for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++) {
            u32 entry = EVTHI_WaitTbl + 8 * i;
            if (EVTHI_WaitEntry::state.get(c, entry) != EVT_WAIT_RUN) continue;
            u32 other = ld<u32>(c, EVTHI_WaitEntry::word.get(c, entry) + 4);
            if (EVENT_WaitWork::command.get(c, other) == MOTION_COMMAND && EVENT_WaitWork::w8.get(c, other) == chara)
                call(c, self, L.at(c, L.FMAP_cancelMotionModel), (u32)(s32)(s16)chara);
        }
    }
    event_release(c, self, rec);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_char_msg_funcs[] = {
    {&L.EVENT_CharMsgTask, SIZE_UNKNOWN, layout_entry<L, EVENT_CharMsgTask_body>},
    {&L.EVENT_NpcLookAtMsgTask, SIZE_UNKNOWN, layout_entry<L, EVENT_NpcLookAtMsgTask_body>},
};
}  // namespace

EVENT_REGISTER(evt_char_msg, "the character-message wait tasks", evt_char_msg_funcs);
