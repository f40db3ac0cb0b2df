// What the four battle selection lists (weapon, item, technique, charge
// attack) share beyond the list engine: the list work record's fields, the
// Open that revives a list of the same unit or replaces another unit's, the
// per-frame task, and the text frame and icon request of their drawing.
#pragma once
#include <initializer_list>

#include "game/sento/windows/window_layout.h"

namespace sellist {

// The 68-byte work area of a list's task.
struct Work {
    static constexpr Field<u8> state{0}, kind{1}, unit{2};
    static constexpr Field<s32> suspended{4}, shown{8};
    static constexpr Field<s8> cursorPhase{12}, fade{13}, bright{14};
    static constexpr Field<s32> visRows{16}, rowCount{20}, prevTop{24}, top{28}, prevCursor{32}, cursor{36};
    static constexpr Field<s16> trackLen{40}, thumbLen{42}, x{44}, y{46};
    static constexpr Field<u16> width{48}, height{50};
    static constexpr Field<s32> result{52}, entries{56}, camera{60};
    static constexpr Field<u32> lastTick{64};
    static constexpr u32 SIZE = 68;
};

enum : u8 { KIND_WEAPON = 0, KIND_ITEM = 1, KIND_TECHNIC = 2, KIND_CHARGE = 3 };
enum : u8 { STATE_OPENED = 0, STATE_CHOOSING = 1, STATE_ENDED = 4 };
constexpr u32 TASK_PRIORITY = 253;
// Entries a kind's id and usability rows hold; the first icon prim's slot
// among a list's 30 prims and its flat textured part.
constexpr u32 ENTRIES = 131, ICON_SLOT0 = 14, ICON_PART0 = 2;
constexpr u16 EMPTY_ID = 0xFFFF;
// Entry text rows: the first row's y and the row pitch.
constexpr s32 ROW_Y = 42, ROW_PITCH = 24, HEADING_Y = 9;

// A kind's rows of SELLIST_IdTbl (u16) and SELLIST_UseTbl (u32), and the
// kind's first prim and base draw priority.
u32 ids(EeCtx* c, const BattleWinLayout& L, u8 kind);
u32 uses(EeCtx* c, const BattleWinLayout& L, u8 kind);
s32 first_prim(EeCtx* c, const BattleWinLayout& L, u8 kind);
u8 base_priority(EeCtx* c, const BattleWinLayout& L, u8 kind);

// Steps 1-3 of every Open: a list of the kind that belongs to the unit is
// revived (result -1, state 1) and 0 returned; another unit's is released;
// then the task is registered with `task_row` and its work returned with
// its kind and unit set.
u32 open_begin(EeCtx* c, u32 self, const BattleWinLayout& L, u8 kind, u8 unit, const Off& task_row);
// The last step: the engine's cursor set-up and the frame's prims.
void open_end(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, u8 kind, u8 unit);
// The rows of a list of `entries` entries: at least 1, at most `max_rows`
// visible.
void set_rows(EeCtx* c, u32 work, s32 rows, s32 max_rows);

// The per-frame task over the task record: the input step while choosing
// (or the first frame's start), the animation, then the release of an ended
// list or the list's drawing.
void run_task(EeCtx* c, u32 self, const BattleWinLayout& L, u32 task, const Off& input_row, const Off& draw_row);

struct Heading {
    s32 x;
    const Off* text;
};
// The text frame of a shown list, set up and with its headings printed:
// brightness b and its half for the unusable entries, alpha a, and the text
// camera to give back.
struct TextFrame {
    s32 b, half, a;
    u32 prev_camera;
};
TextFrame begin_text(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, std::initializer_list<Heading> heads);
void end_text(EeCtx* c, u32 self, const TextFrame& t);
// The entry's text colour: full for a usable entry, half for another.
void entry_colour(EeCtx* c, u32 self, const TextFrame& t, bool usable);
// Text helpers: the focus at an entry's column and row, and a number laid
// out in a region there.
void focus(EeCtx* c, u32 self, s32 x, s32 y);
void print_num(EeCtx* c, u32 self, s32 x, s32 width, s32 y, s32 value);
void print_name(EeCtx* c, u32 self, const BattleWinLayout& L, u32 name);
s32 row_y(s32 row);

// Icon slot s (0-15) of a list: hidden, or drawn with the entry's colour
// and the list's alpha, its texture first set to `texture` unless keep.
void hide_icon(EeCtx* c, u32 self, const BattleWinLayout& L, u8 kind, s32 slot);
void draw_icon(EeCtx* c, u32 self, const BattleWinLayout& L, u32 work, s32 slot, bool usable, const TextFrame& t,
               bool keep, s16 texture);
// The texture slot of entry `n` of the list icon texture table.
s16 icon_texture(EeCtx* c, const BattleWinLayout& L, u32 n);

}  // namespace sellist
