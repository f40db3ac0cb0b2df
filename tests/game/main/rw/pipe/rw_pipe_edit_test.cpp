// Editing pipelines: the builders' path, fragments and their roll-back,
// paths, the entry point, replacing and deleting nodes, finding nodes and
// outputs, initialisation data, cloning, private definition copies,
// cluster requests and debug nodes.
#include <algorithm>
#include <tuple>

#include "support/game/main/rw/pipe/rw_pipe_fixture.h"

namespace {

// Edits pipelines in their locked form and checks the node records, links and definitions that
// result. A typical test builds a pipeline that stays locked, adds or removes nodes and paths,
// unlocks it to compile, and sometimes executes it and reads the bodies' log. Nodes are addressed
// by position and outputs hold the position of their target, or 0xFFFFFFFF when unconnected, so an
// edit that renumbers nodes changes what both mean. CloneTest builds on this for private
// definition copies and debug nodes.
class EditTest : public RwPipeFixture {
protected:
    // Makes a definition without clusters or callbacks whose outputs are named out0, out1 and so
    // on. With outputs at 0 it can only end a chain.
    u32 simple(const std::string& name, u32 outputs = 1) {
        Def d{name, {}, {}, 0, false};
        for (u32 k = 0; k < outputs; k++) d.outputs.push_back({"out" + std::to_string(k), {}, 0});
        return node_def(d);
    }
    // Address of output word k of node i. It is looked up on each use, since deleting or replacing
    // nodes moves records.
    u32 out(u32 pipe, u32 i, u32 k = 0) { return RxPipelineNode::outputs.get(c, node(pipe, i)) + 4 * k; }
    std::vector<std::string> names(u32 pipe) {
        std::vector<std::string> v;
        for (u32 i = 0; i < RxPipeline::numNodes.get(c, pipe); i++) v.push_back(name_of_node(node(pipe, i)));
        return v;
    }
};

TEST_F(EditTest, BuildersPathExecutes) {
    u32 d = simple("PS2Node.csl", 0);
    u32 p = call<u32>(c, 0, RxPipelineCreate);
    ASSERT_EQ(call<u32>(c, 0, RxPipelineLock, p), p);
    // The definitions end with a 0. The argument before them may be null when the index of the
    // first new node is not wanted.
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeAddFragment, p, 0u, d, 0u), p);
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    put_text(0x00C80000, "PS2Node.csl");
    put_text(0x00C80100, "ps2node.csl");
    EXPECT_EQ(call<u32>(c, 0, RxPipelineFindNodeByName, p, 0x00C80000u, 0u, 0u), node(p, 0));
    // Names are compared with case, so the lower-case spelling finds nothing.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineFindNodeByName, p, 0x00C80100u, 0u, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0u, 1u), p);
    EXPECT_EQ(log, std::vector<std::string>{"body PS2Node.csl"});
}

TEST_F(EditTest, FragmentOfEightThroughTheVariadicSlots) {
    std::vector<u32> d;
    for (int i = 0; i < 8; i++) d.push_back(simple("F" + std::to_string(i), i == 7 ? 0 : 1));
    u32 p = build({}, true);
    // The ending 0 is the eleventh argument, after the pipeline, the index address and eight
    // definitions.
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeAddFragment, p, 0x00C80000u, d[0], d[1], d[2], d[3], d[4], d[5], d[6],
                        d[7], 0u),
              p);
    // Receives the position of the fragment's first node, which is 0 in an empty pipeline.
    EXPECT_EQ(rd32(c, 0x00C80000), 0u);
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), 8u);
    // A fragment links output 0 of each node to the node added after it.
    for (u32 i = 0; i < 7; i++) EXPECT_EQ(rd32(c, out(p, i)), i + 1);
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    // F0 to F6 pass on through output 0, so a single execution reaches all eight bodies.
    for (int i = 0; i < 7; i++) pass_output["F" + std::to_string(i)] = 0;
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0u, 1u), p);
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(EditTest, FragmentRefusalsAndRollBack) {
    u32 p = build({simple("A")}, true);
    error();
    // A middle definition without outputs: its successor cannot be linked.
    EXPECT_EQ(add_fragment(p, {simple("B"), simple("C", 0), simple("D")}), 0u);
    // B and C are taken out again with the failed fragment, leaving only A.
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), 1u);
    EXPECT_EQ(names(p), std::vector<std::string>{"A"});
    // The fragment's own nodes are linked to each other, never to a node that was there before, so
    // A stays unconnected.
    EXPECT_EQ(rd32(c, out(p, 0)), 0xFFFFFFFFu);
    // No definitions: NULL without an error.
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddFragment, p, 0u, 0u), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    // Past the maximum: 0x2A before any set-up; exactly the maximum is fine.
    std::vector<u32> many(8, simple("M"));
    // One node plus eight makes nine.
    EXPECT_NE(add_fragment(p, many), 0u);
    std::vector<u32> seven(7, simple("M"));
    // Nine plus eight is 17, one past the maximum. Seven more in the call below give exactly 16.
    EXPECT_EQ(add_fragment(p, {seven[0], seven[1], seven[2], seven[3], seven[4], seven[5], seven[6], seven[0]}), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x2A}));
    EXPECT_NE(add_fragment(p, seven), 0u);
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), MAX_NODES);
    // Definitions past the limits: 33 outputs, 33 clusters; outputs not below max.
    u32 q = build({}, true);
    // Sixteen outputs pass the limit of 32 but equal the maximum number of nodes, so they get the
    // code for too many nodes.
    for (auto [outs, clusters, code] : std::vector<std::tuple<u32, u32, s32>>{{33, 0, 0x29}, {0, 33, 0x28}, {16, 0, 0x2A}}) {
        Def d{"L"};
        for (u32 k = 0; k < outs; k++) d.outputs.push_back({"o", {}, 0});
        for (u32 k = 0; k < clusters; k++) d.clusters.push_back({cluster_def("k")});
        error();
        EXPECT_EQ(add_fragment(q, {node_def(d)}), 0u);
        EXPECT_EQ(error(), (RwError{1, code}));
    }
    // Unlocked: 0x34; NULL: 0x80000016.
    u32 r = build({simple("U", 0)});
    // build without its second argument returns a compiled pipeline, which cannot be edited until
    // it is locked.
    EXPECT_EQ(add_fragment(r, {simple("V")}), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x34}));
    EXPECT_EQ(add_fragment(0, {simple("V")}), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
}

TEST_F(EditTest, PathsAndEntryPoint) {
    u32 p = build({}, true);
    // A and B are added in separate calls so that they start unlinked.
    add_fragment(p, {simple("A", 2)});
    add_fragment(p, {simple("B")});
    // The entry point is the first node until it is set.
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeGetEntryPoint, p), node(p, 0));
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 0), node(p, 1)), p);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 0), node(p, 0)), 0u);  // already connected
    // The refused second path must not overwrite the first target.
    EXPECT_EQ(rd32(c, out(p, 0)), 1u);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 0, 1), node(p, 1) + 4), 0u);  // off a boundary
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 0, 1), node(p, 2)), 0u);      // past the count
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeDeletePath, p, out(p, 0), node(p, 0)), 0u);      // not its target
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeDeletePath, p, out(p, 0), node(p, 1)), p);
    // Adding the path again works only because deleting it marked the output as free.
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 0), node(p, 1)), p);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeSetEntryPoint, p, node(p, 1)), p);
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeGetEntryPoint, p), node(p, 1));
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeSetEntryPoint, p, node(p, 5)), 0u);
    // Position 5 is past the two nodes, and the refusal keeps the earlier entry point.
    EXPECT_EQ(RxPipeline::entryPoint.get(c, p), 1u);
    // Outputs by name and index, inputs.
    put_text(0x00C80000, "out1");
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeFindOutputByName, node(p, 0), 0x00C80000u), out(p, 0, 1));
    // B has out0 only. Names are searched within the given node, not the whole pipeline.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeFindOutputByName, node(p, 1), 0x00C80000u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeFindOutputByIndex, node(p, 0), 2u), 0u);
    // A node's input is the node itself, which is why AddPath takes the node address as its
    // target.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeFindInput, node(p, 1)), node(p, 1));
    EXPECT_EQ(call<u32>(c, 0, RxPipelineFindNodeByIndex, p, 2u), 0u);
}

TEST_F(EditTest, FindByNameWithAStartNode) {
    u32 p = build({simple("X"), simple("Y"), simple("X", 0)}, true);
    put_text(0x00C80000, "X");
    u32 idx = 0x00C80100;
    // The search begins after the start node: node 0 is also named X, yet node 2 is found.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineFindNodeByName, p, 0x00C80000u, node(p, 0), idx), node(p, 2));
    EXPECT_EQ(rd32(c, idx), 2u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineFindNodeByName, p, 0x00C80000u, node(p, 2), idx), 0u);
    // When nothing is found the index is still written, as 0xFFFFFFFF, so a caller cannot mistake
    // an old value for a result.
    EXPECT_EQ(rd32(c, idx), 0xFFFFFFFFu);
}

TEST_F(EditTest, ReplaceAndDeleteRenumber) {
    // Five nodes: 0 -> 1 -> 2 -> 3 -> 4 and 0's second output -> 2.
    u32 p = build({}, true);
    add_fragment(p, {simple("N0", 2), simple("N1"), simple("N2", 2), simple("N3"), simple("N4", 0)});
    call(c, 0, RxLockedPipeAddPath, p, out(p, 0, 1), node(p, 2));
    // Replace N2 (two outputs, 2 -> 3 and one free) with a one-output node.
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeReplaceNode, p, node(p, 2), simple("R", 1)), p);
    // The new node ends up last. N2 at 2 goes away, N3 and N4 move down to 2 and 3, and R stands
    // at 4.
    EXPECT_EQ(names(p), (std::vector<std::string>{"N0", "N1", "N3", "N4", "R"}));
    // The first output still leads to N1. The second led to N2 and now follows its replacement to
    // 4.
    EXPECT_EQ(outputs_of(node(p, 0)), (std::vector<u32>{1, 4}));
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{4});
    // R takes over N2's path to N3, whose position is now 2.
    EXPECT_EQ(outputs_of(node(p, 4)), std::vector<u32>{2});
    EXPECT_EQ(outputs_of(node(p, 2)), std::vector<u32>{3});
    // Delete the node at index 2 (N3): later ones move down, paths into it unconnect.
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeDeleteNode, p, node(p, 2)), p);
    EXPECT_EQ(names(p), (std::vector<std::string>{"N0", "N1", "N4", "R"}));
    // R moved from 4 to 3 and the path to it was renumbered with it.
    EXPECT_EQ(outputs_of(node(p, 0)), (std::vector<u32>{1, 3}));
    EXPECT_EQ(outputs_of(node(p, 3)), std::vector<u32>{0xFFFFFFFFu});
    // N4 lost its only input with N3. It must be linked again before the unlock, because compiling
    // refuses a node that has no input and is not the entry point.
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeAddPath, p, out(p, 3), node(p, 2)), p);
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    // A full pipeline refuses a replacement.
    u32 q = build({}, true);
    std::vector<u32> eight(8, simple("F"));
    add_fragment(q, eight);
    add_fragment(q, eight);
    error();
    // Sixteen nodes leave no place for the new one, which needs its own record although the old
    // node would go.
    EXPECT_EQ(call<u32>(c, 0, RxLockedPipeReplaceNode, q, node(q, 0), simple("G")), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x2A}));
}

TEST_F(EditTest, InitDataAndClone) {
    u32 p = build({simple("A"), simple("B", 0)}, true);
    u32 first = call<u32>(c, 0, RxPipelineNodeCreateInitData, node(p, 0), 64u);
    ASSERT_NE(first, 0u);
    u32 second = call<u32>(c, 0, RxPipelineNodeCreateInitData, node(p, 0), 32u);
    // A second request replaces the first: the node reports the newer block and its size.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeGetInitData, node(p, 0)), second);
    EXPECT_EQ(RxPipelineNode::initializationDataSize.get(c, node(p, 0)), 32u);
    // A pattern that differs in each word, so the clone's data can be checked for content and not
    // just for size.
    for (u32 i = 0; i < 32; i += 4) wr32(c, second + i, 0x100 + i);
    ASSERT_EQ(call<u32>(c, 0, RxLockedPipeUnlock, p), p);
    // Set directly in the record, after the unlock, to show that cloning carries both fields over.
    RxPipeline::pluginId.set(c, p, 7);
    RxPipeline::pluginData.set(c, p, 9);
    u32 q = call<u32>(c, 0, RxPipelineClone, p);
    ASSERT_NE(q, 0u);
    EXPECT_EQ(RxPipeline::pluginId.get(c, q), 7u);
    EXPECT_EQ(RxPipeline::pluginData.get(c, q), 9u);
    EXPECT_EQ(names(q), names(p));
    u32 copy = RxPipelineNode::initializationData.get(c, node(q, 0));
    // The clone must own its data. Sharing the block would tie it to the source's lifetime.
    EXPECT_NE(copy, second);
    for (u32 i = 0; i < 32; i += 4) EXPECT_EQ(rd32(c, copy + i), 0x100 + i);
    EXPECT_EQ(outputs_of(node(q, 0)), std::vector<u32>{1});
    // An empty source: an empty unlocked copy; a locked source: NULL.
    u32 e = call<u32>(c, 0, RxPipelineCreate);
    RxPipeline::pluginId.set(c, e, 3);
    u32 ec = call<u32>(c, 0, RxPipelineClone, e);
    EXPECT_EQ(RxPipeline::numNodes.get(c, ec), 0u);
    EXPECT_EQ(RxPipeline::pluginId.get(c, ec), 3u);
    call(c, 0, RxPipelineLock, p);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineClone, p), 0u);
    // Init data memory refused: 0x80000013 and no data kept.
    alloc_budget = 0;
    error();
    // This node had no data before, so a refused request must leave its pointer at zero.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeCreateInitData, node(p, 1), 8u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipelineNode::initializationData.get(c, node(p, 1)), 0u);
}

// Adds four separate cluster definitions, made anew for each test, so that clusters can be told
// apart by address.
class CloneTest : public EditTest {
protected:
    u32 A = 0, B = 0, Cc = 0, D = 0;
    void SetUp() override {
        EditTest::SetUp();
        A = cluster_def("A");
        B = cluster_def("B");
        Cc = cluster_def("Cc");
        D = cluster_def("D");
    }
};

TEST_F(CloneTest, PrivateCopiesTheirLayoutAndRelease) {
    // Names of different lengths make the padding visible: with the ending zero they take 3, 5 and
    // 2 bytes, rounded up to 4, 8 and 4.
    u32 d = node_def({"abc", {{A, 1}, {B, 2}}, {{"o1", {1, 2}, 0}, {"out2", {0, 1}, 2}, {"x", {2, 2}, 1}}, 8});
    u32 p = build({d}, true);
    u32 nd = node(p, 0);
    // Counted before the call, since the whole copy must come from one allocation and so can be
    // released by one free.
    int allocs = alloc_count;
    u32 copy = call<u32>(c, 0, RxPipelineNodeCloneDefinition, nd, 0u);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(alloc_count, allocs + 1);
    EXPECT_EQ(RxPipelineNode::nodeDef.get(c, nd), copy);
    // 64 + 4 + 16*2 + 12*3 + (4 + 8) + (8 + 8) + (4 + 8) bytes, in one block.
    u32 end = copy + 64 + 4 + 32 + 36 + 12 + 16 + 12;
    EXPECT_EQ(RxNodeDefinition::name.get(c, copy), copy + 64);
    EXPECT_EQ(text(RxNodeDefinition::name.get(c, copy)), "abc");
    // Descriptors are 12 bytes long, so +24 is the third.
    u32 desc2 = RxNodeDefinition::outputs.get(c, copy) + 24;
    EXPECT_EQ(text(RxOutputDesc::name.get(c, desc2)), "x");
    // The last output's two values end exactly at the computed size, which ties the whole layout
    // together.
    EXPECT_EQ(RxOutputDesc::outputClusters.get(c, desc2) + 8, end);
    EXPECT_EQ(rd32(c, RxOutputDesc::outputClusters.get(c, RxNodeDefinition::outputs.get(c, copy) + 12) + 4), 1u);
    // Marks the copy as private to the node. The shared definition must never be freed along with
    // one.
    EXPECT_EQ(RxNodeDefinition::editable.get(c, copy), 1u);
    EXPECT_EQ(RxNodeDefinition::pipelineNodePrivateDataSize.get(c, copy), 8u);
    EXPECT_EQ(RxNodeDefinition::nodeBody.get(c, copy), BODY);
    // Adding a cluster: the third record {D, 0, 0}, requirement 0, each
    // output's third value its value for every other cluster.
    std::vector<u32> freed;
    constexpr u32 FREE = 0x000F4500;
    // Notes each freed address and then really frees it, so the heap behaves as before.
    fake(FREE, [&freed](EeCtx* c) {
        freed.push_back(arg(c, 0));
        call(c, 0, libc::free, arg(c, 0));
    });
    rwFreeFn.set(c, FREE);
    // Passing a cluster adds it to the new copy, while the 0 above asked for a plain copy.
    u32 third = call<u32>(c, 0, RxPipelineNodeCloneDefinition, nd, D);
    ASSERT_NE(third, 0u);
    EXPECT_EQ(freed, std::vector<u32>{copy});  // the superseded copy
    EXPECT_EQ(RxNodeDefinition::numClustersOfInterest.get(c, third), 3u);
    u32 refs = RxNodeDefinition::clustersOfInterest.get(c, third);
    EXPECT_EQ(rd32(c, refs + 24), D);
    EXPECT_EQ(rd32(c, refs + 28), 0u);
    EXPECT_EQ(rd32(c, RxNodeDefinition::inputRequirements.get(c, third) + 8), 0u);
    for (u32 k = 0; k < 3; k++) {
        u32 s = RxNodeDefinition::outputs.get(c, third) + 12 * k;
        // The new cluster was covered by the value for all others until now, so copying 0, 2 and 1
        // keeps each output's effect on it unchanged.
        EXPECT_EQ(rd32(c, RxOutputDesc::outputClusters.get(c, s) + 8), RxOutputDesc::allOtherClusters.get(c, s)) << k;
    }
    // A cluster the node already has: NULL, no copy.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeCloneDefinition, nd, A), 0u);
    // The request goes the same way and is refused for a cluster already present, even on a locked
    // pipeline.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeRequestCluster, p, nd, A), 0u);
    // The static definition was never freed.
    EXPECT_EQ(std::count(freed.begin(), freed.end(), d), 0);
    // Request and replace work on locked pipelines only.
    ASSERT_EQ(call<u32>(c, 0, RxPipelineNodeRequestCluster, p, nd, Cc), p);
    u32 four = RxPipelineNode::nodeDef.get(c, nd);
    EXPECT_EQ(RxNodeDefinition::numClustersOfInterest.get(c, four), 4u);
    // A requested cluster gets requirement 2, unlike the 0 left by cloning alone.
    EXPECT_EQ(rd32(c, RxNodeDefinition::inputRequirements.get(c, four) + 12), 2u);
    // The cluster to replace must be one the node has, and 0x1234 is not.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeReplaceCluster, p, nd, 0x1234u, A), 0u);
    ASSERT_EQ(call<u32>(c, 0, RxPipelineNodeReplaceCluster, p, nd, B, 0x00C90000u), p);
    u32 five = RxPipelineNode::nodeDef.get(c, nd);
    // The replacement goes into the second record, where B was, and A in the first is untouched.
    EXPECT_EQ(rd32(c, RxNodeDefinition::clustersOfInterest.get(c, five) + 12), 0x00C90000u);
    EXPECT_EQ(rd32(c, RxNodeDefinition::clustersOfInterest.get(c, five)), A);
    u32 q = build({simple("Z", 0)});
    // This pipeline is compiled, so the request is refused.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeRequestCluster, q, node(q, 0), Cc), 0u);
    // Memory refused: 0x80000013, the node keeps its definition.
    alloc_budget = 0;
    error();
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodeCloneDefinition, nd, 0u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(RxPipelineNode::nodeDef.get(c, nd), five);
    // The last private copy goes with its node.
    alloc_budget = -1;
    freed.clear();
    call(c, 0, _rxPipelineDestroy, p);
    // Exactly one free: none would leak the copy, and two would release it twice.
    EXPECT_EQ(std::count(freed.begin(), freed.end(), five), 1);
}

TEST_F(CloneTest, DebugNodeGathersBothSlotTables) {
    // n0 creates A and B; A goes to n1, which also creates D; n1 passes all on.
    u32 n0 = node_def({"n0", {{A, 0}, {B, 0}}, {{"o", {1, 1}, 0}}});
    // D first appears here, so it is found in this node's slot table and not in that of n0. B is
    // not named but passes through.
    u32 n1 = node_def({"n1", {{A, 1}, {D, 0}}, {{"o", {0, 1}, 0}}});
    u32 n2 = node_def({"n2", {{A, 2}, {D, 2}, {B, 2}}, {}});
    u32 p = build({n0, n1, n2});
    ASSERT_NE(p, 0u);
    u32 dbg = node_def({"debug", {}, {{"o", {}, 0}}});
    ASSERT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, node(p, 0), node(p, 1), dbg), p);
    EXPECT_EQ(names(p), (std::vector<std::string>{"n0", "debug", "n1", "n2"}));
    u32 def = RxPipelineNode::nodeDef.get(c, node(p, 1));
    ASSERT_NE(def, dbg);  // a private copy holding the gathered clusters
    std::vector<u32> got;
    for (u32 i = 0; i < RxNodeDefinition::numClustersOfInterest.get(c, def); i++) {
        // References are 12 bytes apart and requirements 4.
        got.push_back(rd32(c, RxNodeDefinition::clustersOfInterest.get(c, def) + 12 * i));
        EXPECT_EQ(rd32(c, RxNodeDefinition::inputRequirements.get(c, def) + 4 * i), 2u);
    }
    // Sorted on both sides, so the test does not depend on the order in which clusters are
    // gathered.
    std::sort(got.begin(), got.end());
    std::vector<u32> want{A, B, D};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // The path from n0 to n1 now runs through the debug node at position 1, and n1 has moved to 2.
    EXPECT_EQ(outputs_of(node(p, 0)), std::vector<u32>{1});
    EXPECT_EQ(outputs_of(node(p, 1)), std::vector<u32>{2});
}

TEST_F(CloneTest, DebugNodeRefusalsLeaveThePipeline) {
    u32 p = build({simple("a"), simple("b"), simple("c", 0)});
    u32 dbg = simple("debug");
    // Without a node before it, the second node would have to be the entry point, and b is not.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, 0u, node(p, 1), dbg), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, node(p, 0), node(p, 2), dbg), 0u);  // not connected
    // The reverse case: a still leads on to b, so it cannot stand as the end of the pipeline.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, node(p, 0), 0u, dbg), 0u);
    // One-sided forms that the checks accept are refused too, before
    // locking: the pipeline stays compiled and usable.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, 0u, node(p, 0), dbg), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, node(p, 2), 0u, dbg), 0u);
    EXPECT_EQ(RxPipeline::locked.get(c, p), 0u);
    EXPECT_EQ(RxPipeline::numNodes.get(c, p), 3u);
    // A debug node that cannot be added (33 outputs): NULL, the pipeline
    // back in its compiled form, unchanged.
    Def wide{"wide"};
    for (int k = 0; k < 33; k++) wide.outputs.push_back({"o", {}, 0});
    // Here both nodes are valid and connected, so the failure comes only when the definition is
    // added, after the pipeline has been locked.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineInsertDebugNode, p, node(p, 0), node(p, 1), node_def(wide)), 0u);
    EXPECT_EQ(RxPipeline::locked.get(c, p), 0u);
    EXPECT_EQ(names(p), (std::vector<std::string>{"a", "b", "c"}));
    pass_output["a"] = 0;
    pass_output["b"] = 0;
    EXPECT_EQ(call<u32>(c, 0, RxPipelineExecute, p, 0u, 1u), p);
    // All three bodies run, which shows that the pipeline was compiled again and not merely marked
    // unlocked.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
