// The cursor moves of the town's scrolling lists (unit, pilot, member, parts
// and colour lists, enhancement menu): a first row (top) and a cursor row
// within the visible rows, the entry under the cursor being top + row. The
// list scrolls so that one row stays visible beyond the cursor while there
// are entries past it; a fresh press of up on the first entry or of down on
// the last wraps round, a held (repeating) key never does; R2 and L2 page.
// What the families differ in is passed in: the count, the visible rows and
// whether a wrap with one visible row is silent. Decide and cancel are each
// list's own and are not here.
#pragma once
#include <algorithm>

#include "game/tmap/lists/town_window.h"

namespace scroll_list {

// A list's size: `count` entries, `rows` of them visible (at most count).
// With `quiet_single_wrap` a wrap plays no sound when only one row is
// visible (the wrap then lands on the same entry).
struct Shape {
    s32 count = 0;
    s32 rows = 0;
    bool quiet_single_wrap = true;
};

// The scroll position: the entry in the first visible row, and the cursor's
// row among the visible rows.
struct Pos {
    s32 top = 0;
    s32 row = 0;
    bool operator==(const Pos&) const = default;
};

// What a key did: `key` whether one of the keys tested was down (the first
// that is down ends the tests, moved or not), `sound` whether the move
// sound is due.
struct Moved {
    bool key = false;
    bool sound = false;
};

// Nothing moves in a list without entries: the cursor never leaves row 0.
inline bool empty(const Shape& s) { return s.count <= 0 || s.rows <= 0; }

// One row up: the cursor rises while it is below the second row; then the
// list scrolls while there are entries above; the last step takes the
// cursor from the second row to the first. With `wrap`, up on the first
// entry goes to the last, which ends in the bottom row.
inline bool up(Pos& p, const Shape& s, bool wrap) {
    if (empty(s)) return false;
    if (wrap && p.top == 0 && p.row == 0) {
        p.row = s.rows - 1, p.top = s.count - s.rows;
        return s.rows >= 2 || !s.quiet_single_wrap;
    }
    if (p.row >= 2) return p.row--, true;
    if (p.top > 0) return p.top--, true;
    if (p.row > 0) return p.row--, true;
    return false;
}

// One row down, the mirror of `up`: the cursor keeps the second-to-last
// row while the list can still scroll. With `wrap`, down on the last entry
// goes back to the first.
inline bool down(Pos& p, const Shape& s, bool wrap) {
    if (empty(s)) return false;
    if (wrap && p.top + p.row == s.count - 1) {
        p.top = 0, p.row = 0;
        return s.rows >= 2 || !s.quiet_single_wrap;
    }
    if (p.row < s.rows - 2) return p.row++, true;
    if (p.top + p.row < s.count - 2) return p.top++, true;
    if (p.row < s.rows - 1) return p.row++, true;
    return false;
}

// A page down (R2): the list scrolls by up to a screen, the cursor keeping
// its row; on the last page the cursor goes to the bottom row.
inline bool page_down(Pos& p, const Shape& s) {
    if (empty(s)) return false;
    s32 n = std::min(s.count - s.rows - p.top, s.rows);
    if (n > 0) return p.top += n, true;
    if (p.row != s.rows - 1) return p.row = s.rows - 1, true;
    return false;
}

// A page up (L2): the mirror of `page_down`, to row 0 on the first page.
inline bool page_up(Pos& p, const Shape& s) {
    if (empty(s)) return false;
    s32 n = std::min(s.rows, p.top);
    if (n > 0) return p.top -= n, true;
    if (p.row != 0) return p.row = 0, true;
    return false;
}

// The moves of the lists' full and navigation modes, after their decide and
// cancel: R2, L2, fresh up (wraps), held up, fresh down (wraps), held down;
// the first key that is down acts.
inline Moved navigate(Pos& p, const Shape& s, u16 trigger, u16 repeat) {
    namespace W = town_window;
    if (trigger & W::PAD_R2) return {true, page_down(p, s)};
    if (trigger & W::PAD_L2) return {true, page_up(p, s)};
    if (trigger & W::PAD_UP) return {true, up(p, s, true)};
    if (repeat & W::PAD_UP) return {true, up(p, s, false)};
    if (trigger & W::PAD_DOWN) return {true, down(p, s, true)};
    if (repeat & W::PAD_DOWN) return {true, down(p, s, false)};
    return {};
}

// The browse mode, where a hidden list follows L1 and R1 for another
// window: L1 steps up, else R1 down, both wrapping.
inline Moved browse(Pos& p, const Shape& s, u16 trigger) {
    namespace W = town_window;
    if (trigger & W::PAD_L1) return {true, up(p, s, true)};
    if (trigger & W::PAD_R1) return {true, down(p, s, true)};
    return {};
}

// The scroll bar's thumb: `step` the track length per entry, `len` the
// thumb's length, a screen's worth of entries less 8 but never below 2.
struct Thumb {
    float step = 0.0f;
    float len = 0.0f;
};
inline Thumb thumb(s32 track, s32 count, s32 rows) {
    Thumb t;
    t.step = (float)track / (float)count;
    t.len = t.step * (float)rows - 8.0f;
    if (t.len < 2.0f) t.len = 2.0f;
    return t;
}
// The thumb's offset along the track for a first row, held so that the
// thumb ends no further than 8 short of the track's end.
inline float thumb_pos(float step, s32 top, float len, s32 track) {
    float pos = step * (float)top;
    if (pos + len > (float)(track - 8)) pos = (float)(track - 8) - len;
    return pos;
}

// The two words of a list in guest memory, and a move made on them: the
// position is read, moved and written back, and the move sound played when
// due.
struct Words {
    u32 top = 0;
    u32 row = 0;
};
inline Pos load(EeCtx* c, Words w) { return {(s32)ld<u32>(c, w.top), (s32)ld<u32>(c, w.row)}; }
inline void store(EeCtx* c, Words w, Pos p) { st<u32>(c, w.top, (u32)p.top), st<u32>(c, w.row, (u32)p.row); }
template <class Move>
inline Moved move(EeCtx* c, u32 self, Words w, Move&& m) {
    Pos p = load(c, w);
    Moved r = m(p);
    store(c, w, p);
    if (r.sound) town_window::sound(c, self, town_window::SND_MOVE);
    return r;
}

// The module words a list window keeps beside its task: the task and frame
// records, the state, the pressed button, the entry count, the visible
// rows, the first row and the cursor row (each an s32 of the image).
struct Globals {
    u32 task = 0, frame = 0, state = 0, pressed = 0, count = 0, rows = 0, top = 0, row = 0;
};

// Which keys a list reads in state 1: L1 and R1 alone (a hidden list that
// another window follows), the moves alone, or the moves with decide and
// cancel.
enum class Keys { browse, moves, full };

// One run's input of a list in state 1. Browse steps with L1 and R1 and
// leaves 2 in the pressed word for each press (the callers read it only
// once the state is 2, which browse never sets). Decide answers 1 with the
// decide sound for an entry `selectable(entry)` allows and with the refusal
// sound for one it does not, leaving the check to the caller; on a list
// without entries it only plays the refusal. Cancel answers 0. Browse and
// the moves wrap silently with one visible row when `quiet_single_wrap`.
template <class Selectable>
inline void input(EeCtx* c, u32 self, const Globals& g, Keys keys, bool quiet_single_wrap, Selectable&& selectable) {
    namespace W = town_window;
    u16 trg = W::pad_trigger(c), rep = W::pad_repeat(c);
    Shape s{(s32)ld<u32>(c, g.count), (s32)ld<u32>(c, g.rows), quiet_single_wrap};
    Words w{g.top, g.row};
    if (keys == Keys::browse) {
        if (move(c, self, w, [&](Pos& p) { return browse(p, s, trg); }).key) st<u32>(c, g.pressed, 2);
        return;
    }
    if (keys == Keys::full && (trg & W::PAD_CROSS)) {
        if (empty(s)) return W::sound(c, self, W::SND_REFUSE);
        Pos p = load(c, w);
        W::sound(c, self, selectable(p.top + p.row) ? W::SND_DECIDE : W::SND_REFUSE);
        st<u32>(c, g.pressed, 1), st<u32>(c, g.state, (u32)W::STATE_DECIDED);
        return;
    }
    if (keys == Keys::full && (trg & W::PAD_CIRCLE)) {
        W::sound(c, self, W::SND_CANCEL);
        st<u32>(c, g.pressed, 0), st<u32>(c, g.state, (u32)W::STATE_DECIDED);
        return;
    }
    move(c, self, w, [&](Pos& p) { return navigate(p, s, trg, rep); });
}

// The cursor bar and the cursor row after a rebuild to `rows` visible rows:
// a list left without entries hides the bar and takes its cursor back to
// entry 0, which the rebuild cleared; otherwise the bar shows and a cursor
// below the last row comes up to it.
inline void rebuilt_cursor(EeCtx* c, u32 frame, s32 rows, u32 row_word) {
    if (rows <= 0) {
        BaseWindowWork::barOn.set(c, frame, 0);
        st<u32>(c, row_word, 0);
        return;
    }
    BaseWindowWork::barOn.set(c, frame, 1);
    if ((s32)ld<u32>(c, row_word) >= rows) st<u32>(c, row_word, (u32)(rows - 1));
}

// The text set-up of a list that heads its rows with two headings (font 1,
// white text dimmed with the frame), and the headings on the frame's top
// line, the second at `x2`.
inline void begin_rows(EeCtx* c, u32 self, u32 frame, u16 text_priority, u32 heading1, float x2, u32 heading2) {
    town_window::begin_text(c, self, frame, text_priority, {.fifth = 0, .font = 1, .white_first = true});
    call(c, self, addr_of::FSF_MoveFocus, 1, 22.0f, 9.0f);
    vcall(c, self, addr_of::FSF_Print, heading1);
    call(c, self, addr_of::FSF_MoveFocus, 1, x2, 9.0f);
    vcall(c, self, addr_of::FSF_Print, heading2);
}

// A byte of the frame's record (display, brightness) set by the list's
// call: 0, or -1 without a frame.
inline s32 set_frame_byte(EeCtx* c, const Globals& g, Field<u8> field, u8 v) {
    u32 frame = ld<u32>(c, g.frame);
    if (frame == 0) return -1;
    field.set(c, town_window::task_work(c, frame), v);
    return 0;
}

// Closes a list whose state is not 0: its task ends at once, its frame on
// its next run; the state and both records are cleared. -1 for a list
// that is not open.
inline s32 close(EeCtx* c, u32 self, const Globals& g) {
    if (ld<u32>(c, g.state) == 0) return -1;
    u32 task = ld<u32>(c, g.task);
    if (task != 0) call(c, self, addr_of::SYS_DelTask, task);
    town_window::close_frame(c, ld<u32>(c, g.frame));
    st<u32>(c, g.state, 0), st<u32>(c, g.task, 0), st<u32>(c, g.frame, 0);
    return 0;
}

}  // namespace scroll_list
