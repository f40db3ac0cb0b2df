// What the unit parts page and the equipment piece page share: the opening
// and the closing of a frame, the row cursor that wraps at both ends, the
// page's drawing and the list step that picks a new value for a row.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

// The page closes: its state goes back to the set-up (0) and it answers 1.
inline void stest_page_close(EeCtx* c, u32 state_at) {
    st<u32>(c, state_at, 0);
    ret(c, 1);
}

// The opening of a page's frame for character `ch`; false when the frame
// ends here with its answer given: 0 for a state past the page's `states`,
// and a character past the unit table, which has no record to edit,
// closes the page.
inline bool stest_page_opens(EeCtx* c, u32 state_at, u32 states, s8 ch) {
    if (ld<u32>(c, state_at) >= states) {
        ret(c, 0);
        return false;
    }
    if (!GlbVrekRec::has((u64)(s64)ch)) {
        stest_page_close(c, state_at);
        return false;
    }
    return true;
}

// The cursor row after this frame's pad: Up and Down move it one row,
// from 0 round to `last` and back.
inline s8 stest_page_row_step(u16 pad, s8 row, s8 last) {
    // The row indexes the page's own tables: one outside the page (nothing
    // here writes one) counts as the first.
    if (row < 0 || row > last) row = 0;
    if (pad & PAD_UP) {
        if (--row < 0) row = last;
    } else if (pad & PAD_DOWN) {
        if (++row > last) row = 0;
    }
    return row;
}

// One frame of a page: its title and rows (drawn by the page's own
// functions), the cursor mark on row `row` and the three help lines.
inline void stest_page_draw(EeCtx* c, u32 self, const StestLayout& L, s8 row, const Off& title, const Off& cursor,
                            const Off& rows, const Off (&help)[3]) {
    stest_call(c, self, L, title);
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 16.0f, (float)(92 + 16 * row));
    vcall(c, self, addr_of::FSF_Print, L.at(c, cursor));
    stest_call(c, self, L, rows);
    for (u32 k = 0; k < 3; k++) {
        call(c, self, addr_of::FSF_MoveFocus, 1u, 32.0f, (float)(368 + 16 * k));
        vcall(c, self, addr_of::FSF_Print, L.at(c, help[k]));
    }
}

// The list step of a row: the list function `select` is handed a word
// holding 0xFFFF and the row's value `current`. True in the frame it
// answers 1, with the word it left (0xFFFF: nothing chosen) in `picked`.
inline bool stest_page_pick(EeCtx* c, u32 self, const StestLayout& L, const Off& select, u32 current, u32& picked) {
    GuestFrame f(c, 4);
    u32 result = f.addr(0);
    st<u32>(c, result, 0xFFFF);
    if (stest_call(c, self, L, select, result, current) != 1) return false;
    picked = ld<u32>(c, result);
    return true;
}
