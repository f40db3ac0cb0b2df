/*
 * Merges the fixtures' row sizes and counts into maps keyed by row name, and writes the tables and
 * data both map images share. Each write takes its offset from the layouts passed in, so one body
 * serves images whose rows lie at different places.
 */
#include "support/game/fmap/map_image.h"

#include <algorithm>

#include "support/game/fmap/messages/event_window_image.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"
#include "support/game/fmap/map_states/map_state_fixture.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace map_image {

std::map<std::string, u32> row_sizes(const EventLayout& E, const MsfLayout& F) {
    std::map<std::string, u32> m;
    // A row listed by several fixtures keeps its largest size, whatever the order: a new name
    // starts at 0, so 8 then 32 gives 32.
    for (auto sizes : {npc_row_sizes(), map_screen_row_sizes(), event_row_sizes(), map_state_row_sizes()})
        for (const FieldRowSize& s : sizes) m[s.name] = std::max(m[s.name], s.bytes);
    for (const auto& [name, bytes] : event_window_image::row_sizes(E, F)) m[name] = std::max(m[name], bytes);
    return m;
}

std::map<std::string, u32> row_counts(const SaveLayout& S, const NpcLayout& N) {
    std::map<std::string, u32> counts = {{S.SL_SlotPlaceNames1_bytes.name, 0x40}, {S.SL_SlotPlaceNames2_bytes.name, 0x40}};
    // Without a field global of this name the queue gets no entry at all, not a zero.
    for (const FieldRowSize& s : field_global_sizes())
        if (std::string(s.name) == "FMAP_createObjList") counts[N.FMAP_createObjList_bytes.name] = s.bytes;
    return counts;
}

namespace {

void put_state_tables(module_image::ModuleImage& m, const MapStateLayout& M) {
    const auto states = map_state_routines(M);
    // List order fixes the slot: the third routine lands at +8.
    for (u32 s = 0; s < states.size(); s++) m.pointer(M.CMMF_StateTable.off + 4 * s, states[s]->off);
    const auto post = map_post_event_labels(M);
    for (u32 i = 0; i < post.size(); i++) m.pointer(M.CMMF_PostEventTable.off + 4 * i, post[i]->off);
}

void put_npc_data(module_image::ModuleImage& m, const NpcLayout& N) {
    m.put32(N.FMAP_headingRefVec.off + 8, float_bits(1.0f));
    constexpr u32 ID_KINDS = 13;
    // All 13 words, +0 to +48, take the same routine.
    for (u32 k = 0; k < ID_KINDS; k++) m.pointer(N.FMAP_npcLoaderTbl.off + 4 * k, N.FMAP_NpcStep_18c8.off);
}

}  // namespace

void put_map_common(module_image::ModuleImage& m, const MapStateLayout& M, const NpcLayout& N, const EventLayout& E,
                    const MsfLayout& F) {
    put_state_tables(m, M);
    put_npc_data(m, N);
    event_window_image::put(m, E, F);
}

}  // namespace map_image
