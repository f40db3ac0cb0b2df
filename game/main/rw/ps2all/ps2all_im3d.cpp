// Immediate-mode 3-D through the PS2All pipes: the driver's transform
// pipeline and the four PDS pipes it installs, their getters, the transform
// node's body, and the Im3D object set-up, allocator, instance, bridge and
// post-mesh callbacks with the small step functions of the same family.
#include "game/main/rw/ps2all/ps2all.h"
#include "game/guest_memory.h"

namespace {

// Header, mesh and material lie 16 bytes apart at fixed addresses, so one set is shared by every
// Im3D draw and each mesh_header_cache call overwrites the last one's values.
constexpr u32 IM3D_MESH_HEADER = 0x354508, IM3D_MESH = 0x354518, IM3D_MATERIAL = 0x354528, IM3D_CACHE = 0x3C92D0;
constexpr u32 IM3D_TRANSFORM_NODE = 0x354478;
constexpr Global<float> im3dColourScaleUntex{0x3C8C18}, im3dColourScaleTex{0x3C8C1C}, im3dAlphaScale{0x3C8C20},
    im3dSurfaceScale{0x3C8C24};

u32 G(EeCtx* c) { return RW_ENGINE + rwIm3DGlobalsOffset.get(c); }

// Fills a two-word error record in the guest frame, plugin id first and then the code that
// _rwerror returns, and passes its address to RwErrorSet. The record lives only as long as the
// frame.
void report(EeCtx* c, u32 at) {
    GuestFrame frame(c, 8);
    u32 rec = frame.addr(0);
    RwErrorRec::pluginId.set(c, rec, 2);
    // The message text is a string of the executable's data that the
    // release build never prints.
    RwErrorRec::code.set(c, rec, call<s32>(c, at, addr_of::_rwerror, 0x80000006u, 0u));
    call(c, at, addr_of::RwErrorSet, rec);
}

// Describes the draw record `rec` as a one-mesh header, so that Im3D can go through the same pipe
// state as ordinary meshes. The record supplies the primitive type at +36, the index pointer at
// +40 and the count at +44.
void mesh_header_cache(EeCtx* c, u32 rec, u32 s) {
    PS2AllPipeState::meshCache.set(c, s, IM3D_CACHE);
    PS2AllPipeState::meshHeader.set(c, s, IM3D_MESH_HEADER);
    u32 count = ld<u32>(c, rec + 44), indices = ld<u32>(c, rec + 40);
    RpMeshHeader::totalIndicesInMesh.set(c, IM3D_MESH_HEADER, count);
    RpMeshHeader::firstMeshOffset.set(c, IM3D_MESH_HEADER, 0);
    u32 type = ld<u8>(c, rec + 36);
    u32 flags = ld<u8>(c, rp_mesh_globals(c) + 0x27 + type);
    // A null index pointer means the vertices are drawn in order, which the header marks with
    // 0x100 on top of the flags looked up for the primitive type.
    if (indices == 0) flags |= 0x100;
    RpMeshHeader::flags.set(c, IM3D_MESH_HEADER, flags);
    // put_qw writes all four words, so the fourth is read back first to keep its value.
    put_qw(c, IM3D_MESH, indices, count, IM3D_MATERIAL, ld<u32>(c, IM3D_MESH + 12));
    st<u32>(c, IM3D_CACHE + 4, 0);
}

// `tw` is the address of a matrix pointer, not of a matrix. With no object matrix the pointer is
// redirected to the camera's own view matrix, which must then not be written through. Otherwise
// the product goes into the matrix that the pointer already names, so the caller has to set it
// beforehand.
void transform_setup(EeCtx* c, u32 at, u32 rec, u32 tw) {
    u32 view = rwCurrentCamera.get(c) + RwCamera::viewMatrix;
    u32 m = ld<u32>(c, rec + 4);
    if (m == 0) st<u32>(c, tw, view);
    else call(c, at, addr_of::RwMatrixMultiply, ld<u32>(c, tw), m, view);
}

// Shared body of the two allocators, reading its four arguments straight from the guest call. The
// 24 extra bytes hold the RwResEntry itself, and the instance data follows, which is why the
// bridge callback adds 24 to the entry address. The entry is linked into no list and has no
// ownerRef; the caller finds it through `ref` and the return value.
void res_entry(EeCtx* c, u32 at) {
    u32 s = arg(c, 0), ref = arg(c, 1), size = arg(c, 2), destroy = arg(c, 3);
    call(c, at, addr_of::_rwDMAOpenVIFPkt, 0u, 0x80u);
    u32 e = call<u32>(c, at, addr_of::_rwDMADMAPktAllocHigh, size + 24, 0u);
    RwResEntry::next.set(c, e, 0);
    RwResEntry::prev.set(c, e, 0);
    RwResEntry::size.set(c, e, (s32)size);
    RwResEntry::owner.set(c, e, PS2AllPipeState::object.get(c, s));
    RwResEntry::ownerRef.set(c, e, 0);
    RwResEntry::destroyNotify.set(c, e, destroy);
    st<u32>(c, ref, e);
    ret(c, e);
}

}  // namespace

// Builds a one-node transform pipe, fetches four pipes from PDS, records them all in the Im3D
// globals and installs them by primitive type. The function returns 1 even when the transform pipe
// could not be built; that failure shows as a reported error and a zero in slot 0x1C.
GAME_FUNC(_rwfastIm3DPipesOpen, 0x1A24F8, 368) {
    enter(c, addr_of::_rwfastIm3DPipesOpen);
    u32 pipe = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RxPipelineCreate);
    if (pipe) {
        st<u32>(c, pipe + 44, 1);
        u32 locked = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RxPipelineLock, pipe);
        // Each step runs only if the one before gave a non-zero result, so any failure reaches the
        // single clean-up below. The trailing 0 ends the node list.
        u32 ok = locked ? call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RxLockedPipeAddFragment, locked, 0u,
                                    IM3D_TRANSFORM_NODE, 0u)
                        : 0;
        ok = ok ? call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RxLockedPipeUnlock, ok) : 0;
        if (ok == 0) {
            call(c, addr_of::_rwfastIm3DPipesOpen, addr_of::_rxPipelineDestroy, pipe);
            report(c, addr_of::_rwfastIm3DPipesOpen);
            pipe = 0;
        }
    } else {
        report(c, addr_of::_rwfastIm3DPipesOpen);
    }
    u32 p4 = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RpPDSGetPipe, 4u),
        p6 = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RpPDSGetPipe, 6u);
    u32 p5 = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RpPDSGetPipe, 5u),
        p7 = call<u32>(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RpPDSGetPipe, 7u);
    u32 g = G(c);
    st<u32>(c, g + 0x3C, p5);
    st<u32>(c, g + 0x38, p4);
    st<u32>(c, g + 0x1C, pipe);
    st<u32>(c, g + 0x20, p6);
    st<u32>(c, g + 0x24, p6);
    st<u32>(c, g + 0x28, p6);
    st<u32>(c, g + 0x2C, p7);
    st<u32>(c, g + 0x30, p7);
    call(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RwIm3DSetTransformPipeline, pipe);
    // Types 3, 5 and 4 are the triangle kinds and use pipe 6; types 1 and 2 are the line kinds and
    // use pipe 7. Type 6, the point list, gets no render pipe here.
    for (u32 type : {3u, 5u, 4u}) call(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RwIm3DSetRenderPipeline, p6, type);
    for (u32 type : {1u, 2u}) call(c, addr_of::_rwfastIm3DPipesOpen, addr_of::RwIm3DSetRenderPipeline, p7, type);
    ret(c, 1u);
}

// Undoes the open call. The pipes are uninstalled before the transform pipe is destroyed, so the
// driver is not left pointing at a freed pipe. Only that pipe is destroyed, since the other four
// came from RpPDSGetPipe and just have their slots cleared.
GAME_FUNC(_rwfastIm3DPipesClose, 0x1A2668, 160) {
    enter(c, addr_of::_rwfastIm3DPipesClose);
    for (u32 type : {2u, 1u, 4u, 5u, 3u})
        call(c, addr_of::_rwfastIm3DPipesClose, addr_of::RwIm3DSetRenderPipeline, 0u, type);
    call(c, addr_of::_rwfastIm3DPipesClose, addr_of::RwIm3DSetTransformPipeline, 0u);
    u32 g = G(c);
    u32 pipe = ld<u32>(c, g + 0x1C);
    for (u32 off : {0x3Cu, 0x38u, 0x30u, 0x2Cu, 0x24u, 0x28u, 0x20u}) st<u32>(c, g + off, 0);
    call(c, addr_of::_rwfastIm3DPipesClose, addr_of::_rxPipelineDestroy, pipe);
    st<u32>(c, g + 0x1C, 0);
}

GAME_FUNC(RwIm3DSkyGetPS2AllRenderPipeline, 0x1A2708, 40) {
    enter(c, 0x1A2708);
    // Lines get the triangle pipe's word as well: the getter reads one slot.
    ret(c, arg(c, 0) == 6 ? 0u : ld<u32>(c, G(c) + 0x20));
}

GAME_FUNC(RwIm3DSkyGetPS2AllMatPipeline, 0x1A2730, 68) {
    enter(c, 0x1A2730);
    u32 type = arg(c, 0);
    if (type == 6) return ret(c, 0u);
    // Type 4 gives 4 & 3 = 0 and takes slot 0x38, pipe 4. Types 1, 2, 3 and 5 leave a remainder
    // and take slot 0x3C, pipe 5.
    ret(c, ld<u32>(c, G(c) + ((type & 3) == 0 ? 0x38 : 0x3C)));
}

GAME_FUNC(RwIm3DSkyGetPS2AllTransformPipeline, 0x1A2778, 24) {
    enter(c, 0x1A2778);
    ret(c, ld<u32>(c, G(c) + 0x1C));
}

// Returns 0 without touching anything when the 16-bit count at the start of the pool is zero.
// Otherwise it copies the word at +0x04 to +0x18, and when flag 0x1 is clear it sets render state
// 1 to 0 through the device.
GAME_FUNC(_rwIm3DSkyTransformNodeBody, 0x1A2790, 84) {
    enter(c, 0x1A2790);
    u32 pool = ld<u32>(c, arg(c, 1));
    if (ld<u16>(c, pool) == 0) return ret(c, 0u);
    st<u32>(c, pool + 0x18, ld<u32>(c, pool + 0x04));
    if (!(ld<u32>(c, pool + 0x0C) & 0x1))
        call(c, addr_of::_rwIm3DSkyTransformNodeBody, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), 1u, 0u);
    ret(c, 1u);
}

// Does in one call what the separate mesh header, instance test, transform and frustum functions
// below do. The 0x7FFF8 value and the choice of 2 or 1 from flag 0x4 are written out in both
// places and have to stay equal.
GAME_FUNC(RwIm3DPS2AllObjectSetupCallBack, 0x1A8470, 408) {
    enter(c, addr_of::RwIm3DPS2AllObjectSetupCallBack);
    u32 s = arg(c, 0), tw = arg(c, 1);
    u32 rec = PS2AllPipeState::object.get(c, s);
    mesh_header_cache(c, rec, s);
    PS2AllPipeState::objInstance.set(c, s, 0x7FFF8);
    transform_setup(c, addr_of::RwIm3DPS2AllObjectSetupCallBack, rec, tw);
    ps2all_prim_trans_type(c, s, (ld<u32>(c, rec) & 0x4) ? 2 : 1);
    PS2AllPipeState::matModulate.set(c, s, 1);
    ret(c, 1u);
}

GAME_FUNC(RwIm3DPS2AllBridgeCallBack, 0x1A8608, 1084) {
    enter(c, addr_of::RwIm3DPS2AllBridgeCallBack);
    u32 s = arg(c, 0);
    // Thirteen quadwords is the most this function writes: the leading tag, its 10 quadwords of
    // data, an optional call to VU1 code and the call to the instance data.
    call(c, addr_of::RwIm3DPS2AllBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 13u);
    u32 w = dmaWritePtr.get(c);
    auto qw = [&](u32 w0, u32 w1, u32 w2, u32 w3) {
        put_qw(c, w, w0, w1, w2, w3);
        w += 16;
    };
    auto copy = [&](u32 from) {
        st<u128>(c, w, ld<u128>(c, from));
        w += 16;
    };
    // A DMA cnt tag with a count of 10. The count must match the quadwords up to the cull word:
    // four unpack headers, the GIF tag, colour, surface, two clip quadwords and the flags. They
    // fill VU1 addresses 0x3FA to 0x3FF.
    qw(0x1000000A, 0, 0, 0);
    qw(0, 0, 0x01000404, 0x6C0103FA);
    u32 colour = ld<u32>(c, PS2AllPipeState::colour.at(s));
    s32 colour_alpha = (colour >> 24) != 0xFF ? 1 : 0;
    skyVertexAlpha.set(c, colour_alpha);
    // Bit 0x40 of the GS PRIM value enables alpha blending. It is cleared and worked out afresh
    // for each draw, so an earlier translucent draw does not leave it on.
    u64 prim = skyPrimBits.get(c) & ~0x40ull;
    if (skyTextureHasAlpha.get(c) || colour_alpha) prim |= 0x40;
    skyPrimBits.set(c, prim);
    u64 tag = ld<u64>(c, skyGifTagTemplate);
    constexpr u64 PRIM_MASK = 0x7FFull << 47;
    // Replaces just the 11-bit PRIM field at bit 47. The template is updated in place, so the
    // other fields carry over from draw to draw.
    tag = (tag & ~PRIM_MASK) | (((u64)((u32)prim | PS2AllPipeState::primType.get(c, s)) << 47) & PRIM_MASK);
    st<u64>(c, skyGifTagTemplate, tag);
    copy(skyGifTagTemplate);
    qw(0, 0, 0x01000404, 0x6C0103FB);
    float cs = (prim & 0x10) ? im3dColourScaleTex.get(c) : im3dColourScaleUntex.get(c);
    float as = im3dAlphaScale.get(c);
    qw(float_bits(fpu_mul((float)(colour & 0xFF), cs)), float_bits(fpu_mul((float)((colour >> 8) & 0xFF), cs)),
       float_bits(fpu_mul((float)((colour >> 16) & 0xFF), cs)), float_bits(fpu_mul((float)(colour >> 24), as)));
    qw(0, 0, 0x01000404, 0x6C0103FC);
    u32 sp = PS2AllPipeState::surfaceProps.get(c, s);
    float k = im3dSurfaceScale.get(c);
    // The three surface values are scaled; the fourth word carries the morph weight unscaled.
    qw(float_bits(fpu_mul(ld<float>(c, sp), k)), float_bits(fpu_mul(ld<float>(c, sp + 4), k)),
       float_bits(fpu_mul(ld<float>(c, sp + 8), k)), PS2AllPipeState::morphWeight.get(c, s));
    qw(0, 0, 0x01000404, 0x6C0303FD);
    u8 tt = PS2AllPipeState::transType.get(c, s);
    bool pair_b = (tt & 0x04) ? skyTrueTLClipper.get(c) != 0 : skyTrueTSClipper.get(c) != 0;
    u32 pair = skyVU1ClipBlock + (pair_b ? 32u : 0u);
    copy(pair);
    copy(pair + 16);
    u32 cull = skyCullMode.get(c) == 3 ? 32 : 0;
    ps2allCullWord.set(c, cull);
    qw((tt & 7u) | (pair_b ? 8u : 0u), 0, cull, ps2allTransformW.get(c));
    // Moves bit 5 to bit 0 and bits 3 and 4 to bits 1 and 2, giving 0 to 7. For example 0x28 gives
    // 1 | 2 = 3.
    u8 index = (u8)(((tt & 0x20) >> 5) | ((tt & 0x18) >> 2));
    PS2AllPipeState::vu1CodeIndex.set(c, s, index);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    // A code index beyond the node's array names no code block.
    if (index < PS2AllMatNodeData::vu1CodeArrayLength.get(c, md)) {
        u32 code = ld<u32>(c, PS2AllMatNodeData::vu1CodeArray.get(c, md) + 4 * index);
        // The upload is skipped when the same code was sent last, so whatever else loads VU1 code
        // must keep skyCurrentVU1Code up to date.
        if (code != skyCurrentVU1Code.get(c)) {
            qw(0x50000000, code, 0, 0);
            skyCurrentVU1Code.set(c, code);
        }
    }
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    PS2AllInstanceData::puRefCount.set(c, d, 1);
    // A DMA call to the instance data, carrying the VIF BASE 0 and OFFSET codes that set up VU1
    // double buffering with the node's vifOffset.
    qw(0x50000000, PS2AllInstanceData::dmaData.get(c, d), 0x03000000,
       0x02000000u | PS2AllMatNodeData::vifOffset.get(c, md));
    dmaWritePtr.set(c, w);
    // Interrupts are off around this read-modify-write, so an interrupt handler cannot change the
    // count between the load and the store.
    ps2all_di(c);
    PS2AllInstanceData::dmaRefCount.set(c, d, PS2AllInstanceData::dmaRefCount.get(c, d) + 1);
    rt_ei(c);
    PS2AllInstanceData::puRefCount.set(c, d, PS2AllInstanceData::puRefCount.get(c, d) + 1);
    ret(c, 1u);
}

GAME_FUNC(RwIm3DPS2AllResEntryAllocCallBack, 0x1A8F10, 124) {
    enter(c, 0x1A8F10);
    res_entry(c, addr_of::RwIm3DPS2AllResEntryAllocCallBack);
}

GAME_FUNC(RwIm3DPS2AllResEntryAllocFunc, 0x1A90C0, 124) {
    enter(c, 0x1A90C0);
    res_entry(c, addr_of::RwIm3DPS2AllResEntryAllocFunc);
}

GAME_FUNC(RwIm3DPS2AllInstanceCallBack, 0x1A8F90, 28) {
    enter(c, 0x1A8F90);
    ret(c, call<u32>(c, addr_of::RwIm3DPS2AllInstanceCallBack, addr_of::RwIm3DPS2AllInstance, arg(c, 0), arg(c, 1),
                     arg(c, 2), arg(c, 3)));
}

GAME_FUNC(RwIm3DPS2AllPostMeshCallBack, 0x1A8FB0, 8) {
    enter(c, 0x1A8FB0);
    ret(c, 1u);
}

// The record comes first and the pipe state second, the reverse of the helper's order in the pipe
// callbacks.
GAME_FUNC(RwIm3DPS2AllGetMeshHeaderMeshCacheFunc, 0x1A8FB8, 136) {
    enter(c, 0x1A8FB8);
    mesh_header_cache(c, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RwIm3DPS2AllGatherObjMetricsFunc, 0x1A9040, 8) { enter(c, 0x1A9040); }

GAME_FUNC(RwIm3DPS2AllObjInstanceTestFunc, 0x1A9048, 16) {
    enter(c, 0x1A9048);
    PS2AllPipeState::objInstance.set(c, arg(c, 0), 0x7FFF8);
    ret(c, 0x7FFF8u);
}

GAME_FUNC(RwIm3DPS2AllTransformSetupFunc, 0x1A9058, 64) {
    enter(c, 0x1A9058);
    transform_setup(c, addr_of::RwIm3DPS2AllTransformSetupFunc, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RwIm3DPS2AllFrustumTestFunc, 0x1A9098, 40) {
    enter(c, 0x1A9098);
    st<s32>(c, arg(c, 1), (ld<u32>(c, arg(c, 0)) & 0x4) ? 2 : 1);
}

GAME_FUNC(RwIm3DPS2AllGatherMeshMetricsFunc, 0x1A9140, 8) { enter(c, 0x1A9140); }
