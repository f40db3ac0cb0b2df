// The town's floor list: a framed window of up to nine floors at a time
// with a blinking cursor, a scroll bar for longer lists and floors that
// cannot be chosen drawn in another colour. A map event opens it, polls its
// state until the player has chosen or cancelled, reads the result and
// closes it. Only one list is open at a time.
#include <algorithm>

#include "game/dll_main_calls.h"
#include "game/fmap/fmap.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"

namespace {
using W = EvList_Work;
using Win = EvList_WinRec;

// Open sets OPENED, the task's first run makes it INPUT, and a choice or a cancel makes it
// FINISHED, the value a polling caller waits for.
constexpr s32 OPENED = 3, INPUT = 1, FINISHED = 2;
// List numbers start here: 3405 is index 5 in the list and current tables.
constexpr s32 LIST_BASE = 3400;
constexpr u32 MAX_ROWS = 9, ROW_PITCH = 28;
constexpr u16 PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_UP = 0x1000,
              PAD_DOWN = 0x4000;
constexpr u32 SND_MOVE = 252, SND_OK = 253, SND_CANCEL = 254, SND_REFUSED = 255;

// The list's module words.
struct Words {
    // The accessors below give addresses, not values; get and set take such an address. They use
    // the pairs of EvList_Open whichever method asks.
    EeCtx* c;
    const TownLayout& L;
    u32 list_task() const { return L.pair(c, L.EvList_ListTask_hi, L.EvList_ListTask_EvList_Open_lo); }
    u32 win_task() const { return L.pair(c, L.EvList_WinTask_hi, L.EvList_WinTask_EvList_Open_lo); }
    u32 state() const { return L.pair(c, L.EvList_State_hi, L.EvList_State_EvList_Open_lo); }
    u32 button() const { return L.pair(c, L.EvList_PressButton_hi, L.EvList_PressButton_EvList_Open_lo); }
    // The entry under the cursor is top + cursor, the cursor being a row of the window: top 1 and
    // cursor 4 mean entry 5.
    u32 top() const { return L.pair(c, L.EvList_Top_hi, L.EvList_Top_EvList_Open_lo); }
    u32 cursor() const { return L.pair(c, L.EvList_Cursor_hi, L.EvList_Cursor_EvList_Open_lo); }
    u32 blink() const { return L.pair(c, L.EvList_BlinkDir_hi, L.EvList_BlinkDir_EvList_Open_lo); }
    u32 count() const { return L.pair(c, L.EvList_Count_hi, L.EvList_Count_EvList_Open_lo); }
    u32 rows() const { return L.pair(c, L.EvList_Rows_hi, L.EvList_Rows_EvList_Open_lo); }
    // This word holds a float, so it is read and written directly and not through get and set,
    // which handle s32.
    u32 ratio() const { return L.pair(c, L.EvList_Ratio_hi, L.EvList_Ratio_EvList_Open_lo); }
    s32 get(u32 a) const { return ld<s32>(c, a); }
    void set(u32 a, s32 v) const { st<s32>(c, a, v); }
    // The window record: the work of the frame's task.
    u32 win() const { return SYS_TaskRec::work.get(c, ld<u32>(c, win_task())); }
};

void EvList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.EvList_Open);
    s32 list = (s32)arg(c, 0) - LIST_BASE;
    u32 camera = arg(c, 1);
    Words m{c, L};
    u32 entry = L.pair(c, L.EvList_TaskEntry_EvList_Open_hi, L.EvList_TaskEntry_EvList_Open_lo);
    u16 prio = ld<u16>(c, L.pair(c, L.EvList_TaskPrio_EvList_Open_hi, L.EvList_TaskPrio_EvList_Open_lo));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, (u32)prio);
    // Both task cells are overwritten without a look at their old values, so the caller closes an
    // open list before opening another.
    st<u32>(c, m.list_task(), rec);
    m.set(m.state(), OPENED);
    m.set(m.button(), 0), m.set(m.top(), 0), m.set(m.cursor(), 0), m.set(m.blink(), 0);

    // The list's entries in display order, up to the -1 that ends its row;
    // the work holds ten, so a longer row is cut there.
    u32 w = SYS_TaskRec::work.get(c, rec);
    // The list index does not pick the entries directly: this byte names a row of nine bytes in
    // the entry table, so row 3 starts at byte 27 and lists may share a row.
    u8 row = ld<u8>(c, L.pair(c, L.EvList_ListTable_EvList_Open_hi, L.EvList_ListTable_EvList_Open_lo) + (u32)list);
    u32 bytes = L.pair(c, L.EvList_EntryTable_EvList_Open_hi, L.EvList_EntryTable_EvList_Open_lo) + 9u * row;
    s32 n = 0;
    // The first entry is stored before any test, so the count is at least 1; the end mark is
    // looked for from the second byte on.
    do {
        W::entry.set(c, w, (u32)n, (s16)ld<s8>(c, bytes + (u32)n));
        n++;
    } while (n < (s32)W::ENTRIES && ld<s8>(c, bytes + (u32)n) != -1);
    m.set(m.count(), n);
    // Both sides of the comparison are sign-extended bytes and both are entry indexes, not floor
    // numbers. The matching entry gets mark 0, which take_input refuses; if none matches, every
    // row can be chosen.
    s8 current = (s8)ld<u8>(c, L.pair(c, L.EvList_CurrentTable_EvList_Open_hi, L.EvList_CurrentTable_EvList_Open_lo) +
                                   (u32)list);
    for (s32 i = 0; i < n; i++) W::mark.set(c, w, (u32)i, W::entry.get(c, w, (u32)i) == current ? 0 : 1);
    // The window is no taller than its list: 4 entries give 4 rows, 10 give 9 rows and one step of
    // scrolling.
    s32 r = std::min(n, (s32)MAX_ROWS);
    m.set(m.rows(), r);

    s32 kind = ld<s32>(c, L.pair(c, L.EvList_WinKind_EvList_Open_hi, L.EvList_WinKind_EvList_Open_lo));
    u32 frame = call<u32>(c, self, L.call_target(c, L.EvList_Open_WinFrame_jal), (u32)(kind - 1));
    // win() goes through this cell, so the frame's record must be stored before the window record
    // is fetched.
    st<u32>(c, m.win_task(), frame);
    u32 win = m.win();
    Win::close.set(c, win, 0);
    Win::textBright.set(c, win, 100);
    Win::bright2.set(c, win, 100);
    Win::textOn.set(c, win, 1);
    Win::left.set(c, win, 16), Win::top.set(c, win, 56);
    // Each row takes 28 and the borders 12, so 9 rows make a height of 264.
    Win::width.set(c, win, 124), Win::height.set(c, win, (u16)(r * ROW_PITCH + 12));
    Win::cursorOn.set(c, win, n >= 1 ? 1 : 0);
    if (n >= 1) {
        Win::cursorX.set(c, win, 4), Win::cursorY.set(c, win, 8), Win::cursorW.set(c, win, 116);
        Win::cursorH.set(c, win, 24), Win::cursorBright.set(c, win, 100);
    }
    Win::scrollOn.set(c, win, n > (s32)MAX_ROWS ? 1 : 0);
    if (n > (s32)MAX_ROWS) {
        // The track runs from the top of the first cursor bar to the bottom of the last, which is
        // 24 high: 8 * 28 + 24 = 248 for 9 rows.
        s32 track = (r - 1) * (s32)ROW_PITCH + 24;
        // The ratio is the track length per entry, kept for the task to place the thumb: 248 / 10
        // = 24.8.
        float ratio = fpu_div(fpu_cvt_s(track), fpu_cvt_s(n));
        st<float>(c, m.ratio(), ratio);
        // The thumb covers the visible rows less 8: 24.8 * 9 - 8 = 215.2. The floor of 2 keeps a
        // thumb to see however long the list is.
        float thumb = fpu_sub(fpu_mul(ratio, fpu_cvt_s(r)), 8.0f);
        Win::thumbLen.set(c, win, thumb < 2.0f ? 2.0f : thumb);
        Win::thumbPos.set(c, win, 0.0f);
        Win::trackX.set(c, win, 8), Win::trackLen.set(c, win, (u16)track);
    }
    Win::word36.set(c, win, ld<u32>(c, L.pair(c, L.EvList_WinWord36_EvList_Open_hi, L.EvList_WinWord36_EvList_Open_lo)));
    Win::flag40.set(c, win, 1);
    Win::camera.set(c, win, camera);
    Win::half48.set(c, win, ld<u16>(c, L.pair(c, L.EvList_WinHalf48_EvList_Open_hi, L.EvList_WinHalf48_EvList_Open_lo)));
    Win::flag50.set(c, win, 1), Win::flag51.set(c, win, 1);
    ret(c, 0);
}

void EvList_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.EvList_Close);
    u32 list_cell = L.pair(c, L.EvList_ListTask_hi, L.EvList_ListTask_EvList_Close_lo);
    u32 rec = ld<u32>(c, list_cell);
    // The frame's record is not tested, since Open fills both cells and Close clears both.
    if (rec == 0) return ret(c, -1);
    call(c, self, addr_of::SYS_DelTask, rec);
    u32 win_cell = L.pair(c, L.EvList_WinTask_hi, L.EvList_WinTask_EvList_Close_lo);
    // The list's task is deleted outright, but the frame is only asked to close through its
    // record. This must come before the cell is cleared, as the record is found through it.
    Win::close.set(c, SYS_TaskRec::work.get(c, ld<u32>(c, win_cell)), 1);
    st<u32>(c, list_cell, 0);
    st<u32>(c, win_cell, 0);
    st<u32>(c, L.pair(c, L.EvList_ClosedWord_hi, L.EvList_ClosedWord_EvList_Close_lo), 0);
    ret(c, 0);
}

void EvList_GetStat_body(EeCtx* c, const TownLayout& L) {
    Words m{c, L};
    // The values are 3 just opened, 1 taking input and 2 finished.
    ret(c, m.get(m.state()));
}

void EvList_GetPressButton_body(EeCtx* c, const TownLayout& L) {
    Words m{c, L};
    // 1 means chosen and 0 cancelled, but Open also clears the word to 0, so the answer counts
    // only once the state is 2.
    ret(c, m.get(m.button()));
}

void EvList_GetFloorNo_body(EeCtx* c, const TownLayout& L) {
    Words m{c, L};
    u32 rec = ld<u32>(c, m.list_task());
    // The entries live in the task's work, so the floor must be read before Close; afterwards the
    // answer is 0.
    if (rec == 0) return ret(c, 0);
    u32 w = SYS_TaskRec::work.get(c, rec);
    // The result takes two lookups: top + cursor gives an entry index, and the floor table turns
    // that into a signed floor number.
    s16 e = W::entry.get(c, w, (u32)(m.get(m.top()) + m.get(m.cursor())));
    u32 floors = L.pair(c, L.EvList_FloorTable_EvList_GetFloorNo_hi, L.EvList_FloorTable_EvList_GetFloorNo_lo);
    ret(c, (s32)ld<s16>(c, floors + 2u * (u32)(s32)e));
}

// The cursor one row up or down; false when it could not move.
bool step_up(s32& t, s32& cur) {
    // The cursor stops at row 1 while entries remain above, so the next one stays in view, and the
    // list scrolls instead. From top 1, cursor 1 the steps are top 0, then cursor 0, then false.
    if (cur >= 2) return cur--, true;
    if (t > 0) return t--, true;
    if (cur > 0) return cur--, true;
    return false;
}
// The mirror of step_up, holding the cursor at the last row but one. With 10 entries in 9 rows it
// goes down to row 7, then top becomes 1, then the cursor takes row 8, which is entry 9, the last.
bool step_down(s32& t, s32& cur, s32 n, s32 r) {
    if (cur < r - 2) return cur++, true;
    if (t + cur < n - 2) return t++, true;
    if (cur < r - 1) return cur++, true;
    return false;
}

// One frame of input: the first key that applies acts.
void take_input(EeCtx* c, const TownLayout& L, u32 self, const Words& m, u32 w) {
    u16 trig = ld<u16>(c, L.pair(c, L.PadTrigger_EvList_Task_hi, L.PadTrigger_EvList_Task_lo));
    u16 rep = ld<u16>(c, L.pair(c, L.PadRepeat_EvList_Task_hi, L.PadRepeat_EvList_Task_lo));
    // Moves are made on these copies and written back once at the end.
    s32 t = m.get(m.top()), cur = m.get(m.cursor()), n = m.get(m.count()), r = m.get(m.rows());
    s32 sound = -1;
    if (trig & PAD_CROSS) {
        // Mark 0 leaves the state at INPUT, so after a refusal the player can go on choosing.
        if (W::mark.get(c, w, (u32)(t + cur)) == 1) {
            m.set(m.button(), 1), m.set(m.state(), FINISHED);
            sound = SND_OK;
        } else {
            sound = SND_REFUSED;
        }
    } else if (trig & PAD_CIRCLE) {
        m.set(m.state(), FINISHED), m.set(m.button(), 0);
        sound = SND_CANCEL;
    } else if (trig & PAD_R2) {
        // A page down moves by what is left below, at most one window, and keeps the cursor's row.
        // With 10 entries in 9 rows the first press sets top to 1, the second puts the cursor on
        // the last row, and a third does nothing and is silent.
        s32 s = std::min(n - (r + t), r);
        if (s > 0) t += s, sound = SND_MOVE;
        else if (cur != r - 1) cur = r - 1, sound = SND_MOVE;
    } else if (trig & PAD_L2) {
        // The same upward: first the list goes back to its top, then the cursor goes to row 0.
        s32 s = std::min(r, t);
        if (s > 0) t -= s, sound = SND_MOVE;
        else if (cur != 0) cur = 0, sound = SND_MOVE;
    } else if (trig & PAD_UP) {
        // Only a fresh press wraps. From the first entry, 10 entries in 9 rows give cursor 8 and
        // top 1, the last entry; a list of one lands on itself and still sounds.
        if (cur == 0 && t == 0) cur = r - 1, t = n - r;
        else step_up(t, cur);
        sound = SND_MOVE;
    } else if (rep & PAD_UP) {
        // A held key stops at the end without a sound, because step_up then returns false.
        if (step_up(t, cur)) sound = SND_MOVE;
    } else if (trig & PAD_DOWN) {
        if (t + cur == n - 1) t = 0, cur = 0;
        else step_down(t, cur, n, r);
        sound = SND_MOVE;
    } else if (rep & PAD_DOWN) {
        if (step_down(t, cur, n, r)) sound = SND_MOVE;
    }
    // GetFloorNo and the drawing read these words, so the moves take effect only here.
    m.set(m.top(), t), m.set(m.cursor(), cur);
    if (sound >= 0) call(c, self, addr_of::SNDDRV_StartSound, (u32)sound);
}

// The cursor's blink: it brightens to 100 and dims to 0 by the frame
// interval, turning at either end; once the list is finished it rests at 50.
void blink(EeCtx* c, u32 self, const Words& m, u32 win) {
    if (m.get(m.state()) == FINISHED) return Win::cursorBright.set(c, win, 50);
    s32 step = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
    // The level is worked on as s32 so that a step below 0 shows as negative and can be held at 0;
    // in the u8 field it would wrap round.
    s32 b = Win::cursorBright.get(c, win);
    // Open sets full brightness and direction 0, so a new list starts by dimming.
    if (m.get(m.blink()) == 1) {
        b += step;
        if (b > 100) b = 100, m.set(m.blink(), 0);
    } else {
        b -= step;
        if (b < 0) b = 0, m.set(m.blink(), 1);
    }
    Win::cursorBright.set(c, win, (u8)b);
}

void draw_text(EeCtx* c, const TownLayout& L, u32 self, const Words& m, u32 w, u32 win) {
    call(c, self, addr_of::FSF_SetDispArea, (s32)Win::left.get(c, win), (s32)Win::top.get(c, win),
         (u32)Win::width.get(c, win), (u32)Win::height.get(c, win), 0u);
    call(c, self, addr_of::FSF_SetCanning, -1);
    call(c, self, addr_of::FSF_ChangeCamera, Win::camera.get(c, win));
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_FlagOn, 0x8000u);
    u16 prio = ld<u16>(c, L.pair(c, L.EvList_TextPrio_EvList_Task_hi, L.EvList_TextPrio_EvList_Task_lo));
    call(c, self, addr_of::FSF_SetPriority, (u32)prio + 4);
    // The level of 0 to 100 is scaled to 0 to 255, multiplying first to keep precision: 50 gives
    // 127.
    s32 v = (s32)Win::textBright.get(c, win) * 255 / 100;
    call(c, self, addr_of::FSF_SetColor, v, v, v, 255);

    u32 floors = L.pair(c, L.EvList_FloorTable_EvList_Task_hi, L.EvList_FloorTable_EvList_Task_lo);
    s16 special = ld<s16>(c, L.pair(c, L.EvList_SpecialFloor_EvList_Task_hi, L.EvList_SpecialFloor_EvList_Task_lo));
    // Entry 17 is recognised by its floor number, so any entry with the same number in the table
    // prints the same text.
    s16 floor17 = ld<s16>(c, floors + 2 * 17);
    s32 t = m.get(m.top()), r = m.get(m.rows());
    for (s32 i = 0; i < r; i++) {
        // The index stays within the list because top is at most count less rows.
        s16 e = W::entry.get(c, w, (u32)(t + i));
        s16 f = ld<s16>(c, floors + 2u * (u32)(s32)e);
        if (W::mark.get(c, w, (u32)(t + i)) == 1) call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
        else call(c, self, addr_of::FSF_SetFontColor, 220, 214, 133, 255);
        // The text sits 1 below the top of the cursor bar: row 2 has its text at 65 and the bar at
        // 64.
        float y = fpu_cvt_s(9 + (s32)ROW_PITCH * i);
        if (f < 0) {
            // Longer numbers start further left: floor -5 at 34, -12 at 25 and -120 at 17.
            float x = f >= -9 ? 34.0f : f >= -99 ? 25.0f : 17.0f;
            call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
            // The sign is turned, so floor -3 hands 3 to the format text. Negative floors are
            // tested first and never reach the two special cases.
            vcall(c, self, addr_of::FSF_Print,
                  L.pair(c, L.EvList_BasementText_EvList_Task_hi, L.EvList_BasementText_EvList_Task_lo), -(s32)f);
        } else if (f == special) {
            call(c, self, addr_of::FSF_MoveFocus, 1u, 12.0f, y);
            vcall(c, self, addr_of::FSF_Print,
                  L.pair(c, L.EvList_SpecialText_EvList_Task_hi, L.EvList_SpecialText_EvList_Task_lo));
        } else if (f == floor17) {
            call(c, self, addr_of::FSF_MoveFocus, 1u, 54.0f, y);
            vcall(c, self, addr_of::FSF_Print,
                  L.pair(c, L.EvList_Entry17Text_EvList_Task_hi, L.EvList_Entry17Text_EvList_Task_lo));
        } else {
            call(c, self, addr_of::FSF_MoveFocus, 1u, 44.0f, y);
            vcall(c, self, addr_of::FSF_Print,
                  L.pair(c, L.EvList_FloorText_EvList_Task_hi, L.EvList_FloorText_EvList_Task_lo), (s32)f);
        }
    }
}

void EvList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.EvList_Task);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    Words m{c, L};
    u32 win = m.win();
    s32 state = m.get(m.state());
    // The first run only changes the state and reads no key, so a press made on that run is not
    // taken as a choice.
    if (state == OPENED) m.set(m.state(), INPUT);
    else if (state == INPUT) take_input(c, L, self, m, w);
    // This comes after the input and reads the state anew, so the cursor takes its resting level
    // in the same run that finishes the list.
    blink(c, self, m, win);
    // The bar follows the cursor's row, not the entry: row 3 is at 3 * 28 + 8 = 92.
    Win::cursorY.set(c, win, (u16)(ROW_PITCH * (u32)m.get(m.cursor()) + 8));
    if (Win::scrollOn.get(c, win) != 0) {
        float ratio = ld<float>(c, m.ratio());
        float pos = fpu_mul(fpu_cvt_s(m.get(m.top())), ratio);
        float thumb = Win::thumbLen.get(c, win);
        s32 track = Win::trackLen.get(c, win);
        // The thumb's end is held 8 short of the track's. With 10 entries, top 1 gives 24.8 +
        // 215.2 = 240, just the limit of 248 - 8; a thumb raised to the minimum length or a
        // rounding error could pass it.
        if (fpu_add(pos, thumb) > fpu_cvt_s(track - 8)) pos = fpu_sub(fpu_cvt_s(track - 8), thumb);
        Win::thumbPos.set(c, win, pos);
    }
    if (Win::textOn.get(c, win) != 0) draw_text(c, L, self, m, w, win);
}

// EvList_Task stands among the calls made by others because Open registers it as a task, to be run
// with its record as the argument.
template <const TownLayout& L>
constexpr LayoutFunc floor_window_funcs[] = {
    {&L.EvList_Open, 776, layout_entry<L, EvList_Open_body>},
    {&L.EvList_Close, 104, layout_entry<L, EvList_Close_body>},
    {&L.EvList_GetStat, 12, layout_entry<L, EvList_GetStat_body>},
    {&L.EvList_GetPressButton, 12, layout_entry<L, EvList_GetPressButton_body>},
    {&L.EvList_GetFloorNo, 80, layout_entry<L, EvList_GetFloorNo_body>},
    {&L.EvList_Task, 1768, layout_entry<L, EvList_Task_body>},
};
}  // namespace

TOWN_REGISTER(floor_window, "the floor list window", floor_window_funcs);
