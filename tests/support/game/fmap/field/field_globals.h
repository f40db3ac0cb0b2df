// The globals the relocated pairs of a synthetic image that carries the
// field engine name, placed in the image's data and linked: each global
// the bytes the field fixture gives it (a default stretch for the others),
// the globals of one lui within one high half, the map data area last;
// the field engine's two pad words the main executable's, three pairs the
// address of another record (the field task's and the prefetch task's code,
// the player work's position); each pair written, its lui relocated once;
// the field engine's jump tables and its shadow table, which ends at once.
// One builder for the field-map image and the sub-menu image's copy.
#pragma once
#include <map>
#include <string>

#include "game/fmap/field/field_rows.h"
#include "support/tools/module_image.h"

namespace field_globals {

struct Placed {
    std::map<std::string, u32> at;  // each global's image offset
    u32 end = 0;                    // past the last global (the map data area)
    u32 before_area = 0;            // past the globals before the map data area
};

// Places the globals of `rows`' pairs from `from` on (a global the field
// fixture gives no size takes `fallback` bytes, the map data area
// `area_bytes` when not 0) and writes them into `m`.
Placed put(module_image::ModuleImage& m, const module_image::ImageRows& rows, const FieldLayout& R, u32 from,
           u32 fallback, u32 area_bytes);

// The global a pair's row names ("G lui", "G low half": G); any other name
// as it is.
std::string global_of(std::string row);
// The image offset of the global a pair's row or the global's name names
// among `at` (Placed::at); OFF_UNKNOWN for one not placed.
u32 find(const std::map<std::string, u32>& at, const std::string& name);

}  // namespace field_globals
