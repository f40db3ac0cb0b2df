// Texture decoding from GS local memory and the texture cache: slots of
// decoded RGBA8 textures found through layered look-ups, kept under a budget
// and handed to the renderer as uploads.
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/texpack.h"

// A look-up splits TEX0 into its fields and tries four tests in rising order of cost: no VRAM
// write since last time, unchanged page counters, equal page contents, equal decoded pixels. When
// all four fail, the decoded pixels go to texture_new, which takes a slot, lets the replacement
// hooks swap the picture and gives the buffer to the upload hook. The tables hold slot numbers and
// are not cleaned when a slot is released, so a hit counts only after checking that the slot is
// alive and still holds the expected texture. Slot 0 stands for no texture.
TexEntry gs_tex_ents[GS_TEX_SLOTS];
std::atomic<u64> gs_tex_bytes{0};
u64 gs_tex0_now;
int gs_decode_indices;
TexCounters gs_tex_count;

namespace {

// A stack of free slot numbers with ntex_free as its height. Once filled, a number is either here
// or belongs to a live entry; pushing one twice would give two textures the same slot.
u32 tex_free[GS_TEX_SLOTS];
std::atomic<u32> ntex_free{0};
std::atomic<bool> free_filled{false};
// Set by gs_textures_reset and taken by gs_textures_seal, so the request itself releases nothing.
std::atomic<int> tex_reset_req{0};

// Usable while gs_vram_writes still equals writes. A VRAM write anywhere makes the entry miss,
// even one far from the texture.
struct MemoEnt {
    u64 key, texa;
    TexIdentity ident;
    u32 writes, id;
};
// sig combines the generation counters of the pages under the texture and its palette, so writes
// to other pages leave the entry usable.
struct FastEnt {
    u64 key, texa, sig;
    TexIdentity ident;
    u32 id;
};
// The four tables are direct-mapped: a new entry overwrites the one at its index, and a later
// look-up of the old texture falls through to the next test.
MemoEnt memo[1024];
FastEnt tex_fast[8192];
u32 tex_by_content[16384];
u32 tex_by_pixels[16384];

bool csa_logged = false;
FILE* tex_log = nullptr;
int tex_log_state = -1;  // -1 unread, 0 off, 1 on

// Tells whether a slot still holds the texture it held when its number was stored; the slot may
// have been released and refilled since.
inline bool same(const TexIdentity& a, const TexIdentity& b) {
    return a.key == b.key && a.texa == b.texa && a.hash == b.hash;
}

void fill_free() {
    if (free_filled) return;
    free_filled = true;
    u32 n = 0;
    // Numbers are pushed from the highest down, so the first pops give 1, 2, 3. Slot 0 is left out
    // because 0 means failure or an empty table entry.
    for (u32 id = GS_TEX_SLOTS - 1; id >= 1; id--) tex_free[n++] = id;
    ntex_free = n;
}

bool palettised(u32 psm) {
    return psm == PSMT8 || psm == PSMT8H || psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH;
}

}  // namespace

// ---- Colour expansion and palettes ----------------------------------------

u32 gs_expand(u32 v, u32 psm, u64 texa) {
    // Depth formats share the pixel layout of the colour format in their low four bits: 0x3A is
    // handled as 0xA.
    if ((psm & 0x30) == 0x30) psm &= 0xF;
    u32 ta0 = (u32)texa & 0xFF, ta1 = (u32)(texa >> 32) & 0xFF;
    bool aem = (texa >> 15) & 1;
    if (psm == PSMCT32) return v;
    if (psm == PSMCT24) {
        v &= 0xFFFFFF;
        // With AEM set, a 24-bit texel whose colour is zero becomes fully transparent; otherwise
        // TA0 supplies the missing alpha.
        return (aem && v == 0) ? 0 : v | ta0 << 24;
    }
    // Five bits become eight by a shift alone, so the brightest channel value is 31 << 3 = 248,
    // not 255.
    u32 r = (v & 0x1F) << 3, g = ((v >> 5) & 0x1F) << 3, b = ((v >> 10) & 0x1F) << 3;
    // Bit 15 is tested first: a black texel with that bit set gets TA1 even when AEM is on.
    u32 a = (v & 0x8000) ? ta1 : (aem && (v & 0x7FFF) == 0) ? 0 : ta0;
    return r | g << 8 | b << 16 | a << 24;
}

// Palette entry k of the CLUT buffer at CBP: the 256-entry layout, read
// inside the buffer's first page.
static u32 clut_entry(u32 cbp, u32 cpsm, u32 k, u64 texa) {
    // Entries lie in a 16x16 square where bits 3 and 4 of k trade places: k = 8 is at (0, 1), k =
    // 16 at (8, 0) and k = 24 at (8, 1).
    u32 x = (k & 7) + 8 * ((k >> 4) & 1), y = ((k >> 3) & 1) + 2 * (k >> 5);
    u32 v;
    if (cpsm == PSMCT16 || cpsm == PSMCT16S) {
        // CBP counts blocks of 64 words, hence 128 halfwords. The low bit of h picks the half of
        // the word, and the mask wraps addresses at the end of VRAM.
        u32 h = (cbp * 128 + gs_tab.in16[cpsm == PSMCT16S ? 2 : 0][y][x]) & (GS_VRAM_WORDS * 2 - 1);
        v = (gs_vram[h >> 1] >> (16 * (h & 1))) & 0xFFFF;
    } else {
        v = gs_vram[(cbp * 64 + gs_tab.in32[0][y][x]) & (GS_VRAM_WORDS - 1)];
        if (cpsm == PSMCT24) v &= 0xFFFFFF;
    }
    return gs_expand(v, cpsm, texa);
}

// The palette of a texture: 256 entries for the 8-bit formats, 16 for the
// 4-bit ones. A 4-bit palette with CSA takes entries CSA x 16 onwards of the
// same 256-entry layout.
static int read_palette(u32* pal, u32 psm, u32 cbp, u32 cpsm, u32 csa, u64 texa) {
    if (psm == PSMT8 || psm == PSMT8H) {
        // While gs_decode_indices is set the palette is the identity, so tex_decode writes out raw
        // indices without needing a second decoder.
        for (u32 i = 0; i < 256; i++) pal[i] = gs_decode_indices ? i : clut_entry(cbp, cpsm, i, texa);
        return 256;
    }
    // CSA is cut to four bits, so the offset is at most 240 and the 16 entries end at 255 or
    // earlier.
    u32 off = (csa & 0xF) * 16;
    if (off && !csa_logged && !gs_decode_indices) {
        csa_logged = true;
        rt_log("tex", "4-bit palette with CSA %u read from the 256-entry layout", csa & 0xF);
    }
    for (u32 i = 0; i < 16; i++) pal[i] = gs_decode_indices ? i : clut_entry(cbp, cpsm, off + i, texa);
    return 16;
}

// One palette entry of an 8- or 4-bit texture as the decoder reads it (the
// software rasteriser's texel fetch).
u32 gs_clut_lookup(u32 psm, u32 cbp, u32 cpsm, u32 csa, u32 index, u64 texa) {
    // Must choose the same entry as read_palette, or software texels would differ from decoded
    // textures. It ignores gs_decode_indices and returns a colour.
    if (psm == PSMT8 || psm == PSMT8H) return clut_entry(cbp, cpsm, index & 0xFF, texa);
    return clut_entry(cbp, cpsm, (csa & 0xF) * 16 + (index & 0xF), texa);
}

// ---- Decoding --------------------------------------------------------------

void tex_decode(u32* out, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp, u32 cpsm, u32 csa) {
    // TEXA comes from the registers, not from the arguments, and changes the alpha of decoded
    // texels. That is why the look-up carries it in its keys next to TEX0.
    u64 texa = gs_regs.texa;
    GsFmt f = gs_fmt(psm);
    u32 bw = tbw ? tbw : 1;
    u32 pal[256];
    if (palettised(psm)) read_palette(pal, psm, cbp, cpsm, csa, texa);
    const u8* mem8 = (const u8*)gs_vram;
    for (int y = 0; y < h; y++) {
        u32* o = out + (size_t)y * w;
        switch (f.kind) {
        case GK_32: case GK_24: case GK_8H: case GK_4HL: case GK_4HH: {
            // A 32-bit page is 64x32 texels and 32 blocks. With bw = 8, row 40 lies in the second
            // row of pages, so base is tbp + 256; each further 64 texels across add 32 blocks.
            u32 base = tbp + 32 * bw * (y / 32);
            const u16* row = gs_tab.in32[f.z][y & 31];
            for (int x = 0; x < w; x++) {
                u32 v = gs_vram[((base + 32 * (x / 64)) * 64 + row[x & 63]) & (GS_VRAM_WORDS - 1)];
                switch (f.kind) {
                // The palettised formats in this group keep their index in the top byte of the
                // word: all of it, its low half or its high half.
                case GK_8H: o[x] = pal[v >> 24]; break;
                case GK_4HL: o[x] = pal[(v >> 24) & 0xF]; break;
                case GK_4HH: o[x] = pal[v >> 28]; break;
                default: o[x] = gs_expand(v, psm, texa); break;
                }
            }
            break;
        }
        case GK_16: case GK_16S: {
            u32 base = tbp + 32 * bw * (y / 64);
            // The swizzle table depends on both the plain or S variant and the depth flag f.z; a
            // wrong one would shuffle texels inside the page.
            const u16* row = gs_tab.in16[(f.kind == GK_16S ? 2 : 0) + f.z][y & 63];
            const u32 ta0 = ((u32)texa & 0xFF) << 24, ta1 = ((u32)(texa >> 32) & 0xFF) << 24;
            const bool aem = (texa >> 15) & 1;
            for (int x = 0; x < w; x++) {
                u32 hw = ((base + 32 * (x / 64)) * 128 + row[x & 63]) & (GS_VRAM_WORDS * 2 - 1);
                u32 v = (gs_vram[hw >> 1] >> (16 * (hw & 1))) & 0xFFFF;
                // Moves the three 5-bit fields in place, so 0x7FFF gives 0xF8F8F8. The result must
                // match gs_expand, which palettes and the other formats use.
                u32 c = (v & 0x1F) << 3 | (v & 0x3E0) << 6 | (v & 0x7C00) << 9;
                // Branch-free alpha: TA1 with bit 15, else TA0 unless AEM hides black.
                u32 hi = 0u - (v >> 15);
                u32 lo = ta0 & (0u - (u32)!(aem && c == 0));
                o[x] = c | (ta1 & hi) | (lo & ~hi);
            }
            break;
        }
        case GK_8: {
            // TBW counts units of 64 texels while an 8-bit page is 128 wide, so a row of pages
            // holds bw / 2 of them.
            u32 base = tbp + 32 * (bw / 2) * (y / 64);
            const u16* row = gs_tab.in8[y & 63];
            for (int x = 0; x < w; x++)
                o[x] = pal[mem8[((base + 32 * (x / 128)) * 256 + row[x & 127]) & (GS_VRAM_WORDS * 4 - 1)]];
            break;
        }
        case GK_4: {
            u32 base = tbp + 32 * (bw / 2) * (y / 128);
            const u16* row = gs_tab.in4[y & 127];
            for (int x = 0; x < w; x++) {
                // n counts nibbles, 512 to a block; an odd n takes the high half of its byte.
                u32 n = ((base + 32 * (x / 128)) * 512 + row[x & 127]) & (GS_VRAM_WORDS * 8 - 1);
                o[x] = pal[(mem8[n >> 1] >> (4 * (n & 1))) & 0xF];
            }
            break;
        }
        }
    }
}

// ---- Page footprint and signatures ----------------------------------------

void tex_footprint(u32 tbp, u32 tbw, u32 psm, int w, int h, u32* first, u32* count) {
    u32 bw = tbw ? tbw : 1;
    // A base that is not on a page boundary makes the texture spill into one more page.
    u32 extra = (tbp % 32) ? 2 : 1;
    u32 wp = (u32)(w - 1), hp = (u32)(h - 1);
    u32 hbw = bw / 2 ? bw / 2 : 1;
    u32 n;
    // The count runs from the first page to the last, gaps included. A 256x256 PSMT8 texture with
    // bw = 4 gives 3 * 2 + 1 + 1 = 8 pages.
    if (psm == PSMT8) n = (hp / 64) * hbw + wp / 128 + extra;
    else if (psm == PSMT4) n = (hp / 128) * hbw + wp / 128 + extra;
    else if (gs_bpp(psm) == 16) n = wp / 64 + bw * (hp / 64) + extra;
    else n = wp / 64 + bw * (hp / 32) + extra;
    // Keeps a run that wraps around VRAM from counting a page twice.
    if (n > GS_PAGES) n = GS_PAGES;
    *first = tbp / 32;
    *count = n;
}

// Hashes write counters instead of contents, which is cheap but changes even when a page is
// rewritten with the same data. The 64-bit loop variable cannot overflow, and the mask wraps only
// the index.
static u64 counter_fnv(u32 first, u32 count) {
    u64 h = 0x14650FB0739D0383ULL;
    for (u64 p = first; p < (u64)first + count; p++)
        h = ((h ^ gs_page_gen[p & (GS_PAGES - 1)]) * 0x100000001B3ULL) ^ p;
    return h;
}

// ---- Slots -----------------------------------------------------------------

u32 tex_alloc(int w, int h) {
    fill_free();
    u64 bytes = 4ull * (u64)w * (u64)h;
    // 2 GiB with the hash pack on, otherwise 256 MiB.
    u64 budget = texpack_hashpack_on() ? 0x80000000ULL : 0x10000000ULL;
    auto fits = [&]() { return ntex_free > 0 && gs_tex_bytes + bytes <= budget; };
    if (!fits()) {
        // Ages in frames, longest unused first; the passes stop as soon as the new texture fits.
        // The last tier is 1, so textures used in the current frame survive.
        static const u32 tiers[] = {600, 120, 30, 2, 1};
        for (u32 age : tiers) {
            for (u32 id = 1; id < GS_TEX_SLOTS; id++) {
                TexEntry& e = gs_tex_ents[id];
                if (e.alive && gs_rec_frame - e.last_use >= age) tex_release(id);
            }
            if (fits()) break;
        }
    }
    // Only a lack of slots fails. A texture that still exceeds the budget after the passes is let
    // through.
    if (ntex_free == 0) return 0;
    u32 id = tex_free[--ntex_free];
    TexEntry& e = gs_tex_ents[id];
    std::free(e.pics);
    e = TexEntry{};
    e.alive = 1;
    e.width = w;
    e.height = h;
    e.last_use = gs_rec_frame;
    gs_tex_bytes += bytes;
    return id;
}

// Safe to repeat: 0, out-of-range numbers and dead slots are ignored, so a number cannot be pushed
// twice. The identity stays in the entry, which is why look-ups must test alive.
void tex_release(u32 id) {
    if (id == 0 || id >= GS_TEX_SLOTS) return;
    TexEntry& e = gs_tex_ents[id];
    if (!e.alive) return;
    std::free(e.pics);
    e.pics = nullptr;
    e.npics = 0;
    e.alive = 0;
    // Width and height must still be the ones counted into gs_tex_bytes, or the total drifts.
    gs_tex_bytes -= 4ull * (u64)e.width * (u64)e.height;
    tex_free[ntex_free++] = id;
    gs_hooks.released(id);
}

// Compares with the first pixel, not between neighbours: if a channel starts at 100, values from
// 92 to 108 pass. Needs at least one pixel.
static u32 flat_of(const u32* px, size_t n) {
    u32 p0 = px[0];
    for (size_t i = 1; i < n; i++)
        for (int b = 0; b < 32; b += 8) {
            int d = (int)((px[i] >> b) & 0xFF) - (int)((p0 >> b) & 0xFF);
            if (d > 8 || d < -8) return 0;
        }
    return 1;
}

// The texture log's line for a new texture.
static void log_texture(u32 id, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp, u32 cpsm,
                        u32 csa, const u32* px, int text) {
    if (tex_log_state < 0) {
        const char* e = std::getenv("QORVEL_TEX_LOG");
        tex_log_state = (e && *e) ? 1 : 0;
        if (tex_log_state) {
            tex_log = std::fopen(e, "w");
            if (!tex_log) {
                rt_log("tex", "cannot create the texture log %s", e);
                tex_log_state = 0;
                return;
            }
            std::fputs("name,psm,w,h,indices,palette,plain,text,pics,pic,px,py,pw,ph,tbp,tbw\n", tex_log);
        }
    }
    if (!tex_log_state) return;
    const TexEntry& e = gs_tex_ents[id];
    u64 indices = e.name, palhash = 0;
    if (palettised(psm)) {
        size_t n = (size_t)w * h;
        u32* idx = (u32*)std::malloc(n * 4);
        if (idx) {
            // The second decode yields indices; the flag must go back to 0 at once because every
            // decode and palette read obeys it.
            gs_decode_indices = 1;
            tex_decode(idx, tbp, tbw, psm, w, h, cbp, cpsm, csa);
            gs_decode_indices = 0;
            indices = texpack_name(idx, w, h);
            u8 used[256] = {};
            for (size_t i = 0; i < n; i++) used[idx[i] & 0xFF] = 1;
            std::free(idx);
            u32 pal[256];
            int np = read_palette(pal, psm, cbp, cpsm, csa, gs_regs.texa);
            palhash = 0xCBF29CE484222325ULL;
            // Leaves unused entries out, so palettes that differ only there give the same hash.
            for (int i = 0; i < np; i++)
                if (used[i]) palhash = (((u64)i << 32) ^ palhash ^ pal[i]) * 0x100000001B3ULL;
        }
    }
    (void)px;
    TexPicture p0 = e.npics ? e.pics[0] : TexPicture{};
    std::fprintf(tex_log, "%016llx,%02x,%u,%u,%016llx,%016llx,%d,%d,%u,%016llx,%u,%u,%u,%u,%x,%u\n",
                 (unsigned long long)e.name, psm, (unsigned)w, (unsigned)h,
                 (unsigned long long)indices, (unsigned long long)palhash, (int)e.flat, text,
                 e.npics, (unsigned long long)p0.name, p0.x, p0.y, p0.w, p0.h, tbp, tbw);
    std::fflush(tex_log);
}

// Owns pixels from here on: they are freed on failure or when replaced, and otherwise handed to
// the upload hook. Returns 0 when no slot is free.
u32 texture_new(const TexIdentity& ident, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp,
                u32 cpsm, u32 csa, u32* pixels, u64 name) {
    u32 id = tex_alloc(w, h);
    if (!id) {
        std::free(pixels);
        gs_tex_count.failed++;
        return 0;
    }
    TexEntry& e = gs_tex_ents[id];
    e.name = name;
    // The index must be computed as in gs_tex_lookup, from the decoded size and name, before a
    // replacement changes the entry's size.
    tex_by_pixels[(name ^ (u64)h * 7 ^ (u64)w * 31) & 0x3FFF] = id;
    texpack_wait_clear(id);
    int rw = 0, rh = 0, text = 0;
    u8* rep = gs_hooks.replace(id, pixels, tbp, tbw, psm, w, h, cbp, cpsm, csa, name, &rw, &rh);
    if (!rep && (psm == PSMT8 || psm == PSMT8H) && textfont_active()) {
        // The text-font hook works on the 8-bit indices and the palette.
        size_t n = (size_t)w * h;
        u32* idx = (u32*)std::malloc(n * 4);
        u8* idx8 = (u8*)std::malloc(n);
        if (idx && idx8) {
            gs_decode_indices = 1;
            tex_decode(idx, tbp, tbw, psm, w, h, cbp, cpsm, csa);
            gs_decode_indices = 0;
            for (size_t i = 0; i < n; i++) idx8[i] = (u8)idx[i];
            u32 pal[256];
            read_palette(pal, psm, cbp, cpsm, csa, gs_regs.texa);
            int ow = 0, oh = 0;
            const u8* r = textfont_replace(idx8, w, h, pal, &ow, &oh);
            if (r && ow > 0 && oh > 0 && ow <= 8192 && oh <= 8192) {
                rep = (u8*)std::malloc((size_t)ow * oh * 4);
                if (rep) {
                    // The font hook's picture is copied because rep has to be a malloc block that
                    // can be freed or handed on.
                    std::memcpy(rep, r, (size_t)ow * oh * 4);
                    rw = ow, rh = oh, text = 1;
                }
            }
        }
        std::free(idx);
        std::free(idx8);
    }
    // Measured on the decoded pixels, so it has to come before they are freed for a replacement.
    e.flat = flat_of(pixels, (size_t)w * h);
    u8* px = (u8*)pixels;
    if (rep && rw > 0 && rh > 0) {
        std::free(pixels);
        px = rep;
        // tex_alloc counted the decoded size. Adding before subtracting keeps the unsigned total
        // from dipping below zero.
        gs_tex_bytes += 4ull * (u64)rw * rh;
        gs_tex_bytes -= 4ull * (u64)w * h;
        e.width = rw;
        e.height = rh;
    } else {
        std::free(rep);
    }
    e.ident = ident;
    gs_tex_count.created++;
    if (tex_log_state != 0) log_texture(id, tbp, tbw, psm, w, h, cbp, cpsm, csa, (const u32*)px, text);
    TexUpload up{};
    up.id = id;
    up.width = e.width;
    up.height = e.height;
    up.pixels = px;
    gs_hooks.upload(up);
    return id;
}

// ---- Lookup ----------------------------------------------------------------

int gs_tex_lookup(int ctx, int* out_w, int* out_h) {
    // Comes before any test, since all of them depend on VRAM or its write counters.
    transfer_flush();
    texpack_poll_waits();
    u64 tex0 = gs_regs.tex0[ctx & 1];
    gs_tex0_now = tex0;
    u32 tbp = (u32)tex0 & 0x3FFF, tbw = (u32)(tex0 >> 14) & 0x3F, psm = (u32)(tex0 >> 20) & 0x3F;
    u32 tw = (u32)(tex0 >> 26) & 0xF, th = (u32)(tex0 >> 30) & 0xF;
    u32 cbp = (u32)(tex0 >> 37) & 0x3FFF, cpsm = (u32)(tex0 >> 51) & 0xF, csa = (u32)(tex0 >> 56) & 0x1F;
    // Sizes are powers of two capped at 1024: tw = 8 gives 256, and 10 to 15 all give 1024.
    int w = tw >= 10 ? 1024 : 1 << tw, h = th >= 10 ? 1024 : 1 << th;
    *out_w = w;
    *out_h = h;
    // A page that is a render target or GPU copy is reported as a negative code: tbp = 7168 is
    // page 224 and returns -226. The offset of 2 keeps -1 free for failure.
    if (tbp % 32 == 0 && (rt_fbp[(tbp / 32) & (GS_PAGES - 1)] || gpu_copied_page(tbp / 32)) && gs_bpp(psm) >= 24)
        return -(int)(tbp / 32) - 2;
    // Drops the top three bits of TEX0, the palette load control, which do not affect the decoded
    // picture.
    u64 key = tex0 & 0x1FFFFFFFFFFFFFFFULL, texa = gs_regs.texa;
    MemoEnt& m = memo[((key ^ texa * 7) * 0x9E3779B97F4A7C15ULL) >> 54];
    if (m.id && gs_tex_ents[m.id].alive && m.writes == gs_vram_writes && m.key == key && m.texa == texa &&
        same(gs_tex_ents[m.id].ident, m.ident)) {
        gs_tex_ents[m.id].last_use = gs_rec_frame;
        gs_tex_count.memo_hits++;
        return (int)m.id;
    }
    u32 fp, fn;
    tex_footprint(tbp, tbw, psm, w, h, &fp, &fn);
    bool pal = palettised(psm);
    u32 pp = cbp / 32, pn = (cbp % 32) ? 2 : 1;
    u64 sig = counter_fnv(fp, fn), signature;
    u32 fslot;
    if (pal) {
        signature = 31 * sig + counter_fnv(pp, pn);
        fslot = (u32)(((signature * 13) ^ key ^ texa * 7) & 0x1FFF);
    } else {
        signature = 31 * sig;
        fslot = (u32)((key ^ texa * 7 ^ sig * 403) & 0x1FFF);
    }
    FastEnt& fe = tex_fast[fslot];
    auto remember = [&](u32 id) {
        TexEntry& e = gs_tex_ents[id];
        e.last_use = gs_rec_frame;
        // Stores the entry's own identity rather than the one looked up. After a pixel hit they
        // differ, and the later checks compare against the slot.
        fe = FastEnt{key, texa, signature, e.ident, id};
        m = MemoEnt{key, texa, e.ident, gs_vram_writes, id};
    };
    if (fe.id && fe.key == key && fe.texa == texa && fe.sig == signature && gs_tex_ents[fe.id].alive &&
        same(gs_tex_ents[fe.id].ident, fe.ident)) {
        gs_tex_count.fast_hits++;
        u32 id = fe.id;
        remember(id);
        return (int)id;
    }
    // Reads the pages themselves, so a rewrite with identical data still finds the old texture
    // without a decode.
    u64 hash = 31 * pages_hash(fp, fn);
    if (pal) hash += pages_hash(pp, pn);
    TexIdentity ident{key, texa, hash};
    u32& cslot = tex_by_content[(texa * 7 ^ key ^ hash * 13) & 0x3FFF];
    u32 id = 0;
    if (cslot && gs_tex_ents[cslot].alive && same(gs_tex_ents[cslot].ident, ident)) {
        gs_tex_count.content_hits++;
        id = cslot;
    } else {
        u32* px = (u32*)std::malloc((size_t)w * h * 4);
        if (!px) rt_fatal(nullptr, "out of memory decoding a %dx%d texture", w, h);
        tex_decode(px, tbp, tbw, psm, w, h, cbp, cpsm, csa);
        gs_tex_count.decodes++;
        u64 name = texpack_name(px, w, h);
        u32 pid = tex_by_pixels[((u64)h * 7 ^ (u64)w * 31 ^ name) & 0x3FFF];
        const TexEntry* pe = pid ? &gs_tex_ents[pid] : nullptr;
        // Shares a slot between equal pictures from different addresses or palettes, but only if
        // it was not replaced: a picture of another size, hd_name or pics rules it out.
        if (pe && pe->alive && pe->name == name && pe->hd_name == 0 && pe->width == w &&
            pe->height == h && pe->npics == 0) {
            std::free(px);
            gs_tex_count.pixel_hits++;
            id = pid;
        } else {
            id = texture_new(ident, tbp, tbw, psm, w, h, cbp, cpsm, csa, px, name);
            // Nothing is remembered on failure, so the next look-up tries again.
            if (!id) return -1;
        }
    }
    cslot = id;
    remember(id);
    return (int)id;
}

void gs_textures_reset() { tex_reset_req = 1; }

// exchange clears the flag as it reads it, so several requests before one seal cause a single
// drop.
void gs_textures_seal() {
    if (!tex_reset_req.exchange(0)) return;
    for (u32 id = 1; id < GS_TEX_SLOTS; id++)
        if (gs_tex_ents[id].alive) tex_release(id);
    rt_log("tex", "textures dropped: decoded again");
}

u32 gpu_tex_stats(u64* bytes) {
    *bytes = gs_tex_bytes;
    return free_filled ? GS_TEX_SLOTS - 1 - ntex_free : 0;
}

// The content and pixel tables stay, so the next look-up hashes the pages again but may not need
// to decode.
void gs_tex_forget_lookups() {
    std::memset(memo, 0, sizeof memo);
    std::memset(tex_fast, 0, sizeof tex_fast);
}

// Frees the pics arrays before the entries are wiped, and does not call the released hook.
// Clearing free_filled makes the next tex_alloc rebuild the free stack.
void gs_tex_reset_all() {
    for (u32 id = 0; id < GS_TEX_SLOTS; id++) std::free(gs_tex_ents[id].pics);
    std::memset((void*)gs_tex_ents, 0, sizeof gs_tex_ents);
    std::memset(memo, 0, sizeof memo);
    std::memset(tex_fast, 0, sizeof tex_fast);
    std::memset(tex_by_content, 0, sizeof tex_by_content);
    std::memset(tex_by_pixels, 0, sizeof tex_by_pixels);
    free_filled = false;
    ntex_free = 0;
    gs_tex_bytes = 0;
    gs_tex_count = TexCounters{};
    tex_reset_req = 0;
    gs_decode_indices = 0;
    gs_tex0_now = 0;
    csa_logged = false;
    if (tex_log) std::fclose(tex_log);
    tex_log = nullptr;
    tex_log_state = -1;
}
