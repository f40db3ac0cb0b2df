// The selection lists' pad input: one step a frame while a list is
// choosing. The cursor moves on the auto-repeat word and keeps one row of
// margin, scrolling while more rows lie beyond the edge it nears; a wrap
// from one end of the list to the other needs the key newly pressed as
// well, so a held key stops at the end. L2 and R2 page, ○ cancels and ✕
// decides on an entry that is usable now.
#include <algorithm>

#include "game/sento/windows/select_list.h"
#include "game/sento/windows/window_funcs.h"

using W = sellist::Work;
using bwin::pad_rep, bwin::pad_trg, bwin::SND_CANCEL, bwin::SND_CURSOR, bwin::SND_DECIDE, bwin::SND_REFUSED;
constexpr u16 KEY_UP = bwin::PAD_UP, KEY_DOWN = bwin::PAD_DOWN, KEY_LEFT = bwin::PAD_LEFT, KEY_RIGHT = bwin::PAD_RIGHT,
              KEY_L2 = bwin::PAD_L2, KEY_R2 = bwin::PAD_R2, KEY_CIRCLE = bwin::PAD_CIRCLE, KEY_CROSS = bwin::PAD_CROSS;

namespace {

void sound(EeCtx* c, u32 self, const BattleWinLayout& L, u16 n) { bwin_callw(c, self, L, L.start_sound_jal, (u32)n); }

// ○ cancels; ✕ decides on a usable entry and is refused on any other (an
// empty cell, also one past the kind's entries, is never usable).
void decide_or_cancel(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, u16 trg, s32 t, s32 cur) {
    if (trg & KEY_CIRCLE) {
        W::result.set(c, work, 2);
        W::state.set(c, work, 2);
        sound(c, self, L, SND_CANCEL);
    } else if (trg & KEY_CROSS) {
        u32 e = (u32)add32(t, cur);
        if (sellist::entry_use(c, L, W::kind.get(c, work), e) == 1) {
            W::result.set(c, work, 1);
            W::state.set(c, work, 2);
            sound(c, self, L, SND_DECIDE);
        } else {
            sound(c, self, L, SND_REFUSED);
        }
    }
}

// The new position, with the cursor sound when it changed.
void finish(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 t, s32 cur) {
    W::top.set(c, work, t);
    W::cursor.set(c, work, cur);
    if (cur != W::prevCursor.get(c, work) || t != W::prevTop.get(c, work)) sound(c, self, L, SND_CURSOR);
    W::prevCursor.set(c, work, cur);
    W::prevTop.set(c, work, t);
}

}  // namespace

// Two columns: top is an even entry index, the cursor a cell 0 to 2V - 1
// (cells 2r and 2r + 1 form visible row r). Decide and cancel are read only
// in a frame without a direction key held or a page key pressed.
void SELLIST_ListInput1_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_ListInput1);
    u16 rep = pad_rep(c), trg = pad_trg(c);
    s32 v = W::visRows.get(c, work), n = W::rowCount.get(c, work);
    s32 t = W::top.get(c, work), cur = W::cursor.get(c, work);
    s32 cells = mul32(2, v), last = mul32(2, sub32(n, v));
    if (rep & KEY_UP) {
        if (cur == 2 || cur == 3) {
            if (t == 0) cur -= 2;
            else t -= 2;
        } else if (cur >= 4) {
            cur -= 2;
        } else if (t != 0) {
            t -= 2;
        } else if (trg & KEY_UP) {
            t = last;
            cur = div_r(c, cells + cur - 2, cells);
        }
    } else if (rep & KEY_DOWN) {
        if (cur == cells - 4 || cur == cells - 3) {
            if (t == last) cur += 2;
            else t += 2;
        } else if (cur == cells - 2 || cur == cells - 1) {
            if (t != last) t += 2;
            else if (trg & KEY_DOWN) t = 0, cur = cur & 1;
        } else {
            cur += 2;
        }
    } else if (rep & KEY_LEFT) {
        if (cur == 0) {
            if (t != 0) t -= 2, cur = 1;
            else if (trg & KEY_LEFT) t = last, cur = cells - 1;
        } else if (cur == 2) {
            if (t != 0) t -= 2, cur = 3;
            else cur = 1;
        } else {
            cur -= 1;
        }
    } else if (rep & KEY_RIGHT) {
        if (cur == cells - 1) {
            if (t != last) t += 2, cur = cells - 2;
            else if (trg & KEY_RIGHT) t = 0, cur = 0;
        } else if (cur == cells - 3) {
            if (t != last) t += 2, cur = cells - 4;
            else cur = cells - 2;
        } else {
            cur += 1;
        }
    } else if ((trg & KEY_L2) && n >= v) {
        if (t == 0) cur = 0;
        else t = std::max<s32>(sub32(t, cells), 0);
    } else if ((trg & KEY_R2) && n >= v) {
        if (t == last) cur = cells - 1;
        else t = std::min<s32>(add32(t, cells), last);
    } else {
        decide_or_cancel(c, self, L, work, trg, t, cur);
    }
    finish(c, self, L, work, t, cur);
}

// One column: rows are entries. Decide and cancel are read on every call,
// after the move, so a decide in the frame of a move takes the new entry.
void SELLIST_ListInput2_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_ListInput2);
    u16 rep = pad_rep(c), trg = pad_trg(c);
    s32 v = W::visRows.get(c, work), n = W::rowCount.get(c, work);
    s32 t = W::top.get(c, work), cur = W::cursor.get(c, work);
    s32 last = sub32(n, v);
    if (rep & KEY_UP) {
        if (cur == 1) {
            if (t > 0) t -= 1;
            else cur = 0;
        } else if (cur == 0) {
            if (t > 0) t -= 1;
            else if (trg & KEY_UP) cur = v - 1, t = last;
        } else {
            cur -= 1;
        }
    } else if (rep & KEY_DOWN) {
        if (cur == v - 2) {
            if (t == last) cur = v - 1;
            else t += 1;
        } else if (cur == v - 1) {
            if (t != last) t += 1;
            else if (trg & KEY_DOWN) t = 0, cur = 0;
        } else {
            cur += 1;
        }
    } else if (n >= v) {
        if (trg & KEY_L2) {
            if (t == 0) cur = 0;
            else t = std::max<s32>(sub32(t, v), 0);
        } else if (trg & KEY_R2) {
            if (add32(t, v) == n) cur = v - 1;
            else t = std::min<s32>(add32(t, v), last);
        }
    }
    decide_or_cancel(c, self, L, work, trg, t, cur);
    finish(c, self, L, work, t, cur);
}

BWIN_REGISTER(select_list_input, "the selection lists' pad input", select_list_input_funcs);
