/*
 * Runs the staff roll bodies in a synthetic overlay: one layout made from staff_layout supplies
 * the function entries, the rows and the base that load_overlay takes, so all three agree on
 * offsets.
 */
#include "support/game/staff/staff_fixture.h"

namespace {
StaffLayout fixture = overlay_fixture::fixture_layout(staff_layout);
}

const StaffLayout& StaffFixture::L = fixture;

std::vector<FuncTabEntry> StaffFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(staff_roll_funcs<fixture>));
    return t;
}

void StaffFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("staff", IMAGE, entries(), rows, n, &fixture.base, &dll_staff_base);
}
