#include "support/game/tmap/town_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/common/save/save_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/tmap/town/town_layout.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "support/game/fmap/field/field_globals.h"
#include "support/game/fmap/field/map_data_builder.h"
#include "support/game/fmap/map_image.h"

namespace town_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}
u32 rows_from_ = 0, memory_end_ = 0;

// The stretches: a function takes CODE_LEAST bytes unless its labels reach
// further (its code is the program's own, the image holds only its call
// words and pairs), a datum DATA_LEAST unless its size is given, and so
// does a global of the field engine's pairs.
constexpr u32 CODE_LEAST = 0x100, DATA_LEAST = 0x100, GLOBAL_BYTES = 0x100;

// The globals' places: each in the image's data after the numbered rows,
// the globals of one lui together within one high half.
std::map<std::string, u32>& globals() {
    static std::map<std::string, u32> g;
    return g;
}

[[noreturn]] void refuse(const char* what, const std::string& why) {
    std::fprintf(stderr, "the town image's %s: %s\n", what, why.c_str());
    std::abort();
}

}  // namespace

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    // The town's own code (the name keyboard's among it: its layout knows
    // all of its rows and is not numbered), and the map menu's rows, which
    // are the state machine layout's; the town routines the menu calls
    // take the town code's offsets, as a name shared by two layouts does.
    r.add(tmap_town);
    r.add(tmap_map_state);
    r.add(tmap_save);
    r.add(tmap_event);
    r.add(tmap_msf);
    r.add(tmap_meffect);
    r.add(tmap_seff);
    r.add(tmap_npc);
    r.add(tmap_map_screen);
    r.add(tmap_field);
    rows_from_ = r.past_known();
    std::string why = r.number(rows_from_, SIZE, map_image::row_sizes(tmap_event, tmap_msf),
                               map_image::row_counts(tmap_save, tmap_npc), CODE_LEAST, DATA_LEAST);
    if (!why.empty()) refuse("rows", why);
}

const module_image::ImageRows& rows() { return image_rows(); }
u32 rows_from() { return rows_from_; }
u32 memory_end() { return memory_end_; }

u32 global(const std::string& name) {
    return field_globals::find(globals(), name);
}

module_image::ModuleImage build() {
    const MapStateLayout& M = tmap_map_state;
    module_image::ModuleImage m(SIZE);
    // The field engine's copy's globals after the numbered rows, the map
    // data area last, as the field task opens it: as in the field image,
    // the module's zeroed data may run past the image's bytes.
    field_globals::Placed g = field_globals::put(m, rows(), tmap_field, rows().data_end(), GLOBAL_BYTES,
                                                 MapDataBuilder::AREA_SIZE);
    if (g.before_area > SIZE) {
        char why[96];
        std::snprintf(why, sizeof why, "they need up to 0x%X, past the image's end 0x%X", g.before_area, SIZE);
        refuse("globals", why);
    }
    globals() = g.at;
    // The module's memory holds the image's bytes at the least, when its
    // zeroed data ends within them.
    memory_end_ = std::max(g.end, SIZE);
    // The town entries reach the map main task's cell through pairs of
    // their own.
    m.pair(M.CMMF_MainTaskRec_boot_hi.off, M.CMMF_MainTaskRec_boot_lo.off, M.CMMF_MainTaskRec.off);
    m.pair(M.CMMF_MainTaskRec_query_hi.off, M.CMMF_MainTaskRec_query_lo.off, M.CMMF_MainTaskRec.off);
    // The map main task's state table and the event state's continuations,
    // the NPC code's data, the event message window.
    map_image::put_map_common(m, M, tmap_npc, tmap_event, tmap_msf);
    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace town_image
