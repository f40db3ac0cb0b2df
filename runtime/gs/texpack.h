// Texture packs: replacement textures, HD pictures and the hash-named pack.
#pragma once
#include "runtime/ee/types.h"

// The 64-bit name of a whole decoded texture (RGBA8 pixels).
u64 texpack_name(const u32* pixels, int w, int h);
// 1 when pictures, HD files or dumping are in use (upload rectangles are kept).
int texpack_pictures_on();
// 1 when the hash-named pack (KXBT-60392/replacements) has entries and is on.
int texpack_hashpack_on();

// At the creation of texture slot `id` from freshly decoded pixels: returns
// replacement pixels (malloc'ed, the caller owns them) with their size, or
// null; may add pictures to the slot or put it on the wait list.
u8* texpack_on_create(u32 id, const u32* pixels, u32 tbp, u32 tbw, u32 psm, int w, int h,
                      u32 cbp, u32 cpsm, u32 csa, u64 name, int* out_w, int* out_h);
// At every textured draw: replaces waiting textures whose pictures loaded.
void texpack_poll_waits();
// A new slot starts without a wait mark.
void texpack_wait_clear(u32 id);
