// Pipeline objects and execution, packets and clusters, render-state
// vectors and the engine start with the pipeline and immediate-mode
// modules among the real core modules.
#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

namespace {

// Helpers shared by the pipeline and packet tests. heap() reads the global again on each call, so
// a check made after a close sees the cleared value and not an old copy.
class PipelineTest : public RwPipeFixture {
protected:
    u32 heap() { return rxGlobalHeap.get(c); }
    // Builds a node definition whose outputs are all called "out" and share the same values. The
    // default of one output suits a node in the middle of a chain; the last node of a chain is
    // made with 0 outputs.
    u32 def(const std::string& name, u32 outputs = 1, std::vector<Cluster> clusters = {}, std::vector<u32> values = {}) {
        Def d{name, clusters, {}, 0, false};
        for (u32 k = 0; k < outputs; k++) d.outputs.push_back({"out", values, 0});
        return node_def(d);
    }
};

TEST_F(PipelineTest, CreateDestroyAndModuleOpen) {
    u32 a = call<u32>(c, 0, RxPipelineCreate), b = call<u32>(c, 0, RxPipelineCreate);
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Thirteen words, offsets 0 to 48, must be zero in a fresh pipeline.
    for (u32 off = 0; off < 52; off += 4) EXPECT_EQ(rd32(c, a + off), 0u);
    // Destroying 0 only has to return; nothing is asserted about it.
    call(c, 0, _rxPipelineDestroy, 0u);
    call(c, 0, _rxPipelineDestroy, a);
    // A second open is refused and keeps the first.
    u32 h = heap();
    EXPECT_EQ(call<u32>(c, 0, _rxPipelineOpen, RW_ENGINE, OFF_PIPE, 96), 0u);
    EXPECT_EQ(heap(), h);
    EXPECT_EQ(call<u32>(c, 0, RxHeapGetGlobalHeap), h);
    EXPECT_EQ(RxPipelineGlobals::maxNodesPerPipe.get(c, rx_pipe_globals(c)), MAX_NODES);
    // An exhausted free list: NULL with 0x80000013.
    constexpr u32 EMPTY = 0x000F4420;
    fake(EMPTY, [](EeCtx* c) { ret(c, 0u); });
    rwFreeListAllocFn.set(c, EMPTY);
    // The result is dropped on purpose: the read after the failing create should report that
    // create's error and not one left by the refused open above.
    error();
    EXPECT_EQ(call<u32>(c, 0, RxPipelineCreate), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    // The real allocator goes back in before the module is closed.
    rwFreeListAllocFn.set(c, addr_of::_rwFreeListAllocReal);
    EXPECT_EQ(call<u32>(c, 0, _rxPipelineClose, RW_ENGINE, OFF_PIPE, 96), 1u);
    EXPECT_EQ(heap(), 0u);
    // Closing a module that is already closed still reports success, with the heap global at 0.
    EXPECT_EQ(call<u32>(c, 0, _rxPipelineClose, RW_ENGINE, OFF_PIPE, 96), 1u);
}

TEST_F(PipelineTest, DestroyingALockedPipelineFreesEachInitBlockOnce) {
    // The last argument leaves the pipeline locked, so the destroy below meets one that was never
    // unlocked.
    u32 p = build({def("A"), def("B"), def("C", 0)}, true);
    ASSERT_NE(p, 0u);
    std::vector<u32> blocks;
    for (u32 i = 0; i < 3; i++) blocks.push_back(call<u32>(c, 0, RxPipelineNodeCreateInitData, node(p, i), 16u));
    std::vector<u32> freed;
    constexpr u32 FREE = 0x000F4400;
    // The replacement notes each address and then passes it on to the real free, so memory is
    // still released while the test counts the calls.
    fake(FREE, [&freed](EeCtx* c) {
        freed.push_back(arg(c, 0));
        call(c, 0, libc::free, arg(c, 0));
    });
    rwFreeFn.set(c, FREE);
    // Read before the destroy, because the pipeline record cannot be relied on afterwards.
    u32 sb = RxPipeline::superBlock.get(c, p);
    call(c, 0, _rxPipelineDestroy, p);
    // A count of exactly 1 catches both mistakes: 0 would be a leaked block and 2 a double free.
    for (u32 b : blocks) EXPECT_EQ(std::count(freed.begin(), freed.end(), b), 1) << std::hex << b;
    EXPECT_EQ(std::count(freed.begin(), freed.end(), sb), 1);
}

TEST_F(PipelineTest, ExecuteRunsTheChainAndCleansUp) {
    u32 p = build({def("A"), def("B"), def("C", 0)});
    ASSERT_NE(p, 0u);
    // A and B each pass the packet on through output 0, which leads to the next node in the chain.
    // C has no outputs, so the packet ends there.
    pass_output["A"] = 0;
    pass_output["B"] = 0;
    create_packet["A"] = true;
    // The flag is set by hand so that the two runs below differ only in the last argument of
    // RxPipelineExecute.
    RxHeap::dirty.set(c, heap(), 1);
    // Flag 0: a dirty heap stays dirty.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0x1234u, 0u), p);
    EXPECT_EQ(log, (std::vector<std::string>{"body A", "body B", "body C"}));
    EXPECT_EQ(RxHeap::dirty.get(c, heap()), 1u);
    // State 1 is what a finished run leaves behind. A packet that has been handed to another node
    // shows state 3 in the packet tests.
    EXPECT_EQ(RxPipeline::embeddedPacketState.get(c, p), 1u);
    EXPECT_EQ(calls_to(BODY)[0].a[1], (u64)rxNodeParams);
    // Flag 1 resets the dirty heap.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0u, 1u), p);
    EXPECT_EQ(RxHeap::dirty.get(c, heap()), 0u);
    // A failing body: NULL, record cleared.
    log.clear();
    // C is last in the chain, so all three bodies are still logged although the run as a whole
    // returns 0.
    body_result["C"] = 0;
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0x1234u, 1u), 0u);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(RxExecution::pipeline.get(c, rxExecution), 0u);
    EXPECT_EQ(RxExecution::data.get(c, rxExecution), 0u);
    EXPECT_EQ(RxExecution::heap.get(c, rxExecution), 0u);
    // A packet created and never passed on is destroyed by the run, the
    // destroy run in place leaving a0 and ra as its call did.
    pass_output.clear();
    body_result.clear();
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0u, 0u), p);
    EXPECT_EQ(RxPipeline::embeddedPacketState.get(c, p), 1u);
    // The arguments are put into the registers directly, since this check is about what the
    // registers hold after the return and not just about the result.
    c->r[R_A0].d[0] = p, c->r[R_A1].d[0] = 0, c->r[R_A2].d[0] = 0;
    RxPipelineExecute(c);
    EXPECT_EQ(c->r[R_V0].d[0], (u64)p);
    // a0 went in as the pipeline and comes out as the embedded packet, the argument of the
    // destroy.
    EXPECT_EQ(c->r[R_A0].d[0], (u64)RxPipeline::embeddedPacket.get(c, p));
    EXPECT_EQ(c->r[R_RA].d[0], (u64)(addr_of::RxPipelineExecute + 8));
}

// Starts each test with an unlocked pipeline of three nodes, a packet created for node 0 and its
// slot 0 locked for writing. n0 leads to n1 through output 0 and to n2 through output 1, and k is
// the address of the locked cluster inside the packet.
class PacketTest : public PipelineTest {
protected:
    u32 A = 0, p = 0, packet = 0, k = 0;
    void SetUp() override {
        PipelineTest::SetUp();
        A = cluster_def("A", 0x77);
        // n0 creates A on output 0 and destroys it on output 1; n1 needs it.
        u32 n0 = node_def({"n0", {{A, 0}}, {{"keep", {1}, 0}, {"drop", {2}, 0}}});
        u32 n1 = node_def({"n1", {{A, 2}}, {}});
        // Kept locked here, because the fragment and the extra path have to be added before the
        // unlock.
        p = build({n0, n1}, true);
        add_fragment(p, {def("n2", 0)});
        // Output entries are 4 bytes wide, so outputs + 4 is output 1 of n0, the one that drops A.
        call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 0)) + 4, node(p, 2));
        ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
        packet = RxPipeline::embeddedPacket.get(c, p);
        // No RxPipelineExecute is running, so the execution record is given its pipeline by hand
        // before the packet is created.
        RxExecution::pipeline.set(c, rxExecution, p);
        ASSERT_EQ(call<u32>(c, 0, RxPacketCreate, node(p, 0)), packet);
        k = call<u32>(c, 0, RxClusterLockWrite, packet, 0u, node(p, 0));
        // The clusters start 20 bytes into the packet, and slot 0 is the first of them.
        ASSERT_EQ(k, packet + 20);
    }
};

TEST_F(PacketTest, ExternalDataNeverReachesTheHeap) {
    u32 ext = 0x00C20000;
    for (u32 i = 0; i < 4; i++) wr32(c, ext + 4 * i, 100 + i);
    u32 entries = RxHeap::entriesUsed.get(c, heap());
    call(c, 0, RxClusterSetExternalData, k, ext, 4u, 4u);
    EXPECT_EQ(RxCluster::flags.get(c, k) & 3u, 3u);
    // With 0x0004 set the lock keeps the external data.
    RxCluster::flags.set(c, k, RxCluster::flags.get(c, k) | rxCLFLAGS_EXTERNALMODIFIABLE);
    EXPECT_EQ(call<u32>(c, 0, RxClusterLockWrite, packet, 0u, 0u), k);
    EXPECT_EQ(RxCluster::data.get(c, k), ext);
    // Without it the lock makes a heap copy of the used elements.
    RxCluster::flags.set(c, k, RxCluster::flags.get(c, k) & ~rxCLFLAGS_EXTERNALMODIFIABLE);
    // Three of the four elements count as used, so the copy must hold 100, 101 and 102; the fourth
    // is not checked.
    RxCluster::numUsed.set(c, k, 3);
    EXPECT_EQ(call<u32>(c, 0, RxClusterLockWrite, packet, 0u, 0u), k);
    u32 copy = RxCluster::data.get(c, k);
    EXPECT_NE(copy, ext);
    // Once the external flag is gone the cluster owns its block, which is why the next
    // RxClusterSetExternalData has to free it.
    EXPECT_EQ(RxCluster::flags.get(c, k) & rxCLFLAGS_EXTERNAL, 0u);
    EXPECT_EQ(RxCluster::numUsed.get(c, k), 3u);
    EXPECT_EQ(RxCluster::currentData.get(c, k), copy);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(rd32(c, copy + 4 * i), 100 + i);
    // Setting external data again frees the heap copy; destroying,
    // initialising and the packet's end leave the external data alone.
    call(c, 0, RxClusterSetExternalData, k, ext, 4u, 4u);
    // The baseline is taken after the heap copy is gone. From here on the cluster holds only
    // external data, so none of the following steps may change the number of used heap entries.
    u32 after_set = RxHeap::entriesUsed.get(c, heap());
    call(c, 0, RxClusterDestroyData, k);
    call(c, 0, RxClusterSetExternalData, k, ext, 4u, 4u);
    call(c, 0, _rxPacketDestroy, packet);
    EXPECT_EQ(RxHeap::entriesUsed.get(c, heap()), after_set);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd32(c, ext + 4 * i), 100 + i);
    (void)entries;
}

TEST_F(PacketTest, SetDataResizeAndDestroy) {
    ASSERT_EQ(call<u32>(c, 0, RxClusterInitializeData, k, 10u, 8u), k);
    u32 block = RxCluster::data.get(c, k);
    EXPECT_EQ(RxCluster::numAlloced.get(c, k), 10u);
    EXPECT_EQ(RxCluster::numUsed.get(c, k), 0u);
    // The held address again: nothing freed.
    call(c, 0, RxClusterSetData, k, block, 8u, 10u);
    // The block header lies 32 bytes before the data. A freeEntry of 0 means the block is still in
    // use, and it turns non-zero once the block is freed.
    EXPECT_EQ(RxHeapBlockHeader::freeEntry.get(c, block - 32), 0u);
    EXPECT_EQ(RxCluster::numUsed.get(c, k), 10u);
    // Resize below the used count clamps it.
    ASSERT_EQ(call<u32>(c, 0, RxClusterResizeData, k, 4u), k);
    EXPECT_EQ(RxCluster::numUsed.get(c, k), 4u);
    EXPECT_EQ(RxCluster::numAlloced.get(c, k), 4u);
    EXPECT_EQ(call<u32>(c, 0, RxClusterDestroyData, k), 0u);
    EXPECT_EQ(RxCluster::data.get(c, k), 0u);
    // Destroying the data clears the pointer but keeps the stride.
    EXPECT_EQ(RxCluster::stride.get(c, k), 8u);
    EXPECT_NE(RxHeapBlockHeader::freeEntry.get(c, block - 32), 0u);
    // Attributes and lookups.
    EXPECT_EQ(call<u32>(c, 0, RxClusterGetAttributes, 0u), 0xFFFFFFFFu);
    EXPECT_EQ(call<u32>(c, 0, RxClusterSetAttributes, 0u, 1u), 0u);
    // n0 lists a single cluster, so index 1 is out of range and gives 0.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeGetPipelineCluster, node(p, 0), 1u), 0u);
    u32 pc = call<u32>(c, 0, RxPipelineNodeGetPipelineCluster, node(p, 0), 0u);
    EXPECT_EQ(RxPipelineCluster::clusterRef.get(c, pc), A);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineClusterGetCreationAttributes, pc), 0x77u);
    EXPECT_EQ(call<s32>(c, 0, RxPipelineNodeSendConfigMsg, node(p, 0), 1u, 2u, 3u), 0);
    EXPECT_EQ(call<s32>(c, 0, RxPipelineNodeSendConfigMsg, 0u, 1u, 2u, 3u), -1);
}

TEST_F(PacketTest, HandOverKeepsOrDropsClusters) {
    call(c, 0, RxClusterInitializeData, k, 2u, 4u);
    u32 block = RxCluster::data.get(c, k);
    // Output 1 (drop): A's mask lacks bit 1; the cluster is released.
    EXPECT_EQ(call<u32>(c, 0, _rxEmbeddedPacketBetweenNodes, p, node(p, 0), 1u), node(p, 2));
    EXPECT_EQ(RxCluster::clusterRef.get(c, k), 0u);
    EXPECT_NE(RxHeapBlockHeader::freeEntry.get(c, block - 32), 0u);
    EXPECT_EQ(RxPipeline::embeddedPacketState.get(c, p), 3u);
    // The packet now looks up its clusters through the table of the receiving node.
    EXPECT_EQ(RxPacket::inputToClusterSlot.get(c, packet), RxPipelineNode::inputToClusterSlot.get(c, node(p, 2)));
    // Mask entry 0 with the bit set keeps every cluster, even one whose own
    // entry lacks it.
    call(c, 0, RxPacketCreate, node(p, 0));
    call(c, 0, RxClusterLockWrite, packet, 0u, 0u);
    call(c, 0, RxClusterInitializeData, k, 2u, 4u);
    u32 masks = RxPipelineNode::slotsContinue.get(c, node(p, 0));
    // Each mask has one bit per output: 0x2 is 1 << 1, so it stands for output 1.
    wr32(c, masks, 0x2);
    EXPECT_EQ(call<u32>(c, 0, _rxEmbeddedPacketBetweenNodes, p, node(p, 0), 1u), node(p, 2));
    EXPECT_NE(RxCluster::clusterRef.get(c, k), 0u);
    // An unconnected output: NULL, packet untouched.
    u32 outs = RxPipelineNode::outputs.get(c, node(p, 0));
    wr32(c, outs, 0xFFFFFFFFu);
    // The table pointer is noted first, so that the check below can show the failed hand-over did
    // not switch the packet to another node's tables.
    u32 tables = RxPacket::slotsContinue.get(c, packet);
    EXPECT_EQ(call<u32>(c, 0, _rxEmbeddedPacketBetweenNodes, p, node(p, 0), 0u), 0u);
    EXPECT_EQ(RxPacket::slotsContinue.get(c, packet), tables);
}

TEST_F(PacketTest, ConnectedOutputsIteration) {
    constexpr u32 CB = 0x000F4410;
    // The callback returns its second argument, which is the connected node, as the check on a[1]
    // below shows.
    fake(CB, [](EeCtx* c) { ret(c, arg(c, 1)); });
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeForAllConnectedOutputs, node(p, 0), p, CB, 0u), node(p, 0));
    // One call for n1 on output 0 and one for n2 on output 1.
    EXPECT_EQ(calls_to(CB).size(), 2u);
    EXPECT_EQ(calls_to(CB)[1].a[1], (u64)node(p, 2));
    // A node from another pipeline: NULL, no call.
    u32 other = build({def("x", 0)});
    // Drops the two calls recorded above, otherwise the check for no calls would fail.
    calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeForAllConnectedOutputs, node(other, 0), p, CB, 0u), 0u);
    EXPECT_TRUE(calls_to(CB).empty());
}

TEST_F(PacketTest, HandOverBetweenPipelines) {
    call(c, 0, RxClusterInitializeData, k, 2u, 4u);
    u32 block = RxCluster::data.get(c, k);
    // A second pipeline whose node 0 requires A.
    u32 q = build({node_def({"m0", {{A, 1}}, {}})});
    ASSERT_EQ(RxPipeline::numInputRequirements.get(c, q), 1u);
    call(c, 0, _rxEmbeddedPacketBetweenPipelines, p, q);
    u32 qp = RxPipeline::embeddedPacket.get(c, q);
    // Finds the cluster in q's packet from the slot number at offset 8 of the first input
    // requirement. Clusters are 28 bytes each after the 20-byte start, so slot 0 is at qp + 20 and
    // slot 1 at qp + 48.
    u32 qk = qp + 20 + 28 * rd32(c, RxPipeline::inputRequirements.get(c, q) + 8);
    EXPECT_EQ(RxCluster::data.get(c, qk), block);
    // The cluster must refer to q's own node entry and no longer to one belonging to p.
    EXPECT_EQ(RxCluster::clusterRef.get(c, qk), rd32(c, RxPipelineNode::slotClusterRefs.get(c, node(q, 0))));
    EXPECT_EQ(RxPipeline::embeddedPacketState.get(c, p), 1u);
    EXPECT_EQ(RxPipeline::embeddedPacketState.get(c, q), 3u);
    EXPECT_EQ(RxHeapBlockHeader::freeEntry.get(c, block - 32), 0u);  // the data went along
}

class RenderStateTest : public RwPipeFixture {
protected:
    // The default vector sits 4 bytes into the pipeline globals. It is 44 bytes long: the eight
    // words compared first, then three more at offsets 32, 36 and 40.
    u32 def_vec() { return rx_pipe_globals(c) + 4; }
};

TEST_F(RenderStateTest, DefaultsAndCopies) {
    const u32 want[8] = {7, 2, 5, 6, 0, 1, 1, 2};
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(rd32(c, def_vec() + 4 * i), want[i]);
    EXPECT_EQ(rd32(c, def_vec() + 32), 0x80402010u);
    EXPECT_EQ(rd32(c, def_vec() + 36), 0u);
    EXPECT_EQ(rd32(c, def_vec() + 40), 0x80402010u);
    // Before start only the default vector takes the defaults.
    rwEngineState.set(c, 2);
    error();
    EXPECT_EQ(call<u32>(c, 0, RxRenderStateVectorSetDefaultRenderStateVector, 0x00C30000u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000018u}));
    // An unchanged count shows that the create is refused before anything is allocated.
    int allocs = alloc_count;
    EXPECT_EQ(call<u32>(c, 0, RxRenderStateVectorCreate, 0u), 0u);
    EXPECT_EQ(alloc_count, allocs);
    EXPECT_EQ(call<u32>(c, 0, RxRenderStateVectorGetDefaultRenderStateVector), 0u);
    rwEngineState.set(c, 3);
    // A change through the default's address reaches later copies.
    u32 d = call<u32>(c, 0, RxRenderStateVectorGetDefaultRenderStateVector);
    ASSERT_EQ(d, def_vec());
    wr32(c, d + 16, 0xBEEF);
    u32 v = call<u32>(c, 0, RxRenderStateVectorCreate, 0u);
    ASSERT_NE(v, 0u);
    for (u32 i = 0; i < 44; i += 4) EXPECT_EQ(rd32(c, v + i), rd32(c, d + i));
    call(c, 0, RxRenderStateVectorDestroy, v);
    error();
    call(c, 0, RxRenderStateVectorDestroy, 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
    EXPECT_EQ(call<u32>(c, 0, RxRenderStateVectorLoadDriverState, 0u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
}

TEST_F(RenderStateTest, DriverStateWithAndWithoutState2) {
    // Each state gets its own number plus 100, so a value in the vector tells which state it was
    // read from: 107 can only be state 7.
    for (u32 s = 1; s <= 16; s++) states[s] = 100 + s;
    states[6] = 0;
    states[12] = 0;
    u32 v = call<u32>(c, 0, RxRenderStateVectorCreate, 1u);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(rd32(c, v), 0x5u);
    EXPECT_EQ(rd32(c, v + 4), 107u);
    EXPECT_EQ(rd32(c, v + 16), 101u);
    // While state 2 is reported, it fills both words: 102 at offset 20 and again at 24.
    EXPECT_EQ(rd32(c, v + 20), 102u);
    EXPECT_EQ(rd32(c, v + 24), 102u);
    EXPECT_EQ(rd32(c, v + 40), 115u);
    report_state_2 = false;
    ASSERT_EQ(call<u32>(c, 0, RxRenderStateVectorLoadDriverState, v), v);
    // Without state 2 the two words are read separately, from state 3 (103) and state 4 (104).
    EXPECT_EQ(rd32(c, v + 20), 103u);
    EXPECT_EQ(rd32(c, v + 24), 104u);
    // States 6 and 12 are already 0; with 5 and 8 cleared as well, the flag word drops from 0x5 to
    // 0.
    for (u32 s : {5u, 8u}) states[s] = 0;
    call(c, 0, RxRenderStateVectorLoadDriverState, v);
    EXPECT_EQ(rd32(c, v), 0u);
}

// The real engine start: all fourteen core modules open, the pipeline and
// immediate-mode modules among them, over the fixture's fake device.
class EngineStartTest : public RwEngineFixture {};

TEST_F(EngineStartTest, OpensAllCoreModules) {
    // The sizes are set before the engine is initialised, so that they are in place when the
    // modules open.
    rxHeapInitialSize.set(c, 4096);
    rxMaxNodesInitial.set(c, 16);
    rxPipelineFreeListBlockSize.set(c, 8);
    rxPipelineFreeListPrealloc.set(c, 1);
    wr32(c, SCRATCH, 0);
    // Init, open and start must run in this order, and each one has to succeed before the next is
    // tried.
    ASSERT_EQ(call<u32>(c, 0, RwEngineInit, 0u, 0u, 0x20000u), 1u);
    ASSERT_EQ(call<u32>(c, 0, RwEngineOpen, SCRATCH), 1u);
    ASSERT_EQ(call<u32>(c, 0, RwEngineStart), 1u);
    EXPECT_EQ(rxPipelineModuleOpen.get(c), 1u);
    EXPECT_NE(rxGlobalHeap.get(c), 0u);
    EXPECT_EQ(rwIm3DInstances.get(c), 1);
    // The immediate-mode globals live inside the engine block, at the offset the module was given.
    EXPECT_EQ(rwIm3DGlobals.get(c), RW_ENGINE + rwIm3DGlobalsOffset.get(c));
    EXPECT_NE(call<u32>(c, 0, RxPipelineCreate), 0u);
    EXPECT_NE(call<u32>(c, 0, RxRenderStateVectorGetDefaultRenderStateVector), 0u);
    // Stopping the engine closes the modules again, so the open flag and the instance count both
    // return to 0.
    call(c, 0, RwEngineStop);
    EXPECT_EQ(rxPipelineModuleOpen.get(c), 0u);
    EXPECT_EQ(rwIm3DInstances.get(c), 0);
}

}  // namespace
