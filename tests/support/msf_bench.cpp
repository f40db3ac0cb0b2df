/*
 * Builds two fake modules, fmap and tmap, that hold the same message functions at the same offsets
 * but load at different addresses. Each offset table feeds a pair of static layouts, one per
 * module, and image_entries joins a module's rows into one function table. SetUp creates the
 * modules, points the layouts at their bases, loads them, and then has fill_image write the jump
 * tables and text data the functions read. The layouts start with a null base, so they depend on
 * SetUp having run.
 */
#include "support/msf_bench.h"

#include <cstring>

#include "game/main/fsf/fsf.h"

using W = MSF_MsgWnd;

// Offsets from the image's base, not addresses. A value that is repeated in another table means
// the same place in the image: 0x9800 is here and in DOFFS, 0x8000 here and in WOFFS. Moving one
// means moving its twin.
const MsfTextOffsets MsfBench::OFFS{0x100,  0x200,  0x300,  0x400,  0x500,  0x600,  0x1000, 0x700,
                                    0x2000, 0x800,  0x3000, 0x4000, 0x900,  0xA00,  0x8000, 0x9000,
                                    0x9100, 0x9200, 0x9300, 0x9304, 0x9400, 0x9600, 0x9610, 0x9700,
                                    0x9800, 0x9C00, 0x9C10, 0x9C20};

const MsfWindowOffsets MsfBench::WOFFS{
    0x5000, 0x5100, 0x5200, 0x5300, 0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900, 0x100,
    0x5A00, 0x5B00, 0x5C00, 0x5D00, 0x5E00, 0x5F00, 0x9D00, 0x9D10, 0x8000, 0x9D20, 0x9D30,
    0x9D40, 0x9E00, 0x9E40, 0x9E80, 0x9EC0, 0x9F00, 0x9F40, 0x9F80, 0x9FC0};

// The two layouts of a pair differ only in module name and, after SetUp, in base; the null here is
// replaced there.
static MsfWindowLayout bench_wa = msf_window_layout("fmap", nullptr, MsfBench::WOFFS);
static MsfWindowLayout bench_wb = msf_window_layout("tmap", nullptr, MsfBench::WOFFS);
// Makes the BENCH_A_msf_window_rows that SetUp passes on. The settings, task, frame, draw and form
// rows come from templates that take the layout as argument instead.
MSF_WINDOW_ENTRIES(BENCH_A, bench_wa);
MSF_WINDOW_ENTRIES(BENCH_B, bench_wb);

// The setters at 0xA000 on, 0x40 apart; their data after them.
const MsfSettingsOffsets MsfBench::SOFFS{
    0xA000, 0xA040, 0xA080, 0xA0C0, 0xA100, 0xA140, 0xA180, 0xA1C0, 0xA200, 0xA240, 0xA280,
    0xA2C0, 0xA300, 0xA340, 0xA380, 0xA3C0, 0xA400, 0xA440, 0xA480, 0xA4C0, 0xA500, 0xA540,
    0xA580, 0xA5C0, 0xA600, 0xA640, 0x100,  0x5E00, 0xA800, 0xA840};
static MsfSettingsLayout bench_sa = msf_settings_layout("fmap", nullptr, MsfBench::SOFFS);
static MsfSettingsLayout bench_sb = msf_settings_layout("tmap", nullptr, MsfBench::SOFFS);

// The task's functions at 0xA900 on; the steps it calls after them; the
// text engine's reset row stays the text layout's (faked by default).
const MsfTaskOffsets MsfBench::TOFFS{0xA900, 0xA940, 0xA980, 0xAA00, 0x4000, 0xAA40,
                                     0xAA80, 0x200,  0x800,  0x5D00, 0x5E00, 0x9D10};
static MsfTaskLayout bench_ta = msf_task_layout("fmap", nullptr, MsfBench::TOFFS);
static MsfTaskLayout bench_tb = msf_task_layout("tmap", nullptr, MsfBench::TOFFS);

// The frame and input steps at 0xAB00 on (the task's calls to them go to
// the task layout's rows, faked by default); the steps they call after them.
const MsfFrameOffsets MsfBench::FOFFS{0xAB00, 0xAB40, 0xAB80, 0xABC0, 0x5500, 0x800, 0x2000,
                                      0x5D00, 0x5E00, 0xAC00, 0xAC40, 0xAC44, 0xAC48};
static MsfFrameLayout bench_fa = msf_frame_layout("fmap", nullptr, MsfBench::FOFFS);
static MsfFrameLayout bench_fb = msf_frame_layout("tmap", nullptr, MsfBench::FOFFS);

// The drawing at 0xAD00 on; it prints the interpreter's page buffer.
const MsfDrawOffsets MsfBench::DOFFS{0xAD00, 0xAD40, 0xAD80, 0xADC0, 0x2000, 0x5D00, 0x5E00, 0xAC00, 0x9800};
static MsfDrawLayout bench_da = msf_draw_layout("fmap", nullptr, MsfBench::DOFFS);
static MsfDrawLayout bench_db = msf_draw_layout("tmap", nullptr, MsfBench::DOFFS);

// The form layer at 0xAE00 on (the other layouts' calls to it go to their
// own rows, faked by default); the default sprite colours after it.
const MsfFormOffsets MsfBench::MOFFS{0xAE00, 0xAE20, 0xAE40, 0xAE60, 0xAE80, 0xAEA0,
                                     0xAEC0, 0xAEE0, 0xAF00, 0xAF20, 0xAF80};
static MsfFormLayout bench_ma = msf_form_layout("fmap", nullptr, MsfBench::MOFFS);
static MsfFormLayout bench_mb = msf_form_layout("tmap", nullptr, MsfBench::MOFFS);

// Joins the seven row arrays in parameter order. The building and inserting steps are interleaved,
// but each group is appended only after the one before it.
static std::vector<FuncTabEntry> image_entries(const LayoutFunc* text, const LayoutFunc* window,
                                               const LayoutFunc* settings, const LayoutFunc* task,
                                               const LayoutFunc* frame, const LayoutFunc* draw,
                                               const LayoutFunc* form) {
    // The arrays arrive as bare pointers, so the length has to come from the row count constant;
    // each array must have at least that many rows.
    std::vector<FuncTabEntry> e = dll_layout_entries(text, MSF_TEXT_ROW_COUNT);
    std::vector<FuncTabEntry> w = dll_layout_entries(window, MSF_WINDOW_ROW_COUNT);
    std::vector<FuncTabEntry> s = dll_layout_entries(settings, MSF_SETTINGS_ROW_COUNT);
    e.insert(e.end(), w.begin(), w.end());
    std::vector<FuncTabEntry> t = dll_layout_entries(task, MSF_TASK_ROW_COUNT);
    e.insert(e.end(), s.begin(), s.end());
    std::vector<FuncTabEntry> f = dll_layout_entries(frame, MSF_FRAME_ROW_COUNT);
    e.insert(e.end(), t.begin(), t.end());
    std::vector<FuncTabEntry> d = dll_layout_entries(draw, MSF_DRAW_ROW_COUNT);
    e.insert(e.end(), f.begin(), f.end());
    std::vector<FuncTabEntry> m = dll_layout_entries(form, MSF_FORM_ROW_COUNT);
    e.insert(e.end(), d.begin(), d.end());
    e.insert(e.end(), m.begin(), m.end());
    return e;
}

static MsfTextLayout bench_a = msf_text_layout("fmap", nullptr, MsfBench::OFFS);
static MsfTextLayout bench_b = msf_text_layout("tmap", nullptr, MsfBench::OFFS);
MSF_TEXT_ENTRIES(BENCH_A, bench_a);
MSF_TEXT_ENTRIES(BENCH_B, bench_b);

// Gives the fmap layout. The tmap one has the same offsets but its own base pointer, so an address
// worked out through this layout's base lies in the first image.
const MsfTextLayout& MsfBench::L() const { return bench_a; }

// Writes the data an image's functions read, for the image loaded at base. The tables hold
// absolute addresses, so each image needs its own call: a copy of the first image's tables would
// send the second into the first one's code.
void MsfBench::fill_image(u32 base) {
    using namespace msf_code;
    const MsfTextLayout& l = bench_a;
    // Adds the base passed in rather than the layout's own, since bench_a belongs to fmap while
    // this also fills tmap.
    auto lbl = [&](const Off& o) { return base + o.off; };
    // MSF_MsgWordOver and MSF_MsgLayout: codes 0xEA-0xFE.
    for (u32 b = 0xEA; b <= 0xFE; b++) {
        // Codes without a case below keep these defaults, so each slot of both tables holds a
        // valid label.
        u32 wo = lbl(l.wo_nothing), ly = lbl(l.ly_nothing);
        switch (b) {
        case OPEN: wo = lbl(l.wo_skip12), ly = lbl(l.ly_skip12); break;
        case CLOSE: wo = lbl(l.wo_skip5), ly = lbl(l.ly_skip5); break;
        case SPEED: case LETTER_FADE: case FADE_OUT: wo = lbl(l.wo_skip4), ly = lbl(l.ly_skip4); break;
        case INSERT: wo = lbl(l.wo_insert), ly = lbl(l.ly_insert); break;
        case WAIT: case SOUND: wo = lbl(l.wo_skip2), ly = lbl(l.ly_skip2); break;
        case ITEM: case LIP: wo = lbl(l.wo_skip1), ly = lbl(l.ly_skip1); break;
        // The word scan only skips the choice's operand byte, while the layout pass has a handler
        // of its own for it.
        case CHOICE: wo = lbl(l.wo_skip1), ly = lbl(l.ly_choice); break;
        case NEWLINE: wo = lbl(l.wo_result0), ly = lbl(l.ly_newline); break;
        // Word scanning ends the same way for a page as for a newline; only the layout label
        // differs.
        case PAGE: wo = lbl(l.wo_result0), ly = lbl(l.ly_newline_cols); break;
        // Only the layout label is set for the two name codes, so the word scan treats them as
        // nothing.
        case NAME: ly = lbl(l.ly_name); break;
        case NAME_END: ly = lbl(l.ly_name_off); break;
        default: break;
        }
        // Entries are 4 bytes and start at code 0xEA, so code 0xEC is entry 2 at byte 8, and the
        // last code, 0xFE, is entry 20 at byte 80.
        wr32(c, base + OFFS.wo_table + 4 * (b - 0xEA), wo);
        wr32(c, base + OFFS.ly_table + 4 * (b - 0xEA), ly);
    }
    // MSF_MsgGetLetterNum: codes 0xEA-0xFC.
    for (u32 b = 0xEA; b <= 0xFC; b++) {
        // The letter count has its own, shorter table: it stops at 0xFC, entry 18, so 0xFD and
        // 0xFE have no slot here.
        u32 gl = lbl(l.gl_nothing);
        switch (b) {
        case OPEN: gl = lbl(l.gl_skip12); break;
        case CLOSE: gl = lbl(l.gl_skip5); break;
        case SPEED: case LETTER_FADE: case FADE_OUT: gl = lbl(l.gl_skip4); break;
        case INSERT: gl = lbl(l.gl_insert); break;
        case WAIT: case SOUND: gl = lbl(l.gl_skip2); break;
        case ITEM: case LIP: case CHOICE: gl = lbl(l.gl_skip1); break;
        // A name's start and end go to separate labels, which turn the counting off and on again.
        case NAME: gl = lbl(l.gl_count_off); break;
        case NAME_END: gl = lbl(l.gl_count_on); break;
        default: break;
        }
        wr32(c, base + OFFS.gl_table + 4 * (b - 0xEA), gl);
    }
    // Break letters: the single-byte space and comma, the double-byte space.
    wr32(c, base + OFFS.sb_break_var, base + 0x9310);
    // The variable at sb_break_var holds a pointer to this list, not the list itself. The list
    // ends with a zero byte and lies in the gap that OFFS leaves between 0x9304 and 0x9400, as
    // does the double-byte one.
    put(base + 0x9310, {' ', ',', 0});
    wr32(c, base + OFFS.db_break_var, base + 0x9320);
    // Two-byte codes with the high byte first, 0x8140 and 0x8141, closed by a single zero byte.
    // The first equals entry 0 of the conversion table filled below.
    put(base + 0x9320, {0x81, 0x40, 0x81, 0x41, 0});
    // Double-byte codes of the single-byte letters: 0x8140 + index.
    for (u32 i = 0; i < 160; i++) wr16(c, base + OFFS.as_to_sj + 2 * i, (u16)(0x8140 + i));
    put_text(base + OFFS.num_format, "%d");
    // MSF_MsgInterpret: codes 0xE9-0xFF.
    for (u32 b = 0xE9; b <= 0xFF; b++) {
        // Holds the chosen row rather than its address, so the base is added once, after the
        // switch.
        const Off* o = &l.in_nothing;
        switch (b) {
        case END: o = &l.in_end; break;
        case NEWLINE: o = &l.in_newline; break;
        case PAGE: o = &l.in_page; break;
        case OPEN: o = &l.in_open; break;
        case CLOSE: o = &l.in_close; break;
        case SPEED: o = &l.in_speed; break;
        case SPEED_BACK: o = &l.in_speed_back; break;
        case WAIT: o = &l.in_wait; break;
        case ITEM: o = &l.in_item; break;
        case INSERT: o = &l.in_insert; break;
        case FADE_BACK: o = &l.in_fade_back; break;
        case CHOICE: o = &l.in_choice; break;
        case NAME: o = &l.in_name; break;
        case LETTER_FADE: o = &l.in_fade; break;
        case FADE_OUT: o = &l.in_fade_out; break;
        case FADE_CLEAR: o = &l.in_fade_clear; break;
        case SOUND: o = &l.in_sound; break;
        case SOUND_WAIT: o = &l.in_sound_wait; break;
        case LIP: o = &l.in_lip; break;
        default: break;
        }
        // This table starts one code earlier than the others: 0xEA is entry 1 here but entry 0
        // there. It has 23 entries, the last at byte 88 for 0xFF.
        wr32(c, base + OFFS.in_table + 4 * (b - 0xE9), lbl(*o));
    }
    put_text(base + OFFS.close_seq, CLOSE_SEQ);
    // Marks both window records of the image with number -1. SetUp calls put_window after the
    // fills, since a later fill would wipe the number it sets.
    for (u32 n = 0; n < 2; n++) W::no.set(c, base + OFFS.windows + n * W::SIZE, -1);
}

void MsfBench::SetUp() {
    GameBench::SetUp();
    // The offsets in all the tables stay below the 0xB000 given here; the highest is 0xAF80 in
    // MOFFS. A new row needs a free offset under that limit, or a larger number for both modules.
    image = &fake_module("fmap", 0xB000, image_entries(BENCH_A_msf_text_rows, BENCH_A_msf_window_rows,
                                                       MsfSettingsRows<bench_sa>::rows, MsfTaskRows<bench_ta>::rows,
                                                       MsfFrameRows<bench_fa>::rows, MsfDrawRows<bench_da>::rows,
                                                       MsfFormRows<bench_ma>::rows));
    image2 = &fake_module("tmap", 0xB000, image_entries(BENCH_B_msf_text_rows, BENCH_B_msf_window_rows,
                                                        MsfSettingsRows<bench_sb>::rows, MsfTaskRows<bench_tb>::rows,
                                                        MsfFrameRows<bench_fb>::rows, MsfDrawRows<bench_db>::rows,
                                                        MsfFormRows<bench_mb>::rows));
    // The layouts are static and outlive a test, while the modules are made anew by each SetUp, so
    // the pointers are set again every time. All seven layouts of an image must share one base, or
    // calls between groups would resolve against different images.
    bench_a.base = bench_wa.base = bench_sa.base = bench_ta.base = bench_fa.base = bench_da.base = bench_ma.base =
        &image->base;
    bench_b.base = bench_wb.base = bench_sb.base = bench_tb.base = bench_fb.base = bench_db.base = bench_mb.base =
        &image2->base;
    load_module(*image, BASE);
    load_module(*image2, BASE2);
    fill_image(BASE);
    fill_image(BASE2);
    // The printer's font lookup: the one font entry for FONT_ID.
    fake(FSF_GetCurrentImage_ADDR, [](EeCtx* c) { ret(c, arg<u8>(c, 0) == FONT_ID ? FONT_ENTRY : 0u); });
    // The fake lookup returns FONT_ENTRY for FONT_ID and 0 for other ids. The entry leads to the
    // font record through the pointer at +8, and the widths are stored in that record, not in the
    // entry.
    wr32(c, FONT_ENTRY + 8, FONT);
    wr16(c, FONT + 16, 10);  // single-byte glyph width
    wr16(c, FONT + 20, 20);  // double-byte glyph width
    put_window(wnd(0));
    // The page reset of the message start: logged only.
    fake(BASE + OFFS.reset_text);
}

// Gives a window record a small, known geometry and font, so that tests can work out expected
// positions by hand. It writes only the fields listed and leaves the rest of the record as it was.
void MsfBench::put_window(u32 w) {
    // The number is the record's index from the first image's window array: the record at BASE +
    // OFFS.windows gets 0 and the one W::SIZE further gets 1. The mask keeps the result to 0 or 1.
    W::no.set(c, w, (s32)((w - BASE - OFFS.windows) / W::SIZE) & 1);
    W::lines.set(c, w, 3);
    W::glyphH.set(c, w, 16);
    W::glyphWAS.set(c, w, 8);
    W::lineSpace.set(c, w, 4);
    W::areaW.set(c, w, 200);
    // Must be FONT_ID, the one id for which the fake lookup in SetUp finds a font.
    W::fontId.set(c, w, FONT_ID);
    W::spaceAS.set(c, w, 6);
    W::spaceSJ.set(c, w, 12);
    W::tabStop.set(c, w, 4);
    MSF_MsgCursorSlot::kind.set(c, w + W::edCur, -1);
    W::msgNo.set(c, w, -1);
    put_text(w + W::spkColor, SPK_COLOR);
    put_text(w + W::choiceColor, CHOICE_COLOR);
}

// Returns the address it wrote to, so the call can stand directly as a guest function's argument.
u32 MsfBench::put_bytes(std::initializer_list<u8> b, u32 at) {
    put(at, b);
    return at;
}

// Writes exactly s.size() bytes and adds no terminator, so a message that needs an end code must
// carry it in s. Zero bytes inside s are copied like others, and an empty string writes nothing.
u32 MsfBench::put_str(const std::string& s, u32 at) {
    for (size_t i = 0; i < s.size(); i++) wr8(c, at + (u32)i, (u8)s[i]);
    return at;
}
