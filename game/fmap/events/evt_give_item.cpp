// The item-giving task: opens a treasure box when there is one, gives its
// content (items, money or a whole unit built from a template), plays the
// jingle and shows the get message, holding the script until it closes.
#include "game/fmap/events/evt_give_item.h"

#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/evt_wait_tasks.h"
#include "game/main/core/glb_data.h"

namespace {
constexpr s32 NONE = -1;
constexpr u16 NO_ITEM = 0xFFFF;
constexpr u32 ITEM_JINGLE = 267;
constexpr s32 MONEY_MAX = 999999;
constexpr s32 NEW_UNIT = -1, BODY_SLOT = 9;
constexpr s32 FIRST_PART_SLOT = 4, PART_SLOTS = 5, EQUIP_SLOTS = 4;
// A template's items: the body, the five parts, then the four equipment items.
constexpr u32 TEMPLATE_BODY = 0, TEMPLATE_PARTS = 1, TEMPLATE_EQUIP = 6;

enum GiveKind : s32 { GIVE_ITEM = 0, GIVE_ITEM_LAST = 3, GIVE_UNIT = 4, GIVE_MONEY = 5 };

// A unit from template n: every piece counted once as an item, the body
// always, the parts and equipment items that are not 0xFFFF also put on
// the new unit.
void give_unit(EeCtx* c, const EventLayout& L, u32 self, u32 n) {
    u32 t = GlbEnemyVrekRec::at(n);
    u16 body = GlbEnemyVrekRec::parts.get(c, t, TEMPLATE_BODY);
    evt_item_add(c, L, self, body, 1);
    s32 unit = evt_unit_create(c, L, self, body);
    auto piece = [&](u32 index, s32 slot) {
        u16 item = GlbEnemyVrekRec::parts.get(c, t, index);
        if (item == NO_ITEM) return;
        evt_item_add(c, L, self, item, 1);
        // Without a stock record there is no unit to put the piece on.
        if (unit != NONE) evt_unit_attach(c, L, self, unit, slot, item);
    };
    for (s32 k = 0; k < PART_SLOTS; k++) piece(TEMPLATE_PARTS + (u32)k, FIRST_PART_SLOT + k);
    for (s32 j = 0; j < EQUIP_SLOTS; j++) piece(TEMPLATE_EQUIP + (u32)j, j);
}

// Work: +8 box (-1 none), +12 kind, +16 item, template or amount, +20
// count, +24 phase (0 give, 1 message), +28 get message (-1 none).
void EVENT_GiveItemTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_GiveItemTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    s32 phase = (s32)ld<u32>(c, work + 24);
    s32 message = (s32)ld<u32>(c, work + 28);
    if (phase == 1) {
        if (call<s32>(c, self, L.at(c, L.EVMF_SetMsg), (u32)message) == 0) event_release(c, self, rec);
        return;
    }
    if (phase != 0) return;

    s32 box = (s32)ld<u32>(c, work + 8);
    if (box != NONE) {
        GuestFrame f(c, 16);  // the box's answer, not used
        call(c, self, L.at(c, L.FMAP_IventOpenBox), (u32)(s32)(s16)box, f.addr(0));
    }
    s32 kind = (s32)ld<u32>(c, work + 12);
    u32 what = ld<u32>(c, work + 16);
    s32 count = (s32)ld<u32>(c, work + 20);
    if (kind >= GIVE_ITEM && kind <= GIVE_ITEM_LAST) {
        if (kind == GIVE_ITEM && message != NONE) call(c, self, L.at(c, L.EVMF_SetInsVal), (u32)count, 1u);
        evt_item_add(c, L, self, (u16)what, count);
    } else if (kind == GIVE_UNIT) {
        give_unit(c, L, self, what);
    } else if (kind == GIVE_MONEY) {
        s32 money = (s32)((u32)GlbMoney.get(c) + what);
        GlbMoney.set(c, money > MONEY_MAX ? MONEY_MAX : money);
    }
    if (message == NONE) return event_release(c, self, rec);
    call(c, self, L.at(c, L.EVMF_SetInsVal), what, 0u);
    call(c, self, addr_of::SNDDRV_StartSound, ITEM_JINGLE);
    st<u32>(c, work + 24, 1);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_give_item_funcs[] = {
    {&L.EVENT_GiveItemTask, SIZE_UNKNOWN, layout_entry<L, EVENT_GiveItemTask_body>},
};
}  // namespace

EVENT_REGISTER(evt_give_item, "the item-giving task", evt_give_item_funcs);

void evt_item_add(EeCtx* c, const EventLayout& L, u32 self, u16 item, s32 count) {
    call(c, self, L.call_target(c, L.Naibu_ItemZogen_jal), (u32)item, (u32)count);
}

s32 evt_unit_create(EeCtx* c, const EventLayout& L, u32 self, u16 body) {
    return call<s32>(c, self, L.call_target(c, L.Naibu_SetStockUnitParts_jal), (u32)NEW_UNIT, (u32)BODY_SLOT,
                     (u32)body);
}

void evt_unit_attach(EeCtx* c, const EventLayout& L, u32 self, s32 unit, s32 slot, u16 item) {
    call(c, self, L.call_target(c, L.Naibu_SetStockUnitParts_jal), (u32)unit, (u32)slot, (u32)item);
}
