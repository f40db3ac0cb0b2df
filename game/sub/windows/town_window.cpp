// The town selection window: the towns the events have made available, one
// to a row (a town an event forbids greyed out), with the picture of the
// town under the cursor read from the disc while the cursor rests on it.
// The result is the decision and the chosen town number.
#include "game/common/window_kit/task_window.h"
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/windows/windows_funcs.h"

using W = SelectTownWinWork;
using PR = ::B3D2DPrim;
using WL = WINList;

namespace {

// The saved scroll top and cursor row of this window (cursor memory).
constexpr Global<u16> GlbTownListTop{0x1FFFD0C}, GlbTownListCursor{0x1FFFD0E};

// The task moves from ST_NEW to ST_INPUT on its first run, and a decision or cancel moves it to
// ST_DONE, where it still draws but reads no buttons.
enum : u8 { ST_NEW = 0, ST_INPUT = 1, ST_DONE = 2, ST_CLOSE = 4 };
// PIC_NONE means that there is nothing left to do, so it holds both for a row without a town and
// for a picture that is already loaded.
enum : u8 { PIC_REQUEST = 0, PIC_PENDING = 1, PIC_NONE = 2 };
// TOWNS is the number of availability bits tested and also the length of the list and flag tables.
// NO_TOWN fits their u8 entries and lies outside the town numbers 0-13.
constexpr u32 TOWNS = 14, MAX_ROWS = 8, NO_TOWN = 255, CAMERA = 3;
// The event variable whose value 1 forbids town 2.
constexpr u32 TOWN2 = 2, TOWN2_LOCK = 84;
// Each town has its own file: town 0 reads 514, town 3 reads 517 and town 13 reads 527.
constexpr u32 PICTURE_FILE = 514, READ_KIND = 4, PICTURE_SLOT = 82;
// The frame has 1410-1420, and the two parts follow: 1421 is the row cursor and 1422 the picture,
// which is therefore also the last prim to unlink.
constexpr s32 FRAME_PRIM = 1410, PARTS_PRIM = 1421, LAST_PRIM = 1422, PICTURE_PRIM = 1422;
constexpr s32 WIN_X = 8, WIN_Y = 47, WIN_W = 248, WIN_H = 376, ROW_H = 24, PARTS = 2;
// The bar height of 192 equals eight rows of 24, the most the window shows.
constexpr s32 WIN_PRI = 158, TEXT_PRI = 161, BAR_Y = 39, BAR_H = 192;
constexpr s32 NAME_X = 31, NAME_Y0 = 42, TITLE_X = 31, TITLE_Y = 9, NAME_BYTES = 24;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.town_task); }
u32 work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }
using bwin::sound;

// The list position under the cursor (scroll top + cursor row).
s32 cursor_pos(EeCtx* c, u32 w) { return WL::top.get(c, w + W::list) + WL::cursor.get(c, w + W::list); }
// The town at a list position; a position off the list holds none.
u32 town_at(EeCtx* c, const SubMenuLayout& L, s32 pos) {
    // Positions inside the table but past the last listed town give NO_TOWN as well, because
    // opening the window fills the tail with it.
    if (pos < 0 || pos >= (s32)TOWNS) return NO_TOWN;
    return ld<u8>(c, L.at(c, L.town_list) + (u32)pos);
}
// Both tables use the same position, so the flag belongs to the town that town_at gives for it.
bool selectable(EeCtx* c, const SubMenuLayout& L, s32 pos) {
    return pos >= 0 && pos < (s32)TOWNS && ld<u8>(c, L.at(c, L.town_selectable) + (u32)pos) == 1;
}

// A pending picture read is cancelled and a shown picture freed.
void drop_picture(EeCtx* c, u32 self, u32 w) {
    // In both fields -1 means none. Each is set back to -1 after its call, so running this twice
    // does not cancel or free anything a second time.
    if (W::request.get(c, w) != -1) {
        call(c, self, addr_of::DISC_ReadCancel, W::request.get(c, w));
        W::request.set(c, w, -1);
    }
    if (W::texture.get(c, w) != -1) {
        call(c, self, addr_of::B3D_DelTexture, W::texture.get(c, w));
        W::texture.set(c, w, -1);
    }
}

// Fills the town list and flags from the available-town bits; returns the
// number of towns listed.
u32 build_list(EeCtx* c, u32 self, const SubMenuLayout& L) {
    // The towns are packed without gaps in ascending order. Bits 1, 2 and 4 give the list 1, 2, 4,
    // and if town 2 is forbidden the flags are 1, 0, 1.
    u32 list = L.at(c, L.town_list), flags = L.at(c, L.town_selectable);
    u32 bits = GlbTownSelectBits.get(c), count = 0;
    for (u32 t = 0; t < TOWNS; t++) {
        if (!(bits & (1u << t))) continue;
        u8 ok = 1;
        // The event variable is read only for town 2, and only when that town is available. A
        // forbidden town stays in the list so that it can be shown greyed.
        if (t == TOWN2 && call<s32>(c, self, dll_main_calls.EvtGetHensu, TOWN2_LOCK) == 1) ok = 0;
        st<u8>(c, list + count, (u8)t);
        st<u8>(c, flags + count, ok);
        count++;
    }
    return count;
}

// The start cursor: the first row, or with cursor memory the saved top and
// row corrected to the list and saved again at once.
void start_cursor(EeCtx* c, u32 self, const SubMenuLayout& L, u32 list, s32 rows, s32 count) {
    // These zeros remain when cursor memory is off, and the saved values are then neither read nor
    // changed.
    s32 top = 0, row = 0;
    if (GlbCursorMemory.get(c) != 0) {
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), ld<s16>(c, GlbTownListTop.addr));
        st<s32>(c, f.addr(4), ld<s16>(c, GlbTownListCursor.addr));
        // The two positions are passed by address and corrected in place, so they are put in guest
        // memory as s32 and read back afterwards. The saved values may come from a list of another
        // length.
        call(c, self, L.at(c, L.pos_fix1), f.addr(0), f.addr(4), rows, count);
        top = ld<s32>(c, f.addr(0));
        row = ld<s32>(c, f.addr(4));
        GlbTownListTop.set(c, (u16)top);
        GlbTownListCursor.set(c, (u16)row);
    }
    // The previous pair starts equal to the current one, so the list record begins without a
    // pending move.
    WL::prevTop.set(c, list, (s16)top);
    WL::top.set(c, list, (s16)top);
    WL::prevCursor.set(c, list, (s16)row);
    WL::cursor.set(c, list, (s16)row);
}

// One frame of input: a move to another town drops its picture and ignores
// the buttons of that frame; a decision on a greyed town is refused.
void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // The town has to be read before the pad call, which may move the scroll top or the cursor row
    // in the list record. Comparing towns rather than rows also catches a scroll that leaves the
    // cursor on the same row.
    u32 before = town_at(c, L, cursor_pos(c, w));
    s32 r = call<s32>(c, self, L.at(c, L.pad1), w + W::list);
    s32 pos = cursor_pos(c, w);
    u32 after = town_at(c, L, pos);
    if (after != before) {
        // The old read and texture go before the new request is armed; otherwise the new numbers
        // would overwrite them and they could no longer be cancelled or freed.
        drop_picture(c, self, w);
        W::picture.set(c, w, after == NO_TOWN ? PIC_NONE : PIC_REQUEST);
        return;
    }
    if (r == 1) {
        // From here on the town is the same before and after the pad call, so the decision
        // concerns the town that was drawn under the cursor.
        if (before != NO_TOWN && selectable(c, L, pos)) {
            W::result.set(c, w, TASKWIN_DECIDED);
            // Leaving ST_INPUT keeps the result from being changed by further buttons while the
            // owner reads it.
            W::state.set(c, w, ST_DONE);
            sound(c, self, bwin::SND_DECIDE);
        } else if (!selectable(c, L, pos)) {
            // Only the sound plays; the window stays in ST_INPUT and the player can choose again.
            sound(c, self, bwin::SND_REFUSED);
        }
    } else if (r == 2) {
        W::result.set(c, w, TASKWIN_CANCELLED);
        W::state.set(c, w, ST_DONE);
        sound(c, self, bwin::SND_CANCEL);
    }
}

// The picture of the town under the cursor: requested, then polled once a
// frame until its data is in FIFO memory and becomes a texture. A refused
// request is made again next frame; a read that never ends leaves the
// picture hidden.
void picture(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    // The town is looked up afresh each frame, but it is still the one the pending read was made
    // for, because input() drops the request whenever the town changes.
    u32 town = town_at(c, L, cursor_pos(c, w));
    if (W::picture.get(c, w) == PIC_REQUEST) {
        if (town == NO_TOWN) {
            W::picture.set(c, w, PIC_NONE);
            return;
        }
        s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, PICTURE_FILE + town, READ_KIND, (u32)-1);
        // The state is still PIC_REQUEST at this point, which is what makes the next frame try
        // again.
        if (req < 0) return;
        W::request.set(c, w, req);
        // Control goes on to the check below, so the new read is polled for the first time in this
        // same frame.
        W::picture.set(c, w, PIC_PENDING);
    }
    if (W::picture.get(c, w) != PIC_PENDING) return;
    if (call<s32>(c, self, addr_of::DISC_ReadEndChk, W::request.get(c, w)) != 1) return;
    // The file number leads to the FIFO key, the key to the memory block and the block to its
    // address. The block is locked before the address is taken and unlocked only after the texture
    // has been made from the data.
    u32 key = call<u32>(c, self, addr_of::DISC_GetFifoId, PICTURE_FILE + town);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    u32 slot = ld<u32>(c, L.at(c, L.SubMenuTexBase)) + PICTURE_SLOT;
    s32 tex = call<s32>(c, self, addr_of::B3D_SetImageTexture, data, 1u, 0u, (u32)-1, slot);
    W::texture.set(c, w, tex);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
    // The read is finished, so its number is cleared and drop_picture will not try to cancel it.
    // The texture number stays until the cursor moves to another town or the prims are unlinked.
    W::request.set(c, w, -1);
    W::picture.set(c, w, PIC_NONE);
}

void colour(EeCtx* c, u32 self, s32 grey) { call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u); }

// Draws the title, the decoration, the names, the picture, the frame and the cursor from the list
// record as input() and picture() left it.
void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 b) {
    using namespace bwin;
    u32 list = w + W::list;
    s32 rows = WL::rows.get(c, list), top = WL::top.get(c, list);
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    // The previous camera is put back once the last name is printed.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    colour(c, self, b);
    call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(TITLE_X), fpu_cvt_s(TITLE_Y));
    call(c, self, addr_of::FSF_Print, L.at(c, L.town_title));
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PARTS_PRIM, .count = PARTS, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = b, .alpha = 255, .pri = WIN_PRI,
                                          .g4 = L.at(c, L.town_g4), .ft4 = L.at(c, L.town_ft4),
                                          .gt4 = L.at(c, L.town_gt4), .uv = L.at(c, L.town_uv),
                                          .kinds = L.at(c, L.town_kinds)});
        call(c, self, L.at(c, L.win_draw), f.addr());
    }
    if (town_at(c, L, top) != NO_TOWN) {
        for (s32 i = top; i < top + rows; i++) {
            u32 town = town_at(c, L, i);
            // Listed towns have no gaps between them, so the first empty position ends the list.
            if (town == NO_TOWN) break;
            // A forbidden town is drawn at half brightness: 127 when the window is fully lit, and
            // less during a fade.
            colour(c, self, selectable(c, L, i) ? b : b / 2);
            // Rows are placed relative to the scroll top: with top 3, position 5 is drawn at 42 +
            // 24 * 2 = 90.
            call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(NAME_X), fpu_cvt_s(NAME_Y0 + ROW_H * (i - top)));
            // The names lie in a table with 24 bytes for each town, indexed by town number and not
            // by list position: town 3 starts at byte 72.
            call(c, self, addr_of::FSF_Print, L.at(c, L.town_name_fmt), L.at(c, L.town_names) + NAME_BYTES * town);
            preempt(c);
        }
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);

    u32 pic = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PICTURE_PRIM);
    // Puts the picture below the listed rows; five rows move it down by 120. The amount is added
    // each frame, so this has to stay after win_draw, which lays the parts out from the window
    // position. On a y kept from the last frame the offsets would pile up.
    PR::y.set(c, pic, fpu_add(PR::y.get(c, pic), fpu_cvt_s(rows * ROW_H)));
    // While a read is pending or the row has no town there is no texture, and the prim is hidden.
    if (W::texture.get(c, w) == -1) prim_show(c, pic, false);
    else PR::texture.set(c, pic, (s16)W::texture.get(c, w));

    u32 fr = L.at(c, L.town_frame);
    WINFrame::bright.set(c, fr, b);
    // The frame record needs the current scroll top each frame, as it draws the scroll bar with
    // the row counts given to it at set-up.
    WINFrame::top.set(c, fr, top);
    call(c, self, L.at(c, L.title_scroll_draw), fr);

    GuestFrame f(c, WINCursorReq::SIZE);
    u32 r = f.addr();
    win_fill_cursor_req(c, r, {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = b,
                               .cursor = WL::cursor.get(c, list), .pitch = ROW_H, .prim = PARTS_PRIM,
                               .phase = W::counter.get(c, w), .part = L.at(c, L.town_cursor_part)});
    call(c, self, L.at(c, L.draw_cursor1), r);
}

}  // namespace

void SUBGAMEN_SelectTownWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

void SUBGAMEN_SelectTownWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTownWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_SELECT_TOWN, handle(c, L), L.at(c, L.SUBGAMEN_SelectTownWinTask), &fresh);
    if (!fresh) return;  // re-armed: input again, result cleared
    u32 count = build_list(c, self, L);
    // A window without any town is reported as an error, not shown as an empty list.
    if (count == 0) sys_error2(c, self, L.at(c, L.town_empty_msg));
    // Three towns give a window of three rows; fourteen give eight rows that scroll.
    s32 rows = count > MAX_ROWS ? (s32)MAX_ROWS : (s32)count;
    u32 list = w + W::list;
    WL::count.set(c, list, (s16)count);
    WL::rows.set(c, list, (s16)rows);
    // The tables are shared guest memory and may hold an earlier, longer list. With 5 towns,
    // positions 5-13 become NO_TOWN and not selectable, which town_at and the drawing loop rely
    // on.
    for (u32 i = count; i < TOWNS; i++) {
        st<u8>(c, L.at(c, L.town_list) + i, (u8)NO_TOWN);
        st<u8>(c, L.at(c, L.town_selectable) + i, 0);
    }
    start_cursor(c, self, L, list, rows, (s32)count);
    // The task's first run then asks for the picture of the town at the start cursor.
    W::picture.set(c, w, PIC_REQUEST);
    W::counter.set(c, w, 0);
    // Both must be -1 from the start: drop_picture takes any other value, 0 included, for a real
    // read or texture.
    W::request.set(c, w, -1);
    W::texture.set(c, w, -1);
    W::camera.set(c, w, CAMERA);
}

void SUBGAMEN_SelectTownWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectTownWinTask);
    u32 w = bwin::task_work(c, task);
    // Input is tested before the set-up below, so the first frame only draws and the buttons count
    // from the second one on.
    if (W::state.get(c, w) == ST_INPUT) input(c, self, L, w);
    if (W::state.get(c, w) == ST_NEW) {
        call(c, self, L.at(c, L.SUBGAMEN_SelectTownWinDrawInit));
        W::state.set(c, w, ST_INPUT);
    }
    if (W::state.get(c, w) == ST_CLOSE) {
        call(c, self, L.at(c, L.SUBGAMEN_SelectTownWinReset));
        // Reset has deleted the work record, so nothing after this may run.
        return;
    }
    s32 b = taskwin_fade(c, TW_SELECT_TOWN, w);
    W::counter.set(c, w, taskwin_anim(W::counter.get(c, w), taskwin_suspended(c, TW_SELECT_TOWN, w)));
    // Runs before draw(), so that a picture whose read has just ended is shown in the same frame.
    picture(c, self, L, w);
    draw(c, self, L, w, b);
}

// The town number under the cursor, 255 on a row without a town.
void SUBGAMEN_SelectTownWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = work(c, L);
    // Without a window the caller's record is left untouched.
    if (!w) return;
    taskwin_info(c, info, W::result.get(c, w), (s32)town_at(c, L, cursor_pos(c, w)));
}

void SUBGAMEN_SelectTownWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_SELECT_TOWN, handle(c, L), true);
}

// The result is cleared; the state stays (a decided window takes no input).
void SUBGAMEN_SelectTownWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work(c, L);
    if (!w) return;
    W::result.set(c, w, TASKWIN_NO_DECISION);
    taskwin_suspend(c, TW_SELECT_TOWN, handle(c, L), false);
}

void SUBGAMEN_SelectTownWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work(c, L);
    if (!w) return;
    taskwin_close(c, TW_SELECT_TOWN, handle(c, L));
    // The position is saved only with cursor memory on, and start_cursor reads it at the next
    // opening. The work record is still readable here, since the task deletes it later, when it
    // reaches ST_CLOSE.
    if (GlbCursorMemory.get(c) != 0) {
        GlbTownListTop.set(c, (u16)WL::top.get(c, w + W::list));
        GlbTownListCursor.set(c, (u16)WL::cursor.get(c, w + W::list));
    }
}

void SUBGAMEN_SelectTownWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_SelectTownWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTownWinReset);
    u32 w = work(c, L);
    if (!w) return;
    // A window still in ST_NEW has neither prims nor a picture request. Otherwise the unlinking
    // must come before the deletion: it finds the pending read and the texture through the work
    // record, and would miss both if the record were gone.
    if (W::state.get(c, w) != ST_NEW) call(c, self, L.at(c, L.SUBGAMEN_SelectTownWinDrawDataUnlink));
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_SelectTownWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTownWinDrawDataUnlink);
    // The picture goes first, then the prims; the prims are unlinked even when there is no work
    // record.
    if (u32 w = work(c, L)) drop_picture(c, self, w);
    taskwin_unlink(c, self, FRAME_PRIM, LAST_PRIM);
}

void SUBGAMEN_SelectTownWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTownWinDrawInit);
    u32 w = work(c, L);
    s32 camera = w ? W::camera.get(c, w) : (s32)CAMERA;
    // Without a work record the window is laid out at its full eight rows with an empty list.
    s32 rows = w ? WL::rows.get(c, w + W::list) : (s32)MAX_ROWS, count = w ? WL::count.get(c, w + W::list) : 0;
    u32 fr = L.at(c, L.town_frame);
    // The frame is shortened by 24 for each row below eight: five rows give 376 - 3 * 24 = 304.
    // The picture is moved by the same row height in draw(), so the two stay in step.
    win_fill_frame(c, fr, {.layer = camera, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                           .h = WIN_H - ((s32)MAX_ROWS - rows) * ROW_H, .bright = 255, .alpha = 255, .pri = WIN_PRI,
                           .barY = BAR_Y, .barH = BAR_H, .visible = rows, .total = count,
                           .f4 = L.at(c, L.town_frame_f4), .g4 = L.at(c, L.town_frame_g4)});
    call(c, self, L.at(c, L.title_scroll_init), fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = PARTS_PRIM, .w = WIN_W, .h = WIN_H, .count = PARTS,
                                     .kinds = L.at(c, L.town_kinds), .uv = L.at(c, L.town_uv),
                                     .g4 = L.at(c, L.town_g4), .ft4 = L.at(c, L.town_ft4),
                                     .gt4 = L.at(c, L.town_gt4)});
    call(c, self, L.at(c, L.draw_init), f.addr());
}

SUBMENU_REGISTER(town_window, "the town selection window", town_window_funcs);
