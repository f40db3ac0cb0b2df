// What the event message bodies share: the event window's number and the
// archive format's magic.
#pragma once
#include "game/fmap/events/event_layout.h"

// "MRG" and a zero byte: the first word of a message archive.
constexpr u32 EVMF_MRG_MAGIC = 0x0047524D;
// Insertion values a message can fill.
constexpr u32 EVMF_INS_SLOTS = 8;

// The message window the module uses (0 once the messages start).
inline s32 evmf_wnd(EeCtx* c, const EventLayout& L) { return ld<s32>(c, L.at(c, L.EVMF_WndNo)); }
// The address of a per-window halfword of the module (its message and
// swap states), for the event window.
inline u32 evmf_wnd_half(EeCtx* c, const EventLayout& L, const Off& row) {
    return L.at(c, row) + 2u * (u32)evmf_wnd(c, L);
}
