// The task protocol of the sub-menu's windows, from the table of windows.
#include "game/common/window_kit/task_window.h"

#include "game/common/window_kit/win_common.h"

namespace {
// Stands in an offset column for a field the window does not have; the functions below test the
// sign before touching the work.
constexpr s32 NONE = -1;
// Open again: the window's state (and decision) re-armed, or the old
// window deleted and a new one made.
constexpr s32 DELETED = -1;
}  // namespace

// Indexed directly by TaskWin, so the rows must keep the enum's order. Offsets count from the
// start of the work, whose first byte is the state. The sort window, for example, has 28 bytes of
// work, a four-byte suspend flag at 16, its fade level at 1 and its decision at 20.
const TaskWinDesc task_windows[TW_COUNT] = {
    // name, work, priority, close, prims, suspend (offset, width), fade, decision, open again
    {"SUBGAMEN_ItemSortWin", 28, 158, 4, 1338, 1343, 16, 4, 1, 20, 2, true},
    {"SUBGAMEN_KaizoLvInfoWin", 24, 254, 4, 621, 674, 2, 1, 1, NONE, 2, false},
    {"SUBGAMEN_KakuninWin", 72, 250, 4, 615, 620, NONE, 0, NONE, 64, DELETED, false},
    {"SUBGAMEN_MasterChargeWin", 12, 253, 4, 1330, 1337, 4, 4, 2, NONE, 2, false},
    {"SUBGAMEN_MasterTechWin", 12, 253, 4, 1322, 1329, 4, 4, 2, NONE, 2, false},
    {"SUBGAMEN_VREKInfoWin", 44, 254, 4, 675, 682, 2, 1, 1, NONE, 2, false},
    {"SUBGAMEN_VREKWin", 56, 254, 6, 1444, 1448, 4, 4, 1, NONE, 4, false},
    {"SUBGAMEN_PartsInfoWin", 56, 148, 4, 683, 700, 2, 1, 1, 48, DELETED, false},
    {"SUBGAMEN_SelectArmWin", 72, 250, 4, 615, 620, NONE, 0, NONE, 64, DELETED, false},
    {"SUBGAMEN_SelectBusoWin", 32, 253, 4, 1423, 1443, 2, 1, 1, 24, 1, true},
    {"SUBGAMEN_SelectCharaWin", 44, 253, 4, 1344, 1344, 24, 4, 2, 36, 2, true},
    {"SUBGAMEN_SelectTownWin", 36, 253, 4, 1410, 1422, 3, 1, 2, 20, 1, true},
    {"SUBGAMEN_SobiInfoWin", 12, 254, 4, 729, 742, 3, 1, 2, NONE, 2, false},
};

// A handle is the address of a word holding the window's task; zero there means no window.
u32 taskwin_task(EeCtx* c, u32 handle) { return ld<u32>(c, handle); }
u32 taskwin_work(EeCtx* c, u32 handle) {
    u32 task = taskwin_task(c, handle);
    return task ? ld<u32>(c, task + ::SYS_TaskRec::work.off) : 0;
}

// Needed before the first use of a handle: a leftover value would be taken for an open task.
void taskwin_init(EeCtx* c, u32 handle) { st<u32>(c, handle, 0); }

// Returns the window's work either way; `fresh` tells the caller whether it was just made and
// still needs its own fields filled.
u32 taskwin_open(EeCtx* c, u32 self, TaskWin win, u32 handle, u32 task_fn, bool* fresh) {
    const TaskWinDesc& d = task_windows[win];
    if (u32 w = taskwin_work(c, handle)) {
        *fresh = false;
        // Nothing is deleted here. A window marked DELETED comes back with its work untouched; to
        // get a new one the handle must be emptied first, as taskwin_delete does.
        if (d.reopen_state != DELETED) {
            st<u8>(c, w, (u8)d.reopen_state);
            if (d.reopen_clears_decision && d.decision_off >= 0)
                st<s32>(c, w + (u32)d.decision_off, TASKWIN_NO_DECISION);
        }
        return w;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, task_fn, d.work_bytes, (u32)d.priority);
    st<u32>(c, handle, task);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    *fresh = true;
    st<u8>(c, w, 0);
    if (d.decision_off >= 0) st<s32>(c, w + (u32)d.decision_off, TASKWIN_NO_DECISION);
    if (d.suspend_off >= 0) {
        // The width matters because fields lie close together: a four-byte write to a one-byte
        // flag would overwrite the three bytes after it.
        if (d.suspend_bytes == 1) st<u8>(c, w + (u32)d.suspend_off, 0);
        else st<u32>(c, w + (u32)d.suspend_off, 0);
    }
    if (d.fade_off >= 0) st<s8>(c, w + (u32)d.fade_off, (s8)TASKWIN_FADE_FULL);
    return w;
}

// Only a request: the close value goes into the state byte and the task and handle stay. A window
// already gone is left alone.
void taskwin_close(EeCtx* c, TaskWin win, u32 handle) {
    if (u32 w = taskwin_work(c, handle)) st<u8>(c, w, task_windows[win].close_value);
}

// Watches the handle, not the state, so it answers 1 only after the handle is cleared, and also
// for a window never opened.
s32 taskwin_is_end(EeCtx* c, u32 handle) { return taskwin_task(c, handle) == 0 ? 1 : 0; }

void taskwin_delete(EeCtx* c, u32 self, u32 handle) {
    u32 task = taskwin_task(c, handle);
    if (task == 0) return;
    call(c, self, addr_of::SYS_DelTask, task);
    // Clearing the handle makes a second delete do nothing and lets the next open make a new
    // window. The prims are a separate matter, left to taskwin_unlink.
    st<u32>(c, handle, 0);
}

// Both ends are included.
void taskwin_unlink(EeCtx* c, u32 self, s32 first, s32 last) {
    for (s32 n = first; n <= last; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

void taskwin_suspend(EeCtx* c, TaskWin win, u32 handle, bool on) {
    const TaskWinDesc& d = task_windows[win];
    u32 w = taskwin_work(c, handle);
    if (w == 0 || d.suspend_off < 0) return;
    if (d.suspend_bytes == 1) st<u8>(c, w + (u32)d.suspend_off, on ? 1 : 0);
    else st<u32>(c, w + (u32)d.suspend_off, on ? 1 : 0);
}

// Takes the work itself, not the handle, unlike taskwin_suspend. A window without the flag never
// counts as suspended.
bool taskwin_suspended(EeCtx* c, TaskWin win, u32 work) {
    const TaskWinDesc& d = task_windows[win];
    if (d.suspend_off < 0) return false;
    if (d.suspend_bytes == 1) return ld<u8>(c, work + (u32)d.suspend_off) != 0;
    return ld<u32>(c, work + (u32)d.suspend_off) != 0;
}

void taskwin_info(EeCtx* c, u32 info, s32 decision, s32 selection) {
    SubWinInfo::decision.set(c, info, decision);
    SubWinInfo::selection.set(c, info, selection);
}

// Moves the level one step per call, down to 0 while suspended and otherwise up to full, so
// calling it twice in a frame would double the fade's speed. Windows without a fade field stay at
// full brightness.
s32 taskwin_fade(EeCtx* c, TaskWin win, u32 work) {
    const TaskWinDesc& d = task_windows[win];
    if (d.fade_off < 0) return taskwin_brightness(TASKWIN_FADE_FULL);
    u32 a = work + (u32)d.fade_off;
    s32 level = ld<s8>(c, a);
    if (taskwin_suspended(c, win, work)) {
        if (level > 0) level--;
    } else if (level < TASKWIN_FADE_FULL) {
        level++;
    }
    st<s8>(c, a, (s8)level);
    return taskwin_brightness(level);
}

// Suspension replaces the counter with the held value instead of pausing it, so the old position
// is not kept. Otherwise the count wraps to 0 after the period's last value.
s32 taskwin_anim(s32 counter, bool suspended) { return suspended ? TASKWIN_ANIM_HELD : (counter + 1) % TASKWIN_ANIM_PERIOD; }
