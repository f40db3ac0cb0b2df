/*
 * Gives the image's tests a copy of its layout with bench offsets, joins the entries of four
 * function groups into one table, and loads them as a single overlay once the base bench is up.
 */
#include "support/haichi_bench.h"

namespace {
HaichiLayout numbered() {
    HaichiLayout l = overlay_bench::bench_layout(haichi_layout);
    // The tables too large for a fixture data row get regions of their own.
    l.haichitbl.off = HaichiBench::TABLE - overlay_bench::BASE;
    // An absolute address, so BASE comes off to leave an offset.
    l.maptbl.off = HaichiBench::MAPTBL - overlay_bench::BASE;
    return l;
}
HaichiLayout bench = numbered();
}

// A reference, not a copy: later changes to bench show through L.
const HaichiLayout& HaichiBench::L = bench;

std::vector<FuncTabEntry> HaichiBench::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(editor_task_funcs<bench>));
    add(dll_layout_entries(lfilter_file_funcs<bench>));
    add(dll_layout_entries(lookups_funcs<bench>));
    add(dll_layout_entries(lfilter_view_funcs<bench>));
    return t;
}

void HaichiBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("haichi", IMAGE, entries(), rows, n, &bench.base, &dll_haichi_base);
}
