// The render-state setter: every engine render-state change updates the GS
// register images and, for the registers the GS keeps between primitives,
// appends a state packet to the frame's chain in drawing order.
#include "game/main/rw/ps2/rwsky.h"

namespace {

// This is the highest handler address, so it serves both as the upper bound of the dispatch's
// range test and as the handler that just returns 0.
constexpr u32 NOT_SUPPORTED = 0x1C8264;
enum : u32 { REG_CLAMP1 = 0x08, REG_TEX11 = 0x14, REG_ALPHA1 = 0x42, REG_TEST1 = 0x47, REG_ZBUF1 = 0x4E, REG_FOGCOL = 0x3D };
// These bits of the GS PRIM register are changed in skyPrimBits and no packet is sent here, so
// they take effect through the code that builds primitives from that image.
enum : u64 { PRIM_IIP = 0x8, PRIM_TME = 0x10, PRIM_FGE = 0x20, PRIM_ABE = 0x40, PRIM_FST = 0x100 };

void send(EeCtx* c, u64 image, u32 reg) { sky_send_regs(c, addr_of::_rwSkySetRenderState, {{image, reg}}); }

void set_prim_bit(EeCtx* c, u64 bit, bool on) {
    u64 p = skyPrimBits.get(c);
    skyPrimBits.set(c, on ? (p | bit) : (p & ~bit));
}
// Blending is on when either the vertices or the texture carry alpha, so a handler that changes
// either flag has to call this afterwards. Setting the bit directly would lose the other source.
void update_abe(EeCtx* c) {
    set_prim_bit(c, PRIM_ABE, skyVertexAlpha.get(c) != 0 || skyTextureHasAlpha.get(c) != 0);
}

// Steps of the blend states once an index is stored.
u32 blend(EeCtx* c) {
    s32 src = skySrcBlendIndex.get(c), dst = skyDestBlendIndex.get(c);
    // A row is 24 bytes, six words, one row per destination index and one word per source index.
    // Source 4 with destination 5 reads offset 24 * 5 + 4 * 4 = 136. The load is signed so that a
    // negative word can mark a pair that gets no packet.
    s64 entry = ld<s32>(c, skyAlphaBlendTable + 24 * (u32)dst + 4 * (u32)src);
    skyAlpha1Image.set(c, entry);
    if (entry < 0) return 0;
    // Index 1 for both factors also puts 0x80 in the FIX field, bits 32 to 39 of ALPHA, which the
    // GS takes as a factor of 1.0. The table words are 32 bits wide and cannot hold that field.
    if (src == 1 && dst == 1) skyAlpha1Image.set(c, entry | 0x8000000000ll);
    send(c, (u64)skyAlpha1Image.get(c), REG_ALPHA1);
    return 1;
}

// Declared ahead because dispatch and set_state_body call each other.
void set_state_body(EeCtx* c, u32 entry);

// Continues at the handler a jump-table word names.
void dispatch(EeCtx* c, u32 table, u32 index) {
    u32 to = jump_word(c, table, index);
    // No range test is needed here: an address that matches no case falls to the default, which
    // jumps to it.
    set_state_body(c, to);
}

}  // namespace

// Builds one packet of a GIF tag plus one quadword per register, written in list order. Room for
// all n quadwords is requested before anything is written.
void sky_send_regs(EeCtx* c, u32 from, std::initializer_list<std::pair<u64, u32>> regs) {
    u32 n = 1 + (u32)regs.size();
    call(c, from, _rwDMAOpenVIFPkt, 0x80000000u, n);
    // Read after the packet is opened, since the opening call may move the write pointer.
    u32 wp = dmaWritePtr.get(c);
    // GIF tag in packed mode: the register count in NLOOP, the end-of-packet bit 0x8000, and one
    // descriptor per loop. The descriptor 0xE below is A+D, so each following quadword holds a
    // value and then its register number. One register gives n = 2 and a tag ending in 0x8001.
    st<u64>(c, wp, 0x1000000000008000ull | (n - 1));
    st<u64>(c, wp + 8, 0xE);
    wp += 16;
    for (const auto& [value, reg] : regs) {
        st<u64>(c, wp, value);
        st<u64>(c, wp + 8, reg);
        wp += 16;
    }
    // The pointer is stored once the whole packet is written, 16 * n bytes further on.
    dmaWritePtr.set(c, wp);
}

GAME_FUNC(_rwSkySetRenderState, 0x1C77F0, SIZE_UNKNOWN) {
    enter(c, 0x1C77F0);
    set_state_body(c, addr_of::_rwSkySetRenderState);
}

// Each label enters the shared body with its own address, so control that arrives in the middle of
// the routine picks the matching case. The hexadecimal suffix is the offset from the routine's
// start: 0x1C782C - 0x1C77F0 = 0x3C.
#define SKY_SET_LABEL(name, addr) \
    GAME_LABEL(name, _rwSkySetRenderState, addr) { set_state_body(c, addr); }
SKY_SET_LABEL(_rwSkySetRenderState_3c, 0x1C782C)
SKY_SET_LABEL(_rwSkySetRenderState_1c8, 0x1C79B8)
SKY_SET_LABEL(_rwSkySetRenderState_258, 0x1C7A48)
SKY_SET_LABEL(_rwSkySetRenderState_2f0, 0x1C7AE0)
SKY_SET_LABEL(_rwSkySetRenderState_388, 0x1C7B78)
SKY_SET_LABEL(_rwSkySetRenderState_398, 0x1C7B88)
SKY_SET_LABEL(_rwSkySetRenderState_410, 0x1C7C00)
SKY_SET_LABEL(_rwSkySetRenderState_43c, 0x1C7C2C)
SKY_SET_LABEL(_rwSkySetRenderState_500, 0x1C7CF0)
SKY_SET_LABEL(_rwSkySetRenderState_528, 0x1C7D18)
SKY_SET_LABEL(_rwSkySetRenderState_538, 0x1C7D28)
SKY_SET_LABEL(_rwSkySetRenderState_548, 0x1C7D38)
SKY_SET_LABEL(_rwSkySetRenderState_558, 0x1C7D48)
SKY_SET_LABEL(_rwSkySetRenderState_568, 0x1C7D58)
SKY_SET_LABEL(_rwSkySetRenderState_578, 0x1C7D68)
SKY_SET_LABEL(_rwSkySetRenderState_5d8, 0x1C7DC8)
SKY_SET_LABEL(_rwSkySetRenderState_600, 0x1C7DF0)
SKY_SET_LABEL(_rwSkySetRenderState_608, 0x1C7DF8)
SKY_SET_LABEL(_rwSkySetRenderState_610, 0x1C7E00)
SKY_SET_LABEL(_rwSkySetRenderState_618, 0x1C7E08)
SKY_SET_LABEL(_rwSkySetRenderState_620, 0x1C7E10)
SKY_SET_LABEL(_rwSkySetRenderState_628, 0x1C7E18)
SKY_SET_LABEL(_rwSkySetRenderState_6d0, 0x1C7EC0)
SKY_SET_LABEL(_rwSkySetRenderState_6f8, 0x1C7EE8)
SKY_SET_LABEL(_rwSkySetRenderState_700, 0x1C7EF0)
SKY_SET_LABEL(_rwSkySetRenderState_708, 0x1C7EF8)
SKY_SET_LABEL(_rwSkySetRenderState_710, 0x1C7F00)
SKY_SET_LABEL(_rwSkySetRenderState_718, 0x1C7F08)
SKY_SET_LABEL(_rwSkySetRenderState_720, 0x1C7F10)
SKY_SET_LABEL(_rwSkySetRenderState_7c8, 0x1C7FB8)
SKY_SET_LABEL(_rwSkySetRenderState_804, 0x1C7FF4)
SKY_SET_LABEL(_rwSkySetRenderState_83c, 0x1C802C)
SKY_SET_LABEL(_rwSkySetRenderState_8a0, 0x1C8090)
SKY_SET_LABEL(_rwSkySetRenderState_8bc, 0x1C80AC)
SKY_SET_LABEL(_rwSkySetRenderState_8e0, 0x1C80D0)
SKY_SET_LABEL(_rwSkySetRenderState_908, 0x1C80F8)
SKY_SET_LABEL(_rwSkySetRenderState_918, 0x1C8108)
SKY_SET_LABEL(_rwSkySetRenderState_928, 0x1C8118)
SKY_SET_LABEL(_rwSkySetRenderState_938, 0x1C8128)
SKY_SET_LABEL(_rwSkySetRenderState_948, 0x1C8138)
SKY_SET_LABEL(_rwSkySetRenderState_958, 0x1C8148)
SKY_SET_LABEL(_rwSkySetRenderState_968, 0x1C8158)
SKY_SET_LABEL(_rwSkySetRenderState_978, 0x1C8168)
SKY_SET_LABEL(_rwSkySetRenderState_9f8, 0x1C81E8)
SKY_SET_LABEL(_rwSkySetRenderState_a74, 0x1C8264)
#undef SKY_SET_LABEL

namespace {

// The handlers read the value where the dispatch left it, in a1.
void set_state_body(EeCtx* c, u32 entry) {
    u32 value = arg(c, 1);
    switch (entry) {
    case addr_of::_rwSkySetRenderState: {  // the dispatch
        u32 state = arg(c, 0);
        // The subtraction is unsigned, so state 0 wraps to a huge number and is refused along with
        // anything above 30.
        if (state - 1 >= 30) return ret(c, 0u);
        u32 to = jump_word(c, skySetStateTable, state - 1);
        // Targets outside the handlers are jumped to directly. The lower bound also shuts out the
        // routine's own start, which would dispatch the same state again without end.
        if (to < 0x1C782C || to > NOT_SUPPORTED) return jump(c, to);
        return set_state_body(c, to);
    }
    case 0x1C782C: {  // texture raster
        u32 result = 1;
        // Stored before the cache calls because the access below reads the raster back from here.
        skyTextureRaster.set(c, value);
        if (value == 0) {
            set_prim_bit(c, PRIM_TME, false);
            skyTextureHasAlpha.set(c, 0);
        } else {
            // The speculative call may already place the raster in the cache; the access that
            // follows then finds its slot and only has the registers to send.
            call(c, 0x1C782C, addr_of::RpSkyTexCacheAccessSpeculate, value);
            // A result of 0 means the raster has no place in GS memory. Texturing is then switched
            // off and the caller gets 0, so nothing is drawn with registers of another texture.
            if (call<u32>(c, 0x1C782C, addr_of::RpSkyTexCacheAccessRaster, skyTextureRaster.get(c), 0) == 0) {
                skyTextureRaster.set(c, 0);
                set_prim_bit(c, PRIM_TME, false);
                skyTextureHasAlpha.set(c, 0);
                result = 0;
            } else {
                set_prim_bit(c, PRIM_TME, true);
                // A low nibble of 6 is the one format value treated as having no alpha; a 5, for
                // example, sets the flag.
                skyTextureHasAlpha.set(c, (ld<u8>(c, value + 35) & 0xF) == 6 ? 0 : 1);
            }
        }
        update_abe(c);
        u64 test = skyTest1Image.get(c);
        // Bit 0 of TEST enables the alpha test. A packet goes out only when the bit flips, so a
        // run of textures of the same kind adds none: 0x5000A becomes 0x5000B at the first texture
        // with alpha and then stays.
        if (skyTextureHasAlpha.get(c) != 0 && !(test & 1)) {
            skyTest1Image.set(c, test | 1);
            send(c, test | 1, REG_TEST1);
        } else if (skyTextureHasAlpha.get(c) == 0 && (test & 1)) {
            skyTest1Image.set(c, test & ~1ull);
            send(c, test & ~1ull, REG_TEST1);
        }
        return ret(c, result);
    }
    case 0x1C79B8:  // addressing, both axes
        // CLAMP holds two bits per axis, U in bits 0 and 1 and V in bits 2 and 3. Value 1 repeats
        // on both axes, and value 3 clamps both, 1 | 1 << 2 = 5. Other values leave before
        // anything is stored.
        if (value == 1) skyClamp1Image.set(c, 0);
        else if (value == 3) skyClamp1Image.set(c, 5);
        else return ret(c, 0u);
        send(c, skyClamp1Image.get(c), REG_CLAMP1);
        return ret(c, 1u);
    case 0x1C7A48:  // addressing U
    case 0x1C7AE0: {  // addressing V
        // The shift selects the axis and leaves the other alone: clamping V when U is already
        // clamped turns 1 into 5.
        u32 sh = entry == 0x1C7A48 ? 0 : 2;
        u64 img = skyClamp1Image.get(c);
        if (value == 1) img &= ~(3ull << sh);
        else if (value == 3) img |= 1ull << sh;
        else return ret(c, 0u);
        skyClamp1Image.set(c, img);
        send(c, img, REG_CLAMP1);
        return ret(c, 1u);
    }
    case 0x1C7B78:  // texture perspective
        // Perspective cannot be switched off, so 0 is refused. Any other value clears FST, which
        // selects STQ coordinates.
        if (value == 0) return ret(c, 0u);
        set_prim_bit(c, PRIM_FST, false);
        return ret(c, 1u);
    case 0x1C7B88: {  // Z test
        // Bits 16 to 18 hold the enable and the comparison. The enable stays set in both cases:
        // 0x30000 passes every pixel and 0x50000 passes greater or equal depth, so larger Z is
        // nearer.
        u64 img = (skyTest1Image.get(c) & ~0x70000ull) | (value == 0 ? 0x30000 : 0x50000);
        skyTest1Image.set(c, img);
        send(c, img, REG_TEST1);
        return ret(c, 1u);
    }
    case 0x1C7C00:  // shading
        if (value == 1) set_prim_bit(c, PRIM_IIP, false);
        else if (value == 2) set_prim_bit(c, PRIM_IIP, true);
        else return ret(c, 0u);
        return ret(c, 1u);
    case 0x1C7C2C: {  // Z write
        u64 z = skyZbuf1Image.get(c);
        if (value == 0) {
            // Bit 32 of ZBUF masks depth writes, so it is set to turn them off.
            skyZbuf1Image.set(c, z | (1ull << 32));
        } else {
            skyZbuf1Image.set(c, z & ~(1ull << 32));
            u64 t = skyTest1Image.get(c);
            // Depth writes need the Z test enabled, so if bit 16 is clear the test is turned on
            // with a comparison that passes every pixel.
            if (!(t & 0x10000)) skyTest1Image.set(c, (t & ~0x70000ull) | 0x30000);
        }
        sky_send_regs(c, addr_of::_rwSkySetRenderState,
                      {{skyZbuf1Image.get(c), REG_ZBUF1}, {skyTest1Image.get(c), REG_TEST1}});
        return ret(c, 1u);
    }
    case 0x1C7CF0:  // texture filter
        if (value - 1 >= 6) return ret(c, 0u);
        return dispatch(c, skyFilterTable, value - 1);
    case 0x1C7D18: case 0x1C7D28: case 0x1C7D38: case 0x1C7D48: case 0x1C7D58: case 0x1C7D68: {
        // Bit 5 is the magnification filter and bits 6 to 8 the minification filter. The handlers
        // lie 16 bytes apart, so 0x1C7D38 gives index 2 and mode 0x80. The rest of the image is
        // kept because the texture cache writes the mipmap fields there.
        static constexpr u64 mode[6] = {0, 0x60, 0x80, 0x120, 0xC0, 0x160};
        u64 img = (skyTex11Image.get(c) & ~0x1E0ull) | mode[(entry - 0x1C7D18) / 16];
        skyTex11Image.set(c, img);
        send(c, img, REG_TEX11);
        return ret(c, 1u);
    }
    case 0x1C7DC8:  // source blend
        if (value - 1 >= 8) return ret(c, 0u);
        return dispatch(c, skySrcBlendTable, value - 1);
    case 0x1C7DF0: case 0x1C7DF8: case 0x1C7E00: case 0x1C7E08: case 0x1C7E10: case 0x1C7E18:
        // The handlers are 8 bytes apart, so the address gives the index: 0x1C7E08 - 0x1C7DF0 =
        // 0x18, index 3. blend then pairs it with the destination index stored last.
        skySrcBlendIndex.set(c, (s32)(entry - 0x1C7DF0) / 8);
        return ret(c, blend(c));
    case 0x1C7EC0:  // destination blend
        if (value - 1 >= 8) return ret(c, 0u);
        return dispatch(c, skyDestBlendTable, value - 1);
    case 0x1C7EE8: case 0x1C7EF0: case 0x1C7EF8: case 0x1C7F00: case 0x1C7F08: case 0x1C7F10:
        skyDestBlendIndex.set(c, (s32)(entry - 0x1C7EE8) / 8);
        return ret(c, blend(c));
    case 0x1C7FB8:  // vertex alpha
        skyVertexAlpha.set(c, value != 0 ? 1 : 0);
        update_abe(c);
        return ret(c, 1u);
    case 0x1C7FF4:  // fog
        set_prim_bit(c, PRIM_FGE, value != 0);
        // Fog is recorded twice, in the PRIM bit and in bit 0 of the render flags, and the two
        // must agree.
        skyRenderFlags.set(c, value != 0 ? (skyRenderFlags.get(c) | 1) : (skyRenderFlags.get(c) & ~1));
        return ret(c, 1u);
    case 0x1C802C: {  // fog colour 0xAARRGGBB
        // Red and blue change places because FOGCOL keeps red in the low byte, and alpha is
        // dropped: 0xFF102030 becomes 0x302010.
        u64 img = ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
        skyFogcolImage.set(c, img);
        send(c, img, REG_FOGCOL);
        return ret(c, 1u);
    }
    case 0x1C8090:  // fog type
        if (value != 1) return ret(c, 0u);
        skyFogTablePacket.set(c, skyFogTablePackets);
        return ret(c, 1u);
    case 0x1C80AC:  // cull mode
        // Mode 1 clears flag 0x20 and any other value sets it. The GS has no culling of its own,
        // so no packet is sent.
        skyRenderFlags.set(c, value == 1 ? (skyRenderFlags.get(c) & ~0x20) : (skyRenderFlags.get(c) | 0x20));
        skyCullMode.set(c, (s32)value);
        return ret(c, 1u);
    case 0x1C80D0:  // alpha-test function
        if (value - 1 >= 8) return ret(c, 0u);
        return dispatch(c, skyAlphaTestTable, value - 1);
    case 0x1C80F8: case 0x1C8108: case 0x1C8118: case 0x1C8128:
    case 0x1C8138: case 0x1C8148: case 0x1C8158: case 0x1C8168: {
        // Every entry has bit 0 set, so choosing a function also enables the alpha test; the next
        // texture raster may clear that bit again. Bits 1 to 3 are the comparison: handler
        // 0x1C8138 gives index 4 and 13, which is enable plus GREATER.
        static constexpr u64 test[8] = {1, 5, 9, 7, 13, 15, 11, 3};
        u64 img = (skyTest1Image.get(c) & ~0xFull) | test[(entry - 0x1C80F8) / 16];
        img &= ~0x3000ull;  // AFAIL KEEP
        skyTest1Image.set(c, img);
        send(c, img, REG_TEST1);
        return ret(c, 1u);
    }
    case 0x1C81E8: {  // alpha-test reference
        // The reference is scaled in floating point before it goes into bits 4 to 11, so a scaled
        // result of 0x80 is stored as 0x800.
        s32 aref = fpu_cvt_w(fpu_mul(fpu_cvt_s((s32)value), skyAlphaRefScale.get(c)));
        // Only the field's 8 bits: a larger reference never reaches AFAIL or the Z test.
        u64 img = (skyTest1Image.get(c) & ~0xFF0ull) | ((u64)((u32)aref & 0xFF) << 4);
        skyTest1Image.set(c, img);
        send(c, img, REG_TEST1);
        return ret(c, 1u);
    }
    case NOT_SUPPORTED:
        return ret(c, 0u);
    default:
        return jump(c, entry);
    }
}

}  // namespace
