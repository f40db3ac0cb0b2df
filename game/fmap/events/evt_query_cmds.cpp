// The event commands that let a script look at the party, the pilots, the
// stock units, the player's place and two event arrays: each stores its
// answer in event variables or array elements and changes nothing else.
// Each reads game data of its own, so none is a row of the simple
// handlers' table.
#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/glb_data.h"

namespace {
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr u16 PARTY_LIST = 93, PARTY_COUNT = 29;
constexpr u16 SET_ARRAY_A = 103, SET_ARRAY_B = 104;
constexpr u32 SET_ARRAY_A_LEN = 256, SET_ARRAY_B_LEN = 14;
constexpr u16 GUEST_FLAG = 1;      // pilot flags: may join as a guest
constexpr u32 PILOT_QUERY_BYTE = 15;  // the pilot record's byte the scripts ask for
constexpr s32 FIRST_UNIT_ITEM = 1050;  // the body items of the stock's units start here

void set_var(EeCtx* c, u32 self, u16 var, s32 value) {
    call(c, self, dll_main_calls.EvtSetHensu, (u32)var, (u32)value);
}

// (variable, battle slot): the slot's character, 255 for an empty slot.
void EVENT_slot_chara_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2038);
    u16 var = evt_u16(c, k, 0);
    s32 slot = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)slot});
    u8 m = GlbBattleSlot.get(c, (u32)slot);
    set_var(c, self, var, m == EMPTY_SLOT ? EMPTY_SLOT : GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)));
}

// (character, variable): 1 when the character stands in a battle slot.
void EVENT_in_party_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2ae0);
    s32 chara = evt_s32(c, k, 0);
    u16 var = evt_u16(c, k, 1);
    event_debug_print(c, L, self, {(u32)chara, (u32)evt_s32(c, k, 1)});
    set_var(c, self, var, 0);
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        if (GlbBattleSlot.get(c, s) == EMPTY_SLOT || (s32)GlbSlotChara(c, s) != chara) continue;
        set_var(c, self, var, 1);
        return;
    }
}

// The party list in array 93 and its length in variable 29: the slots from
// 0 up to the first empty one after slot 0, all of them or the guests only.
void party_list(EeCtx* c, u32 self, bool guests) {
    s32 n = 0;
    if (GlbBattleSlot.get(c, 0) != EMPTY_SLOT) {
        for (u32 s = 0; s < GLB_SLOTS; s++) {
            u8 m = GlbBattleSlot.get(c, s);
            if (s > 0 && m == EMPTY_SLOT) break;
            u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
            if (guests && !(GlbPilotRec::flags.get(c, GlbPilotRec::at(chara)) & GUEST_FLAG)) continue;
            call(c, self, dll_main_calls.EvtSetHairetsu, (u32)PARTY_LIST, (u32)n, (u32)chara);
            n++;
        }
    }
    set_var(c, self, PARTY_COUNT, n);
}

void EVENT_party_list_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    u32 self = L.at(c, L.EVENT_funcM_2c78);
    event_debug_print(c, L, self, {});
    party_list(c, self, false);
}

void EVENT_guest_list_body(EeCtx* c, const EventLayout& L, const EventCmd&) {
    u32 self = L.at(c, L.EVENT_funcM_2be4);
    event_debug_print(c, L, self, {});
    party_list(c, self, true);
}

// (character, variable): a byte of the character's pilot record.
void EVENT_pilot_byte_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2d00);
    s32 chara = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)chara, (u32)evt_s32(c, k, 1)});
    set_var(c, self, evt_u16(c, k, 1), ld<u8>(c, GlbPilotRec::at((u32)chara) + PILOT_QUERY_BYTE));
}

// (stock unit, variable): the unit's body item, counted from the first
// unit body.
void EVENT_stock_body_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2a9c);
    s32 unit = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)unit, (u32)evt_s32(c, k, 1)});
    s32 body = GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at((u32)unit));
    set_var(c, self, evt_u16(c, k, 1), body - FIRST_UNIT_ITEM);
}

// (x, y, z variables): the player's place, each coordinate truncated to an
// integer whose low 16 bits are stored sign-extended.
void EVENT_player_pos_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2b64);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0), (u32)evt_s32(c, k, 1), (u32)evt_s32(c, k, 2)});
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    for (int i = 0; i < 3; i++) {
        s32 v = fpu_cvt_w(ld<float>(c, p + 32 + 4 * (u32)i));
        set_var(c, self, evt_u16(c, k, i), (s16)v);
    }
}

// (variable): 1 when no element of arrays 103 and 104 is 0.
void EVENT_all_set_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = L.at(c, L.EVENT_funcM_2e6c);
    event_debug_print(c, L, self, {(u32)evt_s32(c, k, 0)});
    auto all_set = [&](u16 array, u32 n) {
        for (u32 i = 0; i < n; i++)
            if (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, (u32)array, i) == 0) return false;
        return true;
    };
    s32 r = all_set(SET_ARRAY_A, SET_ARRAY_A_LEN) && all_set(SET_ARRAY_B, SET_ARRAY_B_LEN) ? 1 : 0;
    set_var(c, self, evt_u16(c, k, 0), r);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_query_funcs[] = {
    {&L.EVENT_funcM_2038, 0, event_label<L, EVENT_slot_chara_body>},
    {&L.EVENT_funcM_2a9c, 0, event_label<L, EVENT_stock_body_body>},
    {&L.EVENT_funcM_2ae0, 0, event_label<L, EVENT_in_party_body>},
    {&L.EVENT_funcM_2b64, 0, event_label<L, EVENT_player_pos_body>},
    {&L.EVENT_funcM_2be4, 0, event_label<L, EVENT_guest_list_body>},
    {&L.EVENT_funcM_2c78, 0, event_label<L, EVENT_party_list_body>},
    {&L.EVENT_funcM_2d00, 0, event_label<L, EVENT_pilot_byte_body>},
    {&L.EVENT_funcM_2e6c, 0, event_label<L, EVENT_all_set_body>},
};
}  // namespace

EVENT_REGISTER(evt_query, "the game-data query commands", evt_query_funcs);
