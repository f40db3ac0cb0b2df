// Another user's leftovers in the 2-D draw prim pool, and the fields a
// prim's draw reads that its builder left as they were.
//
// The pool lives for the whole run and its records are not cleared between
// users: a builder must write every field its prim is drawn with. A test
// fills the records with leftovers before a screen opens, lets the screen
// build its prims, then asks which drawn fields still hold them:
//
//     fill_prim_leftovers(c, prim(0), 1833);
//     run(SV.SL_OpenBgPicture, {0x6489});
//     EXPECT_EQ(prim_leftover_fields(c, prim(1739)), std::vector<std::string>{});
#pragma once
#include <string>
#include <vector>

#include "game/guest.h"

// The byte every leftover field is filled with: as s16 18247, as f32
// 51015.3, as a layer byte 71 (no layer), as a camera byte 71.
constexpr u8 PRIM_LEFTOVER = 0x47;

// Fills `count` records of `size` bytes from `first` with the leftover byte,
// all but the pool's own words: the links, the prim's number and the
// linked byte.
void fill_prim_leftovers(EeCtx* c, u32 first, u32 count, u32 size = 156);

// The fields of the prim at `p` that its draw reads (by its kind, its
// texture and its layer) and that still hold the leftover byte in every
// byte: "layer", "pivotX", "pz[2]", ...
std::vector<std::string> prim_leftover_fields(EeCtx* c, u32 p);
