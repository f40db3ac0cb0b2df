// The material-effects pipe's bridges: the dispatcher that picks a bridge
// by the material's effects number, and the environment-map bridge with the
// frame every effect bridge shares (effect matrix, texture residency, the
// effect block, the material tail, code and mesh calls, the reference on the
// mesh's instance data and the closing packet).
#include "game/main/rw/matfx/rpmatfx.h"
#include "game/guest_memory.h"
#include "game/main/rw/skin/rpskin.h"

using P = MatFXEffectPass;

namespace {

// One bridge address per effects number, four bytes apart, read by the dispatcher for numbers 0 to
// 6.
constexpr u32 MatFXBridgeTable = 0x34D614;
constexpr u32 ENV_CONSTANT = 0x28CC70;
// Each of these sets is read by material_tail as four floats in the order given here.
constexpr u32 GEM_CONSTANTS = 0x3C89E4;  // colour, colour textured, alpha, surface
constexpr u32 BEM_CONSTANTS = 0x3C89F4, EMB_CONSTANTS = 0x3C8A18, DUP_CONSTANTS = 0x3C8A28, UVA_CONSTANTS = 0x3C8A38,
              DUPUVA_CONSTANTS = 0x3C8A48;
// The bump and bump-environment bridges each keep their own cached pair, the reciprocal depth
// range and the far plane it was made for.
constexpr u32 BEM_FACTOR = 0x3C8F90, BEM_FAR = 0x3C8F94, EMB_FACTOR = 0x3C9038, EMB_FAR = 0x3C903C;
constexpr u32 BEM_CONSTANT_QW = 0x28CD20;

struct Packet {
    // A write cursor over quadwords of an open DMA packet. It checks no bounds and does not move
    // dmaWritePtr, so enough room must be opened beforehand and p stored back before another
    // packet is opened.
    EeCtx* c;
    u32 p;
    void q(u32 w0, u32 w1, u32 w2, u32 w3) { put_qw(c, p, w0, w1, w2, w3), p += 16; }
    // Mostly used for GIF register writes, with the value in the low half and the register address
    // in the high half.
    void q64(u64 lo, u64 hi) {
        st<u64>(c, p, lo);
        st<u64>(c, p + 8, hi);
        p += 16;
    }
    void copy(u32 src) {
        copy_qw(c, p, src);
        p += 16;
    }
};

u32 cache_entry(EeCtx* c, u32 raster) { return RwSkyRasterExt::cacheEntry.get(c, sky_raster_ext(c, raster)); }
// Builds the GS CLAMP word from the texture's two addressing nibbles, where 3 means clamp. A word
// with nibbles 1 and 3 at bits 8 and 12 gives 4, clamping in V alone; 3 in both gives 5.
u32 clamp_of(EeCtx* c, u32 tex) {
    u32 w = ld<u32>(c, tex + 80);
    return (((w >> 8) & 0xF) == 3 ? 1u : 0u) | (((w >> 12) & 0xF) == 3 ? 4u : 0u);
}

// The material tail every effect bridge writes (quadwords 20-34 of the
// environment bridge), with the bridge's own float constants.
void material_tail(EeCtx* c, Packet& k, u32 data, u32 consts) {
    // The tail is fifteen quadwords on every path. The callers put that number into their DMA
    // tags, so a quadword added or dropped here has to be matched in each bridge. The unpacks fill
    // VU addresses 0x3FA to 0x3FF.
    k.q(0, 0, 0x01000404, 0x6C0103FA);
    skyVertexAlpha.set(c, ld<u8>(c, data + 71) != 255 ? 1 : 0);
    u64 prim = skyPrimBits.get(c);
    // Bit 0x40 turns blending on when either the texture or the material colour has alpha. The
    // texture half of the test is set by two_textures or one_texture, which must therefore run
    // before this.
    prim = (skyTextureHasAlpha.get(c) | skyVertexAlpha.get(c)) ? prim | 0x40 : prim & ~0x40ull;
    skyPrimBits.set(c, prim);
    // Replaces the 11-bit PRIM field at bits 47 to 57 of the GIF tag with the current bits and the
    // mesh's primitive type. The result is stored back into the shared template as well.
    u64 gif = (ld<u64>(c, skyGifTagTemplate) & 0xFC007FFFFFFFFFFFull) | (((prim | ld<u8>(c, data + 41)) << 47) & 0x03FF800000000000ull);
    st<u64>(c, skyGifTagTemplate, gif);
    k.q64(gif, ld<u64>(c, skyGifTagTemplate + 8));
    k.q(0, 0, 0x01000404, 0x6C0103FB);
    // Bit 0x10 means textured and selects the second constant, so colours are scaled differently
    // with and without a texture. Alpha uses the third constant in both cases.
    float scale = ld<float>(c, consts + ((prim & 0x10) ? 4 : 0));
    for (u32 i = 0; i < 3; i++) st<float>(c, k.p + 4 * i, fpu_mul(fpu_cvt_s(ld<u8>(c, data + 68 + i)), scale));
    st<float>(c, k.p + 12, fpu_mul(fpu_cvt_s(ld<u8>(c, data + 71)), ld<float>(c, consts + 8)));
    k.p += 16;
    k.q(0, 0, 0x01000404, 0x6C0103FC);
    u32 surf = ld<u32>(c, data + 60);
    float s = ld<float>(c, consts + 12);
    for (u32 i = 0; i < 3; i++) st<float>(c, k.p + 4 * i, fpu_mul(ld<float>(c, surf + 4 * i), s));
    // The fourth word beside the three scaled surface values is passed through from the pipe data
    // unscaled.
    st<u32>(c, k.p + 12, ld<u32>(c, data + 28));
    k.p += 16;
    k.q(0, 0, 0x01000404, 0x6C0303FD);
    u32 f = ld<u8>(c, data + 40) & 7;
    u32 clip = skyVU1ClipBlock;
    // Bit 4 of the flags picks which clipper switch counts. When it is on, bit 8 is added and the
    // second 32-byte clip block is sent: flags 5 become 13.
    if (((f & 4) ? skyTrueTLClipper : skyTrueTSClipper).get(c)) f |= 8, clip = skyVU1ClipBlock + 32;
    k.copy(clip);
    k.copy(clip + 16);
    ps2allCullWord.set(c, skyCullMode.get(c) == 3 ? 32 : 0);
    k.q(f, 0, ps2allCullWord.get(c), ps2allTransformW.get(c));
    if (!ld<u32>(c, data + 64)) {
        // Without a texture just TEST_1 is sent. Two zero quadwords, which the VIF takes as
        // no-ops, stand in for the TEX1 and CLAMP writes, so the tail keeps its length.
        k.q(0, 0, 0, 0);
        k.q(0, 0, 0, 0);
        k.q(0, 0, 0, 0x50000002);
        k.q64(0x1000000000008001ull, 0xE);
        k.q64(skyTest1Image.get(c), 0x47);
    } else {
        k.q(0, 0, 0, 0x50000004);
        k.q64(0x1000000000008003ull, 0xE);
        k.q64(skyTest1Image.get(c), 0x47);
        k.q64(skyTex11Image.get(c), 0x14);
        k.q64(skyClamp1Image.get(c), 0x08);
    }
}

// The code CALL when the block changed, the mesh CALL, and the reference
// on the mesh's instance data.
void code_and_mesh(EeCtx* c, u32 from, Packet& k, u32 data) {
    u32 flags = ld<u8>(c, data + 40);
    // Moves flag bit 5 to bit 0 and bits 3 and 4 to bits 1 and 2 of the index: flags 0x28 give 3.
    u32 index = ((flags >> 5) & 1) | ((flags & 0x18) >> 2);
    st<u8>(c, data + 43, index);
    u32 priv = ld<u32>(c, data + 4);
    // The table address at +24 has already been advanced by the dispatcher, so the same index
    // finds a different code block for each effect.
    u32 code = ld<u32>(c, ld<u32>(c, priv + 24) + 4 * index);
    if (code != skyCurrentVU1Code.get(c)) {
        // A DMA CALL runs the upload chain and returns here. It is left out when the wanted block
        // is the current one, so the global must be updated with each upload.
        k.q64((u64)code << 32 | 0x50000000u, 0);
        skyCurrentVU1Code.set(c, code);
    }
    u32 entry = ld<u32>(c, ld<u32>(c, data + 48));
    // The CALL to the mesh's own chain also carries the VIF codes BASE 0 and OFFSET, which set up
    // the double buffering of VU memory.
    k.q(0x50000000u, ld<u32>(c, entry + 32), 0x03000000u, 0x02000000u | ld<u32>(c, priv + 20));
    // The cursor is published before _rwDMAAddPURef and closing run, as closing starts its packet
    // from dmaWritePtr.
    dmaWritePtr.set(c, k.p);
    for (;;) {
        // Disabling interrupts may not take hold at once, so bit 16 of the COP0 status register is
        // checked and the attempt repeated until it is clear. The count below is then changed
        // without being interrupted.
        rt_di(c);
        if (!(rt_mfc0(c, 12) & 0x10000)) break;
        preempt(c);
    }
    st<u32>(c, entry + 24, ld<u32>(c, entry + 24) + 1);
    rt_ei(c);
    u32 second = ld<u32>(c, entry + 28);
    st<u32>(c, entry + 28, second + 1);
    // Just the first reference, seen by the old count of 0, hands the entry to the DMA code; later
    // ones merely raise the count.
    if (second == 0) call(c, from, addr_of::_rwDMAAddPURef, entry + 24);
}

// The two-texture step: context-1 texture B, context-2 texture E; the
// stack slots of their TEX0 words, E's TEX1 and CLAMP.
struct TwoTex {
    u64 tex0_1 = 0, tex0_2 = 0, tex1_2 = 0, clamp_2 = 0;
};
TwoTex two_textures(EeCtx* c, u32 from, u32 B, u32 E) {
    TwoTex t;
    GuestFrame f(c, 32);
    // Zeroing the slots makes the register words of an absent texture come out as 0.
    for (u32 k = 0; k < 32; k += 4) st<u32>(c, f.addr(k), 0);
    u32 Br = B ? ld<u32>(c, B) : 0, Er = E ? ld<u32>(c, E) : 0;
    skyTextureHasAlpha.set(c, 0);
    if (B) {
        call(c, from, addr_of::RpSkyTexCacheAccessSpeculate, Br);
        // Raster format 6 in the low nibble counts as having no alpha; each other format counts as
        // having it. one_texture uses a different test.
        skyTextureHasAlpha.set(c, (ld<u8>(c, Br + 35) & 0xF) == 6 ? 0 : 1);
    }
    if (E) {
        call(c, from, addr_of::RpSkyTexCacheAccessSpeculate, Er);
        // E is brought in first and B second. Loading B can push E out of the cache, so E's entry
        // is checked once more and loaded again if it is gone; B gets the same check before its
        // TEX0 is read.
        call(c, from, addr_of::RpSkyTexCacheAccessRaster, Er, 1u);
        if (B) call(c, from, addr_of::RpSkyTexCacheAccessRaster, Br, 0u);
        if (cache_entry(c, Er) == 0) call(c, from, addr_of::RpSkyTexCacheAccessRaster, Er, 1u);
    }
    if (!B) {
        // Clears the texture-mapping bit, which material_tail then reads to pick its colour
        // constant.
        skyPrimBits.set(c, skyPrimBits.get(c) & ~0x10ull);
        skyTextureRaster.set(c, 0);
    } else {
        if (cache_entry(c, Br) == 0) call(c, from, addr_of::RpSkyTexCacheAccessRaster, Br, 0u);
        skyPrimBits.set(c, skyPrimBits.get(c) | 0x10);
        skyTextureRaster.set(c, Br);
        // The slots are passed high word first and low word second, so that the pair can be read
        // back below as one 64-bit value.
        call(c, from, addr_of::RpSkyTexGetTex0, Br, f.addr(4), f.addr(0));
        call(c, from, addr_of::RpSkyTexCalcTex1, Br, skyTex11Image.addr, (u32)ld<u8>(c, B + 80));
        skyClamp1Image.set(c, clamp_of(c, B));
    }
    // Bit 0 enables the alpha test whether or not the base texture has alpha, unlike in
    // one_texture.
    skyTest1Image.set(c, skyTest1Image.get(c) | 1);
    if (E) {
        call(c, from, addr_of::RpSkyTexGetTex0, Er, f.addr(12), f.addr(8));
        call(c, from, addr_of::RpSkyTexCalcTex1, Er, f.addr(16), (u32)ld<u8>(c, E + 80));
        t.clamp_2 = clamp_of(c, E);
    }
    // With both rasters at 8 bits or less the remembered raster is replaced by a value that
    // matches none, so the next one_texture has to set its texture up afresh.
    if (B && E && ld<s32>(c, Br + 20) <= 8 && ld<s32>(c, Er + 20) <= 8) skyTextureRaster.set(c, 0xFFFFFFFFu);
    t.tex0_1 = ld<u64>(c, f.addr(0));
    t.tex0_2 = ld<u64>(c, f.addr(8));
    t.tex1_2 = ld<u64>(c, f.addr(16));
    return t;
}

// The one-texture step on texture t (0: none).
void one_texture(EeCtx* c, u32 from, u32 t) {
    if (t) call(c, from, addr_of::RpSkyTexCacheAccessSpeculate, ld<u32>(c, t));
    u32 r = t ? ld<u32>(c, t) : 0;
    skyTextureHasAlpha.set(c, r && (ld<u8>(c, r + 35) & 0xB) == 1 ? 1 : 0);
    // Nothing is uploaded when the raster is the one set last. The alpha flag and the test bit are
    // brought up to date even then.
    if (r != skyTextureRaster.get(c)) {
        if (!r) {
            skyPrimBits.set(c, skyPrimBits.get(c) & ~0x10ull);
        } else {
            skyPrimBits.set(c, skyPrimBits.get(c) | 0x10);
            call(c, from, addr_of::RpSkyTexCacheAccessRaster, r, 0u);
        }
        skyTextureRaster.set(c, r);
        if (t) {
            static const u64 filter_bits[7] = {0, 0, 0x60, 0x80, 0x120, 0xC0, 0x160};
            u32 mode = ld<u8>(c, t + 80);
            // Replaces bits 5 to 8 of TEX1, the magnify and minify filters, and keeps the rest:
            // filter mode 2 gives 0x60, and a mode above 6 gives 0.
            skyTex11Image.set(c, (skyTex11Image.get(c) & ~0x1E0ull) | (mode < 7 ? filter_bits[mode] : 0));
            skyClamp1Image.set(c, clamp_of(c, t));
        }
    }
    skyTest1Image.set(c, (skyTest1Image.get(c) & ~1ull) | (u32)skyTextureHasAlpha.get(c));
}

// One register per loop with the end-of-packet bit set. Sent with 0xE as the descriptor, each loop
// is one address and data quadword, so loops must equal the number of writes that follow.
u64 gif_tag(u32 loops) { return 0x1000000000008000ull | loops; }
// The tag for the effect pass. 0x258 selects Gouraud shading, texturing, blending and GS context
// 2, and the low flag bit becomes the fog bit 0x20. Primitive type 4 with fog gives 0x27C.
u64 prim_tag(EeCtx* c, u32 data) {
    u64 X = ld<u8>(c, data + 41) | 0x258u | (u64)(ld<u8>(c, data + 40) & 1) << 5;
    return ((X << 15) | 0x30004000ull) << 32;
}
// count must equal the quadwords that follow, which are unpacked from VU address 0x3BC.
void vu_block_header(Packet& k, u32 count) { k.q(0, 0, 0x01000101, 0x6C000000u | count << 16 | 0x3BC); }
// Seven quadwords sent straight to the GS: a VIF header, a tag and five writes that set context 2
// for the effect pass, leaving the registers of context 1 alone.
void direct_block(EeCtx* c, Packet& k, u64 alpha, u64 clamp, u64 test, u64 tex1, u64 zbuf) {
    k.q(0, 0, 0, 0x50000006);
    k.q64(gif_tag(5), 0xE);
    k.q64(alpha, 0x43);
    k.q64(clamp, 0x09);
    k.q64(test, 0x48);
    k.q64(tex1, 0x15);
    k.q64(zbuf, 0x4F);
    (void)c;
}
void matrix_rows(Packet& k, u32 m, u32 rows) {
    for (u32 r = 0; r < rows; r++) k.copy(m + 16 * r);
}
// The closing packet: FOGCOL (fog), or ALPHA_1 and TEST_1 (+ FOGCOL).
void closing(EeCtx* c, u32 from, bool bump, bool fog) {
    // The packet puts back the driver's values for shared registers the effect changed. With both
    // options there are three writes, so five quadwords are opened and the DMA tag counts the four
    // after itself.
    u32 regs = (bump ? 2 : 0) + (fog ? 1 : 0);
    call(c, from, addr_of::_rwDMAOpenVIFPkt, 0u, regs + 2);
    Packet z{c, dmaWritePtr.get(c)};
    z.q(0x10000000u | (regs + 1), 0, 0, 0x50000000u | (regs + 1));
    z.q64(gif_tag(regs), 0xE);
    if (bump) {
        z.q64((u64)skyAlpha1Image.get(c), 0x42);
        z.q64(skyTest1Image.get(c), 0x47);
    }
    if (fog) z.q64(skyFogcolImage.get(c), 0x3D);
    dmaWritePtr.set(c, z.p);
}
// The far-plane factor of the bump bridges, cached at far/factor.
void far_factor(EeCtx* c, u32 factor_at, u32 far_at) {
    u32 camera = rwCurrentCamera.get(c);
    float far = ld<float>(c, camera + 132), near = ld<float>(c, camera + 128);
    // The division is done again just when the far plane differs from the cached one. A far plane
    // of 101 and a near plane of 1 give a factor of 0.01.
    if (far != ld<float>(c, far_at)) {
        st<float>(c, far_at, far);
        st<float>(c, factor_at, fpu_div(1.0f, fpu_sub(far, near)));
    }
}
// An identity for a missing UV matrix.
}  // namespace

GAME_FUNC(RpPDS_G3_Matfx_PS2AllMatBridgeCallBack, 0x148950, 128) {
    enter(c, 0x148950);
    u32 data = arg(c, 0);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 rec = matfx_record(c, material);
    u32 n = rec ? (u32)RpMatFXMaterialData::effects.get(c, rec) : 0;
    if (n > 6) n = 0;  // no bridge of its own: drawn as a material without effects
    u32 bridge = ld<u32>(c, MatFXBridgeTable + 4 * n);
    u32 priv = ld<u32>(c, data + 4);
    u32 saved = ld<u32>(c, priv + 24);
    // Moves the code table on by four entries per effect, so effect 2 reads from 32 bytes further.
    // The bridge picks its code through this field, and the old address must go back after the
    // call or the next material would start from a shifted table.
    st<u32>(c, priv + 24, saved + 16 * n);
    u32 result = call<u32>(c, addr_of::RpPDS_G3_Matfx_PS2AllMatBridgeCallBack, bridge, data);
    st<u32>(c, ld<u32>(c, data + 4) + 24, saved);
    ret(c, result);
}

GAME_FUNC(RpPDS_G3_Gem_PS2AllMatBridgeCallBack, 0x1474E0, 2456) {
    enter(c, 0x1474E0);
    u32 data = arg(c, 0);
    // Keeps the depth-test bits of TEST_1. The effect's own test bits are added later to form the
    // test for context 2.
    u64 T = skyTest1Image.get(c) & 0x70000;
    u64 zbuf = skyZbuf1Image.get(c);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    GuestFrame f(c, 64, 16);
    u32 M = f.addr();
    // Leaves the effect matrix in the stack frame, from where its rows are copied into the packet.
    call(c, addr_of::RpPDS_G3_Gem_PS2AllMatBridgeCallBack, addr_of::_rpMatFXSyncEffectMatrix, P::w0.get(c, D), M, data);
    TwoTex t = two_textures(c, addr_of::RpPDS_G3_Gem_PS2AllMatBridgeCallBack, ld<u32>(c, material), P::w4.get(c, D));
    call(c, addr_of::RpPDS_G3_Gem_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 40u);
    Packet k{c, dmaWritePtr.get(c)};
    // 0x22 is 34 quadwords: one block header, 11 in the block, 7 of direct_block and 15 of
    // material_tail. The code and mesh calls are tags of their own and are not counted.
    k.q(0x10000022, 0, 0, 0);
    vu_block_header(k, 11);
    k.q64(gif_tag(2), 0xE);
    k.q64(P::fogColour.get(c, D), 0x3D);
    // The effect texture is set with the effect's fog colour, and the base texture further down
    // with the driver's.
    k.q64(t.tex0_2, 0x07);
    k.q64(gif_tag(2), 0xE);
    k.q64(skyFogcolImage.get(c), 0x3D);
    k.q64(t.tex0_1, 0x06);
    k.q64(prim_tag(c, data), 0x412);
    matrix_rows(k, M, 2);
    // The fourth word of the row is taken up by a parameter of the effect instead of matrix data.
    k.q(ld<u32>(c, M + 32), ld<u32>(c, M + 36), ld<u32>(c, M + 40), P::w8.get(c, D));
    k.copy(ENV_CONSTANT);
    direct_block(c, k, P::alphaBlend.get(c, D), t.clamp_2, T | P::test.get(c, D), t.tex1_2, zbuf);
    material_tail(c, k, data, GEM_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_Gem_PS2AllMatBridgeCallBack, k, data);
    // Puts back the fog colour alone, since ALPHA_1 and TEST_1 are not replaced by the effect
    // block.
    closing(c, addr_of::RpPDS_G3_Gem_PS2AllMatBridgeCallBack, false, true);
    ret(c, 1);
}

GAME_FUNC(RpPDS_G3_Bem_PS2AllMatBridgeCallBack, 0x147E78, 2776) {
    enter(c, 0x147E78);
    u32 data = arg(c, 0);
    u64 T = skyTest1Image.get(c) & 0x70000;
    u64 zbuf = skyZbuf1Image.get(c);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    GuestFrame f(c, 128, 16);
    u32 Mb = f.addr(), Me = f.addr(64);
    // Two passes are in play: the bump pass at D and the environment pass at D + 64, each with a
    // matrix of its own.
    call(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, addr_of::_rpMatFXSyncEffectMatrix, P::w0.get(c, D), Mb,
         data);
    call(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, addr_of::_rpMatFXSyncEffectMatrix, P::w0.get(c, D + 64), Me,
         data);
    far_factor(c, BEM_FACTOR, BEM_FAR);
    float bump = fpu_mul(ld<float>(c, D + 12), ld<float>(c, D + 16));
    // A bump pass without a texture of its own falls back on the material's texture.
    u32 B = P::w4.get(c, D) ? P::w4.get(c, D) : ld<u32>(c, material);
    TwoTex t = two_textures(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, B, P::w4.get(c, D + 64));
    call(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 51u);
    Packet k{c, dmaWritePtr.get(c)};
    // 43 is 1 + 20 + 7 + 15: header, block, direct_block and tail.
    k.q(0x10000000u | 43, 0, 0, 0);
    vu_block_header(k, 20);
    // The first quadword hands the VU the bump amount together with the cached depth factor and
    // far plane, so far_factor must have run before.
    k.q(float_bits(bump), 0, ld<u32>(c, BEM_FACTOR), ld<u32>(c, BEM_FAR));
    k.q64(gif_tag(4), 0xE);
    k.q64(0x0000008000000002ull, 0x42);
    k.q64(skyTest1Image.get(c) & 0x70000, 0x47);
    k.q64(skyFogcolImage.get(c), 0x3D);
    k.q64(t.tex0_1, 0x06);
    k.q64(gif_tag(2), 0xE);
    k.q64(0x0000008000000048ull, 0x42);
    k.q64(skyTest1Image.get(c) & 0x70000, 0x47);
    matrix_rows(k, Mb, 3);
    k.q64(gif_tag(2), 0xE);
    k.q64(P::fogColour.get(c, D + 64), 0x3D);
    k.q64(t.tex0_2, 0x07);
    k.q64(prim_tag(c, data), 0x412);
    matrix_rows(k, Me, 2);
    k.q(ld<u32>(c, Me + 32), ld<u32>(c, Me + 36), ld<u32>(c, Me + 40), P::w8.get(c, D + 64));
    k.copy(BEM_CONSTANT_QW);
    direct_block(c, k, P::alphaBlend.get(c, D + 64), t.clamp_2, T | P::test.get(c, D + 64), t.tex1_2, zbuf);
    material_tail(c, k, data, BEM_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, k, data);
    // Both groups of registers are put back, because the block sets ALPHA_1 and TEST_1 as well as
    // the fog colour.
    closing(c, addr_of::RpPDS_G3_Bem_PS2AllMatBridgeCallBack, true, true);
    ret(c, 1);
}

GAME_FUNC(RpPDS_G3_Emb_PS2AllMatBridgeCallBack, 0x14C338, 2172) {
    enter(c, 0x14C338);
    u32 data = arg(c, 0);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    GuestFrame f(c, 64, 16);
    u32 Mb = f.addr();
    call(c, addr_of::RpPDS_G3_Emb_PS2AllMatBridgeCallBack, addr_of::_rpMatFXSyncEffectMatrix, P::w0.get(c, D), Mb,
         data);
    far_factor(c, EMB_FACTOR, EMB_FAR);
    float bump = fpu_mul(ld<float>(c, D + 12), ld<float>(c, D + 16));
    u32 tex = P::w4.get(c, D) ? P::w4.get(c, D) : ld<u32>(c, material);
    // material_tail decides by this field whether to send the texture registers, so the fallback
    // texture has to be stored here before the tail is written.
    st<u32>(c, data + 64, tex);
    one_texture(c, addr_of::RpPDS_G3_Emb_PS2AllMatBridgeCallBack, tex);
    call(c, addr_of::RpPDS_G3_Emb_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 33u);
    Packet k{c, dmaWritePtr.get(c)};
    // 26 is 1 + 10 + 15; there is no direct_block, as a single texture in context 1 is used.
    k.q(0x10000000u | 26, 0, 0, 0);
    vu_block_header(k, 10);
    k.q(float_bits(bump), 0, ld<u32>(c, EMB_FACTOR), ld<u32>(c, EMB_FAR));
    k.q64(gif_tag(2), 0xE);
    k.q64(0x0000008000000002ull, 0x42);
    k.q64(skyTest1Image.get(c) & 0x70000, 0x47);
    k.q64(gif_tag(2), 0xE);
    k.q64(0x0000008000000048ull, 0x42);
    k.q64(skyTest1Image.get(c) & 0x70000, 0x47);
    matrix_rows(k, Mb, 3);
    material_tail(c, k, data, EMB_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_Emb_PS2AllMatBridgeCallBack, k, data);
    closing(c, addr_of::RpPDS_G3_Emb_PS2AllMatBridgeCallBack, true, false);
    ret(c, 1);
}

namespace {
// The dual bridges' block: primitive tag, base TEX0 and FOGCOL, dual TEX0
// and the dual pass's FOGCOL (the driver's for the word 0x1000000).
void dual_block(EeCtx* c, Packet& k, u32 data, const TwoTex& t, u64 fog) {
    // Seven quadwords, a number the callers include in their block count: 7 for the plain dual
    // bridge and 10 with the two UV matrices.
    k.q64(prim_tag(c, data), 0x412);
    k.q64(gif_tag(2), 0xE);
    k.q64(t.tex0_1, 0x06);
    k.q64(skyFogcolImage.get(c), 0x3D);
    k.q64(gif_tag(2), 0xE);
    k.q64(t.tex0_2, 0x07);
    k.q64(fog == 0x1000000 ? skyFogcolImage.get(c) : fog, 0x3D);
}
}  // namespace

GAME_FUNC(RpPDS_G3_Dup_PS2AllMatBridgeCallBack, 0x14CBB8, 2376) {
    enter(c, 0x14CBB8);
    u32 data = arg(c, 0);
    u64 T = skyTest1Image.get(c) & 0x70000;
    u64 zbuf = skyZbuf1Image.get(c);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    TwoTex t = two_textures(c, addr_of::RpPDS_G3_Dup_PS2AllMatBridgeCallBack, ld<u32>(c, material), P::w0.get(c, D));
    call(c, addr_of::RpPDS_G3_Dup_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 36u);
    Packet k{c, dmaWritePtr.get(c)};
    // 30 is 1 + 7 + 7 + 15: header, dual block, direct_block and tail.
    k.q(0x10000000u | 30, 0, 0, 0);
    vu_block_header(k, 7);
    dual_block(c, k, data, t, P::fogColour.get(c, D));
    direct_block(c, k, P::alphaBlend.get(c, D), t.clamp_2, T | P::test.get(c, D), t.tex1_2, zbuf);
    material_tail(c, k, data, DUP_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_Dup_PS2AllMatBridgeCallBack, k, data);
    closing(c, addr_of::RpPDS_G3_Dup_PS2AllMatBridgeCallBack, false, true);
    ret(c, 1);
}

GAME_FUNC(RpPDS_G3_Uva_PS2AllMatBridgeCallBack, 0x14D500, 1936) {
    enter(c, 0x14D500);
    u32 data = arg(c, 0);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    // Takes the texture from the pipe data, the same field material_tail tests, and runs first
    // because the tail needs its alpha result.
    one_texture(c, addr_of::RpPDS_G3_Uva_PS2AllMatBridgeCallBack, ld<u32>(c, data + 64));
    GuestFrame f(c, 64, 16);
    u32 U = P::w0.get(c, D);
    // A missing UV matrix is replaced by an identity in the stack frame, so the VU code gets a
    // valid matrix in both cases.
    if (!U) {
        U = f.addr();
        st<u32>(c, U + 12, 0);
        identity(c, U);
    }
    call(c, addr_of::RpPDS_G3_Uva_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 4u);
    Packet u{c, dmaWritePtr.get(c)};
    u.q(0x10000003, 0, 0x01000404, 0x6C0303BC);
    // Sends the first two components of the rows at 0, 16 and 48, enough for a 2D transform with
    // its translation, and zeroes the upper half of each quadword.
    for (u32 off : {0u, 16u, 48u}) u.q64(ld<u64>(c, U + off), 0);
    // The small matrix packet must be closed off by storing its end before the main packet is
    // opened and reads the pointer again.
    dmaWritePtr.set(c, u.p);
    call(c, addr_of::RpPDS_G3_Uva_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 18u);
    Packet k{c, dmaWritePtr.get(c)};
    // 15 quadwords, the material tail alone. The matrix went ahead in its own packet, and no
    // closing packet follows because no fog or blend register was replaced.
    k.q(0x1000000F, 0, 0, 0);
    material_tail(c, k, data, UVA_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_Uva_PS2AllMatBridgeCallBack, k, data);
    ret(c, 1);
}

GAME_FUNC(RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, 0x14DC90, 2552) {
    enter(c, 0x14DC90);
    u32 data = arg(c, 0);
    u64 T = skyTest1Image.get(c) & 0x70000;
    u64 zbuf = skyZbuf1Image.get(c);
    u32 material = ld<u32>(c, ld<u32>(c, data + 44) + 8);
    u32 D = matfx_record(c, material);
    TwoTex t =
        two_textures(c, addr_of::RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, ld<u32>(c, material), P::w0.get(c, D + 64));
    GuestFrame f(c, 64, 16);
    u32 U0 = P::w0.get(c, D), U1 = P::w4.get(c, D);
    // One identity serves whichever of the two matrices is missing, or both.
    if (!U0 || !U1) {
        st<u32>(c, f.addr(12), 0);
        identity(c, f.addr());
        if (!U0) U0 = f.addr();
        if (!U1) U1 = f.addr();
    }
    call(c, addr_of::RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 39u);
    Packet k{c, dmaWritePtr.get(c)};
    k.q(0x10000000u | 33, 0, 0, 0);
    vu_block_header(k, 10);
    dual_block(c, k, data, t, P::fogColour.get(c, D + 64));
    // Packs both UV matrices into three quadwords, the base matrix in the low halves and the dual
    // one in the high halves. They bring the block to the 10 quadwords its header announces.
    for (u32 off : {0u, 16u, 48u}) k.q64(ld<u64>(c, U0 + off), ld<u64>(c, U1 + off));
    direct_block(c, k, P::alphaBlend.get(c, D + 64), t.clamp_2, T | P::test.get(c, D + 64), t.tex1_2, zbuf);
    material_tail(c, k, data, DUPUVA_CONSTANTS);
    code_and_mesh(c, addr_of::RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, k, data);
    closing(c, addr_of::RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, false, true);
    ret(c, 1);
}
