/*
 * Assembles the battle test image from a bench layout. entries() gathers the function lists of the
 * test mode's tasks, pages and loaders, and SetUp passes them to load_overlay together with the
 * layout's rows.
 */
#include "support/stest_bench.h"

namespace {
// Lives at namespace scope because the function lists take it as a template argument, which a
// local object could not be.
StestLayout bench = overlay_bench::bench_layout(stest_layout);
}

const StestLayout& StestBench::L = bench;

std::vector<FuncTabEntry> StestBench::entries() {
    std::vector<FuncTabEntry> t;
    // Appends at the end, so the entries keep the order of the calls below. A list not added here
    // never reaches load_overlay.
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(test_task_funcs<bench>));
    add(dll_layout_entries(test_menu_funcs<bench>));
    add(dll_layout_entries(battle_load_funcs<bench>));
    add(dll_layout_entries(vrek_param_funcs<bench>));
    add(dll_layout_entries(camera_test_funcs<bench>));
    add(dll_layout_entries(parts_page_funcs<bench>));
    add(dll_layout_entries(sobi_page_funcs<bench>));
    add(dll_layout_entries(teki_pages_funcs<bench>));
    add(dll_layout_entries(tech_pages_funcs<bench>));
    add(dll_layout_entries(select_lists_funcs<bench>));
    add(dll_layout_entries(list_setup_funcs<bench>));
    add(dll_layout_entries(ex_sobi_funcs<bench>));
    add(dll_layout_entries(stage_option_pages_funcs<bench>));
    add(dll_layout_entries(print_rows_funcs<bench>));
    add(dll_layout_entries(party_fill_funcs<bench>));
    return t;
}

void StestBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("stest", IMAGE, entries(), rows, n, &bench.base, &dll_stest_base);
}
