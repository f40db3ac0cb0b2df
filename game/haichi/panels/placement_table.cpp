// The placement table's operations: the header's and an entry's defaults,
// the reset of the whole table, the removal and insertion of an entry with
// the others moved to close or open the gap, and the empty menu command.
// The resets write the defaults field by field and leave every byte they do
// not cover as it was.
#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/panels/table_funcs.h"

namespace {

using T = HaichiTable;
using E = HaichiEntry;

void clear_header(EeCtx* c, u32 h) {
    static constexpr u8 TAG[4] = {'N', 'P', 'C', 0};
    for (u32 i = 0; i < 4; i++) T::tag.set(c, h, i, TAG[i]);
    T::word4.set(c, h, 0u);
    T::nextref.set(c, h, 0u);
    T::tablesize.set(c, h, T::SIZE);
    T::tablecond.set(c, h, (u16)0);
    T::half18.set(c, h, (u16)0);
    T::half20.set(c, h, (s16)-1);
    static constexpr float LIMITS[6] = {10000.0f, -10000.0f, -10000.0f, -10000.0f, 20000.0f, 20000.0f};
    for (u32 i = 0; i < 6; i++) T::limits.set(c, h, i, LIMITS[i]);
    T::entrycount.set(c, h, (s16)T::ENTRIES);
    T::half50.set(c, h, (u16)0);
}

void clear_entry(EeCtx* c, u32 e) {
    E::kind.set(c, e, (u16)1);
    E::cond.set(c, e, (u16)0);
    E::status.set(c, e, E::EMPTY);
    E::labelno.set(c, e, (s16)0);
    E::subid.set(c, e, (u16)2);
    E::radius1.set(c, e, 0.3f);
    E::radius2.set(c, e, 0.6f);
    for (u32 i = 0; i < 3; i++) {
        E::pos.set(c, e, i, 0.0f);
        E::rot.set(c, e, i, 0.0f);
        E::posofs.set(c, e, i, 0.0f);
    }
    E::npcflags.set(c, e, (u16)0);
    E::half62.set(c, e, (s16)-1);
    E::labelno2.set(c, e, (s16)-1);
    for (u32 i = 0; i < 8; i++) E::halves66.set(c, e, i, (s16)-1);
    E::animfirst.set(c, e, (u16)1);
    for (u32 i = 0; i < 6; i++) E::animids.set(c, e, i, (s16)-1);
    for (u32 i = 0; i < 5; i++) E::animwords.set(c, e, i, 0u);
    E::words120.set(c, e, 0, 0u);
    E::words120.set(c, e, 1, 0u);
    E::half128.set(c, e, (s16)-1);
    E::subfirst.set(c, e, (s8)-1);
    E::subcount.set(c, e, (s8)-1);
    E::half132.set(c, e, (u16)0);
}

// The callers pass entry indexes 0 to 255; any other index would move or
// reset bytes outside the table, so it changes nothing.
bool entry_index(s16 i) { return i >= 0 && i < (s16)T::ENTRIES; }

}  // namespace

// (header)
void clrhaichihdr_body(EeCtx* c, const HaichiLayout&) { clear_header(c, arg(c, 0)); }

// (entry): the defaults mark the entry empty.
void clrhaichientry_body(EeCtx* c, const HaichiLayout&) { clear_entry(c, arg(c, 0)); }

// (table): the header, then entries 0 to 255 in order.
void clrhaichitbl_body(EeCtx* c, const HaichiLayout&) {
    u32 t = arg(c, 0);
    clear_header(c, t);
    for (u32 i = 0; i < T::ENTRIES; i++) {
        clear_entry(c, T::entry(t, i));
        preempt(c);
    }
}

// (table, index): entries index + 1 to 255 move one place down, upwards so
// that each is copied before it is overwritten; entry 255 becomes a default
// entry.
void delhaichientry_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.delhaichientry);
    u32 t = arg(c, 0);
    s16 index = arg<s16>(c, 1);
    if (!entry_index(index)) return;
    u32 i = (u32)index;
    for (; i < T::ENTRIES - 1; i++) {
        call(c, self, libc::memcpy, T::entry(t, i), T::entry(t, i + 1), E::SIZE);
        preempt(c);
    }
    clear_entry(c, T::entry(t, i));
}

// (table, index): entries index to 254 move one place up, downwards from
// the top; the former entry 255 is lost and a default entry takes the index.
void inshaichientry_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.inshaichientry);
    u32 t = arg(c, 0);
    s16 index = arg<s16>(c, 1);
    if (!entry_index(index)) return;
    for (u32 i = T::ENTRIES - 1; i > (u32)index; i--) {
        call(c, self, libc::memcpy, T::entry(t, i), T::entry(t, i - 1), E::SIZE);
        preempt(c);
    }
    clear_entry(c, T::entry(t, (u32)index));
}

// The empty command of a menu row: 0.
void haichinop_body(EeCtx* c, const HaichiLayout&) { ret(c, 0); }

HAICHI_REGISTER(placement_table, "the placement table, the label list and the full-width numbers", table_funcs);
