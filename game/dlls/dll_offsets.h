// The offsets table of each overlay image: one row per function, label,
// global, table, relocated pair and call word of the image that translated
// code uses, each named once by the rows of the subsystem that owns it, and
// OFF_UNKNOWN unless given here. An image's table combines the rows of
// every subsystem the image carries; the layouts its bodies read are built
// from it, so a real offset is entered in exactly one place:
//
//     inline constexpr SentoOffsets sento_offsets = [] {
//         SentoOffsets t;
//         t.link_f4.off = 0x12340;
//         return t;
//     }();
//
// No offset of these images is known yet: every row is unknown, the bodies
// stay out of the modules' function tables, and a body that reads a row
// stops naming the module and the row.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/screen_effects/seff.h"

// The battle, sub-menu, title, ending-movie and battle-test images carry the window toolkit.
struct SentoOffsets : WinRows {};
struct SubOffsets : WinRows {};
struct TitleOffsets : WinRows {};
struct EmovOffsets : WinRows {};
struct StestOffsets : WinRows {};

inline constexpr SentoOffsets sento_offsets{};
inline constexpr SubOffsets sub_offsets{};
inline constexpr TitleOffsets title_offsets{};
inline constexpr EmovOffsets emov_offsets{};
inline constexpr StestOffsets stest_offsets{};

// The field, town and third map images carry the message windows, the map effects, the screen effects and the light filters.
struct FmapOffsets : MsfRows, MeffectRows, SeffRows {};
struct TmapOffsets : MsfRows, MeffectRows, SeffRows {};
struct BmapOffsets : MsfRows, MeffectRows, SeffRows {};

inline constexpr FmapOffsets fmap_offsets{};
inline constexpr TmapOffsets tmap_offsets{};
inline constexpr BmapOffsets bmap_offsets{};
