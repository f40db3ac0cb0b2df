// Field access for the 3-D layer's hot loops over guest records.
#pragma once
#include "game/guest.h"

// The 3-D layer's hot loops read their guest records through one checked
// host view each.
using B3DRec = GuestRec;

// The view of a list walk's record. It moves as GuestRec::move does, with
// the test that the next record lies whole in the same block made against
// the host end of the block the view is in (RAM or the scratchpad), and
// takes a new view in place rather than through an out-of-line call, so
// that a walk whose record goes to nothing out of line keeps it in
// registers.
struct B3DWalk : GuestRec {
    const u8* end;  // the host end of the view's block, when h is not null
    B3DWalk(EeCtx* ctx, u32 addr, u32 n) : GuestRec(ctx, addr, n), end(block_end(addr)) {}
    static const u8* block_end(u32 addr) { return rt_is_ram(addr) ? rt_ram + RT_RAM_SIZE : rt_spr + RT_SPR_SIZE; }
    [[gnu::always_inline]] void move(u32 to) {
        if (__builtin_expect(h != nullptr && to == a + size && (size_t)(end - h) >= 2 * (size_t)size, 1)) {
            a = to;
            h += size;
            return;
        }
        a = to;
        h = rt_guest_range(to, size);
        end = block_end(to);
    }
};

