// The field engine's layouts in the three map images that carry it, and the
// neighbouring areas each image's field bodies call.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/field/field_callees.h"

constexpr FieldLayout fmap_field{{"fmap", &dll_fmap_base}, fmap_offsets};
constexpr FieldLayout tmap_field{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr FieldLayout bmap_field{{"bmap", &dll_bmap_base}, bmap_offsets};

FieldCallees fmap_field_callees{&fmap_meffect, &fmap_seff, &fmap_npc, &fmap_map_screen, &fmap_event};
FieldCallees tmap_field_callees{&tmap_meffect, &tmap_seff, &tmap_npc, &tmap_map_screen, &tmap_event};
FieldCallees bmap_field_callees{&bmap_meffect, &bmap_seff, &bmap_npc, &bmap_map_screen, &bmap_event};

const FieldCallees& field_callees(EeCtx* c, const FieldLayout& L) {
    if (L.base == &dll_fmap_base) return fmap_field_callees;
    if (L.base == &dll_tmap_base) return tmap_field_callees;
    if (L.base == &dll_bmap_base) return bmap_field_callees;
    rt_fatal(c, "the %s layout of the field engine belongs to no map image", L.module);
}
