// The PS2All object node: one object per execution. It asks the object
// set-up callback for the mesh header, cache, transform and lights, closes
// the light block, emits the VU1 set-up packet and walks the meshes, each
// through the callbacks of its material pipeline's PS2AllMat node. Also the
// node's setters, its initialisation and the VU1 light buffer's writer.
#include "game/main/rw/ps2all/ps2all.h"
#include "game/guest_memory.h"

namespace {

// The node data of a node, 0 for a null node.
u32 node_data(EeCtx* c, u32 node) { return node ? RxPipelineNode::privateData.get(c, node) : 0; }

// Moves a resource entry of the arena to just after the head of the used list.
void use_entry(EeCtx* c, u32 entry) {
    // A zero next link marks an entry that is in no list, so there is nothing to unlink and it is
    // left alone.
    u32 next = RwResEntry::next.get(c, entry);
    if (next == 0) return;
    u32 prev = RwResEntry::prev.get(c, entry);
    // A link holds its next pointer at +0 and its previous pointer at +4, so these two stores join
    // the neighbours to each other and take the entry out.
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
    // The head is read after the unlinking, so if the entry was already first, its old successor
    // is now first and the entry goes back in front of it. The list is circular through the head,
    // which is why no end needs a test.
    u32 head = rwResourcesGlobals::currentList.get(c, rw_module_globals(c, rwResourcesModule));
    u32 first = ld<u32>(c, head);
    RwResEntry::next.set(c, entry, first);
    RwResEntry::prev.set(c, entry, head);
    st<u32>(c, first + 4, entry);
    st<u32>(c, head, entry);
}

}  // namespace

// Runs in three stages: the set-up callback fills a state block on the guest stack, the light
// block it gathered goes out with the transform, then each mesh is instanced if needed and
// bridged. A set-up callback that returns 0 skips the object and still counts as success; only a
// failed re-instancing returns 0.
GAME_FUNC(_rpPS2AllNodeBody, 0x1A52E0, 944) {
    enter(c, addr_of::_rpPS2AllNodeBody);
    u32 node = arg(c, 0), params = arg(c, 1);
    u32 nd = RxPipelineNode::privateData.get(c, node);
    GuestFrame frame(c, PS2ALL_NODE_FRAME);
    u32 s = frame.addr(0);
    for (u32 i = 0; i < PS2ALL_STATE_SIZE; i += 4) st<u32>(c, s + i, 0);
    PS2AllPipeState::nodeData.set(c, s, nd);
    PS2AllPipeState::object.set(c, s, ld<u32>(c, params));
    // A value of exactly 1 keeps the mesh loop away from the instance cache. The set-up callback
    // has to change it for the test and rebuild to take place.
    PS2AllPipeState::objInstance.set(c, s, 1);
    PS2AllPipeState::numMorphTargets.set(c, s, 1);
    PS2AllPipeState::primType.set(c, s, 0xFF);
    // The transform pointer starts at the matrix inside the state. The callback gets the address
    // of this pointer, so it can either write through it or point it at another matrix.
    PS2AllPipeState::transform.set(c, s, s + PS2AllPipeState::localTransform);
    PS2AllPipeState::defaultMatPipeline.set(c, s, RxPipelineGlobals::defaultMaterialPipeline.get(c, rx_pipe_globals(c)));
    // The light globals are reset before the set-up callback, because the lights it applies are
    // appended at this cursor and counted in this length.
    ps2allLightLength.set(c, 0);
    ps2allLightCursor.set(c, ps2allLightBlockData);

    u32 setup = PS2AllNodeData::objectSetupCB.get(c, nd);
    if (call<u32>(c, addr_of::_rpPS2AllNodeBody, setup, s, PS2AllPipeState::transform.at(s)) == 0) return ret(c, 1u);
    // Two or more morph targets need two more cluster slots, so the re-instancing lays out 12 of
    // them and not 10.
    if (PS2AllPipeState::numMorphTargets.get(c, s) >= 2) PS2AllPipeState::extraClusters.set(c, s, 2);

    // Close the light block.
    s32 n = ps2allLightLength.get(c);
    // The length doubles as a code. 0 means no light was added and sends the node's ready-made
    // block of two quadwords; -1 sends no light data; -5 sends four quadwords with no end marker.
    // Any other count gets a zero quadword at the cursor to end the list.
    bool header = true;
    if (n == 0) {
        ps2allLightCursor.set(c, PS2AllNodeData::noLightsBlock.get(c, nd));
        ps2allLightLength.set(c, 2);
        header = false;
    } else if (n == -1) {
        ps2allLightLength.set(c, 0);
        header = false;
    } else if (n == -5) {
        ps2allLightLength.set(c, 4);
    } else {
        copy_qw(c, ps2allLightCursor.get(c), PS2AllNodeData::noLightsBlock.get(c, nd) + 16);
        ps2allLightLength.set(c, n + 1);
    }
    if (header) {
        u32 len = (u32)ps2allLightLength.get(c);
        // The count of the UNPACK leaves out this header quadword, while the length passed on
        // includes it. One directional light gives 4 matrix and 2 light quadwords, 7 with the end
        // marker: at the default offset 976 the last word is 0x6C0703D0 and the length becomes 8.
        put_qw(c, ps2allLightBlockHeader, 0, 0, 0x01000404,
               0x6C000000u | len << 16 | PS2AllNodeData::lightBufferOffset.get(c, nd));
        ps2allLightLength.set(c, (s32)len + 1);
        ps2allLightCursor.set(c, ps2allLightBlockHeader);
    }
    call(c, addr_of::_rpPS2AllNodeBody, addr_of::openVU1SetupPktNew, PS2AllPipeState::transform.get(c, s),
         ps2allLightCursor.get(c), ps2allLightLength.get(c));

    u32 header_addr = PS2AllPipeState::meshHeader.get(c, s);
    if (RpMeshHeader::numMeshes.get(c, header_addr) != 0) {
        // The mesh records of 12 bytes start after the 16-byte header, moved on by the header's
        // own offset.
        u32 mesh = header_addr + 16 + RpMeshHeader::firstMeshOffset.get(c, header_addr);
        u32 last_pipe = 0;
        bool have_pipe = false;
        for (u32 i = 0; i < RpMeshHeader::numMeshes.get(c, header_addr); i++, mesh += 12) {
            u32 material = RpMesh::material.get(c, mesh);
            // The group pipeline of the node wins over the material's own, and the default of the
            // state serves a material that has none.
            u32 pipe = PS2AllNodeData::groupMatPipeline.get(c, nd);
            if (pipe == 0) pipe = RpMaterial::pipeline.get(c, material);
            if (pipe == 0) pipe = PS2AllPipeState::defaultMatPipeline.get(c, s);
            // Neighbouring meshes often share a pipeline, so its node data is looked up only when
            // the pipeline changes. The flag covers the first mesh, for which there is no earlier
            // pipeline to compare.
            if (!have_pipe || pipe != last_pipe) {
                u32 first = RxPipeline::nodes.get(c, pipe);
                PS2AllPipeState::matNodeData.set(c, s, RxPipelineNode::privateData.get(c, first));
                last_pipe = pipe;
                have_pipe = true;
            }
            u32 md = PS2AllPipeState::matNodeData.get(c, s);
            u32 obj_inst = PS2AllPipeState::objInstance.get(c, s);
            // The cache keeps one word per mesh after a leading word: mesh 0 uses +4 and mesh 3
            // uses +16.
            u32 slot = PS2AllPipeState::meshCache.get(c, s) + 4 + 4 * i;
            // These fields are set again for each mesh, so a change made by one mesh's callbacks
            // does not carry over to the next.
            PS2AllPipeState::vu1CodeIndex.set(c, s, PS2AllPipeState::transType.get(c, s) & 0x1F);
            PS2AllPipeState::mesh.set(c, s, mesh);
            PS2AllPipeState::meshInstance.set(c, s, obj_inst);
            PS2AllPipeState::cacheSlot.set(c, s, slot);
            PS2AllPipeState::meshType.set(c, s, 0);
            PS2AllPipeState::surfaceProps.set(c, s, material + 12);
            PS2AllPipeState::texture.set(c, s, RpMaterial::texture.get(c, material));
            u32 colour = PS2AllPipeState::matModulate.get(c, s)
                             ? (u32)record_bits(c, material + 4, 4)
                             : ps2allDefaultColour.get(c);
            st<u32>(c, PS2AllPipeState::colour.at(s), colour);
            if (obj_inst != 1) {
                PS2AllPipeState::meshInstance.set(c, s, PS2AllPipeState::meshInstance.get(c, s) | 1);
                // An empty slot asks for everything. 0x7FFF8 includes bit 3, which makes the
                // re-instancing allocate an entry, so it never tries to refill one that does not
                // exist. The test callback is called only when there is an entry to judge.
                if (ld<u32>(c, slot) == 0) {
                    PS2AllPipeState::meshInstance.set(c, s, PS2AllPipeState::meshInstance.get(c, s) | 0x7FFF8);
                } else if (u32 test = PS2AllMatNodeData::meshInstanceTestCB.get(c, md)) {
                    call(c, addr_of::_rpPS2AllNodeBody, test, s);
                }
                // Bits 1 to 3 request work: bit 2 or 3 rebuilds the entry, bit 1 alone refills the
                // present one. Bit 0 is set for each cached mesh and requests nothing.
                if (PS2AllPipeState::meshInstance.get(c, s) & 0xE) {
                    if (call<u32>(c, addr_of::_rpPS2AllNodeBody, addr_of::_rpPS2AllMeshReInstance, s) == 0)
                        return ret(c, 0u);
                }
                // The slot is read again because a rebuild replaces its entry. Moving the entry to
                // the front marks it as the most recently used.
                if (u32 entry = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s))) use_entry(c, entry);
            }
            call(c, addr_of::_rpPS2AllNodeBody, PS2AllMatNodeData::bridgeCB.get(c, md), s);
            if (u32 post = PS2AllMatNodeData::postMeshCB.get(c, md)) call(c, addr_of::_rpPS2AllNodeBody, post, s);
            preempt(c);
        }
    }
    if (u32 fin = PS2AllNodeData::objectFinalizeCB.get(c, nd)) call(c, addr_of::_rpPS2AllNodeBody, fin, s);
    ret(c, 1u);
}

// Brings the cached data of one mesh up to date. With bit 2 or 3 set it sizes and allocates a new
// entry, fills its header and its DMA tags; in both cases it then hands the cluster addresses to
// the material pipeline's instance callback, whose result it returns.
GAME_FUNC(_rpPS2AllMeshReInstance, 0x1A5690, 848) {
    enter(c, addr_of::_rpPS2AllMeshReInstance);
    u32 s = arg(c, 0);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    u32 slot = PS2AllPipeState::cacheSlot.get(c, s);
    u32 extra = PS2AllPipeState::extraClusters.get(c, s);
    // The frame holds the layout table, 16 bytes for the three counts, and 48 bytes for up to 12
    // cluster addresses.
    GuestFrame frame(c, PS2ALL_SLOTS * PS2ALL_LAYOUT_SIZE + 16 + 48);
    u32 layouts = frame.addr(0), counts = frame.addr(PS2ALL_SLOTS * PS2ALL_LAYOUT_SIZE);
    u32 addrs = counts + 16;
    if (PS2AllPipeState::meshInstance.get(c, s) & 0xC) {
        // New memory holds no vertex data yet, so the request is widened to all the data whatever
        // the test callback asked for.
        PS2AllPipeState::meshInstance.set(c, s, PS2AllPipeState::meshInstance.get(c, s) | 0x7FFF0);
        u32 mesh = PS2AllPipeState::mesh.get(c, s);
        u32 flags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
        u32 n = RpMesh::numIndices.get(c, mesh);
        // The shared vertices are written out per triangle: 6 indices make 4 triangles and so 12
        // vertices.
        if (flags & 0x2) n = n >= 3 ? 3 * (n - 2) : 0;  // a fan of fewer than three indices has no triangle
        u32 size = call<u32>(c, addr_of::_rpPS2AllMeshReInstance, DMADataSizeRecalc, s, n, layouts, counts, counts + 4,
                             counts + 8);
        if (size == 0) return ret(c, 0u);  // a layout with no batch to make
        // The old entry is cut loose before the allocation: with its owner reference cleared and
        // the slot empty, neither points to the other. If the allocation then fails, the slot
        // stays 0 and the next execution sees a mesh with no entry.
        if (u32 old = ld<u32>(c, slot)) {
            RwResEntry::ownerRef.set(c, old, 0);
            st<u32>(c, slot, 0);
        }
        u32 e = call<u32>(c, addr_of::_rpPS2AllMeshReInstance, PS2AllMatNodeData::resEntryAllocCB.get(c, md), s, slot,
                          size, addr_of::reDestroyCallBack);
        if (e == 0) return ret(c, 0u);
        // The instance data follows the 24-byte resource entry header.
        u32 d = e + 24;
        PS2AllInstanceData::dmaRefCount.set(c, d, 0);
        PS2AllInstanceData::puRefCount.set(c, d, 0);
        PS2AllInstanceData::objIdentifier.set(c, d, PS2AllPipeState::objIdentifier.get(c, s));
        PS2AllPipeState::meshType.set(c, s, flags);
        PS2AllInstanceData::meshType.set(c, d, flags);
        PS2AllInstanceData::numVerts.set(c, d, n);
        for (u32 i = 0; i < (10 + extra) * PS2ALL_LAYOUT_SIZE; i += 4)
            st<u32>(c, d + PS2AllInstanceData::clusterLayout + i, ld<u32>(c, layouts + i));
        PS2AllInstanceData::batchSize.set(c, d, ld<u32>(c, counts));
        PS2AllInstanceData::numBatches.set(c, d, ld<u32>(c, counts + 8));
        PS2AllInstanceData::batchesPerBlock.set(c, d, ld<u32>(c, counts + 4));
        PS2AllInstanceData::morphStart.set(c, d, 0);
        PS2AllInstanceData::morphEnd.set(c, d, 0);
        PS2AllInstanceData::numMorphTargetsInst.set(c, d, 1);
        u32 align = PS2AllMatNodeData::noOpenClusters.get(c, md) ? 128 : 64;
        // Rounds up to the next boundary. A header ending at 0x90 puts the data at 0xC0 with
        // 64-byte alignment and at 0x100 with 128.
        u32 dma = (d + PS2ALL_INSTANCE_HEADER + align - 1) & ~(align - 1);
        PS2AllInstanceData::dmaData.set(c, d, dma);
        u32 pair = 0;
        for (u32 k = 0; k < 10 + extra; k++) {
            u32 a = PS2AllMatNodeData::slot_attr(c, md, k);
            // Only slots with bit 0 set and bit 13 clear get a reference. The references are
            // packed without gaps, so their index is the pair counter and not the slot number.
            if ((a & 0x1) && !(a & 0x2000)) {
                u32 rec = d + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k;
                u32 off = extra ? PS2AllClusterLayout::offsetQWMorph.get(c, rec)
                                : PS2AllClusterLayout::offsetQW.get(c, rec);
                // Each pair is an address and a stride in bytes. Offsets count quadwords, hence
                // the 16; the strides are kept in words, hence the 4.
                PS2AllInstanceData::clusterRef.set(c, d, 2 * pair, dma + 16 * off);
                PS2AllInstanceData::clusterRef.set(c, d, 2 * pair + 1, PS2AllMatNodeData::slot_wpv(c, md, k) * 4);
                pair++;
            }
        }
        call(c, addr_of::_rpPS2AllMeshReInstance, DMADataFillTags, s);
    }
    // The refill path arrives here directly and relies on the slot holding an entry, which the
    // node body ensures by requesting a rebuild for an empty slot.
    u32 e = ld<u32>(c, slot), d = e + 24;
    u32 m = PS2AllMatNodeData::numFilledClusters.get(c, md);
    // The address array on the frame has room for 12 words.
    if (m > 12) m = 12;
    // The callback gets a copy of the addresses, so advancing them while it writes leaves the
    // stored references intact for a later refill.
    for (u32 i = 0; i < m; i++) st<u32>(c, addrs + 4 * i, PS2AllInstanceData::clusterRef.get(c, d, 2 * i));
    u32 result = call<u32>(c, addr_of::_rpPS2AllMeshReInstance, PS2AllMatNodeData::instanceCB.get(c, md), s, addrs, m);
    // The DMA controller reads main memory and not the data cache, so the written data must be
    // flushed after the instance callback and before the bridge sends it. This happens whatever
    // the callback returned.
    call(c, addr_of::_rpPS2AllMeshReInstance, addr_of::SyncDCache, PS2AllInstanceData::dmaData.get(c, d),
         e + (u32)RwResEntry::size.get(c, e) + 219);
    ret(c, result);
}

GAME_FUNC(RxNodeDefinitionGetPS2All, 0x1A59E0, 12) {
    enter(c, 0x1A59E0);
    ret(c, ps2allNodeDefinition);
}

// Type 1 sets the set-up callback and refuses 0, because the node body calls it without a test.
// Type 2 sets the finalize callback, where 0 simply turns it off. Returns the node, or 0 for a
// null node, a node without data or another type.
GAME_FUNC(RxPipelineNodePS2AllSetCallBack, 0x1A59F0, 88) {
    enter(c, 0x1A59F0);
    u32 node = arg(c, 0), type = arg(c, 1), fn = arg(c, 2);
    u32 nd = node_data(c, node);
    if (nd == 0) return ret(c, 0u);
    if (type == 1) {
        if (fn == 0) return ret(c, 0u);
        PS2AllNodeData::objectSetupCB.set(c, nd, fn);
    } else if (type == 2) {
        PS2AllNodeData::objectFinalizeCB.set(c, nd, fn);
    } else {
        return ret(c, 0u);
    }
    ret(c, node);
}

// A pipeline set here overrides those of the materials for the whole object; 0 gives the choice
// back to them.
GAME_FUNC(RxPipelineNodePS2AllGroupMeshes, 0x1A5A48, 44) {
    enter(c, 0x1A5A48);
    u32 node = arg(c, 0), pipe = arg(c, 1);
    u32 nd = node_data(c, node);
    if (nd == 0) return ret(c, 0u);
    PS2AllNodeData::groupMatPipeline.set(c, nd, pipe);
    ret(c, node);
}

// Moves the light buffer in VU1 memory. Offset 0 restores the default of 976 with room for 32
// quadwords, which ends at 1008; offset 900 leaves room for 108.
GAME_FUNC(RxPipelineNodePS2AllSetLightBufferOffset, 0x1A5A78, 124) {
    enter(c, 0x1A5A78);
    u32 node = arg(c, 0), off = arg(c, 1);
    u32 nd = node_data(c, node);
    if (nd == 0) return ret(c, 0u);
    if (off == 0) {
        PS2AllNodeData::lightBufferOffset.set(c, nd, 976);
        PS2AllNodeData::lightBufferRoom.set(c, nd, 32);
    } else {
        PS2AllNodeData::lightBufferOffset.set(c, nd, off);
        PS2AllNodeData::lightBufferRoom.set(c, nd, 1008 - off);
    }
    // The ready-made block carries its address in its header and must be rewritten with the
    // offset. It places its single zero quadword after the four of the matrix, where the first
    // light would be: offset 900 gives address 904.
    put_qw(c, PS2AllNodeData::noLightsBlock.get(c, nd), 0, 0, 0x01000404,
           (PS2AllNodeData::lightBufferOffset.get(c, nd) + 4) | 0x6C010000u);
    ret(c, node);
}

// Gives the node data its defaults. The set-up callback is left at 0 and must be set before the
// node is executed.
GAME_FUNC(_rpPS2AllPipelineNodeInit, 0x1A5AF8, 180) {
    enter(c, 0x1A5AF8);
    u32 node = arg(c, 0);
    u32 nd = RxPipelineNode::privateData.get(c, node);
    // The block of two quadwords sits in the private data itself, at the first 16-byte boundary at
    // least 40 bytes in: node data at 0x1004 puts it at 0x1030.
    u32 block = (nd + 55) & ~15u;
    PS2AllNodeData::lightBufferOffset.set(c, nd, 976);
    PS2AllNodeData::lightBufferRoom.set(c, nd, 32);
    put_qw(c, block + 16, 0, 0, 0, 0);
    PS2AllNodeData::groupMatPipeline.set(c, nd, 0);
    PS2AllNodeData::noLightsBlock.set(c, nd, block);
    PS2AllNodeData::objectSetupCB.set(c, nd, 0);
    PS2AllNodeData::objectFinalizeCB.set(c, nd, 0);
    // The address 0x3D4 is 980, the default offset 976 plus the four matrix quadwords.
    put_qw(c, block, 0, 0, 0x01000404, 0x6C0103D4);
    static constexpr u8 low[6] = {1, 2, 1, 1, 3, 1}, high[6] = {0, 1, 0, 2, 2, 0};
    for (u32 i = 0; i < 6; i++) {
        PS2AllNodeData::byteTable.set(c, nd, 1 + i, low[i]);
        PS2AllNodeData::byteTable.set(c, nd, 8 + i, high[i]);
    }
    ret(c, 1u);
}

// Appends one light to the light block: the matrix first if the block is empty, then one to three
// quadwords depending on the kind. The node body later ends the block and puts the header before
// it.
GAME_FUNC(RxPipelineNodePS2AllApplyLight, 0x1A5BB0, 1032) {
    enter(c, addr_of::RxPipelineNodePS2AllApplyLight);
    u32 light = arg(c, 0), m = arg(c, 1);
    float w0 = farg(c, 0), w1 = farg(c, 1);
    s32 len = ps2allLightLength.get(c);
    // The unsigned comparison also turns away the negative codes -1 and -5. The largest length let
    // through is 123, which a three-quadword light raises to 126, still within the eight-bit count
    // of the UNPACK.
    if ((u32)len >= 124) return;
    u32 cur = ps2allLightCursor.get(c);
    auto word = [&](u32 v) {
        st<u32>(c, cur, v);
        cur += 4;
    };
    auto fword = [&](float v) { word(float_bits(v)); };
    // The matrix goes in once per block, so the matrix and the two floats of later calls have no
    // effect. A null matrix stands for the identity.
    if (len == 0) {
        for (u32 r = 0; r < 4; r++) {
            for (u32 k = 0; k < 3; k++) {
                if (m) word(ld<u32>(c, m + 16 * r + 4 * k));
                else fword(r == k ? 1.0f : 0.0f);
            }
            // The fourth word of each row carries a caller's float: the first one in the three
            // axis rows, the second in the position row.
            fword(r < 3 ? w0 : w1);
        }
        len += 4;
    }
    u32 pos = 0, at = 0;
    if (u32 frame = RpLight::frame.get(c, light)) {
        u32 ltm = call<u32>(c, addr_of::RxPipelineNodePS2AllApplyLight, addr_of::RwFrameGetLTM, frame);
        pos = ltm + 48;
        at = ltm + 32;
    }
    // A light of a kind that needs a frame but has none sends zeros for its
    // position and direction.
    auto vec = [&](u32 v, u32 k) { return v ? ld<u32>(c, v + 4 * k) : 0u; };
    u32 kind = RpLight::subType.get(c, light);
    u32 q = cur;
    // Colour and kind are written before the kind is examined. An unknown kind does not advance
    // the cursor, so the next light overwrites this quadword.
    put_qw(c, q, ld<u32>(c, RpLight::color.at(light)), ld<u32>(c, RpLight::color.at(light, 1)),
           ld<u32>(c, RpLight::color.at(light, 2)), kind);
    switch (kind) {
    case 2:
        cur += 16;
        len += 1;
        break;
    case 1:
        // A directional light needs only the direction of its frame and sends no position.
        put_qw(c, q + 16, vec(at, 0), vec(at, 1), vec(at, 2), 0);
        cur += 32;
        len += 2;
        break;
    case 128:
        put_qw(c, q + 16, vec(pos, 0), vec(pos, 1), vec(pos, 2), ld<u32>(c, RpLight::radius.at(light)));
        cur += 32;
        len += 2;
        break;
    case 129:
    case 130:
        put_qw(c, q + 16, vec(pos, 0), vec(pos, 1), vec(pos, 2), ld<u32>(c, RpLight::radius.at(light)));
        // Spot lights add a third quadword with the direction and the cone. As the first light of
        // a block, one brings the length to 4 + 3 = 7.
        put_qw(c, q + 32, vec(at, 0), vec(at, 1), vec(at, 2), ld<u32>(c, RpLight::minusCosAngle.at(light)));
        cur += 48;
        len += 3;
        break;
    default:
        break;
    }
    ps2allLightCursor.set(c, cur);
    ps2allLightLength.set(c, len);
}
