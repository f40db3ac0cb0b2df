// The embedded packet and its clusters: creating and destroying the packet
// of the running pipeline, handing it on from node to node (dropping the
// clusters that do not go on along the output taken) or to another
// pipeline, the cluster data operations over the global heap or external
// memory, and the small node services that read the slot tables.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using P = RxPacket;
using K = RxCluster;

// The node's three table pointers into the packet header, each read and
// stored in turn through the packet's view pk and one view of the node.
[[gnu::always_inline]] inline void load_tables(EeCtx* c, const RxHost& pk, u32 node) {
    using N = RxPipelineNode;
    const RxHost nd = rx_host(c, node, RX_NODE_SIZE);
    // The packet only borrows these tables from the node, so they must be loaded again whenever it
    // reaches another node.
    pk.set(P::inputToClusterSlot, nd.get(N::inputToClusterSlot));
    pk.set(P::slotClusterRefs, nd.get(N::slotClusterRefs));
    pk.set(P::slotsContinue, nd.get(N::slotsContinue));
}
[[gnu::always_inline]] inline void load_tables(EeCtx* c, u32 packet, u32 node) {
    load_tables(c, rx_host(c, packet, RX_PACKET_HEADER), node);
}

// Frees the held data unless it is external or the new block itself.
void drop_old_data(EeCtx* c, u32 from, u32 k, u32 keep) {
    u32 data = K::data.get(c, k);
    // Setting the block a cluster already holds must not free it, hence the comparison with keep.
    if (data != 0 && (K::flags.get(c, k) & rxCLFLAGS_EXTERNAL) == 0 && data != keep) {
        call(c, from, RxHeapFree, rxGlobalHeap.get(c), data);
        K::data.set(c, k, 0);
    }
}

// Replaces the cluster's data with a new heap block of count * stride bytes. The old contents are
// not carried over and numUsed restarts at 0. A result of 0 means that no block was obtained and
// data is null.
u32 initialize_data(EeCtx* c, u32 from, u32 k, u32 count, u16 stride) {
    u32 data = K::data.get(c, k);
    if (data != 0 && (K::flags.get(c, k) & rxCLFLAGS_EXTERNAL) == 0) call(c, from, RxHeapFree, rxGlobalHeap.get(c), data);
    u32 block = call<u32>(c, from, RxHeapAlloc, rxGlobalHeap.get(c), count * stride);
    K::numAlloced.set(c, k, count);
    K::stride.set(c, k, stride);
    K::flags.set(c, k, K::flags.get(c, k) | rxCLFLAGS_CLUSTERVALID);
    K::currentData.set(c, k, block);
    K::data.set(c, k, block);
    K::numUsed.set(c, k, 0);
    return block ? k : 0;
}

// Shared body of the two set calls, reading their guest arguments directly. The count becomes both
// capacity and used count, so the supplied elements are all taken as filled.
void set_data(EeCtx* c, u32 from, u16 flag) {
    u32 k = arg(c, 0), data = arg(c, 1);
    u16 stride = arg<u16>(c, 2);
    u32 count = arg(c, 3);
    drop_old_data(c, from, k, data);
    K::currentData.set(c, k, data);
    K::data.set(c, k, data);
    K::stride.set(c, k, stride);
    K::numAlloced.set(c, k, count);
    K::numUsed.set(c, k, count);
    K::flags.set(c, k, K::flags.get(c, k) | flag);
    ret(c, k);
}

}  // namespace

// Empties a slot, freeing its data unless external. Clearing clusterRef is what marks the slot as
// unused: the hand-on functions skip such a slot, and RxClusterLockWrite claims it anew.
void rx_release_cluster(EeCtx* c, u32 from, u32 k) {
    u32 data = K::data.get(c, k);
    if (data != 0 && (K::flags.get(c, k) & rxCLFLAGS_EXTERNAL) == 0) call(c, from, RxHeapFree, rxGlobalHeap.get(c), data);
    st<u32>(c, k, 0);
    K::data.set(c, k, 0);
    K::numAlloced.set(c, k, 0);
    K::numUsed.set(c, k, 0);
    K::clusterRef.set(c, k, 0);
}

// Nothing is allocated: the packet is part of the running pipeline, so a second call returns the
// same one with its tables loaded for the given node.
GAME_FUNC(RxPacketCreate, 0x1E33A0, SIZE_UNKNOWN) {
    enter(c, 0x1E33A0);
    u32 node = arg(c, 0);
    u32 pipe = RxExecution::pipeline.get(c, rxExecution);
    const RxHost pp = rx_host(c, pipe, RX_PIPELINE_SIZE);
    u32 packet = pp.get(RxPipeline::embeddedPacket);
    // A state of 2 or more means a packet is in use; both hand-on functions test for less than 2
    // before touching it.
    pp.set(RxPipeline::embeddedPacketState, 2u);
    load_tables(c, packet, node);
    ret(c, packet);
}

GAME_FUNC(_rxPacketDestroy, 0x1E2790, SIZE_UNKNOWN) { rx_packet_destroy_body(c, arg(c, 0)); }

// Returns the node at the other end of the output, or 0 if the output is unconnected, in which
// case the packet keeps its clusters and tables. Without a packet in use, only the destination is
// looked up.
GAME_FUNC(_rxEmbeddedPacketBetweenNodes, 0x1E24E8, SIZE_UNKNOWN) {
    enter(c, 0x1E24E8);
    u32 pipe = arg(c, 0), from = arg(c, 1), out = arg(c, 2);
    u32 index = ld<u32>(c, rx_host(c, from, RX_NODE_SIZE).get(RxPipelineNode::outputs) + 4 * out);
    if (index == RX_NO_OUTPUT) return ret(c, 0);
    RxHost pp = rx_host(c, pipe, RX_PIPELINE_SIZE);
    u32 dest = pp.get(RxPipeline::nodes) + RX_NODE_SIZE * index;
    if (pp.get(RxPipeline::embeddedPacketState) < 2) return ret(c, dest);
    u32 packet = pp.get(RxPipeline::embeddedPacket);
    u32 bit = 1u << (out & 31);
    RxHost pk = rx_host(c, packet, RX_PACKET_HEADER);
    u32 masks = pk.get(P::slotsContinue);
    // Word 0 of the table covers the whole output: if its bit is set, the slot scan is skipped.
    // Slot s has its mask in word s + 1. For output 1 the bit is 2, so with words 0, 3, 1 slot 0
    // goes on and slot 1 is released.
    if ((ld<u32>(c, masks) & bit) == 0) {
        for (u32 s = P::numClusters.get(c, packet); s-- > 0;) {
            u32 k = rx_cluster_at(packet, s);
            if ((ld<u32>(c, masks + 4 * (s + 1)) & bit) == 0 && K::clusterRef.get(c, k) != 0)
                rx_release_cluster(c, addr_of::_rxEmbeddedPacketBetweenNodes, k);
            preempt(c);
        }
        // Both views taken again after the frees and preemption points.
        pk = rx_host(c, packet, RX_PACKET_HEADER);
        pp = rx_host(c, pipe, RX_PIPELINE_SIZE);
    }
    // The masks used above belong to the node being left, so the destination's tables may be
    // loaded only after the drops.
    load_tables(c, pk, dest);
    pp.set(RxPipeline::embeddedPacketState, 3u);
    ret(c, dest);
}

// Moves the clusters that the destination pipeline requires into its own packet, then destroys the
// source packet with whatever was not taken. If the source has no packet in use, the destination
// is left as it is.
GAME_FUNC(_rxEmbeddedPacketBetweenPipelines, 0x1E2340, SIZE_UNKNOWN) {
    enter(c, 0x1E2340);
    u32 src = arg(c, 0), dst = arg(c, 1);
    if (RxPipeline::embeddedPacketState.get(c, src) < 2) return;
    u32 sp = RxPipeline::embeddedPacket.get(c, src), dp = RxPipeline::embeddedPacket.get(c, dst);
    u32 node0 = RxPipeline::nodes.get(c, dst);
    u32 nreq = RxPipeline::numInputRequirements.get(c, dst), reqs = RxPipeline::inputRequirements.get(c, dst);
    u32 ns = P::numClusters.get(c, sp);
    for (u32 i = 0; i < nreq; i++) {
        u32 req = reqs + 12 * i;
        u32 def = RxPipelineRequiresCluster::clusterDef.get(c, req);
        for (u32 s = 0; s < ns; s++) {
            u32 k = rx_cluster_at(sp, s);
            u32 ref = K::clusterRef.get(c, k);
            // Slot numbers differ between pipelines, so clusters are matched by definition. One
            // found in source slot 4 whose requirement names slot 1 is copied from 4 to 1.
            if (ref == 0 || RxPipelineCluster::clusterRef.get(c, ref) != def) continue;
            if (K::data.get(c, k) != 0) {
                u32 slot = RxPipelineRequiresCluster::slotIndex.get(c, req);
                u32 to = rx_cluster_at(dp, slot);
                call(c, addr_of::_rxEmbeddedPacketBetweenPipelines, libc::memcpy, to, k, RX_CLUSTER_SIZE);
                // The copied record now owns the data. Without this the block would still hang on
                // the source cluster when its packet is destroyed below, and could be freed while
                // the destination uses it.
                K::data.set(c, k, 0);
                // The copied reference belongs to the source pipeline; it is replaced by the one
                // the destination's first node has for this slot.
                K::clusterRef.set(c, to, ld<u32>(c, RxPipelineNode::slotClusterRefs.get(c, node0) + 4 * slot));
            }
            break;
        }
        preempt(c);
    }
    // This must follow the loop, which still reads the source clusters.
    call(c, addr_of::_rxEmbeddedPacketBetweenPipelines, _rxPacketDestroy, sp);
    load_tables(c, dp, node0);
    RxPipeline::embeddedPacketState.set(c, dst, 3);
}

// Turns a node's cluster index into a packet slot and returns that cluster ready for writing, or 0
// if the index has no slot or a needed copy cannot be allocated.
GAME_FUNC(RxClusterLockWrite, 0x1E2F50, SIZE_UNKNOWN) {
    enter(c, 0x1E2F50);
    u32 packet = arg(c, 0), index = arg(c, 1);
    u32 slot = ld<u32>(c, P::inputToClusterSlot.get(c, packet) + 4 * index);
    if (slot == RX_NO_OUTPUT) return ret(c, 0);
    u32 k = rx_cluster_at(packet, slot);
    // An empty slot is claimed on first use, taking its reference from the current node's table
    // and its attributes from the pipeline cluster.
    if (K::clusterRef.get(c, k) == 0) {
        u32 ref = ld<u32>(c, P::slotClusterRefs.get(c, packet) + 4 * slot);
        K::clusterRef.set(c, k, ref);
        K::attributes.set(c, k, RxPipelineCluster::creationAttributes.get(c, ref));
    }
    u16 flags = K::flags.get(c, k);
    K::flags.set(c, k, flags | rxCLFLAGS_MODIFIED);
    // A copy is made only when the external bit is set without the modifiable one. External data
    // with both bits is written in place.
    if ((flags & (rxCLFLAGS_EXTERNAL | rxCLFLAGS_EXTERNALMODIFIABLE)) == rxCLFLAGS_EXTERNAL) {
        // External data that may be copied: a heap copy of the used elements.
        u32 old = K::data.get(c, k), alloced = K::numAlloced.get(c, k), used = K::numUsed.get(c, k);
        u16 stride = K::stride.get(c, k);
        // The pointer is cleared so that initialize_data has nothing to free, and the external bit
        // so that the new block counts as heap data and is freed later. If no block is obtained,
        // both are put back.
        K::data.set(c, k, 0);
        K::flags.set(c, k, K::flags.get(c, k) & ~rxCLFLAGS_EXTERNAL);
        if (initialize_data(c, addr_of::RxClusterLockWrite, k, alloced, stride) == 0) {
            K::flags.set(c, k, K::flags.get(c, k) | rxCLFLAGS_EXTERNAL);
            K::data.set(c, k, old);
            return ret(c, 0);
        }
        // initialize_data reset the used count. With 100 elements allocated, 40 used and a stride
        // of 12, the block has 1200 bytes and 480 are copied.
        K::numUsed.set(c, k, used);
        call(c, addr_of::RxClusterLockWrite, libc::memcpy, K::data.get(c, k), old, used * stride);
    }
    // Each lock moves the cursor back to the first element.
    K::currentData.set(c, k, K::data.get(c, k));
    ret(c, k);
}

// The external bit keeps the code here from freeing the block, so the caller still owns it and
// must keep it alive while the cluster refers to it.
GAME_FUNC(RxClusterSetExternalData, 0x1E33E8, SIZE_UNKNOWN) {
    enter(c, 0x1E33E8);
    set_data(c, addr_of::RxClusterSetExternalData, rxCLFLAGS_CLUSTERVALID | rxCLFLAGS_EXTERNAL);
}

// Without the external bit the cluster owns the block and later frees it to the global heap, so it
// must have been allocated there.
GAME_FUNC(RxClusterSetData, 0x1E3480, SIZE_UNKNOWN) {
    enter(c, 0x1E3480);
    set_data(c, addr_of::RxClusterSetData, rxCLFLAGS_CLUSTERVALID);
}

GAME_FUNC(RxClusterInitializeData, 0x1E3518, SIZE_UNKNOWN) {
    enter(c, 0x1E3518);
    u32 k = arg(c, 0), count = arg(c, 1);
    u16 stride = arg<u16>(c, 2);
    ret(c, initialize_data(c, addr_of::RxClusterInitializeData, k, count, stride));
}

// Keeps the contents, unlike RxClusterInitializeData, and relies on the stride already set. The
// block must belong to the global heap, and it may move, so saved element pointers are stale
// afterwards.
GAME_FUNC(RxClusterResizeData, 0x1E35B0, SIZE_UNKNOWN) {
    enter(c, 0x1E35B0);
    u32 k = arg(c, 0), count = arg(c, 1);
    u32 block = call<u32>(c, addr_of::RxClusterResizeData, RxHeapRealloc, rxGlobalHeap.get(c), K::data.get(c, k),
                          count * K::stride.get(c, k));
    K::currentData.set(c, k, block);
    K::data.set(c, k, block);
    K::flags.set(c, k, K::flags.get(c, k) | rxCLFLAGS_CLUSTERVALID);
    // Shrinking cuts the used count, so 50 used elements resized to 30 become 30; growing leaves
    // it alone.
    if (K::numUsed.get(c, k) > count) K::numUsed.set(c, k, count);
    K::numAlloced.set(c, k, count);
    ret(c, k);
}

// Clears all flags but, unlike rx_release_cluster, leaves clusterRef, so the slot stays claimed by
// a cluster without data.
GAME_FUNC(RxClusterDestroyData, 0x1E3628, SIZE_UNKNOWN) {
    enter(c, 0x1E3628);
    u32 k = arg(c, 0);
    u32 data = K::data.get(c, k);
    if (data != 0 && (K::flags.get(c, k) & rxCLFLAGS_EXTERNAL) == 0)
        call(c, addr_of::RxClusterDestroyData, RxHeapFree, rxGlobalHeap.get(c), data);
    K::flags.set(c, k, 0);
    K::data.set(c, k, 0);
    K::numAlloced.set(c, k, 0);
    K::numUsed.set(c, k, 0);
    ret(c, 0);
}

// Existing data is not rearranged and numAlloced is not recomputed; the new stride counts from the
// next resize or copy.
GAME_FUNC(RxClusterSetStride, 0x1E33D8, SIZE_UNKNOWN) {
    enter(c, 0x1E33D8);
    u32 k = arg(c, 0);
    K::stride.set(c, k, arg<u16>(c, 1));
    ret(c, k);
}

// RxClusterLockWrite holds nothing that needs undoing, so unlocking has no work to do.
GAME_FUNC(RxClusterUnlock, 0x1E3678, SIZE_UNKNOWN) { enter(c, 0x1E3678); }

// A null cluster gives all ones, because 0 can be a real attribute value.
GAME_FUNC(RxClusterGetAttributes, 0x1E3848, SIZE_UNKNOWN) {
    enter(c, 0x1E3848);
    u32 k = arg(c, 0);
    ret(c, k ? K::attributes.get(c, k) : 0xFFFFFFFFu);
}

GAME_FUNC(RxClusterSetAttributes, 0x1E3860, SIZE_UNKNOWN) {
    enter(c, 0x1E3860);
    u32 k = arg(c, 0);
    if (k) K::attributes.set(c, k, arg(c, 1));
    ret(c, k);
}

GAME_FUNC(RxPipelineClusterGetCreationAttributes, 0x1E3818, SIZE_UNKNOWN) {
    enter(c, 0x1E3818);
    u32 p = arg(c, 0);
    ret(c, p ? RxPipelineCluster::creationAttributes.get(c, p) : 0xFFFFFFFFu);
}

// Affects only slots claimed afterwards, since RxClusterLockWrite copies the value once, when it
// claims an empty slot.
GAME_FUNC(RxPipelineClusterSetCreationAttributes, 0x1E3830, SIZE_UNKNOWN) {
    enter(c, 0x1E3830);
    u32 p = arg(c, 0);
    if (p) RxPipelineCluster::creationAttributes.set(c, p, arg(c, 1));
    ret(c, p);
}

// Follows the same two tables as the packet, but read from the node, so no packet is needed. If
// entry 2 of inputToClusterSlot holds 5, the result is entry 5 of slotClusterRefs. An index past
// the definition's count or without a slot gives 0.
GAME_FUNC(RxPipelineNodeGetPipelineCluster, 0x1E37C8, SIZE_UNKNOWN) {
    enter(c, 0x1E37C8);
    u32 node = arg(c, 0), index = arg(c, 1);
    if (node == 0) return ret(c, 0);
    u32 def = RxPipelineNode::nodeDef.get(c, node);
    if (index >= RxNodeDefinition::numClustersOfInterest.get(c, def)) return ret(c, 0);
    u32 slot = ld<u32>(c, RxPipelineNode::inputToClusterSlot.get(c, node) + 4 * index);
    if (slot == RX_NO_OUTPUT) return ret(c, 0);
    ret(c, ld<u32>(c, RxPipelineNode::slotClusterRefs.get(c, node) + 4 * slot));
}

// Returns -1 for a null node, 0 if the definition has no handler, and otherwise the handler's own
// result. A handler that returns 0 therefore looks the same as none.
GAME_FUNC(RxPipelineNodeSendConfigMsg, 0x1E3680, SIZE_UNKNOWN) {
    enter(c, 0x1E3680);
    u32 node = arg(c, 0), msg = arg(c, 1), i = arg(c, 2), p = arg(c, 3);
    if (node == 0) return ret(c, -1);
    u32 handler = RxNodeDefinition::configMsgHandler.get(c, RxPipelineNode::nodeDef.get(c, node));
    if (handler == 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::RxPipelineNodeSendConfigMsg, handler, node, msg, i, p));
}

GAME_FUNC(RxPipelineNodeForAllConnectedOutputs, 0x1E36C0, SIZE_UNKNOWN) {
    enter(c, 0x1E36C0);
    u32 node = arg(c, 0), pipe = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    if (node == 0 || pipe == 0 || cb == 0) return ret(c, 0);
    u32 nodes = RxPipeline::nodes.get(c, pipe), n = RxPipeline::numNodes.get(c, pipe);
    // The node must lie within this pipeline's array, since its outputs are indexes into that
    // array.
    if (node < nodes || node >= nodes + RX_NODE_SIZE * n) return ret(c, 0);
    for (u32 k = 0; k < RxPipelineNode::numOutputs.get(c, node); k++) {
        u32 to = ld<u32>(c, RxPipelineNode::outputs.get(c, node) + 4 * k);
        // An unconnected output holds no valid node index and is passed over without ending the
        // walk.
        if (to >= n) continue;
        // A callback result of 0 stops the walk, yet the node is still returned, so the caller
        // cannot tell an early stop from a full pass.
        if (call<u32>(c, addr_of::RxPipelineNodeForAllConnectedOutputs, cb, node, nodes + RX_NODE_SIZE * to, data) == 0)
            break;
        preempt(c);
    }
    ret(c, node);
}
