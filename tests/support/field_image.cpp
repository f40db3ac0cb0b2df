#include "support/field_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/common/save/save_layout.h"
#include "game/dlls/map_state_layout.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/game_pad.h"
#include "support/event_window_image.h"
#include "support/map_data_builder.h"
#include "support/map_state_bench.h"

namespace field_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}
u32 rows_from_ = 0, memory_end_ = 0;

// Every stretch at least as long as the benches give a row of their own.
constexpr u32 LEAST = 0x100;
constexpr u32 GLOBAL_BYTES = 0x100;

std::map<std::string, u32> row_sizes() {
    std::map<std::string, u32> m;
    for (auto sizes : {npc_row_sizes(), map_screen_row_sizes(), event_row_sizes(), map_state_row_sizes()})
        for (const FieldRowSize& s : sizes) m[s.name] = std::max(m[s.name], s.bytes);
    for (const auto& [name, bytes] : event_window_image::row_sizes(fmap_event, fmap_msf)) m[name] = std::max(m[name], bytes);
    return m;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

using Pair = module_image::RelocatedPair;
using Low = Pair::Low;
std::vector<Pair> pairs() { return module_image::relocated_pairs(image_rows()); }

// The globals' places: each in the image's data after the numbered rows,
// the globals of one lui together within one high half.
std::map<std::string, u32>& globals() {
    static std::map<std::string, u32> g;
    return g;
}

}  // namespace

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    r.add(fmap_map_state);
    r.add(fmap_save);
    r.add(fmap_event);
    r.add(fmap_msf);
    r.add(fmap_meffect);
    r.add(fmap_seff);
    r.add(fmap_npc);
    r.add(fmap_map_screen);
    u32 last = 0;
    for (const Off* o : r.all())
        if (o->known()) last = std::max(last, o->off);
    rows_from_ = (last + 0x1000) & ~0xFFFu;
    // The rows that are counts of bytes the code reads, not places: the
    // save code's place-name tables, each within its table's stretch, and
    // the object creation queue's, the queue's own stretch.
    std::map<std::string, u32> counts = {{fmap_save.SL_SlotPlaceNames1_bytes.name, 0x40},
                                         {fmap_save.SL_SlotPlaceNames2_bytes.name, 0x40}};
    for (const FieldRowSize& s : field_global_sizes())
        if (std::string(s.name) == "FMAP_createObjList") counts[fmap_npc.FMAP_createObjList_bytes.name] = s.bytes;
    std::string why = r.number(rows_from_, SIZE, row_sizes(), counts, LEAST);
    if (!why.empty()) {
        std::fprintf(stderr, "the field image's rows: %s\n", why.c_str());
        std::abort();
    }
}

const module_image::ImageRows& rows() { return image_rows(); }
u32 rows_from() { return rows_from_; }
u32 memory_end() { return memory_end_; }

u32 global(const std::string& name) {
    std::string g = name;
    for (const char* tail : {" lui", " low half"})
        if (ends_with(g, tail)) g.resize(g.size() - std::string(tail).size());
    auto it = globals().find(g);
    return it == globals().end() ? OFF_UNKNOWN : it->second;
}

module_image::ModuleImage build() {
    const MapStateLayout& M = fmap_map_state;
    module_image::ModuleImage m(SIZE);
    // The game core enters the field map through its two call words.
    m.main_call(START_WORD, M.FMMF_FMapMainBoot.off);
    m.main_call(QUERY_WORD, M.FMMF_FMapMainQuery.off);

    // The globals: each the bytes the field bench gives it, in the image's
    // data after the numbered rows, the globals of one lui within one high
    // half; the map data area as the field task opens it after them, where
    // the module's zeroed data may run past the image's bytes (the loader
    // relocates an address there like any other).
    std::map<std::string, u32> bytes;
    for (const FieldRowSize& s : field_global_sizes()) bytes[s.name] = s.bytes;
    bytes["FMAP_mapDataArea"] = MapDataBuilder::AREA_SIZE;
    std::vector<Pair> ps = pairs();
    std::stable_sort(ps.begin(), ps.end(), [](const Pair& a, const Pair& b) {
        // The map data area's lui last.
        auto late = [](const Pair& p) { return p.global == "FMAP_mapDataArea"; };
        return late(a) != late(b) ? late(b) : a.hi < b.hi;
    });
    std::map<std::string, u32>& g = globals();
    g.clear();
    const std::map<std::string, u32> main_globals = {{"FMAP_padHold", SYS_PadHold.addr}, {"FMAP_padTrig", SYS_PadTrg.addr}};
    auto own = [&](const std::string& name) {
        return !main_globals.count(name) && name != "FMAP_TaskMainAddr" && name != "FMAP_sakiyomiTaskAddr" &&
               name != "FMAP_playerPos";
    };
    u32 next = (rows().data_end() + 0xF) & ~0xFu, inside_end = 0;
    for (size_t i = 0; i < ps.size();) {
        size_t j = i;
        u32 need = 0, globals_of_lui = 0;
        for (; j < ps.size() && ps[j].hi == ps[i].hi; j++)
            if (own(ps[j].global))
                need += bytes.count(ps[j].global) ? bytes[ps[j].global] : GLOBAL_BYTES, globals_of_lui++;
        // The low halves of a lui's one global name its first two words
        // alone: only those must share the lui's high half.
        u32 reach = globals_of_lui == 1 ? 8 : need;
        if (((next + 0x8000) >> 16) != ((next + reach + 0x7FFF) >> 16)) next = ((next + 0x8000) & ~0xFFFFu) + 0x8000;
        for (size_t k = i; k < j; k++) {
            const std::string& name = ps[k].global;
            if (!own(name) || g.count(name)) continue;
            if (name != "FMAP_mapDataArea") inside_end = next + (bytes.count(name) ? bytes[name] : GLOBAL_BYTES);
            g[name] = next;
            next += bytes.count(name) ? bytes[name] : GLOBAL_BYTES;
        }
        i = j;
    }
    memory_end_ = next;
    if (inside_end > SIZE) {
        std::fprintf(stderr, "the field image's globals need up to 0x%X, past its end 0x%X\n", inside_end, SIZE);
        std::abort();
    }
    // Three pairs carry the address of another record: the field task's
    // and the prefetch task's code and the player work's position.
    g["FMAP_TaskMainAddr"] = fmap_field.FMAP_TaskMain.off;
    g["FMAP_sakiyomiTaskAddr"] = fmap_field.FMAP_sakiyomiTask.off;
    g["FMAP_playerPos"] = g.at("FMAP_PlayerWork") + FMAP_PlayerWork::pos.off;
    for (const Pair& p : ps) {
        if (auto mg = main_globals.find(p.global); mg != main_globals.end()) {
            for (const Low& l : p.lows) m.pair_main(p.hi, l.off, mg->second);
            continue;
        }
        for (const Low& l : p.lows) {
            // The second word's low half names the word after the global.
            const u32 target = g.at(p.global) + (l.which == "of the second word" ? 4 : 0);
            m.pair(p.hi, l.off, target);
            // The clearing low half is a store of zero (`sw zero, lo(at)`).
            if (l.which == "clearing") m.put16(l.off + 2, 0xAC20);
        }
    }
    // The field engine's jump tables, and its shadow table, which ends at
    // once.
    for (FieldTableWord w : field_table_words(fmap_field)) m.pointer(global(w.table->name) + 4 * w.index, w.to->off);
    m.put16(global("FMAP_kageTbl"), 0xFFFF);
    // The map main task's state table and the event state's continuations,
    // the words relocated.
    const auto states = map_state_routines(M);
    for (u32 s = 0; s < states.size(); s++) m.pointer(M.CMMF_StateTable.off + 4 * s, states[s]->off);
    const auto post = map_post_event_labels(M);
    for (u32 i = 0; i < post.size(); i++) m.pointer(M.CMMF_PostEventTable.off + 4 * i, post[i]->off);
    // The event message window, which the map's boot opens.
    event_window_image::put(m, fmap_event, fmap_msf);
    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace field_image
