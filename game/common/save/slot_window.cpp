// The slot list window: the card's 16 save slots in a list of five rows
// that scrolls under a cursor bar, each row with its slot number and a
// marker text or the save's summary (level, pilot, unit, play time,
// location). Active it reads the pad; waiting, dimmed, it only draws.
#include <algorithm>
#include <array>

#include "game/common/save/card_draw.h"
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = SL_SlotWinWork;
using I = SL_WinNormalInfo;
using D = SL_SlotDirRecF;
using S = SL_SlotInfoF;
using P = B3D2DPrim;
using Q = B3D2DQuad;

// The open call leaves the window in SETUP; the task's first run builds the prims and moves to
// ACTIVE. SL_WaitSlotWindow and SL_ActiveSlotWindow switch between WAITING and ACTIVE from
// outside. END_REQUEST turns into ENDED on the next run, and only ENDED lets SL_SlotWindowIsEnd
// delete the task.
constexpr s32 SETUP = 0, ACTIVE = 1, WAITING = 2, END_REQUEST = 3, ENDED = 4;
constexpr s32 ROWS = 5, SLOTS = 16, TILES = 4;
// The ranges adjoin: five frame prims a row (1754 to 1778), a band a row, four tiles a row (1784
// to 1803), the cursor, a label a row and two digits a row. Closing and recolouring walk from one
// range's start to PRIM_LAST, so a moved or widened range must keep this order without gaps.
constexpr s32 PRIM_FRAMES = 1754, PRIM_BANDS = 1779, PRIM_TILES = 1784, PRIM_CURSOR = 1804, PRIM_LABELS = 1805,
              PRIM_DIGITS = 1810, PRIM_LAST = 1819;
constexpr s16 TEXTURE_DIGITS = 65, TEXTURE_LABEL = 66;
constexpr s32 BRIGHT_ACTIVE = 255, BRIGHT_WAITING = 128;
constexpr u16 PAD_CIRCLE = 0x20, PAD_CROSS = 0x40;
constexpr u32 SND_MOVE = 252, SND_CANCEL = 254;
// Both the stride of the place name tables and the most bytes copied from one entry.
constexpr u32 PLACE_NAME_BYTES = 24;
constexpr u16 FLAG_DIGITS = 0x8000;

u32 window_rec(EeCtx* c, const SaveLayout& L) { return ld<u32>(c, L.at(c, L.SL_SlotWindowTaskRec)); }
// Reads through the stored record without testing it, so callers need an open window: the record
// is zeroed when the window is closed or found ended.
u32 window_work(EeCtx* c, const SaveLayout& L) { return SYS_TaskRec::work.get(c, window_rec(c, L)); }
s32 slot_count(EeCtx* c, const SaveLayout& L) { return ld<u8>(c, L.at(c, L.SL_SlotCount)); }
u32 dir_rec(EeCtx* c, const SaveLayout& L, s32 i) { return L.at(c, L.SL_SlotDirRec) + D::SIZE * (u32)i; }
u32 slot_info(EeCtx* c, const SaveLayout& L, s32 i) { return L.at(c, L.SL_SlotInfo) + S::SIZE * (u32)i; }
u32 frame_info(EeCtx* c, const SaveLayout& L, s32 r) { return L.at(c, L.SL_SlotWinFrames) + I::SIZE * (u32)r; }

// The camera, mode, priority and layer bytes of a prim of this window.
void attrs(EeCtx* c, u32 p, u8 mode, u8 priority) {
    P::camera.set(c, p, 3);
    P::blend.set(c, p, mode);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, 3);
}
void grey(EeCtx* c, u32 p, u32 b) {
    // Only the three colour bytes are written; the prim's alpha keeps its value.
    for (u32 k = 0; k < 3; k++) st<u8>(c, p + P::rgba + k, (u8)b);
}
// A free quad's four vertex colours from a table, scaled by the brightness
// (alpha as the table has it).
void scaled_colors(EeCtx* c, u32 p, u32 table, u32 b) {
    // Every fourth byte is an alpha and is copied as it is. A colour byte of 200 at brightness 128
    // becomes 200 * 128 / 255 = 100.
    for (u32 k = 0; k < 16; k++) st<u8>(c, p + P::rgba + k, (u8)(k % 4 == 3 ? (u32)ld<u8>(c, table + k) : (u32)ld<u8>(c, table + k) * b / 255));
}
void cursor_lines(EeCtx* c, u32 p, s32 row) {
    // Rows are 64 lines apart and the bar is 44 high, so row 2 spans 210 to 254. Vertices 0 and 1
    // take the top, 2 and 3 the bottom.
    float top = (float)(82 + 64 * row), bottom = (float)(126 + 64 * row);
    for (u32 k = 0; k < 4; k++) Q::py.set(c, p, k, k < 2 ? top : bottom);
}

// Newest of the slots that hold a readable save, by the time stamp of its
// directory; slot 0 is the start whatever it holds, and a tie keeps the
// lower slot.
void SL_GetNewestSlot_body(EeCtx* c, const SaveLayout& L) {
    // Arrays compare element by element from the front, so the year decides first and the second
    // last. The fields must stay in this order for the comparison to mean "later".
    auto stamp = [&](s32 i) {
        u32 d = dir_rec(c, L, i);
        return std::array<u32, 6>{D::year.get(c, d), D::month.get(c, d),  D::day.get(c, d),
                                  D::hour.get(c, d), D::minute.get(c, d), D::second.get(c, d)};
    };
    s32 best = 0;
    for (s32 i = 1; i < SLOTS; i++) {
        if (D::slot.get(c, dir_rec(c, L, i)) == 0xFF || S::level.get(c, slot_info(c, L, i)) == S::DAMAGED) continue;
        if (stamp(i) > stamp(best)) best = i;
    }
    ret(c, best);
}

// Registers the task and places the cursor, but draws nothing; that waits for the task's SETUP
// run. The slot count, directory records and slot infos must be filled beforehand, because the
// start position is worked out from them here.
void SL_OpenSlotWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_OpenSlotWindow);
    s32 mode = arg<s32>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SL_SlotWindowTask), W::SIZE, 255);
    st<u32>(c, L.at(c, L.SL_SlotWindowTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::state.set(c, w, SETUP);
    W::reserved1.set(c, w, 0);
    W::reserved2.set(c, w, 0);
    // -1 means no answer yet, so a caller that polls before the first pad read sees neither a
    // choice nor a cancel.
    W::answer.set(c, w, -1);
    W::bright.set(c, w, BRIGHT_ACTIVE);
    W::mode.set(c, w, mode);

    // The cursor starts on the newest save; a save screen puts it on the
    // game's own save when the card still holds it (the last match wins).
    s32 n = slot_count(c, L);
    s32 slot = call<s32>(c, self, L.at(c, L.SL_GetNewestSlot));
    u8 ident = GLB_SaveIdent.get(c);
    // Mode 0 is the load screen, which stays on the newest save. An identity starting with 0xFF
    // matches no save, so the search is skipped.
    if (mode != 0 && ident != 0xFF)
        for (s32 i = 0; i < SLOTS; i++) {
            if (D::slot.get(c, dir_rec(c, L, i)) != ident) continue;
            bool same = true;
            // The slot number alone is not enough: the six clock bytes must agree as well, so a
            // different save now lying in the same slot is not taken for the game's own.
            for (u32 k = 0; k < 6; k++) same = same && ld<u8>(c, slot_info(c, L, i) + S::clock + k) == GLB_SaveIdent.get(c, 1 + k);
            if (same) slot = i;
        }
    // The cursor rests on row 3 whenever a slot follows it.
    s32 top = 0, row = slot;
    // In each case top + row equals the slot. With 16 slots, slot 7 gives top 4, row 3, while slot
    // 15 has nothing after it and gives top 11, row 4.
    if (slot >= 5) {
        top = slot - 4, row = 4;
        if (slot + 1 < n) top = slot - 3, row = 3;
    } else if (slot == 4 && n > 5) {
        // Slot 4 would fit on the last row unscrolled, but with more than five slots the list
        // moves up one so that slot 5 shows below the cursor. With exactly five it stays at top 0,
        // row 4.
        top = 1, row = 3;
    }
    W::top.set(c, w, top);
    W::row.set(c, w, row);
}

// Takes the window down at once from whatever state it is in, without passing through END_REQUEST.
// The frames go through their own end routine; the other prims are unlinked here by number.
void SL_CloseSlotWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_CloseSlotWindow);
    u32 end = L.call_target(c, L.SL_Slot_WIN_NormalDrawEnd_jal);
    // All five frames are ended, however few slots there are, because set_up initialises all five.
    for (s32 r = 0; r < ROWS; r++) call(c, self, end, frame_info(c, L, r));
    for (s32 n = PRIM_BANDS; n <= PRIM_LAST; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    call(c, self, addr_of::SYS_DelTask, window_rec(c, L));
    st<u32>(c, L.at(c, L.SL_SlotWindowTaskRec), 0);
}

// Answering 1 also deletes the task and clears the record, so a caller must stop asking after the
// first 1: the next call would read through a zero record.
void SL_SlotWindowIsEnd_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_SlotWindowIsEnd);
    u32 rec = window_rec(c, L);
    if (W::state.get(c, SYS_TaskRec::work.get(c, rec)) != ENDED) return ret(c, 0u);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.SL_SlotWindowTaskRec), 0);
    ret(c, 1u);
}

// -1 is no answer, 0 a slot chosen with cross, 1 left with circle. Only the ACTIVE state refreshes
// it, so a 0 stays readable while the window waits behind a question.
void SL_GetSlotWindowKey_body(EeCtx* c, const SaveLayout& L) { ret(c, W::answer.get(c, window_work(c, L))); }
void SL_GetSlotWindowNo_body(EeCtx* c, const SaveLayout& L) {
    u32 w = window_work(c, L);
    // The slot index counts from 0: top 4 with row 3 is slot 7, which the list shows as number 8.
    ret(c, W::top.get(c, w) + W::row.get(c, w));
}

// The frames, prims and colours drawn again from the window's brightness.
void recolour(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    // Prims keep the colours they were last given, so a change of brightness has to be pushed into
    // them here. The texts need nothing, since draw_rows prints them with the current brightness
    // on each run.
    u32 b = (u32)W::bright.get(c, w);
    u32 draw = L.call_target(c, L.SL_Slot_WIN_NormalDraw_jal);
    // Frames of rows without a slot were switched off by set_up and are left alone.
    for (s32 r = 0; r < std::min(slot_count(c, L), ROWS); r++) {
        I::bright.set(c, frame_info(c, L, r), (s32)b);
        call(c, self, draw, frame_info(c, L, r));
    }
    // The bands are nearly black: 255 / 51 gives the 5 that set_up starts them with, and the
    // waiting brightness gives 128 / 51 = 2.
    for (s32 r = 0; r < ROWS; r++) grey(c, sl_prim(c, self, PRIM_BANDS + r), b / 51);
    // The rows share one set of four tile colours, 16 bytes each. Prim t = 6 is tile 2 of row 1
    // and takes the entry at byte 32.
    for (s32 t = 0; t < ROWS * TILES; t++)
        scaled_colors(c, sl_prim(c, self, PRIM_TILES + t), L.at(c, L.SL_SlotTileColors) + 16 * (u32)(t % TILES), b);
    scaled_colors(c, sl_prim(c, self, PRIM_CURSOR), L.at(c, L.SL_SlotCursorColors), b);
    for (s32 n = PRIM_LABELS; n <= PRIM_LAST; n++) grey(c, sl_prim(c, self, n), b);
}

void SL_ActiveSlotWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 w = window_work(c, L);
    W::state.set(c, w, ACTIVE);
    // Clears the choice that led to the question; otherwise the caller would read the old 0 again
    // and reopen it.
    W::answer.set(c, w, -1);
    W::bright.set(c, w, BRIGHT_ACTIVE);
    recolour(c, L, L.at(c, L.SL_ActiveSlotWindow), w);
}
// Freezes the list behind a question: the task no longer reads the pad, so position and answer
// stay as they were until SL_ActiveSlotWindow.
void SL_WaitSlotWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 w = window_work(c, L);
    W::state.set(c, w, WAITING);
    W::bright.set(c, w, BRIGHT_WAITING);
    recolour(c, L, L.at(c, L.SL_WaitSlotWindow), w);
}

// Builds all five rows whatever the slot count, then switches off or shows rows by that count at
// the end. Later runs only move, recolour, show or hide these prims.
void set_up(EeCtx* c, const SaveLayout& L, u32 self, s32 row) {
    s32 n = slot_count(c, L);
    u32 init = L.call_target(c, L.SL_Slot_WIN_NormalDrawInit_jal), draw = L.call_target(c, L.SL_Slot_WIN_NormalDraw_jal);
    for (s32 r = 0; r < ROWS; r++) {
        u32 info = frame_info(c, L, r);
        I::kind.set(c, info, 3);
        // Each frame owns five consecutive prims, so row 2 starts at 1754 + 10 = 1764.
        I::first.set(c, info, PRIM_FRAMES + 5 * r);
        I::x.set(c, info, 24);
        I::y.set(c, info, 80 + 64 * r);
        I::w.set(c, info, 448);
        I::h.set(c, info, 48);
        I::bright.set(c, info, BRIGHT_ACTIVE);
        I::v28.set(c, info, 255);
        I::v32.set(c, info, 3);
        // Each row has its own block in both part tables, 72 and 30 bytes long, so the frames do
        // not share part data.
        I::flat.set(c, info, L.at(c, L.SL_SlotFlatParts) + 72 * (u32)r);
        I::grad.set(c, info, L.at(c, L.SL_SlotGradParts) + 30 * (u32)r);
        call(c, self, init, info);
        call(c, self, draw, info);
    }
    for (s32 r = 0; r < ROWS; r++) {
        u32 p = sl_prim(c, self, PRIM_BANDS + r);
        sl_rect(c, p, 0x0F80, 1, 1, 0, 88 + 64 * r, 512, 46, sl_rgba(5, 5, 5, 128));
        attrs(c, p, 1, 1);
        call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_BANDS + r);
    }
    for (s32 r = 0; r < ROWS; r++)
        for (s32 k = 0; k < TILES; k++) {
            u32 p = sl_prim(c, self, PRIM_TILES + TILES * r + k);
            u32 rect = L.at(c, L.SL_SlotTileRects) + 16 * (u32)k;
            sl_quad(c, p, 0x4F84, 1, 2, L.at(c, L.SL_SlotTileColors) + 16 * (u32)k);
            attrs(c, p, 1, 2);
            float x = ld<float>(c, rect), y = fpu_add((float)(74 + 64 * r), ld<float>(c, rect + 4));
            sl_quad_box(c, p, x, fpu_add(x, ld<float>(c, rect + 8)), y, fpu_add(y, ld<float>(c, rect + 12)));
            call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_TILES + TILES * r + k);
        }
    u32 p = sl_prim(c, self, PRIM_CURSOR);
    sl_quad(c, p, 0x4F85, 2, 10, L.at(c, L.SL_SlotCursorColors));
    attrs(c, p, 2, 10);
    // The box gets its left and right edges only; its height is zero until cursor_lines sets the
    // lines for the row.
    sl_quad_box(c, p, 26.0f, 470.0f, 0.0f, 0.0f);
    cursor_lines(c, p, row);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_CURSOR);
    for (s32 r = 0; r < ROWS; r++) {
        p = sl_prim(c, self, PRIM_LABELS + r);
        sl_rect(c, p, 0x0F80, 1, 5, 69, 84 + 64 * r, 20, 17, sl_rgba(255, 255, 255, 255));
        attrs(c, p, 1, 5);
        P::texture.set(c, p, TEXTURE_LABEL);
        P::u.set(c, p, 0);
        P::v.set(c, p, 0);
        call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_LABELS + r);
    }
    for (s32 d = 0; d < 2 * ROWS; d++) {
        p = sl_prim(c, self, PRIM_DIGITS + d);
        // Even prims are the tens at x 89, odd ones the units at x 99, and d / 2 is the row: d = 7
        // is the units digit of row 3, at y 276.
        sl_rect(c, p, 0x0F80, 1, 5, d % 2 ? 99 : 89, 84 + 64 * (d / 2), 10, 17, sl_rgba(255, 255, 255, 255));
        attrs(c, p, 1, 5);
        P::texture.set(c, p, TEXTURE_DIGITS);
        call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_DIGITS + d);
    }
    u32 onoff = L.call_target(c, L.SL_Slot_WIN_NormalDispON_OFF_jal);
    // With three slots, frames 3 and 4 are switched off and only bands and tiles 0 to 2 are shown.
    // Labels and digits are left to draw_rows, which decides by what each slot holds.
    for (s32 r = std::max(n, 0); r < ROWS; r++) call(c, self, onoff, frame_info(c, L, r), 0);
    for (s32 r = 0; r < std::min(n, ROWS); r++) {
        sl_show(c, sl_prim(c, self, PRIM_BANDS + r), true);
        for (s32 k = 0; k < TILES; k++) sl_show(c, sl_prim(c, self, PRIM_TILES + TILES * r + k), true);
    }
}

// The cursor moves on the repeat word and stops at the list's ends; only a
// fresh press (the trigger word) jumps it to the other end.
void pad_input(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    // Works on local copies of top and row, which may step out of range for a moment; the branches
    // bring them back before they are stored.
    s32 n = slot_count(c, L), top = W::top.get(c, w), row = W::row.get(c, w);
    u16 rep = SYS_PadRep.get(c), trg = SYS_PadTrg.get(c);
    bool sound = false;
    if (rep & PAD_UP) {
        row--;
        if (top > 0) {
            // While slots remain hidden above, the cursor stops at row 1 and the list scrolls
            // instead: top 4, row 1 becomes top 3, row 1. Row 0 is reached only once top is 0.
            if (row <= 0) row = 1, top--;
            sound = true;
        } else if (row >= 0) {
            sound = true;
        } else if (trg & PAD_UP) {
            // Jumps to the last slot: with 16 slots row 4 and top 11, with three slots row 2 and
            // top still 0.
            if (n >= ROWS) row = ROWS - 1, top = n - ROWS;
            else row = n - 1;
            // With a single slot the jump lands where it began, so no move sound is played.
            sound = row != 0;
        } else {
            // A held button only undoes the step above the first slot, silently.
            row = 0, top = 0;
        }
    } else if (rep & PAD_DOWN) {
        row++;
        if (top < n - ROWS) {
            // The mirror of moving up: the cursor stops at row 3 while slots remain below, so the
            // next slot stays in view. Row 4 is reached only when top is n - 5.
            if (row >= ROWS - 1) row = ROWS - 2, top++;
            sound = true;
        } else if (row >= ROWS) {
            if (trg & PAD_DOWN) row = 0, top = 0, sound = true;
            else row = ROWS - 1, top = n - ROWS;
        } else if (row >= n) {
            // Reached only by lists shorter than five rows, where the end is the last slot and not
            // the last row; top is 0 here.
            if (trg & PAD_DOWN) row = 0, top = 0, sound = n != 1;
            else row = n - 1;
        } else {
            sound = true;
        }
    }
    if (sound) call(c, self, addr_of::SNDDRV_StartSound, SND_MOVE);
    W::top.set(c, w, top);
    W::row.set(c, w, row);
    // Circle is tested first and wins if both buttons are pressed. Cross makes no sound here; the
    // save task plays the decision sound when it takes the answer. The answer is rewritten on each
    // active run, so a press does not linger while the list stays active.
    if (trg & PAD_CIRCLE) {
        W::answer.set(c, w, 1);
        call(c, self, addr_of::SNDDRV_StartSound, SND_CANCEL);
    } else {
        W::answer.set(c, w, (trg & PAD_CROSS) ? 0 : -1);
    }
}

// A text of the window: font, the full display area, priority 5, the colour
// and the place; then the print (a format with up to two numbers).
void text_at(EeCtx* c, u32 self, u32 font, u32 rgb, s32 x, s32 y) {
    // The alpha is forced to full here, so callers pass colours with the top byte zero.
    sl_text_state(c, self, font, 0, 0, 512, 448, 5, rgb | 0xFF000000u);
    sl_focus(c, self, (float)x, (float)y);
}
// 128 gives 0x808080. The brightness must not exceed 255, or it would spill into the next colour
// byte.
u32 grey_rgb(u32 b) { return b | b << 8 | b << 16; }
// Prints a name of at most `max` bytes through `format`: the header's name
// fields need not end in a terminator, so a copy that does is printed.
void print_name(EeCtx* c, u32 self, u32 format, u32 name, u32 max) {
    // The extra byte holds the terminator when the name fills all `max` bytes.
    GuestFrame f(c, max + 1);
    u32 buf = f.addr(0), k = 0;
    for (; k < max && ld<u8>(c, name + k) != 0; k++) st<u8>(c, buf + k, ld<u8>(c, name + k));
    st<u8>(c, buf + k, 0);
    vcall(c, self, addr_of::FSF_Print, format, buf);
}
// A level digit's cell of the digit texture: six cells a line.
void digit_cell(EeCtx* c, u32 p, u32 d) {
    // Cells are 10 wide and the second line starts at 17: digit 8 is the third cell of that line,
    // u 20, v 17.
    P::u.set(c, p, (u16)(d % 6 * 10));
    P::v.set(c, p, d >= 6 ? 17 : 0);
    sl_show(c, p, true);
}

void draw_save(EeCtx* c, const SaveLayout& L, u32 self, u32 info, s32 r, u32 b) {
    u32 v = S::level.get(c, info);
    s32 y0 = 84 + 64 * r, y1 = 109 + 64 * r;
    sl_show(c, sl_prim(c, self, PRIM_LABELS + r), true);
    // draw_rows has just hidden both digits, so a level below 10 simply leaves the tens hidden and
    // shows no leading zero.
    if (v / 10 != 0) digit_cell(c, sl_prim(c, self, PRIM_DIGITS + 2 * r), v / 10);
    digit_cell(c, sl_prim(c, self, PRIM_DIGITS + 2 * r + 1), v % 10);
    text_at(c, self, 0, grey_rgb(b), 120, y0);
    print_name(c, self, L.at(c, L.SL_SlotNameFormat), info + S::pilot, S::PILOT_BYTES);
    text_at(c, self, 1, grey_rgb(b), 121, y1);
    print_name(c, self, L.at(c, L.SL_SlotVrekFormat), info + S::vrek, S::VREK_BYTES);
    // The play time is green and dims with the window: at brightness 128 the colour is 4, 100, 51.
    text_at(c, self, 1, sl_rgba(9 * b / 255, 200 * b / 255, 102 * b / 255, 0), 378, y1);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_SlotPlayTimeFormat), (u32)S::hours.get(c, info),
          (u32)S::minutes.get(c, info));
    // The location's name; an index outside its table names nothing.
    u8 kind = S::place1.get(c, info);
    if (kind != 1 && kind != 2) return;
    const Off& table = kind == 1 ? L.SL_SlotPlaceNames1 : L.SL_SlotPlaceNames2;
    const Off& bytes = kind == 1 ? L.SL_SlotPlaceNames1_bytes : L.SL_SlotPlaceNames2_bytes;
    s32 index = S::place2.get(c, info);
    // The number of names comes from the layout's byte size of the table: 240 bytes would allow
    // indexes 0 to 9. The sign is tested first, because the cast would turn a negative index into
    // a huge one.
    if (index < 0 || (u64)index >= L.off(c, bytes) / PLACE_NAME_BYTES) return;
    text_at(c, self, 0, grey_rgb(b), 264, y0);
    print_name(c, self, L.at(c, L.SL_SlotNameFormat), L.at(c, table) + PLACE_NAME_BYTES * (u32)index, PLACE_NAME_BYTES);
}

void draw_rows(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    s32 n = slot_count(c, L), top = W::top.get(c, w);
    u32 b = (u32)W::bright.get(c, w);
    for (s32 r = 0; r < ROWS; r++) {
        // The prims belong to rows, not slots, so after a scroll they still show the previous
        // slot's label and level. They are hidden on each run and draw_save shows again what the
        // new slot needs.
        sl_show(c, sl_prim(c, self, PRIM_LABELS + r), false);
        sl_show(c, sl_prim(c, self, PRIM_DIGITS + 2 * r), false);
        sl_show(c, sl_prim(c, self, PRIM_DIGITS + 2 * r + 1), false);
        if (r >= n) break;
        s32 i = top + r, number = i + 1, y0 = 84 + 64 * r;
        // The tens text is printed without a number argument, which is enough for a list ending at
        // 16, where the only tens digit is 1. Slot index 15 prints that text and then 6.
        if (number / 10 != 0) {
            text_at(c, self, 0, grey_rgb(b), 27, y0);
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_SlotTensText));
        }
        text_at(c, self, 0, grey_rgb(b), 47, y0);
        // The flag is on for this one digit only and must be off again before the names and
        // messages below are printed.
        call(c, self, addr_of::FSF_FlagOn, (u32)FLAG_DIGITS);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_SlotDigitFormat), number % 10);
        call(c, self, addr_of::FSF_FlagOff, (u32)FLAG_DIGITS);
        // The list trusts the slot count the screens give it (16).
        u32 info = slot_info(c, L, i);
        u8 v = S::level.get(c, info);
        if (v == S::DAMAGED) {
            text_at(c, self, 0, grey_rgb(b), 196, 96 + 64 * r);
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_SlotDamagedText));
        } else if (v == S::NO_SAVE) {
            // An empty slot is of no use for loading, so the load screen prints its own text at
            // half brightness, 127 when active. When saving it is a valid choice and keeps the
            // full brightness.
            bool load = W::mode.get(c, w) == 0;
            text_at(c, self, 0, grey_rgb(load ? b / 2 : b), 196, 96 + 64 * r);
            vcall(c, self, addr_of::FSF_Print, L.at(c, load ? L.SL_SlotEmptyLoadText : L.SL_SlotEmptySaveText));
        } else {
            draw_save(c, L, self, info, r, b);
        }
    }
}

void SL_SlotWindowTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_SlotWindowTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    switch (W::state.get(c, w)) {
    case SETUP:
        // This run prints no texts and reads no pad; both start with the next run.
        set_up(c, L, self, W::row.get(c, w));
        W::state.set(c, w, ACTIVE);
        return;
    case ACTIVE:
        pad_input(c, L, self, w);
        draw_rows(c, L, self, w);
        // Done after pad_input, which may just have changed the row. WAITING needs no such step,
        // as the row cannot change there.
        cursor_lines(c, sl_prim(c, self, PRIM_CURSOR), W::row.get(c, w));
        return;
    case WAITING:
        draw_rows(c, L, self, w);
        return;
    case END_REQUEST:
        W::state.set(c, w, ENDED);
        return;
    default:
        return;
    }
}

// One table is made for each layout it is instantiated with, pairing that layout's offset of a
// function with the body above.
template <const SaveLayout& L>
constexpr LayoutFunc slot_window_funcs[] = {
    {&L.SL_OpenSlotWindow, SIZE_UNKNOWN, layout_entry<L, SL_OpenSlotWindow_body>},
    {&L.SL_CloseSlotWindow, SIZE_UNKNOWN, layout_entry<L, SL_CloseSlotWindow_body>},
    {&L.SL_SlotWindowIsEnd, SIZE_UNKNOWN, layout_entry<L, SL_SlotWindowIsEnd_body>},
    {&L.SL_GetSlotWindowKey, SIZE_UNKNOWN, layout_entry<L, SL_GetSlotWindowKey_body>},
    {&L.SL_GetSlotWindowNo, SIZE_UNKNOWN, layout_entry<L, SL_GetSlotWindowNo_body>},
    {&L.SL_ActiveSlotWindow, SIZE_UNKNOWN, layout_entry<L, SL_ActiveSlotWindow_body>},
    {&L.SL_WaitSlotWindow, SIZE_UNKNOWN, layout_entry<L, SL_WaitSlotWindow_body>},
    {&L.SL_GetNewestSlot, SIZE_UNKNOWN, layout_entry<L, SL_GetNewestSlot_body>},
    {&L.SL_SlotWindowTask, SIZE_UNKNOWN, layout_entry<L, SL_SlotWindowTask_body>},
};
}  // namespace

SAVE_REGISTER(slot_window, "the slot list window", slot_window_funcs);
