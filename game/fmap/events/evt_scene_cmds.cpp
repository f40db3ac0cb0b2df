// The event scene, party and game-data commands of the map events: event
// scenes played with the blinking stopped around them, party members added
// (with their faces loaded) and removed through the unit-data routines of
// another module, item counts read into event variables, pilot and event
// flags set and cleared, and whole units given from the templates of the
// module's data.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"

namespace {
using EL = EventLayout;
using T = EVENT_VrekTemplate;
using S = GlbStockVrekRec;

constexpr u16 NO_ITEM = 0xFFFF;
constexpr u16 GUEST_PILOT = 1;  // pilot flag bit 0: may join as a guest
constexpr s32 NO_STOCK = -1, NEW_STOCK = -1, CREATE_SLOT = 9, FIRST_PART_SLOT = 4;
constexpr u32 LEVELS = 3, COLOURS = 11;

// Command 38: the blinking stops, the scene starts and the script waits for
// its end (the wait task starts the blinking again).
void EVENT_Scene_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_fa4);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    call(c, self, L.at(c, L.EVPF_PachiStop));
    call(c, self, L.at(c, L.EvtScene_Init), evt_s16(c, k, 0));
    event_wait(c, L, self, L.EVENT_WaitSceneTask, 38, {});
}

// A party member joins; its face textures load while the script waits.
void EVENT_PartyAdd_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1700);
    event_debug_print(c, L, self,
                      {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2), (u32)evt_s32(c, k, 3),
                       (u32)evt_s32(c, k, 4)});
    call(c, self, L.call_target(c, L.EVENT_PartyAdd_jal), evt_s16(c, k, 0), evt_s8(c, k, 1), evt_s8(c, k, 2),
         evt_s8(c, k, 3), evt_s8(c, k, 4));
    call(c, self, L.at(c, L.CHARFACE_LoadStart));
    event_wait(c, L, self, L.EVENT_WaitCharFaceTask, k.command, {});
}
void EVENT_PartyDel_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1758);
    event_debug_print(c, L, self,
                      {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2), (u32)evt_s32(c, k, 3)});
    call(c, self, L.call_target(c, L.EVENT_PartyDel_jal), evt_s16(c, k, 0), evt_s8(c, k, 1), evt_s8(c, k, 2),
         evt_s8(c, k, 3));
    call(c, self, L.at(c, L.CHARFACE_DelTexture));
}

// The count of an item held, read as s8, into an event variable.
void EVENT_ItemCount_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_1610);
    s32 item = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)item, (u32)evt_s32(c, k, 1)});
    s32 n = ld<s8>(c, GlbInventoryNum.at((u32)item));
    call(c, self, dll_main_calls.EvtSetHensu, evt_u16(c, k, 1), n);
}

void pilot_flag(EeCtx* c, const EventLayout& L, const EventCmd& k, const Off& label, bool on) {
    s32 pilot = evt_s32(c, k, 0);
    event_debug_print(c, L, L.at(c, label), {(u32)pilot});
    u32 rec = GlbPilotRec::at((u32)pilot);
    u16 f = GlbPilotRec::flags.get(c, rec);
    GlbPilotRec::flags.set(c, rec, on ? (u16)(f | GUEST_PILOT) : (u16)(f & ~GUEST_PILOT));
}
void EVENT_GuestOn_body(EeCtx* c, const EventLayout& L, const EventCmd& k) { pilot_flag(c, L, k, L.EVENT_funcM_1798, true); }
void EVENT_GuestOff_body(EeCtx* c, const EventLayout& L, const EventCmd& k) { pilot_flag(c, L, k, L.EVENT_funcM_17d0, false); }

// Bit (n & 31) of the 16-bit flag word: bits 16..31 fall outside it.
void EVENT_FlagBit_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    s32 n = evt_s32(c, k, 0);
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_1808), {(u32)n});
    GlbEventFlagBits.set(c, (u16)(GlbEventFlagBits.get(c) | (1u << ((u32)n & 31))));
}
void EVENT_SoundKeep_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_a78), {});
    GlbSoundKeep.set(c, 1);
}

// A whole unit from template n: a stock record for its body, its parts and
// equipment installed (each item added to the inventory first), the items
// that come with it, its name and levels; the parameters are recomputed
// after the parts are in and before the colours and bits are copied; the
// script learns the stock index. No free stock record, no change at all.
void EVENT_GiveVrek_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_183c);
    s32 n = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)n, (u32)evt_s32(c, k, 1)});
    u32 t = L.at(c, L.EVENT_VrekTemplate) + T::SIZE * (u32)n;
    auto parts = [&](s32 stock, s32 slot, u16 item) { call(c, self, L.call_target(c, L.EVENT_GiftParts_jal), stock, slot, item); };
    auto add = [&](u16 item) { call(c, self, L.call_target(c, L.EVENT_GiftItem_jal), item, 1); };

    u16 body = T::body.get(c, t);
    s32 stock = call<s32>(c, self, L.call_target(c, L.EVENT_GiftParts_jal), NEW_STOCK, CREATE_SLOT, body);
    if (stock == NO_STOCK) return;
    add(body);
    for (u32 i = 0; i < T::PARTS; i++)
        if (u16 p = T::parts.get(c, t, i); p != NO_ITEM) add(p), parts(stock, FIRST_PART_SLOT + (s32)i, p);
    for (u32 i = 0; i < T::EQUIP; i++)
        if (u16 p = T::equip.get(c, t, i); p != NO_ITEM) add(p), parts(stock, (s32)i, p);
    for (u32 i = 0; i < T::ITEMS; i++)
        if (u16 p = T::pieces.get(c, t, i); p != NO_ITEM && call<s32>(c, self, L.at(c, L.GLB_CheckItemAdd), p) != 0) add(p);
    u32 rec = S::at((u32)stock);
    call(c, self, addr_of::strcpy, rec + S::name.off, t + T::name.off);
    for (u32 i = 0; i < LEVELS; i++) S::levels.set(c, rec, i, T::levels.get(c, t, i));
    call(c, self, L.call_target(c, L.EVENT_GiftParam_jal), stock);
    for (u32 i = 0; i < COLOURS; i++) S::colours.set(c, rec, i, T::colours.get(c, t, i));
    S::abilities.set(c, rec, S::abilities.get(c, rec) | T::abilities.get(c, t));
    S::unitWord.set(c, rec, S::unitWord.get(c, rec) | T::unitWord.get(c, t));
    call(c, self, dll_main_calls.EvtSetHensu, evt_u16(c, k, 1), stock);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_cmds_funcs[] = {
    {&L.EVENT_funcM_a78, 0, event_label<L, EVENT_SoundKeep_body>},
    {&L.EVENT_funcM_fa4, 0, event_label<L, EVENT_Scene_body>},
    {&L.EVENT_funcM_1610, 0, event_label<L, EVENT_ItemCount_body>},
    {&L.EVENT_funcM_1700, 0, event_label<L, EVENT_PartyAdd_body>},
    {&L.EVENT_funcM_1758, 0, event_label<L, EVENT_PartyDel_body>},
    {&L.EVENT_funcM_1798, 0, event_label<L, EVENT_GuestOn_body>},
    {&L.EVENT_funcM_17d0, 0, event_label<L, EVENT_GuestOff_body>},
    {&L.EVENT_funcM_1808, 0, event_label<L, EVENT_FlagBit_body>},
    {&L.EVENT_funcM_183c, 0, event_label<L, EVENT_GiveVrek_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_cmds, "the event scene, party and game-data commands", evt_scene_cmds_funcs);
