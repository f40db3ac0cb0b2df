// Raster create: the format check that completes a raster's depth and
// format, then the set-up by type. Normal rasters get a plain pixel buffer;
// Z-buffer and camera rasters stand for the GS's own buffers; textures get
// their GS register images, a GS layout of their mip levels and, as a rule,
// pixel memory already arranged as the DMA upload the texture cache sends.
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
using X = RwSkyRasterExt;
// The rasCreated fields copy width, height and stride at creation. rasBlock keeps the address the
// allocator returned, which in the packed form differs from cpPixels, because headers come before
// the texels there.
constexpr Field<s32> rasStride{24}, rasCreatedWidth{40}, rasCreatedHeight{44}, rasCreatedStride{48};
constexpr Field<u32> rasBlock{36};

// GS pixel storage codes, in the form the PSM fields of TEX0 and BITBLTBUF take them.
constexpr u32 PSMCT32 = 0, PSMCT24 = 1, PSMCT16 = 2, PSMCT16S = 0xA, PSMT8 = 0x13, PSMT4 = 0x14;

// Raises the error and returns 0, so a caller can report and refuse in one return statement. For
// the out-of-memory code, a carries a byte count.
u32 fail(EeCtx* c, u32 at, u32 code, u32 a = 0) {
    rw_raise(c, at, code, a);
    return 0;
}

void check_body(EeCtx* c, u32 entry);
void create_body(EeCtx* c, u32 entry);

}  // namespace

GAME_FUNC(_rwSkyRasterCheckFormat, 0x1C9710, SIZE_UNKNOWN) {
    enter(c, 0x1C9710);
    check_body(c, addr_of::_rwSkyRasterCheckFormat);
}
GAME_FUNC(_rwSkyRasterCreate, 0x1CAF90, SIZE_UNKNOWN) {
    enter(c, 0x1CAF90);
    create_body(c, addr_of::_rwSkyRasterCreate);
}
// The entries of both functions are reached through their own tables only:
// entered from anywhere else they lack the body's locals.
#define SKY_CHECK_LABEL(name, addr)                                            \
    GAME_LABEL(name, _rwSkyRasterCheckFormat, addr) {                          \
        rt_fatal(c, "_rwSkyRasterCheckFormat+0x%x entered outside its tables", \
                 (unsigned)(addr - addr_of::_rwSkyRasterCheckFormat));         \
    }
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_4c, 0x1C975C)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_7c, 0x1C978C)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_a0, 0x1C97B0)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_d4, 0x1C97E4)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_e0, 0x1C97F0)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_ec, 0x1C97FC)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_f4, 0x1C9804)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_fc, 0x1C980C)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_35c, 0x1C9A6C)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_49c, 0x1C9BAC)
SKY_CHECK_LABEL(_rwSkyRasterCheckFormat_548, 0x1C9C58)
#undef SKY_CHECK_LABEL
#define SKY_CREATE_LABEL(name, addr)                                      \
    GAME_LABEL(name, _rwSkyRasterCreate, addr) {                          \
        rt_fatal(c, "_rwSkyRasterCreate+0x%x entered outside its tables", \
                 (unsigned)(addr - addr_of::_rwSkyRasterCreate));         \
    }
SKY_CREATE_LABEL(_rwSkyRasterCreate_44, 0x1CAFD4)
SKY_CREATE_LABEL(_rwSkyRasterCreate_e8, 0x1CB078)
SKY_CREATE_LABEL(_rwSkyRasterCreate_170, 0x1CB100)
SKY_CREATE_LABEL(_rwSkyRasterCreate_6ac, 0x1CB63C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_6bc, 0x1CB64C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_6cc, 0x1CB65C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_6dc, 0x1CB66C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_6ec, 0x1CB67C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_720, 0x1CB6B0)
SKY_CREATE_LABEL(_rwSkyRasterCreate_d48, 0x1CBCD8)
SKY_CREATE_LABEL(_rwSkyRasterCreate_d50, 0x1CBCE0)
SKY_CREATE_LABEL(_rwSkyRasterCreate_d58, 0x1CBCE8)
SKY_CREATE_LABEL(_rwSkyRasterCreate_d5c, 0x1CBCEC)
SKY_CREATE_LABEL(_rwSkyRasterCreate_18f0, 0x1CC880)
SKY_CREATE_LABEL(_rwSkyRasterCreate_19dc, 0x1CC96C)
SKY_CREATE_LABEL(_rwSkyRasterCreate_1a48, 0x1CC9D8)
#undef SKY_CREATE_LABEL

namespace {

// ---- Format check ----------------------------------------------------------------------

// The requested (row 0) and display (row 1) video modes.
s32 mode_word(EeCtx* c, int row, u32 off) { return ld<s32>(c, skyVideoModeStatePtr.get(c) + 24 * (u32)row + off); }

// Splits the flags into palette bits p, pixel format f and the bits m that pass through unchecked.
// With no format given, the depth chooses: depth 8 and no format bits give p 0x2000 and f 0x100,
// so cFormat becomes 0x21 and the depth stays 8.
u32 check_texture(EeCtx* c, u32 ras, u32 flags, u32 at) {
    s32 depth = R::depth.get(c, ras);
    u32 p = flags & 0x6000, m = flags & 0x9000, f = flags & 0xF00;
    if (f == 0) {
        switch (depth) {
        case 4: p = 0x4000, f = 0x100; break;
        case 8: p = 0x2000, f = 0x100; break;
        case 24: f = 0x600; break;
        case 32: f = 0x500; break;
        default: f = 0x100; break;
        }
    }
    // The byte holds bits 8 to 15 of the flags, which is why the create code tests 0x60 for a
    // palette, 0x80 for mip levels and 0xF for the format. It is stored before the checks below,
    // so a refused raster has it changed too.
    R::cFormat.set(c, ras, (u8)((p | f | m) >> 8));
    s32 want;
    if (p == 0x6000) return fail(c, at, 0x8000000Du);
    if (p != 0) {
        // With a palette, the depth is the index size, 8 or 4 bits, and f describes the palette
        // entries instead. Those can only be 0x100 (2 bytes) or 0x500 (4 bytes), the two cases
        // create_texture accepts.
        want = p == 0x2000 ? 8 : 4;
        if (depth != 0 && depth != want) return fail(c, at, 0x8000000Cu);
        R::depth.set(c, ras, want);
        if (f != 0x100 && f != 0x500) return fail(c, at, 0x8000000Du);
        return 1;
    }
    switch (f) {
    case 0x500: want = 32; break;
    case 0x600: want = 24; break;
    case 0x100: want = 16; break;
    default: return fail(c, at, 0x8000000Du);
    }
    // A depth of 0 means the caller left it open and takes the format's own. Any other depth has
    // to agree, so 16 with format 0x500 is refused.
    if (depth != 0 && depth != want) return fail(c, at, 0x8000000Cu);
    R::depth.set(c, ras, want);
    return 1;
}

u32 check_camera(EeCtx* c, u32 ras, u32 flags, u32 at) {
    if (flags & 0xF000) return fail(c, at, 0x8000000Du);
    s32 depth = R::depth.get(c, ras);
    // An open depth takes the requested mode's. A given one may match either the requested or the
    // display mode, so a raster can still be made for the mode on screen while another is
    // requested.
    if (depth == 0) depth = mode_word(c, 0, 8);
    else if (depth != mode_word(c, 0, 8) && depth != mode_word(c, 1, 8)) return fail(c, at, 0x8000000Cu);
    R::depth.set(c, ras, depth);
    s32 f = (s32)(flags & 0xF00);
    if (f == 0) f = skyFrameBufferFormat.get(c);
    else if (f != skyFrameBufferFormat.get(c) && f != mode_word(c, 0, 20) && f != mode_word(c, 1, 20))
        return fail(c, at, 0x8000000Du);
    // Depth and format were accepted separately above, so the pair is checked here: depth 32 goes
    // with 0x500 and every other depth with 0x100.
    if (f != (depth == 32 ? 0x500 : 0x100)) return fail(c, at, 0x8000000Du);
    R::cFormat.set(c, ras, (u8)(f >> 8));
    return 1;
}

// The Z depth comes from skyZBufferDepth alone. A caller's depth or format can only confirm it,
// and the stored format follows from it: 0x700 for 16 bits, 0x900 otherwise.
u32 check_zbuffer(EeCtx* c, u32 ras, u32 flags, u32 at) {
    if (flags & 0xF000) return fail(c, at, 0x8000000Du);
    s32 z = skyZBufferDepth.get(c), depth = R::depth.get(c, ras);
    if (depth != 0 && depth != z) return fail(c, at, 0x8000000Cu);
    R::depth.set(c, ras, z);
    u32 want = z == 16 ? 0x700 : 0x900, f = flags & 0xF00;
    if (f != 0 && f != want) return fail(c, at, 0x8000000Du);
    R::cFormat.set(c, ras, (u8)(want >> 8));
    return 1;
}

void check_body(EeCtx* c, u32 entry) {
    (void)entry;
    u32 ras = arg(c, 1), flags = arg(c, 2);
    u32 type = flags & 7;
    // The low three bits of the flags are the type and the next five go to cFlags. Both are
    // written before any check, and types 6 and 7 are then refused without raising an error.
    R::cType.set(c, ras, (u8)type);
    R::cFlags.set(c, ras, (u8)(flags & 0xF8));
    if (type >= 6) return ret(c, 0u);
    // The table in game memory holds code addresses, and the case labels are those addresses. An
    // entry that matches none of them is handed to jump.
    switch (u32 to = jump_word(c, skyCheckFormatTypeTable, type)) {
    case 0x1C975C:  // normal
        if (flags & 0xF000) return ret(c, fail(c, addr_of::_rwSkyRasterCheckFormat, 0x8000000Du));
        return ret(c, check_texture(c, ras, flags, addr_of::_rwSkyRasterCheckFormat));
    case 0x1C978C:  // camera texture
        // Only the palette bits are refused here, so a camera texture may still ask for mip
        // levels, while a normal raster above may not.
        if (flags & 0x6000) return ret(c, fail(c, addr_of::_rwSkyRasterCheckFormat, 0x8000000Du));
        return ret(c, check_texture(c, ras, flags, addr_of::_rwSkyRasterCheckFormat));
    case 0x1C97B0:
        return ret(c, check_texture(c, ras, flags, addr_of::_rwSkyRasterCheckFormat));
    case 0x1C9A6C:
        return ret(c, check_camera(c, ras, flags, addr_of::_rwSkyRasterCheckFormat));
    case 0x1C9BAC:
        return ret(c, check_zbuffer(c, ras, flags, addr_of::_rwSkyRasterCheckFormat));
    case 0x1C9C58: return ret(c, 0u);
    default: return jump(c, to);
    }
}

// ---- Create ----------------------------------------------------------------------------

u32 allocate(EeCtx* c, u32 size) {
    // Goes through the allocator currently installed in rwAllocFn. The result is a guest address,
    // and callers treat 0 as out of memory.
    return call<u32>(c, addr_of::_rwSkyRasterCreate, rwAllocFn.get(c), size, skyRasterAllocHint);
}

// Page size in pixels for a depth, from the game's tables.
s64 page_w(EeCtx* c, s32 depth) {
    // The table is indexed by depth minus 1. A depth outside 1 to 32, or an entry that is not
    // positive, falls back to 64, so the divisions by page size cannot divide by zero.
    s32 v = depth >= 1 && depth <= 32 ? ld<s32>(c, skyPageWidthByDepth + 4 * (u32)(depth - 1)) : 0;
    return v > 0 ? v : 64;
}
s64 page_h(EeCtx* c, s32 depth) {
    s32 v = depth >= 1 && depth <= 32 ? ld<s32>(c, skyPageHeightByDepth + 4 * (u32)(depth - 1)) : 0;
    return v > 0 ? v : 64;
}
// Division rounded up, for sizes that are not negative and a positive divisor: 100 pixels in
// 64-pixel pages need 2.
s64 up_div(s64 a, s64 b) { return (a + b - 1) / b; }
// Smallest n with 2 to the n at least v: 100 and 128 both give 7, and 0 and 1 give 0. The bound of
// 32 ends the loop before the shift would become undefined.
u32 ceil_log2(u32 v) {
    u32 n = 0;
    while (n < 32 && (1u << n) < v) n++;
    return n;
}
u32 up16(u32 v) { return (v + 15) & ~15u; }
u32 up64(u32 v) { return (v + 63) & ~63u; }
u32 up128(u32 v) { return (v + 127) & ~127u; }

// The minimum transfer width of a level of that PSM, from the game's table.
u32 min_width(EeCtx* c, u32 psm) {
    // The table covers codes 0 to 58. Later codes have no entry and get a width of 1, meaning no
    // minimum.
    if (psm >= 59) return 1;
    switch (u32 to = jump_word(c, skyCreateMinWidthTable, psm)) {
    case 0x1CBCD8: return 2;
    case 0x1CBCE0: return 4;
    case 0x1CBCE8: return 8;
    case 0x1CBCEC: return 1;
    default: jump(c, to); return 1;
    }
}

// One A+D quadword.
void ad(EeCtx* c, u32 at, u64 value, u32 reg) {
    // The GIF's A+D format wants the register value in the low 8 bytes and the register number in
    // the high 8.
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
}
// The 80-byte level header: TRXPOS, TRXREG, TRXDIR and the IMAGE tag.
void level_header(EeCtx* c, u32 h, u64 trxpos, u64 trxreg, u32 nloop) {
    // This GIF tag announces three A+D writes. TRXDIR comes last because writing it starts the
    // transfer that the position and size before it describe. The IMAGE tag then counts texel
    // quadwords in 15 bits, at most 32767. The five quadwords here are the 5 added to nloop in the
    // tags of packed_form.
    st<u64>(c, h, 0x1000000000000003ull);
    st<u64>(c, h + 8, 0xE);
    ad(c, h + 16, trxpos, 0x51);
    ad(c, h + 32, trxreg, 0x52);
    ad(c, h + 48, 0, 0x53);
    st<u64>(c, h + 64, 0x0800000000000000ull | (nloop & 0x7FFF));
    st<u64>(c, h + 72, 0);
}
// A transfer entry's first three quadwords: CNT and DIRECT 2, the A+D tag, BITBLTBUF.
void entry_head(EeCtx* c, u32 e, u64 bitbltbuf) {
    // A CNT tag sends the two quadwords that follow it. With the closing tag that the caller
    // writes at e + 48, an entry takes 64 bytes, the step used between entries.
    put_qw(c, e, 0x10000002, 0, 0, 0x50000002);
    st<u64>(c, e + 16, 0x1000000000000001ull);
    st<u64>(c, e + 24, 0xE);
    ad(c, e + 32, bitbltbuf, 0x50);
}
// Grows the final tag (QWC) and DIRECT count of the entry at e by n.
void entry_grow(EeCtx* c, u32 e, u32 n) {
    // Both counts are the low 16 bits of their words, so the sum has to stay below 65536 or it
    // would run into the tag or command bits above.
    st<u32>(c, e + 48, ld<u32>(c, e + 48) + n);
    st<u32>(c, e + 60, ld<u32>(c, e + 60) + n);
}
// Source and destination get the same width and format, and the source base stays 0. The base is
// cut to 14 bits here, but bw is not masked, so callers keep it within 6 bits.
u64 bitbltbuf(u64 dbp, u64 bw, u64 psm) { return bw << 16 | psm << 24 | (dbp & 0x3FFF) << 32 | bw << 48 | psm << 56; }

// The shape of a texture: its layout arrays and palette.
struct Texture {
    u32 psm = 0;
    // Bases are in 64-word GS blocks and widths in units of 64 pixels, as the GS registers take
    // them.
    u64 tbp[7] = {}, tbw[7] = {};
    // Where a level lies inside an earlier level's transfer, x in the low half and y in the high
    // half. Zero means the level has a transfer of its own.
    u32 off[7] = {};
    int levels = 1;
    // clut_w and clut_h are the palette's size in entries, and clut_pw and clut_ph the page size
    // in pixels of the palette's format. A clut_w of 0 marks a texture without a palette.
    u32 clut_w = 0, clut_h = 0, entry_bytes = 0, clut_pw = 0, clut_ph = 0;
    u32 cpsm = 0;
};

// The first layout of the mip levels (the create's own count and base
// blocks), then the final one of the GS layout; returns the GS words.
u32 mip_layout(EeCtx* c, u32 ras, Texture& t, s64 pw, s64 ph, u32& texel_bytes, s32& pal_block) {
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    // Levels that stay unused keep base 0 and width 1, the same values the branch without mip
    // levels writes into MIPTBP1 and MIPTBP2.
    for (int n = 0; n < 7; n++) t.tbp[n] = 0, t.tbw[n] = 1, t.off[n] = 0;
    u32 a = 0, start_prev = 0, start = 0;
    u32 lw = (u32)width, lh = (u32)height;
    u64 prev_tbw = (u64)((width > pw ? width : pw) >> 6);
    s32 max_levels = skyMaxMipLevels.get(c);
    texel_bytes = 0;
    int n = 0;
    for (;; n++) {
        texel_bytes += ((lw * (u32)depth * lh) / 8 + 15) & ~15u;
        t.tbw[n] = (u64)((lw > (u32)pw ? lw : (u32)pw) >> 6);
        // A level with a new buffer width cannot share pages with the one before, so it starts
        // past that level's pages. Positions count 32-bit words, 2048 to a page: a level at 0
        // covering 2 by 1 pages moves the next one to 4096.
        if (n > 0 && t.tbw[n] != prev_tbw) {
            u32 pw_prev = (u32)up_div((s64)((u32)width >> (n - 1)), pw);
            u32 ph_prev = (u32)up_div((s64)((u32)height >> (n - 1)), ph);
            a = (pw_prev * ph_prev * 2048 + start_prev) & ~2047u;
        }
        a = (a + 63) & ~63u;
        if (t.psm <= 20) {
            switch (u32 to = jump_word(c, skyCreateMipBaseTable, t.psm)) {
            case 0x1CB63C: case 0x1CB64C: case 0x1CB65C: case 0x1CB66C: case 0x1CB67C: {
                // The five cases lie 16 bytes apart and each has its own table of eight words, so
                // 0x1CB65C selects table 2.
                u32 table = skyMipBaseBlocks + 0x20 * ((to - 0x1CB63C) / 16);
                // Converts a word position to a block number: 32 blocks for each whole page, plus
                // a table entry for the eighth of a page reached. For a = 4608 that is page 2 and
                // entry 2, so 64 plus the entry.
                t.tbp[n] = ld<u32>(c, table + 4 * ((a >> 8) & 7)) + (u64)(a >> 11) * 32;
                break;
            }
            case 0x1CB6B0: break;
            default: return jump(c, to), 0;
            }
        }
        start = a;
        a = (a + 63 + (lh * (u32)t.tbw[n] * 64 * (u32)depth / 8) / 4) & ~63u;
        prev_tbw = t.tbw[n];
        start_prev = start;
        lw >>= 1, lh >>= 1;
        // The limit of 7 is the size of the layout arrays and holds whatever skyMaxMipLevels says.
        if (lw == 0 || lh == 0 || n + 1 >= max_levels || n + 1 >= 7) break;
        // A texture at least 8 by 8 stops before a side drops below 8: 64 by 64 gives 64, 32, 16
        // and 8, four levels at most. Smaller textures go on until a side reaches 0.
        if (width >= 8 && height >= 8 && (lw < 8 || lh < 8)) break;
        preempt(c);
    }
    t.levels = n + 1;
    // The layout routine works on guest addresses, so the arrays are copied into a guest frame and
    // read back after the call. The 148 bytes are two arrays of seven 64-bit values, seven
    // offsets, the total and the palette block.
    GuestFrame f(c, 56 + 56 + 28 + 8);
    u32 tbp = f.addr(0), tbw = f.addr(56), off = f.addr(112), total = f.addr(140), pal = f.addr(144);
    for (int i = 0; i < 7; i++) {
        st<u64>(c, tbp + 8 * (u32)i, t.tbp[i]);
        st<u64>(c, tbw + 8 * (u32)i, t.tbw[i]);
        st<u32>(c, off + 4 * (u32)i, 0);  // levels beyond the layout's count keep a transfer of their own
    }
    st<s32>(c, total, (s32)a);
    st<s32>(c, pal, 0);
    call(c, addr_of::_rwSkyRasterCreate, _rwSkyRasterGSLayout, width, height, t.psm, tbp, tbw, off, total, pal);
    for (int i = 0; i < 7; i++) {
        t.tbp[i] = ld<u64>(c, tbp + 8 * (u32)i);
        t.tbw[i] = ld<u64>(c, tbw + 8 * (u32)i);
        t.off[i] = ld<u32>(c, off + 4 * (u32)i);
    }
    pal_block = ld<s32>(c, pal);
    return ld<u32>(c, total);
}

// The packed upload form: the transfer entries, each level's header and
// texels, the palette's header and entries.
u32 packed_form(EeCtx* c, u32 ras, const Texture& t) {
    u32 ext = sky_raster_ext(c, ras);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    const bool pal = t.clut_w != 0;
    X::uploadFlags.set(c, ext, X::uploadFlags.get(c, ext) | 1);
    u64 q = 0;
    const int L = t.levels - 1;
    if (t.psm == PSMT8) {
        X::uploadFlags.set(c, ext, X::uploadFlags.get(c, ext) | 2);
        // Tries to place the palette inside the last level's transfer. A width of 2 is one 8-bit
        // page, or eight blocks across, which the row and column arithmetic below depends on.
        if (pal && t.cpsm == PSMCT32 && t.tbw[L] == 2) {
            // Reorders the bits of a PSMCT32 block number into row times 8 plus column within its
            // page: block 4 becomes 2 (row 0, column 2) and block 2 becomes 8 (row 1, column 0).
            auto pos = [](u32 b) { return (b & ~0x1Eu) | (b & 2) << 2 | (b & 4) >> 1 | (b & 8) << 1 | (b & 0x10) >> 2; };
            u32 d = ((t.off[L] >> 4) & 0x7F) + ((t.off[L] >> 17) & 0x3F8) + pos(X::paletteOffset.get(c, ext)) -
                    pos((u32)t.tbp[L]);
            // A palette lying before the level wraps to a huge unsigned d and is refused.
            // Otherwise d becomes a TRXPOS destination in 8 by 8 pixel blocks: d = 10 is row 1,
            // column 2, so x 16 and y 8. A d of 0 leaves q at 0, which means a separate palette
            // transfer.
            if (d < 2048) q = (u64)((d >> 3) << 19 | (d & 7) << 3) << 32;
        }
    } else if (t.psm == PSMT4) {
        X::uploadFlags.set(c, ext, X::uploadFlags.get(c, ext) | 4);
    }
    u32 mw, mh;
    if (t.psm == PSMT8) mw = 16, mh = 4;
    else if (t.psm == PSMT4) mw = 32, mh = 4;
    else mw = min_width(c, t.psm), mh = 1;
    // Indexed texels are sent as PSMCT32 or PSMCT16 at half the width and height, which is the
    // same number of bytes: 64 by 64 at 8 bits is 4096 bytes, as is 32 by 32 at 32 bits.
    const bool half = t.psm == PSMT8 || t.psm == PSMT4;

    // Each level is counted with its 80-byte header and padded up to the minimum transfer size, so
    // this total replaces the plain one create_texture stored in texelBytes.
    u32 texel = (u32)t.levels * 80;
    {
        u32 lw = (u32)width, lh = (u32)height;
        for (int n = 0; n < t.levels; n++, lw >>= 1, lh >>= 1)
            texel += (((lw > mw ? lw : mw) * (lh > mh ? lh : mh) * (u32)depth) / 8 + 15) & ~15u;
    }
    X::texelBytes.set(c, ext, texel);
    // A 16-entry palette is sent as 8 by 3, not 8 by 2. With 4-byte entries that is 96 bytes, or
    // 176 with the header.
    u32 clut_h = t.clut_h == 2 ? 3 : t.clut_h, pal_bytes = 0;
    if (pal) pal_bytes = t.clut_w * clut_h * t.entry_bytes + 80;
    X::paletteBytes.set(c, ext, pal_bytes);
    u32 entries = pal ? 1 : 0;
    for (int n = 0; n < t.levels; n++)
        if (t.off[n] == 0) entries++;
    // A palette sent with the texels follows them directly, while a separate one starts on a
    // 128-byte boundary. The 112 spare bytes let the data start move up to such a boundary from a
    // block aligned to 16.
    u32 size_joint = 16 + 64 * entries + 112 + up64(texel + pal_bytes);
    u32 size_apart = 16 + 64 * entries + 112 + up128(texel) + up64(pal_bytes);
    u32 size = (!pal || q != 0) ? size_joint : size_apart;
    u32 block = allocate(c, size);
    if (block == 0) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000013u, size_apart);
    u32 data = up128(block + 16 + 64 * entries);
    // The entry count is stored twice. The first copy drops by one below when the palette joins
    // the last texel transfer, and the other keeps the full number.
    st<u32>(c, block, entries);
    st<u32>(c, block + 4, data);
    st<u32>(c, block + 8, entries);
    if (pal && q == 0) R::palette.set(c, ras, data + up128(texel) + 80);

    u32 h = data, e = block + 16;
    u32 lw = (u32)width, lh = (u32)height;
    for (int n = 0; n < t.levels; n++, lw >>= 1, lh >>= 1) {
        u32 tw = lw > mw ? lw : mw, th = lh > mh ? lh : mh;
        u32 nloop = ((tw * th * (u32)depth) / 8 + 15) / 16;
        // Halves x and y together with one shift. The mask clears the low bit of each half first,
        // so an odd y cannot spill into x: x 64 and y 32 become 32 and 16.
        u64 trxpos = half ? (u64)(t.off[n] & 0xFFFEFFFEu) << 31 : (u64)t.off[n] << 32;
        u64 trxreg = half ? (u64)(tw >> 1) | (u64)(th >> 1) << 32 : (u64)tw | (u64)th << 32;
        level_header(c, h, trxpos, trxreg, nloop);
        // A level with offset 0 opens a new entry whose REF tag points at its header. A later
        // level with an offset shares the last entry's destination, and its data follow directly
        // in memory, so that entry's counts simply grow.
        if (t.off[n] == 0 || n == 0) {
            u64 bw = half ? t.tbw[n] >> 1 : t.tbw[n];
            u64 psm = t.psm == PSMT8 ? PSMCT32 : t.psm == PSMT4 ? PSMCT16 : t.psm;
            entry_head(c, e, bitbltbuf(t.tbp[n], bw & 0x3F, psm));
            put_qw(c, e + 48, 0x30000000u | (nloop + 5), h, 0, 0x50000000u | (nloop + 5));
            e += 64;
        } else {
            entry_grow(c, e - 64, nloop + 5);
        }
        // The next header has to start right after these texels, because a grown entry sends one
        // unbroken run of memory.
        h += 80 + 16 * nloop;
        preempt(c);
    }
    if (pal) {
        u32 palette = q != 0 ? h + 80 : R::palette.get(c, ras);
        R::palette.set(c, ras, palette);
        u32 nloop = t.clut_w * clut_h * t.entry_bytes / 16;
        level_header(c, palette - 80, q, (u64)t.clut_w | (u64)clut_h << 32, nloop);
        bool own = (R::cFlags.get(c, ras) & 0x40) != 0;
        if (q == 0) {
            entry_head(c, e, bitbltbuf(X::paletteOffset.get(c, ext), 1, t.cpsm));
        } else {
            entry_head(c, e, 0);
            // The palette shares the last level's destination buffer and differs only by the
            // position q, so its BITBLTBUF quadword is copied from the entry before.
            st<u128>(c, e + 32, ld<u128>(c, e - 64 + 32));
            // Unless flag 0x40 is set, the palette travels as the tail of the previous transfer
            // and its own entry drops out of the first count. The entry is still filled in below.
            if (!own) {
                st<u32>(c, block, ld<u32>(c, block) - 1);
                entry_grow(c, e - 64, nloop + 5);
            }
        }
        put_qw(c, e + 48, (own ? 0x10000000u : 0x30000000u) | (nloop + 5), palette - 80, 0, 0x50000000u | (nloop + 5));
    }
    u32 end = R::palette.get(c, ras) == 0 ? data + up128(texel)
                                          : R::palette.get(c, ras) + X::paletteBytes.get(c, ext) + 47;
    // DMA reads main memory and not the CPU's data cache, so what was written has to be flushed
    // before the block can be sent.
    call(c, addr_of::_rwSkyRasterCreate, SyncDCache, block, end);
    rasBlock.set(c, ras, block);
    rasCreatedStride.set(c, ras, rasStride.get(c, ras));
    R::cpPixels.set(c, ras, data + 80);
    return 1;
}

u32 create_texture(EeCtx* c, u32 ras) {
    u32 ext = sky_raster_ext(c, ras);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    u8 fmt = R::cFormat.get(c, ras);
    s64 pw = page_w(c, depth), ph = page_h(c, depth);
    u32 lw = ceil_log2((u32)width), lh = ceil_log2((u32)height);
    u32 tbw0 = (u32)((width > pw ? width : pw) >> 6);
    // TH straddles the two words of TEX0: its low two bits end the low word and the rest start the
    // high word. A height of 256 has log 8, giving 0 below and 2 above. The texture base is left
    // at 0.
    u32 t0 = lh << 30 | (tbw0 & 0x3F) << 14 | (lw & 15) << 26, t1 = (lh & 15) >> 2;
    X::mipmapKL.set(c, ext, (u16)skyDefaultMipmapKL.get(c));
    X::needsUpload.set(c, ext, 1);
    Texture t;
    if (fmt & 0x60) {
        if ((fmt & 0x60) == 0x60) return fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du);
        if (fmt & 0x20) t.psm = PSMT8, t.clut_w = 16, t.clut_h = 16;
        else t.psm = PSMT4, t.clut_w = 8, t.clut_h = 2;
        // Sets CLD to 1, which loads the palette when TEX0 is written, and TCC, which takes alpha
        // from the texture. The 24-bit format below leaves TCC clear, having no alpha.
        t1 |= 0x20000004;
        switch (fmt & 0xF) {
        case 1: t.entry_bytes = 2, t.cpsm = PSMCT16S, t.clut_pw = 64, t.clut_ph = 64; break;
        case 5: t.entry_bytes = 4, t.cpsm = PSMCT32, t.clut_pw = 64, t.clut_ph = 32; break;
        default:
            return fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du);
        }
        t1 |= t.cpsm << 19;
    } else {
        switch (fmt & 0xF) {
        case 5: t.psm = PSMCT32, t1 |= 4; break;
        case 6: t.psm = PSMCT24; break;
        case 1: t.psm = PSMCT16S, t1 |= 4; break;
        default:
            return fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du);
        }
    }
    X::tex0Low.set(c, ext, t0 | t.psm << 20);
    X::tex0High.set(c, ext, t1);
    s32 stride = (s32)(((u32)depth * (u32)width) >> 3);
    rasStride.set(c, ras, stride);

    const bool pal = t.clut_w != 0;
    u32 pal_bytes = t.clut_w * t.clut_h * t.entry_bytes;
    u32 texel = 0;
    if (!(fmt & 0x80)) {
        X::miptbp1Low.set(c, ext, 0x4000);
        X::miptbp2Low.set(c, ext, 0x4000);
        X::miptbp1High.set(c, ext, 0x400004);
        X::miptbp2High.set(c, ext, 0x400004);
        X::tex1Low.set(c, ext, 0);
        texel = up16((u32)height * (u32)stride);
        t.tbw[0] = (u64)(up_div(width, pw) * (pw >> 6));
        u32 gs = (u32)(up_div(width, pw) * up_div(height, ph) * 2048);
        u32 pos = 0;
        if (pal) {
            // A texture that fills its pages exactly leaves no room, so the palette gets pages of
            // its own. Otherwise it takes the last four blocks of the final page. With pages of
            // 128 by 64, a 128 by 64 texture puts it at block 32 and needs 4096 words; 64 by 64
            // puts it at block 28 and needs 2048.
            if (width == up_div(width, pw) * pw && height == up_div(height, ph) * ph) {
                pos = gs / 64;
                gs += (u32)(up_div(t.clut_w, t.clut_pw) * up_div(t.clut_h, t.clut_ph) * 2048);
            } else {
                pos = gs / 64 - 4;
            }
        }
        X::gsWords.set(c, ext, gs);
        X::paletteOffset.set(c, ext, pos);
    } else {
        s32 pal_block = 0;
        u32 a = mip_layout(c, ras, t, pw, ph, texel, pal_block);
        X::tex1Low.set(c, ext, (u8)((t.levels - 1) << 2));
        u64 m1 = 0, m2 = 0;
        // Each level takes 20 bits, a 14-bit base and a 6-bit width, so levels 1 to 3 fill one
        // register and 4 to 6 the other.
        for (int i = 0; i < 3; i++) {
            m1 |= ((t.tbp[1 + i] & 0x3FFF) | (t.tbw[1 + i] & 0x3F) << 14) << (20 * i);
            m2 |= ((t.tbp[4 + i] & 0x3FFF) | (t.tbw[4 + i] & 0x3F) << 14) << (20 * i);
        }
        X::miptbp1Low.set(c, ext, (u32)m1);
        X::miptbp1High.set(c, ext, (u32)(m1 >> 32));
        X::miptbp2Low.set(c, ext, (u32)m2);
        X::miptbp2High.set(c, ext, (u32)(m2 >> 32));
        X::gsWords.set(c, ext, a);
        X::paletteOffset.set(c, ext, pal ? (u32)pal_block : 0);
        // A palette block equal to the end of the layout means the palette lies just past it, so
        // one more page is added to the space the texture asks for.
        if (pal && (u32)pal_block * 64 == a) X::gsWords.set(c, ext, a + 2048);
    }
    X::texelBytes.set(c, ext, up16(texel));
    X::paletteBytes.set(c, ext, pal_bytes);

    u64 bits = (u64)(u32)width * (u32)height * (u32)depth;
    // 0x3FFF80 bits are 32767 quadwords, the largest count an IMAGE tag holds, so a base level of
    // that size or more takes the plain form. Flag 0x80 asks for no pixel memory at all.
    if (skyRasterPlainUpload.get(c) != 0 || (R::cFlags.get(c, ras) & 0x80) || bits >= 0x3FFF80) {
        R::cFlags.set(c, ras, R::cFlags.get(c, ras) & ~0x40);
        u32 pix = 0;
        if (R::cFlags.get(c, ras) & 0x80) {
            R::palette.set(c, ras, 0);
            rasStride.set(c, ras, 0);
        } else {
            u64 size = (u64)X::texelBytes.get(c, ext) + pal_bytes;
            // A size past 32 bits cannot be allocated (and would wrap to a small block).
            if (size > 0xFFFFFFFFull) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000013u, 0xFFFFFFFFu);
            pix = allocate(c, (u32)size);
            if (pix == 0) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000013u, (u32)size);
            if (pal) R::palette.set(c, ras, pix + X::texelBytes.get(c, ext));
            if (depth == 8) X::uploadFlags.set(c, ext, X::uploadFlags.get(c, ext) | 2);
        }
        R::cpPixels.set(c, ras, pix);
        if (pix) call(c, addr_of::_rwSkyRasterCreate, addr_of::skyPrepareUploadRaster, ras);
        rasBlock.set(c, ras, pix);
        rasCreatedStride.set(c, ras, rasStride.get(c, ras));
        return 1;
    }
    return packed_form(c, ras, t);
}

u32 create_normal(EeCtx* c, u32 ras) {
    u32 ext = sky_raster_ext(c, ras);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    s32 stride = (s32)(((u32)depth * (u32)width) >> 3);
    rasStride.set(c, ras, stride);
    // The product is taken in 64 bits so that a size past 32 bits is seen and refused below
    // instead of wrapping to a small allocation.
    u64 bytes = (u64)(u32)height * (u32)stride;
    X::texelBytes.set(c, ext, (u32)bytes);
    s64 pw = page_w(c, depth), ph = page_h(c, depth);
    X::gsWords.set(c, ext, (u32)(up_div(width, pw) * up_div(height, ph) * 2048));
    u32 pix = 0;
    if (!(R::cFlags.get(c, ras) & 0x80)) {
        if (bytes > 0xFFFFFFFFull) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000013u, 0xFFFFFFFFu);
        pix = allocate(c, (u32)bytes);
        if (pix == 0) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000013u, (u32)bytes);
    }
    R::cpPixels.set(c, ras, pix);
    rasBlock.set(c, ras, pix);
    rasCreatedStride.set(c, ras, stride);
    return 1;
}

// The requested mode's 64-pixel columns times rows.
s64 mode_area(EeCtx* c) { return up_div(mode_word(c, 0, 0), 64) * mode_word(c, 0, 4); }
// Rows times 64-pixel columns, so 640 by 448 is 4480. The caller compares this with the same
// measure of the video mode.
s64 raster_area(EeCtx* c, u32 ras) { return up_div(R::width.get(c, ras), 64) * R::height.get(c, ras); }

u32 no_memory(EeCtx* c, u32 ras, s32 stride) {
    // Replaces all the flags, not just adding 0x80, so nothing asked for at creation survives in
    // cFlags.
    R::cFlags.set(c, ras, 0x80);
    R::cpPixels.set(c, ras, 0);
    rasBlock.set(c, ras, 0);
    rasStride.set(c, ras, stride);
    rasCreatedStride.set(c, ras, stride);
    return 1;
}

u32 create_zbuffer(EeCtx* c, u32 ras) {
    // Only the area counts here: a Z-buffer wider or taller than the mode passes as long as the
    // product fits.
    if (mode_area(c) < raster_area(c, ras)) return fail(c, addr_of::_rwSkyRasterCreate, 0x80000010u);
    return no_memory(c, ras, 0);
}

u32 create_camera(EeCtx* c, u32 ras) {
    s32 w = mode_word(c, 0, 0), h = mode_word(c, 0, 4), d = mode_word(c, 0, 8);
    // Each side is compared on its own, unlike the Z-buffer's area, and skyFrameBufferRasterCreate
    // lifts the limit. The stride comes from the mode's width, not the raster's: 640 pixels at 32
    // bits give 2560 bytes.
    if ((R::width.get(c, ras) > w || R::height.get(c, ras) > h) && skyFrameBufferRasterCreate.get(c) == 0)
        return fail(c, addr_of::_rwSkyRasterCreate, 0x80000010u);
    return no_memory(c, ras, (s32)(((u32)(d + 7) >> 3) * (u32)up_div(w, 64) * 64));
}

void create_body(EeCtx* c, u32 entry) {
    (void)entry;
    u32 ras = arg(c, 1), flags = arg(c, 2);
    // Has to come first, since everything after it reads the depth, format and flags that the
    // check fills in.
    if (call<u32>(c, addr_of::_rwSkyRasterCreate, _rwSkyRasterCheckFormat, arg(c, 0), ras, flags) == 0)
        return ret(c, 0u);
    u32 ext = sky_raster_ext(c, ras);
    if (!(R::cFormat.get(c, ras) & 0x60)) R::cFlags.set(c, ras, R::cFlags.get(c, ras) & ~0x40);
    R::cpPixels.set(c, ras, 0);
    R::palette.set(c, ras, 0);
    X::cacheLock.set(c, ext, 0);
    X::needsUpload.set(c, ext, 0);
    X::uploadFlags.set(c, ext, 0);
    X::paletteUpload.set(c, ext, 0);
    for (u32 i = 0; i < 8; i++) st<u32>(c, ext + 60 + 4 * i, 0);
    rasBlock.set(c, ras, 0);
    rasCreatedWidth.set(c, ras, R::width.get(c, ras));
    rasCreatedHeight.set(c, ras, R::height.get(c, ras));
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras);
    // An empty raster skips the set-up by type and succeeds with no pixel memory, whichever type
    // the format check accepted.
    if (width == 0 || height == 0) {
        no_memory(c, ras, 0);
    } else if (width < 0 || height < 0) {
        return ret(c, fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du));  // no raster has a negative size
    } else {
        u32 ok;
        switch (u32 to = jump_word(c, skyCreateTypeTable, flags & 7)) {
        case 0x1CAFD4: return ret(c, 0u);
        case 0x1CB078:  // camera texture
            // The format check refuses only palette bits that were asked for. A depth of 4 or 8
            // without a format picks a palette by itself there, and is stopped here.
            if (R::cFormat.get(c, ras) & 0x60) return ret(c, fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du));
            if (raster_area(c, ras) > mode_area(c)) return ret(c, fail(c, addr_of::_rwSkyRasterCreate, 0x8000000Du));
            ok = create_texture(c, ras);
            break;
        case 0x1CB100: ok = create_texture(c, ras); break;
        case 0x1CC880: ok = create_normal(c, ras); break;
        case 0x1CC96C: ok = create_zbuffer(c, ras); break;
        case 0x1CC9D8: ok = create_camera(c, ras); break;
        default: return jump(c, to);
        }
        if (!ok) return ret(c, 0u);
    }
    X::dmaRefPending.set(c, ext, 0);
    X::dmaRefUses.set(c, ext, 0);
    ret(c, 1u);
}

}  // namespace
