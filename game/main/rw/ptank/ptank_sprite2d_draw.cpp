// The 2-D sprite draw: the bridge callback of the material pipeline keeps
// the instance data's DMA tags in step with the live particles when asked,
// refreshes the tank's GS values and appends the VU1 constant block with
// the GS register settings, the material colour, the VU1 code call when the
// code changed and the call of the particle data.
#include <bit>

#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using PS = ::PS2AllPipeState;
using M = ::PS2AllMatNodeData;

namespace {
u64 pair(u32 lo, u32 hi) { return (u64)lo | (u64)hi << 32; }
u64 bits(float a, float b) { return pair(std::bit_cast<u32>(a), std::bit_cast<u32>(b)); }
}  // namespace

GAME_FUNC(_rpPTankSkyspr2dgenBridgeCallBack, 0x162818, 1364) {
    enter(c, 0x162818);
    u32 state = arg(c, 0), m = PS::matNodeData.get(c, state), batch = ld<u32>(c, m + M::listLayout + PS2AllMatBufferLayout::batchSize.off);
    u32 a = PS::object.get(c, state), d = ptank_data(c, a);
    u32 sky = D::platformData.get(c, d), n = (u32)D::activeParticles.get(c, d);
    u32 data = ld<u32>(c, PS::cacheSlot.get(c, state)) + 24;

    u32 batches = divu_q(c, n + batch - 1, batch), last = n - batch * (batches - 1);
    bool use_active = S::useActiveCount.get(c, sky) == 1;
    u32 tex =
        ptank_pipe_bridge_refresh(c, addr_of::_rpPTankSkyspr2dgenBridgeCallBack, state, data, n, batches, use_active);

    if (call<u32>(c, addr_of::_rpPTankSkyspr2dgenBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 12u) == 0)
        return ret(c, 0);
    u32 cam = rwCurrentCamera.get(c), raster = RwCamera::frameBuffer.get(c, cam);
    float w = fpu_cvt_s(ld<s32>(c, raster + 12)), h = fpu_cvt_s(ld<s32>(c, raster + 16));
    float sx = -fpu_mul(fpu_mul(w, RwCamera::recipViewWindow.get(c, cam, 0)), 0.25f);
    float sy = -fpu_mul(fpu_mul(h, RwCamera::recipViewWindow.get(c, cam, 1)), 0.25f);
    u8 trans = PS::transType.get(c, state);
    bool fog = trans & 1;
    u64 prim = 0x20E | (tex ? 0x10 : 0) | (fog ? 0x20 : 0) | (D::vertexAlphaEnable.get(c, d) == 1 ? 0x40 : 0);
    u32 q = dmaWritePtr.get(c);
    ptank_pipe_qw64(c, q, 0x1000000A, 0x6C0A03C601000404ull);
    ptank_pipe_qw64(c, q, bits(sx, sy), pair(batches, last));
    ptank_pipe_vu1_constants(c, q);
    ptank_pipe_qw64(c, q, (u64)1 << 46 | prim << 47 | (u64)5 << 60, 0x42412);
    ptank_pipe_gs_registers(c, q, sky);
    dmaWritePtr.set(c, q);

    ret(c, ptank_pipe_sprite_bridge_tail(c, addr_of::_rpPTankSkyspr2dgenBridgeCallBack, state, data, use_active,
                                         ptankSpr2dColorScaleUntextured.addr, ptankSpr2dColorScaleTextured.addr,
                                         ptankSpr2dAlphaScale.addr));
}
