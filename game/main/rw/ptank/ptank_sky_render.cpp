// The tank's GS drawing-context-2 values: ALPHA from the blend modes, CLAMP
// from the texture's addressing, TEX1 and the alpha-test bits from its
// raster, and the set and get of the blend and test values.
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ptank/ptank_sky.h"

using D = RpPTankData;
using S = RpPTankSkyData;

namespace {

constexpr u32 SRC_JUMP = 0x3BA760, DEST_JUMP = 0x3BA780, BLEND_TABLE = 0x351750;
constexpr u32 BLK = 80;  // record offset of the format block

// The source index travels in t0 from the source labels to the
// destination labels, as the body keeps it in a register.
constexpr int R_SRC = R_A0 + 4;

// The callers pass the address of the format block inside the tank's record, so stepping back by
// BLK reaches the record and its platform data.
u32 sky_of_block(EeCtx* c, u32 block) { return D::platformData.get(c, block - BLK); }

// Looks up the ALPHA value in a table with one row of six words per destination index: s = 4, d =
// 5 reads byte offset 136. An all-ones word marks a pair without a value; the function then
// returns 0 and leaves alphaReg as it was. The pair 1, 1 also puts 0x80 in the register's
// fixed-alpha field, which starts at bit 32.
void blend_finish(EeCtx* c, u32 s, u32 d) {
    u32 block = arg(c, 0), sky = sky_of_block(c, block);
    u64 v = ld<u32>(c, BLEND_TABLE + 24 * d + 4 * s);
    if (v == 0xFFFFFFFFu) return ret(c, 0);
    if (s == 1 && d == 1) v |= (u64)0x80 << 32;
    S::alphaReg.set(c, sky, v);
    ret(c, 1);
}

void blend_dest(EeCtx* c, u32 s);

}  // namespace

// Turns the source mode at record offset 172 into a column index through the jump table, then goes
// on to the destination mode. A mode outside 1 to 8 takes index 2. A table word that matches no
// case is followed as a jump address.
GAME_FUNC(_rpPTankSkySetupRenderStateBlend, 0x15EA20, 280) {
    enter(c, 0x15EA20);
    u32 block = arg(c, 0);
    s32 mode = ld<s32>(c, block - BLK + 172);
    u32 to = mode >= 1 && mode <= 8 ? jump_word(c, SRC_JUMP, (u32)(mode - 1)) : 0x15EA7C;
    switch (to) {
    case 0x15EA54: return blend_dest(c, 0);
    case 0x15EA5C: return blend_dest(c, 1);
    case 0x15EA64: return blend_dest(c, 3);
    case 0x15EA6C: return blend_dest(c, 4);
    case 0x15EA74: return blend_dest(c, 5);
    case 0x15EA7C: return blend_dest(c, 2);
    default: return jump(c, to);
    }
}

namespace {
// Keeps the source index in the register as well as in the argument, because a destination label
// entered on its own can recover it only from there. A destination mode outside 1 to 8 takes row
// 3.
void blend_dest(EeCtx* c, u32 s) {
    c->r[R_SRC].d[0] = s;
    u32 block = arg(c, 0);
    s32 mode = ld<s32>(c, block - BLK + 176);
    u32 to = mode >= 1 && mode <= 8 ? jump_word(c, DEST_JUMP, (u32)(mode - 1)) : 0x15EAD4;
    switch (to) {
    case 0x15EAAC: return blend_finish(c, s, 0);
    case 0x15EAB4: return blend_finish(c, s, 1);
    case 0x15EABC: return blend_finish(c, s, 2);
    case 0x15EAC4: return blend_finish(c, s, 4);
    case 0x15EACC: return blend_finish(c, s, 5);
    case 0x15EAD4: return blend_finish(c, s, 3);
    default: return jump(c, to);
    }
}
u32 src_reg(EeCtx* c) {
    u32 s = (u32)c->r[R_SRC].d[0];
    return s < 6 ? s : 2;  // a word from elsewhere: the default column
}
}  // namespace

// These six entries resume at a source label, where the address alone fixes the index, and still
// run the whole destination step.
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_34, _rpPTankSkySetupRenderStateBlend, 0x15EA54) { blend_dest(c, 0); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_3c, _rpPTankSkySetupRenderStateBlend, 0x15EA5C) { blend_dest(c, 1); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_44, _rpPTankSkySetupRenderStateBlend, 0x15EA64) { blend_dest(c, 3); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_4c, _rpPTankSkySetupRenderStateBlend, 0x15EA6C) { blend_dest(c, 4); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_54, _rpPTankSkySetupRenderStateBlend, 0x15EA74) { blend_dest(c, 5); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_5c, _rpPTankSkySetupRenderStateBlend, 0x15EA7C) { blend_dest(c, 2); }
// The destination entries fix the row by address but must fetch the column from the register
// through src_reg.
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_8c, _rpPTankSkySetupRenderStateBlend, 0x15EAAC) { blend_finish(c, src_reg(c), 0); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_94, _rpPTankSkySetupRenderStateBlend, 0x15EAB4) { blend_finish(c, src_reg(c), 1); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_9c, _rpPTankSkySetupRenderStateBlend, 0x15EABC) { blend_finish(c, src_reg(c), 2); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_a4, _rpPTankSkySetupRenderStateBlend, 0x15EAC4) { blend_finish(c, src_reg(c), 4); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_ac, _rpPTankSkySetupRenderStateBlend, 0x15EACC) { blend_finish(c, src_reg(c), 5); }
GAME_LABEL(_rpPTankSkySetupRenderStateBlend_b4, _rpPTankSkySetupRenderStateBlend, 0x15EAD4) { blend_finish(c, src_reg(c), 3); }

// Reads the U mode from bits 8 to 11 and the V mode from bits 12 to 15 of the texture's word at
// 80. Mode 1 becomes GS repeat (0) and mode 3 GS clamp (1), so 0x3100 gives 1 << 2 = 4. Both are
// checked before the store, so another mode returns 0 with clampReg unchanged. No texture counts
// as success.
GAME_FUNC(_rpPTankSkySetupRenderStateAddress, 0x162060, 168) {
    enter(c, 0x162060);
    u32 block = arg(c, 0), tex = arg(c, 1);
    if (tex == 0) return ret(c, 1);
    u32 word = ld<u32>(c, tex + 80), u = (word >> 8) & 0xF, v = (word >> 12) & 0xF;
    u64 wms, wmt;
    if (u == 1) wms = 0;
    else if (u == 3) wms = 1;
    else return ret(c, 0);
    if (v == 1) wmt = 0;
    else if (v == 3) wmt = 1;
    else return ret(c, 0);
    S::clampReg.set(c, sky_of_block(c, block), wms | wmt << 2);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkySetupRenderStateRaster, 0x162108, 208) {
    enter(c, 0x162108);
    u32 block = arg(c, 0), tex = arg(c, 1), sky = sky_of_block(c, block);
    // Bits 16 to 18 come from the current global test image and are merged by OR, so bits already
    // set in the tank's value stay set.
    u64 t = S::testReg.get(c, sky) | (skyTest1Image.get(c) & 0x70000);
    if (tex == 0) {
        S::tex1Reg.set(c, sky, 0);
        S::testReg.set(c, sky, t & ~(u64)1);
        return ret(c, 1);
    }
    u32 raster = ld<u32>(c, tex);
    // If the raster cannot be accessed, the merged test bits are still stored and 1 is returned,
    // but TEX1 and the alpha-test bit keep their previous values.
    if (call<s32>(c, addr_of::_rpPTankSkySetupRenderStateRaster, addr_of::RpSkyTexCacheAccessRaster, raster, 1u) == 0) {
        S::testReg.set(c, sky, t);
        return ret(c, 1);
    }
    call(c, addr_of::_rpPTankSkySetupRenderStateRaster, addr_of::RpSkyTexCalcTex1, raster, S::tex1Reg.at(sky),
         ld<u32>(c, tex + 80) & 0xFF);
    // Bit 0 of the GS TEST value enables the alpha test; format nibble 6 switches it off, and
    // other formats switch it on.
    if ((ld<u8>(c, raster + 35) & 0xF) == 6) t &= ~(u64)1;
    else t |= 1;
    if (ld<s32>(c, raster + 20) < 9) skyTextureRaster.set(c, 0xFFFFFFFFu);
    S::testReg.set(c, sky, t);
    ret(c, 1);
}

GAME_FUNC(RpPTankAtomicSkyRenderStateSet, 0x162448, 136) {
    enter(c, 0x162448);
    u32 d = ptank_data(c, arg(c, 0)), sky = D::platformData.get(c, d), v = arg(c, 2);
    switch (arg<s32>(c, 1)) {
    case 1:
        // Only the lowest and highest bytes of the argument are used: 0x80000044 becomes 0x44 in
        // the low word and 0x80 at bit 32.
        S::alphaReg.set(c, sky, (u64)(v & 0xFF) | (u64)(v >> 24) << 32);
        // The set-up instancers recompute alphaReg from the blend modes when they are passed this
        // flag, which would overwrite the value just set.
        D::instanceFlags.set(c, d, D::instanceFlags.get(c, d) & ~ptankDirtyRenderStates);
        return ret(c, 1);
    case 2:
        // Replaces the low 16 bits and keeps those above, among them the ones merged in by the
        // raster set-up.
        S::testReg.set(c, sky, (S::testReg.get(c, sky) & ~(u64)0xFFFF) | (v & 0xFFFF));
        return ret(c, 1);
    default: return ret(c, 0);
    }
}

GAME_FUNC(RpPTankAtomicSkyRenderStateGet, 0x1624D0, 116) {
    enter(c, 0x1624D0);
    u32 d = ptank_data(c, arg(c, 0)), sky = D::platformData.get(c, d), out = arg(c, 2);
    switch (arg<s32>(c, 1)) {
    case 1: {
        u64 a = S::alphaReg.get(c, sky);
        // Packs the two fields the way the setter takes them, so a value read here can be passed
        // back to it.
        st<u32>(c, out, (u32)(a & 0xFF) | (u32)((a >> 32) & 0xFF) << 24);
        return ret(c, 1);
    }
    // Returns the low 32 bits, including the upper 16 that the setter ignores.
    case 2: st<u32>(c, out, (u32)S::testReg.get(c, sky)); return ret(c, 1);
    default: return ret(c, 0);
    }
}
