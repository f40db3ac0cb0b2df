// The NPC, talk, message and camera commands of the map events: NPC facing
// angles saved and turned back to, the talk and message commands that hand
// a message to the message tasks and hold the script until it is read, the
// message insertion values and the field camera.
#include "game/fmap/events/event_dispatch.h"

namespace {
using EL = EventLayout;

constexpr u32 TURN_SPEED = 0x3E2AAAAB;  // 1/6
constexpr s32 NO_NPC = -1;

constexpr EvtSimple talk_cmds[] = {
    // A character's message: work +8 message, +12 character, +16 talk mode.
    {.label = &EL::EVENT_funcM_67c, .task = &EL::EVENT_CharMsgTask, .work = {{EA_S32, 1}, {EA_S32, 0}, {EA_INT, 0}}},
    {.label = &EL::EVENT_funcM_6e8, .task = &EL::EVENT_CharMsgTask, .work = {{EA_S32, 0}, {EA_S32, 1}, {EA_INT, 0}}},
    // Command 20: no speaker, fade mode.
    {.label = &EL::EVENT_funcM_75c, .task = &EL::EVENT_CharMsgTask, .command = 20,
     .work = {{EA_S32, 0}, {EA_INT, (u32)NO_NPC}, {EA_INT, 1}}},
    {.label = &EL::EVENT_funcM_7d4, .service = ev_row(&EL::EVMF_SetInsVal), .args = {{EA_S32, 0}, {EA_S32, 1}}},
    {.label = &EL::EVENT_funcM_50c, .service = ev_row(&EL::FMAP_CameraMode), .args = {{EA_S8, 0}}},
};

// The saved angle number i (unchecked: the script's numbers are its own).
u32 saved_angle(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    return L.at(c, L.EVENT_NpcAngleTbl) + 4u * (u32)evt_s32(c, k, 1);
}
u32 npc_rec(EeCtx* c, const EventLayout& L, u32 self, s16 npc) {
    return call<u32>(c, self, L.at(c, L.FMAP_getNpcData), -1, -1, npc);
}

// Keeps the NPC's facing angle in a saved angle; an NPC not on the map
// gives record 0, and the service then writes nothing.
void EVENT_SaveNpcAngle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_248);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1)});
    u32 rec = npc_rec(c, L, self, evt_s16(c, k, 0));
    call(c, self, L.at(c, L.FMAP_getNpcRoteto2), rec, 0, saved_angle(c, L, k), 0);
}

// Turns the NPC back to a saved angle and waits for the turn.
void EVENT_TurnNpcToAngle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_410);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1)});
    u32 rec = npc_rec(c, L, self, evt_s16(c, k, 0));
    float angle = ld<float>(c, saved_angle(c, L, k));
    call(c, self, L.at(c, L.FMAP_setNpcLook), rec, angle, std::bit_cast<float>(TURN_SPEED));
    event_wait(c, L, self, L.EVENT_WaitTurnModelTask, k.command, {(u32)evt_s32(c, k, 0)});
}

// Command 18: the NPC stops, turns toward NPC 1 and then speaks; without an
// NPC (-1) the message task starts at its second phase, the message itself.
void EVENT_NpcTalk_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_5b8);
    s32 msg = evt_s32(c, k, 0), npc = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)msg, (u32)npc});
    u32 rec = npc_rec(c, L, self, evt_s16(c, k, 1));
    call(c, self, L.at(c, L.FMAP_setNpcMoveOFF), rec);
    call(c, self, L.at(c, L.FMAP_setNpcLookAtNpc), rec, 1, std::bit_cast<float>(TURN_SPEED));
    event_wait(c, L, self, L.EVENT_NpcLookAtMsgTask, 18, {(u32)msg, (u32)npc, npc == NO_NPC ? 1u : 0u});
}

// The camera angle: three operands for the first form, any other count for
// the second, which reads four.
void EVENT_CameraAngle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_52c);
    s16 a = evt_s16(c, k, 0), b = evt_s16(c, k, 1), d = evt_s16(c, k, 2);
    if (k.count == 3) {
        event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2)});
        return call(c, self, L.at(c, L.FMAP_CameraAngle), a, b, d);
    }
    s16 e = evt_s16(c, k, 3);
    event_debug_print(c, L, self,
                      {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2), (u32)evt_s32(c, k, 3)});
    call(c, self, L.at(c, L.FMAP_CameraAngle2), a, b, d, e);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_talk_cmds_funcs[] = {
    {&L.EVENT_funcM_248, 0, event_label<L, EVENT_SaveNpcAngle_body>},
    {&L.EVENT_funcM_410, 0, event_label<L, EVENT_TurnNpcToAngle_body>},
    {&L.EVENT_funcM_50c, 0, event_simple<L, talk_cmds, 4>},
    {&L.EVENT_funcM_52c, 0, event_label<L, EVENT_CameraAngle_body>},
    {&L.EVENT_funcM_5b8, 0, event_label<L, EVENT_NpcTalk_body>},
    {&L.EVENT_funcM_67c, 0, event_simple<L, talk_cmds, 0>},
    {&L.EVENT_funcM_6e8, 0, event_simple<L, talk_cmds, 1>},
    {&L.EVENT_funcM_75c, 0, event_simple<L, talk_cmds, 2>},
    {&L.EVENT_funcM_7d4, 0, event_simple<L, talk_cmds, 3>},
};
}  // namespace

EVENT_REGISTER(evt_talk_cmds, "the NPC, talk, message and camera commands", evt_talk_cmds_funcs);
