// Locking and compiling pipelines: the locked form of the node super-block
// (node records, a 128-byte output block and a compile record per node
// position), compilation into the executable form (sort, packed outputs,
// dependency chasing, the cut super-block, node callbacks) with its
// roll-backs, and the destruction of one node.
#include "game/main/rw/pipe/rwpipe.h"
#include "game/guest_memory.h"

namespace {

using N = RxPipelineNode;
using D = RxNodeDefinition;

u32 node_at(EeCtx* c, u32 pipe, u32 i) { return RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * i; }

void swap_words(EeCtx* c, u32 a, u32 b, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 4) {
        u32 t = ld<u32>(c, a + i);
        st<u32>(c, a + i, ld<u32>(c, b + i));
        st<u32>(c, b + i, t);
    }
}

// A node's termination: node callback, then the definition's when this was
// its last user.
void terminate_node(EeCtx* c, u32 from, u32 node) {
    u32 def = N::nodeDef.get(c, node);
    if (def == 0) return;
    if (u32 cb = D::pipelineNodeTerm.get(c, def)) call(c, from, cb, node);
    // InputPipesCnt counts the compiled nodes that use the definition; unlocking raises it per
    // node and this gives that use back.
    s32 uses = sub32(D::InputPipesCnt.get(c, def), 1);
    D::InputPipesCnt.set(c, def, uses);
    if (uses == 0)
        if (u32 cb = D::pipelineNodeDefTerm.get(c, def)) call(c, from, cb, def);
}

// Changes the size of the block and repairs the addresses that point into it, as reallocation may
// move it. On failure the pipeline still describes the old block.
bool resize_super_block(EeCtx* c, u32 from, u32 pipe, u32 size) {
    u32 old = RxPipeline::superBlock.get(c, pipe);
    u32 nu = rx_realloc(c, from, old, size, RX_HINT_HEAP_BLOCK);
    if (nu == 0) {
        rx_error(c, from, 0x80000013u, size);
        return false;
    }
    // The difference works modulo 2^32, so adding it is right for a move to a lower address too.
    u32 d = nu - old;
    RxPipeline::superBlockSize.set(c, pipe, size);
    RxPipeline::nodes.set(c, pipe, nu);
    RxPipeline::superBlock.set(c, pipe, nu);
    // Pipeline and node fields with a block address are shifted; 0 stays 0, as it means the field
    // is not set. Initialisation data has its own allocation and is not touched.
    for (u32 off : {20u, 28u})
        if (u32 w = ld<u32>(c, pipe + off)) st<u32>(c, pipe + off, w + d);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    for (u32 i = 0; i < n; i++) {
        u32 node = nu + RX_NODE_SIZE * i;
        for (u32 off = 8; off <= 28; off += 4)
            if (u32 w = ld<u32>(c, node + off)) st<u32>(c, node + off, w + d);
    }
    return true;
}

// Brings nodes into the locked layout, either in place (dst equal to src) or as a copy into
// another pipeline's block, which must already have the full locked size.
bool unpack_nodes(EeCtx* c, u32 from, u32 dst, u32 src) {
    u32 n = RxPipeline::numNodes.get(c, src), m = rx_max_nodes(c);
    u32 sb = RxPipeline::superBlock.get(c, dst);
    if (dst != src) {
        for (u32 i = n; i-- > 0;) {
            u32 s = node_at(c, src, i), d = sb + RX_NODE_SIZE * i;
            copy_words(c, d, s, RX_NODE_SIZE);
            // These four words lead to tables in the source's compiled block; the copy gets its
            // own when it is compiled.
            for (u32 off = 12; off <= 24; off += 4) st<u32>(c, d + off, 0);
            u32 size = N::initializationDataSize.get(c, d);
            if (size != 0) {
                // A pipeline frees the initialisation data of its nodes when they go, so sharing
                // one block would free it twice.
                u32 copy = rx_alloc(c, from, size, RX_HINT_PIPE);
                if (copy == 0) {
                    N::initializationData.set(c, d, 0);
                    rx_error(c, from, 0x80000013u, size);
                    return false;
                }
                N::initializationData.set(c, d, copy);
                call(c, from, libc::memcpy, copy, N::initializationData.get(c, s), size);
            }
        }
        RxPipeline::numNodes.set(c, dst, n);
    }
    for (u32 i = n; i-- > 0;) {
        u32 d = sb + RX_NODE_SIZE * i;
        u32 block = sb + RX_NODE_SIZE * m + RX_OUTPUT_BLOCK * i;
        N::outputs.set(c, d, block);
        // In the compiled form outputs are packed, and a node without outputs has 0 here. A list
        // already at its block is left alone. The whole block size is copied; words past the
        // node's output count have no meaning.
        u32 outs = N::outputs.get(c, node_at(c, src, i));
        if (outs != 0 && outs != block) call(c, from, libc::memcpy, block, outs, RX_OUTPUT_BLOCK);
    }
    for (u32 i = 0; i < n; i++) {
        u32 rec = sb + (RX_NODE_SIZE + RX_OUTPUT_BLOCK) * m + RX_COMPILE_RECORD_SIZE * i;
        for (u32 w = 0; w < 3; w++) st<u32>(c, rec + 4 * w, 0);
        N::topSortData.set(c, sb + RX_NODE_SIZE * i, rec);
    }
    return true;
}

// Roll-back of the node callbacks, then the locked form back. A cut
// super-block grows back to the locked size first; when it cannot, the
// pipeline is emptied and left unlocked.
void roll_back(EeCtx* c, u32 from, u32 pipe, u32 first, u32 last_excl) {
    // The range covers nodes whose initialisation succeeded. As that runs from the last node down,
    // a failure at node i passes i + 1 to n.
    for (u32 i = first; i < last_excl; i++) terminate_node(c, from, node_at(c, pipe, i));
    u32 need = RX_LOCKED_PER_NODE * rx_max_nodes(c);
    if (RxPipeline::superBlockSize.get(c, pipe) < need && !resize_super_block(c, from, pipe, need)) {
        u32 n = RxPipeline::numNodes.get(c, pipe);
        for (u32 i = 0; i < n; i++) {
            u32 node = node_at(c, pipe, i);
            if (u32 data = N::initializationData.get(c, node)) rx_free(c, from, data);
            u32 def = N::nodeDef.get(c, node);
            if (def && D::InputPipesCnt.get(c, def) == 0 && D::editable.get(c, def) != 0) rx_free(c, from, def);
        }
        rx_free(c, from, RxPipeline::superBlock.get(c, pipe));
        for (u32 off = 0; off < RX_PIPELINE_SIZE - 8; off += 4) st<u32>(c, pipe + off, 0);
        return;
    }
    // The pipeline is still marked locked here, since unlocking clears that mark as its last step.
    unpack_nodes(c, from, pipe, pipe);
}

}  // namespace

GAME_FUNC(_rxPipelineResizeSuperBlock, 0x1E38F0, SIZE_UNKNOWN) {
    enter(c, 0x1E38F0);
    u32 pipe = arg(c, 0), size = arg(c, 1);
    ret(c, resize_super_block(c, addr_of::_rxPipelineResizeSuperBlock, pipe, size) ? 1 : 0);
}

GAME_FUNC(_rxPipelineUnpackNodes, 0x1E3B90, SIZE_UNKNOWN) {
    enter(c, 0x1E3B90);
    u32 dst = arg(c, 0), src = arg(c, 1);
    ret(c, unpack_nodes(c, addr_of::_rxPipelineUnpackNodes, dst, src) ? 1 : 0);
}

GAME_FUNC(_rwPipelineCheckForTramplingOfNodePrivateSpace, 0x1E3878, SIZE_UNKNOWN) {
    enter(c, 0x1E3878);
    u32 pipe = arg(c, 0);
    if (pipe == 0) return;
    for (u32 i = 0, n = RxPipeline::numNodes.get(c, pipe); i < n; i++) preempt(c);
}

GAME_FUNC(RxPipelineLock, 0x1E5840, SIZE_UNKNOWN) {
    enter(c, 0x1E5840);
    u32 pipe = arg(c, 0);
    if (RxPipeline::locked.get(c, pipe) != 0) return ret(c, pipe);
    u32 need = RX_LOCKED_PER_NODE * rx_max_nodes(c);
    if (RxPipeline::nodes.get(c, pipe) == 0) {
        u32 sb = rx_alloc(c, addr_of::RxPipelineLock, need, RX_HINT_SUPERBLOCK);
        RxPipeline::superBlock.set(c, pipe, sb);
        if (sb == 0) {
            rx_error(c, addr_of::RxPipelineLock, 0x80000013u, need);
            return ret(c, 0);
        }
        RxPipeline::superBlockSize.set(c, pipe, need);
        RxPipeline::nodes.set(c, pipe, sb);
    } else {
        // A compiled block was cut to its used size, so it may have to grow before the nodes can
        // be spread out again.
        if (RxPipeline::superBlockSize.get(c, pipe) < need &&
            !resize_super_block(c, addr_of::RxPipelineLock, pipe, need))
            return ret(c, 0);
        if (!unpack_nodes(c, addr_of::RxPipelineLock, pipe, pipe)) return ret(c, 0);
    }
    RxPipeline::locked.set(c, pipe, 1);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    if (RxPipeline::nodes.get(c, pipe) != 0) {
        for (u32 i = 0; i < n; i++) {
            u32 node = node_at(c, pipe, i);
            // Undoes the initialisation done by unlocking. It comes before slotClusterRefs is
            // cleared, so termination callbacks still find that field set.
            terminate_node(c, addr_of::RxPipelineLock, node);
            N::slotClusterRefs.set(c, node, 0);
        }
    }
    ret(c, pipe);
}

GAME_FUNC(RxLockedPipeUnlock, 0x1E4E18, SIZE_UNKNOWN) {
    enter(c, 0x1E4E18);
    u32 pipe = arg(c, 0);
    if (pipe == 0) {
        rx_error(c, addr_of::RxLockedPipeUnlock, 0x80000016u);
        return ret(c, 0);
    }
    if (RxPipeline::locked.get(c, pipe) == 0) {
        rx_error(c, addr_of::RxLockedPipeUnlock, 0x34);
        return ret(c, 0);
    }
    u32 n = RxPipeline::numNodes.get(c, pipe);
    if (n == 0) {
        RxPipeline::locked.set(c, pipe, 0);
        return ret(c, pipe);
    }
    u32 entry = RxPipeline::entryPoint.get(c, pipe);
    if (entry >= n || N::nodeDef.get(c, node_at(c, pipe, entry)) == 0) {
        rx_error(c, addr_of::RxLockedPipeUnlock, 0x24);
        return ret(c, 0);
    }
    u32 m = rx_max_nodes(c);
    u32 u = call<u32>(c, addr_of::RxLockedPipeUnlock, PipelineCalcNumUniqueClusters, pipe);
    u32 t = 0, extra = 0;
    for (u32 i = 0; i < n; i++) {
        u32 node = node_at(c, pipe, i), def = N::nodeDef.get(c, node);
        t += N::numOutputs.get(c, node);
        if (def) extra += D::pipelineNodePrivateDataSize.get(c, def) + 4 * D::numClustersOfInterest.get(c, def);
    }
    // The estimate grows with nodes, distinct clusters and outputs. For n = 2, u = 3 and t = 2 it
    // is 128 + 360 + 144 + 20 + 8 = 660, plus 12 * m and extra. The larger of this and the locked
    // size is used.
    u32 e = 64 * n + 60 * n * u + 48 * u + 20 + 12 * m + 4 * t + extra;
    u32 r = RX_LOCKED_PER_NODE * m;
    if (e > r) r = e;
    if (RxPipeline::superBlockSize.get(c, pipe) < r && !resize_super_block(c, addr_of::RxLockedPipeUnlock, pipe, r))
        return ret(c, 0);
    u32 sb = RxPipeline::superBlock.get(c, pipe);
    _rxStalacMiteEnd.set(c, 0);
    _rxStalacTiteEnd.set(c, sb + r);
    // Sorting comes before packing because it exchanges whole output blocks and compile records by
    // position.
    if (call<u32>(c, addr_of::RxLockedPipeUnlock, _rxPipelineSortNodes, pipe) == 0) return ret(c, 0);
    // The packed outputs must fit behind the node records: beyond that
    // they would run into the kept output blocks.
    if (4 * t > RX_NODE_SIZE * (m - n)) {
        rx_error(c, addr_of::RxLockedPipeUnlock, 0x80000013u, 4 * t);
        return ret(c, 0);
    }
    // The records move towards the end of the block, out of the way of the compile scratch. Source
    // and target ranges may overlap, and going from the last record down reads each one before it
    // is overwritten.
    for (u32 i = n; i-- > 0;) {
        u32 from = sb + (RX_NODE_SIZE + RX_OUTPUT_BLOCK) * m + RX_COMPILE_RECORD_SIZE * i;
        u32 to = sb + r - RX_COMPILE_RECORD_SIZE * (n - i);
        u32 w0 = ld<u32>(c, from), w1 = ld<u32>(c, from + 4), w2 = ld<u32>(c, from + 8);
        st<u32>(c, to, w0), st<u32>(c, to + 4, w1), st<u32>(c, to + 8, w2);
        N::topSortData.set(c, node_at(c, pipe, i), to);
    }
    // Packed lists sit directly behind the n kept node records. A node without outputs gets 0,
    // which unpack_nodes takes as nothing to copy.
    u32 write = sb + RX_NODE_SIZE * n;
    for (u32 i = 0; i < n; i++) {
        u32 node = node_at(c, pipe, i), outs = N::numOutputs.get(c, node);
        if (outs == 0) {
            N::outputs.set(c, node, 0);
            continue;
        }
        call(c, addr_of::RxLockedPipeUnlock, libc::memcpy, write, sb + RX_NODE_SIZE * m + RX_OUTPUT_BLOCK * i,
             4 * outs);
        N::outputs.set(c, node, write);
        write += 4 * outs;
    }
    // The free space for the chase lies between these two marks: scratch comes from the upper one,
    // tables to keep from the lower one, which starts above the output blocks in use.
    _rxStalacTiteEnd.set(c, sb + (RX_NODE_SIZE + RX_OUTPUT_BLOCK) * m - 12);
    _rxStalacMiteEnd.set(c, sb + RX_NODE_SIZE * m + RX_OUTPUT_BLOCK * n + 4 * t);
    if (call<u32>(c, addr_of::RxLockedPipeUnlock, _rxChaseDependencies, pipe) != 0) {
        unpack_nodes(c, addr_of::RxLockedPipeUnlock, pipe, pipe);
        return ret(c, 0);
    }
    // Cuts the block behind the last kept table, which drops the chase scratch and the compile
    // records. The block may move here, so sb is not to be used below.
    if (!resize_super_block(c, addr_of::RxLockedPipeUnlock, pipe, _rxStalacMiteEnd.get(c) - sb)) {
        unpack_nodes(c, addr_of::RxLockedPipeUnlock, pipe, pipe);
        return ret(c, 0);
    }
    for (u32 i = 0; i < n; i++) N::topSortData.set(c, node_at(c, pipe, i), 0);
    // The definition's initialisation runs for its first user and before the node's own. If it
    // fails, the count goes back and node i itself needs no termination; the nodes after i were
    // initialised and are rolled back.
    for (u32 i = n; i-- > 0;) {
        u32 node = node_at(c, pipe, i), def = N::nodeDef.get(c, node);
        s32 old = D::InputPipesCnt.get(c, def);
        D::InputPipesCnt.set(c, def, add32(old, 1));
        if (old == 0)
            if (u32 cb = D::pipelineNodeDefInit.get(c, def))
                if (call<s32>(c, addr_of::RxLockedPipeUnlock, cb, def) == 0) {
                    D::InputPipesCnt.set(c, def, old);
                    roll_back(c, addr_of::RxLockedPipeUnlock, pipe, i + 1, n);
                    return ret(c, 0);
                }
        if (u32 cb = D::pipelineNodeInit.get(c, def))
            if (call<s32>(c, addr_of::RxLockedPipeUnlock, cb, node) == 0) {
                // The definition was counted for this node, so the use is given back here.
                // roll_back starts at i + 1 because a node whose initialisation failed gets no
                // termination call.
                s32 uses = sub32(D::InputPipesCnt.get(c, def), 1);
                D::InputPipesCnt.set(c, def, uses);
                if (uses == 0)
                    if (u32 term = D::pipelineNodeDefTerm.get(c, def)) call(c, addr_of::RxLockedPipeUnlock, term, def);
                roll_back(c, addr_of::RxLockedPipeUnlock, pipe, i + 1, n);
                return ret(c, 0);
            }
    }
    // Configuration waits until every node is initialised, so a callback can rely on the others
    // being set up. A failure therefore terminates all n nodes.
    for (u32 i = n; i-- > 0;) {
        u32 node = node_at(c, pipe, i), def = N::nodeDef.get(c, node);
        if (u32 cb = D::pipelineNodeConfig.get(c, def))
            if (call<s32>(c, addr_of::RxLockedPipeUnlock, cb, node, pipe) == 0) {
                roll_back(c, addr_of::RxLockedPipeUnlock, pipe, 0, n);
                return ret(c, 0);
            }
    }
    RxPipeline::locked.set(c, pipe, 0);
    ret(c, pipe);
}

GAME_FUNC(PipelineNodeDestroy, 0x1E2B38, SIZE_UNKNOWN) {
    enter(c, 0x1E2B38);
    u32 node = arg(c, 0), pipe = arg(c, 1);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    // A compiled node still owes its termination callbacks. No node moves in this case although
    // the count falls, so nodes have to be destroyed from the last one down.
    if (RxPipeline::locked.get(c, pipe) == 0) {
        u32 def = N::nodeDef.get(c, node);
        if (def) {
            if (u32 cb = D::pipelineNodeTerm.get(c, def)) call(c, addr_of::PipelineNodeDestroy, cb, node);
            s32 uses = sub32(D::InputPipesCnt.get(c, def), 1);
            D::InputPipesCnt.set(c, def, uses);
            if (uses == 0) {
                if (u32 cb = D::pipelineNodeDefTerm.get(c, def)) call(c, addr_of::PipelineNodeDestroy, cb, def);
                if (D::editable.get(c, def) != 0) {
                    rx_free(c, addr_of::PipelineNodeDestroy, def);
                    N::nodeDef.set(c, node, 0);
                }
            }
        }
        if (u32 data = N::initializationData.get(c, node)) {
            rx_free(c, addr_of::PipelineNodeDestroy, data);
            N::initializationData.set(c, node, 0);
            N::initializationDataSize.set(c, node, 0);
        }
        call(c, addr_of::PipelineNodeDestroy, libc::memset, node, 0, RX_NODE_SIZE);
    } else {
        // Locking has already run the termination callbacks, so here just memory is released.
        if (u32 data = N::initializationData.get(c, node)) {
            rx_free(c, addr_of::PipelineNodeDestroy, data);
            N::initializationData.set(c, node, 0);
            N::initializationDataSize.set(c, node, 0);
        }
        u32 def = N::nodeDef.get(c, node);
        if (def && D::InputPipesCnt.get(c, def) == 0 && D::editable.get(c, def) != 0) {
            rx_free(c, addr_of::PipelineNodeDestroy, def);
            N::nodeDef.set(c, node, 0);
        }
        // Closes the gap by moving later blocks, records and nodes down one position. Ascending
        // order reads each one before its place is overwritten.
        u32 nodes = RxPipeline::nodes.get(c, pipe), m = rx_max_nodes(c);
        u32 i = (node - nodes) / RX_NODE_SIZE;
        if (i < n - 1) {
            u32 blocks = nodes + RX_NODE_SIZE * m, recs = nodes + (RX_NODE_SIZE + RX_OUTPUT_BLOCK) * m;
            for (u32 j = i + 1; j < n; j++)
                copy_words(c, blocks + RX_OUTPUT_BLOCK * (j - 1), blocks + RX_OUTPUT_BLOCK * j, RX_OUTPUT_BLOCK);
            for (u32 j = i + 1; j < n; j++)
                copy_words(c, recs + RX_COMPILE_RECORD_SIZE * (j - 1), recs + RX_COMPILE_RECORD_SIZE * j,
                           RX_COMPILE_RECORD_SIZE);
            for (u32 j = i + 1; j < n; j++) {
                u32 d = nodes + RX_NODE_SIZE * (j - 1);
                copy_words(c, d, nodes + RX_NODE_SIZE * j, RX_NODE_SIZE);
                // The copied node still points to its old block and record, whose contents have
                // moved down as well.
                N::outputs.set(c, d, N::outputs.get(c, d) - RX_OUTPUT_BLOCK);
                N::topSortData.set(c, d, N::topSortData.get(c, d) - RX_COMPILE_RECORD_SIZE);
            }
        }
        // Links are indices and have to follow the shift. With node 2 removed, a link to 1 stays,
        // one to 2 is cut and one to 3 becomes 2.
        for (u32 j = 0; j + 1 < n; j++) {
            u32 nd = nodes + RX_NODE_SIZE * j, outs = N::outputs.get(c, nd);
            for (u32 k = 0; k < N::numOutputs.get(c, nd); k++) {
                u32 w = ld<u32>(c, outs + 4 * k);
                if (w == RX_NO_OUTPUT) continue;
                if (w == i) st<u32>(c, outs + 4 * k, RX_NO_OUTPUT);
                else if (w > i) st<u32>(c, outs + 4 * k, w - 1);
            }
            preempt(c);
        }
    }
    RxPipeline::numNodes.set(c, pipe, n - 1);
    ret(c, node);
}

// ---- Node sort ----------------------------------------------------------------------

GAME_FUNC(_rxPipelineSortVisitNode, 0x1E45C0, SIZE_UNKNOWN) {
    // Puts node j at the next free position and then follows its outputs. The state is two guest
    // words, the pipeline and that position, shared by the whole recursion.
    enter(c, 0x1E45C0);
    u32 state = arg(c, 0), j = arg(c, 1);
    u32 pipe = ld<u32>(c, state), k = ld<u32>(c, state + 4);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    if (j != k) {
        u32 nj = node_at(c, pipe, j), nk = node_at(c, pipe, k);
        // Contents of the output blocks and compile records are exchanged along with the nodes,
        // and their addresses are swapped beforehand so that the swap of the node records puts
        // them back. Position i thus keeps using block i and record i, as packing expects.
        swap_words(c, N::outputs.get(c, nj), N::outputs.get(c, nk), RX_OUTPUT_BLOCK);
        swap_words(c, nj + 8, nk + 8, 4);
        swap_words(c, N::topSortData.get(c, nj), N::topSortData.get(c, nk), RX_COMPILE_RECORD_SIZE);
        swap_words(c, nj + 28, nk + 28, 4);
        swap_words(c, nj, nk, RX_NODE_SIZE);
        for (u32 i = 0; i < n; i++) {
            u32 node = node_at(c, pipe, i), outs = N::outputs.get(c, node);
            for (u32 o = 0; o < N::numOutputs.get(c, node); o++) {
                u32 w = ld<u32>(c, outs + 4 * o);
                // Links name positions, so with j = 4 and k = 1 a 1 becomes 4 and a 4 becomes 1 in
                // every node.
                if (w == k) st<u32>(c, outs + 4 * o, j);
                else if (w == j) st<u32>(c, outs + 4 * o, k);
            }
        }
    }
    // Raised before the recursion, as the nodes visited from here take the following positions.
    st<u32>(c, state + 4, k + 1);
    u32 node = node_at(c, pipe, k);
    for (u32 o = 0; o < N::numOutputs.get(c, node); o++) {
        // Read anew on each round: a visit can swap nodes and so change the indices in this list.
        // Node k itself stays put, because later swaps touch higher positions.
        u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * o);
        if (t == RX_NO_OUTPUT || t >= n) continue;
        u32 rec = N::topSortData.get(c, node_at(c, pipe, t));
        u32 visited = RxNodeCompileRecord::numLinksVisited.get(c, rec) + 1;
        RxNodeCompileRecord::numLinksVisited.set(c, rec, visited);
        // A node is visited when its last input link has been followed, on the third time for 3
        // links, so it lands behind all nodes that feed it.
        if (visited == RxNodeCompileRecord::numInputLinks.get(c, rec))
            call(c, addr_of::_rxPipelineSortVisitNode, _rxPipelineSortVisitNode, state, t);
    }
}

GAME_FUNC(_rxPipelineSortNodes, 0x1E4998, SIZE_UNKNOWN) {
    enter(c, 0x1E4998);
    u32 pipe = arg(c, 0);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    auto rec_of = [&](u32 i) { return N::topSortData.get(c, node_at(c, pipe, i)); };
    for (u32 i = 0; i < n; i++)
        if (N::nodeDef.get(c, node_at(c, pipe, i))) {
            RxNodeCompileRecord::numInputLinks.set(c, rec_of(i), 0);
            RxNodeCompileRecord::numLinksVisited.set(c, rec_of(i), 0);
        }
    for (u32 i = 0; i < n; i++) {
        u32 node = node_at(c, pipe, i);
        if (N::nodeDef.get(c, node) == 0) continue;
        for (u32 o = 0; o < N::numOutputs.get(c, node); o++) {
            u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * o);
            if (t == RX_NO_OUTPUT || t >= n) continue;
            RxNodeCompileRecord::numInputLinks.set(c, rec_of(t), RxNodeCompileRecord::numInputLinks.get(c, rec_of(t)) + 1);
        }
    }
    // The entry node must have no input and each other node at least one; otherwise the visit
    // would have no proper start or would leave nodes out.
    u32 e = RxPipeline::entryPoint.get(c, pipe);
    if (RxNodeCompileRecord::numInputLinks.get(c, rec_of(e)) != 0) {
        rx_error(c, addr_of::_rxPipelineSortNodes, 0x24);
        return ret(c, 0);
    }
    for (u32 i = 0; i < n; i++)
        if (i != e && RxNodeCompileRecord::numInputLinks.get(c, rec_of(i)) == 0) {
            rx_error(c, addr_of::_rxPipelineSortNodes, 0x22);
            return ret(c, 0);
        }
    {
        GuestFrame f(c, 8);
        st<u32>(c, f.addr(), pipe);
        st<u32>(c, f.addr(4), 0);
        call(c, addr_of::_rxPipelineSortNodes, _rxPipelineSortVisitNode, f.addr(), e);
    }
    // A node in a loop is not reached through all its links. In A to B, B to C, C to B, node B has
    // 2 links and only 1 is followed, so the counts differ.
    for (u32 i = 0; i < n; i++)
        if (RxNodeCompileRecord::numLinksVisited.get(c, rec_of(i)) != RxNodeCompileRecord::numInputLinks.get(c, rec_of(i))) {
            rx_error(c, addr_of::_rxPipelineSortNodes, 0x1C);
            return ret(c, 0);
        }
    // The entry node was visited first and took position 0; the chase relies on finding it there.
    RxPipeline::entryPoint.set(c, pipe, 0);
    ret(c, pipe);
}
