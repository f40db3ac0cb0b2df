// The delta-morph pipe's bridge: the mesh's texture and GS state, the
// material constants for VU1, the VU1 code and delta-stage calls, then per
// batch the base data, the deltas of every target whose weight matters
// with its weight upload, and the batch's VU1 start; last a reference on
// the instance data taken with interrupts off.
#include "game/guest_memory.h"
#include "game/main/rw/dmorph/rpdmorph.h"
#include "game/main/rw/matfx/rpmatfx.h"
#include "game/main/rw/skin/rpskin.h"

namespace {

// Guest addresses, not values: each float is loaded from guest memory when the callback runs, so a
// change there takes effect at the next mesh.
constexpr u32 K_COLOUR = 0x3C8A04, K_COLOUR_TEX = 0x3C8A08, K_ALPHA = 0x3C8A0C, K_SURFACE = 0x3C8A10,
              K_THRESHOLD = 0x3C8A14;

}  // namespace

// Everything is written through the local pointer p into a packet reserved up front, and
// dmaWritePtr is moved on only when the packet is complete. It relies on the instance callback
// having filled the header (target count, chain, batch count, tags) and on the tags the layout
// code wrote.
GAME_FUNC(RpPDS_G3_DMorph_PS2AllBridgeCallBack, 0x149278, 2748) {
    enter(c, 0x149278);
    u32 P = arg(c, 0);
    u32 entry = ld<u32>(c, ld<u32>(c, P + 48));
    u32 data = entry + 24, header = data + 432;
    u32 chain = ld<u32>(c, header + 4);
    u32 atomic = ld<u32>(c, P + 8);
    u32 weights = ld<u32>(c, rp_dmorph_atomic_ext(c, atomic));
    u32 tex = ld<u32>(c, P + 64);
    if (tex)
        call(c, addr_of::RpPDS_G3_DMorph_PS2AllBridgeCallBack, addr_of::RpSkyTexCacheAccessSpeculate, ld<u32>(c, tex));
    u32 raster = tex ? ld<u32>(c, tex) : 0;
    skyTextureHasAlpha.set(c, raster && (ld<u8>(c, raster + 35) & 0xB) == 1 ? 1 : 0);
    // The texture upload, the TEX1 image and the CLAMP image are redone only when the raster
    // differs from the one last set. Later meshes with the same raster reuse the saved images.
    if (raster != skyTextureRaster.get(c)) {
        if (!raster) {
            skyPrimBits.set(c, skyPrimBits.get(c) & ~0x10ull);
            skyTextureRaster.set(c, 0);
        } else {
            skyPrimBits.set(c, skyPrimBits.get(c) | 0x10);
            call(c, addr_of::RpPDS_G3_DMorph_PS2AllBridgeCallBack, addr_of::RpSkyTexCacheAccessRaster, raster, 0u);
            skyTextureRaster.set(c, raster);
        }
        if (tex) {
            // Bits 5 to 8 of TEX1 hold the magnification filter (bit 5) and the minification
            // filter (bits 6 to 8). Filter 4, for example, ORs in 0x120: linear magnification and
            // minification mode 4. Values of 7 and up leave the bits at 0, which is nearest for
            // both.
            u64 tex1 = skyTex11Image.get(c) & ~0x1E0ull;
            static const u64 filter_bits[7] = {0, 0, 0x60, 0x80, 0x120, 0xC0, 0x160};
            u32 filter = ld<u8>(c, tex + 80);
            if (filter < 7) tex1 |= filter_bits[filter];
            skyTex11Image.set(c, tex1);
            u32 word = ld<u32>(c, tex + 80);
            // Address mode 3 in either nibble becomes the CLAMP setting of that axis, and other
            // modes become repeat. A word of 0x3302 gives 1 | 4 = 5, while 0x1302 clamps only the
            // first axis and gives 1.
            skyClamp1Image.set(c, (((word >> 8) & 0xF) == 3 ? 1u : 0u) | (((word >> 12) & 0xF) == 3 ? 4u : 0u));
        }
    }
    // Bit 0 of TEST enables the alpha test, so it is on just for textures flagged as having alpha.
    u64 test1 = (skyTest1Image.get(c) & ~1ull) | (u32)skyTextureHasAlpha.get(c);
    skyTest1Image.set(c, test1);
    u32 B = ld<u32>(c, header + 8), T = ld<u32>(c, header);
    // Worst case in quadwords: 4 per batch, 3 more per target in each batch, and 21 to cover the
    // 16 of the material block and the tags outside the loop. Two batches and three targets
    // reserve 18 + 8 + 21 = 47. A quadword added below must be added here too.
    call(c, addr_of::RpPDS_G3_DMorph_PS2AllBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 3 * B * T + 4 * B + 21);
    u32 p = dmaWritePtr.get(c);
    auto qw = [&](u32 w0, u32 w1, u32 w2, u32 w3) { put_qw(c, p, w0, w1, w2, w3), p += 16; };
    auto qw64 = [&](u64 lo, u64 hi) {
        st<u64>(c, p, lo);
        st<u64>(c, p + 8, hi);
        p += 16;
    };
    // The material block.
    qw(0x1000000F, 0, 0, 0);
    // The high half of this quadword holds VIF codes: STCYCL 4,4 and an UNPACK of one V4-32
    // quadword to VU1 address 0x3FA. The blocks that follow go to 0x3FB, 0x3FC and 0x3FD (three
    // quadwords), so together they fill the last six quadwords of VU1 data memory.
    qw(0, 0, 0x01000404, 0x6C0103FA);
    skyVertexAlpha.set(c, ld<u8>(c, P + 71) != 255 ? 1 : 0);
    u64 prim = skyPrimBits.get(c);
    // Blending (bit 0x40 of PRIM) is needed if either the texture or the material colour can be
    // translucent. It is cleared otherwise, so that a translucent mesh does not leave it on for
    // the next one.
    prim = (skyTextureHasAlpha.get(c) | skyVertexAlpha.get(c)) ? prim | 0x40 : prim & ~0x40ull;
    skyPrimBits.set(c, prim);
    // PRIM sits in bits 47 to 57 of the GIF tag. The first mask empties that field and the second
    // keeps the shifted value inside it, leaving the rest of the template as it was.
    u64 gif = (ld<u64>(c, skyGifTagTemplate) & 0xFC007FFFFFFFFFFFull) | (((prim | ld<u8>(c, P + 41)) << 47) & 0x03FF800000000000ull);
    st<u64>(c, skyGifTagTemplate, gif);
    qw64(gif, ld<u64>(c, skyGifTagTemplate + 8));
    qw(0, 0, 0x01000404, 0x6C0103FB);
    float k = ld<float>(c, (prim & 0x10) ? K_COLOUR_TEX : K_COLOUR);
    for (u32 i = 0; i < 3; i++) st<float>(c, p + 4 * i, fpu_mul(fpu_cvt_s(ld<u8>(c, P + 68 + i)), k));
    st<float>(c, p + 12, fpu_mul(fpu_cvt_s(ld<u8>(c, P + 71)), ld<float>(c, K_ALPHA)));
    p += 16;
    qw(0, 0, 0x01000404, 0x6C0103FC);
    u32 surf = ld<u32>(c, P + 60);
    float s = ld<float>(c, K_SURFACE);
    for (u32 i = 0; i < 3; i++) st<float>(c, p + 4 * i, fpu_mul(ld<float>(c, surf + 4 * i), s));
    st<u32>(c, p + 12, ld<u32>(c, P + 28));
    p += 16;
    qw(0, 0, 0x01000404, 0x6C0303FD);
    u32 f = ld<u8>(c, P + 40) & 7;
    u32 mode = (u32)((f & 4) ? skyTrueTLClipper : skyTrueTSClipper).get(c);
    u32 clip = skyVU1ClipBlock;
    // With the clipper on, flag 8 tells VU1 so and the second pair of clip quadwords, 32 bytes on,
    // is sent in place of the first.
    if (mode) f |= 8, clip = skyVU1ClipBlock + 32;
    copy_qw(c, p, clip), p += 16;
    copy_qw(c, p, clip + 16), p += 16;
    ps2allCullWord.set(c, skyCullMode.get(c) == 3 ? 32 : 0);
    qw(f, 0, ps2allCullWord.get(c), ps2allTransformW.get(c));
    // Both branches write five quadwords, because the DMA tag that opened the block has a fixed
    // count of 15. Without a texture, two empty quadwords stand where TEX1 and CLAMP would go, and
    // DIRECT covers 2 quadwords instead of 4.
    if (!tex) {
        qw(0, 0, 0, 0);
        qw(0, 0, 0, 0);
        qw(0, 0, 0, 0x50000002);
        qw64(0x1000000000008001ull, 0xE);
        qw64(test1, 0x47);
    } else {
        qw(0, 0, 0, 0x50000004);
        qw64(0x1000000000008003ull, 0xE);
        qw64(test1, 0x47);
        qw64(skyTex11Image.get(c), 0x14);
        qw64(skyClamp1Image.get(c), 0x08);
    }
    // The VU1 code block and the delta stage.
    u32 flags = ld<u8>(c, P + 40);
    // Bit 5 of the flags becomes bit 0 of the index, and bits 3 and 4 become bits 1 and 2. Flags
    // of 0x28 give 1 | 2 = 3.
    u32 index = ((flags >> 5) & 1) | ((flags & 0x18) >> 2);
    st<u8>(c, P + 43, index);
    u32 code = ld<u32>(c, ld<u32>(c, ld<u32>(c, P + 4) + 24) + 4 * index);
    // The code block is reached by a DMA call tag and skipped when VU1 already holds it. The
    // delta-stage chain below has no such check and is called for each mesh.
    if (code != skyCurrentVU1Code.get(c)) {
        qw64((u64)code << 32 | 0x50000000u, 0);
        skyCurrentVU1Code.set(c, code);
    }
    qw64((u64)chain << 32 | 0x50000000u, 0);
    qw(0x10000000, 0, 0x11000000, 0);
    u32 base_tags = ld<u32>(c, header + 16);
    u32 lists = ld<u32>(c, header + 20);
    u32 vif_offset = ld<u32>(c, ld<u32>(c, P + 4) + 20);
    float threshold = ld<float>(c, K_THRESHOLD);
    for (u32 b = 0; b < B; b++) {
        // Odd batches go to the second VU1 buffer, so one batch can be loaded while the one before
        // it is being worked on.
        u32 base = (b & 1) ? vif_offset : 0;
        qw64(ld<u64>(c, base_tags + 16 * b), 0);
        // BASE 0x26B and OFFSET 0xB1 set up a double buffer for the deltas, at 0x26B and 0x31C.
        // Setting OFFSET also returns the VIF to the first of the two, which is why sent starts
        // again at 0.
        qw(0x10000000, 0, 0x0300026B, 0x020000B1);
        u32 sent = 0;
        for (u32 i = 0; i < T; i++) {
            // No weight array: every weight counts as 0.
            float w = weights ? ld<float>(c, weights + 4 * i) : 0.0f;
            // Squaring lets a negative weight pass as well as a positive one.
            if (!(fpu_mul(w, w) > threshold)) continue;
            qw64(ld<u64>(c, ld<u32>(c, lists + 12 * i + 8) + 16 * b), 0);
            // The weight goes into the quadword just below the buffer its deltas went to: 0x26A
            // below 0x26B, or 0x31B below 0x31C. The MSCAL after it flips the VIF's buffer, so
            // sent must count only the targets really sent. Counting skipped ones would put the
            // weight beside the wrong buffer.
            qw(0x10000001, 0, 0x01000101, (sent & 1) ? 0x6401031B : 0x6401026A);
            qw(float_bits(w), base, 0x140007C0, 0);
            sent++;
        }
        // BASE returns to the batch's own buffer with OFFSET 0, undoing the delta double buffer
        // before the main program starts. The first batch enters at address 0 with MSCALF, later
        // ones at address 2.
        qw(0x10000001, 0, 0x03000000 | base, 0x02000000);
        if (b == 0) qw(0x15000000, 0, 0, 0);
        else qw(0x14000002, 0, 0, 0);
        preempt(c);
    }
    qw(0x10000000, 0, 0x11000000, 0);
    dmaWritePtr.set(c, p);
    do {
        // DI may not take effect at once, so the enable bit (bit 16 of Status) is read back and
        // the attempt repeated until it is clear. Only then is the count changed.
        rt_di(c);
        if (!(rt_mfc0(c, 12) & 0x10000)) break;
        preempt(c);
    } while (true);
    st<u32>(c, data, ld<u32>(c, data) + 1);
    rt_ei(c);
    u32 uses = ld<u32>(c, data + 4);
    st<u32>(c, data + 4, uses + 1);
    // Only the use that finds the counter at 0 registers the data with the DMA code; later uses
    // just raise the counter.
    if (uses == 0) call(c, addr_of::RpPDS_G3_DMorph_PS2AllBridgeCallBack, addr_of::_rwDMAAddPURef, data);
    ret(c, 1);
}
