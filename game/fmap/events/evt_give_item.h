// The item module's operations as the event code reaches them: routines of
// the battle overlay, called through the call words its loader patches.
#pragma once
#include "game/fmap/events/event_layout.h"

// Adds a signed count of an item.
void evt_item_add(EeCtx* c, const EventLayout& L, u32 self, u16 item, s32 count);
// A new stock unit on a body item: its stock index, -1 when none is free.
s32 evt_unit_create(EeCtx* c, const EventLayout& L, u32 self, u16 body);
// Puts a part (slots 4..8) or an equipment item (0..3) on a stock unit.
void evt_unit_attach(EeCtx* c, const EventLayout& L, u32 self, s32 unit, s32 slot, u16 item);
