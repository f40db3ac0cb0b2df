/*
 * Gives the event code a place in the synthetic field-map image and helpers to run it. fill_rows
 * writes offsets into the global layouts before the image is used: place_rows settles the event
 * rows, then the other areas' copies take the same offsets, so calls between areas meet. SetUp
 * links the field engine to the event layout and empties the wait table, and TearDown restores the
 * globals. Tests then issue commands through a shared operand block and read wait entries or event
 * variables back from guest memory.
 */
#include "support/game/fmap/events/event_fixture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/evt.h"

// A reference to the global layout, so the offsets fill_rows writes are seen through E.
const EventLayout& EventFixture::E = fmap_event;

namespace {
// Bytes given to a module variable or table that needs more than the
// default stretch.
constexpr FieldRowSize ROW_SIZES[] = {
    {"EVENT_CmdTable", 4 * EVENT_COMMANDS},
    {"EVMF common message data", 0x800},
    {"EVMF map message buffer", 0x800},
    {"EVMF NPC message buffer", 0x800},
    {"LFaceAnimBuf", 32 * 1436},
    {"EVPF_PakStartRotTbl", 16 * 32},
    {"EVPF_PakTargetRotTbl", 16 * 32},
    {"EVPF_PakOffsetTbl", 36 * 32},
    {"HFaceAnimBufTbl", 0x400},
    {"HFaceAnimRecordTbl", 0x400},
    {"HFaceAnimLipPosTbl", 0x200},
    {"HFaceAnimLipNextPosTbl", 0x200},
    {"EvtScene_Player", 256},
    {"EvtScene_CueList", 8 * 2 * 64},
    {"EvtScene_CptEffectTbl", 488 * 4},
    {"EVENT_EncountTbl", 324 * 4},
};

}  // namespace

std::span<const FieldRowSize> event_row_sizes() { return ROW_SIZES; }

// "EVENT_funcM+0x5c" gives fn "EVENT_funcM" and delta 92. A name without "+0x" returns false and
// leaves both outputs alone. fn points into name's characters, so it must not outlive them.
bool split_label(std::string_view name, std::string_view& fn, u32& delta) {
    size_t p = name.find("+0x");
    if (p == std::string_view::npos) return false;
    fn = name.substr(0, p);
    delta = (u32)std::strtoul(std::string(name.substr(p + 3)).c_str(), nullptr, 16);
    return true;
}

void EventFixture::fill_rows() {
    MapScreenFixture::fill_rows();
    // A fatal assertion leaves only the function it is in, so the caller has to check before
    // building on half-placed rows.
    if (HasFatalFailure()) return;
    // These copies must be taken before any offset is written, as the layouts are globals that
    // outlive the test. For the NPC and map-screen layouts only the EventRows part is kept, the
    // part share changes.
    saved_event_ = fmap_event;
    saved_npc_event_ = fmap_npc;
    saved_screen_event_ = fmap_map_screen;

    // What the other areas' layouts hold in the fixture, by name.
    std::unordered_map<std::string_view, u32> known;
    // emplace keeps the first offset learned for a name, so a row known to both layouts takes the
    // NPC one.
    auto learn = [&known](std::pair<Off*, size_t> r) {
        for (size_t i = 0; i < r.second; i++)
            if (r.first[i].known()) known.emplace(r.first[i].name, r.first[i].off);
    };
    learn(fixture_layout_rows(fmap_npc));
    learn(fixture_layout_rows(fmap_map_screen));

    auto [own, own_n] = fixture_plain_rows(static_cast<EventRows&>(fmap_event));
    place_rows(fixture_layout_rows(fmap_event), {{own, own_n}}, known, ROW_SIZES, EVENT_FUNCS, EVENT_FUNCS_END, EVENT_DATA,
               EVENT_DATA_END, "the event code");
    if (HasFatalFailure()) return;

    // The other areas call the event code through their copies of its rows.
    std::unordered_map<std::string_view, u32> event_offs;
    for (size_t i = 0; i < own_n; i++) event_offs.emplace(own[i].name, own[i].off);
    auto share = [&event_offs](std::pair<Off*, size_t> r) {
        for (size_t i = 0; i < r.second; i++)
            if (!r.first[i].known())
                if (auto k = event_offs.find(r.first[i].name); k != event_offs.end()) r.first[i].off = k->second;
    };
    share(fixture_plain_rows(static_cast<EventRows&>(fmap_npc)));
    share(fixture_plain_rows(static_cast<EventRows&>(fmap_map_screen)));
}

void EventFixture::place_rows(std::pair<Off*, size_t> layout, std::initializer_list<std::pair<Off*, size_t>> own,
                            const std::unordered_map<std::string_view, u32>& known,
                            std::span<const FieldRowSize> sizes, u32 funcs, u32 funcs_end, u32 data, u32 data_end,
                            const char* what, std::pair<const Off*, size_t> skip) {
    // The area's own function and label rows.
    std::unordered_set<std::string_view> code;
    // A row counts as code only if its name is both in an own set and in the image's registry. An
    // own function without a registered body falls through to the data rows in the second pass.
    std::unordered_set<std::string_view> own_names;
    for (auto [own_rows, own_n] : own)
        for (size_t i = 0; i < own_n; i++) own_names.insert(own_rows[i].name);
    for (const Off* o : dll_registry_rows(&fmap_registry))
        if (own_names.count(o->name)) code.insert(o->name);
    // Each function's room: past its farthest label.
    std::unordered_map<std::string_view, u32> reach;
    // Keeps the largest label distance for each function: labels at +0x5c and +0x870 leave 0x870.
    for (std::string_view n : code) {
        std::string_view f;
        u32 d;
        if (split_label(n, f, d)) reach[f] = std::max(reach[f], d);
    }

    auto [all, n] = layout;
    std::unordered_map<std::string_view, u32> placed;
    u32 next_fn = funcs, next = data;
    for (size_t i = 0; i < n; i++) {  // functions first, then their labels
        Off& o = all[i];
        std::string_view f;
        u32 d;
        if (o.known() || !code.count(o.name) || split_label(o.name, f, d)) continue;
        if (auto k = known.find(o.name); k != known.end()) {
            o.off = k->second;
            continue;
        }
        ASSERT_LT(next_fn, funcs_end) << what << "'s functions outgrow their window at " << o.name;
        o.off = next_fn;
        placed[o.name] = next_fn;
        // The room runs past the last label and keeps the starts 16 bytes apart or a multiple of
        // it. A farthest label at 0x5c gives 0x7c, rounded down to 0x70; a function without labels
        // takes 0x20.
        next_fn += (reach[o.name] + 0x20) & ~0xFu;
    }
    // The second pass runs once the functions have offsets, because a label is its function's
    // offset plus a distance and may come before that function in the layout.
    for (size_t i = 0; i < n; i++) {
        Off& o = all[i];
        if (o.known()) continue;
        std::string_view f;
        u32 d;
        if (code.count(o.name) && split_label(o.name, f, d)) {
            auto p = placed.find(f);
            ASSERT_NE(p, placed.end()) << o.name << " has no function placed in the fixture";
            o.off = p->second + d;
            continue;
        }
        if (auto k = known.find(o.name); k != known.end()) {
            o.off = k->second;
            continue;
        }
        // With the default empty skip both bounds are null, so no row is held back.
        if (skip.first <= &o && &o < skip.first + skip.second) continue;
        give_stretch(o, sizes, next, data_end, (std::string(what) + "'s data").c_str());
        if (HasFatalFailure()) return;
    }
}

void EventFixture::SetUp() {
    MapScreenFixture::SetUp();
    fmap_field_callees.event = &fmap_event;
    clear_waits();
}

void EventFixture::TearDown() {
    // Put back first, while the base's own restoring is still to come, so the next test again
    // finds these rows as they were before placement.
    fmap_event = saved_event_;
    static_cast<EventRows&>(fmap_npc) = saved_npc_event_;
    static_cast<EventRows&>(fmap_map_screen) = saved_screen_event_;
    MapScreenFixture::TearDown();
}

// Only the given words are written: after a longer command, its later operands stay in memory, and
// the count passed in the third argument is what bounds the block.
void EventFixture::command(u32 n, std::initializer_list<s32> operands) {
    u32 a = OPERANDS;
    for (s32 v : operands) wr32(c, a, (u32)v), a += 4;
    run(E.EVENT_funcM, {n, OPERANDS, (u32)operands.size()});
}

u32 EventFixture::wait_word(u32 i) const { return EVTHI_WaitEntry::word.get(c, EVTHI_WaitTbl + 8 * i); }
u32 EventFixture::wait_state(u32 i) const { return EVTHI_WaitEntry::state.get(c, EVTHI_WaitTbl + 8 * i); }
void EventFixture::clear_waits() {
    for (u32 k = 0; k < 8 * EVTHI_WAIT_ENTRIES; k += 4) wr32(c, EVTHI_WaitTbl + k, 0);
}

namespace {
constexpr u32 VAR_ARRAYS[] = {93, 96, 97, 98, 103, 104};
constexpr u32 SCALARS = 128, ARRAY_LEN = 64;
// The word index of a variable of `event_vars`.
u32 var_word(u32 n) {
    for (u32 j = 0; j < std::size(VAR_ARRAYS); j++)
        if (VAR_ARRAYS[j] == n) return SCALARS + ARRAY_LEN * j;
    return n;
}
}  // namespace

// Each definition takes six bytes: a 16-bit attribute, then a 32-bit word index. A scalar's
// attribute comes to 0x201F and an array's to 0xA7FF, which holds 63 as its count less one.
void EventFixture::event_vars() {
    for (u32 n = 0; n < 256; n++) {
        bool array = std::find(std::begin(VAR_ARRAYS), std::end(VAR_ARRAYS), n) != std::end(VAR_ARRAYS);
        // width - 1 = 31; an array's count - 1 in bits 5..12; kind 1 (unsigned)
        u16 attr = (u16)(31 | (1u << 13) | (array ? 0x8000u | ((ARRAY_LEN - 1) << 5) : 0u));
        u32 def = VAR_DEFS + 6 * n, word = var_word(n);
        wr16(c, def, attr);
        // Written byte by byte, low byte first, because the index of an even-numbered definition
        // is not on a word boundary.
        for (u32 i = 0; i < 4; i++) wr8(c, def + 2 + i, (u8)(word >> (8 * i)));
    }
    for (u32 k = 0; k < 4 * (SCALARS + ARRAY_LEN * (u32)std::size(VAR_ARRAYS)); k += 4) wr32(c, VAR_WORDS + k, 0);
    EvtHensuDefTbl.set(c, VAR_DEFS);
    EvtHensuBuf.set(c, VAR_WORDS);
    // Image code reaches these routines through main-executable addresses, so each address gets a
    // body that forwards to the real routine, which then works on the two tables set above.
    fake(dll_main_calls.EvtGetHensu.addr, [](EeCtx* c) { ::EvtGetHensu(c); });
    fake(dll_main_calls.EvtSetHensu.addr, [](EeCtx* c) { ::EvtSetHensu(c); });
    fake(dll_main_calls.EvtGetHairetsu.addr, [](EeCtx* c) { ::EvtGetHairetsu(c); });
    fake(dll_main_calls.EvtSetHairetsu.addr, [](EeCtx* c) { ::EvtSetHairetsu(c); });
}

u32 EventFixture::var(u32 n) const { return rd32(c, VAR_WORDS + 4 * var_word(n)); }
// element(97, 3) reads word 259. The index is not checked: i must stay below 64, as element(93,
// 64) is already the first word of array 96.
u32 EventFixture::element(u32 n, u32 i) const { return rd32(c, VAR_WORDS + 4 * (var_word(n) + i)); }
