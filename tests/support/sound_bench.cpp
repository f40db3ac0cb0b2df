/*
 * Joins three lists of functions bound to one bench layout and loads them, with that layout's
 * rows, as the sound image once the game bench is up.
 */
#include "support/sound_bench.h"

namespace {
SoundLayout bench = overlay_bench::bench_layout(sound_layout);
}

const SoundLayout& SoundBench::L = bench;

std::vector<FuncTabEntry> SoundBench::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(sound_test_funcs<bench>));
    add(dll_layout_entries(sound_play_funcs<bench>));
    add(dll_layout_entries(sound_screen_funcs<bench>));
    return t;
}

void SoundBench::SetUp() {
    GameBench::SetUp();
    size_t n = 0;
    // Sets n to the row count that load_overlay takes below.
    const Off* rows = overlay_bench::layout_rows(bench, n);
    load_overlay("sound", IMAGE, entries(), rows, n, &bench.base, &dll_sound_base);
}
