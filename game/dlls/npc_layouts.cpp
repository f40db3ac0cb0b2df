// The NPC and object code's layouts in the seven images that carry it.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// Builds one NPC layout per image, giving its offsets table five times, once for each successive
// part of the layout. The entries are written out by hand, so the name, the base and the tables in
// a row must all be of the same image; a mixed row could still compile. field_callees hands these
// out by image, beside that image's other layouts.
constinit NpcLayout fmap_npc{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets, fmap_offsets, fmap_offsets, fmap_offsets};
constinit NpcLayout tmap_npc{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets, tmap_offsets, tmap_offsets, tmap_offsets};
constexpr NpcLayout bmap_npc{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets, bmap_offsets, bmap_offsets, bmap_offsets};
constexpr NpcLayout haichi_npc{{"haichi", &dll_haichi_base}, haichi_offsets, haichi_offsets, haichi_offsets, haichi_offsets, haichi_offsets};
constinit NpcLayout sento_npc{{"sento", &dll_sento_base}, sento_offsets, sento_offsets, sento_offsets, sento_offsets, sento_offsets};
constexpr NpcLayout stest_npc{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets, stest_offsets, stest_offsets};
constinit NpcLayout sub_npc{{"sub", &dll_sub_base}, sub_offsets, sub_offsets, sub_offsets, sub_offsets, sub_offsets};
