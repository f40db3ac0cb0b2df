// The 2-D sprite draw: the bridge callback of the material pipeline keeps
// the instance data's DMA tags in step with the live particles when asked,
// refreshes the tank's GS values and appends the VU1 constant block with
// the GS register settings, the material colour, the VU1 code call when the
// code changed and the call of the particle data.
#include <bit>

#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using namespace rw_ptank_spr2d_ext;
using PS = RxPS2AllPipeState;
using M = RxPipelineNodePS2AllMatData;

namespace {
// One quadword at the packet write pointer, which moves on past it.
void put_qw(EeCtx* c, u64 lo, u64 hi) {
    u32 at = ld<u32>(c, SKY_DMA_WRITE_PTR);
    st<u64>(c, at, lo);
    st<u64>(c, at + 8, hi);
    st<u32>(c, SKY_DMA_WRITE_PTR, at + 16);
}
u64 pair(u32 lo, u32 hi) { return (u64)lo | (u64)hi << 32; }
u64 bits(float a, float b) { return pair(std::bit_cast<u32>(a), std::bit_cast<u32>(b)); }
}  // namespace

GAME_FUNC(_rpPTankSkyspr2dgenBridgeCallBack, 0x162818, 1364) {
    enter(c, 0x162818);
    constexpr u32 F = 0x162818;
    u32 state = arg(c, 0), m = PS::matPvtData.get(c, state), batch = M::vuBatchSize.get(c, m);
    u32 a = PS::sourceObject.get(c, state), d = ptank_data(c, a), block = d + D::formatBlock;
    u32 sky = D::platformData.get(c, d), n = (u32)D::activeParticles.get(c, d);
    u32 data = ld<u32>(c, PS::cacheEntryRef.get(c, state)) + 24;

    u32 batches = divu_q(c, n + batch - 1, batch), last = n - batch * (batches - 1);
    bool use_active = S::useActiveCount.get(c, sky) == 1;
    if (use_active && (ld<u32>(c, data + 12) != n || ld<u32>(c, data + 28) != batches)) {
        st<u32>(c, data + 28, batches);
        st<u32>(c, data + 12, n);
        call(c, F, DMA_DATA_FILL_TAGS, state);
    }
    u32 tex = PS::texture.get(c, state);
    call(c, F, RPPTANK_SKY_SETUP_ADDRESS, block, tex);
    call(c, F, RPPTANK_SKY_SETUP_RASTER, block, tex);

    if (call<u32>(c, F, RW_DMA_OPEN_VIF_PKT, 0u, 12u) == 0) return ret(c, 0);
    u32 cam = ld<u32>(c, RW_ENGINE_CURRENT_CAMERA), raster = RwCamera::frameBuffer.get(c, cam);
    float w = fpu_cvt_s(ld<s32>(c, raster + 12)), h = fpu_cvt_s(ld<s32>(c, raster + 16));
    float sx = -fpu_mul(fpu_mul(w, RwCamera::recipViewWindowX.get(c, cam)), 0.25f);
    float sy = -fpu_mul(fpu_mul(h, RwCamera::recipViewWindowY.get(c, cam)), 0.25f);
    u8 trans = PS::transType.get(c, state);
    bool fog = trans & 1;
    u64 prim = 0x20E | (tex ? 0x10 : 0) | (fog ? 0x20 : 0) | (D::vertexAlphaEnable.get(c, d) == 1 ? 0x40 : 0);
    put_qw(c, 0x1000000A, 0x6C0A03C601000404ull);
    put_qw(c, bits(sx, sy), pair(batches, last));
    put_qw(c, ld<u64>(c, ptankSpr2dConstants), ld<u64>(c, ptankSpr2dConstants + 8));
    put_qw(c, ld<u64>(c, ptankSpr2dConstants + 16), ld<u64>(c, ptankSpr2dConstants + 24));
    put_qw(c, (u64)1 << 46 | prim << 47 | (u64)5 << 60, 0x42412);
    put_qw(c, 0x1000000000008005ull, 0xE);
    put_qw(c, S::alphaReg.get(c, sky), 0x43);
    put_qw(c, S::clampReg.get(c, sky), 0x09);
    put_qw(c, S::testReg.get(c, sky), 0x48);
    put_qw(c, S::tex1Reg.get(c, sky), 0x15);
    put_qw(c, skyZbuf1Image.get(c), 0x4F);

    if (call<u32>(c, F, RW_DMA_OPEN_VIF_PKT, 0u, 5u) == 0) return ret(c, 0);
    float cs = tex ? ptankSpr2dColorScaleTextured.get(c) : ptankSpr2dColorScaleUntextured.get(c);
    float ca = ptankSpr2dAlphaScale.get(c);
    auto col = [&](u32 i) { return fpu_cvt_s((s32)PS::matCol.get(c, state, i)); };
    put_qw(c, 0x10000002, 0);
    put_qw(c, 0, 0x6C0103FB01000404ull);
    put_qw(c, bits(fpu_mul(col(0), cs), fpu_mul(col(1), cs)), bits(fpu_mul(col(2), cs), fpu_mul(col(3), ca)));

    bool partial = !use_active && D::activeParticles.get(c, d) != D::maxParticles.get(c, d);
    u32 index = (partial ? 2 : 0) + (fog ? 0 : 1);
    PS::vu1CodeIndex.set(c, state, (u8)index);
    u32 code = ld<u32>(c, M::vu1CodeArray.get(c, m) + 4 * index);
    if (code != ld<u32>(c, SKY_LAST_VU1_CODE)) {
        put_qw(c, pair(0x50000000, code), 0);
        st<u32>(c, SKY_LAST_VU1_CODE, code);
    }
    put_qw(c, pair(0x50000000, ld<u32>(c, data + 8)), pair(0x03000000, 0x02000000 + M::vifOffset.get(c, m)));

    sky_di(c);
    st<u32>(c, data, ld<u32>(c, data) + 1);
    sky_ei(c);
    u32 uses = ld<u32>(c, data + 4);
    st<u32>(c, data + 4, uses + 1);
    if (uses == 0) call(c, F, RW_DMA_ADD_PU_REF, data);
    ret(c, 1);
}
