// Private copies of node definitions, in one block: the basis of adding
// or swapping a node's clusters of interest; and debug nodes spliced into
// a compiled pipeline that see every cluster flowing past their place.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using N = RxPipelineNode;
using D = RxNodeDefinition;

// Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8. Strings share a block with word
// tables, and this keeps whatever follows a string word-aligned.
u32 r4(u32 x) { return (x + 3) & ~3u; }
u32 node_at(EeCtx* c, u32 pipe, u32 i) { return RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * i; }
u32 slen(EeCtx* c, u32 from, u32 s) { return call<u32>(c, from, libc::strlen, s); }

// Compares definition addresses, not names. The callers use it to refuse a cluster the node
// already lists, so a clone never gains a second entry for it.
bool holds_cluster(EeCtx* c, u32 def, u32 cluster) {
    for (u32 i = 0, n = D::numClustersOfInterest.get(c, def); i < n; i++)
        if (RxClusterRef::clusterDef.get(c, D::clustersOfInterest.get(c, def) + RX_REF_SIZE * i) == cluster) return true;
    return false;
}

// Builds a copy of the node's definition in a single allocation and points the node at it. A
// nonzero cluster is appended as one more cluster of interest; zero gives a copy of the same
// length. On a failed allocation it returns 0 and the node keeps its old definition.
u32 definition_clone(EeCtx* c, u32 from, u32 node, u32 cluster) {
    u32 old = N::nodeDef.get(c, node);
    u32 old_n = D::numClustersOfInterest.get(c, old), n = old_n + (cluster ? 1 : 0);
    u32 o = D::numOutputs.get(c, old);
    // The sum must match the advances of p below term by term, or the copy overruns its block.
    // With name "ab", n = 3 and one output named "out", it is the header plus 4 + 36 + 12 + 12,
    // then 4 + 12 for the output: 80 bytes past the header.
    u32 size = RX_NODE_DEF_SIZE + r4(slen(c, from, D::name.get(c, old)) + 1) + 12 * n + 4 * n + 12 * o;
    for (u32 k = 0; k < o; k++)
        size += r4(slen(c, from, RxOutputDesc::name.get(c, D::outputs.get(c, old) + RX_REF_SIZE * k)) + 1) + 4 * n;
    u32 def = rx_alloc(c, from, size, RX_HINT_PIPE);
    if (def == 0) {
        rx_error(c, from, 0x80000013u, size);
        return 0;
    }
    u32 p = def + RX_NODE_DEF_SIZE;
    D::name.set(c, def, p);
    call(c, from, libc::strcpy, p, D::name.get(c, old));
    p += r4(slen(c, from, D::name.get(c, old)) + 1);
    // This raw word copy has to come before the setters below, so that a count or table pointer
    // lying in the copied range ends up with the clone's own value.
    for (u32 off = 4; off < 32; off += 4) st<u32>(c, def + off, ld<u32>(c, old + off));
    D::numClustersOfInterest.set(c, def, n);
    D::clustersOfInterest.set(c, def, p);
    // Three words per reference. Only the references are duplicated; the cluster definitions they
    // point to stay shared with the old definition.
    for (u32 i = 0; i < 3 * old_n; i++) st<u32>(c, p + 4 * i, ld<u32>(c, D::clustersOfInterest.get(c, old) + 4 * i));
    if (cluster) {
        // The new reference goes last, which keeps the existing indexes valid; request_cluster
        // relies on finding it at n - 1.
        u32 rec = p + RX_REF_SIZE * (n - 1);
        st<u32>(c, rec, cluster), st<u32>(c, rec + 4, 0), st<u32>(c, rec + 8, 0);
    }
    p += 12 * n;
    D::inputRequirements.set(c, def, p);
    // Only old_n entries exist in the source table, so the added cluster's entry is written
    // separately.
    call(c, from, libc::memcpy, p, D::inputRequirements.get(c, old), 4 * old_n);
    if (cluster) st<u32>(c, p + 4 * (n - 1), 0);
    p += 4 * n;
    D::numOutputs.set(c, def, o);
    u32 descs = p;
    D::outputs.set(c, def, descs);
    p += 12 * o;
    for (u32 k = 0; k < o; k++) {
        u32 os = D::outputs.get(c, old) + RX_REF_SIZE * k, nd_ = descs + RX_REF_SIZE * k;
        u32 name = RxOutputDesc::name.get(c, os);
        RxOutputDesc::name.set(c, nd_, p);
        call(c, from, libc::strcpy, p, name);
        p += r4(slen(c, from, name) + 1);
        RxOutputDesc::outputClusters.set(c, nd_, p);
        call(c, from, libc::memcpy, p, RxOutputDesc::outputClusters.get(c, os), 4 * old_n);
        // Until now the added cluster fell under this output's value for unlisted clusters. Its
        // own entry starts with that same value, so listing it does not change how the output
        // treats it.
        if (cluster) st<u32>(c, p + 4 * (n - 1), RxOutputDesc::allOtherClusters.get(c, os));
        p += 4 * n;
        RxOutputDesc::allOtherClusters.set(c, nd_, RxOutputDesc::allOtherClusters.get(c, os));
    }
    D::pipelineNodePrivateDataSize.set(c, def, D::pipelineNodePrivateDataSize.get(c, old));
    // These two values mark the clone as private and unused by others. The test below looks for
    // the same pair on the old definition, so cloning a node twice frees the first clone.
    D::editable.set(c, def, 1);
    D::InputPipesCnt.set(c, def, 0);
    // A private copy that nothing else uses does not outlive its
    // replacement.
    if (D::InputPipesCnt.get(c, old) == 0 && D::editable.get(c, old) != 0) rx_free(c, from, old);
    // The old definition may be gone by now, so callers must read nodeDef again instead of using
    // an address saved before the call.
    N::nodeDef.set(c, node, def);
    return def;
}

// The tests run left to right, so a zero pipe or node is turned away before its fields are read.
bool locked_node(EeCtx* c, u32 pipe, u32 node) {
    return pipe != 0 && RxPipeline::locked.get(c, pipe) != 0 && node != 0 && N::nodeDef.get(c, node) != 0;
}

// Returns false for an unlocked pipeline, a zero cluster, a cluster already listed or a failed
// clone; in each case the node's definition is unchanged.
bool request_cluster(EeCtx* c, u32 from, u32 pipe, u32 node, u32 cluster) {
    if (!locked_node(c, pipe, node) || cluster == 0) return false;
    if (holds_cluster(c, N::nodeDef.get(c, node), cluster)) return false;
    u32 def = definition_clone(c, from, node, cluster);
    if (def == 0) return false;
    // definition_clone left 0 in the last requirement entry, which belongs to the cluster just
    // appended; it is raised to 2 here.
    st<u32>(c, D::inputRequirements.get(c, def) + 4 * (D::numClustersOfInterest.get(c, def) - 1), 2);
    return true;
}

}  // namespace

GAME_FUNC(_rxNodeDefinitionClone, 0x1E4000, SIZE_UNKNOWN) {
    enter(c, 0x1E4000);
    ret(c, definition_clone(c, addr_of::_rxNodeDefinitionClone, arg(c, 0), arg(c, 1)));
}

// Unlike the request and replace calls, this one does not need a locked pipeline, and it accepts
// cluster 0 for a plain copy. It returns the new definition, not the pipeline.
GAME_FUNC(RxPipelineNodeCloneDefinition, 0x1E69B8, SIZE_UNKNOWN) {
    enter(c, 0x1E69B8);
    u32 node = arg(c, 0), cluster = arg(c, 1);
    if (node == 0 || N::nodeDef.get(c, node) == 0) return ret(c, 0);
    if (cluster != 0 && holds_cluster(c, N::nodeDef.get(c, node), cluster)) return ret(c, 0);
    ret(c, definition_clone(c, addr_of::RxPipelineNodeCloneDefinition, node, cluster));
}

GAME_FUNC(RxPipelineNodeRequestCluster, 0x1E6A58, SIZE_UNKNOWN) {
    enter(c, 0x1E6A58);
    u32 pipe = arg(c, 0);
    ret(c, request_cluster(c, addr_of::RxPipelineNodeRequestCluster, pipe, arg(c, 1), arg(c, 2)) ? pipe : 0);
}

// Finds the old cluster's position first, then clones and patches the clone, so other nodes
// sharing the definition are unaffected.
GAME_FUNC(RxPipelineNodeReplaceCluster, 0x1E6B98, SIZE_UNKNOWN) {
    enter(c, 0x1E6B98);
    u32 pipe = arg(c, 0), node = arg(c, 1), old = arg(c, 2), nu = arg(c, 3);
    if (!locked_node(c, pipe, node) || old == 0 || nu == 0) return ret(c, 0);
    u32 def = N::nodeDef.get(c, node);
    u32 i = 0, n = D::numClustersOfInterest.get(c, def);
    while (i < n && RxClusterRef::clusterDef.get(c, D::clustersOfInterest.get(c, def) + RX_REF_SIZE * i) != old) i++;
    if (i == n) return ret(c, 0);
    // Passing 0 keeps the count and order, so index i found in the old definition names the same
    // entry in the copy. Only the definition word of that entry changes; its requirement and
    // output states carry over.
    u32 copy = definition_clone(c, addr_of::RxPipelineNodeReplaceCluster, node, 0);
    if (copy == 0) return ret(c, 0);
    RxClusterRef::clusterDef.set(c, D::clustersOfInterest.get(c, copy) + RX_REF_SIZE * i, nu);
    ret(c, pipe);
}

// Works on an unlocked pipeline: it lists the clusters at both nodes, locks, adds the debug node,
// requests the listed clusters for it, reroutes the path through it and unlocks again.
GAME_FUNC(RxPipelineInsertDebugNode, 0x1E5E80, SIZE_UNKNOWN) {
    enter(c, 0x1E5E80);
    u32 pipe = arg(c, 0), before = arg(c, 1), after = arg(c, 2), def = arg(c, 3);
    if (pipe == 0 || RxPipeline::locked.get(c, pipe) != 0 || (before == 0 && after == 0) || def == 0) return ret(c, 0);
    // Only a splice between two connected nodes leaves a graph the
    // recompilation accepts; the one-sided forms are refused up front so
    // that the caller's pipeline survives.
    if (before == 0 || after == 0) return ret(c, 0);
    u32 n = RxPipeline::numNodes.get(c, pipe), nodes = RxPipeline::nodes.get(c, pipe);
    auto index_of = [&](u32 node) {
        // A node below the array wraps to a huge offset and fails the n test; an address inside a
        // node fails the remainder test. With n = 3, the third node gives 2 and the address just
        // past the array gives RX_NO_OUTPUT.
        u32 d = node - nodes;
        return d % RX_NODE_SIZE == 0 && d / RX_NODE_SIZE < n ? d / RX_NODE_SIZE : RX_NO_OUTPUT;
    };
    u32 bi = index_of(before), ai = index_of(after);
    if (bi == RX_NO_OUTPUT || ai == RX_NO_OUTPUT) return ret(c, 0);
    // Outputs hold node indexes, hence the comparison with ai. The output's position j is kept
    // because it can still be looked up after locking.
    u32 j = 0, outs = N::numOutputs.get(c, before);
    while (j < outs && ld<u32>(c, N::outputs.get(c, before) + 4 * j) != ai) j++;
    if (j == outs) return ret(c, 0);
    u32 slots = RxPipeline::packetNumClusterSlots.get(c, pipe);
    // Room for the worst case, two nodes with no cluster in common: 5 slots need 10 words, or 40
    // bytes.
    u32 list = rx_alloc(c, addr_of::RxPipelineInsertDebugNode, 8 * slots, RX_HINT_DEBUG_LIST);
    if (list == 0) {
        rx_error(c, addr_of::RxPipelineInsertDebugNode, 0x80000013u, 8 * slots);
        return ret(c, 0);
    }
    u32 listed = 0;
    for (u32 node : {before, after}) {
        u32 refs = N::slotClusterRefs.get(c, node);
        for (u32 s = 0; refs && s < slots; s++) {
            u32 pc = ld<u32>(c, refs + 4 * s);
            if (pc == 0) continue;
            u32 cd = RxPipelineCluster::clusterRef.get(c, pc);
            bool seen = false;
            // Duplicates are judged by cluster definition, since that is what request_cluster
            // takes and both nodes often see the same clusters.
            for (u32 i = 0; i < listed; i++) seen = seen || ld<u32>(c, list + 4 * i) == cd;
            if (!seen) st<u32>(c, list + 4 * listed++, cd);
        }
    }
    u32 result = 0;
    if (call<u32>(c, addr_of::RxPipelineInsertDebugNode, RxPipelineLock, pipe) != 0) {
        GuestFrame f(c, 4);
        if (call<u32>(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeAddFragment, pipe, f.addr(), def, 0u) == 0) {
            // The debug node could not be added: the graph is unchanged
            // and goes back to its compiled form.
            call<u32>(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeUnlock, pipe);
        } else {
            u32 dbg = node_at(c, pipe, ld<u32>(c, f.addr()));
            // Refusals are ignored, as the debug node may already list a cluster. Each accepted
            // request clones the definition again and frees the clone before it: three new
            // clusters make three clones, of which the last remains.
            for (u32 i = 0; i < listed; i++)
                request_cluster(c, addr_of::RxPipelineInsertDebugNode, pipe, dbg, ld<u32>(c, list + 4 * i));
            // Addresses are rebuilt from the saved indexes because the lock and the added node
            // came in between; before and after are not used from here on.
            u32 b = node_at(c, pipe, bi), a = node_at(c, pipe, ai);
            u32 out = call<u32>(c, addr_of::RxPipelineInsertDebugNode, RxPipelineNodeFindOutputByIndex, b, j);
            // An output leads to one node only, so its old path goes before the new one is added.
            call(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeDeletePath, pipe, out, a);
            call(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeAddPath, pipe, out, dbg);
            if (N::numOutputs.get(c, dbg) > 0)
                call(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeAddPath, pipe, N::outputs.get(c, dbg), a);
            // If recompiling fails the pipeline is destroyed, so a 0 result can mean that the
            // caller's pipeline no longer exists.
            if (call<u32>(c, addr_of::RxPipelineInsertDebugNode, RxLockedPipeUnlock, pipe) == 0)
                call(c, addr_of::RxPipelineInsertDebugNode, _rxPipelineDestroy, pipe);
            else
                result = pipe;
        }
    }
    rx_free(c, addr_of::RxPipelineInsertDebugNode, list);
    ret(c, result);
}
