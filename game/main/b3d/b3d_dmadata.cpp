// DMA-data slots: a camera, two callbacks and a DMA chain that the render
// pass hands to the DMA manager; the callbacks that build the movie upload
// and the screen grab, and the writers of their tags and registers.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"

namespace {
using D = B3DDmaData;

// The address is plain arithmetic with no bounds test, so the get, link and unlink entry points
// call in_range before they use it. With n = 3 the result is the pool base plus three slot sizes.
u32 slot_addr(EeCtx* c, s32 n) { return B3D_DmaPool.get(c) + B3D_DMA_SIZE * (u32)n; }
bool in_range(EeCtx* c, s32 n) { return n >= 0 && n < B3D_DmaCount.get(c); }
// Keeps the low 28 bits and sets bit 29, which selects the uncached view of main memory on the
// PS2, so the CPU's writes reach memory where the DMA controller reads them. 0x00345680 becomes
// 0x20345680, and passing that result in again leaves it unchanged.
u32 uncached(u32 a) { return (a & 0x0FFFFFFFu) | 0x20000000u; }

void st_u64(EeCtx* c, u32 a, u64 v) { st<u64>(c, a, v); }

// The quadword writers, by their guest addresses' bodies.
void dma_tag(EeCtx* c, u32 a, u64 spr, u32 addr, u64 irq, u64 id, u64 pce, u64 qwc) {
    // Only qwc and addr are trimmed here; the other fields must already fit, or they spill into
    // their neighbours. The address loses its low four bits because DMA works in quadwords. With
    // id 1 and qwc 3 the low word is 0x10000003. The upper eight bytes of the tag's quadword are
    // not written.
    st_u64(c, a, (qwc & 0xFFFF) | pce << 26 | id << 28 | irq << 31 | (u64)(addr & ~15u) << 32 | spr << 63);
}
void gif_tag(EeCtx* c, u32 a, u64 regs, u64 nreg, u64 flg, u64 prim, u64 pre, u64 eop, u64 nloop) {
    // NLOOP is cut to 15 bits so it cannot run into EOP at bit 15. One register and two loops give
    // 0x1000000000000002, with the register list in the next eight bytes.
    st_u64(c, a, (nloop & 0x7FFF) | eop << 15 | pre << 46 | prim << 47 | flg << 58 | nreg << 60);
    st_u64(c, a + 8, regs);
}
void ad_reg(EeCtx* c, u32 a, u32 reg, u64 value) {
    // The value comes first and the register number second, the layout the GIF expects for
    // descriptor 0xE. A tag that announces such entries must count one loop for each quadword
    // written here.
    st_u64(c, a, value);
    st_u64(c, a + 8, reg);
}
void bitbltbuf(EeCtx* c, u32 a, u64 sbp, u64 sbw, u64 spsm, u64 dbp, u64 dbw, u64 dpsm) {
    // Buffer widths are in units of 64 pixels and the base pointers in GS blocks, so callers
    // convert pixel widths before they come here.
    ad_reg(c, a, 0x50, sbp | sbw << 16 | spsm << 24 | dbp << 32 | dbw << 48 | dpsm << 56);
}
void trxpos(EeCtx* c, u32 a, u64 ssax, u64 ssay, u64 dsax, u64 dsay, u64 dir) {
    ad_reg(c, a, 0x51, ssax | ssay << 16 | dsax << 32 | dsay << 48 | dir << 59);
}
void trxreg(EeCtx* c, u32 a, u64 rrw, u64 rrh) { ad_reg(c, a, 0x52, rrw | rrh << 32); }
// Writing this register starts the transfer, so it has to follow the buffer, position and size
// registers.
void trxdir(EeCtx* c, u32 a, u64 xdir) { ad_reg(c, a, 0x53, xdir); }

// The table is indexed by a quarter of the bit depth: 32 bits reads entry 8 at byte 32, and 16
// bits reads entry 4 at byte 16.
u32 psm(EeCtx* c, s32 depth) { return ld<u32>(c, B3D_PSM_TABLE + 4 * (u32)(depth / 4)); }

// Locks the texture's raster in the texture cache when it is not locked yet.
void lock_texture(EeCtx* c, u32 at, u32 tex, u32 raster) {
    // Byte 3 of the texture records that the lock is held, which keeps a second call from locking
    // again. Nothing is returned on failure; callers read the byte afterwards to learn whether the
    // lock succeeded.
    if (ld<u8>(c, tex + 3) != 0) return;
    if (call<s32>(c, at, addr_of::RpSkyTexCacheRasterLock, raster, 1) == 1) st<u8>(c, tex + 3, 1);
    else vcall(c, at, addr_of::B3D_Printf, 0u);
}
}  // namespace

GAME_FUNC(B3D_GetDmaData, 0x11B918, SIZE_UNKNOWN) {
    enter(c, 0x11B918);
    s32 n = arg<s32>(c, 0);
    if (!in_range(c, n)) {
        vcall(c, addr_of::B3D_GetDmaData, addr_of::B3D_Printf, 0u, n);
        return ret(c, 0);
    }
    ret(c, slot_addr(c, n));
}

// (N) -> N, or -1 out of range or linked: the list stays in slot order.
GAME_FUNC(B3D_LinkDmaData, 0x11B970, SIZE_UNKNOWN) {
    enter(c, 0x11B970);
    s32 n = arg<s32>(c, 0);
    // The range test must come first, since the flags of a slot outside the pool would be read
    // from unrelated memory.
    if (!in_range(c, n) || (D::flags.get(c, slot_addr(c, n)) & B3D_DMA_LINKED)) {
        vcall(c, addr_of::B3D_LinkDmaData, addr_of::B3D_Printf, 0u, n);
        return ret(c, -1);
    }
    u32 s = slot_addr(c, n), prev = 0;
    // Looks downward for the nearest linked slot. With 1 and 5 linked, linking 3 finds 1; slot 3
    // then takes over 1's pointer to 5, and 1 points to 3. If none is found, prev stays 0 and the
    // slot becomes the head.
    for (s32 k = n - 1; k >= 0 && !prev; k--)
        if (D::flags.get(c, slot_addr(c, k)) & B3D_DMA_LINKED) prev = slot_addr(c, k);
    if (prev) {
        D::next.set(c, s, D::next.get(c, prev));
        D::next.set(c, prev, s);
    } else {
        D::next.set(c, s, B3D_DmaHead.get(c));
        B3D_DmaHead.set(c, s);
    }
    D::flags.set(c, s, D::flags.get(c, s) | B3D_DMA_LINKED);
    ret(c, n);
}

GAME_FUNC(B3D_UnLinkDmaData, 0x11BA78, SIZE_UNKNOWN) {
    enter(c, 0x11BA78);
    s32 n = arg<s32>(c, 0);
    if (!in_range(c, n) || !(D::flags.get(c, slot_addr(c, n)) & B3D_DMA_LINKED)) {
        vcall(c, addr_of::B3D_UnLinkDmaData, addr_of::B3D_Printf, 0u, n);
        return ret(c, -1);
    }
    u32 s = slot_addr(c, n);
    // The head has no predecessor whose pointer could be changed, so the head variable itself
    // moves on.
    if (B3D_DmaHead.get(c) == s) {
        B3D_DmaHead.set(c, D::next.get(c, s));
    } else {
        for (u32 e = B3D_DmaHead.get(c); e; e = D::next.get(c, e)) {
            if (D::next.get(c, e) == s) {
                D::next.set(c, e, D::next.get(c, s));
                break;
            }
            preempt(c);
        }
    }
    // The slot's own next pointer stays as it was; B3D_LinkDmaData writes it afresh in both of its
    // branches.
    D::flags.set(c, s, D::flags.get(c, s) & ~B3D_DMA_LINKED);
    ret(c, n);
}

GAME_FUNC(B3D_SetDmaTag, 0x121800, SIZE_UNKNOWN) {
    enter(c, 0x121800);
    // The guest arguments are cut to their field widths here, because the shared writer shifts
    // them in unmasked. An id of 9 becomes 1 instead of setting the interrupt bit.
    dma_tag(c, arg(c, 0), arg<u32>(c, 1) & 1, arg(c, 2), arg<u32>(c, 3) & 1, arg<u32>(c, 4) & 7, arg<u32>(c, 5) & 3,
            arg<u32>(c, 6));
}
// (address, u64 REGS, NREG, FLG, PRIM, PRE, EOP, NLOOP)
GAME_FUNC(B3D_SetGifTag, 0x121850, SIZE_UNKNOWN) {
    enter(c, 0x121850);
    // A register count of 16 is masked to 0, which the GIF reads as sixteen.
    gif_tag(c, arg(c, 0), arg<u64>(c, 1), arg<u32>(c, 2) & 15, arg<u32>(c, 3) & 3, arg<u32>(c, 4) & 0x7FF,
            arg<u32>(c, 5) & 1, arg<u32>(c, 6) & 1, arg<u32>(c, 7));
}
GAME_FUNC(B3D_SetAdReg, 0x1218A0, SIZE_UNKNOWN) {
    enter(c, 0x1218A0);
    ad_reg(c, arg(c, 0), arg(c, 1), arg<u64>(c, 2));
}
GAME_FUNC(B3D_SetBitBltBuf, 0x1218D0, SIZE_UNKNOWN) {
    enter(c, 0x1218D0);
    bitbltbuf(c, arg(c, 0), arg<u32>(c, 1) & 0x3FFF, arg<u32>(c, 2) & 0x3F, arg<u32>(c, 3) & 0x3F,
              arg<u32>(c, 4) & 0x3FFF, arg<u32>(c, 5) & 0x3F, arg<u32>(c, 6) & 0x3F);
}
GAME_FUNC(B3D_SetTrxPos, 0x121928, SIZE_UNKNOWN) {
    enter(c, 0x121928);
    // Coordinates wrap at 2048, while the sizes in B3D_SetTrxReg may reach 4095.
    trxpos(c, arg(c, 0), arg<u32>(c, 1) & 0x7FF, arg<u32>(c, 2) & 0x7FF, arg<u32>(c, 3) & 0x7FF,
           arg<u32>(c, 4) & 0x7FF, arg<u32>(c, 5) & 3);
}
GAME_FUNC(B3D_SetTrxReg, 0x121970, SIZE_UNKNOWN) {
    enter(c, 0x121970);
    trxreg(c, arg(c, 0), arg<u32>(c, 1) & 0xFFF, arg<u32>(c, 2) & 0xFFF);
}
GAME_FUNC(B3D_SetTrxDir, 0x1219A0, SIZE_UNKNOWN) {
    enter(c, 0x1219A0);
    trxdir(c, arg(c, 0), arg<u32>(c, 1) & 3);
}

// (dst block, chain, picture, bytes per block, x, y, width, height, column
// offset, row offset, extra rows, depth): a picture of 16 x 16 blocks, sent
// as vertical strips 16 pixels wide.
GAME_FUNC(B3D_BuildImageUploadPacket, 0x1219C8, SIZE_UNKNOWN) {
    enter(c, 0x1219C8);
    u32 dbp = arg(c, 0), chain = uncached(arg(c, 1)), pic = arg(c, 2);
    s32 bpb = arg<s32>(c, 3), x = arg<s32>(c, 4), y = arg<s32>(c, 5), w = arg<s32>(c, 6), h = arg<s32>(c, 7);
    s32 col_off = arg<s32>(c, 8), row_off = arg<s32>(c, 9), extra = arg<s32>(c, 10), depth = arg<s32>(c, 11);
    // Partial blocks are dropped: a width of 40 gives 2 strips. The chain takes 64 bytes of setup,
    // 96 for each strip and 16 for the end tag, so a width of 320 needs 64 + 1920 + 16 = 2000
    // bytes.
    s32 cols = w >> 4, rows = h >> 4;
    u32 q = chain;
    // A tag with id 1 sends the quadwords right behind it, here the GIF tag and two registers.
    // Buffer and strip size are the same for all strips, so they are set once.
    dma_tag(c, q, 0, 0, 0, 1, 0, 3);
    gif_tag(c, q + 16, 0xE, 1, 0, 0, 0, 0, 2);
    // The width is rounded up to whole units of 64 pixels: 100 gives 2. The source fields stay 0
    // because the pixels come from main memory.
    bitbltbuf(c, q + 32, 0, 0, 0, dbp, (u32)(w + 63) >> 6, psm(c, depth));
    trxreg(c, q + 48, 16, 16 * (u32)rows);
    q += 64;
    // Blocks are stored column by column, each column rows plus extra / 16 blocks high. With
    // 1024-byte blocks, 14 rows, extra 16, a column offset of 32 and a row offset of 16, the start
    // is 1024 + 2 * 1024 * 15 = 31744 bytes in.
    u32 src = pic + (u32)(bpb * (row_off >> 4)) + (u32)((col_off >> 4) * bpb * ((extra >> 4) + rows));
    for (s32 k = 0; k < cols; k++) {
        dma_tag(c, q, 0, 0, 0, 1, 0, 4);
        gif_tag(c, q + 16, 0xE, 1, 0, 0, 0, 0, 2);
        trxpos(c, q + 32, 0, 0, (u32)(x + 16 * k), (u32)y, 0);
        trxdir(c, q + 48, 0);
        // Format 2 announces raw image data, 64 quadwords for a block of 16 x 16 pixels at four
        // bytes each. The end-of-packet bit is set on the last strip so that the strips before it
        // stay in one GIF packet.
        gif_tag(c, q + 64, 0, 0, 2, 0, 0, k == cols - 1 ? 1 : 0, 64 * (u32)rows);
        // Id 3 sends data from another address, so the picture is not copied into the chain. The
        // writer clears the low four address bits, so the picture must be aligned to 16 bytes.
        dma_tag(c, q + 80, 0, src & 0x0FFFFFFFu, 0, 3, 0, 64 * (u32)rows);
        q += 96;
        // Steps over the column's extra blocks as well, though they are not sent.
        src += (u32)(rows * bpb + bpb * (extra >> 4));
        preempt(c);
    }
    // Id 7 ends the chain, and the interrupt bit is set here, unlike in the raster copy's end tag.
    dma_tag(c, q, 0, 0, 1, 7, 0, 0);
}

// The same with 1024 bytes per block.
GAME_FUNC(B3D_BuildMacroblockUploadPacket, 0x121CE8, SIZE_UNKNOWN) {
    enter(c, 0x121CE8);
    u32 a[11];
    // The arguments are read out first because the block size goes in as the fourth and moves the
    // later ones on by one.
    for (int i = 0; i < 11; i++) a[i] = arg(c, i);
    call(c, addr_of::B3D_BuildMacroblockUploadPacket, B3D_BuildImageUploadPacket, a[0], a[1], a[2], 1024u, a[3], a[4],
         a[5], a[6], a[7], a[8], a[9], a[10]);
}

// (chain, dst block, src block, depth, x, y, width, height): a copy inside GS memory.
GAME_FUNC(B3D_BuildRasterCopyPacket, 0x121D40, SIZE_UNKNOWN) {
    enter(c, 0x121D40);
    u32 q = uncached(arg(c, 0)), dbp = arg(c, 1), sbp = arg(c, 2);
    s32 depth = arg<s32>(c, 3);
    u32 x = arg(c, 4), y = arg(c, 5), w = arg(c, 6), h = arg(c, 7);
    u32 p = psm(c, depth);
    dma_tag(c, q, 0, 0, 0, 1, 0, 5);
    gif_tag(c, q + 16, 0xE, 1, 0, 0, 0, 1, 4);
    // Source and destination share one width and one pixel format. The width is rounded down to
    // units of 64, so 640 gives 10 and anything under 64 gives 0.
    bitbltbuf(c, q + 32, sbp, w >> 6, p, dbp, w >> 6, p);
    trxreg(c, q + 48, w, h);
    trxpos(c, q + 64, x, y, x, y, 0);
    // Direction 2 copies within GS memory, so no image data follows and the five quadwords are the
    // whole transfer.
    trxdir(c, q + 80, 2);
    dma_tag(c, q + 96, 0, 0, 0, 7, 0, 0);
}

// (N): the movie picture of the slot to its texture's raster.
GAME_FUNC(B3D_MakeMoviePacketCB, 0x11BB38, SIZE_UNKNOWN) {
    enter(c, 0x11BB38);
    u32 s = slot_addr(c, arg<s32>(c, 0));
    D::pktKind.set(c, s, 258);
    u32 tex = call<u32>(c, addr_of::B3D_MakeMoviePacketCB, addr_of::B3D_GetTexture, (s32)D::movieTexture.get(c, s));
    u32 raster = tex ? ld<u32>(c, tex + 8) : 0;
    if (!raster) return (void)vcall(c, addr_of::B3D_MakeMoviePacketCB, addr_of::B3D_Printf, 0u);
    lock_texture(c, addr_of::B3D_MakeMoviePacketCB, tex, raster);
    call(c, addr_of::B3D_MakeMoviePacketCB, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 1, raster);
    // This address is written into the packet, so it must not change before the packet is sent;
    // that is why a texture left unlocked is refused below.
    u32 block = call<u32>(c, addr_of::B3D_MakeMoviePacketCB, addr_of::RpSkyTexCacheRasterGetAddr, raster);
    u32 pic = D::picture.get(c, s);
    if (ld<u8>(c, tex + 3) == 0 || pic == 0) {
        D::flags.set(c, s, D::flags.get(c, s) & ~2u);
        return;
    }
    call(c, addr_of::B3D_MakeMoviePacketCB, B3D_BuildMacroblockUploadPacket, block, D::pkt.get(c, s), pic,
         (s32)D::dstX.get(c, s), (s32)D::dstY.get(c, s), (s32)D::width.get(c, s), (s32)D::height.get(c, s), 0, 0, 0,
         ld<s32>(c, raster + 20));
    // Bit 2 is set after the chain is complete, and cleared above when there is no lock or no
    // picture.
    D::flags.set(c, s, D::flags.get(c, s) | 2u);
}

// (N): the display buffer to the slot's texture raster, once per enabling.
GAME_FUNC(B3D_MakeFrameBufToTextureRasterPacketCB, 0x11BC60, SIZE_UNKNOWN) {
    enter(c, 0x11BC60);
    u32 s = slot_addr(c, arg<s32>(c, 0));
    D::pktKind.set(c, s, 258);
    auto fail = [&] {
        vcall(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, addr_of::B3D_Printf, 0u);
        D::flags.set(c, s, D::flags.get(c, s) & ~2u);
    };
    u32 tex = call<u32>(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, addr_of::B3D_GetTexture,
                        D::grabTexture.get(c, s));
    u32 raster = tex ? ld<u32>(c, tex + 8) : 0;
    if (!raster) return fail();
    lock_texture(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, tex, raster);
    u32 set_state = ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT);
    call(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, set_state, 1, raster);
    u32 dst =
        call<u32>(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, addr_of::RpSkyTexCacheRasterGetAddr, raster);
    if (ld<u8>(c, tex + 3) == 0) return fail();
    u32 disp = call<u32>(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, addr_of::RpSkyGetDisplayBufferRaster);
    if (!disp) return fail();
    call(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, set_state, 1, disp);
    u32 src = call<u32>(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, addr_of::RpSkyTexCacheRasterGetAddr, disp);
    // Clears the raster state, so the display buffer does not stay set as the current texture.
    call(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, set_state, 1, 0);
    // The area copied starts at 0, 0 and has the texture raster's size, while the pixel format
    // follows the display raster's depth.
    call(c, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB, B3D_BuildRasterCopyPacket, D::pkt.get(c, s), dst, src,
         ld<s32>(c, disp + 20), 0, 0, ld<s32>(c, raster + 12), ld<s32>(c, raster + 16));
    // Success clears bit 1 and sets bit 2, so flags of 1 become 2. The failure path leaves bit 1
    // standing.
    D::flags.set(c, s, (u16)((D::flags.get(c, s) & ~1u) | 2u));
}
