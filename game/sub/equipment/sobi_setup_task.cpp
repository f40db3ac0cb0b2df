// The equipment set-up window's task: each frame it follows a change of
// battle slot, counts the pieces that could still be added, does the work
// of its state (the grid model from the unit record, the piece pictures,
// the player's input, the lock warning) and then draws the window or, when
// asked to close, deletes it. Its states are labels of the one body entered
// through the state table; the work lives in s0 and the frame's free count
// in s1 across them.
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/equipment/sobi_setup_records.h"

using W = SobiSetUpWork;
using P = SobiPieceRec;
using G = SobiGridCell;
using PR = ::B3D2DPrim;

namespace {

constexpr u32 SHAPE_FILES = 528, READ_KIND = 4;
// Two different calls answer with these. The request call's -1 means that it should be asked again
// next frame, while any negative answer from the end check is a failure, so -1 must not be treated
// alike in both places.
constexpr s32 READ_BUSY = -1, READ_DONE = 1;
constexpr u16 SND_SWITCH = 252, SND_DECIDE = 253, SND_CANCEL = 254, SND_REFUSED = 255, SND_AUTO_DONE = 256;
constexpr u32 LOCK_WARNING = 23;
constexpr u16 PAD_START_BIT = 0x0800;
// BLINK_STEP is 2 pi / 90, so the held piece's fade comes round once in 90 frames.
constexpr float PI = 3.1415927f, TWO_PI = 6.2831855f, BLINK_STEP = 0.06981317f, DEPTH = 65535.0f;
constexpr s32 WIN_X = 5, WIN_Y = 56, WIN_W = 244, WIN_H = 368, WIN_PRI = 148, TEXT_PRI = 152;
// Pivots work against the screen position: a part moves right or down as its pivot gets smaller.
// Each of these is the pivot value or cursor position from which the offsets in draw are
// subtracted.
constexpr s32 CURSOR_HOME_X = 122, CURSOR_HOME_Y = 184, PIECE_PIVOT_X = 116, PIECE_PIVOT_Y = 94;
// The order inside each list matters: dim_buttons takes the fourth part as one with a colour for
// each corner and the first three as parts with a single colour.
constexpr s32 ADD_PRIMS[4] = {1171, 1173, 1175, 1174}, AUTO_PRIMS[4] = {1172, 1176, 1178, 1177};
constexpr s32 CELL_PRIMS = 64, PIECE_PRIMS = 7;

// The frame the task opens at its start and every label shares: s0 and s1
// saved, the warning's name list and answer, the decoration's draw request.
constexpr u32 FRAME = 0x70, NAMES = 0x00, ANSWER = 0x04, DRAW = 0x08, SAVED = 0x50, RA_SAVED = 0x60;
// The draw request lies just below the saved registers. If it grew past SAVED, filling it would
// overwrite the caller's s0 and s1, which close_frame later loads back.
static_assert(DRAW + WINDrawParam::SIZE <= SAVED);

u32 reg(EeCtx* c, int r) { return c->r[r].w[0]; }
// The value is sign-extended to 64 bits, the form in which the processor's 32-bit operations leave
// their results.
void set_reg(EeCtx* c, int r, u32 v) { c->r[r].d[0] = sext32(v); }
// The offsets count from the current stack pointer, so they name the right places only between
// open_frame and close_frame.
u32 scratch(EeCtx* c, u32 off) { return reg(c, R_SP) + off; }
// The stack pointer goes down first, because the three stores are addressed from its new value.
// Only the task's start calls this; a label entry finds the frame already open.
void open_frame(EeCtx* c) {
    sp_lower(c, FRAME);
    st<u64>(c, scratch(c, SAVED), c->r[R_S0].d[0]);
    st<u64>(c, scratch(c, SAVED + 8), c->r[R_S1].d[0]);
    st<u64>(c, scratch(c, RA_SAVED), c->r[R_RA].d[0]);
}
// The reverse of open_frame. The stack pointer is raised last, since the loads still need the
// lowered one.
void close_frame(EeCtx* c) {
    c->r[R_S0].d[0] = ld<u64>(c, scratch(c, SAVED));
    c->r[R_S1].d[0] = ld<u64>(c, scratch(c, SAVED + 8));
    c->r[R_RA].d[0] = ld<u64>(c, scratch(c, RA_SAVED));
    set_reg(c, R_SP, reg(c, R_SP) + FRAME);
}

// The body's entries: its start, then its labels in the order of the rows.
enum Entry { E_TOP, E_BUILD, E_READ, E_READ_WAIT, E_INPUT, E_NEW_READ, E_NEW_WAIT, E_LOCKED, E_LOCK_WAIT, E_TAIL };

// Turns a code address from the state table into an entry. The rows must stand in the order of the
// enum from E_BUILD on: a match at index 3 gives E_BUILD + 3, which is E_INPUT. E_TOP doubles as
// the answer for an address that is none of the labels, and the caller then jumps to that address
// itself.
Entry state_entry(EeCtx* c, const SubMenuLayout& L, u32 to) {
    const Off* labels[] = {&L.SUBGAMEN_SobiSetUpWinTask_88,  &L.SUBGAMEN_SobiSetUpWinTask_2f4,
                           &L.SUBGAMEN_SobiSetUpWinTask_3dc, &L.SUBGAMEN_SobiSetUpWinTask_4bc,
                           &L.SUBGAMEN_SobiSetUpWinTask_e24, &L.SUBGAMEN_SobiSetUpWinTask_e8c,
                           &L.SUBGAMEN_SobiSetUpWinTask_f5c, &L.SUBGAMEN_SobiSetUpWinTask_fc8,
                           &L.SUBGAMEN_SobiSetUpWinTask_1100};
    for (int i = 0; i < 9; i++)
        if (to == L.label(c, *labels[i])) return (Entry)(E_BUILD + i);
    return E_TOP;
}

// A short-lived view of the work in guest memory. It is made anew on each entry, so nothing stored
// in the object itself lasts to the next frame; whatever must last goes into the work at w. That
// address has to be set before a method is called.
struct Task {
    EeCtx* c;
    const SubMenuLayout& L;
    u32 self, w;

    template <class R = s32, class... A>
    R fn(const Off& row, A... args) {
        return sub_call<R>(c, self, L, row, args...);
    }
    void sound(u16 n) { bwin::sound(c, self, n); }
    u32 prim(s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)n); }
    // The held field is a record index, or SOBI_NONE when no piece is in hand.
    bool holding() { return W::held.get(c, w) != SOBI_NONE; }
    // The modulo keeps the address inside the record array even for SOBI_NONE, but the record
    // means something only while holding() is true, so callers test that first.
    u32 held_rec() { return W::piece(w, W::held.get(c, w) % P::COUNT); }
    bool list_runs() { return fn(L.SUBGAMEN_SelectBusoWinIsEnd) == 0; }
    // The two counts are added, so two units in one row and none in the other are enough.
    bool party_of_two() { return fn(L.zenei_num) + fn(L.koei_num) >= 2; }

    // The unit record of the window's slot, 0 when the slot names none.
    u32 vrek() {
        // The way leads from the slot to a party member record, and from its chara number to the
        // unit. A missing member ends it with 0, which callers take as an empty unit.
        u32 member = GlbBattleSlot.get(c, W::slot.get(c, w) % GLB_SLOTS);
        u32 m = glb_record_at<GlbPartyMemberRec>(member, "party member");
        return m ? glb_record_at<GlbVrekRec>(GlbPartyMemberRec::chara.get(c, m), "unit") : 0;
    }
    // The first equipment entry of the unit matching piece record `r`
    // (other than `skip`), -1 for none.
    s32 entry_of(u32 r, s32 skip) {
        // Item, column and row must all agree. The item alone would not do, because a unit can
        // carry the same item twice in different cells.
        u32 v = vrek();
        if (v == 0) return -1;
        for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
            // The comparison is signed, so a skip of -1 matches no entry and leaves them all in
            // the search.
            if ((s32)e == skip) continue;
            u32 en = GlbEquipEntry::at(v + GlbVrekRec::equip, e), gr = GlbEquipGridEntry::at(v + GlbVrekRec::equipGrid, e);
            if (GlbEquipEntry::item.get(c, en) == P::item.get(c, r) &&
                GlbEquipGridEntry::column.get(c, gr) == P::column.get(c, r) &&
                GlbEquipGridEntry::row.get(c, gr) == P::row.get(c, r))
                return (s32)e;
        }
        return -1;
    }
    // Passes over the entry already noted. If the held piece is that very entry, nothing else
    // matches and the old number, still the right one, stays. So a failed search must not clear
    // the field.
    void find_new_entry() {
        s32 e = entry_of(held_rec(), W::held_entry.get(c, w));
        if (e >= 0) W::held_entry.set(c, w, e);
    }
    // Needs the piece still in hand, as it searches by the held record. With no match off_entry
    // keeps its earlier value.
    void find_removed_entry() {
        s32 e = entry_of(held_rec(), -1);
        if (e >= 0) W::off_entry.set(c, w, e);
    }
    // Only the work is written, so the caller carries on: the rest of its frame runs and the tail
    // tests and draws with the new state.
    void decide(s32 result) {
        W::state.set(c, w, SOBI_ST_DECIDED);
        W::result.set(c, w, result);
    }

    // The file number is the base plus the item's shape, so shape 5 is file 533 and items of one
    // shape share a picture. build leaves out items without a shape, so none of its records should
    // reach the stop.
    u32 picture_file(u32 k) {
        u8 shape = sobi_item_shape(c, P::item.get(c, W::piece(w, k)));
        if (shape == SOBI_NO_SHAPE) sys_host_stop(c, "the equipment set-up window has a piece without a picture", {k});
        return SHAPE_FILES + shape;
    }
    // Queues the picture read of record k: false while every request is
    // busy (asked again next frame); a refused request would never come.
    bool queue_read(u32 k) {
        // The request number is stored before it is tested, so the work holds -1 while the queue
        // is full. The caller then leaves the state as it is, which brings it back here next frame
        // with the same record.
        u32 file = picture_file(k);
        s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, file, READ_KIND, (u32)-1);
        W::read_req.set(c, w, req);
        if (req == READ_BUSY) return false;
        if (req < 0) sys_disc_read_stop(c, "the equipment piece picture file", file, "read request", req);
        return true;
    }
    // True once the picture of record k is in its texture. A failed read or
    // a request the disc layer does not know would keep the window waiting
    // for good.
    bool read_done(u32 k) {
        // The request number is narrowed to a signed byte before it is passed on. A negative
        // result is tested before "not done yet", because the later test would otherwise treat a
        // failure as a read still under way.
        s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::read_req.get(c, w));
        if (r < 0) sys_disc_read_stop(c, "the equipment piece picture file", picture_file(k), "read", r);
        if (r != READ_DONE) return false;
        u32 block =
            call<u32>(c, self, addr_of::FIFO_GetHandle, call<u32>(c, self, addr_of::DISC_GetFifoId, picture_file(k)));
        // The address is fetched after the lock and used before the unlock, so the block stays put
        // while the texture is made from it.
        call(c, self, dll_main_calls.FIFO_LockMemory, block);
        u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
        // Each record has its own texture slot, base plus offset plus k, so reading the picture of
        // one record again leaves those of the others alone.
        s32 slot = add32(ld<s32>(c, L.at(c, L.SubMenuTexBase)), SOBI_TEX_OFFSET + (s32)k);
        P::texture.set(c, W::piece(w, k),
                       call<s32>(c, self, addr_of::B3D_SetImageTexture, data, 1u, 0u, (u32)-1, slot));
        call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
        call(c, self, addr_of::FIFO_OpenMemory, block);
        W::read_req.set(c, w, -1);
        return true;
    }

    void build();
    void read();
    void read_wait();
    s32 input(s32 free);
    void locked();
    void lock_wait();
    void close_warning();
    void draw(s32 free);
    void frame_texts(s32 b, bool available);
    void dim_buttons(bool available);
    void masks_and_outline();
};

// State 0: the model from the unit record.
void Task::build() {
    // The cursor starts at the point where its pivot works out as 0, see draw.
    W::cursor_x.set(c, w, CURSOR_HOME_X);
    W::cursor_y.set(c, w, CURSOR_HOME_Y);
    // This has to come before the loop that stamps the pieces, which relies on no record being
    // held.
    W::held.set(c, w, SOBI_NONE);
    u32 v = vrek();
    // A slot without a unit gives a grid of 0 by 0. The equipment loop below is then skipped too,
    // so the window comes up empty.
    W::grid_w.set(c, w, v ? GlbVrekRec::gridW.get(c, v) : 0);
    W::grid_h.set(c, w, v ? GlbVrekRec::gridH.get(c, v) : 0);
    // Every record is cleared first, since the equipment loop fills only those whose entry holds a
    // usable item. The item field is what later tells an empty record from a used one.
    for (u32 k = 0; k < P::COUNT; k++) {
        u32 r = W::piece(w, k);
        P::texture.set(c, r, -1);
        P::prim.set(c, r, SOBI_NO_ITEM);
        P::item.set(c, r, SOBI_NO_ITEM);
        P::column.set(c, r, SOBI_NONE);
        P::row.set(c, r, SOBI_NONE);
    }
    for (u32 i = 0; i < G::COUNT; i++) {
        u32 a = w + W::cells + G::SIZE * i;
        G::item.set(c, a, SOBI_NO_ITEM);
        G::column.set(c, a, SOBI_NONE);
        G::row.set(c, a, SOBI_NONE);
    }
    for (u32 e = 0; v && e < GlbEquipEntry::COUNT; e++) {
        u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(v + GlbVrekRec::equip, e));
        // Items without a shape are passed over here, because picture_file stops the program on
        // one.
        if (item == SOBI_NO_ITEM || sobi_item_shape(c, item) == SOBI_NO_SHAPE) continue;
        u32 gr = GlbEquipGridEntry::at(v + GlbVrekRec::equipGrid, e);
        u16 column = GlbEquipGridEntry::column.get(c, gr), row = GlbEquipGridEntry::row.get(c, gr);
        // Record e stands for equipment entry e, gaps included, and takes the picture part of the
        // same index: entry 2 uses SOBI_PIECE_PRIM + 2 even if entry 1 is empty.
        u32 r = W::piece(w, e);
        P::prim.set(c, r, (u16)(SOBI_PIECE_PRIM + (s32)e));
        P::item.set(c, r, item);
        P::column.set(c, r, column);
        P::row.set(c, r, row);
        // Stamped as a put-down stamps, with no record held.
        fn(L.SUBGAMEN_SobiSetUpWinPutPiece, (u32)item, (u32)column, (u32)row);
    }
    // Set again after the stamping, so that the window starts with nothing in hand whatever the
    // put-downs left in these fields.
    W::held.set(c, w, SOBI_NONE);
    W::placed.set(c, w, SOBI_NONE);
    W::read_req.set(c, w, -1);
    W::state.set(c, w, SOBI_ST_READ);
    W::loading.set(c, w, 0);
}

// State 1: the read of the next record's picture, or the end of loading.
void Task::read() {
    // The index is written back as empty records are passed, so a busy queue resumes at the same
    // record. With records 0 and 3 in use, loading is 1 after the first read and moves on to 3
    // here.
    u32 k = W::loading.get(c, w);
    while (k < P::COUNT && P::item.get(c, W::piece(w, k)) == SOBI_NO_ITEM) W::loading.set(c, w, (u8)++k);
    // One picture is under way at a time, as the work has room for one request number; read_wait
    // returns here with the next index.
    if (k < P::COUNT) {
        if (queue_read(k)) W::state.set(c, w, SOBI_ST_READ_WAIT);
        return;
    }
    // The sound waits until the last picture is in. It is left out when no record has an item, but
    // the request is cleared either way, so it cannot go off after a later load.
    if (W::sound_req.get(c, w) != 0) {
        bool any = false;
        for (u32 i = 0; i < P::COUNT; i++) any |= P::item.get(c, W::piece(w, i)) != SOBI_NO_ITEM;
        if (any) sound(SND_AUTO_DONE);
        W::sound_req.set(c, w, 0);
    }
    W::loading.set(c, w, 0);
    W::state.set(c, w, W::changeable.get(c, w) != 0 ? SOBI_ST_INPUT : SOBI_ST_LOCKED);
}

void Task::read_wait() {
    u32 k = W::loading.get(c, w);
    // read enters this state only with an index inside the records, so any other value means the
    // work is damaged, and going on would read past the array.
    if (k >= P::COUNT) sys_host_stop(c, "the equipment set-up window waits for record " + std::to_string(k), {k});
    if (!read_done(k)) return;
    // Back to the read state with the next index; read then passes the empty records or ends the
    // loading.
    W::state.set(c, w, SOBI_ST_READ);
    W::loading.set(c, w, (u8)(k + 1));
}

// State 3: the cursor and the buttons. Returns the frame's free count.
s32 Task::input(s32 free) {
    // The position at the start of the frame is kept because the held piece is moved at the end by
    // the difference x - x0, y - y0. Branches that put the cursor elsewhere must set both pairs
    // alike, or the piece would jump.
    s32 x0 = W::cursor_x.get(c, w), y0 = W::cursor_y.get(c, w);
    W::cursor_min_x.set(c, w, SobiButtons::CURSOR_MIN_X);
    W::cursor_min_y.set(c, w, SobiButtons::CURSOR_MIN_Y);
    W::cursor_max_x.set(c, w, SobiButtons::CURSOR_MAX_X);
    W::cursor_max_y.set(c, w, SobiButtons::CURSOR_MAX_Y);
    const s32 min_x = SobiButtons::CURSOR_MIN_X, min_y = SobiButtons::CURSOR_MIN_Y;
    const s32 max_x = SobiButtons::CURSOR_MAX_X, max_y = SobiButtons::CURSOR_MAX_Y;
    s32 x = x0, y = y0;
    // The division drops the fraction towards zero, so a stick value between -15 and 15 moves
    // nothing, while -40 moves the cursor by -2.
    s32 ax = SYS_PadLX.get(c), ay = SYS_PadLY.get(c);
    if (ax != 0) x = std::clamp(x + ax / 16, min_x, max_x);
    if (ay != 0) y = std::clamp(y + ay / 16, min_y, max_y);
    u16 hold = SYS_PadHold.get(c), trg = SYS_PadTrg.get(c);
    // The direction buttons add 6 a frame on top of the stick's movement. Each needs to check only
    // the limit it moves towards.
    if (hold & bwin::PAD_UP) y = std::max(y - 6, min_y);
    if (hold & bwin::PAD_DOWN) y = std::min(y + 6, max_y);
    if (hold & bwin::PAD_LEFT) x = std::max(x - 6, min_x);
    if (hold & bwin::PAD_RIGHT) x = std::min(x + 6, max_x);
    W::cursor_x.set(c, w, (s16)x);
    W::cursor_y.set(c, w, (s16)y);

    auto on_add = [&] { return x >= SobiButtons::ADD_LEFT && x <= SobiButtons::ADD_RIGHT && y >= SobiButtons::TOP &&
                               y <= SobiButtons::BOTTOM; };
    auto on_auto = [&] { return x >= SobiButtons::AUTO_LEFT && x <= SobiButtons::AUTO_RIGHT &&
                                y >= SobiButtons::TOP && y <= SobiButtons::BOTTOM; };
    // The cell under a point, both bytes 255 off the grid.
    auto cell_at = [&](s32 px, s32 py, u8& column, u8& row) {
        // The routine writes its two answers through guest addresses, so they need room on the
        // guest stack and cannot go straight into the host variables.
        GuestFrame f(c, 8);
        fn(L.SUBGAMEN_SobiSetUpWinPosToCell, (u32)px, (u32)py, f.addr(), f.addr() + 1);
        column = ld<u8>(c, f.addr());
        row = ld<u8>(c, f.addr() + 1);
        return column != SOBI_NONE && row != SOBI_NONE;
    };
    // A held record without a cell has not been on the grid yet, so it came from the list. Ask
    // this before the piece is let go, because it looks at the held record.
    auto from_list = [&] {
        u32 r = held_rec();
        return P::column.get(c, r) == SOBI_NONE || P::row.get(c, r) == SOBI_NONE;
    };
    u8 column = 0, row = 0;

    // One button acts per frame, the first in this chain. A button that comes first also shuts out
    // the others when it does nothing itself: triangle with a piece in hand swallows a cross
    // pressed in the same frame.
    if (trg & bwin::PAD_TRIANGLE) {
        if (!holding()) {
            if (free == 0) sound(SND_REFUSED);
            else {
                sound(SND_DECIDE);
                decide(SOBI_RES_LIST);
                // Starts the wait in frame_texts that keeps the hint text unchanged until the list
                // has come and gone.
                W::list_watch.set(c, w, 1);
            }
        }
    } else if (trg & bwin::PAD_SQUARE) {
        if (!holding()) {
            if (cell_at(x, y, column, row)) {
                // Taking a piece off is a lift followed by a release. The lift may find an empty
                // cell, hence the second test of holding(), and the entry must be looked up
                // between the two while the record is still in hand.
                fn(L.SUBGAMEN_SobiSetUpWinPickUpPiece, (u32)column, (u32)row);
                if (holding()) {
                    find_removed_entry();
                    fn(L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
                    decide(SOBI_RES_TAKE_OFF);
                    sound(SND_CANCEL);
                }
            }
        } else {
            // The answer is taken before the release and used after it.
            bool listed = from_list();
            fn(L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
            if (listed) fn(L.SUBGAMEN_TokushuInfoWinChangeItem2, (u32)SOBI_NO_ITEM);
            decide(SOBI_RES_TAKE_OFF);
            sound(SND_CANCEL);
            // The piece in hand was already tied to an entry when it was lifted, so that number is
            // passed on without a new search.
            W::off_entry.set(c, w, W::held_entry.get(c, w));
        }
    } else if (trg & bwin::PAD_CIRCLE) {
        if (!holding()) {
            decide(SOBI_RES_CANCEL);
            // With nothing in hand the circle button gives up the window; with a piece from the
            // list it gives up the piece and watches for the list again; with a piece from the
            // grid it only undoes the lift and stays in this state.
            sound(SND_CANCEL);
        } else if (from_list()) {
            fn(L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
            decide(SOBI_RES_CANCEL);
            W::list_watch.set(c, w, 1);
            sound(SND_CANCEL);
        } else {
            // The lift is undone: the piece, the grid and the cursor return.
            W::cursor_x.set(c, w, (s16)x0);
            // This frame's movement is dropped before the backup is swapped in, so the swap does
            // not work on a cursor that has already moved.
            W::cursor_y.set(c, w, (s16)y0);
            // At PI the cosine is -1, so the piece's fade restarts from its faintest.
            W::phase.set(c, w, PI);
            fn(L.SUBGAMEN_SobiSetUpWinSwapBackup);
            if (holding()) find_new_entry();
            sound(SND_CANCEL);
            // The cursor is read again after the swap, and x and y are made equal to it. The
            // difference at the end is then 0, and the restored hold position is not shifted.
            x0 = W::cursor_x.get(c, w);
            y0 = W::cursor_y.get(c, w);
            x = x0;
            y = y0;
        }
    } else if (trg & bwin::PAD_CROSS) {
        if (!holding()) {
            if (on_add()) {
                if (free == 0) sound(SND_REFUSED);
                else {
                    sound(SND_DECIDE);
                    decide(SOBI_RES_LIST);
                    W::list_watch.set(c, w, 1);
                }
            } else if (on_auto()) {
                if (free == 0) sound(SND_REFUSED);
                else {
                    decide(SOBI_RES_AUTO);
                    sound(SND_DECIDE);
                }
            } else if (cell_at(x, y, column, row)) {
                // The backup must be taken before the lift changes the grid, as circle returns to
                // it later. It is taken for an empty cell as well, where the lift then leaves
                // nothing in hand.
                fn(L.SUBGAMEN_SobiSetUpWinBackup);
                fn(L.SUBGAMEN_SobiSetUpWinPickUpPiece, (u32)column, (u32)row);
                if (holding()) {
                    sound(SND_DECIDE);
                    find_new_entry();
                }
            }
        } else {
            // The target cell is found from the held piece's own position plus a fixed offset, not
            // from the cursor, since the piece can be held at some distance from it.
            s32 px = W::hold_x.get(c, w) + SobiGridArea::DROP_OFFSET, py = W::hold_y.get(c, w) + SobiGridArea::DROP_OFFSET;
            if (cell_at((s16)px, (s16)py, column, row)) {
                u32 r = held_rec();
                u16 item = P::item.get(c, r);
                // A free place is tried first; only when the piece does not fit is an exchange
                // with the piece lying there tried. If both fail, nothing changes and the piece
                // stays in hand.
                if (fn(L.SUBGAMEN_SobiSetUpWinCheckPlace, (u32)item, (u32)column, (u32)row) == 1) {
                    // A piece from the list uses up one of the addable pieces, while one that only
                    // moves was counted already. The test keeps the count from going below 0. The
                    // change serves this frame's drawing, as the count is taken afresh next frame.
                    if (P::column.get(c, r) == SOBI_NONE && P::row.get(c, r) == SOBI_NONE && free > 0) free--;
                    fn(L.SUBGAMEN_SobiSetUpWinPutPiece, (u32)item, (u32)column, (u32)row);
                    W::result.set(c, w, SOBI_RES_PUT);
                    W::put_entry.set(c, w, W::held_entry.get(c, w));
                    W::state.set(c, w, SOBI_ST_DECIDED);
                } else if (fn(L.SUBGAMEN_SobiSetUpWinSwapPiece) == 1) {
                    // The order matters: the entry just put down is saved first, because
                    // find_new_entry then overwrites held_entry with that of the piece now in
                    // hand.
                    W::put_entry.set(c, w, W::held_entry.get(c, w));
                    find_new_entry();
                    W::result.set(c, w, SOBI_RES_PUT);
                    W::phase.set(c, w, PI);
                    W::state.set(c, w, SOBI_ST_DECIDED);
                    // As after an undone lift, the cursor is taken over from the exchange and the
                    // movement of this frame is made 0.
                    x0 = W::cursor_x.get(c, w);
                    y0 = W::cursor_y.get(c, w);
                    x = x0;
                    y = y0;
                }
            }
        }
    } else if (trg & PAD_START_BIT) {
        if (!holding()) {
            if (free == 0) sound(SND_REFUSED);
            else {
                // The start button gives the same answer as the auto button, wherever the cursor
                // is.
                W::result.set(c, w, SOBI_RES_AUTO);
                W::state.set(c, w, SOBI_ST_DECIDED);
                sound(SND_DECIDE);
            }
        }
    } else if (trg & bwin::PAD_R1) {
        // Changing to another unit needs someone to change to and an empty hand; otherwise the
        // press is ignored without a sound.
        if (party_of_two() && !holding()) {
            sound(SND_SWITCH);
            decide(SOBI_RES_NEXT);
        }
    } else if (trg & bwin::PAD_L1) {
        if (party_of_two() && !holding()) {
            sound(SND_SWITCH);
            decide(SOBI_RES_PREV);
        }
    }
    // The held piece follows the cursor.
    W::hold_x.set(c, w, (s16)(W::hold_x.get(c, w) + (x - x0)));
    // For a cursor that went from 100 to 106 the piece moves by 6 as well, so the distance between
    // the two stays the same.
    W::hold_y.set(c, w, (s16)(W::hold_y.get(c, w) + (y - y0)));
    return free;
}

// State 9: warning 23 names the unit whose equipment is locked.
void Task::locked() {
    // The list ends with 0xFFFF. When the slot has no member the first item is that value too, so
    // the list is empty.
    u32 names = scratch(c, NAMES);
    u32 member = GlbBattleSlot.get(c, W::slot.get(c, w) % GLB_SLOTS);
    u32 m = glb_record_at<GlbPartyMemberRec>(member, "party member");
    st<u16>(c, names, m ? GlbPartyMemberRec::chara.get(c, m) : (u16)0xFFFF);
    st<u16>(c, names + 2, 0xFFFF);
    fn(L.SUBGAMEN_WarningWinOpen, LOCK_WARNING, names);
    // This window and the three beside it are suspended while the warning is up. close_warning has
    // to undo all four.
    fn(L.SUBGAMEN_SobiSetUpWinSuspendON);
    fn(L.SUBGAMEN_VREKInfoWinSuspendON);
    fn(L.SUBGAMEN_SobiInfoWinSuspendON);
    fn(L.SUBGAMEN_TokushuInfoWinSuspendON);
    W::state.set(c, w, SOBI_ST_LOCK_WAIT);
}
void Task::close_warning() {
    // Every way out of lock_wait comes through here before the result is set, so no window is left
    // suspended. This window is brought back by its bright call, the others by lifting their
    // suspension.
    fn(L.SUBGAMEN_WarningWinClose);
    fn(L.SUBGAMEN_SobiSetUpWinBrightON);
    fn(L.SUBGAMEN_VREKInfoWinSuspendOFF);
    fn(L.SUBGAMEN_SobiInfoWinSuspendOFF);
    fn(L.SUBGAMEN_TokushuInfoWinSuspendOFF);
}
void Task::lock_wait() {
    u32 answer = scratch(c, ANSWER);
    // Only the returned value is looked at; 1 and 2 both end in a cancel, and other values leave
    // the warning up.
    s32 d = fn(L.SUBGAMEN_WarningWinGetInfo, answer);
    if (d == 1 || d == 2) {
        close_warning();
        decide(SOBI_RES_CANCEL);
        return;
    }
    u16 trg = SYS_PadTrg.get(c);
    // The window can also be left for another unit straight from the warning. R1 is looked at
    // first and, with fewer than two units, ends the check.
    if (trg & bwin::PAD_R1) {
        if (!party_of_two()) return;
        close_warning();
        sound(SND_SWITCH);
        decide(SOBI_RES_NEXT);
    } else if ((trg & bwin::PAD_L1) && party_of_two()) {
        close_warning();
        sound(SND_SWITCH);
        decide(SOBI_RES_PREV);
    }
}

// At a brightness of 255 the value stays as it is; at 128 a 64 becomes 64 * 128 / 255 = 32, with
// the fraction dropped.
u8 scale(s32 v, s32 b) { return (u8)(v * b / 255); }
void set_rgb(EeCtx* c, u32 at, u8 r, u8 g, u8 b) {
    st<u8>(c, at, r);
    st<u8>(c, at + 1, g);
    st<u8>(c, at + 2, b);
}

void Task::frame_texts(s32 b, bool available) {
    auto colour = [&](s32 r, s32 g, s32 bl) {
        call(c, self, addr_of::FSF_SetFontColor, (u32)r, (u32)g, (u32)bl, 255u);
    };
    auto focus = [&](float fx, float fy) { call(c, self, addr_of::FSF_MoveFocus, 1u, fx, fy); };
    auto print = [&](const Off& text) { call(c, self, addr_of::FSF_Print, L.at(c, text)); };
    auto font = [&](u32 f) {
        call(c, self, addr_of::FSF_SetFont, f);
        call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    };
    call(c, self, addr_of::FSF_SetDispArea, (u32)WIN_X, (u32)WIN_Y, (u32)WIN_W, (u32)WIN_H, 0u);
    font(1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    // The camera in use before is kept and put back at the end, so text printed afterwards by
    // others is not drawn through this window's camera.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    colour(scale(64, b), scale(64, b), scale(224, b));
    focus(9.0f, 343.0f);
    print(L.sobi_text_a);
    colour(b, b, b);
    print(L.sobi_text_b);
    // A small wait in three steps. At 0 the hint follows the hand each frame. At 1 the list has
    // been asked for but does not run yet. At 2 it has run, and the return to the input state ends
    // the wait. The hint is not touched in between, so it does not change while the list opens and
    // closes.
    u8 watch = W::list_watch.get(c, w);
    if (watch == 0) W::hint.set(c, w, holding() ? 1 : 0);
    else if (watch == 1) {
        if (list_runs()) W::list_watch.set(c, w, 2);
    } else if (W::state.get(c, w) == SOBI_ST_INPUT) {
        W::list_watch.set(c, w, 0);
        W::hint.set(c, w, holding() ? 1 : 0);
    }
    print(W::hint.get(c, w) == 1 ? L.sobi_text_c1 : L.sobi_text_c0);
    colour(scale(194, b), scale(131, b), scale(203, b));
    focus(124.0f, 343.0f);
    print(L.sobi_text_d);
    colour(b, b, b);
    print(L.sobi_text_e);
    // The button texts go to half brightness under the same condition as the button parts in
    // dim_buttons, 255 becoming 127, so the two stay in step.
    s32 k = available ? b : b / 2;
    font(0);
    colour(k, k, k);
    focus(150.0f, 30.0f);
    print(L.sobi_text_f);
    font(1);
    focus(148.0f, 59.0f);
    print(L.sobi_text_g);
    font(0);
    colour(k, k, k);
    focus(36.0f, 31.0f);
    print(L.sobi_text_h);
    font(1);
    colour(scale(94, k), scale(217, k), scale(146, k));
    focus(41.0f, 59.0f);
    print(L.sobi_text_i);
    colour(k, k, k);
    focus(57.0f, 59.0f);
    print(L.sobi_text_j);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

// An unavailable button's parts at half their colour (WIN_Draw restored
// them this frame); alpha stays.
void Task::dim_buttons(bool available) {
    if (available) return;
    for (const s32* prims : {ADD_PRIMS, AUTO_PRIMS})
        for (int i = 0; i < 4; i++) {
            u32 p = prim(prims[i]);
            // Only the last part has four corner colours to halve. The values are halved in place,
            // so this must run once a frame and after the draw that restores them; a second run
            // would leave a quarter.
            for (u32 v = 0; v < (i == 3 ? 4u : 1u); v++)
                for (u32 ch = 0; ch < 3; ch++) {
                    u32 a = p + PR::rgba + 4 * v + ch;
                    st<u8>(c, a, (u8)(ld<u8>(c, a) >> 1));
                }
        }
}

// The masks over the unused part of the 8 x 8 area, and the outline's size.
void Task::masks_and_outline() {
    // With a grid of 6 by 5, the right mask starts at column 6 and is 2 cells wide and 5 high; the
    // lower one starts at row 5 and spans the whole width, 3 cells high. They meet without
    // overlapping. A side of 8 gives its mask a size of 0.
    s32 gw = (s32)sobi_grid_w(c, w), gh = (s32)sobi_grid_h(c, w);
    u32 right = prim(SOBI_MASK_PRIM), below = prim(SOBI_MASK_PRIM + 1);
    PR::pivotX.set(c, right, (s16)(PIECE_PIVOT_X - SobiGridArea::CELL * gw));
    PR::pivotY.set(c, right, (s16)PIECE_PIVOT_Y);
    PR::w.set(c, right, (u16)(SobiGridArea::CELL * (8 - gw)));
    PR::h.set(c, right, (u16)(SobiGridArea::CELL * gh));
    PR::pivotX.set(c, below, (s16)PIECE_PIVOT_X);
    PR::pivotY.set(c, below, (s16)(PIECE_PIVOT_Y - SobiGridArea::CELL * gh));
    PR::w.set(c, below, (u16)SobiGridArea::SPAN);
    PR::h.set(c, below, (u16)(SobiGridArea::CELL * (8 - gh)));
    u32 o = prim(SOBI_OUTLINE_PRIM);
    // The first corner is the fixed point. The corners go round clockwise, 4 bytes apart, so the
    // second and third take the right edge and the third and fourth the lower edge.
    float x1 = fpu_add(B3D2DQuad::px.get(c, o), fpu_cvt_s(SobiGridArea::CELL * gw));
    float y1 = fpu_add(B3D2DQuad::py.get(c, o), fpu_cvt_s(SobiGridArea::CELL * gh));
    B3D2DQuad::px.set(c, o + 4, x1);
    B3D2DQuad::px.set(c, o + 8, x1);
    B3D2DQuad::py.set(c, o + 8, y1);
    B3D2DQuad::py.set(c, o + 12, y1);
}

void Task::draw(s32 free) {
    // Dim and blink.
    s32 level = W::fade.get(c, w);
    // The fade moves one step a frame between 0 and 4 and so never jumps. While dimmed, the blink
    // counters are held at fixed values, from which they go on once the window is bright again.
    if (W::dimmed.get(c, w) == 1) {
        if (level > 0) level--;
        W::phase.set(c, w, 0.0f);
        W::blink.set(c, w, 32);
    } else {
        if (level < 4) level++;
        W::blink.set(c, w, (s8)((W::blink.get(c, w) + 1) % 64));
        // The phase is wrapped by taking off a full turn, not by setting it to 0, so the wave has
        // no jump.
        float ph = fpu_add(W::phase.get(c, w), BLINK_STEP);
        if (ph > TWO_PI) ph = fpu_sub(ph, TWO_PI);
        W::phase.set(c, w, ph);
    }
    W::fade.set(c, w, (s8)level);
    // The five steps give 128, 159, 191, 223 and 255, so a dimmed window keeps half its
    // brightness.
    s32 b = 128 + 127 * level / 4;
    bool available = !holding() && free > 0;
    frame_texts(b, available);

    u32 fr = L.at(c, L.SobiSetUpWinFrame);
    WINFrame::bright.set(c, fr, b);
    fn(L.normal_draw, fr);
    u8 state = W::state.get(c, w);
    // The decoration goes to half brightness while the list runs, but not during loading, whose
    // states are numbered below the input state.
    bool half = state >= SOBI_ST_INPUT && list_runs();
    // The request is built in the frame's own area and need last only until the draw call returns.
    u32 dp = scratch(c, DRAW);
    win_fill_draw_param(c, dp, {.first = SOBI_DECOR_PRIM, .count = SOBI_DECOR_PARTS, .x = WIN_X, .y = WIN_Y,
                                .w = WIN_W, .h = WIN_H, .bright = half ? b / 2 : b, .alpha = 255, .pri = WIN_PRI,
                                .f4 = L.at(c, L.sobi_decor_f4), .g4 = L.at(c, L.sobi_decor_g4),
                                .ft4 = L.at(c, L.sobi_decor_ft4), .gt4 = L.at(c, L.sobi_decor_gt4),
                                .uv = L.at(c, L.sobi_decor_uv), .kinds = L.at(c, L.sobi_decor_kinds)});
    fn(L.win_draw, dp);

    if (state < SOBI_ST_INPUT) {
        // Still loading: no cursor, pieces or highlight; a black outline.
        prim_show(c, prim(SOBI_CURSOR_PRIM), false);
        for (s32 i = 0; i < PIECE_PRIMS; i++) prim_show(c, prim(SOBI_PIECE_PRIM + i), false);
        for (s32 i = 0; i < CELL_PRIMS; i++) prim_show(c, prim(SOBI_CELL_PRIM + i), false);
        prim_show(c, prim(SOBI_HIGHLIGHT_PRIM), false);
        masks_and_outline();
        u32 o = prim(SOBI_OUTLINE_PRIM);
        // The outline is still fitted to the grid while loading; just its four corner colours are
        // made black.
        for (u32 v = 0; v < 4; v++) set_rgb(c, o + PR::rgba + 4 * v, 0, 0, 0);
        dim_buttons(available);
        return;
    }
    s32 x = W::cursor_x.get(c, w), y = W::cursor_y.get(c, w);
    u32 cur = prim(SOBI_CURSOR_PRIM);
    // A cursor at home gives a pivot of 0; moved 10 to the right it gives -10.
    PR::pivotX.set(c, cur, (s16)(CURSOR_HOME_X - x));
    PR::pivotY.set(c, cur, (s16)(CURSOR_HOME_Y - y));
    if (state != SOBI_ST_INPUT) prim_show(c, cur, false);
    // All parts are hidden first and the loop below shows those of records in use, so a piece
    // taken off disappears without any clean-up of its own.
    for (s32 i = 0; i < PIECE_PRIMS; i++) prim_show(c, prim(SOBI_PIECE_PRIM + i), false);
    for (s32 i = 0; i < CELL_PRIMS; i++) prim_show(c, prim(SOBI_CELL_PRIM + i), false);
    // A phase of 0 gives the piece full alpha, so it does not fade while the list is open.
    if (!holding() || list_runs()) W::phase.set(c, w, 0.0f);

    u8 held = W::held.get(c, w);
    for (u32 k = 0; k < P::COUNT; k++) {
        u32 r = W::piece(w, k);
        u16 item = P::item.get(c, r);
        if (item == SOBI_NO_ITEM) continue;
        u32 p = prim(P::prim.get(c, r));
        PR::texture.set(c, p, (s16)P::texture.get(c, r));
        prim_show(c, p, true);
        u8 shape = sobi_item_shape(c, item);
        // An item without a shape falls back to the first row of the table, which keeps the read
        // inside it.
        u32 e = SobiPieceUVWH::at(L.at(c, L.piece_uvwh), shape == SOBI_NO_SHAPE ? 0 : shape);
        PR::u.set(c, p, SobiPieceUVWH::u.get(c, e));
        PR::v.set(c, p, SobiPieceUVWH::v.get(c, e));
        PR::w.set(c, p, (u16)SobiPieceUVWH::width.get(c, e));
        PR::h.set(c, p, (u16)SobiPieceUVWH::height.get(c, e));
        // A piece in column 3 is moved right by three cells. A held piece gets a place here too,
        // but the hold position replaces it further down, which matters for one from the list that
        // has no cell.
        PR::pivotX.set(c, p, (s16)(PIECE_PIVOT_X - SobiGridArea::CELL * P::column.get(c, r)));
        PR::pivotY.set(c, p, (s16)(PIECE_PIVOT_Y - SobiGridArea::CELL * P::row.get(c, r)));
        PR::z.set(c, p, DEPTH);
        PR::priority.set(c, p, 156);
        if (k == held) {
            set_rgb(c, p + PR::rgba, (u8)b, (u8)b, (u8)b);
            float cs = call<float>(c, self, addr_of::cosf, W::phase.get(c, w));
            // Maps the cosine from -1..1 to an alpha of 128..255: 1 gives 255, -1 gives 128. The
            // held piece thus never fades below half.
            float a = fpu_add(fpu_mul(fpu_mul(fpu_add(cs, 1.0f), 0.5f), 127.0f), 128.0f);
            st<u8>(c, p + PR::rgba + 3, (u8)fpu_cvt_w(a));
        }
    }

    u32 hl = prim(SOBI_HIGHLIGHT_PRIM);
    if (!holding()) {
        bool add = x >= SobiButtons::ADD_LEFT && x <= SobiButtons::ADD_RIGHT && y >= SobiButtons::TOP &&
                   y <= SobiButtons::BOTTOM;
        bool aut = x >= SobiButtons::AUTO_LEFT && x <= SobiButtons::AUTO_RIGHT && y >= SobiButtons::TOP &&
                   y <= SobiButtons::BOTTOM;
        // The corners are changed only when a button is under the cursor; otherwise the old ones
        // stay, and the highlight is hidden just below.
        if (add || aut) {
            const float left = add ? 11.0f : 149.0f, right = add ? 143.0f : 243.0f;
            const float xs[4] = {left, right, right, left}, ys[4] = {73.0f, 73.0f, 134.0f, 134.0f};
            for (u32 v = 0; v < 4; v++) {
                B3D2DQuad::px.set(c, hl + 4 * v, xs[v]);
                B3D2DQuad::py.set(c, hl + 4 * v, ys[v]);
            }
        }
        if (!(add || aut) || !available) prim_show(c, hl, false);
    } else {
        u32 r = held_rec();
        u32 p = prim(P::prim.get(c, r));
        // A texture of -1 means that the picture has not been read yet, as with a piece just taken
        // from the list, so there is nothing to show.
        if (P::texture.get(c, r) == -1) prim_show(c, p, false);
        else {
            PR::pivotX.set(c, p, (s16)(CURSOR_HOME_X - W::hold_x.get(c, w)));
            PR::pivotY.set(c, p, (s16)(CURSOR_HOME_Y - W::hold_y.get(c, w)));
            // A held piece lies at 158 where the placed ones have 156; this has to come after the
            // loop that gave it the common value.
            PR::priority.set(c, p, 158);
            PR::z.set(c, p, DEPTH);
        }
        prim_show(c, hl, false);
    }
    fn(L.cursor_anim, (u32)SOBI_HIGHLIGHT_PRIM, L.at(c, L.sobi_highlight_colours), (u32)(s32)W::blink.get(c, w), (u32)b);
    // After the highlight's animation, and once on this path as on the loading path, since each
    // run halves the colours again.
    dim_buttons(available);
    masks_and_outline();

    // The outline's pulse: from black to its colours and back over 180 frames.
    s32 pulse = 0;
    // While dimmed or with the list open the count is held at 0, which makes the outline black,
    // and the pulse starts from there afterwards.
    if (W::dimmed.get(c, w) == 0 && !list_runs()) pulse = (W::pulse.get(c, w) + 1) % 180;
    W::pulse.set(c, w, (s16)pulse);
    // Rises to 90 and falls again: frame 45 and frame 135 both give 45, half strength, so a table
    // value of 200 becomes 100 before the window's brightness is applied.
    s32 t = pulse < 90 ? pulse : 180 - pulse;
    u32 table = L.at(c, L.sobi_outline_colours), o = prim(SOBI_OUTLINE_PRIM);
    // The colour table runs round the outline the other way from the corners, so all but the first
    // and third are exchanged.
    const u32 from[4] = {0, 3, 2, 1};
    for (u32 v = 0; v < 4; v++)
        for (u32 ch = 0; ch < 3; ch++)
            st<u8>(c, o + PR::rgba + 4 * v + ch, scale(ld<u8>(c, table + 4 * from[v] + ch) * t / 90, b));
}

// The whole task, entered at its start or at one of its labels.
void task_body(EeCtx* c, const SubMenuLayout& L, Entry entry) {
    Task t{c, L, L.at(c, L.SUBGAMEN_SobiSetUpWinTask), 0};
    // Only the start takes the task record from the argument. An entry at a label finds the frame
    // open and the work address already in s0.
    if (entry == E_TOP) {
        u32 task = arg(c, 0);
        open_frame(c);
        set_reg(c, R_S0, ::SYS_TaskRec::work.get(c, task));
    }
    t.w = reg(c, R_S0);
    const u32 w = t.w;
    // The label entries go past the slot check and the count, because s1 already holds the count
    // for this frame.
    switch (entry) {
    case E_TOP: break;
    case E_BUILD: goto build;
    case E_READ: goto read;
    case E_READ_WAIT: goto read_wait;
    case E_INPUT: goto input;
    case E_NEW_READ: goto new_read;
    case E_NEW_WAIT: goto new_wait;
    case E_LOCKED: goto locked;
    case E_LOCK_WAIT: goto lock_wait;
    case E_TAIL: goto tail;
    }
    // A new slot: the window is rebuilt and nothing of this one runs.
    if (W::req_slot.get(c, w) != W::slot.get(c, w)) {
        // The slot is taken over before the rebuild, so the two agree next frame and the rebuild
        // is not repeated.
        W::slot.set(c, w, W::req_slot.get(c, w));
        t.fn(L.SUBGAMEN_SobiSetUpWinHukugen);
        goto out;
    }
    // Kept in s1 and not in a local variable, because the code at a label may be entered on its
    // own and expects it there.
    set_reg(c, R_S1, (u32)t.fn(L.SUBGAMEN_SobiSetUpWinGetFreeSobiNum));
    {
        u8 state = W::state.get(c, w);
        // States above the last row have no work of their own and must not index the table; they
        // go straight to the drawing or the closing.
        if (state > SOBI_ST_LOCK_WAIT) goto tail;
        u32 to = jump_word(c, L.at(c, L.sobi_task_states), state);
        entry = state_entry(c, L, to);
        // The address is none of this body's labels, so control goes there with the frame still
        // open and s0 and s1 set. The frame must not be closed here, as the target takes it over.
        if (entry == E_TOP) return jump(c, to);
        switch (entry) {
        case E_BUILD: goto build;
        case E_READ: goto read;
        case E_READ_WAIT: goto read_wait;
        case E_INPUT: goto input;
        case E_NEW_READ: goto new_read;
        case E_NEW_WAIT: goto new_wait;
        case E_LOCKED: goto locked;
        case E_LOCK_WAIT: goto lock_wait;
        default: goto tail;
        }
    }
build:
    t.build();
    goto tail;
read:
    t.read();
    goto tail;
read_wait:
    t.read_wait();
    goto tail;
input:
    // The count may have gone down by the piece just placed; it goes back to s1, from where the
    // tail hands it to the drawing.
    set_reg(c, R_S1, (u32)t.input((s32)reg(c, R_S1)));
    goto tail;
new_read: {
    // For a single new piece the record is the held one, not the loading index, so the pictures
    // already there are not read again. A hand without a piece would give an index outside the
    // records, hence the stop.
    u32 k = W::held.get(c, w);
    if (k >= P::COUNT) sys_host_stop(c, "the equipment set-up window reads the picture of record " + std::to_string(k), {k});
    if (t.queue_read(k)) W::state.set(c, w, SOBI_ST_NEW_WAIT);
    goto tail;
}
new_wait: {
    u32 k = W::held.get(c, w);
    if (k >= P::COUNT) sys_host_stop(c, "the equipment set-up window waits for record " + std::to_string(k), {k});
    // The state goes to decided without touching the result, which keeps the value it had before
    // the read.
    if (t.read_done(k)) W::state.set(c, w, SOBI_ST_DECIDED);
    goto tail;
}
locked:
    t.locked();
    goto tail;
lock_wait:
    t.lock_wait();
    goto tail;
tail:
    // The state is tested after the work of the frame, so a close asked for at any point replaces
    // the drawing. The work is not used again after the reset.
    if (W::state.get(c, w) == SOBI_ST_CLOSE) t.fn(L.SUBGAMEN_SobiSetUpWinReset);
    else t.draw((s32)reg(c, R_S1));
out:
    // Reached by every path but the jump to a foreign label, and undoes the frame whichever entry
    // was used.
    close_frame(c);
}

}  // namespace

void SUBGAMEN_SobiSetUpWinTask_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_TOP); }
// This and the bodies below enter in the middle: they need the frame opened by the start, the work
// in s0 and, where the tail draws, the free count in s1.
void SUBGAMEN_SobiSetUpWinTask_88_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_BUILD); }
void SUBGAMEN_SobiSetUpWinTask_2f4_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_READ); }
void SUBGAMEN_SobiSetUpWinTask_3dc_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_READ_WAIT); }
void SUBGAMEN_SobiSetUpWinTask_4bc_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_INPUT); }
void SUBGAMEN_SobiSetUpWinTask_e24_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_NEW_READ); }
void SUBGAMEN_SobiSetUpWinTask_e8c_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_NEW_WAIT); }
void SUBGAMEN_SobiSetUpWinTask_f5c_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_LOCKED); }
void SUBGAMEN_SobiSetUpWinTask_fc8_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_LOCK_WAIT); }
void SUBGAMEN_SobiSetUpWinTask_1100_body(EeCtx* c, const SubMenuLayout& L) { task_body(c, L, E_TAIL); }

SUBMENU_REGISTER(sobi_setup_task, "the equipment set-up window's task and drawing", sobi_setup_task_funcs);
