// The world, camera and map-state commands: the world map's movement and
// time limits, the field camera's clear colour, the script's sleep, the
// message trigger request, the request to leave the map, the stored
// world-map position, an event battle's light filter, a free recovery of
// the party, and the area visit and town selection bits. None of them
// waits through the wait table.
#include "game/fmap/events/event_dispatch.h"

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

namespace {
using E = EventLayout;

// The handlers that only forward their operands.
constexpr EvtSimple world_cmds[] = {
    {.label = &E::EVENT_funcM_1f30, .service = ev_row(&E::FMAP_worldMoveLimit), .args = {{EA_S16, 0}, {EA_F32, 1}}},
    {.label = &E::EVENT_funcM_1f5c, .service = ev_row(&E::FMAP_worldMoveLimitCancel)},
    {.label = &E::EVENT_funcM_2540, .service = ev_row(&E::FMAP_worldTimeLimit), .args = {{EA_S16, 0}}},
    {.label = &E::EVENT_funcM_255c, .service = ev_row(&E::FMAP_worldTimeLimitCancel)},
    {.label = &E::EVENT_funcM_2d40, .service = ev_row(&E::lf_make_for_event_btl), .args = {{EA_S32, 0}}},
};

constexpr s32 FIELD_CAMERA = 3;
constexpr u8 EXIT_BY_EVENT = 5;
constexpr s32 DUNGEON_AREAS = 27, DUNGEON_ROOMS = 96;

u32 bit_of(s32 n) { return 1u << ((u32)n & 31); }
// A visit or selection word with one bit set (any non-zero `set`) or cleared.
void change_bit(EeCtx* c, const Global<u32>& word, s32 set, s32 bit) {
    u32 w = word.get(c);
    word.set(c, set != 0 ? w | bit_of(bit) : w & ~bit_of(bit));
}

// (frames): the script sleeps that many frames once its run ends. The
// event driver's routine has no guest address, so it is called through its
// entry of the main-executable call table, whatever that entry holds.
void EVENT_sleep(EeCtx* c, const E& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2018);
    s32 frames = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)frames});
    call(c, self, dll_main_calls.EVTHI_SetSleepCnt, frames);
}

// (red, green, blue): the field camera's clear colour, in its slot and in
// the field map's own state.
void EVENT_clear_colour(EeCtx* c, const E& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1fa0);
    u8 r = evt_u8(c, k, 0), g = evt_u8(c, k, 1), b = evt_u8(c, k, 2);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2)});
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FIELD_CAMERA);
    st<u8>(c, cam + B3DCamera::clearColor.off + 0, r);
    st<u8>(c, cam + B3DCamera::clearColor.off + 1, g);
    st<u8>(c, cam + B3DCamera::clearColor.off + 2, b);
    call(c, self, L.at(c, L.FMAP_CameraClearColor), (u32)r, (u32)g, (u32)b);
}

// (value): the trigger off now; 0 lets the next sound wait to end turn it
// on again, anything else keeps it off.
void EVENT_trigger_request(EeCtx* c, const E& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1ff0);
    s32 v = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)v});
    call(c, self, L.at(c, L.EVMF_SetTrigger), 0, 0);
    st<s32>(c, L.at(c, L.EVENT_MsgTriggerReq), v);
}

// (): asks the map main state machine to leave the map for the state the
// event's request kind picks.
void EVENT_map_exit(EeCtx* c, const E& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_1f78), {});
    GlbMapChangeKind.set(c, EXIT_BY_EVENT);
    GlbMapChangeReq.set(c, 1);
}

// (x, z): the stored world-map position, the integers as floats.
void EVENT_world_position(EeCtx* c, const E& L, const EventCmd& k) {
    s32 x = evt_s32(c, k, 0), z = evt_s32(c, k, 1);
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_24f4), {(u32)x, (u32)z});
    GlbShipPlace.set(c, 0, fpu_cvt_s(x));
    GlbShipPlace.set(c, 2, fpu_cvt_s(z));
}

// (): every party member's HP, TP and ailments restored at no cost, by
// the town module's inn routine.
void EVENT_free_recovery(EeCtx* c, const E& L, const EventCmd&) {
    u32 self = L.at(c, L.EVENT_funcM_2524);
    event_debug_print(c, L, self, {});
    call(c, self, L.call_target(c, L.TownNaibu_ShukuhakuShuri_jal), 0);
}

// (set, word, bit): a field-area visit bit (word 0) or a dungeon-area one
// (any other word), set or cleared; the bit number is taken modulo 32.
void EVENT_visit_bit(EeCtx* c, const E& L, const EventCmd& k) {
    s32 set = evt_s32(c, k, 0), which = evt_s32(c, k, 1), bit = evt_s32(c, k, 2);
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_20cc), {(u32)set, (u32)which, (u32)bit});
    change_bit(c, which == 0 ? GlbFGMapMarkBits : GlbFGMapPlaceBits, set, bit);
}

// (set, bit): a town selection bit, set or cleared.
void EVENT_town_bit(EeCtx* c, const E& L, const EventCmd& k) {
    s32 set = evt_s32(c, k, 0), bit = evt_s32(c, k, 1);
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_2188), {(u32)set, (u32)bit});
    change_bit(c, GlbTownSelectBits, set, bit);
}

// (): the town selection lists no area.
void EVENT_town_clear(EeCtx* c, const E& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_21ec), {});
    GlbTownSelectBits.set(c, 0);
}

// (): the town selection lists exactly the visited field areas.
void EVENT_town_visited(EeCtx* c, const E& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_2208), {});
    GlbTownSelectBits.set(c, GlbFGMapMarkBits.get(c));
}

// (map): the map's dungeon area and room marked visited, whatever kind of
// map it is; an area or room past the bits changes nothing.
void EVENT_room_visited(EeCtx* c, const E& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2dc0);
    s16 map = evt_s16(c, k, 0);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    GuestFrame f(c, 8);
    call(c, self, L.at(c, L.FMAP_getMapAreaNo), (s32)map, f.addr(0), f.addr(4), 0);
    s16 a = (s16)(ld<u16>(c, f.addr(0)) - 1), r = (s16)(ld<u16>(c, f.addr(4)) - 1);
    if (a < 0 || a >= DUNGEON_AREAS || r < 0 || r >= DUNGEON_ROOMS) return;
    GlbFGMapPlaceBits.set(c, GlbFGMapPlaceBits.get(c) | bit_of(a));
    u32 w = 3 * (u32)a + (u32)r / 32;
    GlbMapVisitBits.set(c, w, GlbMapVisitBits.get(c, w) | bit_of(r));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_world_cmds_funcs[] = {
    {&L.EVENT_funcM_1f30, 0, event_simple<L, world_cmds, 0>},
    {&L.EVENT_funcM_1f5c, 0, event_simple<L, world_cmds, 1>},
    {&L.EVENT_funcM_2540, 0, event_simple<L, world_cmds, 2>},
    {&L.EVENT_funcM_255c, 0, event_simple<L, world_cmds, 3>},
    {&L.EVENT_funcM_2d40, 0, event_simple<L, world_cmds, 4>},
    {&L.EVENT_funcM_2018, 0, event_label<L, EVENT_sleep>},
    {&L.EVENT_funcM_1fa0, 0, event_label<L, EVENT_clear_colour>},
    {&L.EVENT_funcM_1ff0, 0, event_label<L, EVENT_trigger_request>},
    {&L.EVENT_funcM_1f78, 0, event_label<L, EVENT_map_exit>},
    {&L.EVENT_funcM_24f4, 0, event_label<L, EVENT_world_position>},
    {&L.EVENT_funcM_2524, 0, event_label<L, EVENT_free_recovery>},
    {&L.EVENT_funcM_20cc, 0, event_label<L, EVENT_visit_bit>},
    {&L.EVENT_funcM_2188, 0, event_label<L, EVENT_town_bit>},
    {&L.EVENT_funcM_21ec, 0, event_label<L, EVENT_town_clear>},
    {&L.EVENT_funcM_2208, 0, event_label<L, EVENT_town_visited>},
    {&L.EVENT_funcM_2dc0, 0, event_label<L, EVENT_room_visited>},
};
}  // namespace

EVENT_REGISTER(evt_world_cmds, "the world, camera and map-state commands", evt_world_cmds_funcs);
