// The PS2All node: initialisation and setters, the light block, and the
// body's calling order over the meshes of one object.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

#include <string>

namespace {

// Runs the node body against one node whose callbacks are all fakes. The fakes append their names
// to log, so a test checks calling order by comparing one list, while pkts and bridged keep copies
// of what the light packet and the bridge received.
class NodeTest : public PS2AllFixture {
protected:
    static constexpr u32 SETUP = 0x000F6100, FINAL = 0x000F6110, TEST = 0x000F6120, ALLOC = 0x000F6130,
                         INST = 0x000F6140, BRIDGE = 0x000F6150, POST = 0x000F6160, LTM = 0x00B00000;
    // nd is the node's private data, reached through the pointer at node + 20. params is the block
    // passed to the body, with the object's address in its first word.
    u32 node = 0, nd = 0, params = 0;
    std::vector<std::string> log;
    std::function<u32(u32)> on_setup;  // what the object set-up does; its result
    struct Pkt {
        u32 matrix, data;
        s32 len;
        std::vector<u32> block;
    };
    std::vector<Pkt> pkts;
    std::vector<std::vector<u32>> bridged;  // {mesh, texture, colour, meshInstance} per bridge call
    u32 alloc_result_zero = 0;

    void SetUp() override {
        PS2AllFixture::SetUp();
        nd = take(96);
        node = take(40);
        // The initialiser is handed only the node, so this link to nd has to exist before the call
        // below.
        st<u32>(c, node + 20, nd);
        params = take(16);
        ASSERT_EQ(call<u32>(c, 0, _rpPS2AllPipelineNodeInit, node), 1u);
        PS2AllNodeData::objectSetupCB.set(c, nd, SETUP);
        fake(SETUP, [this](EeCtx* c) {
            log.push_back("setup");
            // The set-up callback receives the pipe state and, as second argument, the address 160
            // bytes into that same state.
            EXPECT_EQ(arg(c, 1), arg(c, 0) + 160);
            ret(c, on_setup ? on_setup(arg(c, 0)) : 1u);
        });
        fake(FINAL, [this](EeCtx*) { log.push_back("final"); });
        fake(TEST, [this](EeCtx*) { log.push_back("test"); });
        fake(ALLOC, [this](EeCtx* c) {
            log.push_back("alloc");
            if (alloc_result_zero) return ret(c, 0u);
            // The requested size covers the payload alone. The 24 extra bytes are the entry
            // header, which is why instance data is read at entry + 24 further down.
            u32 e = take(arg(c, 2) + 24);
            RwResEntry::size.set(c, e, (s32)arg(c, 2));
            EXPECT_EQ(arg(c, 3), addr_of::reDestroyCallBack);
            // The entry goes into the caller's slot as well as into the result.
            // MeshesAndCallbackOrder later finds the new entry of mesh 0 through that slot.
            st<u32>(c, arg(c, 1), e);
            ret(c, e);
        });
        fake(INST, [this](EeCtx* c) {
            log.push_back("instance " + std::to_string(arg(c, 2)));
            ret(c, 1u);
        });
        fake(BRIDGE, [this](EeCtx* c) {
            log.push_back("bridge");
            u32 s = arg(c, 0);
            // The values are copied during the call because the body reuses the state for the next
            // mesh. Index 4 is the material's node data and index 5 the VU1 code index.
            bridged.push_back({PS2AllPipeState::mesh.get(c, s), PS2AllPipeState::texture.get(c, s),
                               ld<u32>(c, PS2AllPipeState::colour.at(s)), PS2AllPipeState::meshInstance.get(c, s),
                               PS2AllPipeState::matNodeData.get(c, s), PS2AllPipeState::vu1CodeIndex.get(c, s)});
        });
        fake(POST, [this](EeCtx*) { log.push_back("post"); });
        fake(addr_of::SyncDCache, [this](EeCtx*) { log.push_back("sync"); });
        fake(addr_of::openVU1SetupPktNew, [this](EeCtx* c) {
            Pkt p{arg(c, 0), arg(c, 1), arg<s32>(c, 2), {}};
            // The length counts quadwords, hence four words for each. A zero or negative length
            // leaves block empty, and the copy is taken now because a later run may rewrite the
            // same buffer.
            if (p.len > 0) p.block = words(p.data, 4 * (u32)p.len);
            pkts.push_back(p);
        });
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, LTM); });
        // Float i holds i + 1, so a value found in a packet tells which matrix element it came
        // from: 9, 10, 11 are the at row and 13, 14, 15 the position.
        for (u32 i = 0; i < 16; i++) st<float>(c, LTM + 4 * i, (float)(i + 1));
    }
    Mat mat(bool callbacks = true) {
        Mat m = mat_node({0x68002001}, 48, 48);
        if (callbacks) {
            PS2AllMatNodeData::meshInstanceTestCB.set(c, m.data, TEST);
            PS2AllMatNodeData::resEntryAllocCB.set(c, m.data, ALLOC);
            PS2AllMatNodeData::instanceCB.set(c, m.data, INST);
            PS2AllMatNodeData::bridgeCB.set(c, m.data, BRIDGE);
            PS2AllMatNodeData::postMeshCB.set(c, m.data, POST);
        }
        return m;
    }
    // The three words are texture, colour and pipeline. A pipe of 0 makes a material without its
    // own pipeline, which MaterialPipelinesAndColours uses to reach the default one.
    u32 material(u32 pipe, u32 colour = 0x11223344, u32 texture = 0) {
        u32 mt = take(32);
        put_words(mt, {texture, colour, pipe});
        return mt;
    }
    u32 run(u32 object = 0x1234) {
        st<u32>(c, params, object);
        return call<u32>(c, 0, _rpPS2AllNodeBody, node, params);
    }
    // A set-up that hands over a mesh header and cache, and optionally lights.
    void objects(u32 header, u32 cache, u32 obj_instance, std::function<void()> lights = {}) {
        // The captures are by value because the function runs later, inside the body, when the
        // parameters of objects() are gone. The lights are applied there too, so they are in the
        // block before the body opens its packet.
        on_setup = [=, this](u32 s) {
            PS2AllPipeState::meshHeader.set(c, s, header);
            PS2AllPipeState::meshCache.set(c, s, cache);
            PS2AllPipeState::objInstance.set(c, s, obj_instance);
            if (lights) lights();
            return 1u;
        };
    }
    u32 light(u8 kind, u32 frame = 1) {
        u32 l = take(64);
        RpLight::subType.set(c, l, kind);
        RpLight::frame.set(c, l, frame);
        RpLight::radius.set(c, l, 9.0f);
        RpLight::color.set(c, l, 0.25f);
        RpLight::color.set(c, l, 1, 0.5f);
        RpLight::color.set(c, l, 2, 0.75f);
        RpLight::minusCosAngle.set(c, l, -0.5f);
        return l;
    }
    // With m left at 0 the first light of a block still brings the four matrix quadwords, as the
    // length of 8 in LightBlocksByLength shows.
    void apply(u32 l, u32 m = 0, float a = 2.0f, float b = 3.0f) { call(c, 0, RxPipelineNodePS2AllApplyLight, l, m, a, b); }
};

TEST_F(NodeTest, InitialisationAndSetters) {
    u32 block = PS2AllNodeData::noLightsBlock.get(c, nd);
    // The block sits at nd + 40 rounded up to a 16-byte boundary: 40 + 15 gives the 55, and the
    // mask clears the low four bits.
    EXPECT_EQ(block, (nd + 55) & ~15u);
    EXPECT_EQ(qw(block), (std::vector<u32>{0, 0, 0x01000404, 0x6C0103D4}));
    EXPECT_EQ(qw(block + 16), (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(PS2AllNodeData::lightBufferOffset.get(c, nd), 976u);
    // The room is what remains up to 1008: 1008 - 976 = 32 here, and 1008 - 900 = 108 after the
    // setter below.
    EXPECT_EQ(PS2AllNodeData::lightBufferRoom.get(c, nd), 32u);
    EXPECT_EQ(ld<u8>(c, nd + 5), 3u);
    EXPECT_EQ(ld<u8>(c, nd + 11), 2u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetLightBufferOffset, node, 900u), node);
    EXPECT_EQ(PS2AllNodeData::lightBufferRoom.get(c, nd), 108u);
    // The no-lights block targets the quadword four past the buffer offset, 900 + 4 = 904, so
    // moving the buffer must also rewrite this word. The default works the same way: 976 + 4 = 980
    // = 0x3D4.
    EXPECT_EQ(qw(block)[3], 0x6C010000u | 904);
    // An offset of 0 is a request for the default, not a real position, so both the field and the
    // block return to 976.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetLightBufferOffset, node, 0u), node);
    EXPECT_EQ(PS2AllNodeData::lightBufferOffset.get(c, nd), 976u);
    EXPECT_EQ(qw(block)[3], 0x6C0103D4u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetLightBufferOffset, 0u, 0u), 0u);
    // Set-up callbacks: type 1 refuses 0, type 2 takes it, others refused.
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetCallBack, node, 1u, 0u), 0u);
    // A refused call must leave the earlier callback in place.
    EXPECT_EQ(PS2AllNodeData::objectSetupCB.get(c, nd), SETUP);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetCallBack, node, 2u, 0u), node);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetCallBack, node, 3u, 5u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetCallBack, 0u, 1u, 5u), 0u);
    // No private data is linked to this node, and the setters answer 0 for it just as for a null
    // node.
    u32 bare = take(40);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllSetCallBack, bare, 1u, 5u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllGroupMeshes, node, 0x777u), node);
    EXPECT_EQ(PS2AllNodeData::groupMatPipeline.get(c, nd), 0x777u);
    EXPECT_EQ(call<u32>(c, 0, RxPipelineNodePS2AllGroupMeshes, bare, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RxNodeDefinitionGetPS2All), ps2allNodeDefinition);
}

// The light length chooses the packet. Zero sends the block kept in the node data, a positive
// length sends header, contents and end, and the two negative values are markers. The mesh header
// is empty, so the runs deal with the light packet alone.
TEST_F(NodeTest, LightBlocksByLength) {
    u32 h = mesh_header(0, {});
    // No light: the two-quadword no-lights block.
    objects(h, 0, 1);
    EXPECT_EQ(run(), 1u);
    ASSERT_EQ(pkts.size(), 1u);
    EXPECT_EQ(pkts[0].data, PS2AllNodeData::noLightsBlock.get(c, nd));
    EXPECT_EQ(pkts[0].len, 2);
    EXPECT_EQ(pkts[0].block[3], 0x6C0103D4u);
    // One directional light: header, matrix, two light quadwords, the end.
    objects(h, 0, 1, [&] { apply(light(1)); });
    run();
    ASSERT_EQ(pkts.size(), 2u);
    EXPECT_EQ(pkts[1].data, ps2allLightBlockHeader);
    EXPECT_EQ(pkts[1].len, 8);
    // The count of 7 leaves out the header: 4 matrix quadwords, 2 for the light and 1 for the end.
    // The target is 976 itself, since this block includes the matrix that the no-lights block
    // steps over.
    EXPECT_EQ(pkts[1].block[3], 0x6C000000u | 7 << 16 | 976);
    const std::vector<u32> colour = {float_bits(0.25f), float_bits(0.5f), float_bits(0.75f), 1};
    // Word 20 is the start of quadword 5, after one header and four matrix quadwords. The fourth
    // word is the integer 1, not a float.
    EXPECT_EQ(std::vector<u32>(pkts[1].block.begin() + 20, pkts[1].block.begin() + 24), colour);
    // The direction is the LTM's at row (floats 9, 10, 11), w 0.
    EXPECT_EQ(std::vector<u32>(pkts[1].block.begin() + 24, pkts[1].block.begin() + 28),
              (std::vector<u32>{float_bits(9.0f), float_bits(10.0f), float_bits(11.0f), 0}));
    EXPECT_EQ(std::vector<u32>(pkts[1].block.begin() + 28, pkts[1].block.end()), std::vector<u32>(4, 0));
    // Markers: -1 sends nothing, -5 the matrix block alone.
    objects(h, 0, 1, [&] { ps2allLightLength.set(c, -1); });
    run();
    EXPECT_EQ(pkts[2].len, 0);
    objects(h, 0, 1, [&] {
        call(c, 0, addr_of::RpAtomicPS2AllLightingPersistFunc, LTM, 2.0f,
             0.5f);  // the persist function writes the matrix
    });
    run();
    EXPECT_EQ(pkts[3].len, 5);
    // Without an end quadword the count is 4 and the whole packet 5 quadwords, header included.
    EXPECT_EQ(pkts[3].block[3], 0x6C000000u | 4 << 16 | 976);
    // The two floats given to the persist function land in the fourth word of the first and of the
    // last matrix row.
    EXPECT_EQ(pkts[3].block[4 + 3], float_bits(2.0f));
    EXPECT_EQ(pkts[3].block[4 + 15], float_bits(0.5f));
}

TEST_F(NodeTest, ApplyLightKindsAndLimits) {
    u32 m = take(64);
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 4 * i, 100.0f + (float)i);
    // No node body runs in this test, so the cursor and the length it shares with the light upload
    // are set by hand.
    ps2allLightCursor.set(c, ps2allLightBlockData);
    ps2allLightLength.set(c, 0);
    apply(light(0), m, 2.0f, 3.0f);  // unknown kind: the matrix block only
    EXPECT_EQ(ps2allLightLength.get(c), 4);
    EXPECT_EQ(words(ps2allLightBlockData, 4),
              (std::vector<u32>{float_bits(100.0f), float_bits(101.0f), float_bits(102.0f), float_bits(2.0f)}));
    // The matrix has 115 in its last word and 103 in its fourth. Both are replaced by the float
    // arguments, 3 here and 2 in the check above.
    EXPECT_EQ(ld<u32>(c, ps2allLightBlockData + 60), float_bits(3.0f));
    struct Case {
        u8 kind;
        s32 add;
    };
    // The order matters for the later check of the point light. The length goes 4, 5, 7, 10, 13
    // and then stays, so kind 128 starts at quadword 5 and its second quadword is number 6.
    for (Case k : {Case{2, 1}, Case{128, 2}, Case{129, 3}, Case{130, 3}, Case{131, 0}, Case{3, 0}}) {
        s32 before = ps2allLightLength.get(c);
        u32 cur = ps2allLightCursor.get(c);
        apply(light(k.kind));
        EXPECT_EQ(ps2allLightLength.get(c), before + k.add) << (int)k.kind;
        EXPECT_EQ(ps2allLightCursor.get(c), cur + 16 * (u32)k.add);
    }
    // A point light's second quadword: the LTM's pos and the radius.
    EXPECT_EQ(words(ps2allLightBlockData + 16 * 5 + 16, 4),
              (std::vector<u32>{float_bits(13.0f), float_bits(14.0f), float_bits(15.0f), float_bits(9.0f)}));
    // 123 still takes a spot light (to 126); 124 and the markers refuse.
    for (auto [len, after] : {std::pair{123, 126}, {124, 124}, {-1, -1}, {-5, -5}}) {
        // Only the length is forced. The refusal depends on it alone, whatever the cursor has
        // reached.
        ps2allLightLength.set(c, len);
        apply(light(129));
        EXPECT_EQ(ps2allLightLength.get(c), after) << len;
    }
}

TEST_F(NodeTest, MeshesAndCallbackOrder) {
    Mat m = mat();
    u32 mt = material(m.pipe);
    u32 h = mesh_header(0, {{0, 10, mt}, {0, 12, mt}});
    u32 cache = take(12);
    // The cache starts with the mesh count, followed by one entry slot per mesh. Slot 0 is empty
    // and leads to an allocation, while slot 1 is filled below and leads to the instance test.
    put_words(cache, {2, 0, 0});
    // Mesh 1 already has an entry of the arena: the node moves it to the head.
    u32 head = take(8), other = take(32), e1 = take(512);
    st<u32>(c, RW_ENGINE + (u32)OFF_RESOURCES + 36, head);
    // Each pair is next and previous, giving the ring head, other, e1. After the run it must be
    // head, e1, other, with the backward links changed to match.
    put_words(head, {other, e1});
    put_words(other, {e1, head});
    put_words(e1, {head, other});
    st<u32>(c, cache + 8, e1);
    objects(h, cache, 0);
    PS2AllNodeData::objectFinalizeCB.set(c, nd, FINAL);
    EXPECT_EQ(run(), 1u);
    // Mesh 0 is allocated, instanced and flushed before its bridge. Mesh 1 has an entry, so it is
    // only tested, and as the fake test requests nothing, no instancing or flush follows.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "alloc", "instance 0", "sync", "bridge", "post", "test", "bridge",
                                             "post", "final"}));
    EXPECT_EQ(bridged[0][3], 0x7FFF9u);
    EXPECT_EQ(bridged[1][3], 1u);
    EXPECT_EQ(bridged[1][4], m.data);
    EXPECT_EQ(ld<u32>(c, head), e1);
    EXPECT_EQ(ld<u32>(c, e1), other);
    EXPECT_EQ(ld<u32>(c, other + 4), e1);
    EXPECT_EQ(ld<u32>(c, other), head);
    // The new entry of mesh 0 was laid out for 10 vertices.
    u32 e0 = ld<u32>(c, cache + 4);
    ASSERT_NE(e0, 0u);
    EXPECT_EQ(PS2AllInstanceData::numVerts.get(c, e0 + 24), 10u);
    EXPECT_EQ(PS2AllInstanceData::numMorphTargetsInst.get(c, e0 + 24), 1u);
}

TEST_F(NodeTest, ObjectsThatSkipSteps) {
    Mat m = mat();
    u32 h = mesh_header(0, {{0, 10, material(m.pipe)}});
    PS2AllNodeData::objectFinalizeCB.set(c, nd, FINAL);
    // The set-up declines: nothing emitted, no finalize.
    on_setup = [](u32) { return 0u; };
    // A set-up that declines is not a failure: the body still returns 1, unlike the failed
    // allocation at the end.
    EXPECT_EQ(run(), 1u);
    EXPECT_TRUE(pkts.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"setup"}));
    // No meshes: the packet and the finalize.
    log.clear();
    objects(mesh_header(0, {}), 0, 0);
    EXPECT_EQ(run(), 1u);
    // pkts is not cleared between the runs, so a size of 1 also confirms that the declined object
    // sent nothing.
    EXPECT_EQ(pkts.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "final"}));
    // Native data (objInstance 1): bridge and post only.
    log.clear();
    u32 cache = take(8);
    // The slot is empty, yet no allocation may follow, because native data never goes through the
    // instancing steps.
    put_words(cache, {1, 0});
    objects(h, cache, 1);
    EXPECT_EQ(run(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "bridge", "post", "final"}));
    // A failed allocation stops the object: result 0, no bridge, no finalize.
    log.clear();
    alloc_result_zero = 1;
    objects(h, cache, 0);
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "alloc"}));
}

TEST_F(NodeTest, MaterialPipelinesAndColours) {
    Mat a = mat(), b = mat(), dflt = mat();
    // This engine global supplies the pipeline for materials that have none, here the second mesh.
    st<u32>(c, RW_ENGINE + (u32)OFF_PIPE_GLOBALS + 68, dflt.pipe);
    ps2allDefaultColour.set(c, 0xFFEEDDCC);
    skyRenderFlags.set(c, 0);
    u32 h = mesh_header(0, {{0, 3, material(a.pipe, 0x01020304, 0x99)}, {0, 3, material(0)}, {0, 3, material(b.pipe)}});
    u32 cache = take(16);
    put_words(cache, {3, 0, 0, 0});
    objects(h, cache, 1);
    // The copy is needed because on_setup is replaced next. Calling on_setup from inside the new
    // function would make it call itself without end.
    auto with_modulate = on_setup;
    on_setup = [&](u32 s) {
        with_modulate(s);
        PS2AllPipeState::matModulate.set(c, s, 1);
        PS2AllPipeState::transType.set(c, s, 0x3F);
        return 1u;
    };
    run();
    ASSERT_EQ(bridged.size(), 3u);
    EXPECT_EQ(bridged[0][4], a.data);
    EXPECT_EQ(bridged[1][4], dflt.data);
    EXPECT_EQ(bridged[2][4], b.data);
    EXPECT_EQ(bridged[0][1], 0x99u);
    EXPECT_EQ(bridged[0][2], 0x01020304u);
    // The transform type 0x3F loses its 0x20 bit on the way to the code index: 0x3F & 0x1F = 0x1F.
    EXPECT_EQ(bridged[0][5], 0x1Fu);
    // Without modulation the default colour; a group pipeline for every mesh.
    bridged.clear();
    objects(h, cache, 1);
    // The group pipeline wins over the materials' own pipelines and over the default, so all three
    // meshes must show b.
    PS2AllNodeData::groupMatPipeline.set(c, nd, b.pipe);
    run();
    EXPECT_EQ(bridged[0][2], 0xFFEEDDCCu);
    for (auto& r : bridged) EXPECT_EQ(r[4], b.data);
}

}  // namespace
