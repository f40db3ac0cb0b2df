// The equipment set-up window's lifecycle and the calls that steer it while
// it runs: Init, Open (or the resume of a running window), ChangeChara, the
// dim flag, the resume after a decision, Close, IsEnd, the cursor's centre,
// the picture-loading test, the result record, Reset and the creation of
// the window's prims. The task (its states, input and drawing) is its own
// file; these only read and write the work record.
#include <atomic>

#include "game/guest_memory.h"
#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/equipment/sobi_setup_records.h"

namespace {

using W = SobiSetUpWork;
using P = SobiPieceRec;
using G = SobiGridCell;
using Info = SobiSetUpWinInfo;

// Frame and decoration geometry of the window.
constexpr s32 FRAME_X = 5, FRAME_Y = 56, FRAME_W = 244, FRAME_H = 368, FRAME_PRI = 148;

u32 handle_at(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.SobiSetUpWinHandle); }
// The running window's work record. The steering calls are made only while
// a window exists; one made without (logged once) does nothing.
std::atomic<bool> said_window{false};
u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 w = sobi_setup_work(c, handle_at(c, L));
    if (!w && !said_window.exchange(true)) rt_log("sub", "the equipment set-up window: a call with no window does nothing");
    return w;
}

// The Vrek record of battle slot `slot`'s member, 0 when the slot, the
// member or the character names no record.
u32 slot_unit(EeCtx* c, u32 slot) {
    if (slot >= GLB_SLOTS) return 0;
    u32 member = GlbPartyMemberRec::find(GlbBattleSlot.get(c, slot));
    if (!member) return 0;
    return GlbVrekRec::find(GlbPartyMemberRec::chara.get(c, member));
}

}  // namespace

void SUBGAMEN_SobiSetUpWinInit_body(EeCtx* c, const SubMenuLayout& L) { st<u32>(c, handle_at(c, L), 0); }

// (slot): a window already running is only resumed (result -1, state 3);
// otherwise the task is registered and its work filled, the first frame
// building the model.
void SUBGAMEN_SobiSetUpWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u8 slot = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinOpen);
    u32 h = handle_at(c, L);
    if (ld<u32>(c, h) != 0) {
        u32 w = work_of(c, L);
        W::result.set(c, w, SOBI_RES_NONE);
        W::state.set(c, w, SOBI_ST_INPUT);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_SobiSetUpWinTask), SOBI_WORK_BYTES,
                         (u32)SOBI_PRIORITY);
    st<u32>(c, h, task);
    u32 w = ::SYS_TaskRec::work.get(c, task);
    W::state.set(c, w, SOBI_ST_BUILD);
    W::slot.set(c, w, slot);
    W::req_slot.set(c, w, slot);
    W::dimmed.set(c, w, 0);
    W::pulse.set(c, w, 0);
    W::blink.set(c, w, 0);
    W::phase.set(c, w, 0.0f);
    W::sound_req.set(c, w, 0);
    W::hint.set(c, w, 0);
    W::list_watch.set(c, w, 0);
    W::fade.set(c, w, 4);
    W::placed.set(c, w, SOBI_NONE);
    W::camera.set(c, w, SOBI_CAMERA);
    W::off_entry.set(c, w, -1);
    W::result.set(c, w, SOBI_RES_NONE);
    W::held.set(c, w, SOBI_NONE);
    W::read_req.set(c, w, -1);
    W::held_entry.set(c, w, -1);
    W::changeable.set(c, w, call<u32>(c, self, L.at(c, L.SubWinNaibu_SobiHenkoKanoChk), (u32)slot));
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinDrawInit);
}

// (slot): taken up by the task at its next run.
void SUBGAMEN_SobiSetUpWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::req_slot.set(c, w, arg<u8>(c, 0));
}
void SUBGAMEN_SobiSetUpWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::dimmed.set(c, w, 1);
}
void SUBGAMEN_SobiSetUpWinBrightON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::dimmed.set(c, w, 0);
}

// Resumes input after a decision: result, state, dim flag in that order.
void SUBGAMEN_SobiSetUpWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::result.set(c, w, SOBI_RES_NONE);
    W::state.set(c, w, SOBI_ST_INPUT);
    W::dimmed.set(c, w, 0);
}
void SUBGAMEN_SobiSetUpWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::state.set(c, w, SOBI_ST_CLOSE);
}
void SUBGAMEN_SobiSetUpWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, handle_at(c, L)) == 0 ? 1 : 0);
}

// The cursor to the point where a chosen piece is shown, whatever the grid.
void SUBGAMEN_SobiSetUpWinSetCenterCursorXY_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::cursor_x.set(c, w, (s16)SobiButtons::CENTRE_X);
    W::cursor_y.set(c, w, (s16)SobiButtons::CENTRE_Y);
}

// (out): the result and its values; reading does not clear the result.
void SUBGAMEN_SobiSetUpWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinGetInfo);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 result = W::result.get(c, w);
    Info::result.set(c, out, result);
    if (result == SOBI_RES_PUT) {
        Info::value.set(c, out, W::put_entry.get(c, w));
        u8 k = W::placed.get(c, w);
        if (k < P::COUNT) {
            u32 rec = W::piece(w, k);
            Info::item.set(c, out, P::item.get(c, rec));
            Info::column.set(c, out, P::column.get(c, rec));
            Info::row.set(c, out, P::row.get(c, rec));
        }
        return;
    }
    if (result == SOBI_RES_TAKE_OFF) return Info::value.set(c, out, W::off_entry.get(c, w));
    if (result != SOBI_RES_NONE) return;
    if (W::held.get(c, w) != SOBI_NONE) {
        Info::item.set(c, out, 0xFFFF);
        Info::value.set(c, out, W::held_entry.get(c, w));
        return;
    }
    s32 x = W::cursor_x.get(c, w), y = W::cursor_y.get(c, w);
    u8 column, row;
    {
        GuestFrame f(c, 8);
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPosToCell, x, y, f.addr(0), f.addr(1));
        column = ld<u8>(c, f.addr(0));
        row = ld<u8>(c, f.addr(1));
    }
    using Bt = SobiButtons;
    if (column == SOBI_NONE && row == SOBI_NONE) {
        bool band = y >= Bt::TOP && y <= Bt::BOTTOM;
        s32 at = SOBI_AT_NOTHING;
        if (band && x >= Bt::ADD_LEFT && x <= Bt::ADD_RIGHT) at = SOBI_AT_ADD_BUTTON;
        else if (band && x >= Bt::AUTO_LEFT && x <= Bt::AUTO_RIGHT) at = SOBI_AT_AUTO_BUTTON;
        return Info::value.set(c, out, at);
    }
    // One byte of 255 with the other a cell names no cell of the 8 x 8.
    s32 entry = SOBI_AT_NOTHING;
    u32 unit = slot_unit(c, W::slot.get(c, w));
    if (column < G::COLUMNS && row < G::ROWS && unit) {
        u32 at = W::cell(w, column, row);
        u16 item = G::item.get(c, at), oc = G::column.get(c, at), orow = G::row.get(c, at);
        for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
            u32 eq = GlbEquipEntry::at(unit + GlbVrekRec::equip, e), grid = GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e);
            if (GlbEquipEntry::item.get(c, eq) == item && GlbEquipGridEntry::column.get(c, grid) == oc &&
                GlbEquipGridEntry::row.get(c, grid) == orow) {
                entry = (s32)e;
                Info::item.set(c, out, item);
                break;
            }
        }
    }
    Info::value.set(c, out, entry);
}

// 1 while the picture of a newly chosen piece is being read.
void SUBGAMEN_SobiSetUpWinIsLoadPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    u8 st = w ? W::state.get(c, w) : SOBI_ST_BUILD;
    ret(c, st == SOBI_ST_NEW_READ || st == SOBI_ST_NEW_WAIT ? 1 : 0);
}

// Deletes the window at once; before its first frame nothing was made and
// nothing is released.
void SUBGAMEN_SobiSetUpWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinReset);
    u32 h = handle_at(c, L);
    u32 task = ld<u32>(c, h);
    if (task == 0) return;
    if (W::state.get(c, ::SYS_TaskRec::work.get(c, task)) != SOBI_ST_BUILD)
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinFreeAll);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, h));
    st<u32>(c, h, 0);
}

// The plain frame (prims 1157-1161) and the 160 decoration parts from 1162.
void SUBGAMEN_SobiSetUpWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinDrawInit);
    u32 w = work_of(c, L);
    s32 camera = w ? (s32)W::camera.get(c, w) : (s32)SOBI_CAMERA;
    u32 fr = L.at(c, L.SobiSetUpWinFrame);
    win_fill_frame(c, fr, {.layer = camera, .first = SOBI_FRAME_PRIM, .x = FRAME_X, .y = FRAME_Y, .w = FRAME_W,
                           .h = FRAME_H, .bright = 255, .alpha = 255, .pri = FRAME_PRI,
                           .f4 = L.at(c, L.sobi_frame_f4), .g4 = L.at(c, L.sobi_frame_g4)});
    call(c, self, L.at(c, L.normal_init), fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = SOBI_DECOR_PRIM, .w = FRAME_W, .h = FRAME_H,
                                     .count = SOBI_DECOR_PARTS, .kinds = L.at(c, L.sobi_decor_kinds),
                                     .uv = L.at(c, L.sobi_decor_uv), .f4 = L.at(c, L.sobi_decor_f4),
                                     .g4 = L.at(c, L.sobi_decor_g4), .ft4 = L.at(c, L.sobi_decor_ft4),
                                     .gt4 = L.at(c, L.sobi_decor_gt4)});
    call(c, self, L.at(c, L.draw_init), f.addr());
}

SUBMENU_REGISTER(sobi_setup_window, "the equipment set-up window", sobi_setup_window_funcs);
