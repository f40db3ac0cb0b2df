// The pipeline module and pipeline objects: the module's open and close at
// engine start and stop (global heap, pipeline free list, default render
// states), creating and destroying pipelines, and running a compiled one
// from node 0 with the current-execution record filled.
#include "game/main/rw/pipe/rwpipe.h"

GAME_FUNC(_rwPipeAttach, 0x1E2330, SIZE_UNKNOWN) {
    enter(c, 0x1E2330);
    ret(c, 1);
}

GAME_FUNC(_rwPipeInitForCamera, 0x1E2338, SIZE_UNKNOWN) { enter(c, 0x1E2338); }

GAME_FUNC(_rxPipelineOpen, 0x1E2A80, SIZE_UNKNOWN) {
    enter(c, 0x1E2A80);
    if (rxPipelineModuleOpen.get(c) != 0) return ret(c, 0);
    u32 heap = call<u32>(c, addr_of::_rxPipelineOpen, RxHeapCreate, rxHeapInitialSize.get(c));
    rxGlobalHeap.set(c, heap);
    if (heap == 0) return ret(c, 0);
    u32 g = rx_pipe_globals(c);
    u32 list = call<u32>(c, addr_of::_rxPipelineOpen, addr_of::RwFreeListCreateAndPreallocateSpace, 52,
                         rxPipelineFreeListBlockSize.get(c), 4, rxPipelineFreeListPrealloc.get(c),
                         rxPipelineFreeListStatic, RX_HINT_MODULE);
    RxPipelineGlobals::pipesFreeList.set(c, g, list);
    if (list == 0) {
        call(c, addr_of::_rxPipelineOpen, RxHeapDestroy, heap);
        rxGlobalHeap.set(c, 0);
        return ret(c, 0);
    }
    RxPipelineGlobals::maxNodesPerPipe.set(c, g, rxMaxNodesInitial.get(c));
    call(c, addr_of::_rxPipelineOpen, RxRenderStateVectorSetDefaultRenderStateVector,
         g + RxPipelineGlobals::defaultRenderState);
    rxPipelineModuleOpen.set(c, 1);
    RxPipelineGlobals::reserved48.set(c, g, 0);
    RxPipelineGlobals::reserved52.set(c, g, 0);
    ret(c, 1);
}

GAME_FUNC(_rxPipelineClose, 0x1E3098, SIZE_UNKNOWN) {
    enter(c, 0x1E3098);
    if (rxPipelineModuleOpen.get(c) != 0) {
        u32 g = rx_pipe_globals(c);
        call(c, addr_of::_rxPipelineClose, addr_of::RwFreeListDestroy, RxPipelineGlobals::pipesFreeList.get(c, g));
        RxPipelineGlobals::pipesFreeList.set(c, g, 0);
        call(c, addr_of::_rxPipelineClose, RxHeapDestroy, rxGlobalHeap.get(c));
        rxGlobalHeap.set(c, 0);
        rxPipelineModuleOpen.set(c, 0);
    }
    ret(c, 1);
}

GAME_FUNC(_rwRenderPipelineOpen, 0x1E22D8, SIZE_UNKNOWN) {
    enter(c, 0x1E22D8);
    u32 instance = arg(c, 0), offset = arg(c, 1), size = arg(c, 2);
    rxPipelineGlobalsOffset.set(c, offset);
    u32 ok = call<u32>(c, addr_of::_rwRenderPipelineOpen, _rxPipelineOpen, instance, offset, size);
    ret(c, ok ? instance : 0);
}

GAME_FUNC(_rwRenderPipelineClose, 0x1E2308, SIZE_UNKNOWN) {
    enter(c, 0x1E2308);
    u32 instance = arg(c, 0), offset = arg(c, 1), size = arg(c, 2);
    call(c, addr_of::_rwRenderPipelineClose, _rxPipelineClose, instance, offset, size);
    ret(c, instance);
}

GAME_FUNC(RxPipelineSetFreeListCreateParams, 0x1E3088, SIZE_UNKNOWN) {
    enter(c, 0x1E3088);
    rxPipelineFreeListBlockSize.set(c, arg<s32>(c, 0));
    rxPipelineFreeListPrealloc.set(c, arg<s32>(c, 1));
}

GAME_FUNC(RxPipelineCreate, 0x1E30F8, SIZE_UNKNOWN) {
    enter(c, 0x1E30F8);
    u32 list = RxPipelineGlobals::pipesFreeList.get(c, rx_pipe_globals(c));
    u32 pipe = call<u32>(c, addr_of::RxPipelineCreate, rwFreeListAllocFn.get(c), list, RX_HINT_PIPE);
    if (pipe == 0) {
        rx_error(c, addr_of::RxPipelineCreate, 0x80000013u, RX_PIPELINE_SIZE);
        return ret(c, 0);
    }
    call(c, addr_of::RxPipelineCreate, libc::memset, pipe, 0, RX_PIPELINE_SIZE);
    ret(c, pipe);
}

GAME_FUNC(_rxPipelineDestroy, 0x1E3188, SIZE_UNKNOWN) {
    enter(c, 0x1E3188);
    u32 pipe = arg(c, 0);
    if (pipe == 0) return;
    u32 n = RxPipeline::numNodes.get(c, pipe);
    bool locked = RxPipeline::locked.get(c, pipe) != 0;
    for (u32 i = 0; i < n; i++) {
        // A locked pipeline closes the gap each time; a compiled one keeps
        // its nodes where they are.
        u32 node = RxPipeline::nodes.get(c, pipe) + (locked ? 0 : RX_NODE_SIZE * i);
        call(c, addr_of::_rxPipelineDestroy, PipelineNodeDestroy, node, pipe);
        preempt(c);
    }
    RxPipeline::nodes.set(c, pipe, 0);
    if (RxPipeline::superBlock.get(c, pipe) != 0) {
        rx_free(c, addr_of::_rxPipelineDestroy, RxPipeline::superBlock.get(c, pipe));
        RxPipeline::superBlock.set(c, pipe, 0);
        RxPipeline::superBlockSize.set(c, pipe, 0);
    }
    u32 list = RxPipelineGlobals::pipesFreeList.get(c, rx_pipe_globals(c));
    call(c, addr_of::_rxPipelineDestroy, rwFreeListFreeFn.get(c), list, pipe);
}

// The execution record and the pipeline are read and written through one
// view each (a record outside RAM and the scratchpad goes field by field),
// taken again after the node bodies, which may have moved anything. The
// call of _rxPacketDestroy is direct: its body runs in place, with a0 and ra
// as the call leaves them.
GAME_FUNC(RxPipelineExecute, 0x1E32D0, SIZE_UNKNOWN) {
    using PL = RxPipeline;
    using EX = RxExecution;
    enter(c, addr_of::RxPipelineExecute);
    u32 pipe = arg(c, 0), data = arg(c, 1), reset = arg(c, 2);
    u32 heap = rxGlobalHeap.get(c);
    if (reset != 0 && RxHeap::dirty.get(c, heap) != 0) call(c, addr_of::RxPipelineExecute, _rxHeapReset, heap);
    RxHost ex = rx_host(c, rxExecution, 24);
    ex.set(EX::pipeline, pipe);
    ex.set(EX::result, 1u);
    ex.set(EX::data, data);
    ex.set(EX::heap, rxGlobalHeap.get(c));
    RxHost pp = rx_host(c, pipe, RX_PIPELINE_SIZE);
    pp.set(PL::embeddedPacketState, 0u);
    u32 node0 = pp.get(PL::nodes);
    u32 body = RxNodeDefinition::nodeBody.get(c, RxPipelineNode::nodeDef.get(c, node0));
    const s32 ok = call<s32>(c, addr_of::RxPipelineExecute, body, node0, rxNodeParams);
    ex = rx_host(c, rxExecution, 24);
    pp = rx_host(c, pipe, RX_PIPELINE_SIZE);
    if (ok == 0) ex.set(EX::result, 0u);
    if (pp.get(PL::embeddedPacketState) >= 2) {
        pp.set(PL::embeddedPacketState, 2u);
        const u32 packet = pp.get(PL::embeddedPacket);
        run_in_place(
            c, addr_of::RxPipelineExecute, [&]() __attribute__((always_inline)) { rx_packet_destroy_body(c, packet); },
            packet);
        ex = rx_host(c, rxExecution, 24);
    }
    ex.set(EX::pipeline, 0u);
    ex.set(EX::data, 0u);
    ex.set(EX::heap, 0u);
    ret(c, ex.get(EX::result) ? pipe : 0);
}

GAME_FUNC(RxHeapGetGlobalHeap, 0x1E32C8, SIZE_UNKNOWN) {
    enter(c, 0x1E32C8);
    ret(c, rxGlobalHeap.get(c));
}
