// Texture packs: replacement textures, HD pictures and the hash-named pack.
//
// Everything here runs on the thread that handles GS primitives, except the
// hash-named pack's counters and the loader threads, which have their own
// lock. No PNG is decoded by the hooks of the texture cache: pictures they
// need are decoded by the loader threads and taken over on a later draw.
#pragma once
#include <cstddef>

#include "runtime/ee/types.h"

struct DrawRecord;
struct DrawVertex;

// ---- Names ------------------------------------------------------------------

// The 64-bit name of a whole decoded texture (RGBA8 pixels).
u64 texpack_name(const u32* pixels, int w, int h);
// The name of a rectangle of a picture whose rows are `stride` pixels long.
u64 texpack_rect_name(const u32* pixels, u32 stride, u32 x, u32 y, u32 w, u32 h);
// The 64-bit finaliser used by the picture names.
u64 texpack_fmix64(u64 k);

// ---- Replacements and dumps ------------------------------------------------

// A copy of the replacement picture of `name` (malloc'ed, the caller frees
// it; alpha on the GS scale) or null. Decodes in the calling thread when the
// picture was not read yet: never call it with gs_frame_lock() held.
u32* texpack_find(u64 name, int* w, int* h);
// Writes dump/<name>.png once per run (dumping on only).
void texpack_dump(u64 name, const u32* pixels, int w, int h);
// 1 when index.txt lists a picture of that name; 1 when hd/<name>.png exists.
int texpack_known(u64 name);
int texpack_has_hd(u64 name);
// The name of the largest known picture whose top rows match the texture's
// top-left corner (its width and rows out), or 0.
u64 texpack_identify(const u32* pixels, int w, int h, u32* pic_w, u32* rows);
// Dumps a rectangle as a picture and appends its line to dump/index.txt.
void texpack_dump_picture(u64 name, const u32* pixels, u32 stride, u32 x, u32 y, u32 w, u32 h);
// 1 when pictures, HD files or dumping are in use (upload rectangles are kept).
int texpack_pictures_on();
// New pixels of hd/<name>.png (the caller frees them) or null. Decodes in
// the calling thread: never call it with gs_frame_lock() held.
u32* texpack_load_hd(u64 name, int* w, int* h);

// ---- The hash-named pack (KXBT-60392/replacements) --------------------------

// The renderer's "texture_pack" option: 1 when the pack is wanted.
int texpack_option();

// 1 when the pack has entries and is not switched off.
int texpack_hashpack_on();
void texpack_hashpack_set(int on);
u32 texpack_hashpack_count();
// Loads finished so far (success or failure), of every kind.
u32 texpack_hashpack_done();
// The entry of (texture hash, palette hash, format word) or -1; an entry
// without palette serves when none has the palette asked for.
int texpack_hashpack_find(u64 tex_hash, u64 pal_hash, u32 format);
// A copy of entry `index`'s pixels when loaded (malloc'ed), else null: the
// entry is queued for loading, and *failed = 1 when it can never load.
u32* texpack_hashpack_get(int index, int* w, int* h, s32 frame, int* failed);
// The bytes of loaded pixels of the pack, and the limit above which the
// least recently asked are freed (tests lower it).
u64 texpack_hashpack_bytes();
void texpack_hashpack_limit(u64 bytes);
// The texture hash the pack's file names use, over GS local memory: XXH3-64
// of the rows (small textures) or of the 256-byte blocks; and the palette
// hash (0 for PSMCT32).
u64 texpack_hashpack_texture_hash(u32 tbp, u32 tbw, u32 psm, int w, int h);
u64 texpack_hashpack_palette_hash(u32 psm, u32 cbp, u32 cpsm, u32 csa);

// ---- Hooks of the texture cache and primitive assembly ---------------------

// At the creation of texture slot `id` from freshly decoded pixels: returns
// replacement pixels (malloc'ed, the caller owns them) with their size, or
// null; may add pictures to the slot or put it on the wait list.
u8* texpack_on_create(u32 id, const u32* pixels, u32 tbp, u32 tbw, u32 psm, int w, int h,
                      u32 cbp, u32 cpsm, u32 csa, u64 name, int* out_w, int* out_h);
// At every textured draw: replaces waiting textures whose pictures loaded.
void texpack_poll_waits();
// A new slot starts without a wait mark (and a new generation).
void texpack_wait_clear(u32 id);
// Textures waiting for their pictures.
u32 texpack_waiting();
// After a draw's vertices are stored: draws inside a named sub-picture with
// an HD picture draw from the HD picture instead.
void texpack_hd_substitute(DrawRecord* d, const DrawVertex* v, u32 n);

// ---- Parsing (also the fuzz target's entry points) --------------------------

// 1 when `name` is a replacement file name (16 hex digits and ".png").
int texpack_parse_name(const char* name, u64* out);
// 1 when `name` is a file of the hash-named pack.
int texpack_parse_hashpack_name(const char* name, u64* tex, u64* pal, u32* format);
// 1 when an index.txt line gives a picture (name, width, height, row0 hash).
int texpack_parse_index_line(const char* line, u64* name, u32* w, u32* h, u64* row0);
// Checks the PNG signature and header of the first bytes of a file: 0 with
// the size when it is a PNG of 1..8192 pixels a side, -1 when it is not a
// PNG or damaged, -2 when it is larger than 8192.
int texpack_png_header(const u8* data, size_t len, u32* w, u32* h);

// ---- Lifecycle --------------------------------------------------------------

// The loader threads stop (they are joined); called at exit too.
void texpack_stop();
// Back to the unread state (tests): threads stopped, tables freed, the
// environment read again at the next use.
void texpack_reset();
