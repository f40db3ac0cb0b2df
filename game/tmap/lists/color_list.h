// The colour list: the picker of a colour number (0..37) for the area
// decided in the colour window, twelve rows at a time with a scroll bar and
// a swatch prim per row. Its cursor rules serve the colour window too.
#pragma once
#include <algorithm>

#include "game/tmap/lists/town_window.h"

namespace color_list {

constexpr s32 ITEMS = 38, ROWS = 12;

// The first entry shown and the cursor's row among the visible ones.
struct Place {
    s32 top, cursor;
};

// The page and direction keys of the colour windows, tested in this order:
// R2 and L2 page by up to a screenful (on the last or first page they take
// the cursor to the last or first row), trigger up and down wrap between
// the first and the last entry, and a step keeps one row of margin at
// either end of the visible rows while the list can still scroll. Whether
// one of these keys was pressed (it acts even when nothing moves); sound
// 252 for every move.
inline bool move_keys(EeCtx* c, u32 self, u16 trg, u16 rep, s32 items, s32 rows, Place& p) {
    namespace tw = town_window;
    auto moved = [&](s32 top, s32 cursor) {
        if (top == p.top && cursor == p.cursor) return;
        tw::sound(c, self, tw::SND_MOVE);
        p = {top, cursor};
    };
    auto up = [&] {
        if (p.cursor >= 2) return moved(p.top, p.cursor - 1);
        if (p.top > 0) return moved(p.top - 1, p.cursor);
        if (p.cursor == 1) moved(p.top, 0);
    };
    auto down = [&] {
        if (p.cursor < rows - 2) return moved(p.top, p.cursor + 1);
        if (p.top + p.cursor < items - 2) return moved(p.top + 1, p.cursor);
        if (p.cursor < rows - 1) moved(p.top, p.cursor + 1);
    };
    if (trg & tw::PAD_R2) {
        s32 n = std::min(rows, items - rows - p.top);
        n == 0 ? moved(p.top, rows - 1) : moved(p.top + n, p.cursor);
    } else if (trg & tw::PAD_L2) {
        s32 n = std::min(rows, p.top);
        n == 0 ? moved(p.top, 0) : moved(p.top - n, p.cursor);
    } else if (trg & tw::PAD_UP) {
        if (p.top == 0 && p.cursor == 0) {
            tw::sound(c, self, tw::SND_MOVE);
            p = {items - rows, rows - 1};
        } else {
            up();
        }
    } else if (rep & tw::PAD_UP) {
        up();
    } else if (trg & tw::PAD_DOWN) {
        if (p.top + p.cursor == items - 1) {
            tw::sound(c, self, tw::SND_MOVE);
            p = {0, 0};
        } else {
            down();
        }
    } else if (rep & tw::PAD_DOWN) {
        down();
    } else {
        return false;
    }
    return true;
}

}  // namespace color_list
