// Locking and compiling: node order and callbacks, the node sort's
// placements and refusals, the dependency chasing's tables and errors,
// roll-backs, node destruction and the compile scratch.
#include <algorithm>
#include <random>

#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

namespace {

class CompileTest : public RwPipeFixture {
protected:
    u32 simple(const std::string& name, u32 outputs = 1, bool cb = true) {
        Def d{name, {}, {}, 0, cb};
        for (u32 k = 0; k < outputs; k++) d.outputs.push_back({"out" + std::to_string(k), {}, 0});
        return node_def(d);
    }
    std::vector<std::string> names(u32 pipe) {
        std::vector<std::string> out;
        for (u32 i = 0; i < RxPipeline::numNodes.get(c, pipe); i++) out.push_back(name_of_node(node(pipe, i)));
        return out;
    }
    u32 uses(u32 def) { return (u32)RxNodeDefinition::InputPipesCnt.get(c, def); }
};

TEST_F(CompileTest, ChainsCompileInOrderWithCallbacksAndForwardOutputs) {
    u32 a = simple("A"), b = simple("B"), d = simple("C", 0);
    u32 p = build({a, b, d});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(RxPipeline::locked.get(c, p), 0u);
    EXPECT_EQ(names(p), (std::vector<std::string>{"A", "B", "C"}));
    // Initialisation from the last node to the first, then configuration.
    EXPECT_EQ(log, (std::vector<std::string>{"definit C", "init C", "definit B", "init B", "definit A", "init A",
                                             "config C", "config B", "config A"}));
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{2});
    EXPECT_EQ(RxPipelineNode::outputs.get(c, node(p, 2)), 0u);
    // The packed run lies right behind the node records.
    EXPECT_EQ(RxPipelineNode::outputs.get(c, node(p, 0)), RxPipeline::nodes.get(c, p) + 3 * RX_NODE_SIZE);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(RxPipelineNode::topSortData.get(c, node(p, i)), 0u);
    EXPECT_EQ(uses(a), 1u);

    // One node, and one definition shared by two nodes: initialised once.
    log.clear();
    u32 s = simple("S", 1);
    u32 q = build({s, s, simple("T", 0)});
    ASSERT_NE(q, 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "definit S"), 1);
    EXPECT_EQ(uses(s), 2u);
    log.clear();
    ASSERT_EQ(call<u32>(c, 0, RxPipelineLock, q), q);
    EXPECT_EQ(log, (std::vector<std::string>{"term S", "term S", "defterm S", "term T", "defterm T"}));
    EXPECT_EQ(uses(s), 0u);
    // Lock restores the outputs and gives zeroed compile records.
    EXPECT_EQ(outputs_of(node(q, 0)), std::vector<u32>{1});
    EXPECT_EQ(outputs_of(node(q, 1)), std::vector<u32>{2});
    u32 rec = RxPipelineNode::topSortData.get(c, node(q, 1));
    EXPECT_EQ(rec, RxPipeline::nodes.get(c, q) + 168 * MAX_NODES + 12);
    EXPECT_EQ(rd32(c, rec), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineLock, q), q);  // a second lock changes nothing
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, q), q);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, q), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x34}));
}

TEST_F(CompileTest, EntryPointTwoOfChainTwoZeroOne) {
    u32 p = build({}, true);
    u32 a = simple("N0"), b = simple("N1", 1), e = simple("N2");
    ASSERT_NE(add_fragment(p, {a}), 0u);
    ASSERT_NE(add_fragment(p, {b}), 0u);
    ASSERT_NE(add_fragment(p, {e}), 0u);
    // 2 -> 0 -> 1
    call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 2)), node(p, 0));
    call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 0)), node(p, 1));
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeSetEntryPoint, p, node(p, 2)), p);
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    EXPECT_EQ(names(p), (std::vector<std::string>{"N2", "N0", "N1"}));
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{2});
    EXPECT_EQ(outputs_of(node(p, 2)), std::vector<u32>{0xFFFFFFFFu});
    EXPECT_EQ(RxPipeline::entryPoint.get(c, p), 0u);
}

TEST_F(CompileTest, DiamondPlacesTheJoinAfterBothPredecessors) {
    // A's output 0 leads to B and output 1 to C; C leads to B.
    u32 p = build({}, true);
    add_fragment(p, {simple("A", 2)});
    add_fragment(p, {simple("B", 0)});
    add_fragment(p, {simple("C", 1)});
    u32 ao = RxPipelineNode::outputs.get(c, node(p, 0));
    call(c, 0, RxLockedPipeAddPath, p, ao, node(p, 1));
    call(c, 0, RxLockedPipeAddPath, p, ao + 4, node(p, 2));
    call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 2)), node(p, 1));
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    EXPECT_EQ(names(p), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(outputs_of(node(p, 0)), (std::vector<u32>{2, 1}));
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{2});
}

TEST_F(CompileTest, GraphRefusals) {
    struct Case {
        const char* what;
        int kind;
        s32 code;
    };
    for (Case k : {Case{"entry point past the nodes", 0, 0x24}, Case{"link into the entry", 1, 0x24},
                   Case{"node without input", 2, 0x22}, Case{"cycle reached from the entry", 3, 0x1C},
                   Case{"cycle on its own", 4, 0x1C}}) {
        SCOPED_TRACE(k.what);
        raise(0, 0);  // take any pending error out first
        error();
        u32 p = build({}, true);
        add_fragment(p, {simple("X", 2), simple("Y", 1), simple("Z", 1)});
        // X -> Y -> Z so far; X's output 1 is free.
        auto out = [&](u32 i, u32 k2) { return RxPipelineNode::outputs.get(c, node(p, i)) + 4 * k2; };
        switch (k.kind) {
        case 0: RxPipeline::entryPoint.set(c, p, 3); break;
        case 1: call(c, 0, RxLockedPipeAddPath, p, out(2, 0), node(p, 0)); break;
        case 2: call(c, 0, RxLockedPipeDeletePath, p, out(0, 0), node(p, 1)); break;
        case 3: call(c, 0, RxLockedPipeAddPath, p, out(2, 0), node(p, 1)); break;
        case 4:
            call(c, 0, RxLockedPipeDeletePath, p, out(0, 0), node(p, 1));
            call(c, 0, RxLockedPipeAddPath, p, out(2, 0), node(p, 1));
            RxPipeline::entryPoint.set(c, p, 0);
            break;
        }
        if (k.kind == 4) {
            // Y and Z lead only to each other: both have inputs, neither is reached.
            EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
        } else {
            EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
        }
        EXPECT_EQ(error(), (RwError{1, k.code}));
        EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
    }
}

TEST_F(CompileTest, ChaseWorkedExample) {
    u32 A = cluster_def("A", 0x55);
    u32 n0 = node_def({"n0", {{A, 0}}, {{"o", {1}, 0}}});
    u32 n1 = node_def({"n1", {{A, 1}}, {{"o", {0}, 0}}});
    u32 n2 = node_def({"n2", {{A, 2}}, {}});
    u32 p = build({n0, n1, n2});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(RxPipeline::packetNumClusterSlots.get(c, p), 1u);
    u32 packet = RxPipeline::embeddedPacket.get(c, p);
    EXPECT_EQ(RxPacket::numClusters.get(c, packet), 1u);
    EXPECT_EQ(RxPacket::pipeline.get(c, packet), p);
    u32 table = rd32(c, RxPipelineNode::slotClusterRefs.get(c, node(p, 0)));
    EXPECT_EQ(RxPipelineCluster::clusterRef.get(c, table), A);
    EXPECT_EQ(RxPipelineCluster::creationAttributes.get(c, table), 0x55u);
    const u32 masks[3][2] = {{1, 1}, {1, 1}, {0, 0}};
    for (u32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        u32 nd = node(p, i);
        EXPECT_EQ(rd32(c, RxPipelineNode::slotClusterRefs.get(c, nd)), table);
        EXPECT_EQ(rd32(c, RxPipelineNode::inputToClusterSlot.get(c, nd)), 0u);
        EXPECT_EQ(rd32(c, RxPipelineNode::slotsContinue.get(c, nd)), masks[i][0]);
        EXPECT_EQ(rd32(c, RxPipelineNode::slotsContinue.get(c, nd) + 4), masks[i][1]);
    }
    EXPECT_EQ(RxPipeline::numInputRequirements.get(c, p), 0u);
    // The packet sits in the kept part of the cut super-block, 48 bytes.
    EXPECT_EQ(RxPipelineNode::slotClusterRefs.get(c, node(p, 0)) - packet, 48u + 8u);
}

TEST_F(CompileTest, NoClustersGivesAnEmptyPacket) {
    u32 p = build({simple("A"), simple("B", 0)});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(RxPipeline::packetNumClusterSlots.get(c, p), 0u);
    EXPECT_EQ(RxPipelineNode::slotClusterRefs.get(c, node(p, 0)), 0u);
    EXPECT_EQ(rd32(c, RxPipelineNode::slotsContinue.get(c, node(p, 1))), 0xFFFFFFFFu);
    EXPECT_EQ(RxPipeline::numInputRequirements.get(c, p), 0u);
}

TEST_F(CompileTest, ChaseErrors) {
    u32 A = cluster_def("A");
    struct Case {
        const char* what;
        std::vector<Def> defs;
        s32 code;
    };
    std::vector<Case> cases = {
        {"zero reference", {{"z", {{0, 1}}, {}}}, 0x1F},
        {"cluster twice", {{"t", {{A, 1}, {A, 1}}, {}}}, 0x1E},
        {"required cluster destroyed", {{"d", {{A, 0}}, {{"o", {2}, 0}}}, {"p", {}, {{"o", {}, 0}}}, {"r", {{A, 1}}, {}}},
         0x1D},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        error();
        std::vector<u32> defs;
        for (auto& d : k.defs) defs.push_back(node_def(d));
        u32 p = build(defs, true);
        ASSERT_NE(p, 0u);
        EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
        EXPECT_EQ(error(), (RwError{1, k.code}));
        // The locked form is back.
        EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
        EXPECT_EQ(RxPipelineNode::outputs.get(c, node(p, 0)), RxPipeline::nodes.get(c, p) + 40 * MAX_NODES);
    }
    // Destroyed and created again before the requiring node: no error.
    u32 p = build({node_def({"d", {{A, 0}}, {{"o", {2}, 0}}}), node_def({"m", {{A, 0}}, {{"o", {1}, 0}}}),
                   node_def({"r", {{A, 1}}, {}})});
    EXPECT_NE(p, 0u);
}

TEST_F(CompileTest, ChaseRecordThatCannotBeAllocatedFailsWith20) {
    // A super-block far too small for the chase's records: the estimate is
    // forced down by a maximum of 2 nodes with 32 clusters of interest.
    u32 p = build({}, true);
    std::vector<Cluster> many;
    for (int i = 0; i < 32; i++) many.push_back({cluster_def("c" + std::to_string(i)), 2});
    u32 d = node_def({"big", many, {}});
    ASSERT_NE(add_fragment(p, {d}), 0u);
    // Leave room for nothing between the ends: max nodes now equals n.
    RxPipelineGlobals::maxNodesPerPipe.set(c, rx_pipe_globals(c), 1);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    RwError e = error();
    EXPECT_EQ(e.plugin, 0);  // the allocator's 0x80000013 came first
    EXPECT_EQ((u32)e.code, 0x80000013u);
}

TEST_F(CompileTest, OptionalClustersDestroyedOnAllOrSomeInputs) {
    u32 A = cluster_def("A");
    // S feeds X and Y; both feed J; J feeds K which wants A optionally.
    auto pipeline = [&](u32 y_value) {
        u32 p = build({}, true);
        add_fragment(p, {node_def({"S", {{A, 0}}, {{"a", {1}, 0}, {"b", {1}, 0}}})});
        add_fragment(p, {node_def({"X", {}, {{"o", {}, 2}}})});
        add_fragment(p, {node_def({"Y", {}, {{"o", {}, y_value}}})});
        add_fragment(p, {node_def({"J", {}, {{"o", {}, 0}}}), node_def({"K", {{A, 2}}, {}})});
        u32 so = RxPipelineNode::outputs.get(c, node(p, 0));
        call(c, 0, RxLockedPipeAddPath, p, so, node(p, 1));
        call(c, 0, RxLockedPipeAddPath, p, so + 4, node(p, 2));
        call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 1)), node(p, 3));
        call(c, 0, RxLockedPipeAddPath, p, RxPipelineNode::outputs.get(c, node(p, 2)), node(p, 3));
        return call<u32>(c, 0, RxLockedPipeUnlock, p);
    };
    u32 all = pipeline(2), some = pipeline(0);
    ASSERT_NE(all, 0u);
    ASSERT_NE(some, 0u);
    // Order S, X, Y, J, K in both. Destroyed on every input of J: K has no slot for A.
    EXPECT_EQ(rd32(c, RxPipelineNode::inputToClusterSlot.get(c, node(all, 4))), 0xFFFFFFFFu);
    EXPECT_EQ(RxPipeline::packetNumClusterSlots.get(c, all), 0u);
    EXPECT_EQ(rd32(c, RxPipelineNode::inputToClusterSlot.get(c, node(some, 4))), 0u);
    EXPECT_EQ(RxPipeline::packetNumClusterSlots.get(c, some), 1u);
}

TEST_F(CompileTest, ForcedClustersAndSortedInputRequirements) {
    u32 A = cluster_def("A"), B = cluster_def("B"), F = cluster_def("F");
    // Node 0 asks for B and A (B's address above A's); node 1 forces F.
    u32 n0 = node_def({"n0", {{B, 1}, {A, 2}}, {{"o", {0, 0}, 0}}});
    u32 n1 = node_def({"n1", {{F, 0, 1}}, {}});
    u32 p = build({n0, n1});
    ASSERT_NE(p, 0u);
    ASSERT_EQ(RxPipeline::numInputRequirements.get(c, p), 2u);
    u32 reqs = RxPipeline::inputRequirements.get(c, p);
    EXPECT_EQ(rd32(c, reqs), A);
    EXPECT_EQ(rd32(c, reqs + 4), 2u);
    EXPECT_EQ(rd32(c, reqs + 12), B);
    EXPECT_EQ(rd32(c, reqs + 16), 1u);
    // A and B live at node 0 only (nothing downstream wants them) in two
    // slots; F, forced at node 1, never meets them and shares slot 0.
    EXPECT_EQ(RxPipeline::packetNumClusterSlots.get(c, p), 2u);
    u32 a_slot = rd32(c, RxPipelineNode::inputToClusterSlot.get(c, node(p, 0)) + 4);
    u32 b_slot = rd32(c, RxPipelineNode::inputToClusterSlot.get(c, node(p, 0)));
    EXPECT_NE(a_slot, b_slot);
    EXPECT_EQ(rd32(c, RxPipelineNode::inputToClusterSlot.get(c, node(p, 1))), 0u);
    u32 f_ref = rd32(c, RxPipelineNode::slotClusterRefs.get(c, node(p, 1)));
    EXPECT_EQ(RxPipelineCluster::clusterRef.get(c, f_ref), F);
}

TEST_F(CompileTest, AllocatorThatAlwaysMovesTheBlock) {
    // Every reallocation moves: the pointers into the super-block follow.
    constexpr u32 MOVER = 0x000F4300;
    fake(MOVER, [](EeCtx* c) {
        u32 old = arg(c, 0), size = arg(c, 1);
        u32 nu = call<u32>(c, 0, libc::malloc, size);
        if (old) {
            call(c, 0, libc::memcpy, nu, old, size);
            call(c, 0, libc::free, old);
        }
        ret(c, nu);
    });
    rwReallocFn.set(c, MOVER);
    u32 A = cluster_def("A");
    u32 p = build({node_def({"n0", {{A, 0}}, {{"o", {1}, 0}}}), node_def({"n1", {{A, 1}}, {}})});
    ASSERT_NE(p, 0u);
    u32 sb = RxPipeline::superBlock.get(c, p), size = RxPipeline::superBlockSize.get(c, p);
    auto inside = [&](u32 a) { return a >= sb && a < sb + size; };
    EXPECT_TRUE(inside(RxPipeline::embeddedPacket.get(c, p)));
    for (u32 i = 0; i < 2; i++)
        for (u32 off : {12u, 16u, 24u}) EXPECT_TRUE(inside(rd32(c, node(p, i) + off))) << i << " " << off;
    EXPECT_TRUE(inside(RxPipelineNode::outputs.get(c, node(p, 0))));
    ASSERT_EQ(call<u32>(c, 0, RxPipelineLock, p), p);
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
}

TEST_F(CompileTest, FailingConfigurationRollsBackEverything) {
    u32 a = simple("A"), b = simple("B", 0);
    u32 p = build({a, b}, true);
    refuse["config A"] = true;
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"term A", "defterm A", "term B", "defterm B"}));
    EXPECT_EQ(uses(a), 0u);
    EXPECT_EQ(uses(b), 0u);
    EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
    // The cut super-block grew back and the locked form is whole.
    EXPECT_GE(RxPipeline::superBlockSize.get(c, p), 180 * MAX_NODES);
    EXPECT_EQ(RxPipelineNode::topSortData.get(c, node(p, 1)), RxPipeline::nodes.get(c, p) + 168 * MAX_NODES + 12);
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
    refuse.clear();
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);

    // A failing node initialisation rolls back only the nodes behind it.
    u32 q = build({simple("P"), simple("Q"), simple("R", 0)}, true);
    log.clear();
    refuse["init Q"] = true;
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, q), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"definit R", "init R", "definit Q", "init Q", "defterm Q", "term R",
                                             "defterm R"}));
}

TEST_F(CompileTest, RollBackAfterTheCutThatCannotGrowEmptiesThePipeline) {
    u32 p = build({simple("A"), simple("B", 0)}, true);
    u32 node_a = node(p, 0);
    ASSERT_NE(call<u32>(c, 0, RxPipelineNodeCreateInitData, node_a, 16u), 0u);
    refuse["config B"] = true;
    // Every reallocation after the cut fails.
    constexpr u32 REFUSER = 0x000F4310;
    int reallocs = 0;
    fake(REFUSER, [&reallocs](EeCtx* c) {
        u32 old = arg(c, 0), size = arg(c, 1);
        if (++reallocs > 1) return ret(c, 0u);
        ret(c, call<u32>(c, 0, libc::realloc, old, size));
    });
    rwReallocFn.set(c, REFUSER);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipeline::locked.get(c, p), 0u);
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), 0u);
    EXPECT_EQ(RxPipeline::superBlock.get(c, p), 0u);
    call(c, 0, _rxPipelineDestroy, p);  // and it can still be destroyed
}

TEST_F(CompileTest, TooManyPackedOutputsAreRefused) {
    // Two nodes of 32 outputs each with a maximum of 4 nodes: 256 bytes of
    // packed outputs against 80 behind the node records.
    RxPipelineGlobals::maxNodesPerPipe.set(c, rx_pipe_globals(c), 40);
    u32 p = build({simple("W", 32), simple("V", 0)}, true);
    RxPipelineGlobals::maxNodesPerPipe.set(c, rx_pipe_globals(c), 4);
    ASSERT_NE(p, 0u);
    error();
    // (the output blocks are laid out for 40; the check uses the maximum now)
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
}

TEST_F(CompileTest, DestroyingNodesOfLockedAndUnlockedPipelines) {
    u32 p = build({}, true);
    add_fragment(p, {simple("N0", 1), simple("N1", 2), simple("N2", 1)});
    // N1's second output leads to N0... not allowed in a compile, fine locked.
    u32 o1 = RxPipelineNode::outputs.get(c, node(p, 1));
    wr32(c, o1 + 4, 0);
    u32 rec2 = RxPipelineNode::topSortData.get(c, node(p, 2));
    wr32(c, rec2, 0x1234);
    call(c, 0, RxLockedPipeDeleteNode, p, node(p, 0));
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), 2u);
    EXPECT_EQ(names(p), (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(outputs_of(node(p, 0)), (std::vector<u32>{1, 0xFFFFFFFFu}));
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{0xFFFFFFFFu});
    // Each position keeps its own block and record; contents moved along.
    EXPECT_EQ(RxPipelineNode::outputs.get(c, node(p, 0)), RxPipeline::nodes.get(c, p) + 40 * MAX_NODES);
    EXPECT_EQ(RxPipelineNode::topSortData.get(c, node(p, 1)), RxPipeline::nodes.get(c, p) + 168 * MAX_NODES + 12);
    EXPECT_EQ(rd32(c, RxPipelineNode::topSortData.get(c, node(p, 1))), 0x1234u);
    // Removing the last node moves nothing but unconnects outputs into it.
    call(c, 0, RxLockedPipeDeleteNode, p, node(p, 1));
    EXPECT_EQ(outputs_of(node(p, 0)), (std::vector<u32>{0xFFFFFFFFu, 0xFFFFFFFFu}));

    // A node of a compiled pipeline: callbacks and a zeroed record.
    u32 a = simple("U", 1), b = simple("V", 0);
    u32 q = build({a, b});
    log.clear();
    u32 n0 = node(q, 0);
    call(c, 0, PipelineNodeDestroy, n0, q);
    EXPECT_EQ(log, (std::vector<std::string>{"term U", "defterm U"}));
    for (u32 off = 0; off < 40; off += 4) EXPECT_EQ(rd32(c, n0 + off), 0u);
    EXPECT_EQ(name_of_node(node(q, 1)), "V");
}

TEST_F(CompileTest, ScratchEnds) {
    u32 base = 0x00C00000;
    _rxStalacMiteEnd.set(c, base);
    _rxStalacTiteEnd.set(c, base + 20);
    for (u32 s : {1u, 2u, 3u, 4u}) {
        u32 before = _rxStalacMiteEnd.get(c);
        EXPECT_EQ(call<u32>(c, 0, StalacMiteAlloc, s), before);
        EXPECT_EQ(_rxStalacMiteEnd.get(c), before + 4);
    }
    EXPECT_EQ(call<u32>(c, 0, StalacTiteAlloc, 0u), base + 20);
    EXPECT_EQ(call<u32>(c, 0, StalacMiteAlloc, 0u), base + 16);
    error();
    EXPECT_EQ(call<u32>(c, 0, StalacTiteAlloc, 5u), 0u);  // 8 bytes do not fit in 4
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(_rxStalacTiteEnd.get(c), base + 20);
    EXPECT_EQ(call<u32>(c, 0, StalacTiteAlloc, 4u), base + 16);  // exact fit
    EXPECT_EQ(_rxStalacMiteEnd.get(c), _rxStalacTiteEnd.get(c));
    EXPECT_EQ(call<u32>(c, 0, StalacMiteAlloc, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, StalacTiteAlloc, 1u), 0u);
}

TEST_F(CompileTest, ThirtyThreeLiveClustersAtANodeFailTheCompilation) {
    // n0 creates 32 clusters for n2, which wants them all; n1 passes them
    // through and forces one more: 33 live at n1.
    std::vector<Cluster> made, wanted;
    std::vector<u32> ones;
    for (int i = 0; i < 32; i++) {
        u32 k = cluster_def("k" + std::to_string(i));
        made.push_back({k, 0});
        wanted.push_back({k, 2});
        ones.push_back(1);
    }
    u32 n0 = node_def({"n0", made, {{"o", ones, 0}}});
    u32 n1 = node_def({"n1", {{cluster_def("F"), 0, 1}}, {{"o", {0}, 0}}});
    u32 n2 = node_def({"n2", wanted, {}});
    RxPipelineGlobals::maxNodesPerPipe.set(c, rx_pipe_globals(c), 64);  // room for the chase's records
    u32 p = build({n0, n1, n2}, true);
    ASSERT_NE(p, 0u);
    error();
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
}

TEST_F(CompileTest, TablesThatDoNotFitFailTheCompilation) {
    // A private data area larger than the compile room: the bottom end
    // cannot supply it.
    u32 p = build({}, true);
    ASSERT_NE(add_fragment(p, {node_def({"big", {}, {}, 100000})}), 0u);
    error();
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipeline::locked.get(c, p), 1u);
    EXPECT_EQ(RxPipelineNode::topSortData.get(c, node(p, 0)), RxPipeline::nodes.get(c, p) + 168 * MAX_NODES);
}

class SortTest : public RwPipeFixture {
protected:
    u32 array = 0x00C10000;
    std::vector<u32> keys(u32 n, u32 stride = 12) {
        std::vector<u32> k;
        for (u32 i = 0; i < n; i++) k.push_back(rd32(c, array + i * stride));
        return k;
    }
    void put_keys(const std::vector<u32>& k, u32 stride = 12) {
        for (size_t i = 0; i < k.size(); i++) {
            wr32(c, array + (u32)i * stride, k[i]);
            wr32(c, array + (u32)i * stride + 4, (u32)i);  // the record's tag
        }
    }
};

TEST_F(SortTest, RadixSortsAnyCountAndKeepsRecordsWhole) {
    std::mt19937 rng(7);
    for (u32 n : {2u, 3u, 5u, 6u, 7u, 40u, 200u}) {
        for (u32 mode = 0; mode < 3; mode++) {
            std::vector<u32> k(n);
            for (auto& x : k) x = mode == 0 ? rng() : mode == 1 ? 0x100u | (rng() & 1) : 5;
            put_keys(k);
            call(c, 0, _rx_rxRadixExchangeSort, array, n, 12u, 0u, 0u, 0xFFFFFFFFu);
            std::vector<u32> sorted = k;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(keys(n), sorted) << n << " " << mode;
            for (u32 i = 0; i < n; i++) EXPECT_EQ(k[rd32(c, array + 12 * i + 4)], rd32(c, array + 12 * i));
        }
    }
}

TEST_F(SortTest, GateAndSelectionSort) {
    put_keys({3, 1, 2});
    call(c, 0, _rx_rxRadixExchangeSort, 0u, 3u, 12u, 0u, 0u, 0xFFFFFFFFu);
    call(c, 0, _rx_rxRadixExchangeSort, array, 1u, 12u, 0u, 0u, 0xFFFFFFFFu);
    call(c, 0, _rx_rxRadixExchangeSort, array, 3u, 12u, 0u, 5u, 5u);
    call(c, 0, _rx_rxRadixExchangeSort, array, 3u, 12u, 9u, 0u, 0xFFFFFFFFu);
    EXPECT_EQ(keys(3), (std::vector<u32>{3, 1, 2}));
    // Selection: among equal keys the first one moves forward.
    put_keys({4, 2, 9, 2});
    call(c, 0, _rxSelectionSort, array, 4u, 12u, 0u, 0u, 0xFFFFFFFFu);
    EXPECT_EQ(keys(4), (std::vector<u32>{2, 2, 4, 9}));
    EXPECT_EQ(rd32(c, array + 4), 1u);
}

}  // namespace
