/*
 * Loads the title image with the code for new games, name entry, card checks and loading. The
 * function lists are bound to the bench layout, and SetUp passes them on with the rows of that
 * same layout.
 */
#include "support/title_bench.h"

namespace {
TitleLayout bench = overlay_bench::bench_layout(title_layout);
}

const TitleLayout& TitleBench::L = bench;

std::vector<FuncTabEntry> TitleBench::entries() {
    std::vector<FuncTabEntry> t;
    // Copies the entries into t, so the lists returned by the calls below can be temporaries.
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(new_game_funcs<bench>));
    add(dll_layout_entries(init_data_funcs<bench>));
    add(dll_layout_entries(derived_values_funcs<bench>));
    add(dll_layout_entries(hero_name_funcs<bench>));
    add(dll_layout_entries(title_task_funcs<bench>));
    add(dll_layout_entries(title_images_funcs<bench>));
    add(dll_layout_entries(card_check_funcs<bench>));
    add(dll_layout_entries(name_entry_funcs<bench>));
    add(dll_layout_entries(load_task_funcs<bench>));
    return t;
}

void TitleBench::SetUp() {
    // Runs first, so the game bench is ready when the overlay is loaded into it.
    GameBench::SetUp();
    size_t n = 0;
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("title", IMAGE, entries(), rows, n, &bench.base, &dll_title_base);
}
