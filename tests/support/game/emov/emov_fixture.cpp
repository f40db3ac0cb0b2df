/*
 * Runs the emov bodies over a fixture copy of the layout: the entries are instantiated on that
 * copy and SetUp loads the image from its rows, so L and the code share offsets.
 */
#include "support/game/emov/emov_fixture.h"

namespace {
EmovLayout fixture = overlay_fixture::fixture_layout(emov_layout);
}

const EmovLayout& EmovFixture::L = fixture;

std::vector<FuncTabEntry> EmovFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(end_movie_funcs<fixture>));
    return t;
}

void EmovFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("emov", IMAGE, entries(), rows, n, &fixture.base, &dll_emov_base);
}
