// The map event system's layouts in the seven images that carry it.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/fmap_offsets.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// Builds one event layout per image from its bare name: EVENT_LAYOUT(fmap) gives "fmap",
// &dll_fmap_base and fmap_offsets eight times over, one for each successive part of the layout.
#define EVENT_LAYOUT(image) {{#image, &dll_##image##_base}, image##_offsets, image##_offsets, image##_offsets, \
    image##_offsets, image##_offsets, image##_offsets, image##_offsets, image##_offsets}

constinit EventLayout fmap_event EVENT_LAYOUT(fmap);
constinit EventLayout tmap_event EVENT_LAYOUT(tmap);
// constexpr makes the object const, so it is visible to other files only through an earlier extern
// declaration.
constexpr EventLayout bmap_event EVENT_LAYOUT(bmap);
constexpr EventLayout haichi_event EVENT_LAYOUT(haichi);
constinit EventLayout sento_event EVENT_LAYOUT(sento);
constexpr EventLayout stest_event EVENT_LAYOUT(stest);
constinit EventLayout sub_event EVENT_LAYOUT(sub);
