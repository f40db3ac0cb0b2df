/*
 * Loads the end movie overlay for each test, its functions and rows drawn from one bench layout.
 */
#include "support/emov_bench.h"

namespace {
EmovLayout bench = overlay_bench::bench_layout(emov_layout);
}

const EmovLayout& EmovBench::L = bench;

std::vector<FuncTabEntry> EmovBench::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    // The layout is a template argument, fixing these functions to this object.
    add(dll_layout_entries(end_movie_funcs<bench>));
    return t;
}

void EmovBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    // Fills in n, which load_overlay needs next.
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("emov", IMAGE, entries(), rows, n, &bench.base, &dll_emov_base);
}
