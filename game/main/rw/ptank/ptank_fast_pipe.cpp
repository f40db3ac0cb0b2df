// The fast pipeline of chain-mode tanks: the particle data already lies in
// prebuilt DMA chains, so a draw only sends the constants, the GS context-2
// registers and, when needed, the VU1 code, then calls the current buffer's
// chain, cut after the last batch with active particles when the tank asks.
// Between draws the instance callback writes changed constants into the
// buffers.
#include "game/main/lib/sce.h"
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_generic.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using H = RpPTankSkyBufferHeader;
using HC = RpPTankSkyBufferChain;
using T = RpPTankSkyTemplate;

namespace {

// Callbacks are handed the address of a block 80 bytes into the tank's data, so subtracting BLK
// gives the record that the D fields are relative to.
constexpr u32 BLK = 80;
constexpr u32 COLOUR_SCALE_PLAIN = 0x3C8AA0, COLOUR_SCALE_TEXTURED = 0x3C8AA4, ALPHA_SCALE = 0x3C8AA8;
// DMA tag ids lie in bits 28 to 30: 1 (cnt) carries on behind the tag's data, 2 (next) jumps to
// the address in the tag's second word. The last constant is the VIF's ITOP code, whose low bits
// take a particle count.
constexpr u32 BATCH_TAG = 0x10000000, END_TAG = 0x20000000, VIF_ITOP = 0x04000000;

}  // namespace

GAME_FUNC(_rpPTankSkyCreateFastPipeline, 0x165928, 112) {
    enter(c, 0x165928);
    ret(c, ptank_pipe_build_one_node(c, addr_of::_rpPTankSkyCreateFastPipeline, 0, ptankSkyFastNodeDefinition, false,
                                     nullptr));
}

GAME_FUNC(_rpPTankSkyFastInstance, 0x165268, 560) {
    enter(c, 0x165268);
    u32 block = arg(c, 1), flags = arg(c, 3), d = block - BLK;
    u32 p = D::platformData.get(c, d);
    if (S::doubleBuffered.get(c, p) == 1) {
        // The other buffer gets the same changes when it becomes current;
        // this one gets those made while it was not.
        u32 cur = (u32)S::currentBuffer.get(c, p) & 1;
        // Steps to the following buffer and wraps after lastBuffer: with lastBuffer 1, buffer 0
        // leads to 1 and 1 back to 0.
        u32 next = (s32)cur < S::lastBuffer.get(c, p) ? cur + 1 : 0;
        // Only the caller's new flags are passed on, before the pending ones are merged in below.
        // Passing on the merged set would make the two buffers hand the same change back and forth
        // forever.
        S::pendingInstance.set(c, p, next, S::pendingInstance.get(c, p, next) | flags);
        if (u32 pend = S::pendingInstance.get(c, p, cur)) {
            flags |= pend;
            S::pendingInstance.set(c, p, cur, 0);
        }
    }
    // Tested after the merge, so a call without new changes still writes what the current buffer
    // has missed.
    if (flags == 0) return ret(c, 1);
    if (flags & ptankDirtyRenderStates)
        call(c, addr_of::_rpPTankSkyFastInstance, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    u32 df = D::dataFlags.get(c, d);
    // The first word of a lock record is the address of that attribute's data, so each constant
    // lands wherever the lock points at the time of the call.
    auto dest = [&](u32 lock) { return ld<u32>(c, d + lock); };
    // A constant is copied only if it changed and the tank's format really uses it. A rectangle
    // takes 16 bytes (two UV pairs), four separate corners take 32, both from the same constUVs
    // field.
    if ((flags & ptankConstUV) && (df & ptankConstUV)) copy_words(c, dest(D::uvLock), D::constUVs.at(d), 16);
    if ((flags & ptankConstVertexUV) && (df & ptankConstVertexUV))
        copy_words(c, dest(D::vertexUVLock), D::constUVs.at(d), 32);
    // The single constant colour applies only when no other colour source is in the format, so
    // three flags have to be clear instead of one being set.
    if ((flags & ptankConstColor) && !(df & (ptankColor | ptankVertexColor | ptankConstVertexColor)))
        copy_words(c, dest(D::colorLock), D::constColor.at(d), 4);
    if ((flags & ptankConstVertexColor) && (df & ptankConstVertexColor))
        copy_words(c, dest(D::vertexColorLock), D::constVertexColors.at(d), 16);
    if ((flags & ptankConst2DRotate) && (df & ptankConst2DRotate)) {
        u32 r = dest(D::rotateLock), th = ld<u32>(c, D::const2DRotate.at(d));
        st<u32>(c, r, th);
        st<u32>(c, r + 4, th);
    }
    if ((flags & ptankConstSize) && !(df & ptankSize)) copy_words(c, dest(D::sizeLock), D::constSize.at(d), 8);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyFastNodeBody, 0x165498, 1164) {
    enter(c, 0x165498);
    u32 params = arg(c, 1);
    u32 a = ld<u32>(c, params), d = ptank_data(c, a), block = d + BLK;
    u32 p = D::platformData.get(c, d), tpl = S::chainTemplate.get(c, p);
    u32 cam = rwCurrentCamera.get(c), raster = RwCamera::frameBuffer.get(c, cam);
    u32 h = S::header(p, S::currentBuffer.get(c, p) & 1);

    // The last batch with active particles, never past the chain's end.
    u32 b = T::batchParticles.get(c, tpl), active = (u32)D::activeParticles.get(c, d);
    // Index of the last batch in use. With b = 10 and 25 active particles, k = 24 / 10 = 2, last =
    // 25 - 20 = 5 and count = 3. Subtracting 1 first keeps 20 particles at two full batches.
    u32 k = divu_trap(c, addr_of::_rpPTankSkyFastNodeBody, active - 1, b);
    u32 batches = S::batchCount.get(c, p);
    if (batches > 0 && k > batches - 1) k = batches - 1;
    u32 last = active - b * k;
    // Takes effect when k was cut to the chain's end: 60 particles in 4 batches of 10 give k = 3
    // and last = 30, which becomes 10.
    if (last > b) last = b;
    u32 count = k + 1;
    if (S::useActiveCount.get(c, p)) {
        // The tag that ended the chain in this buffer's previous draw is turned back into an
        // ordinary one first. The order matters: if the end has not moved, both writes hit the
        // same tag and the end tag must win.
        u32 old = HC::endTag.get(c, h);
        st<u32>(c, old, BATCH_TAG);
        st<u32>(c, old + 8, 0);
        // Successive batch tags lie entryCount + 1 quadwords apart, so with entryCount 9 and k = 2
        // the tag is 320 bytes past the first.
        u32 tag = HC::firstBatchTag.get(c, h) + (T::entryCount.get(c, tpl) + 1) * 16 * k;
        st<u32>(c, tag, END_TAG);
        st<u32>(c, tag + 8, VIF_ITOP | last);
        // Remembered per buffer, so that the next draw from it can undo this cut.
        HC::endTag.set(c, h, tag);
    }
    // Writes the data cache back to memory. The DMA controller reads memory directly and would
    // otherwise miss the tags just patched.
    call(c, addr_of::_rpPTankSkyFastNodeBody, FlushCache, 0u);
    {
        GuestFrame f(c, 64, 16);
        ptank_pipe_copy_view_matrix(c, f.addr(), cam);
        call(c, addr_of::_rpPTankSkyFastNodeBody, addr_of::openVU1SetupPktNew, f.addr(), 0u, 0u);
    }
    u32 g = ld<u32>(c, a + 24);
    // The tank is drawn with the first material of its geometry's list; tex may be 0, which the
    // GIF tag and colour scale below allow for.
    u32 mat = ld<u32>(c, ld<u32>(c, g + 32)), tex = RpMaterial::texture.get(c, mat);
    call(c, addr_of::_rpPTankSkyFastNodeBody, addr_of::_rpPTankSkySetupRenderStateAddress, block, tex);
    call(c, addr_of::_rpPTankSkyFastNodeBody, addr_of::_rpPTankSkySetupRenderStateRaster, block, tex);
    // 18 quadwords are reserved: the first tag, the 15 it counts, and two for the VU1 code step
    // and the call tag. Changing what is written below means changing this number and the tag's
    // count. On failure the use counters are still untouched.
    if (call<s32>(c, addr_of::_rpPTankSkyFastNodeBody, addr_of::_rwDMAOpenVIFPkt, 0u, 18u) == 0) return ret(c, 0);

    u32 q = dmaWritePtr.get(c);
    // The count 0x0F covers everything up to the GS registers. The unpack code takes five
    // quadwords: the three written here and two from ptank_pipe_vu1_constants.
    ptank_pipe_qw(c, q, 0x1000000F, 0, 0x01000101, 0x6C0503EB);
    ptank_pipe_qw(c, q, S::entryFlag.get(c, p, 0), S::entryFlag.get(c, p, 1), S::entryFlag.get(c, p, 2),
       S::entryFlag.get(c, p, 3));
    float cx = D::constCenter.get(c, d, 0), cy = D::constCenter.get(c, d, 1);
    ptank_pipe_qw(c, q, float_bits(cx), float_bits(cy), float_bits(fpu_mul(2.0f, cx)), float_bits(fpu_mul(2.0f, cy)));
    float w = fpu_cvt_s(ld<s32>(c, raster + 12)), hgt = fpu_cvt_s(ld<s32>(c, raster + 16));
    float rx = RwCamera::recipViewWindow.get(c, cam, 0), ry = RwCamera::recipViewWindow.get(c, cam, 1);
    ptank_pipe_qw(c, q, float_bits(fpu_mul(fpu_mul(rx, -0.25f), w)), float_bits(fpu_mul(fpu_mul(ry, -0.25f), hgt)), count, last);
    ptank_pipe_vu1_constants(c, q);
    ptank_pipe_qw(c, q, 0, 0, 0x01000101, 0x6C0203FA);
    u64 gif = ld<u64>(c, tpl + T::gifTag);
    // These bits fall in the GIF tag's PRIM field: 51 turns on texturing, 52 fog and 53 alpha
    // blending. They are set in a local copy, so the shared template stays unchanged.
    if (tex) gif |= (u64)1 << 51;
    if (skyPrimBits.get(c) & 0x20) gif |= (u64)1 << 52;
    if (D::vertexAlphaEnable.get(c, d) != 0) gif |= (u64)1 << 53;
    ptank_pipe_qw64(c, q, gif, ld<u64>(c, tpl + T::gifTag + 8));
    float scale = ld<float>(c, tex ? COLOUR_SCALE_TEXTURED : COLOUR_SCALE_PLAIN), alpha = ld<float>(c, ALPHA_SCALE);
    ptank_pipe_qw(c, q, float_bits(fpu_mul(fpu_cvt_s(RpMaterial::color.get(c, mat, 0)), scale)),
       float_bits(fpu_mul(fpu_cvt_s(RpMaterial::color.get(c, mat, 1)), scale)),
       float_bits(fpu_mul(fpu_cvt_s(RpMaterial::color.get(c, mat, 2)), scale)),
       float_bits(fpu_mul(fpu_cvt_s(RpMaterial::color.get(c, mat, 3)), alpha)));
    // A DIRECT code that sends the next six quadwords to the GS, which is what the register step
    // has to supply.
    ptank_pipe_qw(c, q, 0, 0, 0, 0x50000006);
    ptank_pipe_gs_registers(c, q, p);
    ptank_pipe_vu1_code(c, q, S::vu1Code.get(c, p));
    // The buffer's stored call tag goes last, so the chain runs after its constants and registers
    // are in place.
    st<u128>(c, q, ld<u128>(c, HC::callTag.at(h)));
    q += 16;
    dmaWritePtr.set(c, q);

    // The increment is a load followed by a store, so interrupts are held off to keep a handler
    // from changing the count in between.
    call(c, addr_of::_rpPTankSkyFastNodeBody, DIntr);
    H::dmaPending.set(c, h, H::dmaPending.get(c, h) + 1);
    call(c, addr_of::_rpPTankSkyFastNodeBody, EIntr);
    s32 uses = H::dmaUsesThisFrame.get(c, h);
    H::dmaUsesThisFrame.set(c, h, uses + 1);
    // Only the first use in a frame registers the counter's address; later draws of the same
    // buffer just raise the counts.
    if (uses == 0) call(c, addr_of::_rpPTankSkyFastNodeBody, addr_of::_rwDMAAddPURef, H::dmaPending.at(h));
    ret(c, 1);
}
