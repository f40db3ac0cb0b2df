// The PS2AllMat material node: the cluster declarations and VU1 buffer
// sizes kept in its init data, the initialisation that checks them and lays
// out the strip and list batches of the VU1 input buffer, and the setters of
// its VIF offset, VU1 code array and five mesh callbacks.
#include "game/main/rw/ps2all/ps2all.h"

namespace {

// The init data of a node, created with its fresh values when it has none.
u32 init_data(EeCtx* c, u32 at, u32 node) {
    // Existing init data comes back untouched, so repeated setter calls build on one another.
    // Fresh data declares no clusters, a mask of 0, a stride of 4 quadwords and two buffers of
    // 0x114 = 276 quadwords, which is room for 69 vertices each.
    u32 d = call<u32>(c, at, addr_of::RxPipelineNodeGetInitData, node);
    if (d) return d;
    d = call<u32>(c, at, addr_of::RxPipelineNodeCreateInitData, node, PS2ALLMAT_INIT_SIZE);
    if (d == 0) return 0;
    for (u32 i = 0; i < 10; i++) PS2AllMatInitData::clusterDefs.set(c, d, i, 0);
    PS2AllMatInitData::primTypeMask.set(c, d, 0);
    PS2AllMatInitData::stripBufferSizeQW.set(c, d, 0x114);
    PS2AllMatInitData::vertexStrideQW.set(c, d, 4);
    PS2AllMatInitData::listBufferSizeQW.set(c, d, 0x114);
    return call<u32>(c, at, addr_of::RxPipelineNodeGetInitData, node);
}

// Gives 0 both for a null node and for a node without private data, so callers need a single test.
u32 node_data(EeCtx* c, u32 node) { return node ? RxPipelineNode::privateData.get(c, node) : 0; }

// The batched quadwords of a slot for n vertices.
u32 batched_qw(u32 slot, u32 n) {
    // Each formula rounds the packed size up to whole quadwords. Slots 0 and 10 take three words a
    // vertex, so 5 vertices are 15 words and (15 + 3) >> 2 = 4 quadwords. Slots 5 and 11 take
    // three bytes a vertex, so the same 5 vertices fit in (15 + 15) >> 4 = 1. Slots 6 to 9 have no
    // batched form and give 0.
    switch (slot) {
    case 0: case 10: return (3 * n + 3) >> 2;
    case 1: case 3: return n;
    case 2: return (2 * n + 3) >> 2;
    case 4: return (n + 3) >> 2;
    case 5: case 11: return (3 * n + 15) >> 4;
    default: return 0;
    }
}

// The buffer-size setters' common part: (node, stride, a, b) checked by
// `valid`, the kind refused by `refuse`, then the sizes stored.
void set_buffer_sizes(EeCtx* c, u32 at, bool valid, u32 refuse, u32 mask, bool set_strip, u32 strip, u32 list) {
    u32 node = arg(c, 0), stride = arg(c, 1);
    // Arguments are checked before init_data runs, so a refused call does not create init data as
    // a side effect.
    if (node == 0 || !valid) return ret(c, 0u);
    u32 d = init_data(c, at, node);
    if (d == 0) return ret(c, 0u);
    // Each caller's `refuse` holds the mask bits of the other two kinds. A node given triangle
    // sizes can have them changed later, but cannot be turned into a line or point node.
    if (PS2AllMatInitData::primTypeMask.get(c, d) & refuse) return ret(c, 0u);
    PS2AllMatInitData::primTypeMask.set(c, d, mask);
    PS2AllMatInitData::vertexStrideQW.set(c, d, stride);
    if (set_strip) PS2AllMatInitData::stripBufferSizeQW.set(c, d, strip);
    PS2AllMatInitData::listBufferSizeQW.set(c, d, list);
    ret(c, node);
}

}  // namespace

// `off` is pasted both into the label's name and after 0x, so it must be bare hex digits and lie
// inside the function. For example 60 on RxPipelineNodePS2AllMatGenerateCluster, which starts at
// 0x1A95B0, names address 0x1A9610.
#define PS2ALLMAT_LABEL(fn, off) \
    GAME_LABEL(fn##_##off, fn, addr_of::fn + 0x##off) { ps2all_dispatch_only(c, addr_of::fn + 0x##off); }

GAME_FUNC(RxNodeDefinitionGetPS2AllMat, 0x1A9830, 12) {
    enter(c, 0x1A9830);
    ret(c, ps2allMatNodeDefinition);
}

// Records a cluster definition for one of ten slots, returning the node on success and 0 on
// refusal. Only the pointer is stored, and _rpPS2AllMatSetupFromInitData reads through it later,
// so the definition must stay alive and unchanged until then.
GAME_FUNC(RxPipelineNodePS2AllMatGenerateCluster, 0x1A95B0, 640) {
    enter(c, addr_of::RxPipelineNodePS2AllMatGenerateCluster);
    u32 node = arg(c, 0), def = arg(c, 1), slot = arg(c, 2);
    if (node == 0 || def == 0 || slot > 9) return ret(c, 0u);
    u32 a = ld<u32>(c, def + 8);
    u32 name = ld<u32>(c, def + 12);
    // Slots 0 to 5 have set formats: the attributes must share a bit with the slot's mask, and
    // slot 4 also needs 0x4000. These slots also insist on the PS2All attribute set name.
    if (slot < 6) {
        bool ok;
        switch (slot) {
        case 0: ok = (a & 0x68000000u) != 0; break;
        case 1: ok = (a & 0x6C000000u) != 0; break;
        case 2: ok = (a & 0x64000000u) != 0; break;
        case 3: ok = (a & 0x6C000000u) != 0; break;
        case 4: ok = (a & 0x6E000000u) != 0 && (a & 0x4000); break;
        default: ok = (a & 0x6E000000u) != 0; break;
        }
        if (!ok) return ret(c, 0u);
        if (call<s32>(c, addr_of::RxPipelineNodePS2AllMatGenerateCluster, rwStringSlot.get(c, RW_STR_CMP), name,
                      ps2allAttributeSetName) != 0)
            return ret(c, 0u);
    }
    // This decides only for slots 6 to 9, as the lower slots have passed the same comparison. A
    // definition from another attribute set is accepted there but not recorded, so the node comes
    // back with the slot unchanged.
    if (call<s32>(c, addr_of::RxPipelineNodePS2AllMatGenerateCluster, rwStringSlot.get(c, RW_STR_CMP), name,
                  ps2allAttributeSetName) != 0)
        return ret(c, node);
    u32 d = init_data(c, addr_of::RxPipelineNodePS2AllMatGenerateCluster, node);
    if (d == 0) return ret(c, 0u);
    PS2AllMatInitData::clusterDefs.set(c, d, slot, def);
    ret(c, node);
}
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, 60)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, 98)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, d0)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, 108)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, 140)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatGenerateCluster, 180)

GAME_FUNC(RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, 0x1A9840, 300) {
    enter(c, 0x1A9840);
    // `strip` counts vertices and must be at least one triangle, while `list` counts whole
    // triangles. With a stride of 4, a strip of 69 needs 4 * 69 = 276 quadwords, and 23 triangles
    // need 3 * 4 * 23 = 276, the same as the defaults.
    s32 stride = arg<s32>(c, 1), strip = arg<s32>(c, 2), list = arg<s32>(c, 3);
    set_buffer_sizes(c, addr_of::RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, stride > 0 && strip >= 3 && list > 0,
                     0x1C, 3, true, (u32)mul32(stride, strip), (u32)mul32(mul32(3, stride), list));
}

GAME_FUNC(RxPipelineNodePS2AllMatSetLineVUBufferSizes, 0x1A9970, 296) {
    enter(c, 0x1A9970);
    // `poly` counts vertices, at least two for one segment, and `list` counts separate lines of
    // two vertices. With a stride of 4, ten lines need 2 * 4 * 10 = 80 quadwords.
    s32 stride = arg<s32>(c, 1), poly = arg<s32>(c, 2), list = arg<s32>(c, 3);
    set_buffer_sizes(c, addr_of::RxPipelineNodePS2AllMatSetLineVUBufferSizes, stride > 0 && poly >= 2 && list > 0, 0x13,
                     12, true, (u32)mul32(stride, poly), (u32)mul32(mul32(2, stride), list));
}

GAME_FUNC(RxPipelineNodePS2AllMatSetPointListVUBufferSize, 0x1A9A98, 256) {
    enter(c, 0x1A9A98);
    s32 stride = arg<s32>(c, 1), points = arg<s32>(c, 2);
    // Points have no strip form, so the strip size in the init data is left as it was.
    set_buffer_sizes(c, addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, stride > 0 && points > 0, 0xF, 16,
                     false, 0, (u32)mul32(stride, points));
}

// Mask bits 0x1 and 0x8 select the strip layout and other values the list layout. The node must
// already have been set up, as the batch size is computed by _rwPS2AllVellansConstructionTimeCode.
GAME_FUNC(RxPipelineNodePS2AllMatGetVUBatchSize, 0x1A9B98, 28) {
    enter(c, 0x1A9B98);
    u32 d = RxPipelineNode::privateData.get(c, arg(c, 0));
    u32 L = d + ((arg(c, 1) & 0x9) ? PS2AllMatNodeData::stripLayout : PS2AllMatNodeData::listLayout);
    ret(c, PS2AllMatBufferLayout::batchSize.get(c, L));
}

GAME_FUNC(RxPipelineNodePS2AllMatSetVIFOffset, 0x1A9BB8, 44) {
    enter(c, 0x1A9BB8);
    u32 node = arg(c, 0), d = node_data(c, node);
    if (d == 0) return ret(c, 0u);
    PS2AllMatNodeData::vifOffset.set(c, d, arg(c, 1));
    ret(c, node);
}

GAME_FUNC(RxPipelineNodePS2AllMatSetVU1CodeArray, 0x1A9BE8, 76) {
    enter(c, 0x1A9BE8);
    u32 node = arg(c, 0), array = arg(c, 1), length = arg(c, 2), d = node_data(c, node);
    if (d == 0) return ret(c, 0u);
    // A null array restores the default code and ignores the length passed in, while a real array
    // with length 0 is refused. The array is kept by address, so it must outlive its use by the
    // node. The Im3D bridge forms indices from 0 to 7, and the length is its bound.
    if (array == 0) {
        array = ps2allDefaultVU1CodeArray;
        length = PS2ALL_DEFAULT_VU1_CODE_LENGTH;
    } else if (length == 0) {
        return ret(c, 0u);
    }
    PS2AllMatNodeData::vu1CodeArray.set(c, d, array);
    PS2AllMatNodeData::vu1CodeArrayLength.set(c, d, length);
    ret(c, node);
}

GAME_FUNC(RxPipelineNodePS2AllMatGetVU1CodeArray, 0x1A9C38, 48) {
    enter(c, 0x1A9C38);
    u32 node = arg(c, 0), out = arg(c, 1), d = node_data(c, node);
    if (d == 0) return ret(c, 0u);
    // `out` may be null when only the array is wanted, and it is not written when the node has no
    // data.
    if (out) st<u32>(c, out, PS2AllMatNodeData::vu1CodeArrayLength.get(c, d));
    ret(c, PS2AllMatNodeData::vu1CodeArray.get(c, d));
}

GAME_FUNC(RxPipelineNodePS2AllMatSetCallBack, 0x1A9C68, 144) {
    enter(c, addr_of::RxPipelineNodePS2AllMatSetCallBack);
    u32 node = arg(c, 0), type = arg(c, 1), fn = arg(c, 2), d = node_data(c, node);
    // The subtraction is unsigned, so type 0 wraps to a huge value and is refused along with types
    // above 5.
    if (d == 0 || type - 1 > 4) return ret(c, 0u);
    // Callbacks 2 to 4 cannot be set to null; 1 and 5 may be cleared that way.
    if (type >= 2 && type <= 4 && fn == 0) return ret(c, 0u);
    // The callbacks are the first five words of the node data, so type 3 goes to d + 8.
    st<u32>(c, d + 4 * (type - 1), fn);
    ret(c, node);
}
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatSetCallBack, 40)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatSetCallBack, 4c)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatSetCallBack, 5c)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatSetCallBack, 6c)
PS2ALLMAT_LABEL(RxPipelineNodePS2AllMatSetCallBack, 7c)

GAME_FUNC(_rpPS2AllMatPipelineNodeInit, 0x1A9CF8, 112) {
    enter(c, 0x1A9CF8);
    u32 node = arg(c, 0);
    if (call<u32>(c, addr_of::_rpPS2AllMatPipelineNodeInit, addr_of::_rpPS2AllMatSetupFromInitData, node) == 0)
        return ret(c, 0u);
    u32 d = RxPipelineNode::privateData.get(c, node);
    for (u32 i = 0; i < 5; i++) st<u32>(c, d + 4 * i, 0);
    PS2AllMatNodeData::vifOffset.set(c, d, 0x114);
    PS2AllMatNodeData::vu1CodeArray.set(c, d, ps2allDefaultVU1CodeArray);
    PS2AllMatNodeData::vu1CodeArrayLength.set(c, d, PS2ALL_DEFAULT_VU1_CODE_LENGTH);
    PS2AllMatNodeData::initStamp.set(c, d, PS2ALLMAT_INIT_STAMP);
    ret(c, 1u);
}

GAME_FUNC(_rpPS2AllMatNodeBody, 0x1A9D68, 8) {
    enter(c, 0x1A9D68);
    ret(c, 0u);
}

// Copies the declarations from the init data into the node data, checks each cluster's attribute
// bits and hands over to the layout code, whose result it returns. On failure the node data may be
// partly filled.
GAME_FUNC(_rpPS2AllMatSetupFromInitData, 0x1A9148, 1128) {
    enter(c, addr_of::_rpPS2AllMatSetupFromInitData);
    u32 node = arg(c, 0);
    u32 D = RxPipelineNode::privateData.get(c, node);
    u32 I = call<u32>(c, addr_of::_rpPS2AllMatSetupFromInitData, addr_of::RxPipelineNodeGetInitData, node);
    if (I == 0) return ret(c, 0u);
    // The stride is kept in eight bits, so 256 becomes 0 and is refused.
    u8 stride = (u8)PS2AllMatInitData::vertexStrideQW.get(c, I);
    PS2AllMatNodeData::vertexStrideQW.set(c, D, stride);
    if (stride == 0) return ret(c, 0u);
    PS2AllMatBufferLayout::bufferSizeQW.set(c, D + PS2AllMatNodeData::stripLayout,
                                            PS2AllMatInitData::stripBufferSizeQW.get(c, I));
    PS2AllMatBufferLayout::bufferSizeQW.set(c, D + PS2AllMatNodeData::listLayout,
                                            PS2AllMatInitData::listBufferSizeQW.get(c, I));
    u32 mask = PS2AllMatInitData::primTypeMask.get(c, I);
    // A node whose buffer sizes were never set has mask 0 and is treated as a triangle node, mask
    // 3.
    PS2AllMatNodeData::primTypeMask.set(c, D, mask ? mask : 3);
    PS2AllMatNodeData::numFilledClusters.set(c, D, 0);
    u32 declared = 0;
    for (u32 i = 0; i < 10; i++) {
        u32 def = PS2AllMatInitData::clusterDefs.get(c, I, i);
        u32 slot = D + 0x20 + 8 * i;
        if (def == 0) {
            // Clearing the attributes is what marks a slot as unused for the layout code.
            st<u32>(c, slot, 0);
            continue;
        }
        u32 a = ld<u32>(c, def + 8);
        declared++;
        if (a & 0x1) {
            st<u32>(c, slot, a);
            st<u32>(c, slot + 4, ps2all_words_per_vertex(a));
            // Bits 0x1 and 0x10 exclude each other, and a definition with neither fails below.
            if (a & 0x10) return ret(c, 0u);
            // A cluster with a bit of 0x6 is counted as filled, which later reserves two quadwords
            // at the head of the batch, and it may not also have 0x2000. Without those bits, a 0x1
            // cluster is allowed only in slots 0 to 5 and without 0x8.
            if (a & 0x6) {
                if (a & 0x2000) return ret(c, 0u);
                u8 f = PS2AllMatNodeData::numFilledClusters.get(c, D);
                PS2AllMatNodeData::filledClusterWords.set(c, D, f, 0);
                PS2AllMatNodeData::numFilledClusters.set(c, D, f + 1);
            } else if (i >= 6 || (a & 0x8)) {
                return ret(c, 0u);
            }
        } else if (a & 0x10) {
            st<u32>(c, slot, a);
            st<u32>(c, slot + 4, ps2all_words_per_vertex(a));
        } else {
            // The slot's short name goes with the failure (a diagnostic
            // the release build does not print).
            return ret(c, 0u);
        }
    }
    if (declared == 0) return ret(c, 0u);
    ret(c, call<u32>(c, addr_of::_rpPS2AllMatSetupFromInitData, addr_of::_rwPS2AllVellansConstructionTimeCode, D));
}
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 298)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 2a8)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 2b8)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 2d4)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 2e4)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 300)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 324)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 334)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 344)
PS2ALLMAT_LABEL(_rpPS2AllMatSetupFromInitData, 354)

GAME_FUNC(_rwPS2AllVellansConstructionTimeCode, 0x1A27E8, 1992) {
    // Works out how many vertices fit in a VU1 buffer and where each cluster's data falls in a
    // batch, for the list and strip layouts, with and without morphing. It returns 0 if the stride
    // does not match the clusters or a buffer cannot hold the smallest batch.
    enter(c, addr_of::_rwPS2AllVellansConstructionTimeCode);
    u32 D = arg(c, 0);
    u32 M = PS2AllMatNodeData::primTypeMask.get(c, D);
    u32 strip = D + PS2AllMatNodeData::stripLayout, list = D + PS2AllMatNodeData::listLayout;
    u8 sg, so, lg, lo;
    // Strip batches repeat the vertices that join them: two for triangle strips, one for
    // polylines, none for points. A triangle list goes in steps of 12, which keeps both whole
    // triangles and groups of four vertices.
    if ((M & 1) || (M & 0xFF) == 0) { sg = 4; so = 2; lg = 12; lo = 0; }
    else if (M & 0xC) { sg = 4; so = 1; lg = 4; lo = 0; }
    else { sg = 4; so = 0; lg = 4; lo = 0; }
    PS2AllMatBufferLayout::batchGranularity.set(c, strip, sg);
    PS2AllMatBufferLayout::batchOverlap.set(c, strip, so);
    PS2AllMatBufferLayout::batchGranularity.set(c, list, lg);
    PS2AllMatBufferLayout::batchOverlap.set(c, list, lo);
    // Slots 10 and 11 are not declared by the user. They are extra batched clusters that only the
    // morph pass below reaches.
    st<u32>(c, D + 0x20 + 8 * 10, 0x68002001u);
    st<u32>(c, D + 0x20 + 8 * 11, 0x6E002001u);
    u32 C = 0;
    u8 no_open = 1;
    for (u32 k = 0; k < 10; k++) {
        u32 a = PS2AllMatNodeData::slot_attr(c, D, k);
        if (a & 0x11) C++;
        if ((a & 0x1) && !(a & 0x2000)) no_open = 0;
    }
    PS2AllMatNodeData::noOpenClusters.set(c, D, no_open);
    u32 S = PS2AllMatNodeData::vertexStrideQW.get(c, D);
    // Each used cluster takes one quadword of every vertex, so the count must equal the stride.
    // The default stride of 4 therefore needs exactly four clusters.
    if (C != S) return ret(c, 0u);
    u32 F = PS2AllMatNodeData::numFilledClusters.get(c, D);
    for (u32 L : {list, strip}) {
        u32 size = PS2AllMatBufferLayout::bufferSizeQW.get(c, L);
        s32 g = PS2AllMatBufferLayout::batchGranularity.get(c, L), o = PS2AllMatBufferLayout::batchOverlap.get(c, L);
        u32 bs, bpb, bsm, bpbm;
        if (!no_open) {
            u32 N = size / S;
            // Fits whole granules after setting the overlap aside, then adds it back. The default
            // strip buffer gives N = 276 / 4 = 69, (69 - 2) / 4 = 16, and a batch of 16 * 4 + 2 =
            // 66 vertices.
            s32 b = add32(mul32(g, div_q(c, sub32((s32)N, o), g)), o);
            if (g + o > b) return ret(c, 0u);
            bs = (u32)b;
            bpb = 1;
            // Morphing adds slots 10 and 11, so a vertex takes two more quadwords: 276 / 6 = 46.
            u32 N2 = size / (S + 2);
            bsm = (u32)add32(mul32(g, div_q(c, sub32((s32)N2, o), g)), o);
            bpbm = 1;
        } else {
            bs = (u32)g * ((size / S) / (u32)g);
            if (bs < (u32)g) return ret(c, 0u);
            // Divides 0xFFFF, the largest quadword count of a DMA tag, by a batch's size with the
            // widest clusters, slots 1, 3, 4 and 5, plus 5. For 68 vertices that is 17 + 136 + 13
            // + 5 = 171, so 383 batches fit. The morph form below adds slots 10 and 11.
            bpb = 0xFFFF / (((bs + 3) >> 2) + 2 * bs + ((3 * bs + 15) >> 4) + 5);
            bsm = (u32)g * ((size / (S + 2)) / (u32)g);
            bpbm = 0xFFFF / (((3 * bsm + 3) >> 2) + ((bsm + 3) >> 2) + 2 * bsm + 2 * ((3 * bsm + 15) >> 4) + 7);
        }
        PS2AllMatBufferLayout::batchSize.set(c, L, bs);
        PS2AllMatBufferLayout::batchesPerBlock.set(c, L, bpb);
        PS2AllMatBufferLayout::batchSizeMorph.set(c, L, bsm);
        PS2AllMatBufferLayout::batchesPerBlockMorph.set(c, L, bpbm);
        for (int morph = 0; morph < 2; morph++) {
            u32 n = morph ? bsm : bs, last = morph ? 12 : 10;
            auto attr = [&](u32 k) { return PS2AllMatNodeData::slot_attr(c, D, k); };
            // P is the length of a whole batch in quadwords: a batched cluster costs its data plus
            // one, an open one costs 2, and slots with only 0x10 cost nothing.
            u32 P = no_open ? 1 : 2;
            for (u32 k = 0; k < last; k++) {
                u32 a = attr(k);
                if (!(a & 0x1)) continue;
                P += (a & 0x2000) ? batched_qw(k, n) + 1 : 2;
            }
            u32 O = 2 * F + 1, Z = 0, R = 0;
            for (u32 k = 0; k < last; k++) {
                u32 a = attr(k);
                if (!(a & 0x11)) continue;
                u32 r = L + PS2AllMatBufferLayout::clusterLayout + PS2ALL_LAYOUT_SIZE * k;
                u32 count = 0, off = 0;
                s16 step = 0;
                if ((a & 0x1) && (a & 0x2000)) {
                    // Steps over the previous cluster's data and one quadword ahead of this one.
                    // With slots 0, 2, 4 and 5 batched, none filled and 68 vertices, the offsets
                    // are 2, 54, 89 and 107. The last holds 13 quadwords and so ends at 120, which
                    // equals P.
                    O = O + Z + 1;
                    count = n;
                    off = O;
                    step = (s16)P;
                    Z = batched_qw(k, n);
                }
                if (morph) {
                    PS2AllClusterLayout::batchCountMorph.set(c, r, count);
                    PS2AllClusterLayout::offsetQWMorph.set(c, r, off);
                    PS2AllClusterLayout::stepQWMorph.set(c, r, step);
                } else {
                    PS2AllClusterLayout::batchCount.set(c, r, count);
                    PS2AllClusterLayout::offsetQW.set(c, r, off);
                    PS2AllClusterLayout::stepQW.set(c, r, step);
                }
                PS2AllClusterLayout::lastBackoffQW.set(c, r, 0);
                // Used slots are numbered in order without gaps, 0 to S - 1. Both passes give the
                // first ten slots the same numbers, and slots 10 and 11 follow as S and S + 1.
                PS2AllClusterLayout::vuAddr.set(c, r, (u8)R);
                R++;
            }
        }
    }
    ret(c, 1u);
}
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3a4)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3bc)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3c4)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3d8)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3e0)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 3f0)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 4bc)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 4c8)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 4d8)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 4e0)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 4ec)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 5c4)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 5dc)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 5e4)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 5f8)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 600)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 610)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 628)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 640)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 6f4)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 6fc)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 704)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 710)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 724)
PS2ALLMAT_LABEL(_rwPS2AllVellansConstructionTimeCode, 794)
