/*
 * Builds two fake map images, "fmap" and "tmap", that run the message text engine on the same
 * offsets at different load bases. The offsets are computed once, before any test, and both
 * layouts are made from them; SetUp then creates and loads the modules, ties each layout to its
 * module's base, writes the engine data into both images and prepares a font and window 0 of the
 * first. The remaining helpers place windows and texts in guest memory for the tests.
 */
#include "support/game/fmap/messages/msf_fixture.h"

#include <cstring>

#include "game/main/fsf/fsf.h"

using W = MSF_MsgWnd;

// The fixture's offsets: the text engine's functions 0x100 on, its labels
// at their distances from them, the window records' functions at 0x5000 on,
// the setters at 0xA000 on (0x40 apart), the task at 0xA900, the frame and
// input steps at 0xAB00, the drawing at 0xAD00, the form layer at 0xAE00;
// the data after them.
static MsfRows fixture_offsets() {
    // The references below are views of o's row groups, so each assignment through them fills in
    // part of o itself. The offsets have to stay apart by hand: a row that grows past the next
    // offset would overwrite its neighbour.
    MsfRows o;
    MsfTextRows& t = o;
    for (auto [row, off] : {std::pair{&t.get_context, 0x100u}, {&t.find_text, 0x200u}, {&t.copy_letter, 0x300u},
                            {&t.measure_letter, 0x400u}, {&t.glyph_width, 0x500u}, {&t.is_break_char, 0x600u},
                            {&t.word_over, 0x1000u}, {&t.next_line, 0x700u}, {&t.layout, 0x2000u},
                            {&t.get_size_max, 0x800u}, {&t.get_letter_num, 0x3000u}, {&t.interpret, 0x4000u},
                            {&t.insert_text, 0x900u}, {&t.windows, 0x8000u}, {&t.wo_table, 0x9000u},
                            {&t.ly_table, 0x9100u}, {&t.gl_table, 0x9200u}, {&t.sb_break_var, 0x9300u},
                            {&t.db_break_var, 0x9304u}, {&t.as_to_sj, 0x9400u}, {&t.num_format, 0x9600u},
                            {&t.num_buffer, 0x9610u}, {&t.in_table, 0x9700u}, {&t.page_buffer, 0x9800u},
                            {&t.page_buffer_end, 0x9C00u}, {&t.close_seq, 0x9C10u}, {&t.key_word, 0x9C20u}})
        row->off = off;
    MsfWindowRows& w = o;
    size_t first = row_index(w, w.msf_init);
    // Numbers just the functions from msf_init up to task_word; the data rows from task_word on
    // get their own offsets next.
    w = number_rows(w, first, row_index(w, w.task_word) - first, 0x5000, 0x100);
    for (auto [row, off] : {std::pair{&w.task_word, 0x9D00u}, {&w.table_var, 0x9D10u}, {&w.def_str1, 0x9D20u},
                            {&w.def_str2, 0x9D30u}, {&w.def_str3, 0x9D40u}, {&w.frame_table0, 0x9E00u},
                            {&w.frame_table1, 0x9E40u}, {&w.frame_elems0, 0x9E80u}, {&w.frame_elems1, 0x9EC0u},
                            {&w.select_table0, 0x9F00u}, {&w.select_table1, 0x9F40u}, {&w.select_elems0, 0x9F80u},
                            {&w.select_elems1, 0x9FC0u}})
        row->off = off;
    MsfSettingsRows& s = o;
    // With 0x40 between them, 32 setters fit before def_trig at 0xA800.
    s = number_rows(s, 0, row_index(s, s.def_trig), 0xA000, 0x40);
    s.def_trig.off = 0xA800, s.def_color.off = 0xA840;
    MsfTaskRows& k = o;
    k = number_rows(k, 0, 3, 0xA900, 0x40);
    MsfFrameRows& f = o;
    f = number_rows(f, 0, 4, 0xAB00, 0x40);
    f.key_a.off = 0xAC40, f.key_b.off = 0xAC44, f.sound_var.off = 0xAC48;
    MsfDrawRows& d = o;
    d = number_rows(d, 0, 4, 0xAD00, 0x40);
    MsfFormRows& m = o;
    // Ten rows 0x20 apart end with the one at 0xAF20, below sprite_colors at 0xAF80 and the image
    // size of 0xB000 that SetUp asks for.
    m = number_rows(m, 0, 10, 0xAE00, 0x20);
    m.sprite_colors.off = 0xAF80;
    // Comes last because the labels are placed at distances from their functions, whose offsets
    // must be set by then.
    return place_labels(o);
}
const MsfRows MsfFixture::OFFS = fixture_offsets();

// Statics of one source file are initialised in the order they are defined, so OFFS must stay
// above these two layouts, which are built from it.
static MsfLayout fixture_a{{"fmap", nullptr}, MsfFixture::OFFS};
static MsfLayout fixture_b{{"tmap", nullptr}, MsfFixture::OFFS};

static std::vector<FuncTabEntry> image_entries(std::initializer_list<std::vector<FuncTabEntry>> parts) {
    std::vector<FuncTabEntry> e;
    for (const auto& p : parts) e.insert(e.end(), p.begin(), p.end());
    return e;
}
// The layout is a template argument, so each image gets its own set of function bodies tied to its
// own layout and base.
template <const MsfLayout& L>
std::vector<FuncTabEntry> msf_entries() {
    return image_entries({dll_layout_entries(msf_text_funcs<L>), dll_layout_entries(msf_window_funcs<L>),
                          dll_layout_entries(msf_settings_funcs<L>), dll_layout_entries(msf_task_funcs<L>),
                          dll_layout_entries(msf_frame_funcs<L>), dll_layout_entries(msf_draw_funcs<L>),
                          dll_layout_entries(msf_form_funcs<L>)});
}

const MsfLayout& MsfFixture::L() const { return fixture_a; }

// Writes into a fixture image's memory at its load base.
namespace {
struct FixtureSink : WinDataSink {
    EeCtx* c;
    u32 base;
    FixtureSink(EeCtx* c, u32 base) : c(c), base(base) {}
    u32 at(const Off& row) override { return base + row.off; }
    void put8(u32 a, u8 v) override { wr8(c, a, v); }
    // The target comes from at and already includes the load base, so a label word holds a final
    // guest address: offset 0x1000 in the first image is stored as 0x601000.
    void address(u32 a, u32 target) override { wr32(c, a, target); }
};
}  // namespace

void MsfFixture::fill_image(u32 base) {
    FixtureSink d(c, base);
    msf_engine_data(d, OFFS);
    // Marks both window records as unnumbered; put_window later gives a window its number.
    for (u32 n = 0; n < 2; n++) W::no.set(c, base + OFFS.windows.off + n * W::SIZE, -1);
}

void MsfFixture::SetUp() {
    GameFixture::SetUp();
    image = &fake_module("fmap", 0xB000, msf_entries<fixture_a>());
    image2 = &fake_module("tmap", 0xB000, msf_entries<fixture_b>());
    // The layouts keep a pointer to the module's base field and not a copy of its value, so they
    // follow whatever the field holds.
    fixture_a.base = &image->base;
    fixture_b.base = &image2->base;
    load_module(*image, BASE);
    load_module(*image2, BASE2);
    fill_image(BASE);
    fill_image(BASE2);
    // The printer's font lookup: the one font entry for FONT_ID.
    fake(addr_of::FSF_GetCurrentImage, [](EeCtx* c) { ret(c, arg<u8>(c, 0) == FONT_ID ? FONT_ENTRY : 0u); });
    // The font is reached in two steps: the entry holds the font's address at +8, and the widths
    // are in the font itself.
    wr32(c, FONT_ENTRY + 8, FONT);
    wr16(c, FONT + 16, 10);  // single-byte glyph width
    wr16(c, FONT + 20, 20);  // double-byte glyph width
    put_window(wnd(0));
}

void MsfFixture::put_window(u32 w) {
    // The number comes from the window's place in the first image's array: wnd(0) gives 0 and
    // wnd(1) gives 1. The mask keeps it to 0 or 1 for any other address.
    W::no.set(c, w, (s32)((w - BASE - OFFS.windows.off) / W::SIZE) & 1);
    W::lines.set(c, w, 3);
    W::glyphH.set(c, w, 16);
    W::glyphWAS.set(c, w, 8);
    W::lineSpace.set(c, w, 4);
    W::areaW.set(c, w, 200);
    W::fontId.set(c, w, FONT_ID);
    W::spaceAS.set(c, w, 6);
    W::spaceSJ.set(c, w, 12);
    W::tabStop.set(c, w, 4);
    MSF_MsgCursorSlot::kind.set(c, w + W::edCur, -1);
    W::msgNo.set(c, w, -1);
    put_text(w + W::spkColor, SPK_COLOR);
    put_text(w + W::choiceColor, CHOICE_COLOR);
}

// Returns the address it wrote to, so the call can stand directly as an argument.
u32 MsfFixture::put_bytes(std::initializer_list<u8> b, u32 at) {
    put(at, b);
    return at;
}

u32 MsfFixture::put_str(const std::string& s, u32 at) {
    // Writes the characters of s and adds no ending zero. The length comes from the string object,
    // so zero bytes inside s are written too.
    for (size_t i = 0; i < s.size(); i++) wr8(c, at + (u32)i, (u8)s[i]);
    return at;
}
