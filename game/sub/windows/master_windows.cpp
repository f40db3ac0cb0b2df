// The mastered technique and charge windows: two title windows of the
// status screen listing what the pilot of one party member has learned,
// the techniques in two columns with their TP cost, the charge attacks in
// one column with their cost and a text of their own. They take no input.
// The two are one window body over two sets of constants: the prim range,
// the rows of their data, the headings and the list.
#include "game/common/window_kit/task_window.h"
#include "game/sub/windows/windows_funcs.h"

using W = MasterWinWork;

namespace {

enum : u8 { ST_NEW = 0, ST_SHOWN = 2, ST_CLOSE = 4 };
constexpr u32 CAMERA = 3, TEXT_PRI = 151, PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;
// Eight prims per window give 1322-1329 for techniques and 1330-1337 for charge attacks. The
// ranges touch, so a larger FRAME_PRIMS would make them overlap.
constexpr s32 WIN_X = 5, WIN_Y = 56, WIN_W = 496, WIN_H = 376, WIN_PRI = 148, FRAME_PRIMS = 8;
// Both lists need at most 14 rows, 28 techniques in two columns or 14 charge attacks in one, so
// the last row is at y = 34 + 24 * 13 = 358.
constexpr s32 FIRST_ROW_Y = 34, ROW_H = 24;
constexpr u16 NO_ENTRY = 0xFFFF;
// Sizes the list buffer for both windows, so it must not be less than the entries value of TECH or
// CHARGE.
constexpr u32 MAX_ENTRIES = 28;

// What makes one of the two windows.
struct MasterWin {
    TaskWin win;
    bool charge;      // the charge window (else the technique window)
    s32 first_prim;
    u32 entries;      // the pilot's list length
    // Member pointers name the rows without needing a layout, which lets the two tables be
    // constants; fn() resolves them against the layout of the current call.
    Off SubMenuLayout::*task_fn;
    Off SubMenuLayout::*draw_init_fn, SubMenuLayout::*unlink_fn, SubMenuLayout::*reset_fn;
    Off SubMenuLayout::*handle, SubMenuLayout::*frame, SubMenuLayout::*frame_f4, SubMenuLayout::*frame_g4;
    Off SubMenuLayout::*name_fmt, SubMenuLayout::*entry_fmt;
};

constexpr MasterWin TECH = {TW_MASTER_TECH, false, 1322, 28,
                            &SubMenuLayout::SUBGAMEN_MasterTechWinTask,
                            &SubMenuLayout::SUBGAMEN_MasterTechWinDrawInit,
                            &SubMenuLayout::SUBGAMEN_MasterTechWinDrawDataUnlink,
                            &SubMenuLayout::SUBGAMEN_MasterTechWinReset,
                            &SubMenuLayout::mtech_task, &SubMenuLayout::mtech_frame,
                            &SubMenuLayout::mtech_frame_f4, &SubMenuLayout::mtech_frame_g4,
                            &SubMenuLayout::mtech_name_fmt, &SubMenuLayout::mtech_entry_fmt};
constexpr MasterWin CHARGE = {TW_MASTER_CHARGE, true, 1330, 14,
                              &SubMenuLayout::SUBGAMEN_MasterChargeWinTask,
                              &SubMenuLayout::SUBGAMEN_MasterChargeWinDrawInit,
                              &SubMenuLayout::SUBGAMEN_MasterChargeWinDrawDataUnlink,
                              &SubMenuLayout::SUBGAMEN_MasterChargeWinReset,
                              &SubMenuLayout::mcharge_task, &SubMenuLayout::mcharge_frame,
                              &SubMenuLayout::mcharge_frame_f4, &SubMenuLayout::mcharge_frame_g4,
                              &SubMenuLayout::mcharge_name_fmt, &SubMenuLayout::mcharge_entry_fmt};

u32 handle(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) { return L.at(c, L.*m.handle); }
u32 window_work(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) { return taskwin_work(c, handle(c, L, m)); }
// Serves code and data rows alike: the result is used as a call target, a format text or the
// address of a record.
u32 fn(EeCtx* c, const SubMenuLayout& L, Off SubMenuLayout::*row) { return L.at(c, L.*row); }

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void focus(EeCtx* c, u32 self, s32 x, s32 y) { focus(c, self, fpu_cvt_s(x), fpu_cvt_s(y)); }

// The pilot of the member in a battle slot; 0 for an empty slot or a
// number that names no record (the slot and member come from the save
// data).
u32 pilot_of(EeCtx* c, u32 slot) {
    if (slot >= GLB_SLOTS) return 0;
    u8 member = GlbBattleSlot.get(c, slot);
    // 0xFF marks an empty slot and is tested before the number is used as a record index.
    if (member == 0xFF || !glb_record_ok<GlbPartyMemberRec>(member, "GlbPartyMemberRec")) return 0;
    // The lookup goes from slot to party member to character number, and that number is the index
    // of the pilot record.
    u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
    return glb_record_ok<GlbPilotRec>(chara, "GlbPilotRec") ? GlbPilotRec::at(chara) : 0;
}

// The pilot's learned entries, in its record's order, then 0xFFFF up to
// the list's length; sorted as the toolkit sorts the two kinds. An entry
// naming no technique or charge attack is left out (nothing to show, and
// the charge sort would read its cost from past the table).
void build_list(EeCtx* c, u32 self, const SubMenuLayout& L, const MasterWin& m, u32 pilot, u32 list) {
    // n counts the kept entries and is also the next place to write, so gaps close up: 5, 0xFFFF,
    // 9 becomes 5, 9 with n = 2.
    u32 n = 0;
    // Filling the whole list first means the places past n read as NO_ENTRY, which the drawing
    // loop skips.
    for (u32 i = 0; i < m.entries; i++) st<u16>(c, list + 2 * i, NO_ENTRY);
    for (u32 i = 0; i < m.entries; i++) {
        u16 id = m.charge ? GlbPilotRec::charges.get(c, pilot, i) : GlbPilotRec::techs.get(c, pilot, i);
        if (id == NO_ENTRY) continue;
        bool known = m.charge ? glb_record_ok<GlbChargeRec>(id, "GlbChargeRec")
                              : glb_record_ok<GlbTechRec>(id, "GlbTechRec");
        if (!known) continue;
        st<u16>(c, list + 2 * n++, id);
    }
    // The sort is given n, not the full length, so the 0xFFFF filler stays out of it.
    sub_call(c, self, L, m.charge ? L.bst_sort : L.technic_sort, list, n);
}

// Region and print position are separate because they differ in the charge window, 195 against
// 187; the technique window passes the same x for both.
void cost(EeCtx* c, u32 self, s32 region_x, s32 x, s32 y, u32 value) {
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    call(c, self, addr_of::FSF_SetRegion, region_x, 30u, 1u);
    focus(c, self, x, y);
    call(c, self, addr_of::FSF_PrintNum, value, PRINT_REGION);
    // Clears the region and the number flag again, as the next entry's name is printed as ordinary
    // text.
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
}

// The pilot is looked up anew on each call, so a changed slot shows at the next draw. b, the fade
// value, is used for all three colour parts.
void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, const MasterWin& m, u32 w, s32 b) {
    u32 pilot = pilot_of(c, W::slot.get(c, w));
    // Without a pilot not even the headings appear, only the frame. Leaving before the camera is
    // changed means there is nothing to restore.
    if (pilot == 0) return;
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, b, b, b, 255u);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));

    focus(c, self, 29.0f, 9.0f);
    call(c, self, addr_of::FSF_Print, fn(c, L, m.name_fmt), GlbPilotRec::name.at(pilot));
    if (m.charge) {
        focus(c, self, 187.0f, 8.0f);
        call(c, self, addr_of::FSF_Print, L.at(c, L.mcharge_heading0));
        focus(c, self, 330.0f, 9.0f);
        call(c, self, addr_of::FSF_Print, L.at(c, L.mcharge_heading1));
    } else {
        // The same x positions as the two cost columns below, so each heading stands over its
        // numbers.
        for (float x : {206.0f, 446.0f}) {
            focus(c, self, x, 9.0f);
            call(c, self, addr_of::FSF_Print, L.at(c, L.mtech_heading));
        }
    }

    // Two bytes per entry, 56 in all. The list lives in guest memory because the sort routines
    // receive its address, and it is rebuilt for each draw.
    GuestFrame f(c, 2 * MAX_ENTRIES);
    u32 list = f.addr();
    build_list(c, self, L, m, pilot, list);
    u32 entry_fmt = fn(c, L, m.entry_fmt);
    // Counts the entries drawn, not the list position, so rows stay without gaps.
    s32 k = 0;
    for (u32 i = 0; i < m.entries; i++) {
        u16 id = ld<u16>(c, list + 2 * i);
        if (id == NO_ENTRY) continue;
        if (m.charge) {
            // The id can index the table directly because build_list kept only ids that name a
            // record; the technique branch relies on the same check.
            u32 rec = GlbChargeRec::at(id);
            s32 y = FIRST_ROW_Y + ROW_H * k;
            focus(c, self, 19, y);
            call(c, self, addr_of::FSF_Print, entry_fmt, GlbChargeRec::name.at(rec));
            cost(c, self, 195, 187, y, GlbChargeRec::cost.get(c, rec));
            focus(c, self, 230, y);
            // The table holds one 4-byte address per charge attack, indexed by id and not by row:
            // id 3 reads at offset 12.
            call(c, self, addr_of::FSF_Print, entry_fmt, ld<u32>(c, L.at(c, L.mcharge_texts) + 4 * id));
        } else {
            u32 rec = GlbTechRec::at(id);
            // Entries fill left then right before moving down. k = 5 gives row 2, y = 34 + 48 =
            // 82, in the right column: name at 261, cost at 446.
            s32 y = FIRST_ROW_Y + ROW_H * (k / 2);
            bool right = k % 2 != 0;
            focus(c, self, right ? 261 : 21, y);
            call(c, self, addr_of::FSF_Print, entry_fmt, GlbTechRec::name.at(rec));
            s32 cx = right ? 446 : 206;
            cost(c, self, cx, cx, y, GlbTechRec::tpCost.get(c, rec));
        }
        k++;
    }
    // Puts back the camera saved before the headings.
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

// ---- The entry points of either window ----

void win_init(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) { taskwin_init(c, handle(c, L, m)); }

// (battle slot). An open window is only shown again: its slot and fade stay.
void win_open(EeCtx* c, const SubMenuLayout& L, const MasterWin& m, u32 self) {
    // The slot is stored without a range check; pilot_of turns a bad one into no pilot when the
    // texts are drawn.
    u8 slot = arg<u8>(c, 0);
    bool fresh = false;
    u32 w = taskwin_open(c, self, m.win, handle(c, L, m), fn(c, L, m.task_fn), &fresh);
    if (!fresh) return;
    // Set before the task first runs, because the frame's set-up reads the camera from the work
    // record.
    W::camera.set(c, w, CAMERA);
    W::slot.set(c, w, slot);
}

void win_change(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) {
    // Only the slot changes. The frame does not depend on the pilot, so nothing has to be set up
    // again.
    if (u32 w = window_work(c, L, m)) W::slot.set(c, w, arg<u8>(c, 0));
}

void win_reset(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) {
    u32 self = fn(c, L, m.reset_fn);
    u32 w = window_work(c, L, m);
    if (w == 0) return;
    // A window still in ST_NEW has not had its frame set up, so only the task is deleted. The
    // state must be read before that delete, as it lies in the task's work.
    if (W::state.get(c, w) != ST_NEW) call(c, self, fn(c, L, m.unlink_fn));
    taskwin_delete(c, self, handle(c, L, m));
}

void win_unlink(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) {
    // The last prim is inclusive: the charge window unlinks 1330 to 1330 + 8 - 1 = 1337.
    taskwin_unlink(c, fn(c, L, m.unlink_fn), m.first_prim, m.first_prim + FRAME_PRIMS - 1);
}

void win_draw_init(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) {
    u32 self = fn(c, L, m.draw_init_fn);
    u32 w = window_work(c, L, m);
    u32 fr = fn(c, L, m.frame);
    // With no work record the layer falls back to CAMERA, the same value win_open stores. Place
    // and priority are constants, so they need no record.
    win_fill_frame(c, fr, {.layer = (s32)(w ? W::camera.get(c, w) : CAMERA), .first = m.first_prim, .x = WIN_X,
                           .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = 255, .alpha = 255, .pri = WIN_PRI,
                           .f4 = fn(c, L, m.frame_f4), .g4 = fn(c, L, m.frame_g4)});
    sub_call(c, self, L, L.title_init, fr);
}

void win_task(EeCtx* c, const SubMenuLayout& L, const MasterWin& m) {
    u32 task = arg(c, 0), self = fn(c, L, m.task_fn);
    // The work comes from the task passed in, not through the window's handle.
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    // Sets up the frame once, before the first draw, then marks the window shown; win_reset relies
    // on that mark to know there are prims to unlink.
    if (W::state.get(c, w) == ST_NEW) {
        call(c, self, fn(c, L, m.draw_init_fn));
        W::state.set(c, w, ST_SHOWN);
    }
    s32 b = taskwin_fade(c, m.win, w);
    u32 fr = fn(c, L, m.frame);
    // Only the brightness is renewed from run to run; the rest of the frame record stays as the
    // set-up filled it.
    WINFrame::bright.set(c, fr, b);
    sub_call(c, self, L, L.title_draw, fr);
    // Tested after the frame is drawn. The reset deletes this task, so the body returns at once
    // and does not read w again for the texts.
    if (W::state.get(c, w) == ST_CLOSE) {
        call(c, self, fn(c, L, m.reset_fn));
        return;
    }
    draw_texts(c, self, L, m, w, b);
}

}  // namespace

void SUBGAMEN_MasterTechWinInit_body(EeCtx* c, const SubMenuLayout& L) { win_init(c, L, TECH); }
// The caller address is passed in because MasterWin has no row for the open function, unlike the
// task, set-up, unlink and reset functions.
void SUBGAMEN_MasterTechWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    win_open(c, L, TECH, L.at(c, L.SUBGAMEN_MasterTechWinOpen));
}
void SUBGAMEN_MasterTechWinTask_body(EeCtx* c, const SubMenuLayout& L) { win_task(c, L, TECH); }
void SUBGAMEN_MasterTechWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) { win_change(c, L, TECH); }
void SUBGAMEN_MasterTechWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TECH.win, handle(c, L, TECH), true);
}
void SUBGAMEN_MasterTechWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TECH.win, handle(c, L, TECH), false);
}
void SUBGAMEN_MasterTechWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_close(c, TECH.win, handle(c, L, TECH));
}
void SUBGAMEN_MasterTechWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, taskwin_is_end(c, handle(c, L, TECH)));
}
// Also reached from win_task through reset_fn when the state reads ST_CLOSE, so it can run inside
// the window's own task.
void SUBGAMEN_MasterTechWinReset_body(EeCtx* c, const SubMenuLayout& L) { win_reset(c, L, TECH); }
void SUBGAMEN_MasterTechWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) { win_unlink(c, L, TECH); }
// Called by win_task through draw_init_fn on the window's first run.
void SUBGAMEN_MasterTechWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) { win_draw_init(c, L, TECH); }

// The charge entry points mirror the technique ones with CHARGE in place of TECH. Each window has
// its own task pointer, frame record and prims, so both can be open without sharing state.
void SUBGAMEN_MasterChargeWinInit_body(EeCtx* c, const SubMenuLayout& L) { win_init(c, L, CHARGE); }
void SUBGAMEN_MasterChargeWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    win_open(c, L, CHARGE, L.at(c, L.SUBGAMEN_MasterChargeWinOpen));
}
void SUBGAMEN_MasterChargeWinTask_body(EeCtx* c, const SubMenuLayout& L) { win_task(c, L, CHARGE); }
void SUBGAMEN_MasterChargeWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) { win_change(c, L, CHARGE); }
void SUBGAMEN_MasterChargeWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, CHARGE.win, handle(c, L, CHARGE), true);
}
void SUBGAMEN_MasterChargeWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, CHARGE.win, handle(c, L, CHARGE), false);
}
void SUBGAMEN_MasterChargeWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_close(c, CHARGE.win, handle(c, L, CHARGE));
}
void SUBGAMEN_MasterChargeWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, taskwin_is_end(c, handle(c, L, CHARGE)));
}
void SUBGAMEN_MasterChargeWinReset_body(EeCtx* c, const SubMenuLayout& L) { win_reset(c, L, CHARGE); }
// win_reset calls this through unlink_fn before it deletes the task.
void SUBGAMEN_MasterChargeWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) { win_unlink(c, L, CHARGE); }
void SUBGAMEN_MasterChargeWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) { win_draw_init(c, L, CHARGE); }

SUBMENU_REGISTER(master_windows, "the mastered technique and charge windows", master_windows_funcs);
