// What the field and dungeon maps share: the entries of a merged file.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/map_screens/map_screen_rows.h"

namespace {
// A merged file: a 12-byte header, then one u32 offset per entry (its low
// two bits are not part of it).
void GM_GetMergeFileAdr_body(EeCtx* c, const MapScreenLayout&) {
    u32 base = arg(c, 0), n = arg<u8>(c, 1);
    ret(c, base + (rd32(c, base + 12 + 4 * n) & ~3u));
}

template <const MapScreenLayout& L>
constexpr LayoutFunc map_common_funcs[] = {
    {&L.GM_GetMergeFileAdr, SIZE_UNKNOWN, layout_entry<L, GM_GetMergeFileAdr_body>},
};
}  // namespace

static DllLayoutRegistration fmap_map_common_reg{&fmap_registry, "the map screens' common routines", fmap_map_screen,
                                                 map_common_funcs<fmap_map_screen>};
static DllLayoutRegistration tmap_map_common_reg{&tmap_registry, "the map screens' common routines", tmap_map_screen,
                                                 map_common_funcs<tmap_map_screen>};
static DllLayoutRegistration bmap_map_common_reg{&bmap_registry, "the map screens' common routines", bmap_map_screen,
                                                 map_common_funcs<bmap_map_screen>};
