// The layouts of these rows in the seven images that carry them.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/map_screens/map_screen_rows.h"

// Builds one constant-initialised layout per image: its name, the address of its load-base
// variable, then six initialisers from that image's single offsets table. Those six fill the row
// bases of MapScreenLayout by position, from MapScreenRows to MapMainRows, so a base added there
// needs a further initialiser here. Without one the code still compiles, and the new rows keep
// their default, name-only values.
constinit MapScreenLayout fmap_map_screen{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets, fmap_offsets,
                                          fmap_offsets, fmap_offsets, fmap_offsets};
constexpr MapScreenLayout tmap_map_screen{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets, tmap_offsets,
                                          tmap_offsets, tmap_offsets, tmap_offsets};
// A namespace-scope constexpr object has internal linkage by default; the header's earlier extern
// const declaration is what lets other sources link to this one.
constexpr MapScreenLayout bmap_map_screen{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets, bmap_offsets,
                                          bmap_offsets, bmap_offsets, bmap_offsets};
constexpr MapScreenLayout haichi_map_screen{{"haichi", &dll_haichi_base}, haichi_offsets, haichi_offsets, haichi_offsets,
                                          haichi_offsets, haichi_offsets, haichi_offsets};
constexpr MapScreenLayout sento_map_screen{{"sento", &dll_sento_base}, sento_offsets, sento_offsets, sento_offsets,
                                          sento_offsets, sento_offsets, sento_offsets};
constexpr MapScreenLayout stest_map_screen{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets,
                                          stest_offsets, stest_offsets, stest_offsets};
constexpr MapScreenLayout sub_map_screen{{"sub", &dll_sub_base}, sub_offsets, sub_offsets, sub_offsets,
                                          sub_offsets, sub_offsets, sub_offsets};
