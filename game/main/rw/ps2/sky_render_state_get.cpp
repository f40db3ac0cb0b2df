// The render-state getter, which rebuilds the engine's value of a state from
// the GS register images, and the five states only this driver has: the
// dither matrix, raw ALPHA_1 and TEST_1 values, the fog-end distance and the
// most mip levels a texture raster gets.
#include "game/main/rw/ps2/rwsky.h"

namespace {

// Handler address for a state the getter cannot answer; it returns 0 and stores nothing.
constexpr u32 GET_NOT_SUPPORTED = 0x1C8678;

void get_state_body(EeCtx* c, u32 entry);
void driver_set_body(EeCtx* c, u32 entry);
void driver_get_body(EeCtx* c, u32 entry);

}  // namespace

GAME_FUNC(_rwSkyGetRenderState, 0x1C8288, SIZE_UNKNOWN) {
    enter(c, 0x1C8288);
    get_state_body(c, addr_of::_rwSkyGetRenderState);
}
// Each label enters the same switch with its own address, so a handler behaves alike whether it is
// reached by a jump or through the state table. The output address must still be in a1.
#define SKY_GET_LABEL(name, addr) \
    GAME_LABEL(name, _rwSkyGetRenderState, addr) { get_state_body(c, addr); }
SKY_GET_LABEL(_rwSkyGetRenderState_38, 0x1C82C0)
SKY_GET_LABEL(_rwSkyGetRenderState_4c, 0x1C82D4)
SKY_GET_LABEL(_rwSkyGetRenderState_70, 0x1C82F8)
SKY_GET_LABEL(_rwSkyGetRenderState_88, 0x1C8310)
SKY_GET_LABEL(_rwSkyGetRenderState_a0, 0x1C8328)
SKY_GET_LABEL(_rwSkyGetRenderState_b0, 0x1C8338)
SKY_GET_LABEL(_rwSkyGetRenderState_b8, 0x1C8340)
SKY_GET_LABEL(_rwSkyGetRenderState_d8, 0x1C8360)
SKY_GET_LABEL(_rwSkyGetRenderState_f4, 0x1C837C)
SKY_GET_LABEL(_rwSkyGetRenderState_108, 0x1C8390)
SKY_GET_LABEL(_rwSkyGetRenderState_170, 0x1C83F8)
SKY_GET_LABEL(_rwSkyGetRenderState_1fc, 0x1C8484)
SKY_GET_LABEL(_rwSkyGetRenderState_288, 0x1C8510)
SKY_GET_LABEL(_rwSkyGetRenderState_294, 0x1C851C)
SKY_GET_LABEL(_rwSkyGetRenderState_2ac, 0x1C8534)
SKY_GET_LABEL(_rwSkyGetRenderState_2e8, 0x1C8570)
SKY_GET_LABEL(_rwSkyGetRenderState_31c, 0x1C85A4)
SKY_GET_LABEL(_rwSkyGetRenderState_328, 0x1C85B0)
SKY_GET_LABEL(_rwSkyGetRenderState_368, 0x1C85F0)
SKY_GET_LABEL(_rwSkyGetRenderState_374, 0x1C85FC)
SKY_GET_LABEL(_rwSkyGetRenderState_380, 0x1C8608)
SKY_GET_LABEL(_rwSkyGetRenderState_38c, 0x1C8614)
SKY_GET_LABEL(_rwSkyGetRenderState_398, 0x1C8620)
SKY_GET_LABEL(_rwSkyGetRenderState_3a4, 0x1C862C)
SKY_GET_LABEL(_rwSkyGetRenderState_3b0, 0x1C8638)
SKY_GET_LABEL(_rwSkyGetRenderState_3bc, 0x1C8644)
SKY_GET_LABEL(_rwSkyGetRenderState_3c8, 0x1C8650)
SKY_GET_LABEL(_rwSkyGetRenderState_3f0, 0x1C8678)
#undef SKY_GET_LABEL

GAME_FUNC(RpSkyRenderStateSet, 0x1C8698, SIZE_UNKNOWN) {
    enter(c, 0x1C8698);
    driver_set_body(c, addr_of::RpSkyRenderStateSet);
}
GAME_LABEL(RpSkyRenderStateSet_38, RpSkyRenderStateSet, 0x1C86D0) { driver_set_body(c, 0x1C86D0); }
GAME_LABEL(RpSkyRenderStateSet_f0, RpSkyRenderStateSet, 0x1C8788) { driver_set_body(c, 0x1C8788); }
GAME_LABEL(RpSkyRenderStateSet_150, RpSkyRenderStateSet, 0x1C87E8) { driver_set_body(c, 0x1C87E8); }
GAME_LABEL(RpSkyRenderStateSet_1b8, RpSkyRenderStateSet, 0x1C8850) { driver_set_body(c, 0x1C8850); }
GAME_LABEL(RpSkyRenderStateSet_1c8, RpSkyRenderStateSet, 0x1C8860) { driver_set_body(c, 0x1C8860); }

GAME_FUNC(RpSkyRenderStateGet, 0x1D2A08, SIZE_UNKNOWN) {
    enter(c, 0x1D2A08);
    driver_get_body(c, addr_of::RpSkyRenderStateGet);
}
GAME_LABEL(RpSkyRenderStateGet_28, RpSkyRenderStateGet, 0x1D2A30) { driver_get_body(c, 0x1D2A30); }
GAME_LABEL(RpSkyRenderStateGet_4c, RpSkyRenderStateGet, 0x1D2A54) { driver_get_body(c, 0x1D2A54); }
GAME_LABEL(RpSkyRenderStateGet_78, RpSkyRenderStateGet, 0x1D2A80) { driver_get_body(c, 0x1D2A80); }
GAME_LABEL(RpSkyRenderStateGet_80, RpSkyRenderStateGet, 0x1D2A88) { driver_get_body(c, 0x1D2A88); }
GAME_LABEL(RpSkyRenderStateGet_9c, RpSkyRenderStateGet, 0x1D2AA4) { driver_get_body(c, 0x1D2AA4); }

namespace {

// The handlers find the output address where the dispatch left it, in a1.
void put(EeCtx* c, u32 v) {
    st<u32>(c, arg(c, 1), v);
    ret(c, 1u);
}

// Tells whether ALPHA_1 still holds what the two blend indexes call for. A raw value set through
// RpSkyRenderStateSet changes the image but not the indexes, so the blend states then usually
// cannot be reported.
bool blend_matches(EeCtx* c) {
    s64 img = skyAlpha1Image.get(c);
    if (img < 0) return false;
    s32 src = skySrcBlendIndex.get(c), dst = skyDestBlendIndex.get(c);
    // Rows of six words are chosen by the destination index: destination 5 with source 4 reads
    // offset 120 + 16 = 136.
    s64 expect = ld<s32>(c, skyAlphaBlendTable + 24 * (u32)dst + 4 * (u32)src);
    // The table's words are 32 bits wide and cannot hold the FIX byte at bit 32, so 0x80 is added
    // for the one pair that needs it.
    if (src == 1 && dst == 1) expect |= 0x8000000000ll;
    return img == expect;
}

void get_state_body(EeCtx* c, u32 entry) {
    u64 test = skyTest1Image.get(c), clamp = skyClamp1Image.get(c), prim = skyPrimBits.get(c);
    switch (entry) {
    case addr_of::_rwSkyGetRenderState: {
        u32 state = arg(c, 0);
        // The subtraction is unsigned, so state 0 wraps to a huge number and is refused along with
        // those above 30.
        if (state - 1 >= 30) return ret(c, 0u);
        return get_state_body(c, jump_word(c, skyGetStateTable, state - 1));
    }
    case 0x1C82C0: return put(c, skyTextureRaster.get(c));
    case 0x1C82D4: {
        u32 u = clamp & 3, v = (clamp >> 2) & 3;
        // There is one answer only if both directions agree: clamp 5 has 1 in each and gives 3,
        // while clamp 4 has 0 and 1 and gives 0.
        return put(c, u != v ? 0 : (u == 0 ? 1 : 3));
    }
    case 0x1C82F8: return put(c, (clamp & 3) == 0 ? 1 : 3);
    case 0x1C8310: return put(c, ((clamp >> 2) & 3) == 0 ? 1 : 3);
    // The bit selects UV coordinates, which have no perspective correction, so the answer is
    // inverted.
    case 0x1C8328: return put(c, (prim & 0x100) ? 0 : 1);
    // True only for the greater-or-equal depth test; the other depth tests read as off.
    case 0x1C8340: return put(c, (test & 0x60000) == 0x40000 ? 1 : 0);
    case 0x1C8360: return put(c, (prim & 0x8) ? 2 : 1);
    // Bit 32 of ZBUF_1 masks depth writes, so the answer is its inverse.
    case 0x1C837C: return put(c, 1 - (ld<u32>(c, skyZbuf1Image.addr + 4) & 1));
    case 0x1C8390: {
        // The mask takes the magnify bit and the three minify bits together. 0x60, linear for
        // both, gives 2; a pair outside the list returns 0 and stores nothing.
        switch (skyTex11Image.get(c) & 0x1E0) {
        case 0: return put(c, 1);
        case 0x60: return put(c, 2);
        case 0x80: return put(c, 3);
        case 0x120: return put(c, 4);
        case 0xC0: return put(c, 5);
        case 0x160: return put(c, 6);
        default: return ret(c, 0u);
        }
    }
    case 0x1C83F8:
    case 0x1C8484: {
        if (!blend_matches(c)) return ret(c, 0u);
        bool src = entry == 0x1C83F8;
        u32 index = (u32)(src ? skySrcBlendIndex.get(c) : skyDestBlendIndex.get(c));
        if (index > 5) return ret(c, 0u);
        // The value table gives the address of another handler, so this call returns through one
        // of the constant cases further down.
        return get_state_body(c, jump_word(c, src ? skySrcBlendValues : skyDestBlendValues, index));
    }
    case 0x1C8510: return put(c, (u32)skyVertexAlpha.get(c));
    case 0x1C851C: return put(c, (prim >> 5) & 1);
    case 0x1C8534: {
        u64 f = skyFogcolImage.get(c);
        // FOGCOL keeps red lowest and the engine keeps blue lowest: 0x302010 becomes 0xFF102030,
        // with alpha forced to full.
        return put(c, 0xFF000000u | (u32)(f & 0xFF) << 16 | (u32)(f & 0xFF00) | (u32)((f >> 16) & 0xFF));
    }
    case 0x1C8570: {
        u32 p = skyFogTablePacket.get(c);
        // The fog type is not stored as such; it is recognised by which of three fixed table
        // packets is in use.
        return put(c, p == 0x4F6410 ? 1 : p == 0x4F64F0 ? 2 : p == 0x4F65D0 ? 3 : 0);
    }
    case 0x1C85A4: return put(c, (u32)skyCullMode.get(c));
    case 0x1C85B0: {
        if (!(test & 1)) return put(c, 8);
        // Takes the alpha comparison together with the fail action. The comparison starts at bit
        // 1, so 6 gives index 12. A nonzero fail action gives at least 0x1000 and ends in the 0
        // answer.
        u32 index = (u32)(test & 0x300E);
        if (index > 13) return put(c, 0);
        return get_state_body(c, jump_word(c, skyAlphaTestValues, index));
    }
    // These constant cases are the landing points for the blend and alpha-test tables: the address
    // picked there decides the value.
    case 0x1C8338: return put(c, 0);
    case 0x1C85F0: return put(c, 1);
    case 0x1C8608: return put(c, 2);
    case 0x1C8620: return put(c, 3);
    case 0x1C8614: return put(c, 4);
    case 0x1C8638: return put(c, 5);
    case 0x1C8644: return put(c, 6);
    case 0x1C862C: return put(c, 7);
    case 0x1C85FC: return put(c, 8);
    case 0x1C8650: {
        float f = fpu_mul(fpu_cvt_s((s32)((test >> 4) & 0xFF)), skyAlphaRefReadScale.get(c));
        return put(c, (u32)fpu_cvt_w(f));
    }
    case GET_NOT_SUPPORTED: return ret(c, 0u);
    default: return jump(c, entry);
    }
}

// A one-register state packet; false when the manager gave no room.
bool open_state_packet(EeCtx* c) {
    // Room for two quadwords: this tag and a single register write. Each caller must therefore
    // follow a success with exactly one store_ad.
    if (call<u32>(c, addr_of::RpSkyRenderStateSet, _rwDMAOpenVIFPkt, 0x80000000u, 2) == 0) return false;
    u32 wp = dmaWritePtr.get(c);
    st<u64>(c, wp, 0x1000000000008001ull);
    st<u64>(c, wp + 8, 0xE);
    dmaWritePtr.set(c, wp + 16);
    return true;
}
void store_ad(EeCtx* c, u64 value, u32 reg) {
    u32 wp = dmaWritePtr.get(c);
    // In this packed form the value comes first and the register number second.
    st<u64>(c, wp, value);
    st<u64>(c, wp + 8, reg);
    dmaWritePtr.set(c, wp + 16);
}

void driver_set_body(EeCtx* c, u32 entry) {
    // A plain value for the first three states, but the address of the value for fog end and mip
    // levels.
    u32 value = arg(c, 1);
    switch (entry) {
    case addr_of::RpSkyRenderStateSet: {
        u32 state = arg(c, 0);
        if (state - 1 >= 5) return ret(c, 0u);
        return driver_set_body(c, jump_word(c, skyDriverSetTable, state - 1));
    }
    case 0x1C86D0: {  // dither
        if (skyDeviceStarted.get(c) == 0) return ret(c, 0u);
        if (!open_state_packet(c)) return ret(c, 0u);
        u64 dimx;
        if (value == 0) {
            dimx = 0;
            skyDitherState.set(c, 0);
        } else if (value == 0x55555555) {
            dimx = 0x1212303012123030ull;
            skyDitherState.set(c, 0x55555555);
        } else {
            dimx = 0x6071243571603524ull;
            // Any other nonzero value is remembered as 1, so setting 7 reads back as 1.
            skyDitherState.set(c, 1);
        }
        store_ad(c, dimx, 0x44);
        return ret(c, 1u);
    }
    case 0x1C8788: {  // raw ALPHA_1: selector byte and FIX byte
        // The packet is opened before the image changes, so a refusal leaves the image in step
        // with the GS.
        if (!open_state_packet(c)) return ret(c, 0u);
        // 0x80000044 becomes 0x8000000044: the low byte stays and the top byte moves to bit 32.
        // The two middle bytes are dropped.
        s64 img = (s64)((value & 0xFF) | (u64)((value >> 24) & 0xFF) << 32);
        skyAlpha1Image.set(c, img);
        store_ad(c, (u64)img, 0x42);
        return ret(c, 1u);
    }
    case 0x1C87E8: {  // raw TEST_1 low half
        if (!open_state_packet(c)) return ret(c, 0u);
        // The depth-test bits lie above bit 15 and are kept.
        u64 img = (skyTest1Image.get(c) & ~0xFFFFull) | (value & 0xFFFF);
        skyTest1Image.set(c, img);
        store_ad(c, img, 0x47);
        return ret(c, 1u);
    }
    case 0x1C8850:  // fog end distance
        // Clearing this flag makes the getter report the distance stored next instead of 0.
        skyFogEndFromCamera.set(c, 0);
        skyFogEndDistance.set(c, ld<float>(c, value));
        return ret(c, 1u);
    case 0x1C8860: {  // most mip levels
        s32 v = ld<s32>(c, value);
        // Seven is also the limit of the level arrays in _rwSkyRasterGSLayout, which reads this
        // setting when it lays out a texture.
        if (v < 1 || v > 7) return ret(c, 0u);
        skyMaxMipLevels.set(c, v);
        return ret(c, 1u);
    }
    default: return jump(c, entry);
    }
}

void driver_get_body(EeCtx* c, u32 entry) {
    switch (entry) {
    case addr_of::RpSkyRenderStateGet: {
        u32 state = arg(c, 0);
        if (state - 1 >= 5) return ret(c, 0u);
        return driver_get_body(c, jump_word(c, skyDriverGetTable, state - 1));
    }
    case 0x1D2A30: {
        // With a video mode whose word at 8 is 32, the dither state is not reported; without a
        // mode pointer this test is skipped.
        u32 mode = skyVideoModeStatePtr.get(c);
        if (mode != 0 && ld<s32>(c, mode + 8) == 32) return ret(c, 0u);
        if (skyDeviceStarted.get(c) == 0) return ret(c, 0u);
        return put(c, (u32)skyDitherState.get(c));
    }
    case 0x1D2A54: {
        u64 img = (u64)skyAlpha1Image.get(c);
        // Reverses the setter's packing: 0x8000000044 gives 0x80000044 again.
        return put(c, (u32)(img & 0xFF) | (u32)((img >> 8) & 0xFF000000u));
    }
    case 0x1D2A80: return put(c, (u32)skyTest1Image.get(c));
    case 0x1D2A88:
        // The float is returned as its raw bits, to be read back as a float.
        return put(c, skyFogEndFromCamera.get(c) != 0 ? 0 : float_bits(skyFogEndDistance.get(c)));
    case 0x1D2AA4: return put(c, (u32)skyMaxMipLevels.get(c));
    default: return jump(c, entry);
    }
}

}  // namespace
