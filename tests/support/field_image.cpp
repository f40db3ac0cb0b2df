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
#include "support/field_globals.h"
#include "support/map_data_builder.h"
#include "support/map_image.h"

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
    rows_from_ = r.past_known();
    std::string why = r.number(rows_from_, SIZE, map_image::row_sizes(fmap_event, fmap_msf),
                               map_image::row_counts(fmap_save, fmap_npc), LEAST);
    if (!why.empty()) {
        std::fprintf(stderr, "the field image's rows: %s\n", why.c_str());
        std::abort();
    }
}

const module_image::ImageRows& rows() { return image_rows(); }
u32 rows_from() { return rows_from_; }
u32 memory_end() { return memory_end_; }

u32 global(const std::string& name) {
    return field_globals::find(globals(), name);
}

module_image::ModuleImage build() {
    const MapStateLayout& M = fmap_map_state;
    module_image::ModuleImage m(SIZE);
    // The game core enters the field map through its two call words.
    m.main_call(START_WORD, M.FMMF_FMapMainBoot.off);
    m.main_call(QUERY_WORD, M.FMMF_FMapMainQuery.off);

    // The globals: each the bytes the field bench gives it, in the image's
    // data after the numbered rows; the map data area last, as the field
    // task opens it, where the module's zeroed data may run past the
    // image's bytes (the loader relocates an address there like any other).
    field_globals::Placed g = field_globals::put(m, rows(), fmap_field, rows().data_end(), GLOBAL_BYTES,
                                                 MapDataBuilder::AREA_SIZE);
    globals() = g.at;
    memory_end_ = g.end;
    if (g.before_area > SIZE) {
        std::fprintf(stderr, "the field image's globals need up to 0x%X, past its end 0x%X\n", g.before_area, SIZE);
        std::abort();
    }
    // The map main task's state table and the event state's continuations,
    // the NPC code's data, the event message window.
    map_image::put_map_common(m, M, fmap_npc, fmap_event, fmap_msf);
    // The call words: into the image's own functions; imports of what the
    // title image carries beside it (the window toolkit, the information
    // window, the save code's packing), of the town's floor list and inn,
    // and of the sub-menu's boot and query, from those images where this
    // program carries them; or the main executable's functions.
    m.call_words(rows(), &fmap_registry, {"title", "tmap", "sub"});
    return m;
}

}  // namespace field_image
