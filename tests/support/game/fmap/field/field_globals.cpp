/*
 * Places the field globals in a module image that is being built and writes everything that refers
 * to them. It first sorts the relocated pairs and assigns offsets group by group, then adds the
 * names whose addresses come from elsewhere, and only then writes the pairs, jump tables and
 * starting data, since those steps look addresses up in the finished map. The map is keyed by bare
 * global names, so row names pass through global_of first.
 */
#include "support/game/fmap/field/field_globals.h"

#include <algorithm>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/main/core/game_pad.h"
#include "support/game/fmap/field/field_fixture.h"

namespace field_globals {

namespace {
const std::string AREA = "FMAP_mapDataArea";
}  // namespace

std::string global_of(std::string row) {
    for (const std::string tail : {" lui", " low half"})
        if (row.size() >= tail.size() && row.compare(row.size() - tail.size(), tail.size(), tail) == 0)
            row.resize(row.size() - tail.size());
    return row;
}

// Accepts a bare name or either half's row name; a global that was not placed gives OFF_UNKNOWN.
u32 find(const std::map<std::string, u32>& at, const std::string& name) {
    auto it = at.find(global_of(name));
    return it == at.end() ? OFF_UNKNOWN : it->second;
}

Placed put(module_image::ModuleImage& m, const module_image::ImageRows& rows, const FieldLayout& R, u32 from,
           u32 fallback, u32 area_bytes) {
    std::map<std::string, u32> bytes;
    for (const FieldRowSize& s : field_global_sizes()) bytes[s.name] = s.bytes;
    // An area_bytes of 0 leaves the area at its listed size or, if it has none, at fallback.
    if (area_bytes) bytes[AREA] = area_bytes;
    auto size = [&](const std::string& name) { return bytes.count(name) ? bytes[name] : fallback; };
    std::vector<module_image::RelocatedPair> ps = module_image::relocated_pairs(rows);
    // Sorting by lui offset makes pairs that share a lui neighbours, as the grouping loop needs,
    // and the map data area goes last so that it follows the other globals.
    std::stable_sort(ps.begin(), ps.end(), [](const auto& a, const auto& b) {
        auto late = [](const module_image::RelocatedPair& p) { return p.global == AREA; };
        return late(a) != late(b) ? late(b) : a.hi < b.hi;
    });
    const std::map<std::string, u32> main_globals = {{"FMAP_padHold", SYS_PadHold.addr},
                                                     {"FMAP_padTrig", SYS_PadTrg.addr}};
    // Names for which this is false take no space here; their addresses are an executable's
    // global, a function or a field inside another global.
    auto own = [&](const std::string& name) {
        return !main_globals.count(name) && name != "FMAP_TaskMainAddr" && name != "FMAP_sakiyomiTaskAddr" &&
               name != "FMAP_playerPos";
    };
    Placed out;
    std::map<std::string, u32>& g = out.at;
    u32 next = (from + 0xF) & ~0xFu;
    for (size_t i = 0; i < ps.size();) {
        size_t j = i;
        u32 need = 0, globals_of_lui = 0;
        for (; j < ps.size() && ps[j].hi == ps[i].hi; j++)
            if (own(ps[j].global)) need += size(ps[j].global), globals_of_lui++;
        // The low halves of a lui's one global name its first two words
        // alone: only those must share the lui's high half.
        const u32 reach = globals_of_lui == 1 ? 8 : need;
        // Moves the group on if its first and last bytes would need different high halves. With
        // next = 0x17F00 and reach 0x200 they need 1 and 2, so the group starts at 0x18000, where
        // high half 2 begins.
        if (((next + 0x8000) >> 16) != ((next + reach + 0x7FFF) >> 16)) next = ((next + 0x8000) & ~0xFFFFu) + 0x8000;
        for (size_t k = i; k < j; k++) {
            const std::string& name = ps[k].global;
            // A global reached through several luis is placed once, with the first group that
            // names it.
            if (!own(name) || g.count(name)) continue;
            g[name] = next;
            next += size(name);
            if (name != AREA) out.before_area = next;
        }
        i = j;
    }
    out.end = next;
    // These are offsets within the module, without a load base, unlike the guest addresses in
    // FieldFixture::SetUp.
    g["FMAP_TaskMainAddr"] = R.FMAP_TaskMain.off;
    g["FMAP_sakiyomiTaskAddr"] = R.FMAP_sakiyomiTask.off;
    g["FMAP_playerPos"] = g.at("FMAP_PlayerWork") + FMAP_PlayerWork::pos.off;
    for (const module_image::RelocatedPair& p : ps) {
        // The pad words belong to the main executable, so their pairs carry a fixed address and go
        // through pair_main, not pair.
        if (auto mg = main_globals.find(p.global); mg != main_globals.end()) {
            for (const auto& l : p.lows) m.pair_main(p.hi, l.off, mg->second);
            continue;
        }
        for (const auto& l : p.lows) {
            // The second word's low half names the word after the global.
            m.pair(p.hi, l.off, g.at(p.global) + (l.which == "of the second word" ? 4 : 0));
            // The clearing low half is a store of zero (`sw zero, lo(at)`).
            if (l.which == "clearing") m.put16(l.off + 2, 0xAC20);
        }
    }
    for (FieldTableWord w : field_table_words(R)) m.pointer(g.at(global_of(w.table->name)) + 4 * w.index, w.to->off);
    // 0xFFFF reads as -1 in a signed 16-bit field, which ends the shadow table at its first entry.
    m.put16(g.at("FMAP_kageTbl"), 0xFFFF);
    // The talk sector's two base directions: +z, which the heading's turn
    // carries to the player's front.
    for (const char* v : {"FMAP_talkVec0", "FMAP_talkVec1"}) m.put32(g.at(v) + 8, float_bits(1.0f));
    return out;
}

}  // namespace field_globals
