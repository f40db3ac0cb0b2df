/*
 * Loads the title code as a synthetic overlay for each test, after the base game set-up. The
 * entries and the rows both come from one layout made from title_layout, so a body and the row
 * naming it share an offset.
 */
#include "support/game/title/title_fixture.h"

namespace {
TitleLayout fixture = overlay_fixture::fixture_layout(title_layout);
}

const TitleLayout& TitleFixture::L = fixture;

std::vector<FuncTabEntry> TitleFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(new_game_funcs<fixture>));
    add(dll_layout_entries(init_data_funcs<fixture>));
    add(dll_layout_entries(derived_values_funcs<fixture>));
    add(dll_layout_entries(hero_name_funcs<fixture>));
    add(dll_layout_entries(title_task_funcs<fixture>));
    add(dll_layout_entries(title_images_funcs<fixture>));
    add(dll_layout_entries(card_check_funcs<fixture>));
    add(dll_layout_entries(name_entry_funcs<fixture>));
    add(dll_layout_entries(load_task_funcs<fixture>));
    return t;
}

void TitleFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    // layout_rows also sets n, so it has to run before load_overlay is given the count.
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("title", IMAGE, entries(), rows, n, &fixture.base, &dll_title_base);
}
