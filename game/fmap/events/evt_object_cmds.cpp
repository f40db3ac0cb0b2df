// The object and scene-model commands and the model movement, turn and
// motion commands of the map events: most forward their operands to the
// field map's object and scene-model services; the moving ones then hold
// the script until the model has arrived, turned or played its animation;
// command 3 holds it until everything has loaded.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_dispatch.h"

namespace {
using EL = EventLayout;

// The turns' speed, 1/6.
constexpr u32 TURN_SPEED = 0x3E2AAAAB;

constexpr EvtSimple obj_cmds[] = {
    {.label = &EL::EVENT_funcM_5c, .service = ev_row(&EL::FMAP_PreloadObj), .args = {{EA_S16, 0}, {EA_S8, 1}}},
    {.label = &EL::EVENT_funcM_84, .service = ev_row(&EL::FMAP_PreloadObjCancelAll)},
    {.label = &EL::EVENT_funcM_a0, .print = false, .service = ev_row(&EL::FMAP_CreateObj), .args = {{EA_S16, 0}}},
    {.label = &EL::EVENT_funcM_140, .print = false, .service = ev_row(&EL::FMAP_DeleteObj), .args = {{EA_S16, 0}}},
    // Out of the scene.
    {.label = &EL::EVENT_funcM_1d4, .service = ev_row(&EL::FMAP_setSceneModel), .args = {{EA_S16, 0}, {EA_INT, (u32)-1}}},

    // Walk and run: the wait keeps the model and the target as whole words.
    {.label = &EL::EVENT_funcM_1f8, .service = ev_row(&EL::FMAP_setWalkModel), .args = {{EA_S16, 0}, {EA_S16, 1}},
     .task = &EL::EVENT_WaitMoveModelTask, .work = {{EA_S32, 0}, {EA_S32, 1}}},
    {.label = &EL::EVENT_funcM_220, .service = ev_row(&EL::FMAP_setRunModel), .args = {{EA_S16, 0}, {EA_S16, 1}},
     .task = &EL::EVENT_WaitMoveModelTask, .work = {{EA_S32, 0}, {EA_S32, 1}}},
    // The four turns: toward a point, toward a model, to an angle, by an angle.
    {.label = &EL::EVENT_funcM_298, .service = ev_row(&EL::FMAP_setTurnModel1),
     .args = {{EA_S16, 0}, {EA_S16, 1}, {EA_FLOAT, TURN_SPEED}}, .task = &EL::EVENT_WaitTurnModelTask, .work = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_2dc, .service = ev_row(&EL::FMAP_setTurnModel2),
     .args = {{EA_S16, 0}, {EA_S16, 1}, {EA_FLOAT, TURN_SPEED}}, .task = &EL::EVENT_WaitTurnModelTask, .work = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_320, .service = ev_row(&EL::FMAP_setTurnModel3),
     .args = {{EA_S16, 0}, {EA_S16, 1}, {EA_FLOAT, TURN_SPEED}}, .task = &EL::EVENT_WaitTurnModelTask, .command = 11,
     .work = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_398, .service = ev_row(&EL::FMAP_setTurnModel4),
     .args = {{EA_S16, 0}, {EA_S16, 1}, {EA_FLOAT, TURN_SPEED}}, .task = &EL::EVENT_WaitTurnModelTask, .command = 12,
     .work = {{EA_S32, 0}}},
    // The animation: the character-message task looks for this wait (13,
    // model) to stop a speaker's animation.
    {.label = &EL::EVENT_funcM_478, .print = false, .service = ev_row(&EL::FMAP_playMotionModel),
     .args = {{EA_S16, 0}, {EA_S16, 1}}, .task = &EL::EVENT_WaitMotionModelTask, .command = 13, .work = {{EA_S32, 0}}},
    {.label = &EL::EVENT_funcM_4d0, .print = false, .service = ev_row(&EL::FMAP_taikiMotionModel),
     .args = {{EA_S16, 0}, {EA_S16, 1}}},
    {.label = &EL::EVENT_funcM_4e4, .service = ev_row(&EL::FMAP_setFaceModel), .args = {{EA_S16, 0}, {EA_S16, 1}}},
};

// Command 3: waits while an object is being created, an ADX read is queued
// or an effect material is loading, tested in that order; with all done it
// sets the blinking up for the characters now on the map.
void EVENT_LoadAll_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    u32 self = L.at(c, L.EVENT_funcM_b0);
    event_debug_print(c, L, self, {});
    bool busy = call<s32>(c, self, L.at(c, L.FMAP_CreateObjStatAll)) != 0 ||
                call<s32>(c, self, dll_main_calls.SNDDRV_ReadAdxDataEndChk) != 1 ||
                call<s32>(c, self, L.at(c, L.sozai_get_stat), -1) != 1;
    if (!busy) return call(c, self, L.at(c, L.EVPF_PachiReset));
    event_wait(c, L, self, L.EVENT_WaitLoadAllTask, 3, {});
}

// Into the scene, then placed at a placement point or at (X, Y, Z).
void EVENT_LocateModel_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_150);
    s16 model = evt_s16(c, k, 0);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1)});
    call(c, self, L.at(c, L.FMAP_setSceneModel), model, 0);
    call(c, self, L.at(c, L.FMAP_setLocateModel), model, evt_s16(c, k, 1));
}
void EVENT_LocateModelXYZ_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_184);
    s16 model = evt_s16(c, k, 0);
    event_debug_print(c, L, self,
                      {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2), (u32)evt_s32(c, k, 3)});
    call(c, self, L.at(c, L.FMAP_setSceneModel), model, 0);
    call(c, self, L.at(c, L.FMAP_setLocateModelXYZ), model, evt_f32(c, k, 1), evt_f32(c, k, 2), evt_f32(c, k, 3));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_object_cmds_funcs[] = {
    {&L.EVENT_funcM_5c, 0, event_simple<L, obj_cmds, 0>},
    {&L.EVENT_funcM_84, 0, event_simple<L, obj_cmds, 1>},
    {&L.EVENT_funcM_a0, 0, event_simple<L, obj_cmds, 2>},
    {&L.EVENT_funcM_b0, 0, event_label<L, EVENT_LoadAll_body>},
    {&L.EVENT_funcM_140, 0, event_simple<L, obj_cmds, 3>},
    {&L.EVENT_funcM_150, 0, event_label<L, EVENT_LocateModel_body>},
    {&L.EVENT_funcM_184, 0, event_label<L, EVENT_LocateModelXYZ_body>},
    {&L.EVENT_funcM_1d4, 0, event_simple<L, obj_cmds, 4>},
    {&L.EVENT_funcM_1f8, 0, event_simple<L, obj_cmds, 5>},
    {&L.EVENT_funcM_220, 0, event_simple<L, obj_cmds, 6>},
    {&L.EVENT_funcM_298, 0, event_simple<L, obj_cmds, 7>},
    {&L.EVENT_funcM_2dc, 0, event_simple<L, obj_cmds, 8>},
    {&L.EVENT_funcM_320, 0, event_simple<L, obj_cmds, 9>},
    {&L.EVENT_funcM_398, 0, event_simple<L, obj_cmds, 10>},
    {&L.EVENT_funcM_478, 0, event_simple<L, obj_cmds, 11>},
    {&L.EVENT_funcM_4d0, 0, event_simple<L, obj_cmds, 12>},
    {&L.EVENT_funcM_4e4, 0, event_simple<L, obj_cmds, 13>},
};
}  // namespace

EVENT_REGISTER(evt_object_cmds, "the object, scene-model and model movement commands", evt_object_cmds_funcs);
