/*
 * Loads the staff image from a bench layout and the staff roll's function list, after the game
 * bench has been set up.
 */
#include "support/staff_bench.h"

namespace {
StaffLayout bench = overlay_bench::bench_layout(staff_layout);
}

// Refers to the object the function list is bound to, so tests and code share one layout.
const StaffLayout& StaffBench::L = bench;

std::vector<FuncTabEntry> StaffBench::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(staff_roll_funcs<bench>));
    return t;
}

void StaffBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("staff", IMAGE, entries(), rows, n, &bench.base, &dll_staff_base);
}
