/*
 * Loads the test mode's code as a synthetic overlay for each test. One layout object made from
 * stest_layout is the template argument of the function tables, the source of the rows and the
 * holder of the base given to load_overlay, and tests read it through L.
 */
#include "support/game/stest/stest_image_fixture.h"

namespace {
StestLayout fixture = overlay_fixture::fixture_layout(stest_layout);
}

const StestLayout& StestImageFixture::L = fixture;

std::vector<FuncTabEntry> StestImageFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    // Each table is instantiated over the fixture layout, not stest_layout, so its entries carry
    // the offsets that the rows passed in SetUp use.
    add(dll_layout_entries(test_task_funcs<fixture>));
    add(dll_layout_entries(test_menu_funcs<fixture>));
    add(dll_layout_entries(battle_load_funcs<fixture>));
    add(dll_layout_entries(vrek_param_funcs<fixture>));
    add(dll_layout_entries(camera_test_funcs<fixture>));
    add(dll_layout_entries(parts_page_funcs<fixture>));
    add(dll_layout_entries(sobi_page_funcs<fixture>));
    add(dll_layout_entries(teki_pages_funcs<fixture>));
    add(dll_layout_entries(tech_pages_funcs<fixture>));
    add(dll_layout_entries(select_lists_funcs<fixture>));
    add(dll_layout_entries(list_setup_funcs<fixture>));
    add(dll_layout_entries(ex_sobi_funcs<fixture>));
    add(dll_layout_entries(stage_option_pages_funcs<fixture>));
    add(dll_layout_entries(print_rows_funcs<fixture>));
    add(dll_layout_entries(party_fill_funcs<fixture>));
    return t;
}

void StestImageFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("stest", IMAGE, entries(), rows, n, &fixture.base, &dll_stest_base);
}
