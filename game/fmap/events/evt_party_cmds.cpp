// The event commands that change the party's possessions and members:
// giving and taking items and money, copying a character's Vrek into the
// unit stock, giving a character a Vrek built from a template, copying one
// Vrek over another, moving a character to the first battle slot and the
// party's vehicle byte. Every one of them needs its own steps, so none is a
// row of the simple handlers' table.
#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/events/evt_give_item.h"
#include "game/main/core/glb_data.h"
#include "game/guest_memory.h"

namespace {
using V = GlbVrekRec;
using S = GlbStockVrekRec;
using T = EVENT_VrekTemplate;

constexpr s32 NONE = -1;
constexpr u16 NO_ITEM = 0xFFFF;
constexpr u8 EMPTY_SLOT = 0xFF;
constexpr s32 GIVE_KIND_UNIT = 4, GIVE_KIND_MONEY = 5;
constexpr s32 FIRST_PART_SLOT = 4, PART_SLOTS = 5, EQUIP_SLOTS = 4, LEVELS = 3, COLOURS = 11;
// A Vrek record's items: the body, the five parts, then the four equipment items.
constexpr u32 VREK_PARTS = 1, VREK_EQUIP = 6;

u32 self_of(EeCtx* c, const EventLayout& L, const Off& label) { return L.at(c, label); }

// The Vrek commands write saved data: a character number outside the 11
// records does nothing.
bool is_chara(s32 chara) { return chara >= 0 && (u32)chara < V::COUNT; }

// Whether a member whose character is `chara` stands in a battle slot.
bool in_party(EeCtx* c, s32 chara) {
    for (u32 s = 0; s < GLB_SLOTS; s++)
        if (GlbBattleSlot.get(c, s) != EMPTY_SLOT && (s32)GlbSlotChara(c, s) == chara) return true;
    return false;
}

// The parts and equipment items of Vrek record `r` that are not 0xFFFF put
// on stock unit k, each first counted as an item when `count` says so.
void attach_pieces(EeCtx* c, const EventLayout& L, u32 self, u32 r, s32 k, bool count) {
    auto piece = [&](u32 index, s32 slot) {
        u16 item = V::parts.get(c, r, index);
        if (item == NO_ITEM) return;
        if (count) evt_item_add(c, L, self, item, 1);
        evt_unit_attach(c, L, self, k, slot, item);
    };
    for (s32 s = 0; s < PART_SLOTS; s++) piece(VREK_PARTS + (u32)s, FIRST_PART_SLOT + s);
    for (s32 j = 0; j < EQUIP_SLOTS; j++) piece(VREK_EQUIP + (u32)j, j);
}

// Counts an equipment piece's item when the inventory may take it.
void count_item(EeCtx* c, const EventLayout& L, u32 self, u16 item) {
    if (call<s32>(c, self, L.at(c, L.GLB_CheckItemAdd), (u32)item) != 0) evt_item_add(c, L, self, item, 1);
}
// A template's piece counts only when it names an item.
void count_piece(EeCtx* c, const EventLayout& L, u32 self, u16 item) {
    if (item != NO_ITEM) count_item(c, L, self, item);
}

void unit_param(EeCtx* c, const EventLayout& L, u32 self, s32 k) {
    call(c, self, L.call_target(c, L.ComonNaibu_SetStockUnitParam_jal), (u32)k);
}

// The name, levels and colours of Vrek record r on stock unit k, around
// the unit's parameter update.
void stock_names(EeCtx* c, const EventLayout& L, u32 self, u32 r, s32 k, bool clear_levels) {
    u32 s = S::at((u32)k);
    call(c, self, addr_of::strcpy, S::name.at(s), V::name.at(r));
    for (u32 j = 0; j < LEVELS; j++) {
        S::levels.set(c, s, j, V::levels.get(c, r, j));
        if (clear_levels) V::levels.set(c, r, j, 0);
    }
    unit_param(c, L, self, k);
    copy_bytes(c, S::colours.at(s), V::colours.at(r), COLOURS);
}

// (kind, item or template or amount, count): the item-giving wait, with no
// box and no message.
void EVENT_give_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_1b00);
    u32 kind = (u32)evt_s32(c, k, 0), what = (u32)evt_s32(c, k, 1), count = (u32)evt_s32(c, k, 2);
    event_debug_print(c, L, self, {kind, what, count});
    event_wait(c, L, self, L.EVENT_GiveItemTask, k.command, {0xFFFFFFFFu, kind, what, count, 0, 0xFFFFFFFFu});
}

// (kind, item or amount, count): money taken down to 0 at most, or items.
void EVENT_take_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_1b8c);
    s32 kind = evt_s32(c, k, 0), what = evt_s32(c, k, 1), count = evt_s32(c, k, 2);
    event_debug_print(c, L, self, {(u32)kind, (u32)what, (u32)count});
    if (kind == GIVE_KIND_UNIT) return;
    if (kind == GIVE_KIND_MONEY) {
        s32 left = (s32)((u32)GlbMoney.get(c) - (u32)what);
        GlbMoney.set(c, left < 0 ? 0 : left);
        return;
    }
    evt_item_add(c, L, self, (u16)what, (s32)(0u - (u32)count));
}

// (character): a copy of the character's Vrek as a new stock unit, every
// copied item counted once; the character keeps its Vrek.
void EVENT_stock_copy_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_1c08);
    s32 chara = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)chara});
    u32 r = V::at((u32)chara);
    u16 body = V::parts.get(c, r, 0);
    s32 unit = evt_unit_create(c, L, self, body);
    if (unit == NONE) return;
    evt_item_add(c, L, self, body, 1);
    attach_pieces(c, L, self, r, unit, true);
    for (u32 i = 0; i < GlbEquipEntry::COUNT; i++) {
        u32 e = GlbEquipEntry::at(r + V::equip, i);
        // A piece with a place counts by its place alone, whatever its item field holds.
        if (GlbEquipEntry::pos.get(c, e) != NO_ITEM) count_item(c, L, self, GlbEquipEntry::item.get(c, e));
    }
    stock_names(c, L, self, r, unit, false);
}

// (character, template): the character's Vrek becomes the template's. A
// character in the party hands the old Vrek to the stock (its levels move
// with it) and the new pieces are counted as items.
void EVENT_vrek_change_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_2578);
    s32 chara = evt_s32(c, k, 0), tmpl = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)chara, (u32)tmpl});
    if (!is_chara(chara)) return;
    bool party = in_party(c, chara);
    if (party) {
        u32 r = V::at((u32)chara);
        s32 unit = evt_unit_create(c, L, self, V::parts.get(c, r, 0));
        if (unit != NONE) {
            attach_pieces(c, L, self, r, unit, false);
            stock_names(c, L, self, r, unit, true);
        }
    }
    call(c, self, L.at(c, L.EVENT_SetCharaVrek), (u32)chara, (u32)tmpl);
    if (!party) return;
    u32 t = L.at(c, L.EVENT_VrekTemplate) + T::SIZE * (u32)tmpl;
    evt_item_add(c, L, self, T::body.get(c, t), 1);
    for (u32 i = 0; i < PART_SLOTS; i++)
        if (u16 item = T::parts.get(c, t, i); item != NO_ITEM) evt_item_add(c, L, self, item, 1);
    for (u32 i = 0; i < EQUIP_SLOTS; i++)
        if (u16 item = T::equip.get(c, t, i); item != NO_ITEM) evt_item_add(c, L, self, item, 1);
    for (u32 i = 0; i < GlbEquipEntry::COUNT; i++) count_piece(c, L, self, T::pieces.get(c, t, i));
}

// (source, destination): the whole Vrek record copied.
void EVENT_vrek_copy_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_2918);
    s32 from = evt_s32(c, k, 0), to = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)from, (u32)to});
    if (!is_chara(from) || !is_chara(to) || from == to) return;
    copy_bytes(c, V::at((u32)to), V::at((u32)from), V::SIZE);
}

// (character): the character's member to battle slot 0, exchanged with the
// member standing there.
void EVENT_to_front_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_2a1c);
    s32 chara = evt_s32(c, k, 0);
    event_debug_print(c, L, self, {(u32)chara});
    if (GlbBattleSlot.get(c, 0) != EMPTY_SLOT && (s32)GlbSlotChara(c, 0) == chara) return;
    for (u32 s = 1; s < GLB_SLOTS; s++) {
        if (GlbBattleSlot.get(c, s) == EMPTY_SLOT || (s32)GlbSlotChara(c, s) != chara) continue;
        u8 front = GlbBattleSlot.get(c, 0);
        GlbBattleSlot.set(c, 0, GlbBattleSlot.get(c, s));
        GlbBattleSlot.set(c, s, front);
        return;
    }
}

// (vehicle kind or -1, flag): the vehicle byte; -1 keeps the kind and sets
// or clears the flag bit alone.
constexpr u8 VEHICLE_FLAG = 0x80;
void EVENT_vehicle_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    u32 self = self_of(c, L, L.EVENT_funcM_2384);
    s32 kind = evt_s32(c, k, 0), flag = evt_s32(c, k, 1);
    event_debug_print(c, L, self, {(u32)kind, (u32)flag});
    u8 v = GlbVehicle.get(c);
    if (kind != NONE) v = (u8)kind | (flag > 0 ? VEHICLE_FLAG : 0);
    else v = flag == 0 ? (u8)(v & ~VEHICLE_FLAG) : (u8)(v | VEHICLE_FLAG);
    GlbVehicle.set(c, v);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_party_funcs[] = {
    {&L.EVENT_funcM_1b00, 0, event_label<L, EVENT_give_body>},
    {&L.EVENT_funcM_1b8c, 0, event_label<L, EVENT_take_body>},
    {&L.EVENT_funcM_1c08, 0, event_label<L, EVENT_stock_copy_body>},
    {&L.EVENT_funcM_2384, 0, event_label<L, EVENT_vehicle_body>},
    {&L.EVENT_funcM_2578, 0, event_label<L, EVENT_vrek_change_body>},
    {&L.EVENT_funcM_2918, 0, event_label<L, EVENT_vrek_copy_body>},
    {&L.EVENT_funcM_2a1c, 0, event_label<L, EVENT_to_front_body>},
};
}  // namespace

EVENT_REGISTER(evt_party, "the party, money, item and Vrek commands", evt_party_funcs);
