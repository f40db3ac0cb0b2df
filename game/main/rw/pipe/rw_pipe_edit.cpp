// Editing a locked pipeline's node graph: fragments of chained nodes,
// paths between outputs and inputs, the entry point, replacing and
// deleting nodes; finding nodes, outputs and inputs; a node's
// initialisation data; and cloning a whole pipeline.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using N = RxPipelineNode;
using D = RxNodeDefinition;

bool locked(EeCtx* c, u32 pipe) { return pipe != 0 && RxPipeline::locked.get(c, pipe) != 0; }
bool usable(EeCtx* c, u32 node) { return node != 0 && N::nodeDef.get(c, node) != 0; }
u32 node_at(EeCtx* c, u32 pipe, u32 i) { return RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * i; }

// Fills the next free node position. node has to be the slot at index numNodes, as its output
// block and compile record are chosen by that index. On failure the slot is left zeroed and
// numNodes unchanged.
bool node_set_up(EeCtx* c, u32 from, u32 pipe, u32 node, u32 def) {
    call(c, from, libc::memset, node, 0, RX_NODE_SIZE);
    u32 m = rx_max_nodes(c);
    u32 outs = D::numOutputs.get(c, def);
    bool ok = true;
    // Compilation keeps a node's outputs as bits of a 32-bit mask, and an output block holds 32
    // words. The tests run on after a failure, so one call can report several limits.
    if (outs > 32) rx_error(c, from, 0x29), ok = false;
    if (D::numClustersOfInterest.get(c, def) > 32) rx_error(c, from, 0x28), ok = false;
    if (outs >= m) rx_error(c, from, 0x2A), ok = false;
    if (!ok) return false;
    u32 i = RxPipeline::numNodes.get(c, pipe), nodes = RxPipeline::nodes.get(c, pipe);
    N::numOutputs.set(c, node, outs);
    // A locked block holds m node records, then m output blocks, then m compile records. For i = 2
    // the outputs start two blocks past the node records, whatever the number of nodes in use.
    u32 block = nodes + RX_NODE_SIZE * m + RX_OUTPUT_BLOCK * i;
    N::outputs.set(c, node, block);
    for (u32 k = 0; k < outs; k++) st<u32>(c, block + 4 * k, RX_NO_OUTPUT);
    N::nodeDef.set(c, node, def);
    N::initializationData.set(c, node, 0);
    N::initializationDataSize.set(c, node, 0);
    u32 rec = nodes + (RX_NODE_SIZE + RX_OUTPUT_BLOCK) * m + RX_COMPILE_RECORD_SIZE * i;
    for (u32 w = 0; w < 3; w++) st<u32>(c, rec + 4 * w, 0);
    N::topSortData.set(c, node, rec);
    RxPipeline::numNodes.set(c, pipe, i + 1);
    return true;
}

// Links are stored as node indices, not addresses, so they survive a move of the super-block. An
// output that already leads somewhere is refused; its path has to be deleted first.
bool add_path(EeCtx* c, u32 pipe, u32 out, u32 in) {
    if (!locked(c, pipe) || out == 0 || ld<u32>(c, out) != RX_NO_OUTPUT) return false;
    u32 index = rx_node_index(c, pipe, in);
    if (index == RX_NO_OUTPUT) return false;
    st<u32>(c, out, index);
    return true;
}

}  // namespace

u32 rx_node_index(EeCtx* c, u32 pipe, u32 node) {
    if (!usable(c, node)) return RX_NO_OUTPUT;
    // An address below the array wraps to a large unsigned value and fails the range test; one
    // that lies inside a node record fails the remainder test.
    u32 d = node - RxPipeline::nodes.get(c, pipe);
    if (d % RX_NODE_SIZE != 0 || d / RX_NODE_SIZE >= RxPipeline::numNodes.get(c, pipe)) return RX_NO_OUTPUT;
    return d / RX_NODE_SIZE;
}

GAME_FUNC(_rxPipelineNodeSetUp, 0x1E43E0, SIZE_UNKNOWN) {
    enter(c, 0x1E43E0);
    ret(c, node_set_up(c, addr_of::_rxPipelineNodeSetUp, arg(c, 0), arg(c, 1), arg(c, 2)) ? 1 : 0);
}

GAME_FUNC(RxLockedPipeAddFragment, 0x1E59D0, SIZE_UNKNOWN) {
    enter(c, 0x1E59D0);
    u32 pipe = arg(c, 0), first_index = arg(c, 1);
    VarArgs va(c);
    if (pipe == 0) {
        rx_error(c, addr_of::RxLockedPipeAddFragment, 0x80000016u);
        return ret(c, 0);
    }
    if (RxPipeline::locked.get(c, pipe) == 0) {
        rx_error(c, addr_of::RxLockedPipeAddFragment, 0x34);
        return ret(c, 0);
    }
    // The definitions from argument 2 on, one 8-byte slot each, up to 0.
    u32 n = 0;
    for (u32 ap = va.list(2); vararg<u32>(c, ap) != 0;) n++;
    if (n == 0) return ret(c, 0);
    u32 count = RxPipeline::numNodes.get(c, pipe);
    // The room for the whole fragment is tested before the first node is added. A fragment that
    // exactly fills the pipeline passes.
    if (count + n > rx_max_nodes(c)) {
        rx_error(c, addr_of::RxLockedPipeAddFragment, 0x2A);
        return ret(c, 0);
    }
    u32 ap = va.list(2);
    bool ok = true;
    for (u32 k = 0; k < n && ok; k++) {
        u32 def = vararg<u32>(c, ap);
        u32 node = node_at(c, pipe, count + k);
        if (!node_set_up(c, addr_of::RxLockedPipeAddFragment, pipe, node, def)) {
            ok = false;
            break;
        }
        if (k > 0) {
            u32 prev = node_at(c, pipe, count + k - 1);
            // Consecutive nodes are chained through output 0 of the earlier one. A definition
            // without outputs can therefore stand only at the end of a fragment; elsewhere out is
            // 0 and add_path refuses.
            u32 out = N::numOutputs.get(c, prev) ? N::outputs.get(c, prev) : 0;
            if (!add_path(c, pipe, out, node)) {
                call(c, addr_of::RxLockedPipeAddFragment, PipelineNodeDestroy, node, pipe);
                ok = false;
            }
        }
        preempt(c);
    }
    if (!ok) {
        // Removing from the end means no remaining node has to move, and the pipeline returns to
        // its earlier node count.
        while (RxPipeline::numNodes.get(c, pipe) > count) {
            call(c, addr_of::RxLockedPipeAddFragment, PipelineNodeDestroy,
                 node_at(c, pipe, RxPipeline::numNodes.get(c, pipe) - 1), pipe);
            preempt(c);
        }
        return ret(c, 0);
    }
    if (first_index != 0) st<u32>(c, first_index, count);
    ret(c, pipe);
}

GAME_FUNC(RxLockedPipeAddPath, 0x1E71C8, SIZE_UNKNOWN) {
    enter(c, 0x1E71C8);
    u32 pipe = arg(c, 0);
    ret(c, add_path(c, pipe, arg(c, 1), arg(c, 2)) ? pipe : 0);
}

GAME_FUNC(RxLockedPipeDeletePath, 0x1E7260, SIZE_UNKNOWN) {
    enter(c, 0x1E7260);
    u32 pipe = arg(c, 0), out = arg(c, 1), in = arg(c, 2);
    if (!locked(c, pipe) || out == 0 || in == 0) return ret(c, 0);
    // The path goes only if the output leads to this very node, so the stored index is turned into
    // an address and compared.
    if (RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * ld<u32>(c, out) != in) return ret(c, 0);
    st<u32>(c, out, RX_NO_OUTPUT);
    ret(c, pipe);
}

GAME_FUNC(RxLockedPipeSetEntryPoint, 0x1E70E8, SIZE_UNKNOWN) {
    enter(c, 0x1E70E8);
    u32 pipe = arg(c, 0), in = arg(c, 1);
    if (!locked(c, pipe)) return ret(c, 0);
    u32 index = rx_node_index(c, pipe, in);
    if (index == RX_NO_OUTPUT) return ret(c, 0);
    RxPipeline::entryPoint.set(c, pipe, index);
    ret(c, pipe);
}

GAME_FUNC(RxLockedPipeGetEntryPoint, 0x1E7170, SIZE_UNKNOWN) {
    enter(c, 0x1E7170);
    u32 pipe = arg(c, 0);
    if (!locked(c, pipe)) return ret(c, 0);
    u32 e = RxPipeline::entryPoint.get(c, pipe);
    if (e == RX_NO_OUTPUT || e >= RxPipeline::numNodes.get(c, pipe)) return ret(c, 0);
    ret(c, node_at(c, pipe, e));
}

GAME_FUNC(RxLockedPipeReplaceNode, 0x1E5CE0, SIZE_UNKNOWN) {
    enter(c, 0x1E5CE0);
    u32 pipe = arg(c, 0), node = arg(c, 1), def = arg(c, 2);
    if (!locked(c, pipe) || !usable(c, node) || def == 0) return ret(c, 0);
    u32 cnt = RxPipeline::numNodes.get(c, pipe);
    // The new node is appended before the old one is removed, so one free position is needed even
    // though the count ends up the same.
    if (cnt == rx_max_nodes(c)) {
        rx_error(c, addr_of::RxLockedPipeReplaceNode, 0x2A);
        return ret(c, 0);
    }
    u32 old_index = (node - RxPipeline::nodes.get(c, pipe)) / RX_NODE_SIZE;
    u32 nu = node_at(c, pipe, cnt);
    if (!node_set_up(c, addr_of::RxLockedPipeReplaceNode, pipe, nu, def)) return ret(c, 0);
    // Paths are carried over output by output. When a node with 3 outputs is replaced by one with
    // 2, the third path is lost; extra outputs of the new node stay unconnected.
    u32 m = N::numOutputs.get(c, node) < N::numOutputs.get(c, nu) ? N::numOutputs.get(c, node) : N::numOutputs.get(c, nu);
    for (u32 k = 0; k < m; k++) st<u32>(c, N::outputs.get(c, nu) + 4 * k, ld<u32>(c, N::outputs.get(c, node) + 4 * k));
    // Includes the new node itself, so a copied link from the old node to itself also follows.
    // With 4 nodes and node 1 replaced, links to 1 become 4; the removal then shifts the new node
    // and those links to 3.
    for (u32 i = 0; i <= cnt; i++) {
        u32 nd = node_at(c, pipe, i);
        for (u32 k = 0; k < N::numOutputs.get(c, nd); k++)
            if (ld<u32>(c, N::outputs.get(c, nd) + 4 * k) == old_index) st<u32>(c, N::outputs.get(c, nd) + 4 * k, cnt);
        preempt(c);
    }
    call(c, addr_of::RxLockedPipeReplaceNode, PipelineNodeDestroy, node, pipe);
    ret(c, pipe);
}

// Nodes behind the deleted one move down a position, so addresses the caller holds for them or
// their outputs no longer fit afterwards.
GAME_FUNC(RxLockedPipeDeleteNode, 0x1E7088, SIZE_UNKNOWN) {
    enter(c, 0x1E7088);
    u32 pipe = arg(c, 0), node = arg(c, 1);
    if (!locked(c, pipe) || !usable(c, node)) return ret(c, 0);
    call(c, addr_of::RxLockedPipeDeleteNode, PipelineNodeDestroy, node, pipe);
    ret(c, pipe);
}

GAME_FUNC(RxPipelineFindNodeByName, 0x1E6DD0, SIZE_UNKNOWN) {
    enter(c, 0x1E6DD0);
    u32 pipe = arg(c, 0), name = arg(c, 1), start = arg(c, 2), index = arg(c, 3);
    auto not_found = [&] {
        if (index) st<u32>(c, index, RX_NO_OUTPUT);
        ret(c, 0);
    };
    if (pipe == 0 || name == 0) return not_found();
    u32 n = RxPipeline::numNodes.get(c, pipe);
    if (n == 0) return not_found();
    u32 i = 0;
    // A start node makes the search go on behind it, so passing the last hit again walks through
    // the nodes of the same name. A start that is not in the pipeline counts as not found.
    if (start != 0) {
        while (i < n && node_at(c, pipe, i) != start) i++;
        if (i == n) return not_found();
        i++;
    }
    for (; i < n; i++) {
        u32 node = node_at(c, pipe, i), def = N::nodeDef.get(c, node);
        if (def == 0) continue;
        if (rx_strcmp(c, addr_of::RxPipelineFindNodeByName, D::name.get(c, def), name) == 0) {
            if (index) st<u32>(c, index, i);
            return ret(c, node);
        }
        preempt(c);
    }
    not_found();
}

GAME_FUNC(RxPipelineFindNodeByIndex, 0x1E7058, SIZE_UNKNOWN) {
    enter(c, 0x1E7058);
    u32 pipe = arg(c, 0), index = arg(c, 1);
    if (pipe == 0 || index >= RxPipeline::numNodes.get(c, pipe)) return ret(c, 0);
    ret(c, node_at(c, pipe, index));
}

GAME_FUNC(RxPipelineNodeFindOutputByName, 0x1E67A8, SIZE_UNKNOWN) {
    enter(c, 0x1E67A8);
    u32 node = arg(c, 0), name = arg(c, 1);
    if (!usable(c, node) || name == 0) return ret(c, 0);
    u32 def = N::nodeDef.get(c, node);
    // The result is the guest address of the output word in the node, which is what the path
    // functions take. Definition and node share the same output numbering.
    for (u32 k = 0, n = D::numOutputs.get(c, def); k < n; k++)
        if (rx_strcmp(c, addr_of::RxPipelineNodeFindOutputByName,
                      RxOutputDesc::name.get(c, D::outputs.get(c, def) + RX_REF_SIZE * k), name) == 0)
            return ret(c, N::outputs.get(c, node) + 4 * k);
    ret(c, 0);
}

GAME_FUNC(RxPipelineNodeFindOutputByIndex, 0x1E6960, SIZE_UNKNOWN) {
    enter(c, 0x1E6960);
    u32 node = arg(c, 0), index = arg(c, 1);
    if (!usable(c, node) || index >= N::numOutputs.get(c, node)) return ret(c, 0);
    ret(c, N::outputs.get(c, node) + 4 * index);
}

GAME_FUNC(RxPipelineNodeFindInput, 0x1E6998, SIZE_UNKNOWN) {
    enter(c, 0x1E6998);
    u32 node = arg(c, 0);
    // A node has a single input, so the handle for it is the node itself.
    ret(c, usable(c, node) ? node : 0);
}

GAME_FUNC(RxPipelineNodeGetInitData, 0x1E6C78, SIZE_UNKNOWN) {
    enter(c, 0x1E6C78);
    ret(c, N::initializationData.get(c, arg(c, 0)));
}

GAME_FUNC(RxPipelineNodeCreateInitData, 0x1E6C80, SIZE_UNKNOWN) {
    enter(c, 0x1E6C80);
    u32 node = arg(c, 0), size = arg(c, 1);
    if (u32 old = N::initializationData.get(c, node)) {
        // The old data is released first, so a failed allocation leaves the node without data. The
        // new size is stored on success alone, because cloning goes by the size when it decides
        // whether to copy.
        rx_free(c, addr_of::RxPipelineNodeCreateInitData, old);
        N::initializationData.set(c, node, 0);
        N::initializationDataSize.set(c, node, 0);
    }
    u32 block = rx_alloc(c, addr_of::RxPipelineNodeCreateInitData, size, RX_HINT_PIPE);
    N::initializationData.set(c, node, block);
    if (block == 0) {
        rx_error(c, addr_of::RxPipelineNodeCreateInitData, 0x80000013u, size);
        return ret(c, 0);
    }
    N::initializationDataSize.set(c, node, size);
    ret(c, block);
}

GAME_FUNC(RxPipelineClone, 0x1E6D28, SIZE_UNKNOWN) {
    enter(c, 0x1E6D28);
    u32 src = arg(c, 0);
    if (src == 0 || RxPipeline::locked.get(c, src) != 0) return ret(c, 0);
    u32 pipe = call<u32>(c, addr_of::RxPipelineClone, RxPipelineCreate);
    if (pipe == 0) return ret(c, 0);
    RxPipeline::pluginId.set(c, pipe, RxPipeline::pluginId.get(c, src));
    RxPipeline::pluginData.set(c, pipe, RxPipeline::pluginData.get(c, src));
    // An empty source has nothing to compile, so the new pipeline is returned without nodes.
    if (RxPipeline::numNodes.get(c, src) == 0) return ret(c, pipe);
    // The order matters: locking provides a block of full size, unpacking copies the nodes and
    // their initialisation data into it, and unlocking compiles the copy. A failure at any step
    // destroys the new pipeline.
    if (call<u32>(c, addr_of::RxPipelineClone, RxPipelineLock, pipe) == 0 ||
        call<u32>(c, addr_of::RxPipelineClone, _rxPipelineUnpackNodes, pipe, src) == 0 ||
        call<u32>(c, addr_of::RxPipelineClone, RxLockedPipeUnlock, pipe) == 0) {
        call(c, addr_of::RxPipelineClone, _rxPipelineDestroy, pipe);
        return ret(c, 0);
    }
    ret(c, pipe);
}
