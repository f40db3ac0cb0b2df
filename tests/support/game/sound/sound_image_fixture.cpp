/*
 * Loads a synthetic sound image for each test: SetUp() hands the loader the function tables
 * instantiated on the fixture layout, together with that layout's rows and base.
 */
#include "support/game/sound/sound_image_fixture.h"

namespace {
SoundLayout fixture = overlay_fixture::fixture_layout(sound_layout);
}

const SoundLayout& SoundImageFixture::L = fixture;

std::vector<FuncTabEntry> SoundImageFixture::entries() {
    std::vector<FuncTabEntry> t;
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    add(dll_layout_entries(sound_test_funcs<fixture>));
    add(dll_layout_entries(sound_play_funcs<fixture>));
    add(dll_layout_entries(sound_screen_funcs<fixture>));
    return t;
}

void SoundImageFixture::SetUp() {
    GameFixture::SetUp();
    size_t n = 0;
    // Sets n to the row count, so it must run before load_overlay().
    const Off* rows = overlay_fixture::layout_rows(fixture, n);
    load_overlay("sound", IMAGE, entries(), rows, n, &fixture.base, &dll_sound_base);
}
