// What the images of the two map modules that carry the map main state
// machine (the field-map image and the town image) share, each built over
// its own copies of the layouts: the bytes their rows take beyond the
// default stretch, the rows that are counts the code reads, and the map main
// task's tables, the NPC code's data and the event message window.
#pragma once
#include <map>
#include <string>

#include "game/common/save/save_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "support/tools/module_image.h"

namespace map_image {

// The rows that need more than the default stretch: the NPC code's, the map
// screens', the map event system's, the state machine's and the save code's
// tables and buffers as their fixtures give them, and the event message
// window's and the text engine's data (support/game/fmap/messages/event_window_image.h).
std::map<std::string, u32> row_sizes(const EventLayout& E, const MsfLayout& F);

// The rows that are counts of bytes the code reads, not places: the save
// code's place-name tables, each within its table's stretch, and the object
// creation queue's, the queue's own stretch.
std::map<std::string, u32> row_counts(const SaveLayout& S, const NpcLayout& N);

// What both images carry alike, over their own copies of the layouts: the
// map main task's state table and the event state's continuations (the
// words relocated); the NPC code's data: the heading's reference direction
// (+z: heading 0 faces +z, as the field's turns count) and the model loader
// of every id kind the loader none (no map the images carry shows a
// model); the event message window, which the map's boot opens
// (support/game/fmap/messages/event_window_image.h).
void put_map_common(module_image::ModuleImage& m, const MapStateLayout& M, const NpcLayout& N, const EventLayout& E,
                    const MsfLayout& F);

}  // namespace map_image
