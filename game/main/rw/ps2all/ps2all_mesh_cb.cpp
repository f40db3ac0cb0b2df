// The standard mesh callbacks of the atomic and world-sector pipelines: the
// mesh instance test, the resource-entry allocator, the instance dispatch,
// the bridge that makes the texture resident and writes the mesh's VIF
// packet (per-mesh constants, GS registers, VU1 code and the instance
// data's chain), and the empty post-mesh and metrics callbacks.
#include "game/main/rw/ps2all/ps2all.h"
#include "game/guest_memory.h"

namespace {

// The first byte of the object is its type, and 0xFF marks a world sector; the callers treat any
// other value as an atomic.
bool is_sector(EeCtx* c, u32 s) { return ld<u8>(c, PS2AllPipeState::object.get(c, s)) == 0xFF; }

}  // namespace

GAME_FUNC(RpMeshPS2AllMeshInstanceTestCallBack, 0x1A7EF0, 144) {
    enter(c, 0x1A7EF0);
    u32 s = arg(c, 0);
    u32 flags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    u32 n = RpMesh::numIndices.get(c, PS2AllPipeState::mesh.get(c, s));
    // With flag 0x2, n indices become n - 2 separate triangles: 10 indices give 24 vertices.
    if (flags & 0x2) n = 3 * n - 6;
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    u32 inst = PS2AllPipeState::meshInstance.get(c, s);
    if (PS2AllInstanceData::numVerts.get(c, d) != n) inst |= 0x8;
    // The type is stored and compared only while value 8 is still clear. Once the vertex count
    // differs, or the caller had already set 8, the state's mesh type is left as it was.
    if (!(inst & 0x8)) {
        PS2AllPipeState::meshType.set(c, s, flags);
        if (PS2AllInstanceData::meshType.get(c, d) != flags) inst |= 0x8;
    }
    PS2AllPipeState::meshInstance.set(c, s, inst);
    ret(c, 1u);
}

GAME_FUNC(RpMeshPS2AllResEntryAllocCallBack, 0x1A6730, 248) {
    enter(c, addr_of::RpMeshPS2AllResEntryAllocCallBack);
    u32 s = arg(c, 0), ref = arg(c, 1), size = arg(c, 2), destroy = arg(c, 3);
    u32 object = PS2AllPipeState::object.get(c, s);
    u32 owner;
    bool plain;
    // Owner and kind of memory are chosen together. A sector owns its entry and takes the plain
    // flag from the current world; an atomic with extra clusters owns its entry and uses the
    // arena; any other atomic leaves both to its geometry.
    if (is_sector(c, s)) {
        owner = object;
        plain = (RpWorld::flags.get(c, rwCurrentWorld.get(c)) & 0x2000000) != 0;
    } else if (PS2AllPipeState::extraClusters.get(c, s)) {
        owner = object;
        plain = false;
    } else {
        owner = RpAtomic::geometry.get(c, object);
        plain = (RpGeometry::flags.get(c, owner) & 0x2000000) != 0;
    }
    u32 e = plain ? ps2all_plain_entry(c, addr_of::RpMeshPS2AllResEntryAllocCallBack, owner, ref, size, destroy)
                  : call<u32>(c, addr_of::RpMeshPS2AllResEntryAllocCallBack, addr_of::RwResourcesAllocateResEntry,
                              owner, ref, size, destroy);
    // The slot at ref receives the same value that is returned, so the caller and the mesh cache
    // agree on the entry.
    st<u32>(c, ref, e);
    ret(c, e);
}

GAME_FUNC(RpMeshPS2AllInstanceCallBack, 0x1A7F80, 68) {
    enter(c, 0x1A7F80);
    u32 s = arg(c, 0);
    ret(c, call<u32>(c, addr_of::RpMeshPS2AllInstanceCallBack,
                     is_sector(c, s) ? addr_of::RpWorldSectorPS2AllInstance : addr_of::RpAtomicPS2AllInstance, s));
}

// The bridge of atomics and sectors, and of the clone pipes: `scales` holds
// the four scale floats (untextured colour, textured colour, alpha, surface
// properties); `clone` selects the code block by the line bit alone.
void ps2all_mesh_bridge(EeCtx* c, u32 BR, u32 s, u32 scales, bool clone) {
    u32 tex = PS2AllPipeState::texture.get(c, s);
    u32 R = tex ? RwTexture::raster.get(c, tex) : 0;
    if (tex) call(c, BR, addr_of::RpSkyTexCacheAccessSpeculate, R);
    // The mask drops bit 0x04, so formats 1 and 5 both count as having alpha (5 & 0x0B = 1). No
    // raster gives 0.
    s32 raster_alpha = R && (RwRaster::cFormat.get(c, R) & 0x0B) == 1 ? 1 : 0;
    skyTextureHasAlpha.set(c, raster_alpha);
    // The upload and the TEX1 and CLAMP images are redone only when the raster differs from the
    // last one used; skyTextureRaster carries that memory from mesh to mesh.
    if (R != skyTextureRaster.get(c)) {
        if (R == 0) {
            // Bit 0x10 of the GS PRIM register turns texture mapping on.
            skyPrimBits.set(c, skyPrimBits.get(c) & ~0x10ull);
        } else {
            skyPrimBits.set(c, skyPrimBits.get(c) | 0x10);
            call(c, BR, addr_of::RpSkyTexCacheAccessRaster, R, 0u);
        }
        skyTextureRaster.set(c, R);
        if (tex) {
            u32 fa = RwTexture::filterAddressing.get(c, tex);
            static constexpr u32 filter_bits[7] = {0, 0, 0x60, 0x80, 0x120, 0xC0, 0x160};
            u32 mode = fa & 0xFF;
            // Mask 0x1E0 clears the magnification bit (5) and the minification field (6 to 8),
            // which the table then fills: mode 6 gives 0x160, magnification 1 and minification 5.
            // A mode above 6 leaves them 0, like modes 0 and 1.
            u64 tex1 = skyTex11Image.get(c) & ~0x1E0ull;
            if (mode < 7) tex1 |= filter_bits[mode];
            skyTex11Image.set(c, tex1);
            // Addressing value 3 selects GS clamping, for U in bits 0-1 and V in bits 2-3; other
            // values leave repeat. For example, fa = 0x3306 gives 1 | 4 = 5.
            u64 clamp = ((fa >> 8) & 0xF) == 3 ? 1 : 0;
            if (((fa >> 12) & 0xF) == 3) clamp |= 4;
            skyClamp1Image.set(c, clamp);
        }
    }
    // Bit 0 of TEST enables the alpha test. It follows the raster's format alone, not the alpha of
    // the material colour.
    skyTest1Image.set(c, (skyTest1Image.get(c) & ~1ull) | (u64)raster_alpha);
    // 18 is the longest packet written below: 1 tag, 15 quadwords of constants and GS registers, 1
    // for VU1 code and 1 for the instance data. Adding a quadword means raising it.
    call(c, BR, addr_of::_rwDMAOpenVIFPkt, 0u, 18u);
    u32 colour = ld<u32>(c, PS2AllPipeState::colour.at(s));
    s32 colour_alpha = (colour >> 24) != 0xFF ? 1 : 0;
    skyVertexAlpha.set(c, colour_alpha);
    u64 prim = skyPrimBits.get(c) & ~0x40ull;
    // Bit 0x40 of PRIM enables blending, wanted when either the texture format or the colour's
    // alpha asks for it.
    if (raster_alpha | colour_alpha) prim |= 0x40;
    skyPrimBits.set(c, prim);
    u64 tag = ld<u64>(c, skyGifTagTemplate);
    constexpr u64 PRIM_MASK = 0x7FFull << 47;
    // PRIM sits in bits 47 to 57 of a GIF tag. The template is patched in place, then copied into
    // the packet below.
    tag = (tag & ~PRIM_MASK) | (((u64)((u32)prim | PS2AllPipeState::primType.get(c, s)) << 47) & PRIM_MASK);
    st<u64>(c, skyGifTagTemplate, tag);

    u32 w = dmaWritePtr.get(c);
    auto qw = [&](u32 w0, u32 w1, u32 w2, u32 w3) {
        put_qw(c, w, w0, w1, w2, w3);
        w += 16;
    };
    auto copy = [&](u32 from) {
        st<u128>(c, w, ld<u128>(c, from));
        w += 16;
    };
    // A DMA cnt tag with 15 quadwords. Both the textured and the untextured path must write
    // exactly that many after it, or the next tag is read from the wrong place.
    qw(0x1000000F, 0, 0, 0);
    // STCYCL 4,4 followed by an UNPACK of one V4-32 quadword to VU1 address 0x3FA. The blocks that
    // follow fill 0x3FB to 0x3FF, so the constants take up the last six quadwords of VU1 data
    // memory.
    qw(0, 0, 0x01000404, 0x6C0103FA);
    copy(skyGifTagTemplate);
    qw(0, 0, 0x01000404, 0x6C0103FB);
    float cs = ld<float>(c, (prim & 0x10) ? scales + 4 : scales);
    float as = ld<float>(c, scales + 8);
    qw(float_bits(fpu_mul((float)(colour & 0xFF), cs)), float_bits(fpu_mul((float)((colour >> 8) & 0xFF), cs)),
       float_bits(fpu_mul((float)((colour >> 16) & 0xFF), cs)), float_bits(fpu_mul((float)(colour >> 24), as)));
    qw(0, 0, 0x01000404, 0x6C0103FC);
    u32 sp = PS2AllPipeState::surfaceProps.get(c, s);
    float k = ld<float>(c, scales + 12);
    // The first three surface values are scaled, while the morph weight goes into the fourth lane
    // as it is.
    qw(float_bits(fpu_mul(ld<float>(c, sp), k)), float_bits(fpu_mul(ld<float>(c, sp + 4), k)),
       float_bits(fpu_mul(ld<float>(c, sp + 8), k)), PS2AllPipeState::morphWeight.get(c, s));
    qw(0, 0, 0x01000404, 0x6C0303FD);
    u8 tt = PS2AllPipeState::transType.get(c, s);
    // Bit 0x04 of the transform type decides which clipper switch counts. The second pair of clip
    // constants lies 32 bytes on, and value 8 in the next quadword tells the VU1 code which pair
    // it got.
    bool pair_b = (tt & 0x04) ? skyTrueTLClipper.get(c) != 0 : skyTrueTSClipper.get(c) != 0;
    u32 pair = skyVU1ClipBlock + (pair_b ? 32u : 0u);
    copy(pair);
    copy(pair + 16);
    u32 cull = skyCullMode.get(c) == 3 ? 32 : 0;
    ps2allCullWord.set(c, cull);
    qw((tt & 7u) | (pair_b ? 8u : 0u), 0, cull, ps2allTransformW.get(c));
    u64 test = skyTest1Image.get(c);
    if (tex == 0) {
        // Two quadwords of VIF NOPs stand in for the TEX1 and CLAMP writes, keeping the length at
        // 15.
        qw(0, 0, 0, 0);
        qw(0, 0, 0, 0);
        qw(0, 0, 0, 0x50000002);
        qw(0x00008001, 0x10000000, 0x0000000E, 0);
        qw((u32)test, (u32)(test >> 32), 0x47, 0);
    } else {
        u64 tex1 = skyTex11Image.get(c), clamp = skyClamp1Image.get(c);
        // DIRECT sends four quadwords to the GS: a GIF tag for three address-and-data pairs, then
        // TEST_1, TEX1_1 and CLAMP_1.
        qw(0, 0, 0, 0x50000004);
        qw(0x00008003, 0x10000000, 0x0000000E, 0);
        qw((u32)test, (u32)(test >> 32), 0x47, 0);
        qw((u32)tex1, (u32)(tex1 >> 32), 0x14, 0);
        qw((u32)clamp, (u32)(clamp >> 32), 0x08, 0);
    }
    // Normally bit 0x20 becomes bit 0 and bits 0x18 become bits 1 and 2, so tt = 0x30 gives 1 | 4
    // = 5. A clone pipe yields 0 or 1 from bit 0x10 only.
    u8 index = clone ? (u8)((tt & 0x10) >> 4) : (u8)(((tt & 0x20) >> 5) | ((tt & 0x18) >> 2));
    PS2AllPipeState::vu1CodeIndex.set(c, s, index);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    // A code index beyond the node's array names no code block.
    if (index < PS2AllMatNodeData::vu1CodeArrayLength.get(c, md)) {
        u32 code = ld<u32>(c, PS2AllMatNodeData::vu1CodeArray.get(c, md) + 4 * index);
        // The code block is called through a DMA call tag only if it is not the one sent last.
        if (code != skyCurrentVU1Code.get(c)) {
            qw(0x50000000, code, 0, 0);
            skyCurrentVU1Code.set(c, code);
        }
    }
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    // Calls the instance data's chain, whose RET tag leads back to this packet. The tag's upper
    // words set the VIF BASE to 0 and OFFSET to the node's value.
    qw(0x50000000, PS2AllInstanceData::dmaData.get(c, d), 0x03000000, 0x02000000u | PS2AllMatNodeData::vifOffset.get(c, md));
    dmaWritePtr.set(c, w);
    // Interrupts are held off so that none can land between reading the reference count and
    // writing it back.
    ps2all_di(c);
    PS2AllInstanceData::dmaRefCount.set(c, d, PS2AllInstanceData::dmaRefCount.get(c, d) + 1);
    rt_ei(c);
    u32 uses = PS2AllInstanceData::puRefCount.get(c, d);
    PS2AllInstanceData::puRefCount.set(c, d, uses + 1);
    // Only the use that finds the count at 0 registers the data; later uses just raise the count.
    if (uses == 0) call(c, BR, addr_of::_rwDMAAddPURef, d);
}

GAME_FUNC(RpMeshPS2AllBridgeCallBack, 0x1A6828, 1692) {
    enter(c, addr_of::RpMeshPS2AllBridgeCallBack);
    ps2all_mesh_bridge(c, addr_of::RpMeshPS2AllBridgeCallBack, arg(c, 0), ps2allColourScaleUntex.addr, false);
    ret(c, 1u);
}

GAME_FUNC(RpMeshPS2AllPostMeshCallBack, 0x1A7FC8, 8) {
    enter(c, 0x1A7FC8);
    ret(c, 1u);
}

GAME_FUNC(RpMeshPS2AllGatherMeshMetricsFunc, 0x1A8468, 8) { enter(c, 0x1A8468); }
