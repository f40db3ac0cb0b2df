#include "support/haichi_bench.h"

#include "game/haichi/panels/toolkit_funcs.h"
#include "game/haichi/panels/card_funcs.h"
#include "game/haichi/panels/bodies_funcs.h"

namespace {
HaichiLayout numbered() {
    HaichiLayout l = overlay_bench::bench_layout(haichi_layout);
    // The tables too large for a fixture data row get regions of their own.
    l.haichitbl.off = HaichiBench::TABLE - overlay_bench::BASE;
    l.maptbl.off = HaichiBench::MAPTBL - overlay_bench::BASE;
    // The markers' vertex arrays: 1,536 segments in each marker array (256
    // markers), 3,069 in each triangle array, with a gap after each.
    const struct { Off* row; u32 at; } arrays[] = {
        {&l.markvtx1x, HaichiBench::MARKVTX}, {&l.markvtx1y, HaichiBench::MARKVTX + 0x4000},
        {&l.markvtx1z, HaichiBench::MARKVTX + 0x8000}, {&l.markvtx2x, HaichiBench::MARKVTX + 0xC000},
        {&l.markvtx2y, HaichiBench::MARKVTX + 0x10000}, {&l.markvtx2z, HaichiBench::MARKVTX + 0x14000},
        {&l.trivtxx, HaichiBench::TRIVTX}, {&l.trivtxy, HaichiBench::TRIVTX + 0x8000},
        {&l.trivtxz, HaichiBench::TRIVTX + 0x10000}};
    for (auto a : arrays) a.row->off = a.at - overlay_bench::BASE;
    l.markvtx1bytes.off = l.markvtx2bytes.off = HaichiBench::MARKVTX_BYTES;
    l.mcsavebuf.off = HaichiBench::CARDBUF - overlay_bench::BASE;
    return l;
}
HaichiLayout bench = numbered();
}

const HaichiLayout& HaichiBench::L = bench;

std::vector<FuncTabEntry> HaichiBench::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(editor_task_funcs<bench>));
    add(dll_layout_entries(lfilter_file_funcs<bench>));
    add(dll_layout_entries(lookups_funcs<bench>));
    add(dll_layout_entries(lfilter_view_funcs<bench>));
    add(dll_layout_entries(panel_prims_funcs<bench>));
    add(dll_layout_entries(panel_input_funcs<bench>));
    add(dll_layout_entries(card_funcs<bench>));
    add(dll_layout_entries(bodies_funcs<bench>));
    return t;
}

void HaichiBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("haichi", IMAGE, entries(), rows, n, &bench.base, &dll_haichi_base);
}
