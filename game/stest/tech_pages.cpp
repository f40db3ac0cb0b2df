// The technique and charge-attack pages: the master list in a 12-row
// window with the learnt entries marked; marks are added and taken away up
// to the pilot's slot count and written back into the slots in ascending
// order. The two pages are one body over the table of their differences.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {
// Marks an empty slot. The slots are 16-bit, so the value fills a whole slot and lies far beyond
// either list.
constexpr u16 NONE = 0xFFFF;
constexpr u16 PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040,
              PAD_SQUARE = 0x0080;
constexpr s32 ROWS = 12;

// Holds pointers to members instead of addresses, so both tables are constants that don't depend
// on a layout object. run_page applies them to its own L and only then resolves each row to a
// guest address.
struct TechPage {
    const Off StestLayout::*self;
    const Off StestLayout::*mode, StestLayout::*marks, StestLayout::*count, StestLayout::*top, StestLayout::*row,
        StestLayout::*message;
    const Off StestLayout::*title, StestLayout::*fixed, StestLayout::*full, StestLayout::*cursor;
    const Off (StestLayout::*help)[5];
    u32 slots_off;   // the pilot record's slots
    u32 slots;       // their count: marking stops there
    u32 entries;     // the list length
    // Entry n is printed from names + name_bytes * n, so the text has to stand at the very start
    // of a master record.
    u32 names, name_bytes;  // the master records printed
    // Has to agree with the width given for the message row: u8 on the technique page, u32 on the
    // charge page.
    bool wide_message;  // the message flag is a word (else a byte)
    bool square_alone;  // Square is tested only when Triangle is not set
};
// 28 slots over 70 entries: the last window top is 70 - 12 = 58, and the mark array needs 70
// words.
constexpr TechPage tech_page{&StestLayout::STST_TechPage, &StestLayout::TechPageMode, &StestLayout::TechPageMarks,
                             &StestLayout::TechPageCount, &StestLayout::TechPageTop, &StestLayout::TechPageRow,
                             &StestLayout::TechPageMessage, &StestLayout::TechPageTitleFormat,
                             &StestLayout::TechPageFixedLine, &StestLayout::TechPageFull, &StestLayout::TechPageCursor,
                             &StestLayout::TechPageHelp, GlbPilotRec::techs.off, 28, 70, GlbTechRec::BASE,
                             GlbTechRec::SIZE, false, false};
// 14 slots over 49 entries: the last window top is 49 - 12 = 37, and the mark array needs 49
// words.
constexpr TechPage charge_page{&StestLayout::STST_ChargePage, &StestLayout::ChargePageMode,
                               &StestLayout::ChargePageMarks, &StestLayout::ChargePageCount,
                               &StestLayout::ChargePageTop, &StestLayout::ChargePageRow,
                               &StestLayout::ChargePageMessage, &StestLayout::ChargePageTitleFormat,
                               &StestLayout::ChargePageFixedLine, &StestLayout::ChargePageFull,
                               &StestLayout::ChargePageCursor, &StestLayout::ChargePageHelp,
                               GlbPilotRec::charges.off, 14, 49, GlbChargeRec::BASE, GlbChargeRec::SIZE, true, true};

// Passes no values after the text, so it suits fixed lines and names; the title, which takes two
// values, is printed directly in run_page.
void print_at(EeCtx* c, u32 self, float x, float y, u32 text) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, x, y);
    vcall(c, self, addr_of::FSF_Print, text);
}

// Mode 0 loads the marks from the slots and goes on into mode 1 in the same frame. Mode 1 handles
// the pad and draws. Mode 2, set by Circle, writes the slots in the next frame and closes. The
// slots themselves change only in mode 2.
void run_page(EeCtx* c, const StestLayout& L, const TechPage& P) {
    u32 self = L.at(c, L.*P.self);
    s8 ch = arg<s8>(c, 0);
    u32 mode_at = L.at(c, L.*P.mode), marks = L.at(c, L.*P.marks), count_at = L.at(c, L.*P.count),
        top_at = L.at(c, L.*P.top), row_at = L.at(c, L.*P.row), msg_at = L.at(c, L.*P.message);
    auto message = [&] { return P.wide_message ? ld<u32>(c, msg_at) : ld<u8>(c, msg_at); };
    auto set_message = [&](u32 v) { P.wide_message ? st<u32>(c, msg_at, v) : st<u8>(c, msg_at, (u8)v); };
    auto marked = [&](u32 n) { return ld<u32>(c, marks + 4 * n); };
    s32 mode = ld<s32>(c, mode_at);
    if (mode < 0 || mode > 2) return ret(c, 0);
    // A character past the pilot table has no record to edit: the page closes.
    if (!GlbPilotRec::has((u64)(s64)ch)) {
        st<s32>(c, mode_at, 0);
        return ret(c, 1);
    }
    u32 slots = GlbPilotRec::at((u32)ch) + P.slots_off;
    s32 last_top = (s32)P.entries - ROWS;
    if (mode == 0) {
        // A slot value past the list cannot be marked: it is left out (and
        // the write-back drops it).
        for (u32 n = 0; n < P.entries; n++) st<u32>(c, marks + 4 * n, 0);
        u8 count = 0;
        for (u32 k = 0; k < P.slots; k++) {
            u16 v = ld<u16>(c, slots + 2 * k);
            if (v == NONE || v >= P.entries) continue;
            st<u32>(c, marks + 4 * v, 1);
            count++;
        }
        st<u8>(c, count_at, count);
        st<s8>(c, row_at, 0);
        st<s32>(c, top_at, 0);
        // The local copy is set as well, so neither the write-back nor another load runs this
        // frame and the page is drawn at once.
        st<s32>(c, mode_at, mode = 1);
    }
    if (mode == 2) {
        // Clearing every slot first leaves the unused tail empty. Marks on 3, 17 and 40 give slots
        // 0-2 those numbers and the rest 0xFFFF.
        for (u32 k = 0; k < P.slots; k++) st<u16>(c, slots + 2 * k, NONE);
        u32 next = 0;
        for (u32 n = 0; n < P.entries && next < P.slots; n++)
            if (marked(n) == 1) st<u16>(c, slots + 2 * next++, (u16)n);
        st<s32>(c, mode_at, 0);
        return ret(c, 1);
    }
    u16 rep = SYS_PadRep.get(c), trg = SYS_PadTrg.get(c);
    s32 top = ld<s32>(c, top_at), row = ld<s8>(c, row_at);
    // Away from the list's start the cursor is held on row 1 and the window scrolls: top 5, row 1
    // becomes top 4, row 1. Row 0 is reached only at top 0, and wrapping from there also needs the
    // bit in the trigger word, so a repeat alone stops at the end.
    if (rep & PAD_UP) {
        row--;
        if (top < 1) {
            if (row < 0) {
                if (trg & PAD_UP) row = ROWS - 1, top = last_top;
                else row = 0, top = 0;
            }
        } else if (row < 1) {
            row = 1, top--;
        }
    } else if (rep & PAD_DOWN) {
        // The mirror case holds the cursor on row 10: top 0, row 10 becomes top 1, row 10, which
        // is entry 11. Row 11 is reached by stepping only at the last top.
        row++;
        if (top >= last_top) {
            if (row >= ROWS) {
                if (trg & PAD_DOWN) row = 0, top = 0;
                else row = ROWS - 1, top = last_top;
            }
        } else if (row >= ROWS - 1) {
            row = ROWS - 2, top++;
        }
    }
    if (trg & PAD_R1) {
        // The row is kept unless the window overshoots. With 70 entries, top 50 would become 62,
        // so it is cut to 58 and the cursor goes to row 11, entry 69.
        top += ROWS;
        if (top > last_top) top = last_top, row = ROWS - 1;
    } else if (trg & PAD_L1) {
        top -= ROWS;
        if (top < 0) top = 0, row = 0;
    }
    st<s32>(c, top_at, top);
    st<s8>(c, row_at, (s8)row);
    u32 under = (u32)(top + row);
    if (trg & PAD_TRIANGLE) {
        // The limit is tested before the mark, so with all slots taken Triangle raises the message
        // even on an entry already marked.
        if (ld<u8>(c, count_at) >= P.slots) {
            set_message(1);
        } else if (marked(under) == 0) {
            st<u32>(c, marks + 4 * under, 1);
            st<u8>(c, count_at, (u8)(ld<u8>(c, count_at) + 1));
        }
    }
    // On the technique page both buttons in one frame act in turn, so a fresh mark is taken off
    // again; on the charge page Triangle shuts Square out.
    if ((trg & PAD_SQUARE) && !(P.square_alone && (trg & PAD_TRIANGLE)) && marked(under) != 0) {
        st<u32>(c, marks + 4 * under, 0);
        st<u8>(c, count_at, (u8)(ld<u8>(c, count_at) - 1));
        set_message(0);
    }
    // Tested before Circle, so Cross wins when both are pressed. The edited marks are simply
    // dropped, as the next opening rebuilds them from the slots.
    if (trg & PAD_CROSS) {
        set_message(0);
        st<s32>(c, mode_at, 0);
        return ret(c, 1);
    }
    if (trg & PAD_CIRCLE) {
        set_message(0);
        st<s32>(c, mode_at, 2);
    }
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    s8 page = ld<s8>(c, L.at(c, L.StstPageByte));
    u32 page_name = ld<u32>(c, L.at(c, L.StstPageNames) + 4 * (u32)(s32)page);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 16.0f, 32.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.*P.title), page_name, GlbVrekRec::name.at(GlbVrekRec::at((u32)ch)));
    print_at(c, self, 16.0f, 54.0f, L.at(c, L.*P.fixed));
    stest_call(c, self, L, L.STST_PrintInit, 1u);
    if (message() == 1) print_at(c, self, 250.0f, 200.0f, L.at(c, L.*P.full));
    print_at(c, self, 16.0f, (float)(92 + 16 * row), L.at(c, L.*P.cursor));
    for (s32 k = 0; k < ROWS; k++) {
        u32 n = (u32)(top + k);
        // Marked entries lose the first colour component. The colour stays set between prints,
        // hence the reset to 255 after the loop, before the help lines.
        call(c, self, addr_of::FSF_SetFontColor, marked(n) ? 0u : 255u, 255u, 255u, 255u);
        print_at(c, self, 32.0f, (float)(92 + 16 * k), P.names + P.name_bytes * n);
    }
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    for (u32 k = 0; k < 5; k++) print_at(c, self, 32.0f, (float)(336 + 16 * k), L.at(c, (L.*P.help)[k]));
    ret(c, 0);
}
}  // namespace

// STST_TechPage(c), STST_ChargePage(c): one frame of the page for character
// c; 1 in the frame it closes, else 0.
void STST_TechPage_body(EeCtx* c, const StestLayout& L) { run_page(c, L, tech_page); }
void STST_ChargePage_body(EeCtx* c, const StestLayout& L) { run_page(c, L, charge_page); }

STEST_REGISTER(tech_pages, "the technique and charge-attack pages", tech_pages_funcs);
