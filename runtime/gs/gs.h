// GS emulation: the GIF paths, GS registers, local memory and the frames.
#pragma once
#include <cstddef>
#include <cstdio>
#include <atomic>

#include "runtime/ee/types.h"

// ---- GIF paths -------------------------------------------------------------

// PATH1: a GIF packet from VU1 data memory (XGKICK) at quadword `start_qw`,
// wrapping round the memory.
void gif_path1(const u8* vu1_data, u32 start_qw);
// PATH2: VIF1 DIRECT/DIRECTHL data in stream mode.
void gif_path2(const u8* data, u32 qwc);
// PATH3: the GIF DMA channel in stream mode.
void gif_dma(const u8* data, u32 qwc);
// PATH3 in packet mode: feeds up to `qwc` quadwords, stops at the end of one
// GIF packet; returns the quadwords consumed and sets *ended.
u32 gif_dma_packet(const u8* data, u32 qwc, int* ended);

// Seals the frame's draws for the main thread at a flip.
void gpu_seal_frame();

// The parse state of one path.
struct GifPathState {
    u64 tag;   // low half of the current GIFtag (0 = none)
    u64 regs;  // REGS: sixteen 4-bit register descriptors
    s32 loops; // NLOOP left; 0 = the next quadword is a GIFtag
    s32 reg;   // position in REGS within the current loop
};
static_assert(sizeof(GifPathState) == 24, "path states are saved whole");
extern GifPathState gif_paths[3];  // PATH1, PATH2, PATH3
extern u32 gs_cur_path;  // 1-3: the path of the data being parsed

// Parses `qwc` quadwords on one path; packet mode (1) stops at the end of a
// GIF packet. Returns the quadwords consumed.
u32 gif(GifPathState* p, const u8* data, u32 qwc, int packet);
u64 gs_stats_tags();

// ---- GS registers ----------------------------------------------------------

// One queued vertex (filled by primitive assembly).
struct GsVertex {
    float x, y;   // (X - OFX) / 16, (Y - OFY) / 16
    u32 z;
    float s, t;   // ST
    float q;      // the Q latch
    u32 u, v;     // UV
    u32 rgba;
};
static_assert(sizeof(GsVertex) == 36, "vertex queue entries are 36 bytes");

// The register file; its raw image is saved into recordings, so the field
// order and widths are fixed. [2] = drawing contexts 1 and 2.
struct GsRegisters {
    u64 prim;          // effective PRIM (PRMODECONT/PRMODE applied)
    u64 prim_written;
    u64 rgbaq, st, uv, texa;
    u64 prmodecont = 1;
    u64 prmode;
    u64 tex0[2], tex1[2], clamp[2], xyoffset[2], scissor[2];
    u64 alpha[2], test[2], frame[2], zbuf[2], fba[2];
    u64 bitbltbuf, trxpos, trxreg, trxdir;
    u32 q;             // float bits of the Q latch
    GsVertex queue[3];
    u32 nverts;        // 0-3
    u32 trx_active;    // a host-to-local transfer takes IMAGE data
    u32 dsax, dsay, rrw, rrh;  // latched at the TRXDIR write
    u32 pixels_written;
    u32 reserved;
};
static_assert(sizeof(GsRegisters) == 400, "the register record is saved whole");
static_assert(offsetof(GsRegisters, q) == 256 && offsetof(GsRegisters, queue) == 260 &&
                  offsetof(GsRegisters, nverts) == 368 &&
                  offsetof(GsRegisters, pixels_written) == 392,
              "GsRegisters field offsets");
extern GsRegisters gs_regs;

// One GS register write (A+D address, 64-bit value).
void reg_write(u32 addr, u64 value);
// Builds the local-memory tables (they are constant: nothing to do at run
// time) and is kept as the start-up entry point of read-outs.
void gs_init();
// Back to the start state: registers, paths, local memory, counters, caches
// and texture slots (tests, the replayer).
void gs_reset();

// Recent host-to-local upload rectangles, oldest first (kept only while the
// texture packs use pictures).
struct UploadRect {
    u32 dbp, dbw, dpsm, x, y, w, h;
};
constexpr int GS_MAX_UPRECTS = 1024;
extern UploadRect gs_uprects[GS_MAX_UPRECTS];
extern u32 gs_nuprects;

// Float-to-integer conversion of texture coordinates and rectangles: rounds
// toward zero and saturates at [lo, hi]; NaN gives lo.
inline int gs_f2i(double v, int lo, int hi) {
    if (!(v >= (double)lo)) return lo;  // also NaN
    if (v >= (double)hi) return hi;
    return (int)v;
}

// ---- Seams of primitive assembly and the frame being built ----------------

// One vertex of an XYZ register write; kick 0 queues without drawing.
void vertex(u16 x, u16 y, u32 z, int kick);
// The number the frame being built will get; the clock of texture ages.
extern u32 gs_rec_frame;

// A decoded texture queued for the renderer. The pixels are malloc'ed and
// owned by the upload (freed when its frame is released).
struct TexUpload {
    u32 id;
    s32 width, height;
    u8* pixels;
    u32 region_x, region_y, region_w, region_h;
    u32 fill;
};
// Appends an upload or a released texture id to the frame being built.
void gpu_frame_upload(const TexUpload& up);
void gpu_frame_release(u32 id);

// Where the GS sends vertices, uploads and releases; tests point these at
// call logs. The defaults are the functions above.
struct GsHooks {
    void (*vertex)(u16 x, u16 y, u32 z, int kick);
    void (*upload)(const TexUpload& up);
    void (*released)(u32 id);
    // Whether upload rectangles are kept (texpack_pictures_on).
    int (*pictures_on)();
    // The texture packs' say at a texture's creation (texpack_on_create).
    u8* (*replace)(u32 id, const u32* pixels, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp,
                   u32 cpsm, u32 csa, u64 name, int* out_w, int* out_h);
};
extern GsHooks gs_hooks;

// ---- Local memory ----------------------------------------------------------

constexpr u32 GS_VRAM_WORDS = 1u << 20;  // 4 MB
constexpr u32 GS_PAGES = 512;
extern u32 gs_vram[GS_VRAM_WORDS];

// Pixel-to-offset tables of every format (constant).
struct GsTables {
    u16 in32[2][32][64];      // PSMCT32, PSMZ32: word within the page
    u16 in16[4][64][64];      // PSMCT16, PSMZ16, PSMCT16S, PSMZ16S: halfword
    u16 in8[64][128];         // PSMT8: byte
    u16 in4[128][128];        // PSMT4: nibble
    u8 col8[16][16];          // one PSMT8 block
    u16 col4[16][32];         // one PSMT4 block
    u8 col8_shuf[2][4][16];   // even/odd column shuffles of 16 x 4 PSMT8 pixels
};
extern const GsTables gs_tab;

// Pixel formats.
enum : u32 {
    PSMCT32 = 0x00, PSMCT24 = 0x01, PSMCT16 = 0x02, PSMCT16S = 0x0A, PSMT8 = 0x13,
    PSMT4 = 0x14, PSMT8H = 0x1B, PSMT4HL = 0x24, PSMT4HH = 0x2C, PSMZ32 = 0x30,
    PSMZ24 = 0x31, PSMZ16 = 0x32, PSMZ16S = 0x3A,
};
// Bits per pixel of a PSM (Z formats as their colour twins; unlisted 32).
u32 gs_bpp(u32 psm);

// Storage kinds.
enum GsKind : u8 { GK_32, GK_24, GK_16, GK_16S, GK_8, GK_4, GK_8H, GK_4HL, GK_4HH };
struct GsFmt {
    u8 kind;
    u8 z;  // Z arrangement
};
// The kind of a listed PSM; an unlisted one is a CT32 word.
GsFmt gs_fmt(u32 psm);
// The kind local-to-local copies use: unlisted PSMs by their low four bits.
GsFmt gs_fmt_copy(u32 psm);

// Unit indices (word, halfword, byte, nibble) of a pixel; bw already
// normalised (0 as 1, halved for the 8- and 4-bit formats).
inline u32 gs_word32(u32 bp, u32 bw, u32 x, u32 y, int z) {
    return ((bp + 32 * (x / 64 + bw * (y / 32))) * 64 + gs_tab.in32[z][y & 31][x & 63]) &
           (GS_VRAM_WORDS - 1);
}
inline u32 gs_half16(u32 bp, u32 bw, u32 x, u32 y, int t) {
    return ((bp + 32 * (x / 64 + bw * (y / 64))) * 128 + gs_tab.in16[t][y & 63][x & 63]) &
           (GS_VRAM_WORDS * 2 - 1);
}
inline u32 gs_byte8(u32 bp, u32 bw, u32 x, u32 y) {
    return ((bp + 32 * (x / 128 + bw * (y / 64))) * 256 + gs_tab.in8[y & 63][x & 127]) &
           (GS_VRAM_WORDS * 4 - 1);
}
inline u32 gs_nib4(u32 bp, u32 bw, u32 x, u32 y) {
    return ((bp + 32 * (x / 128 + bw * (y / 128))) * 512 + gs_tab.in4[y & 127][x & 127]) &
           (GS_VRAM_WORDS * 8 - 1);
}
// The raw bits of one pixel (bw as written in the register).
u32 gs_pixel_read(GsFmt f, u32 bp, u32 bw, u32 x, u32 y);
void gs_pixel_write(GsFmt f, u32 bp, u32 bw, u32 x, u32 y, u32 v);

// Change tracking.
extern u32 gs_page_gen[GS_PAGES];
extern u32 gs_vram_writes;
extern u8 rt_fbp[GS_PAGES];  // pages that draws render into
// 1 when page p starts a copy the GPU renderer made on its targets out of a
// frame buffer (gpu_frame_copy): textures there are drawn from that target.
int gpu_copied_page(u32 p);
// Transfers wrote blocks [first, first + count): a copy held on the targets
// for pages there is no longer their picture.
void gpu_copies_written(u32 first_block, u32 count);
extern std::atomic<u64> gs_upload_written, gs_upload_skipped;
void pages_written(u32 first_block, u32 count);
u64 hash_lanes(const u8* data, u32 len, u64 seed);
u64 pages_hash(u32 first_page, u32 count);

// The host-to-local transfer buffer (filled from IMAGE data).
extern u8* gs_tbuf;
extern u32 gs_tbuf_len;
void gs_image_data(const u8* data, u32 bytes);
// The blocks a host-to-local transfer may touch.
void transfer_blocks(u32* first, u32* count);
// Writes the buffered host-to-local data to local memory.
void transfer_flush();
// Local-to-local copy of the latched rectangle (TRXDIR 2).
void gs_copy_local();
// Whether whole aligned PSMT8 uploads take the 16 x 4 shuffle path (tests
// compare it with the per-pixel path).
void gs_t8_fast_path(int on);
// Local memory, counters and caches back to the start state.
void gs_mem_reset();
void gs_tex_reset_all();
// Drops the look-ups that trust page counters (after a state restore).
void gs_tex_forget_lookups();

// Saves (write != 0) or restores the GS state through the recording's block
// I/O.
void gs_state_io(FILE* f, int write);
// The whole memory as 1024 x 1024 PSMCT32 pixels, alpha 0xFF.
void gs_dump_vram(u32* out);

// ---- Texture cache ---------------------------------------------------------

struct TexIdentity {
    u64 key;   // TEX0 without CLD
    u64 texa;
    u64 hash;  // content hash of the pages
};
struct TexPicture {
    u64 name;
    u16 x, y, w, h;
};
struct TexEntry {
    TexIdentity ident;
    s32 width, height;
    u32 last_use;
    u32 alive;
    u32 flat;
    u32 npics;
    TexPicture* pics;  // malloc'ed
    u64 hd_name;
    u64 name;
};
constexpr u32 GS_TEX_SLOTS = 8192;  // ids 1-8191
extern TexEntry gs_tex_ents[GS_TEX_SLOTS];
extern std::atomic<u64> gs_tex_bytes;
extern u64 gs_tex0_now;
extern int gs_decode_indices;

// Counters of the lookup layers and decodes (tests, the panel).
struct TexCounters {
    u64 memo_hits, fast_hits, content_hits, pixel_hits, decodes, created, failed;
};
extern TexCounters gs_tex_count;

// RGBA8 pixels of a texture.
void tex_decode(u32* out, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp, u32 cpsm, u32 csa);
// The texture of a textured draw of context ctx: a slot id > 0, -1 for none,
// or -(page) - 2 to sample the render target at that page; *w, *h its size.
int gs_tex_lookup(int ctx, int* w, int* h);
u32 texture_new(const TexIdentity& id, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp,
                u32 cpsm, u32 csa, u32* pixels, u64 name);
u32 tex_alloc(int w, int h);
void tex_release(u32 id);
void gs_textures_reset();
// Called by the seal: carries out a requested reset.
void gs_textures_seal();
u32 gpu_tex_stats(u64* bytes);
// Colour expansion of a texel or palette entry with TEXA.
u32 gs_expand(u32 v, u32 psm, u64 texa);
// Palette entry `index` of an 8- or 4-bit texture format (CSA applied).
u32 gs_clut_lookup(u32 psm, u32 cbp, u32 cpsm, u32 csa, u32 index, u64 texa);
// Pages of a texture: first page and count.
void tex_footprint(u32 tbp, u32 tbw, u32 psm, int w, int h, u32* first, u32* count);
