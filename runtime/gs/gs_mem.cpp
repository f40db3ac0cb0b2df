// GS local memory: the 4 MB of swizzled pages, the pixel tables of every
// format, host-to-local transfers with their de-duplication, the per-page
// change tracking and the state blocks of recordings.
#include <cstdlib>
#include <cstring>
#include <vector>
#include <smmintrin.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gsrec.h"

// Pixels reach the 32-bit words of this array through compile-time tables that turn a position
// inside a page into a word, halfword, byte or nibble index. gs_image_data gathers incoming bytes
// until a transfer is complete, then transfer_flush skips it as a repeat or writes it into memory.
// Writers also call pages_written, which raises one counter per page; pages_hash and the upload
// check trust those counters instead of rereading memory. A direct write to the array that leaves
// the counters alone would therefore make both work from stale knowledge.
alignas(64) u32 gs_vram[GS_VRAM_WORDS];
// Write counter per 8192-byte page. Only a change of value matters to the caches, so it may wrap;
// it must be raised for every page whose contents change.
u32 gs_page_gen[GS_PAGES];
u32 gs_vram_writes;
u8 rt_fbp[GS_PAGES];
std::atomic<u64> gs_upload_written{0}, gs_upload_skipped{0};

u8* gs_tbuf;
u32 gs_tbuf_len;
// tbuf_cap is the allocated size of gs_tbuf, tbuf_need the fill level at which gs_image_data
// flushes. tbuf_need is set when a buffer starts filling and again after a partial flush.
static u32 tbuf_cap, tbuf_need;

// ---- Tables ----------------------------------------------------------------

namespace {

// Number of the 256-byte block at each block row and column of a page. The 8-bit format has the
// same 4 by 8 arrangement and reuses this table, as the 4-bit format reuses blk16.
constexpr u8 blk32[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21},
                            {2, 3, 6, 7, 18, 19, 22, 23},
                            {8, 9, 12, 13, 24, 25, 28, 29},
                            {10, 11, 14, 15, 26, 27, 30, 31}};
constexpr u8 blk16[8][4] = {{0, 2, 8, 10},    {1, 3, 9, 11},    {4, 6, 12, 14},
                            {5, 7, 13, 15},   {16, 18, 24, 26}, {17, 19, 25, 27},
                            {20, 22, 28, 30}, {21, 23, 29, 31}};
constexpr u8 blk16s[8][4] = {{0, 2, 16, 18},   {1, 3, 17, 19},   {8, 10, 24, 26},
                             {9, 11, 25, 27},  {4, 6, 20, 22},   {5, 7, 21, 23},
                             {12, 14, 28, 30}, {13, 15, 29, 31}};
// The seeds give a pixel's place inside one 64-byte column, counted in units of the format: words
// here, then halfwords, bytes and nibbles below. A column is two pixel rows high at 32 and 16
// bits, four at 8 and 4 bits.
constexpr u8 col32_seed[2][8] = {{0, 1, 4, 5, 8, 9, 12, 13}, {2, 3, 6, 7, 10, 11, 14, 15}};
constexpr u8 col16_seed[2][16] = {{0, 2, 8, 10, 16, 18, 24, 26, 1, 3, 9, 11, 17, 19, 25, 27},
                                  {4, 6, 12, 14, 20, 22, 28, 30, 5, 7, 13, 15, 21, 23, 29, 31}};
constexpr u8 col8_seed[4][16] = {{0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54},
                                 {8, 12, 24, 28, 40, 44, 56, 60, 10, 14, 26, 30, 42, 46, 58, 62},
                                 {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23},
                                 {41, 45, 57, 61, 9, 13, 25, 29, 43, 47, 59, 63, 11, 15, 27, 31}};
constexpr u8 col4_seed[4][32] = {
    {0, 8, 32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98, 106,
     4, 12, 36, 44, 68, 76, 100, 108, 6, 14, 38, 46, 70, 78, 102, 110},
    {16, 24, 48, 56, 80, 88, 112, 120, 18, 26, 50, 58, 82, 90, 114, 122,
     20, 28, 52, 60, 84, 92, 116, 124, 22, 30, 54, 62, 86, 94, 118, 126},
    {65, 73, 97, 105, 1, 9, 33, 41, 67, 75, 99, 107, 3, 11, 35, 43,
     69, 77, 101, 109, 5, 13, 37, 45, 71, 79, 103, 111, 7, 15, 39, 47},
    {81, 89, 113, 121, 17, 25, 49, 57, 83, 91, 115, 123, 19, 27, 51, 59,
     85, 93, 117, 125, 21, 29, 53, 61, 87, 95, 119, 127, 23, 31, 55, 63}};

constexpr GsTables build_tables() {
    GsTables t{};
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) {
            int block = blk32[y / 8][x / 8];
            // Each pair of rows fills one column of 16 words. For x = 9, y = 2 the block is 1 and
            // the word is 1 + 16 = 17, so the entry is 64 + 17 = 81.
            int cw = col32_seed[y & 1][x & 7] + 16 * ((y & 7) / 2);
            t.in32[0][y][x] = (u16)(block * 64 + cw);
            // The depth layouts hold the same blocks in another order: flipping bits 3 and 4 of
            // the block number turns block 1 into 25, and block 24 into 0.
            t.in32[1][y][x] = (u16)((block ^ 24) * 64 + cw);
        }
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int ch = col16_seed[y & 1][x & 15] + 32 * ((y & 7) / 2);
            int b = blk16[y / 8][x / 16], bs = blk16s[y / 8][x / 16];
            // The first index must agree with t16: 0 and 1 are the plain 16-bit layout without and
            // with depth order, 2 and 3 the same pair for the S layout.
            t.in16[0][y][x] = (u16)(b * 128 + ch);
            t.in16[1][y][x] = (u16)((b ^ 24) * 128 + ch);
            t.in16[2][y][x] = (u16)(bs * 128 + ch);
            t.in16[3][y][x] = (u16)((bs ^ 24) * 128 + ch);
        }
    for (int y = 0; y < 16; y++) {
        // In every second column of a block the groups of four pixels trade places, hence x ^ 4
        // when bit 2 of y is set. The largest result is 63 + 192 = 255, which just fits the u8.
        for (int x = 0; x < 16; x++)
            t.col8[y][x] = (u8)(col8_seed[y & 3][(y & 4) ? (x ^ 4) : x] + 64 * (y / 4));
        for (int x = 0; x < 32; x++)
            t.col4[y][x] = (u16)(col4_seed[y & 3][(y & 4) ? (x ^ 4) : x] + 128 * (y / 4));
    }
    // An 8-bit page is 128 by 64 pixels in blocks of 16 by 16; a 4-bit page is 128 by 128 in
    // blocks of 32 by 16. Block strides are 256 bytes and 512 nibbles.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++)
            t.in8[y][x] = (u16)(blk32[y / 16][x / 16] * 256 + t.col8[y & 15][x & 15]);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++)
            t.in4[y][x] = (u16)(blk16[y / 16][x / 32] * 512 + t.col4[y & 15][x & 31]);
    // Shuffles for 16 x 4 PSMT8 pixels (four source rows of 16 bytes) into a
    // 64-byte column: source row r puts the four bytes bound for column row j
    // into its dword j, in the order of their places; an unpack of rows 0/1
    // with rows 2/3 then interleaves them (rows 0, 1 fill the even places,
    // rows 2, 3 the odd ones).
    for (int par = 0; par < 2; par++)
        for (int r = 0; r < 4; r++)
            for (int x = 0; x < 16; x++) {
                int dest = col8_seed[r][par ? (x ^ 4) : x];
                // Example for row 0, x = 1: the seed is 4, so j = 0 and k = 2, and the byte ends
                // at place 4 after interleaving. Row 1 has seeds 8 to 14 within a column row; the
                // & 3 folds them to the same four slots, since the dword unpack puts row 1 in the
                // upper half.
                int j = dest / 16, k = ((dest % 16) >> 1) & 3;
                t.col8_shuf[par][r][4 * j + k] = (u8)x;
            }
    return t;
}

}  // namespace

// Built at compile time, so the tables are usable before any dynamic initialisation runs and
// gs_init has nothing to do.
constinit const GsTables gs_tab = build_tables();

void gs_init() {}

// ---- Formats ---------------------------------------------------------------

u32 gs_bpp(u32 psm) {
    // Folds the depth formats onto the colour codes with the same low four bits, so 0x3A is sized
    // like 0x0A, 16 bits.
    if ((psm & 0x30) == 0x30) psm &= 0xF;
    switch (psm) {
    case PSMCT24: return 24;
    case PSMCT16: case PSMCT16S: return 16;
    case PSMT8: case PSMT8H: return 8;
    case PSMT4: case PSMT4HL: case PSMT4HH: return 4;
    default: return 32;
    }
}

// Splits a format code into storage kind and a depth flag, which selects the block order in the
// tables. A code that is not listed is handled as plain 32-bit.
GsFmt gs_fmt(u32 psm) {
    switch (psm) {
    case PSMCT24: return {GK_24, 0};
    case PSMCT16: return {GK_16, 0};
    case PSMCT16S: return {GK_16S, 0};
    case PSMT8: return {GK_8, 0};
    case PSMT4: return {GK_4, 0};
    case PSMT8H: return {GK_8H, 0};
    case PSMT4HL: return {GK_4HL, 0};
    case PSMT4HH: return {GK_4HH, 0};
    case PSMZ32: return {GK_32, 1};
    case PSMZ24: return {GK_24, 1};
    case PSMZ16: return {GK_16, 1};
    case PSMZ16S: return {GK_16S, 1};
    default: return {GK_32, 0};
    }
}

// Differs from gs_fmt only for codes outside the list: here the low four bits still choose the
// width and bits 4 and 5 the depth order. Code 0x12 gives GK_16, where gs_fmt gives GK_32.
GsFmt gs_fmt_copy(u32 psm) {
    switch (psm) {
    case PSMCT32: case PSMCT24: case PSMCT16: case PSMCT16S: case PSMT8: case PSMT4:
    case PSMT8H: case PSMT4HL: case PSMT4HH: case PSMZ32: case PSMZ24: case PSMZ16:
    case PSMZ16S:
        return gs_fmt(psm);
    default: break;
    }
    u8 z = (psm & 0x30) == 0x30;
    switch (psm & 0xF) {
    case 2: return {GK_16, z};
    case 0xA: return {GK_16S, z};
    case 1: return {GK_24, z};
    default: return {GK_32, z};
    }
}

// Converts a buffer width in units of 64 pixels to whole pages per row. Pages of the 8-bit and
// 4-bit kinds are 128 pixels wide, so 10 becomes 5; a width of 1 becomes 0, which puts every page
// row at the same base.
static inline u32 norm_bw(u8 kind, u32 bw) {
    if (bw == 0) bw = 1;
    return (kind == GK_8 || kind == GK_4) ? bw / 2 : bw;
}

static inline int t16(GsFmt f) { return (f.kind == GK_16S ? 2 : 0) + f.z; }

u32 gs_pixel_read(GsFmt f, u32 bp, u32 bw, u32 x, u32 y) {
    bw = norm_bw(f.kind, bw);
    switch (f.kind) {
    case GK_16: case GK_16S: {
        u32 h = gs_half16(bp, bw, x, y, t16(f));
        // The address counts halfwords, two per word with the even one in the low bits; halfword 5
        // is the upper half of word 2. The byte and nibble cases split their index the same way.
        return (gs_vram[h >> 1] >> (16 * (h & 1))) & 0xFFFF;
    }
    case GK_8: {
        u32 b = gs_byte8(bp, bw, x, y);
        return (gs_vram[b >> 2] >> (8 * (b & 3))) & 0xFF;
    }
    case GK_4: {
        u32 n = gs_nib4(bp, bw, x, y);
        return (gs_vram[n >> 3] >> (4 * (n & 7))) & 0xF;
    }
    default: break;
    }
    // The remaining kinds share the 32-bit layout and differ only in which bits of the word they
    // own. The 8H and 4H kinds live in the top byte that a 24-bit pixel leaves alone.
    u32 w = gs_vram[gs_word32(bp, bw, x, y, f.z)];
    switch (f.kind) {
    case GK_24: return w & 0xFFFFFF;
    case GK_8H: return w >> 24;
    case GK_4HL: return (w >> 24) & 0xF;
    case GK_4HH: return w >> 28;
    default: return w;
    }
}

// Replaces one field and keeps the rest of the word. Bits of v above the mask are dropped, so
// callers may pass a wider value.
static inline void put_bits(u32 word, u32 shift, u32 mask, u32 v) {
    gs_vram[word] = (gs_vram[word] & ~(mask << shift)) | ((v & mask) << shift);
}

// Does not touch the page counters: the caller has to report the blocks it wrote with
// pages_written, as gs_copy_local does after its loop.
void gs_pixel_write(GsFmt f, u32 bp, u32 bw, u32 x, u32 y, u32 v) {
    bw = norm_bw(f.kind, bw);
    switch (f.kind) {
    case GK_16: case GK_16S: {
        u32 h = gs_half16(bp, bw, x, y, t16(f));
        put_bits(h >> 1, 16 * (h & 1), 0xFFFF, v);
        return;
    }
    case GK_8: {
        u32 b = gs_byte8(bp, bw, x, y);
        put_bits(b >> 2, 8 * (b & 3), 0xFF, v);
        return;
    }
    case GK_4: {
        u32 n = gs_nib4(bp, bw, x, y);
        put_bits(n >> 3, 4 * (n & 7), 0xF, v);
        return;
    }
    default: break;
    }
    u32 w = gs_word32(bp, bw, x, y, f.z);
    switch (f.kind) {
    case GK_24: put_bits(w, 0, 0xFFFFFF, v); return;
    case GK_8H: put_bits(w, 24, 0xFF, v); return;
    case GK_4HL: put_bits(w, 24, 0xF, v); return;
    case GK_4HH: put_bits(w, 28, 0xF, v); return;
    default: gs_vram[w] = v; return;
    }
}

// ---- Copies held on the renderer's targets ------------------------------------
// A local copy out of a frame buffer the GPU renderer draws into is repeated
// on its targets (gpu_frame_copy); the destination's start page then reads as
// a target for textures until a transfer writes into its pages. Touched on the
// GS thread only.

namespace {
struct CopiedPages {
    u32 page, npages;
};
constexpr int COPIED_MAX = 16;
// Kept oldest first. copied_add evicts from the front, and gpu_copies_written compacts without
// changing the order.
CopiedPages copied[COPIED_MAX];
int ncopied;
}  // namespace

int gpu_copied_page(u32 p) {
    // Matches the start page alone; a page further inside a copied range does not count.
    for (int i = 0; i < ncopied; i++)
        if (copied[i].page == p) return 1;
    return 0;
}

void gpu_copies_written(u32 first_block, u32 count) {
    u64 first = first_block / 32, last = ((u64)first_block + count) / 32;
    int k = 0;
    // Keeps an entry only if it lies wholly above the written range or ends at or before its first
    // page. Since last is inclusive, writing blocks 0 to 31 gives last = 1 and also drops an entry
    // starting at page 1.
    for (int i = 0; i < ncopied; i++)
        if (copied[i].page > last || (u64)copied[i].page + copied[i].npages <= first) copied[k++] = copied[i];
    ncopied = k;
}

static void copied_add(u32 page, u32 npages) {
    if (ncopied == COPIED_MAX) {
        std::memmove(copied, copied + 1, sizeof(CopiedPages) * (COPIED_MAX - 1));
        ncopied--;
    }
    // A page count of 0 is stored as 1, because an empty range could escape the overlap test for a
    // write to its own start page.
    copied[ncopied++] = CopiedPages{page, npages ? npages : 1};
}

// ---- Change tracking -------------------------------------------------------

// Raises the counters of every page the blocks touch, including the page
// the end falls on; a range that runs past the top of memory continues at
// page 0.
void pages_written(u32 first_block, u32 count) {
    gpu_copies_written(first_block, count);
    gs_vram_writes++;
    u64 first = first_block / 32, last = ((u64)first_block + count) / 32;
    u64 n = last - first + 1;
    // Without this limit a range longer than memory would wrap and raise some counters twice. The
    // mask in the loop relies on GS_PAGES being a power of two.
    if (n > GS_PAGES) n = GS_PAGES;
    for (u64 i = 0; i < n; i++) gs_page_gen[(first + i) & (GS_PAGES - 1)]++;
}

static inline u64 rotl(u64 v, int r) { return (v << r) | (v >> (64 - r)); }

// Mixes four 8-byte words per 32-byte step in independent lanes and folds them together at the
// end. The length is not part of the hash and a short last step is padded with zeros, so callers
// with varying lengths must put the length into the seed.
u64 hash_lanes(const u8* data, u32 len, u64 seed) {
    u64 l0 = seed, l1 = seed ^ 0xC2B2AE3D27D4EB4FULL, l2 = seed ^ 0x27D4EB2F165667C5ULL,
        l3 = seed ^ 0x165667B19E3779F9ULL;
    for (u32 off = 0; off < len; off += 32) {
        u64 w[4] = {0, 0, 0, 0};
        std::memcpy(w, data + off, len - off >= 32 ? 32 : len - off);
        l0 = rotl((l0 ^ w[0]) * 0x9E3779B97F4A7C15ULL, 31);
        l1 = rotl((l1 ^ w[1]) * 0xFF51AFD7ED558CCDULL, 29);
        l2 = rotl((l2 ^ w[3]) * 0x100000001B3ULL, 27);
        l3 = rotl((l3 ^ w[2]) * 0xC4CEB9FE1A85EC53ULL, 31);
    }
    u64 h = rotl(l1, 17) ^ rotl(l3, 31) ^ l0 ^ rotl(l2, 47);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 29;
    return h;
}

namespace {
// Cached content hash of one page, good as long as gen still equals the page's counter.
struct PageSeen {
    u32 gen, valid;
    u64 hash;
};
PageSeen seen[GS_PAGES];

// One remembered upload: where it went (key), what it contained (hash) and a digest of the
// destination's page counters just after it was written (pages). The table is direct-mapped, so a
// colliding upload replaces the older entry.
struct UploadSeen {
    u64 key, hash, pages;
    u32 valid;
};
UploadSeen uploads_seen[1024];
// -1 means the environment variable has not been read yet; transfer_flush then settles it to 0 or
// 1.
int dedup_on = -1;

// The panel counters have one writer: a plain load and store suffice.
inline void bump(std::atomic<u64>& c) { c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
}  // namespace

u64 pages_hash(u32 first_page, u32 count) {
    u64 h = count ^ 0x9E3779B97F4A7C15ULL;
    for (u64 p = first_page; p < (u64)first_page + count; p++) {
        PageSeen& s = seen[p & (GS_PAGES - 1)];
        u32 gen = gs_page_gen[p & (GS_PAGES - 1)];
        // A page is hashed again only after its counter has moved, so repeated calls over
        // unchanged memory cost one comparison per page.
        if (!s.valid || s.gen != gen) {
            s.hash = hash_lanes((const u8*)&gs_vram[(p & (GS_PAGES - 1)) * 2048], 8192,
                                0x9E3779B97F4A7C15ULL);
            s.gen = gen;
            s.valid = 1;
        }
        // The page number is mixed in along with the contents, so two equal pages at different
        // places give different results.
        h = ((h ^ s.hash) * 0x9E3779B97F4A7C15ULL) ^ p;
    }
    return h;
}

// ---- Host-to-local transfers ----------------------------------------------

void transfer_blocks(u32* first, u32* count) {
    u32 dbp = (u32)(gs_regs.bitbltbuf >> 32) & 0x3FFF;
    u32 dbw = (u32)(gs_regs.bitbltbuf >> 48) & 0x3F;
    if (dbw == 0) dbw = 1;
    u32 bpp = gs_bpp((u32)(gs_regs.bitbltbuf >> 56) & 0x3F);
    u32 ph, f;
    if (bpp >= 24) ph = 32, f = dbw;
    else if (bpp == 16) ph = 64, f = dbw;
    else if (bpp == 8) ph = 64, f = (dbw + 1) / 2;
    else ph = 128, f = (dbw + 1) / 2;
    // Counts blocks from row 0 of the buffer down to 64 rows below the rectangle, rounded up. With
    // dbw = 10, 32 bits, dsay = 64 and rrh = 32 that is 160 rows, or 1600 blocks.
    u64 total = ((u64)dbw * bpp * ((u64)gs_regs.dsay + gs_regs.rrh + 64) * 64 / 8 + 255) / 256;
    // Leaves out the full page rows above the rectangle. In the same example 64 / 32 = 2 page rows
    // of 10 pages give 640 blocks, so the range starts at dbp + 640 and has 960 blocks. The limit
    // below keeps the count from going negative.
    u64 skip = (u64)(gs_regs.dsay / ph) * f * 32;
    if (skip > total) skip = total;
    *first = dbp + (u32)skip;
    *count = (u32)(total - skip);
}

// Bytes still needed for the rest of the current transfer.
static u32 bytes_left() {
    u32 bpp = gs_bpp((u32)(gs_regs.bitbltbuf >> 56) & 0x3F);
    u64 total = (u64)gs_regs.rrw * gs_regs.rrh;
    u64 left = total > gs_regs.pixels_written ? total - gs_regs.pixels_written : 0;
    // Rounds up so that an odd number of 4-bit pixels gets its last half byte: 3 pixels are 12
    // bits and need 2 bytes.
    return (u32)((left * bpp + 7) / 8);
}

// Appends a piece of image data and flushes once the rest of the rectangle is covered. Data is
// ignored when no transfer is active or the rectangle is already full, and surplus bytes in the
// final piece are dropped by the flush.
void gs_image_data(const u8* data, u32 bytes) {
    if (!gs_regs.trx_active || gs_regs.rrw == 0) return;
    if ((u64)gs_regs.pixels_written >= (u64)gs_regs.rrw * gs_regs.rrh) return;  // transfer complete
    if (gs_tbuf_len == 0) tbuf_need = bytes_left();
    u64 want = (u64)gs_tbuf_len + bytes;
    if (want > tbuf_cap) {
        // Room for twice the transfer keeps later pieces from growing the buffer again: a 256 by
        // 256 8-bit image needs 65536 bytes and gets 131072. The upper limit exists because
        // tbuf_cap is 32 bits wide.
        u64 cap = 2 * (u64)tbuf_need;
        if (cap < want) cap = want;
        if (cap > 0xFFFFFFF0ULL) rt_fatal(nullptr, "GS transfer buffer of %llu bytes", (unsigned long long)cap);
        u8* nb = (u8*)std::realloc(gs_tbuf, cap);
        if (!nb) rt_fatal(nullptr, "out of memory for a GS transfer of %llu bytes", (unsigned long long)cap);
        gs_tbuf = nb;
        tbuf_cap = (u32)cap;
    }
    std::memcpy(gs_tbuf + gs_tbuf_len, data, bytes);
    gs_tbuf_len += bytes;
    if (gs_tbuf_len >= tbuf_need) transfer_flush();
}

namespace {

// Address of pixel x of one row, per storage kind.
template <int K>
struct RowAddr;
template <>
struct RowAddr<GK_32> {
    u32 base;
    const u16* row;
    RowAddr(u32 bp, u32 bw, u32 y, int z) : base(bp + 32 * bw * (y / 32)), row(gs_tab.in32[z][y & 31]) {}
    // With bp = 0, bw = 10, y = 40 the base is block 320. x = 70 lies in the next page, block 352,
    // and the table gives 140 for column 6 of row 8, so the word is 352 * 64 + 140 = 22668.
    u32 at(u32 x) const { return ((base + 32 * (x / 64)) * 64 + row[x & 63]) & (GS_VRAM_WORDS - 1); }
};
template <>
struct RowAddr<GK_16> {
    u32 base;
    const u16* row;
    RowAddr(u32 bp, u32 bw, u32 y, int t) : base(bp + 32 * bw * (y / 64)), row(gs_tab.in16[t][y & 63]) {}
    u32 at(u32 x) const { return ((base + 32 * (x / 64)) * 128 + row[x & 63]) & (GS_VRAM_WORDS * 2 - 1); }
};
template <>
struct RowAddr<GK_8> {
    u32 base;
    const u16* row;
    RowAddr(u32 bp, u32 bw, u32 y, int) : base(bp + 32 * bw * (y / 64)), row(gs_tab.in8[y & 63]) {}
    u32 at(u32 x) const { return ((base + 32 * (x / 128)) * 256 + row[x & 127]) & (GS_VRAM_WORDS * 4 - 1); }
};
template <>
struct RowAddr<GK_4> {
    u32 base;
    const u16* row;
    RowAddr(u32 bp, u32 bw, u32 y, int) : base(bp + 32 * bw * (y / 128)), row(gs_tab.in4[y & 127]) {}
    u32 at(u32 x) const { return ((base + 32 * (x / 128)) * 512 + row[x & 127]) & (GS_VRAM_WORDS * 8 - 1); }
};

// Writes pixels n0 .. n0 + count - 1 of the transfer from src (packed at the
// format's width, starting at a pixel boundary).
template <int K>
void write_run(GsFmt f, u32 bp, u32 bw, const u8* src, u32 n0, u32 count) {
    u32 x0 = gs_regs.dsax, y0 = gs_regs.dsay, rrw = gs_regs.rrw;
    u32 n = n0, end = n0 + count, i = 0;
    while (n < end) {
        u32 col = n % rrw, y = y0 + n / rrw;
        u32 run = rrw - col;
        if (run > end - n) run = end - n;
        // Several kinds share an address layout: the S variant uses the 16-bit one with another
        // table index, and the kinds held in part of a word use the 32-bit one.
        constexpr int AK = (K == GK_16S) ? GK_16 : (K == GK_24 || K == GK_8H || K == GK_4HL || K == GK_4HH) ? GK_32 : K;
        RowAddr<AK> ra(bp, bw, y, AK == GK_16 ? t16(f) : f.z);
        u32 x = x0 + col;
        for (u32 k = 0; k < run; k++, x++, i++) {
            if constexpr (K == GK_32) {
                u32 v;
                std::memcpy(&v, src + 4 * i, 4);
                gs_vram[ra.at(x)] = v;
            } else if constexpr (K == GK_24) {
                u32 v = src[3 * i] | src[3 * i + 1] << 8 | src[3 * i + 2] << 16;
                u32 w = ra.at(x);
                gs_vram[w] = (gs_vram[w] & 0xFF000000u) | v;
            } else if constexpr (K == GK_16 || K == GK_16S) {
                u32 v = src[2 * i] | src[2 * i + 1] << 8;
                u32 h = ra.at(x);
                put_bits(h >> 1, 16 * (h & 1), 0xFFFF, v);
            } else if constexpr (K == GK_8) {
                u32 b = ra.at(x);
                ((u8*)gs_vram)[b] = src[i];
            } else if constexpr (K == GK_4) {
                // The first pixel of each source byte is its low nibble. The parity comes from i,
                // so src has to begin on a byte boundary of the pixel stream.
                u32 v = (src[i >> 1] >> (4 * (i & 1))) & 0xF;
                u32 nb = ra.at(x);
                put_bits(nb >> 3, 4 * (nb & 7), 0xF, v);
            } else if constexpr (K == GK_8H) {
                put_bits(ra.at(x), 24, 0xFF, src[i]);
            } else if constexpr (K == GK_4HL || K == GK_4HH) {
                u32 v = (src[i >> 1] >> (4 * (i & 1))) & 0xF;
                put_bits(ra.at(x), K == GK_4HL ? 24 : 28, 0xF, v);
            }
        }
        n += run;
    }
}

// A whole PSMT8 upload on 16 x 4 groups: each group is one column.
void write_t8_fast(u32 bp, u32 bw, const u8* src) {
    u32 rrw = gs_regs.rrw;
    u8* mem = (u8*)gs_vram;
    for (u32 gy = 0; gy < gs_regs.rrh; gy += 4)
        for (u32 gx = 0; gx < rrw; gx += 16) {
            u32 x = gs_regs.dsax + gx, y = gs_regs.dsay + gy;
            // Rounding down gives the start of the column, wherever in it the group's first pixel
            // lies. Together with the 64-byte alignment of gs_vram this permits the aligned stores
            // below.
            u32 b = gs_byte8(bp, bw, x, y) & ~63u;
            int par = (y >> 2) & 1;
            const u8* s = src + (size_t)gy * rrw + gx;
            __m128i r0 = _mm_loadu_si128((const __m128i*)s);
            __m128i r1 = _mm_loadu_si128((const __m128i*)(s + rrw));
            __m128i r2 = _mm_loadu_si128((const __m128i*)(s + 2 * rrw));
            __m128i r3 = _mm_loadu_si128((const __m128i*)(s + 3 * rrw));
            const u8(*m)[16] = gs_tab.col8_shuf[par];
            r0 = _mm_shuffle_epi8(r0, _mm_loadu_si128((const __m128i*)m[0]));
            r1 = _mm_shuffle_epi8(r1, _mm_loadu_si128((const __m128i*)m[1]));
            r2 = _mm_shuffle_epi8(r2, _mm_loadu_si128((const __m128i*)m[2]));
            r3 = _mm_shuffle_epi8(r3, _mm_loadu_si128((const __m128i*)m[3]));
            __m128i a_lo = _mm_unpacklo_epi32(r0, r1), a_hi = _mm_unpackhi_epi32(r0, r1);
            __m128i b_lo = _mm_unpacklo_epi32(r2, r3), b_hi = _mm_unpackhi_epi32(r2, r3);
            __m128i* d = (__m128i*)(mem + b);
            // The dword unpacks pair rows 0 and 1 (a) and rows 2 and 3 (b) for the same column
            // row; the byte unpacks then alternate a and b. Each store completes 16 bytes of the
            // column, in order.
            _mm_store_si128(d + 0, _mm_unpacklo_epi8(a_lo, b_lo));
            _mm_store_si128(d + 1, _mm_unpackhi_epi8(a_lo, b_lo));
            _mm_store_si128(d + 2, _mm_unpacklo_epi8(a_hi, b_hi));
            _mm_store_si128(d + 3, _mm_unpackhi_epi8(a_hi, b_hi));
        }
}

int t8_fast_on = 1;  // tests compare both paths

}  // namespace

void gs_t8_fast_path(int on) { t8_fast_on = on; }

void transfer_flush() {
    if (gs_tbuf_len == 0) return;
    if (dedup_on < 0) {
        const char* e = std::getenv("QORVEL_UPLOAD_DEDUP");
        dedup_on = (!e || std::atoi(e) != 0) ? 1 : 0;
    }
    // The upper half of bitbltbuf carries the destination's address, width and format; position
    // and size are mixed in beside it. The source fields are left out.
    u64 key = ((u64)gs_regs.dsax << 48) ^ ((gs_regs.bitbltbuf >> 32) * 0x9E3779B97F4A7C15ULL) ^ gs_regs.rrh ^
              ((u64)gs_regs.dsay << 32) ^ ((u64)gs_regs.rrw << 16);
    UploadSeen& slot = uploads_seen[((key >> 29) ^ key) & 0x3FF];
    u32 held = gs_tbuf_len;
    // Emptied up front so that every early return leaves the buffer consumed; held keeps the
    // length for the work below.
    gs_tbuf_len = 0;
    u32 first, count;
    transfer_blocks(&first, &count);
    u32 fpage = first / 32;
    // Same inclusive end page as in pages_written, so the digest covers the counters which that
    // call raises.
    u64 np = ((u64)first + count) / 32 - fpage + 1;
    if (np > GS_PAGES) np = GS_PAGES;
    auto pages_fnv = [&]() {
        u64 h = 0x14650FB0739D0383ULL;
        for (u64 p = fpage; p < fpage + np; p++)
            h = ((gs_page_gen[p & (GS_PAGES - 1)] ^ h) * 0x100000001B3ULL) ^ p;
        return h;
    };
    // A flush that comes before tbuf_need bytes have arrived is neither compared nor remembered.
    bool whole = dedup_on && held >= tbuf_need;
    u64 chash = 0;
    if (whole) {
        // Full 32-byte steps go through the lanes and the last 0 to 31 bytes one at a time. The
        // seed includes the length.
        chash = hash_lanes(gs_tbuf, held & ~31u, held ^ 0xCBF29CE484222325ULL);
        for (u32 i = held & ~31u; i < held; i++) chash = (chash ^ gs_tbuf[i]) * 0x100000001B3ULL;
        // Equal destination, equal bytes and unmoved page counters mean the memory still holds
        // this image, so writing it again would change nothing.
        if (slot.valid && slot.key == key && slot.hash == chash && slot.pages == pages_fnv()) {
            bump(gs_upload_skipped);
            // Marks the rectangle as full, which makes gs_image_data ignore further data for it.
            gs_regs.pixels_written = gs_regs.rrw * gs_regs.rrh;
            return;
        }
    }
    // Has to run after pages_written: a digest taken earlier would miss the upload's own counter
    // increments and could never match the next time.
    auto record = [&]() {
        if (!whole) return;
        slot.key = key;
        slot.hash = chash;
        slot.pages = pages_fnv();
        slot.valid = 1;
    };
    if (!gs_regs.trx_active || gs_regs.rrw == 0) {
        bump(gs_upload_written);
        record();
        return;
    }
    pages_written(first, count);
    u32 dbp = (u32)(gs_regs.bitbltbuf >> 32) & 0x3FFF;
    u32 dbw_raw = (u32)(gs_regs.bitbltbuf >> 48) & 0x3F;
    u32 dpsm = (u32)(gs_regs.bitbltbuf >> 56) & 0x3F;
    GsFmt f = gs_fmt(dpsm);
    u32 bpp = gs_bpp(dpsm);
    u32 total = gs_regs.rrw * gs_regs.rrh;
    u32 left = total - gs_regs.pixels_written;
    // Only whole pixels are taken: 100 bytes at 24 bits are 33 pixels, using 99 bytes, and the
    // last byte waits for the next piece.
    u32 have = (u32)((u64)held * 8 / bpp);
    u32 count_px = have < left ? have : left;
    u32 bw = norm_bw(f.kind, dbw_raw);
    // The fast path takes only a complete, aligned upload that starts at pixel 0. The buffer width
    // must be even and nonzero so that halving it to 128-pixel pages is exact.
    if (f.kind == GK_8 && t8_fast_on && gs_regs.pixels_written == 0 && count_px == total &&
        dbw_raw != 0 && (dbw_raw & 1) == 0 && gs_regs.dsax % 16 == 0 && gs_regs.rrw % 16 == 0 &&
        gs_regs.dsay % 4 == 0 && gs_regs.rrh % 4 == 0) {
        write_t8_fast(dbp, bw, gs_tbuf);
    } else {
        u32 n0 = gs_regs.pixels_written;
        switch (f.kind) {
        case GK_32: write_run<GK_32>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_24: write_run<GK_24>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_16: write_run<GK_16>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_16S: write_run<GK_16S>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_8: write_run<GK_8>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_4: write_run<GK_4>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_8H: write_run<GK_8H>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_4HL: write_run<GK_4HL>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        case GK_4HH: write_run<GK_4HH>(f, dbp, bw, gs_tbuf, n0, count_px); break;
        }
    }
    gs_regs.pixels_written += count_px;
    bump(gs_upload_written);
    record();
    // The bytes of a pixel that has not wholly arrived stay for the next data.
    if (gs_regs.pixels_written < total) {
        u32 used = (u32)((u64)count_px * bpp / 8);
        u32 rest = held - used;
        if (rest && used) std::memmove(gs_tbuf, gs_tbuf + used, rest);
        gs_tbuf_len = rest;
        // Counted from the last whole pixel, so it includes the leftover bytes already moved to
        // the front of the buffer.
        tbuf_need = bytes_left();
    }
}

// ---- Local-to-local copies -------------------------------------------------

void gs_copy_local() {
    u64 npx = (u64)gs_regs.rrw * gs_regs.rrh;
    if (npx == 0 || npx > 0x100000) return;
    // Scratch space for the largest accepted copy, 0x100000 pixels or 1024 by 1024, allocated on
    // first use and then kept. Being static, it rules out concurrent calls.
    static std::vector<u32> tmp;
    if (tmp.empty()) tmp.resize(0x100000);
    u64 b = gs_regs.bitbltbuf;
    u32 sbp = b & 0x3FFF, sbw = (b >> 16) & 0x3F, spsm = (b >> 24) & 0x3F;
    u32 dbp = (b >> 32) & 0x3FFF, dbw = (b >> 48) & 0x3F, dpsm = (b >> 56) & 0x3F;
    u32 ssax = gs_regs.trxpos & 0x7FF, ssay = (gs_regs.trxpos >> 16) & 0x7FF;
    GsFmt sf = gs_fmt_copy(spsm), df = gs_fmt_copy(dpsm);
    u32 i = 0;
    // The whole source is read before anything is written, so overlapping rectangles copy
    // correctly. Values move as raw bits; a narrower destination keeps just the low ones.
    for (u32 y = 0; y < gs_regs.rrh; y++)
        for (u32 x = 0; x < gs_regs.rrw; x++) tmp[i++] = gs_pixel_read(sf, sbp, sbw, ssax + x, ssay + y);
    i = 0;
    for (u32 y = 0; y < gs_regs.rrh; y++)
        for (u32 x = 0; x < gs_regs.rrw; x++)
            gs_pixel_write(df, dbp, dbw, gs_regs.dsax + x, gs_regs.dsay + y, tmp[i++]);
    u64 bw = dbw ? dbw : 1;
    // Covers the buffer from row 0 to the rectangle's last row. With dbw = 10, 32 bits and 448
    // rows this is 4480 blocks, or 140 pages.
    u64 blocks = (gs_bpp(dpsm) * bw * 64 * ((u64)gs_regs.dsay + gs_regs.rrh) / 8 + 255) / 256;
    pages_written(dbp, (u32)blocks);
    // The GPU renderer holds a frame buffer's picture in its target, not
    // here: the copy is repeated there, and the destination reads as that
    // target. Page-aligned frame-buffer formats only, as targets are kept.
    u32 sp = sbp / 32, dp = dbp / 32;
    if (gpu_on && sbp % 32 == 0 && dbp % 32 == 0 && rt_fbp[sp & (GS_PAGES - 1)] && gs_bpp(spsm) >= 24 &&
        gs_bpp(dpsm) >= 24 && sp < GS_PAGES && dp < GS_PAGES && sp != dp) {
        gpu_frame_copy(sp, dp, ssax, ssay, gs_regs.dsax, gs_regs.dsay, gs_regs.rrw, gs_regs.rrh);
        // Must follow pages_written above, which drops every overlapping entry from the list and
        // would remove this one too.
        copied_add(dp, (u32)((blocks + 31) / 32));
    }
}

// ---- State -----------------------------------------------------------------

void gs_state_io(FILE* f, int write) {
    gsrec_io(f, &gs_regs, sizeof gs_regs, write);
    gsrec_io(f, gs_vram, sizeof gs_vram, write);
    gsrec_io(f, gs_page_gen, sizeof gs_page_gen, write);
    gsrec_io(f, rt_fbp, sizeof rt_fbp, write);
    gsrec_io(f, gif_paths, sizeof(GifPathState) * 3, write);
    gsrec_io(f, &gs_cur_path, 4, write);
    u32 len = gs_tbuf_len, need = tbuf_need;
    gsrec_io(f, &len, 4, write);
    gsrec_io(f, &need, 4, write);
    if (!write) {
        // A recording is outside input: counts and positions that index
        // host tables are brought into range, an absurd buffer is dropped.
        if (gs_regs.nverts > 3) gs_regs.nverts = 3;
        for (int i = 0; i < 3; i++) {
            if (gif_paths[i].reg < 0 || gif_paths[i].reg > 15) gif_paths[i].reg = 0;
            if (gif_paths[i].loops < 0) gif_paths[i].loops = 0;
        }
        if (gs_cur_path < 1 || gs_cur_path > 3) gs_cur_path = 1;
        if (len > 0x10000000) len = 0;
        if (len > tbuf_cap) {
            u8* nb = (u8*)std::realloc(gs_tbuf, len);
            if (!nb) rt_fatal(nullptr, "out of memory restoring a GS transfer of %u bytes", len);
            gs_tbuf = nb;
            tbuf_cap = len;
        }
        gs_tbuf_len = len;
        tbuf_need = need;
    }
    if (len) gsrec_io(f, gs_tbuf, len, write);
    if (!write) {
        // This counter is not part of the block; raising it makes the restore show up as a write.
        gs_vram_writes++;
        // Restored counters may equal the ones the caches saw over other
        // contents: nothing cached on a counter value survives a restore.
        std::memset(seen, 0, sizeof seen);
        std::memset(uploads_seen, 0, sizeof uploads_seen);
        gs_tex_forget_lookups();
    }
}

// Shows memory as one 32-bit picture of 1024 by 1024, 16 pages across and 32 down, so each of the
// 512 pages appears once. out must hold 1048576 words; the top byte is forced to 255.
void gs_dump_vram(u32* out) {
    for (u32 y = 0; y < 1024; y++) {
        RowAddr<GK_32> ra(0, 16, y, 0);
        for (u32 x = 0; x < 1024; x++) out[y * 1024 + x] = gs_vram[ra.at(x)] | 0xFF000000u;
    }
}

// Counters and the caches keyed on them are cleared together, since a stale entry could match a
// counter that starts again from 0. The transfer buffer stays allocated, and dedup_on = -1 makes
// the next flush read the environment again.
void gs_mem_reset() {
    std::memset(gs_vram, 0, sizeof gs_vram);
    std::memset(gs_page_gen, 0, sizeof gs_page_gen);
    std::memset(rt_fbp, 0, sizeof rt_fbp);
    ncopied = 0;
    std::memset(seen, 0, sizeof seen);
    std::memset(uploads_seen, 0, sizeof uploads_seen);
    gs_vram_writes = 0;
    gs_tbuf_len = tbuf_need = 0;
    gs_upload_written = 0;
    gs_upload_skipped = 0;
    dedup_on = -1;
}
