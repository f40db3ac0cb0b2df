// The map commands on the moving things of a field map: automatic movement
// of the player and the NPCs, basic motions, head animations and eye
// lights of models, flights along a path, the five ship events and the
// reload of the party's Vrek models. The field-map engine does the work;
// the lasting ones hold the script through a wait task.
#include "game/fmap/events/event_dispatch.h"

namespace {

// Operand 0 is -1 for the player, else an NPC number: the player's
// automatic movement, or the NPC's record (0 when the map has none, which
// the service takes as nothing to do).
void npc_move(EeCtx* c, const EventLayout& L, const EventCmd& k, u32 self, const Off& player, const Off& npc) {
    s32 who = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)who});
    if (who == -1) {
        call(c, self, L.at(c, player));
        return;
    }
    u32 rec = call<u32>(c, self, L.at(c, L.FMAP_getNpcData), -1, -1, (s32)(s16)who);
    call(c, self, L.at(c, npc), rec);
}

void EVENT_move_off_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    npc_move(c, L, k, L.at(c, L.EVENT_funcM_1e80), L.FMAP_MoveAutoOFF, L.FMAP_setNpcMoveOFF);
}
void EVENT_move_on_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    npc_move(c, L, k, L.at(c, L.EVENT_funcM_1ec8), L.FMAP_MoveAutoON, L.FMAP_setNpcMoveAUTO);
}

// A ship event: the service with the ship model (-1 the party's ship), then
// its own wait task, which polls the event's state with operand 0's word.
constexpr EvtSimple ship_event(const Off EventLayout::* label, const Off EventLayout::* service,
                               const Off EventLayout::* task) {
    return {.label = label, .service = ev_row(service), .args = {{EA_S16, 0}}, .task = task, .work = {{EA_S32, 0}}};
}

// A flight to a target point, or to a position given as two integers
// handed over as floats; the waiting forms keep both operand words.
constexpr EvtArg FLY_POINT[] = {{EA_S16, 0}, {EA_S16, 1}};
constexpr EvtArg FLY_XZ[] = {{EA_S16, 0}, {EA_F32, 1}, {EA_F32, 2}};

constexpr EvtSimple ship_cmds[] = {
    {.label = &EventLayout::EVENT_funcM_1f10, .service = ev_row(&EventLayout::FMAP_playKihonMotionModel),
     .args = {{EA_S16, 0}}},
    {.label = &EventLayout::EVENT_funcM_20a4, .service = ev_row(&EventLayout::FMAP_setEyeLightModel),
     .args = {{EA_S16, 0}, {EA_S16, 1}}},
    {.label = &EventLayout::EVENT_funcM_2228, .service = ev_row(&EventLayout::FMAP_playNeckModel),
     .args = {{EA_S16, 0}, {EA_S16, 1}}, .task = &EventLayout::EVENT_WaitNeckModelTask, .work = {{EA_S32, 0}}},
    ship_event(&EventLayout::EVENT_funcM_2260, &EventLayout::FMAP_IventSetToujyo, &EventLayout::EVENT_WaitToujyoTask),
    ship_event(&EventLayout::EVENT_funcM_228c, &EventLayout::FMAP_IventSetRiriku, &EventLayout::EVENT_WaitRirikuTask),
    ship_event(&EventLayout::EVENT_funcM_22b8, &EventLayout::FMAP_IventSetTyakuriku,
               &EventLayout::EVENT_WaitTyakurikuTask),
    ship_event(&EventLayout::EVENT_funcM_22e8, &EventLayout::FMAP_IventSetOriru, &EventLayout::EVENT_WaitOriruTask),
    ship_event(&EventLayout::EVENT_funcM_2318, &EventLayout::FMAP_IventSetUtyuido, &EventLayout::EVENT_WaitUtyuidoTask),
    {.label = &EventLayout::EVENT_funcM_23ec, .service = ev_row(&EventLayout::FMAP_setFlyModel),
     .args = {FLY_POINT[0], FLY_POINT[1]}, .task = &EventLayout::EVENT_WaitMoveModelTask,
     .work = {{EA_S32, 0}, {EA_S32, 1}}},
    {.label = &EventLayout::EVENT_funcM_2414, .service = ev_row(&EventLayout::FMAP_setFlyModel4),
     .args = {FLY_XZ[0], FLY_XZ[1], FLY_XZ[2]}, .task = &EventLayout::EVENT_WaitMoveModelTask,
     .work = {{EA_S32, 0}, {EA_S32, 1}}},
    {.label = &EventLayout::EVENT_funcM_24a0, .service = ev_row(&EventLayout::FMAP_setFlyModel),
     .args = {FLY_POINT[0], FLY_POINT[1]}},
    {.label = &EventLayout::EVENT_funcM_24c8, .service = ev_row(&EventLayout::FMAP_setFlyModel4),
     .args = {FLY_XZ[0], FLY_XZ[1], FLY_XZ[2]}},
    {.label = &EventLayout::EVENT_funcM_2d60, .service = ev_row(&EventLayout::FMAP_VrekReload),
     .task = &EventLayout::EVENT_WaitVrekReloadTask},
};

template <const EventLayout& L>
constexpr LayoutFunc evt_ship_cmds_funcs[] = {
    {&L.EVENT_funcM_1e80, 0, event_label<L, EVENT_move_off_body>},
    {&L.EVENT_funcM_1ec8, 0, event_label<L, EVENT_move_on_body>},
    {&L.EVENT_funcM_1f10, 0, event_simple<L, ship_cmds, 0>},
    {&L.EVENT_funcM_20a4, 0, event_simple<L, ship_cmds, 1>},
    {&L.EVENT_funcM_2228, 0, event_simple<L, ship_cmds, 2>},
    {&L.EVENT_funcM_2260, 0, event_simple<L, ship_cmds, 3>},
    {&L.EVENT_funcM_228c, 0, event_simple<L, ship_cmds, 4>},
    {&L.EVENT_funcM_22b8, 0, event_simple<L, ship_cmds, 5>},
    {&L.EVENT_funcM_22e8, 0, event_simple<L, ship_cmds, 6>},
    {&L.EVENT_funcM_2318, 0, event_simple<L, ship_cmds, 7>},
    {&L.EVENT_funcM_23ec, 0, event_simple<L, ship_cmds, 8>},
    {&L.EVENT_funcM_2414, 0, event_simple<L, ship_cmds, 9>},
    {&L.EVENT_funcM_24a0, 0, event_simple<L, ship_cmds, 10>},
    {&L.EVENT_funcM_24c8, 0, event_simple<L, ship_cmds, 11>},
    {&L.EVENT_funcM_2d60, 0, event_simple<L, ship_cmds, 12>},
};
}  // namespace

EVENT_REGISTER(evt_ship_cmds, "the scene-model, NPC and ship commands", evt_ship_cmds_funcs);
