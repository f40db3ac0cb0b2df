// The member list: the characters who may join the party as guests (kind
// 0) or the party's members, of whom guests may leave (any other kind),
// six rows at a time with level, pilot name and unit name. Its state,
// answer, cursor and list position are globals of the town image; the task
// work holds the listed characters and whether each may be chosen.
//
// The town menu follows the cursor while the list is hidden behind a
// character's status screen: button mode 2 lets L1 and R1 step it.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/member_list.h"
#include "game/tmap/lists/scroll_list.h"
#include "game/tmap/lists/town_window.h"

namespace {
namespace tw = town_window;
using B = BaseWindowWork;
using W = MemberListWork;

// The frame is as high as its rows plus the margin: 30 * 6 + 60 = 240 for a full window, 60 for an
// empty list.
constexpr s32 VISIBLE_ROWS = 6, ROW_PITCH = 30, MARGIN = 60;
// Navigate moves the cursor but ignores cross and circle, and step takes fresh presses for
// browsing alone. The pad code compares against these two, so any other value acts as full.
constexpr s32 MODE_NAVIGATE = 0, MODE_FULL = 1, MODE_STEP = 2;
// The answer a step in button mode 2 leaves; the caller reads none then.
constexpr s32 RESULT_STEPPED = 2;
// The scroll bar's top after a rebuild.
constexpr s16 REFRESH_SCROLL_TOP = 42;

// Handles and signed values share these accessors, since both are 32-bit words in the town image.
s32 get(EeCtx* c, const TownLayout& L, const Off& g) { return (s32)ld<u32>(c, L.at(c, g)); }
void put(EeCtx* c, const TownLayout& L, const Off& g, s32 v) { st<u32>(c, L.at(c, g), (u32)v); }
float getf(EeCtx* c, const TownLayout& L, const Off& g) { return ld<float>(c, L.at(c, g)); }
void putf(EeCtx* c, const TownLayout& L, const Off& g, float v) { st<float>(c, L.at(c, g), v); }

// The work of the open list, 0 without one.
u32 list_work(EeCtx* c, const TownLayout& L) {
    // A zero handle means no list: Close and a failed Open leave 0 here, and the methods that need
    // the work then answer -1.
    u32 rec = (u32)get(c, L, L.MemberList_TaskRec);
    return rec ? tw::task_work(c, rec) : 0;
}
u32 frame_work(EeCtx* c, const TownLayout& L) {
    u32 rec = (u32)get(c, L, L.MemberList_FrameRec);
    return rec ? tw::task_work(c, rec) : 0;
}

// Builds the entries into the work by kind and sets the count and the rows
// shown. Entry 0 is cleared first, so that an empty list answers for it.
void build(EeCtx* c, u32 self, const TownLayout& L, u32 w) {
    W::chara.set(c, w, 0, 0);
    W::refuse.set(c, w, 0, 0);
    put(c, L, L.MemberList_Count, 0);
    // The kind must already be stored. Both builders fill the character and refusal arrays and
    // return the entry count, and the one for leaving guests takes a third array as well.
    s32 n = get(c, L, L.MemberList_Kind) == 0
                ? call<s32>(c, self, L.at(c, L.TownNaibu_MakeGuestAddList), W::chara.at(w), W::refuse.at(w))
                : call<s32>(c, self, L.at(c, L.TownNaibu_MakeGuestSubList), W::chara.at(w), W::refuse.at(w),
                            W::third.at(w));
    put(c, L, L.MemberList_Count, n);
    // Four entries give 4 rows and nine give 6. The frame's height, the cursor's range and the
    // printing loop all rest on this word.
    put(c, L, L.MemberList_Rows, std::min(n, VISIBLE_ROWS));
}

// The scroll step and thumb of a list longer than its window over a track.
void set_thumb(EeCtx* c, const TownLayout& L, u32 f, s32 track) {
    // Needs the count and rows that build has just set, so it must run after it.
    s32 count = get(c, L, L.MemberList_Count), rows = get(c, L, L.MemberList_Rows);
    B::trackLen.set(c, f, (s16)track);
    scroll_list::Thumb t = scroll_list::thumb(track, count, rows);
    putf(c, L, L.MemberList_ScrollStep, t.step);
    B::thumbLen.set(c, f, t.len);
}

// Answers 0 with both task and frame in place, or -1. The list is built between the two, because
// it needs the task's work and the frame's height needs the number of rows.
void MemberList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MemberList_Open);
    s32 kind = arg<s32>(c, 0);
    u32 camera = arg<u32>(c, 1);
    put(c, L, L.MemberList_Kind, kind);
    put(c, L, L.MemberList_Mode, MODE_FULL);
    put(c, L, L.MemberList_State, tw::STATE_OPENED);
    put(c, L, L.MemberList_Cursor, 0);
    put(c, L, L.MemberList_Top, 0);
    put(c, L, L.MemberList_Result, 0);
    put(c, L, L.MemberList_Blink, 0);
    u16 prio = ld<u16>(c, L.at(c, L.MemberList_WindowPriority));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MemberList_Task), W::SIZE, (u32)prio);
    put(c, L, L.MemberList_TaskRec, (s32)rec);
    if (rec == 0) return ret(c, -1);
    build(c, self, L, tw::task_work(c, rec));
    s32 rows = get(c, L, L.MemberList_Rows), count = get(c, L, L.MemberList_Count);

    u32 frec = tw::open_frame(c, self, L, L.MemberList_Open_BaseWindowOpen_jal, prio);
    put(c, L, L.MemberList_FrameRec, (s32)frec);
    if (frec == 0) {
        call(c, self, addr_of::SYS_DelTask, rec);
        // The handle would otherwise name a freed record.
        put(c, L, L.MemberList_TaskRec, 0);
        return ret(c, -1);
    }
    u32 f = tw::task_work(c, frec);
    // Entry 0 of the table, since the cursor starts on the first line. The task looks up the later
    // positions by cursor.
    s16 bar_y = ld<s16>(c, L.at(c, L.MemberList_BarYTable));
    tw::fill_frame(c, f, {8, 64, 496, ROW_PITCH * rows + MARGIN}, {6, bar_y, 484, 26}, 0, camera,
                   ld<u32>(c, L.at(c, L.MemberList_FramePriority)), ld<u16>(c, L.at(c, L.MemberList_FirstPrim)));
    // An empty list has no row to mark, so its bar stays off.
    B::barOn.set(c, f, rows >= 1 ? 1 : 0);
    B::scrollPieces.set(c, f, 1);
    if (count > VISIBLE_ROWS) {
        B::scrollOn.set(c, f, 1);
        B::scrollTop.set(c, f, ld<s16>(c, L.at(c, L.MemberList_ScrollTop)));
        B::thumbPos.set(c, f, 0.0f);
        // Rows is 6 in this branch, which makes the track 30 * 5 + 26 = 176 long.
        set_thumb(c, L, f, ROW_PITCH * (rows - 1) + 26);
    }
    ret(c, 0);
}

void MemberList_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.MemberList_State)); }
// 1 is decide, 0 cancel and 2 a step. Open also starts it at 0, so a caller must see the decided
// state before it takes 0 for a cancel.
void MemberList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.MemberList_Result)); }

// The entry under the cursor.
u32 entry(EeCtx* c, const TownLayout& L) { return (u32)(get(c, L, L.MemberList_Top) + get(c, L, L.MemberList_Cursor)); }

void MemberList_GetCharaNo_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    if (w == 0) return ret(c, -1);
    // The index counts from the start of the list, not of the window: top 3 and cursor 2 name
    // entry 5.
    ret(c, (u32)W::chara.get(c, w, entry(c, L)));
}

void MemberList_IsSelect_body(EeCtx* c, const TownLayout& L) {
    u32 w = list_work(c, L);
    if (w == 0) return ret(c, -1);
    // The stored flag marks a refusal, so it is turned round: 1 may be chosen, 0 may not, and -1
    // means there is no list.
    ret(c, W::refuse.get(c, w, entry(c, L)) == 0 ? 1 : 0);
}

void MemberList_ButtonMode_body(EeCtx* c, const TownLayout& L) {
    // The mode holds until the next call, or until Open sets it back to full.
    put(c, L, L.MemberList_Mode, arg<s32>(c, 0));
    ret(c, 0);
}

void MemberList_Suspend_body(EeCtx* c, const TownLayout& L) {
    if (get(c, L, L.MemberList_TaskRec) == 0) return ret(c, -1);
    // The decided state doubles as the suspended one, because the task reads the pad in the active
    // state alone. An argument of 0 therefore also resumes a list after a decision. The result is
    // left as it was.
    put(c, L, L.MemberList_State, arg<s32>(c, 0) != 0 ? tw::STATE_DECIDED : tw::STATE_ACTIVE);
    ret(c, 0);
}

void MemberList_Disp_body(EeCtx* c, const TownLayout& L) {
    u32 f = frame_work(c, L);
    if (f == 0) return ret(c, -1);
    // The argument is cut to its low byte, so 256 hides the rows just as 0 does. The task still
    // handles the pad while they are hidden.
    B::disp.set(c, f, (u8)arg<u32>(c, 0));
    ret(c, 0);
}

// Rebuilds the open list by the kind Open stored, then fits the height, scroll bar, top and cursor
// to the new count, keeping the place where it still exists.
void MemberList_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MemberList_Refresh);
    u32 w = list_work(c, L), f = frame_work(c, L);
    if (w == 0 || f == 0) return ret(c, -1);
    build(c, self, L, w);
    s32 count = get(c, L, L.MemberList_Count), rows = get(c, L, L.MemberList_Rows);
    B::h.set(c, f, (u16)(ROW_PITCH * rows + MARGIN));
    if (count > VISIBLE_ROWS) {
        B::scrollOn.set(c, f, 1);
        B::scrollTop.set(c, f, REFRESH_SCROLL_TOP);
        // Rows is 6 here, so the rebuilt track is 180 long. Step and thumb are worked out again
        // because the count may have changed.
        set_thumb(c, L, f, ROW_PITCH * rows);
        // Pulls the window back when entries went away at the end: top 4 with 6 rows and 9 entries
        // left becomes top 3.
        if (get(c, L, L.MemberList_Top) + rows > count) put(c, L, L.MemberList_Top, count - rows);
    } else {
        // Six entries or fewer all fit, so an earlier scroll position must not remain.
        put(c, L, L.MemberList_Top, 0);
        B::scrollOn.set(c, f, 0);
    }
    if (count == 0) {
        B::barOn.set(c, f, 0);
        // An empty list keeps its cursor on entry 0.
        put(c, L, L.MemberList_Cursor, 0);
    } else if (get(c, L, L.MemberList_Cursor) >= rows) {
        put(c, L, L.MemberList_Cursor, rows - 1);
    }
    ret(c, 0);
}

void MemberList_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MemberList_Close);
    u32 rec = (u32)get(c, L, L.MemberList_TaskRec), frec = (u32)get(c, L, L.MemberList_FrameRec);
    // Both handles are needed. Since they are zeroed below, a second Close ends here with -1.
    if (rec == 0 || frec == 0) return ret(c, -1);
    tw::close_frame(c, frec);
    put(c, L, L.MemberList_FrameRec, 0);
    call(c, self, addr_of::SYS_DelTask, rec);
    put(c, L, L.MemberList_TaskRec, 0);
    ret(c, 0);
}

// The pad in state 1.
void handle_pad(EeCtx* c, u32 self, const TownLayout& L, u32 w) {
    namespace S = scroll_list;
    u16 trg = tw::pad_trigger(c), rep = tw::pad_repeat(c);
    s32 mode = get(c, L, L.MemberList_Mode);
    S::Shape shape{get(c, L, L.MemberList_Count), get(c, L, L.MemberList_Rows), true};
    // These are the addresses of the two words, through which the shared scroll code reads and
    // changes the position.
    S::Words words{L.at(c, L.MemberList_Top), L.at(c, L.MemberList_Cursor)};
    if (mode == MODE_STEP) {
        // Takes the fresh presses without the repeats, so holding a button does not run through
        // the characters. The state stays active, and cross and circle are not looked at.
        S::Moved m = S::move(c, self, words, [&](S::Pos& p) { return S::browse(p, shape, trg); });
        if (m.key) put(c, L, L.MemberList_Result, RESULT_STEPPED);
        return;
    }
    if (trg & tw::PAD_CROSS && mode != MODE_NAVIGATE) {
        // An empty list has nothing to decide on: refused, and no answer.
        if (S::empty(shape)) return tw::sound(c, self, tw::SND_REFUSE);
        // A refused entry changes the sound but not the outcome: the list is still decided with
        // answer 1, so the caller has to ask IsSelect whether the character may be chosen.
        tw::sound(c, self, W::refuse.get(c, w, entry(c, L)) != 0 ? tw::SND_REFUSE : tw::SND_DECIDE);
        put(c, L, L.MemberList_State, tw::STATE_DECIDED);
        put(c, L, L.MemberList_Result, 1);
        return;
    }
    // Unlike cross, this has no test for an empty list, so such a list can still be left with the
    // pad.
    if (trg & tw::PAD_CIRCLE && mode != MODE_NAVIGATE) {
        tw::sound(c, self, tw::SND_CANCEL);
        put(c, L, L.MemberList_State, tw::STATE_DECIDED);
        put(c, L, L.MemberList_Result, 0);
        return;
    }
    // Reached in navigate mode whatever is pressed, and otherwise when neither cross nor circle
    // was.
    S::move(c, self, words, [&](S::Pos& p) { return S::navigate(p, shape, trg, rep); });
}

void print_rows(EeCtx* c, u32 self, const TownLayout& L, u32 w, u32 f) {
    scroll_list::begin_rows(c, self, f, ld<u16>(c, L.at(c, L.MemberList_TextPriority)),
                            L.at(c, L.MemberList_Heading1), 271.0f, L.at(c, L.MemberList_Heading2));
    s32 rows = get(c, L, L.MemberList_Rows), top = get(c, L, L.MemberList_Top);
    u32 prefixes = L.at(c, L.MemberList_Prefixes);
    for (s32 i = 0; i < rows; i++) {
        u32 e = (u32)(top + i);
        u8 ch = W::chara.get(c, w, e);
        // Entries that may not be chosen take the second prefix, 4 bytes on, for all three texts
        // of the row.
        u32 prefix = ld<u32>(c, prefixes + (W::refuse.get(c, w, e) != 0 ? 4 : 0));
        float y = (float)ld<s16>(c, L.at(c, L.MemberList_RowTextYTable) + 2 * (u32)i);
        float unit_y = (float)ld<s16>(c, L.at(c, L.MemberList_UnitTextYTable) + 2 * (u32)i);
        u32 pilot = GlbPilotRec::at(ch);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 15.0f, y);
        // Set again for each row, because the unit name at the end of the previous one left font 1
        // selected.
        call(c, self, addr_of::FSF_SetFont, 0);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.MemberList_LevelFormat), prefix,
              (u32)GlbPilotRec::level.get(c, pilot));
        call(c, self, addr_of::FSF_MoveFocus, 1u, 71.0f, y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.MemberList_PilotFormat), prefix, pilot);
        call(c, self, addr_of::FSF_SetFont, 1);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 255.0f, unit_y);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.MemberList_UnitFormat), prefix, GlbVrekRec::at(ch));
    }
}

void MemberList_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MemberList_Task);
    // The work comes from the task's own argument, while the frame is found through its global
    // handle and may be 0.
    u32 w = tw::task_work(c, arg<u32>(c, 0));
    u32 f = frame_work(c, L);
    s32 state = get(c, L, L.MemberList_State);
    if (state == tw::STATE_OPENED) {
        // The opening run does not look at the pad, so the press that opened the list cannot also
        // decide in it.
        put(c, L, L.MemberList_State, tw::STATE_ACTIVE);
    } else if (state == tw::STATE_ACTIVE) {
        handle_pad(c, self, L, w);
    }
    // The pad has been handled by now, and what follows needs a frame.
    if (f == 0) return;
    // The state is read again after the pad, so a decision shows on the bar in the same run.
    tw::pulse_bar(c, self, f, get(c, L, L.MemberList_State) == tw::STATE_DECIDED, L.at(c, L.MemberList_Blink));
    u32 cursor = (u32)get(c, L, L.MemberList_Cursor);
    // The table holds 2 bytes a line, so cursor 3 reads at offset 6.
    B::barY.set(c, f, ld<s16>(c, L.at(c, L.MemberList_BarYTable) + 2 * cursor));
    if (B::scrollOn.get(c, f) != 0) {
        // The thumb is placed anew from the top row in each run that shows the scroll bar, so code
        // that changes the top need not move it.
        B::thumbPos.set(c, f, scroll_list::thumb_pos(getf(c, L, L.MemberList_ScrollStep), get(c, L, L.MemberList_Top),
                                                     B::thumbLen.get(c, f), B::trackLen.get(c, f)));
    }
    // Last, so the rows show the position this run's input has left.
    if (B::disp.get(c, f) != 0) print_rows(c, self, L, w, f);
}

template <const TownLayout& L>
constexpr LayoutFunc member_list_funcs[] = {
    {&L.MemberList_Open, SIZE_UNKNOWN, layout_entry<L, MemberList_Open_body>},
    {&L.MemberList_Task, SIZE_UNKNOWN, layout_entry<L, MemberList_Task_body>},
    {&L.MemberList_GetStat, SIZE_UNKNOWN, layout_entry<L, MemberList_GetStat_body>},
    {&L.MemberList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, MemberList_GetPressButton_body>},
    {&L.MemberList_GetCharaNo, SIZE_UNKNOWN, layout_entry<L, MemberList_GetCharaNo_body>},
    {&L.MemberList_IsSelect, SIZE_UNKNOWN, layout_entry<L, MemberList_IsSelect_body>},
    {&L.MemberList_ButtonMode, SIZE_UNKNOWN, layout_entry<L, MemberList_ButtonMode_body>},
    {&L.MemberList_Suspend, SIZE_UNKNOWN, layout_entry<L, MemberList_Suspend_body>},
    {&L.MemberList_Disp, SIZE_UNKNOWN, layout_entry<L, MemberList_Disp_body>},
    {&L.MemberList_Refresh, SIZE_UNKNOWN, layout_entry<L, MemberList_Refresh_body>},
    {&L.MemberList_Close, SIZE_UNKNOWN, layout_entry<L, MemberList_Close_body>},
};
}  // namespace

TOWN_REGISTER(member_list, "the member list", member_list_funcs);
