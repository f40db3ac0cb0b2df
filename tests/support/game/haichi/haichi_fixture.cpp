/*
 * Lays out a synthetic image and loads it as an overlay for each test. One layout object, numbered
 * once at program start, supplies both the function entries and the rows passed to the loader, so
 * guest calls and test lookups agree on every offset. Large tables and vertex arrays are placed at
 * fixed addresses, converted to offsets from the image's base.
 */
#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/toolkit_funcs.h"
#include "game/haichi/panels/card_funcs.h"
#include "game/haichi/panels/bodies_funcs.h"

namespace {
// Starts from the generic fixture numbering, then overrides the rows that need more room.
HaichiLayout numbered() {
    HaichiLayout l = overlay_fixture::fixture_layout(haichi_layout);
    // The tables too large for a fixture data row get regions of their own.
    l.haichitbl.off = HaichiFixture::TABLE - overlay_fixture::BASE;
    l.maptbl.off = HaichiFixture::MAPTBL - overlay_fixture::BASE;
    // The markers' vertex arrays: 1,536 segments in each marker array (256
    // markers), 3,069 in each triangle array, with a gap after each.
    const struct { Off* row; u32 at; } arrays[] = {
        {&l.markvtx1x, HaichiFixture::MARKVTX}, {&l.markvtx1y, HaichiFixture::MARKVTX + 0x4000},
        {&l.markvtx1z, HaichiFixture::MARKVTX + 0x8000}, {&l.markvtx2x, HaichiFixture::MARKVTX + 0xC000},
        {&l.markvtx2y, HaichiFixture::MARKVTX + 0x10000}, {&l.markvtx2z, HaichiFixture::MARKVTX + 0x14000},
        {&l.trivtxx, HaichiFixture::TRIVTX}, {&l.trivtxy, HaichiFixture::TRIVTX + 0x8000},
        {&l.trivtxz, HaichiFixture::TRIVTX + 0x10000}};
    for (auto a : arrays) a.row->off = a.at - overlay_fixture::BASE;
    // A size, not a place, so no base is subtracted: 0x3000 bytes is 1,536 segments of 8 bytes,
    // inside the 0x4000 spacing.
    l.markvtx1bytes.off = l.markvtx2bytes.off = HaichiFixture::MARKVTX_BYTES;
    l.mcsavebuf.off = HaichiFixture::CARDBUF - overlay_fixture::BASE;
    return l;
}
// The function tables take this object itself as a template argument, so it needs static storage.
HaichiLayout fixture = numbered();
}

const HaichiLayout& HaichiFixture::L = fixture;

std::vector<FuncTabEntry> HaichiFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(editor_task_funcs<fixture>));
    add(dll_layout_entries(lfilter_file_funcs<fixture>));
    add(dll_layout_entries(lookups_funcs<fixture>));
    add(dll_layout_entries(lfilter_view_funcs<fixture>));
    add(dll_layout_entries(panel_prims_funcs<fixture>));
    add(dll_layout_entries(panel_input_funcs<fixture>));
    add(dll_layout_entries(card_funcs<fixture>));
    add(dll_layout_entries(bodies_funcs<fixture>));
    return t;
}

// The base SetUp comes first because it resets guest memory, the function table and the registered
// modules, which the load then builds on.
void HaichiFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("haichi", IMAGE, entries(), rows, n, &fixture.base, &dll_haichi_base);
}
