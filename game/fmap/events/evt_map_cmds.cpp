// The map change, door, elevator, encounter and item-box commands of the
// map events: map changes and battles are asked of the map main state
// machine through the change request of the global work area, which it
// reads on its next frame; doors and elevators are the field map's own
// events; the floor list and the item boxes hold the script in tasks.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"

namespace {
using EL = EventLayout;

// The kinds of a change request.
constexpr u8 REQ_PLAIN = 1, REQ_AREA = 2, REQ_MAP = 3, REQ_BATTLE = 4, REQ_SIX = 6;
constexpr u32 ARRIVAL_WORDS = 6;
// Entry points kept apart, tested as (entry - first) < count, unsigned.
constexpr u32 KEPT_ENTRY_FIRST = 2800, KEPT_ENTRIES = 964;
constexpr u32 ENCOUNTS = 324, ENCOUNT_SIZE = 4;
// The item boxes' opened flags: 256 boxes to each of three event-variable
// arrays from box 2000 on, the last taking every box past them.
constexpr s32 FIRST_BOX = 2000, BOXES_PER_ARRAY = 256;
constexpr u32 BOX_ARRAYS[] = {96, 97, 98};
// The field event record FMAP_IventChk fills: map, entry point and the
// arrival values.
constexpr u32 IVENT_REC = 60, IVENT_MAP = 6, IVENT_ENTRY = 8, IVENT_ARRIVAL = 12;
constexpr u32 DOOR_SCRATCH = 64;

constexpr EvtSimple map_cmds[] = {
    {.label = &EL::EVENT_funcM_850, .service = ev_row(&EL::FMAP_IventMoveElevator), .args = {{EA_S16, 0}}},
    {.label = &EL::EVENT_funcM_f84, .service = ev_row(&EL::FMAP_IventCloseDoor), .args = {{EA_S16, 0}}},
    {.label = &EL::EVENT_funcM_1014, .service = ev_row(&EL::MMSF_MapNameStart)},
    {.label = &EL::EVENT_funcM_16e4, .service = ev_row(&EL::FMAP_DisebleKorijyon)},
};

void request(EeCtx* c, u8 kind) {
    GlbMapChangeKind.set(c, kind);
    GlbMapChangeReq.set(c, 1);
}

// Command 21: the floor list opens and the script waits for its answer.
void EVENT_FloorList_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_7f8);
    s32 list = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)list});
    call(c, self, L.call_target(c, L.EVENT_FloorList_Open_jal), list, 3);
    event_wait(c, L, self, L.EVENT_WaitFloorListTask, 21, {});
}

void EVENT_OpenDoor_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_f60);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    GuestFrame scratch(c, DOOR_SCRATCH);
    call(c, self, L.at(c, L.FMAP_IventOpenDoor), evt_s16(c, k, 0), scratch.addr());
}

// Command 35: the box is marked opened and the give-item task opens it,
// gives its contents and shows its message. A box number below the first
// box owns no flag and marks none.
void EVENT_ItemBox_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_e7c);
    s32 box = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)box});
    if (box >= FIRST_BOX) {
        s32 d = box - FIRST_BOX, q = d / BOXES_PER_ARRAY;
        u32 array = BOX_ARRAYS[q < 2 ? q : 2];
        call(c, self, dll_main_calls.EvtSetHairetsu, array, (u32)(d - BOXES_PER_ARRAY * q), 1);
    }
    u32 rec = call<u32>(c, self, L.at(c, L.CMMF_DoEvent_CheckItemBox), (s16)box);
    u32 kind = (u32)(s32)ld<s8>(c, rec + 2), thing = (u32)(s32)ld<s16>(c, rec + 4);
    u32 count = (u32)(s32)ld<s16>(c, rec + 6), msg = (u32)(s32)ld<s16>(c, rec + 8);
    event_wait(c, L, self, L.EVENT_GiveItemTask, 35, {(u32)box, kind, thing, count, 0, msg});
}

// A pending field event (a door or an area's exit) becomes an area change.
void EVENT_AreaChange_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    u32 self = L.at(c, L.EVENT_funcM_1204);
    event_debug_print(c, L, self, {});
    GuestFrame rec(c, IVENT_REC);
    if (call<s32>(c, self, L.at(c, L.FMAP_IventChk), rec.addr()) != 1) return;
    GlbMapNo.set(c, ld<u16>(c, rec.addr(IVENT_MAP)));
    GlbMapChangeKind.set(c, REQ_AREA);
    u16 entry = ld<u16>(c, rec.addr(IVENT_ENTRY));
    GlbMapEntryNo.set(c, entry);
    GlbMapEntranceNo.set(c, (s16)entry);
    for (u32 i = 0; i < ARRIVAL_WORDS; i++) st<u32>(c, GlbMapPos.addr + 4 * i, ld<u32>(c, rec.addr(IVENT_ARRIVAL + 4 * i)));
    GlbMapChangeReq.set(c, 1);
}

// A change to a map and entry point; kind 3 for selector 0, else 2.
void EVENT_MapChange_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_129c);
    u16 map = evt_u16(c, k, 0), entry = evt_u16(c, k, 1);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2)});
    GlbMapNo.set(c, map);
    GlbMapChangeKind.set(c, evt_s32(c, k, 2) == 0 ? REQ_MAP : REQ_AREA);
    GlbMapEntryNo.set(c, entry);
    if ((u32)entry - KEPT_ENTRY_FIRST < KEPT_ENTRIES) GlbMapEntranceNo.set(c, (s16)entry);
    GlbMapChangeReq.set(c, 1);
}

void EVENT_RequestPlain_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_1474), {});
    request(c, REQ_PLAIN);
}
void EVENT_RequestSix_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_1498), {});
    request(c, REQ_SIX);
}

// A battle with the team: the field map's encounter record gives its five
// enemies; stage -1 is the terrain under the player. Without an encounter
// area under the player there is no team, and the record holds nothing but
// what the stack held: no battle is asked for, as with a key of the
// encounter table that no entry holds.
void battle(EeCtx* c, const EventLayout& L, u32 self, s16 team, s32 stage) {
    GuestFrame rec(c, FMAP_EncountTeam::RESULT);
    if (call<s32>(c, self, L.at(c, L.FMAP_EncountTeam), team, rec.addr()) != 1) return;
    u8 ground = stage == -1 ? (u8)call<u32>(c, self, L.at(c, L.FMAP_GetPlayerTikei)) : (u8)stage;
    GlbBattleSetup::stage.set(c, GlbBattleSetup::ADDR, ground);
    GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
    for (u32 i = 0; i < GlbBattleSetup::ENEMIES; i++)
        GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, FMAP_EncountTeam::enemies.get(c, rec.addr(), i));
    GlbBattleSetup::escapeLock.set(c, GlbBattleSetup::ADDR, 1);
    request(c, REQ_BATTLE);
}
void EVENT_Battle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1310);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1)});
    battle(c, L, self, evt_s16(c, k, 0), evt_s32(c, k, 1));
}
// A battle with the team of the first encounter entry holding the key; no
// entry, no battle.
void EVENT_EncountBattle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1388);
    s32 key = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)key, (u32)evt_s32(c, k, 1)});
    u32 tbl = L.at(c, L.EVENT_EncountTbl);
    for (u32 i = 0; i < ENCOUNTS; i++)
        if (ld<s16>(c, tbl + ENCOUNT_SIZE * i) == key)
            return battle(c, L, self, ld<s16>(c, tbl + ENCOUNT_SIZE * i + 2), evt_s32(c, k, 1));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_map_cmds_funcs[] = {
    {&L.EVENT_funcM_7f8, 0, event_label<L, EVENT_FloorList_body>},
    {&L.EVENT_funcM_850, 0, event_simple<L, map_cmds, 0>},
    {&L.EVENT_funcM_e7c, 0, event_label<L, EVENT_ItemBox_body>},
    {&L.EVENT_funcM_f60, 0, event_label<L, EVENT_OpenDoor_body>},
    {&L.EVENT_funcM_f84, 0, event_simple<L, map_cmds, 1>},
    {&L.EVENT_funcM_1014, 0, event_simple<L, map_cmds, 2>},
    {&L.EVENT_funcM_1204, 0, event_label<L, EVENT_AreaChange_body>},
    {&L.EVENT_funcM_129c, 0, event_label<L, EVENT_MapChange_body>},
    {&L.EVENT_funcM_1310, 0, event_label<L, EVENT_Battle_body>},
    {&L.EVENT_funcM_1388, 0, event_label<L, EVENT_EncountBattle_body>},
    {&L.EVENT_funcM_1474, 0, event_label<L, EVENT_RequestPlain_body>},
    {&L.EVENT_funcM_1498, 0, event_label<L, EVENT_RequestSix_body>},
    {&L.EVENT_funcM_16e4, 0, event_simple<L, map_cmds, 3>},
};
}  // namespace

EVENT_REGISTER(evt_map_cmds, "the map change, door, elevator, encounter and item-box commands", evt_map_cmds_funcs);
