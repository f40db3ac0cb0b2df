#include "support/game/tmap/town/town_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "runtime/ee/dll.h"
#include "game/fmap/map_states/map_state_records.h"

const TownLayout& TownFixture::T = tmap_town;
const TownLayout& TownFixture::B = bmap_town;
const MapStateLayout& TownFixture::TM = tmap_map_state;
const MapStateLayout& TownFixture::BM = bmap_map_state;

namespace {
// The global a pair row names: the text before " lui" or " low half",
// which follow the global's name at once ("MNMF_StateTable lui in
// MNMF_MapMenuTask"; a store through a low half, "... clearing low half",
// is not a pair's half).
bool pair_global(const char* name, std::string& global, bool* lui = nullptr) {
    std::string n = name;
    size_t sp = n.find(' ');
    if (sp == std::string::npos) return false;
    for (const char* half : {" lui", " low half"}) {
        size_t len = std::strlen(half);
        if (n.compare(sp, len, half) == 0 && (sp + len == n.size() || n[sp + len] == ' ')) {
            global = n.substr(0, sp);
            if (lui) *lui = half[1] == 'l' && half[2] == 'u';
            return true;
        }
    }
    return false;
}

u32 image_size(const char* module) {
    for (const DllModule& m : dll_modules)
        if (std::strcmp(m.name, module) == 0) return m.image_size;
    ADD_FAILURE() << "no module " << module;
    return 0;
}
}  // namespace

u32 TownFixture::base_of(const DllLayout& L) {
    if (&L == &tmap_map_state || &L == &tmap_town) return TMAP_BASE;
    if (&L == &bmap_map_state || &L == &bmap_town) return BMAP_BASE;
    return BASE;
}

void TownFixture::seed_image(MapStateLayout& L, TownLayout* W, u32 base, u32& next, u32 end) {
    // The map menu's and the town code's rows (the field-map image has no
    // town code: W is null): unknown ones get a stretch, and every pair's
    // halves carry their global's address.
    auto [menu, menu_n] = fixture_plain_rows(static_cast<MapMenuRows&>(L));
    const std::pair<Off*, size_t> no_rows{nullptr, 0};
    auto [town, town_n] = W ? fixture_plain_rows(static_cast<TownRows&>(*W)) : no_rows;
    // The map-menu task cell is MapStateFixture's.
    std::map<std::string, u32> addr{{"MNMF_MapMenuTaskRec", MAP_MENU_CELL}};
    auto claim = [&](u32 bytes) {
        u32 a = next;
        next += bytes;
        EXPECT_LE(next, end) << "the town fixture's globals of the " << L.module << " image outgrow their window";
        for (u32 k = 0; k < bytes; k += 4) wr32(c, a + k, 0);
        return a;
    };
    // A global the image reaches by no known half belongs to code the image
    // does not carry: its rows stay unknown there.
    std::set<std::string> reached;
    for (auto [rows, n] : {std::pair{menu, menu_n}, std::pair{town, town_n}})
        for (size_t i = 0; i < n; i++) {
            std::string g;
            if (rows[i].known() && pair_global(rows[i].name, g)) reached.insert(g);
        }
    auto windows = W ? fixture_plain_rows(static_cast<TownWindowRows&>(*W)) : no_rows;
    if (&L == &tmap_map_state) place_town_code(town, town_n);
    for (auto [rows, n] : {std::pair{menu, menu_n}, std::pair{town, town_n}}) {
        for (size_t i = 0; i < n; i++) {
            Off& o = rows[i];
            std::string g;
            bool lui = false;
            bool half = pair_global(o.name, g, &lui);
            if (!o.known()) {
                if (&L == &fmap_map_state) continue;  // MapStateFixture placed them
                if (half && !reached.count(g)) continue;
                if (windows.first <= &o && &o < windows.first + windows.second) {
                    // The windows' and the builder's data, in the town image
                    // alone: a zeroed stretch of WINDOW_ROW_BYTES each.
                    if (&L != &tmap_map_state) continue;
                    u32 a = next_window_data_;
                    next_window_data_ += WINDOW_ROW_BYTES;
                    EXPECT_LE(next_window_data_, WINDOW_DATA_END) << "the town windows' data outgrow their window";
                    for (u32 k = 0; k < WINDOW_ROW_BYTES; k += 4) wr32(c, a + k, 0);
                    o.off = a - base;
                    continue;
                }
                o.off = claim(0x100) - base;
            }
            if (!half) continue;
            if (!addr.count(g)) addr[g] = claim(GLOBAL_BYTES);
            u32 a = addr[g];
            if (lui)
                wr32(c, base + o.off, 0x3C020000u | ((a + 0x8000u) >> 16));
            else
                wr32(c, base + o.off, 0x24420000u | (a & 0xFFFFu));
        }
    }
    for (auto& [g, a] : addr) globals_[{base, g}] = a;
    // The town routines the map menu calls, at the town code's offsets.
    if (W) town_call_offsets(L, static_cast<const TownRows&>(*W));
}

void TownFixture::place_town_code(Off* rows, size_t n) {
    // The town code's function rows no image knows yet, registered in the
    // town image: each takes a stretch of the image past its farthest
    // label, and its labels their distances in it.
    std::set<std::string_view> code;
    std::map<std::string_view, u32> reach;
    for (const Off* o : dll_registry_rows(&tmap_registry))
        if (!o->known()) code.insert(o->name);
    for (std::string_view name : code) {
        std::string_view f;
        u32 d;
        if (split_label(name, f, d)) reach[f] = std::max(reach[f], d);
    }
    std::map<std::string_view, u32> placed;
    u32 next = TOWN_FUNCS;
    for (size_t i = 0; i < n; i++) {
        Off& o = rows[i];
        std::string_view f;
        u32 d;
        if (o.known() || !code.count(o.name) || split_label(o.name, f, d)) continue;
        o.off = next;
        placed[o.name] = next;
        next += (reach[o.name] + 0x20) & ~0xFu;
        ASSERT_LE(next, TOWN_FUNCS_END) << "the town code's functions outgrow their stretch at " << o.name;
    }
    for (size_t i = 0; i < n; i++) {
        Off& o = rows[i];
        std::string_view f;
        u32 d;
        if (o.known() || !code.count(o.name) || !split_label(o.name, f, d)) continue;
        auto p = placed.find(f);
        ASSERT_NE(p, placed.end()) << o.name << " has no function placed in the fixture";
        o.off = p->second + d;
    }
}

void TownFixture::SetUp() {
    MapStateFixture::SetUp();
    if (HasFatalFailure()) return;
    saved_tmap_ = tmap_map_state, saved_bmap_ = bmap_map_state;
    saved_tmap_town_ = tmap_town, saved_bmap_town_ = bmap_town;
    saved_tmap_base_ = dll_tmap_base, saved_bmap_base_ = dll_bmap_base;
    next_window_data_ = WINDOW_DATA;
    u32 next = FMAP_MENU_DATA;
    seed_image(fmap_map_state, nullptr, BASE, next, FMAP_MENU_DATA_END);
    next = TOWN_DATA;
    seed_image(tmap_map_state, &tmap_town, TMAP_BASE, next, TOWN_DATA_END);
    seed_image(bmap_map_state, &bmap_town, BMAP_BASE, next, TOWN_DATA_END);
    if (HasFailure()) return;
    // The clearing store of the task cell in the copies.
    for (const MapStateLayout* L : {&tmap_map_state, &bmap_map_state}) {
        u32 b = base_of(*L);
        wr32(c, b + L->MNMF_MapMenuTaskRec_clr.off, 0xAC200000u | (MAP_MENU_CELL & 0xFFFF));
    }
    FakeModule& tmap = fake_module("tmap", image_size("tmap"), dll_registry_entries(&tmap_registry));
    FakeModule& bmap = fake_module("bmap", image_size("bmap"), dll_registry_entries(&bmap_registry));
    load_module(tmap, TMAP_BASE);
    load_module(bmap, BMAP_BASE);
    dll_tmap_base = TMAP_BASE, dll_bmap_base = BMAP_BASE;
    next_stub_ = STUBS;
}

void TownFixture::TearDown() {
    tmap_map_state = saved_tmap_, bmap_map_state = saved_bmap_;
    tmap_town = saved_tmap_town_, bmap_town = saved_bmap_town_;
    dll_tmap_base = saved_tmap_base_, dll_bmap_base = saved_bmap_base_;
    MapStateFixture::TearDown();
}

u32 TownFixture::global(const DllLayout& L, const Off& pair_row) const {
    std::string g;
    if (!pair_global(pair_row.name, g)) {
        ADD_FAILURE() << pair_row.name << " is not a pair row";
        return 0;
    }
    auto it = globals_.find({base_of(L), g});
    if (it == globals_.end()) {
        ADD_FAILURE() << "no global " << g << " in the " << L.module << " image";
        return 0;
    }
    return it->second;
}

u32 TownFixture::stub(std::function<void(EeCtx*)> fn, const char* name) {
    u32 a = next_stub_;
    next_stub_ += 0x10;
    EXPECT_LE(next_stub_, STUBS_END) << "too many stubs";
    fake(a, std::move(fn), name);
    return a;
}

u32 TownFixture::hook(const DllLayout& L, const Off& jal_row, std::function<void(EeCtx*)> fn) {
    u32 a = stub(std::move(fn), jal_row.name);
    put_jal(at_in(L, jal_row), a);
    return a;
}

void TownFixture::jump_table(const DllLayout& L, const Off& pair_row, std::initializer_list<const Off*> labels) {
    u32 t = global(L, pair_row);
    for (const Off* l : labels) wr32(c, t, at_in(L, *l)), t += 4;
}

u32 TownFixture::menu_work() {
    for (u32 k = 0; k < MNMF_MapMenuWork::SIZE; k += 4) wr32(c, MENU_WORK + k, 0);
    return MENU_WORK;
}
