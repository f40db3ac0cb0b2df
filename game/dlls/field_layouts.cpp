// The field engine's layouts in the seven images that carry it, and the
// neighbouring areas each image's field bodies call.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/fmap_offsets.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// Pairs each image's name and base with its offsets table to make a field layout, then gathers the
// addresses of the same image's neighbouring layouts into one callee table. Field code that holds
// only a layout passes it to field_callees, which finds the table by the layout's base.
constexpr FieldLayout fmap_field{{"fmap", &dll_fmap_base}, fmap_offsets};
constinit FieldLayout tmap_field{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr FieldLayout bmap_field{{"bmap", &dll_bmap_base}, bmap_offsets};
constexpr FieldLayout haichi_field{{"haichi", &dll_haichi_base}, haichi_offsets};
constinit FieldLayout sento_field{{"sento", &dll_sento_base}, sento_offsets};
constexpr FieldLayout stest_field{{"stest", &dll_stest_base}, stest_offsets};
constinit FieldLayout sub_field{{"sub", &dll_sub_base}, sub_offsets};

// The tables hold addresses, so a change to a writable layout shows through them. Some of the
// layouts are const, so the members have to be pointers to const.
FieldCallees fmap_field_callees{&fmap_meffect, &fmap_seff, &fmap_npc, &fmap_map_screen, &fmap_event};
FieldCallees tmap_field_callees{&tmap_meffect, &tmap_seff, &tmap_npc, &tmap_map_screen, &tmap_event};
FieldCallees bmap_field_callees{&bmap_meffect, &bmap_seff, &bmap_npc, &bmap_map_screen, &bmap_event};
FieldCallees haichi_field_callees{&haichi_meffect, &haichi_seff, &haichi_npc, &haichi_map_screen, &haichi_event};
FieldCallees sento_field_callees{&sento_meffect, &sento_seff, &sento_npc, &sento_map_screen, &sento_event};
FieldCallees stest_field_callees{&stest_meffect, &stest_seff, &stest_npc, &stest_map_screen, &stest_event};
FieldCallees sub_field_callees{&sub_meffect, &sub_seff, &sub_npc, &sub_map_screen, &sub_event};

// Matches on the address in L.base, not on the layout object or its name, so a copy of a layout
// still finds its image's table.
const FieldCallees& field_callees(EeCtx* c, const FieldLayout& L) {
    if (L.base == &dll_fmap_base) return fmap_field_callees;
    if (L.base == &dll_tmap_base) return tmap_field_callees;
    if (L.base == &dll_bmap_base) return bmap_field_callees;
    if (L.base == &dll_haichi_base) return haichi_field_callees;
    if (L.base == &dll_sento_base) return sento_field_callees;
    if (L.base == &dll_stest_base) return stest_field_callees;
    if (L.base == &dll_sub_base) return sub_field_callees;
    // No table stands in for an unknown base, and no return follows, so rt_fatal must not come
    // back.
    rt_fatal(c, "the %s layout of the field engine belongs to no image of the map modules", L.module);
}
