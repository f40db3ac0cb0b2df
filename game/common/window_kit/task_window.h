// The task protocol of the sub-menu's information and selection windows:
// one task per window behind one global task handle, with the same family of
// entry points (Init, Open, Close, IsEnd, Reset, GetInfo, SuspendON/OFF).
// Each window is one row of a table that gives its work size, priority,
// close value, prim range, suspend flag, fade level, decision word and what
// an Open of an already open window does; the helpers below carry out the
// protocol from that row and leave each window only its own values.
#pragma once
#include "game/guest.h"

enum TaskWin : u8 {
    TW_ITEM_SORT,
    TW_KAIZO_LV,
    TW_KAKUNIN,
    TW_MASTER_CHARGE,
    TW_MASTER_TECH,
    TW_VREK_INFO,
    TW_VREK,
    TW_PARTS_INFO,
    TW_SELECT_ARM,
    TW_SELECT_BUSO,
    TW_SELECT_CHARA,
    TW_SELECT_TOWN,
    TW_SOBI_INFO,
    TW_COUNT
};

struct TaskWinDesc {
    const char* name;
    u32 work_bytes;
    u16 priority;
    u8 close_value;
    s32 first_prim, last_prim;  // the window's own prim range (the character window's grows per row)
    s32 suspend_off;            // the suspend flag's offset in the work, -1 none
    u8 suspend_bytes;           // its width: 1 a byte, 4 a word
    s32 fade_off;               // the fade level byte (s8 0-4), -1 none
    s32 decision_off;           // the s32 decision word, -1 none
    s32 reopen_state;           // what Open does to an open window: the state it sets, or -1:
                                // the old window is deleted and a new one made
    bool reopen_clears_decision;  // Open again also sets the decision back to -1
};

extern const TaskWinDesc task_windows[TW_COUNT];

constexpr s32 TASKWIN_NO_DECISION = -1, TASKWIN_DECIDED = 1, TASKWIN_CANCELLED = 2;
constexpr u8 TASKWIN_FADE_FULL = 4;
constexpr s32 TASKWIN_ANIM_HELD = 32, TASKWIN_ANIM_PERIOD = 64;

// A window's brightness at fade level 0-4: 128, 159, 191, 223, 255.
constexpr s32 taskwin_brightness(s32 level) { return 128 + level * 127 / 4; }

// The task record behind a handle word (0 when the window has no task) and
// its work area (0 when none).
u32 taskwin_task(EeCtx* c, u32 handle);
u32 taskwin_work(EeCtx* c, u32 handle);

// Init: the window has no task.
void taskwin_init(EeCtx* c, u32 handle);

// Open: with no task, registers `task_fn` with the window's work size and
// priority, stores the record in the handle and fills the protocol's fields
// (state 0, decision -1, suspend 0, fade 4); returns the work and sets
// *fresh. With a task, re-arms it as the window's row says (the state, and
// the decision -1 where the row asks) and returns its work with *fresh
// false. A window whose row says "deleted" calls its own Reset first, so
// that it always comes here without a task.
u32 taskwin_open(EeCtx* c, u32 self, TaskWin win, u32 handle, u32 task_fn, bool* fresh);

// Close: the close value into the state byte of the open window (nothing
// without one).
void taskwin_close(EeCtx* c, TaskWin win, u32 handle);
// IsEnd: 1 when the window has no task.
s32 taskwin_is_end(EeCtx* c, u32 handle);
// The end of Reset: deletes the task and clears the handle (nothing without
// a task). The window has released its prims and resources before.
void taskwin_delete(EeCtx* c, u32 self, u32 handle);
// DrawDataUnlink: every prim of first..last, in that order.
void taskwin_unlink(EeCtx* c, u32 self, s32 first, s32 last);
// SuspendON/OFF: sets or clears the suspend flag of the open window.
void taskwin_suspend(EeCtx* c, TaskWin win, u32 handle, bool on);
bool taskwin_suspended(EeCtx* c, TaskWin win, u32 work);
// GetInfo's copy: the decision word and a selection into a SubWinInfo.
void taskwin_info(EeCtx* c, u32 info, s32 decision, s32 selection);
// One frame's fade: one level down while suspended, one up otherwise,
// within 0-4; returns the brightness of the new level.
s32 taskwin_fade(EeCtx* c, TaskWin win, u32 work);
// One frame of an animated cursor's counter: held at 32 while suspended,
// else one up modulo 64. Returns the new value.
s32 taskwin_anim(s32 counter, bool suspended);

// The 8-byte record a window's GetInfo fills.
struct SubWinInfo {
    static constexpr Field<s32> decision{0};
    static constexpr Field<s32> selection{4};
    static constexpr u32 SIZE = 8;
};
