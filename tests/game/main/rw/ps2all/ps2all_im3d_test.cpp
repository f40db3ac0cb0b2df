// Immediate-mode 3-D through the PS2All pipes: pipe installation, getters,
// the transform node, the object set-up and the bridge's packet.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

namespace {

// Each test writes its input into emulated memory, calls the functions under test and checks both
// the words left there and the calls that reached the fakes. SetUp places the two plugin blocks at
// fixed offsets in the engine and swaps the pipe and error calls for recorders. render_set,
// transform_set and errors keep growing until a test clears them, so a test that opens or closes
// the pipes twice has to clear them in between. record builds the object that a pipe state points
// at for the set-up and bridge tests.
class Im3DTest : public PS2AllFixture {
protected:
    static constexpr s32 OFF_IM3D = 1600, OFF_MESH = 1700;
    static constexpr u32 PKT = 0x00B00000, CODES = 0x00B30000;
    u32 g = 0;
    std::vector<std::pair<u32, u32>> render_set;  // {pipe, type}
    std::vector<u32> transform_set;
    std::vector<std::pair<s32, s32>> errors;
    void SetUp() override {
        PS2AllFixture::SetUp();
        st<s32>(c, 0x3C9870, OFF_IM3D);
        st<s32>(c, 0x3C96E0, OFF_MESH);
        g = RW_ENGINE + (u32)OFF_IM3D;
        // Mesh header flags by primitive type, starting at type 1: type 3 (tri-list) gives 0 and
        // type 6 (point list) gives the 0x10 that ObjectSetup expects.
        put(RW_ENGINE + (u32)OFF_MESH + 0x28, {4, 8, 0, 1, 2, 0x10});
        // The fake pipe address carries the requested id in its low digits, so 0x00C00006 in a
        // slot shows that id 6 was asked for.
        fake(addr_of::RpPDSGetPipe, [](EeCtx* c) { ret(c, 0x00C00000u + arg(c, 0)); });
        fake(addr_of::RwIm3DSetRenderPipeline, [this](EeCtx* c) { render_set.push_back({arg(c, 0), arg(c, 1)}); });
        fake(addr_of::RwIm3DSetTransformPipeline, [this](EeCtx* c) { transform_set.push_back(arg(c, 0)); });
        // Hands the code back unchanged, so the second word that RwErrorSet sees is the raw error
        // code.
        fake(addr_of::_rwerror, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::RwErrorSet, [this](EeCtx* c) {
            errors.push_back({ld<s32>(c, arg(c, 0)), ld<s32>(c, arg(c, 0) + 4)});
        });
    }
    // Fills in the fields these tests rely on: flags at 0, matrix at 4, type at 36, indices at 40
    // and count at 44. A zero matrix or zero indices means there is none.
    u32 record(u32 flags, u32 type, u32 indices, u32 count, u32 matrix = 0) {
        u32 r = take(48);
        put_words(r, {flags, matrix});
        st<u32>(c, r + 36, type);
        st<u32>(c, r + 40, indices);
        st<u32>(c, r + 44, count);
        return r;
    }
};

TEST_F(Im3DTest, OpenAndClose) {
    int created = 0, destroyed = 0;
    fake(addr_of::RxPipelineCreate, [&](EeCtx* c) {
        created++;
        ret(c, 0x00C10000u);
    });
    fake(addr_of::RxPipelineLock, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RxLockedPipeAddFragment, [](EeCtx* c) {
        EXPECT_EQ(arg(c, 2), 0x354478u);
        ret(c, arg(c, 0));
    });
    fake(addr_of::RxLockedPipeUnlock, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::_rxPipelineDestroy, [&](EeCtx*) { destroyed++; });
    EXPECT_EQ(call<u32>(c, 0, _rwfastIm3DPipesOpen), 1u);
    EXPECT_EQ(ld<u32>(c, 0x00C10000u + 44), 1u);
    EXPECT_EQ(words(g + 0x1C, 9), (std::vector<u32>{0x00C10000, 0x00C00006, 0x00C00006, 0x00C00006, 0x00C00007,
                                                   0x00C00007, 0, 0x00C00004, 0x00C00005}));
    EXPECT_EQ(transform_set, (std::vector<u32>{0x00C10000}));
    // The three triangle types share pipe 6 and the two line types share pipe 7; type 6, the point
    // list, is not set at all.
    EXPECT_EQ(render_set, (std::vector<std::pair<u32, u32>>{
                              {0x00C00006, 3}, {0x00C00006, 5}, {0x00C00006, 4}, {0x00C00007, 1}, {0x00C00007, 2}}));
    EXPECT_TRUE(errors.empty());
    // Getters: lines get the triangle pipe's slot; point lists nothing.
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllRenderPipeline, 1u), 0x00C00006u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllRenderPipeline, 6u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllMatPipeline, 4u), 0x00C00004u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllMatPipeline, 3u), 0x00C00005u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllMatPipeline, 6u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DSkyGetPS2AllTransformPipeline), 0x00C10000u);
    render_set.clear();
    transform_set.clear();
    call(c, 0, _rwfastIm3DPipesClose);
    // Close resets the types in the reverse of the order in which open set them.
    EXPECT_EQ(render_set, (std::vector<std::pair<u32, u32>>{{0, 2}, {0, 1}, {0, 4}, {0, 5}, {0, 3}}));
    EXPECT_EQ(transform_set, (std::vector<u32>{0}));
    EXPECT_EQ(words(g + 0x1C, 9), std::vector<u32>(9, 0));
    // Only the pipeline that open created is destroyed; the ones from RpPDSGetPipe are just
    // dropped from their slots.
    EXPECT_EQ(destroyed, 1);
    // A failed unlock: the pipeline destroyed, an error, the default kept.
    fake(addr_of::RxLockedPipeUnlock, [](EeCtx* c) { ret(c, 0u); });
    // Close has already logged a 0 here, which would hide whether the second open sets the default
    // itself.
    transform_set.clear();
    EXPECT_EQ(call<u32>(c, 0, _rwfastIm3DPipesOpen), 1u);
    // The count runs on: one from the close above, one from the failed unlock. Open still returns
    // 1 in that case.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(errors, (std::vector<std::pair<s32, s32>>{{2, (s32)0x80000006u}}));
    EXPECT_EQ(transform_set, (std::vector<u32>{0}));
}

TEST_F(Im3DTest, TransformNodeBody) {
    u32 pool = take(0x40), params = take(8);
    st<u32>(c, params, pool);
    u32 rs = 0x000F7000;
    std::vector<u32> states;
    st<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT, rs);
    // Packs state and value into one word, so setting state 1 to 0 reads as 1 << 16.
    fake(rs, [&](EeCtx* c) { states.push_back(arg(c, 0) << 16 | arg(c, 1)); });
    // The pool holds no vertices yet, and the body reports 0 for it.
    EXPECT_EQ(call<u32>(c, 0, _rwIm3DSkyTransformNodeBody, 0u, params), 0u);
    st<u16>(c, pool, 3);
    st<u32>(c, pool + 4, 0x1234);
    st<u32>(c, pool + 0x0C, 0x18);
    EXPECT_EQ(call<u32>(c, 0, _rwIm3DSkyTransformNodeBody, 0u, params), 1u);
    EXPECT_EQ(ld<u32>(c, pool + 0x18), 0x1234u);
    EXPECT_EQ(states, (std::vector<u32>{1 << 16}));
    // The same flags plus bit 0: the body now leaves state 1 alone, so the list stays at one
    // entry.
    st<u32>(c, pool + 0x0C, 0x19);
    call(c, 0, _rwIm3DSkyTransformNodeBody, 0u, params);
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(Im3DTest, ObjectSetup) {
    skyRenderFlags.set(c, 0);
    u32 s = take(PS2ALL_STATE_SIZE);
    // A stale value in the word after the mesh cache's start at 0x3C92D0; the set-up has to clear
    // it.
    st<u32>(c, 0x3C92D4, 0x5555);
    // The worked example: unindexed tri-list, flags 0x19, no matrix.
    PS2AllPipeState::object.set(c, s, record(0x19, 3, 0, 30));
    u32 tw = take(4);
    EXPECT_EQ(call<u32>(c, 0, RwIm3DPS2AllObjectSetupCallBack, s, tw), 1u);
    // The tri-list's own flag is 0, and the missing indices add 0x100.
    EXPECT_EQ(RpMeshHeader::flags.get(c, 0x354508), 0x100u);
    EXPECT_EQ(RpMeshHeader::totalIndicesInMesh.get(c, 0x354508), 30u);
    // The single mesh follows the 16-byte header directly: no indices, 30 vertices, then a pointer
    // to 0x354528.
    EXPECT_EQ(words(0x354518, 3), (std::vector<u32>{0, 30, 0x354528}));
    EXPECT_EQ(ld<u32>(c, 0x3C92D4), 0u);
    EXPECT_EQ(PS2AllPipeState::meshCache.get(c, s), 0x3C92D0u);
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, s), 0x7FFF8u);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, s), 3);
    EXPECT_EQ(PS2AllPipeState::transType.get(c, s), 0x06);
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, s), 1);
    // Without a local matrix the set-up returns a pointer to the camera's view matrix and
    // multiplies nothing.
    EXPECT_EQ(ld<u32>(c, tw), CAMERA + 32);
    // A poly-line: 2 and 0x12, 0x10 without clipping; a point list indexed.
    skyRenderFlags.set(c, 0x20);
    PS2AllPipeState::object.set(c, s, record(0x8, 2, 0x9000, 4));
    call(c, 0, RwIm3DPS2AllObjectSetupCallBack, s, tw);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, s), 2);
    // 0x32 is 0x20 from the render flags, 0x10 for the line and 0x02 for clipping; flag 4 in the
    // next record drops the 0x02 and leaves 0x30.
    EXPECT_EQ(PS2AllPipeState::transType.get(c, s), 0x32);
    PS2AllPipeState::object.set(c, s, record(0xC, 2, 0x9000, 4));
    call(c, 0, RwIm3DPS2AllObjectSetupCallBack, s, tw);
    EXPECT_EQ(PS2AllPipeState::transType.get(c, s), 0x30);
    PS2AllPipeState::object.set(c, s, record(0xC, 6, 0x9000, 4));
    call(c, 0, RwIm3DPS2AllObjectSetupCallBack, s, tw);
    EXPECT_EQ(RpMeshHeader::flags.get(c, 0x354508), 0x10u);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, s), 4);
    // A local matrix: multiplied with the camera's view into the state's matrix.
    std::vector<u32> mult;
    fake(addr_of::RwMatrixMultiply, [&](EeCtx* c) { mult = {arg(c, 0), arg(c, 1), arg(c, 2)}; });
    // The earlier calls left tw pointing at the camera's view matrix, so it is aimed at the
    // state's own matrix again before a product is written.
    st<u32>(c, tw, s + 80);
    PS2AllPipeState::object.set(c, s, record(0x8, 3, 0, 3, 0x7000));
    call(c, 0, RwIm3DPS2AllObjectSetupCallBack, s, tw);
    EXPECT_EQ(mult, (std::vector<u32>{s + 80, 0x7000, CAMERA + 32}));
    u32 out = take(4);
    // No geometry is tested here: flag 4 (no clipping) alone gives 2, inside, and its absence
    // gives 1, boundary.
    call(c, 0, RwIm3DPS2AllFrustumTestFunc, record(0x4, 3, 0, 3), out);
    EXPECT_EQ(ld<s32>(c, out), 2);
    call(c, 0, RwIm3DPS2AllFrustumTestFunc, record(0x8, 3, 0, 3), out);
    EXPECT_EQ(ld<s32>(c, out), 1);
}

TEST_F(Im3DTest, BridgeAndTransientEntries) {
    Mat m = mat_node({0x68002001}, 48, 48);
    PS2AllMatNodeData::vu1CodeArray.set(c, m.data, CODES);
    // Entry i holds 0x00B40000 + i, so the address in a CALL tells which code index was chosen.
    for (u32 i = 0; i < 8; i++) st<u32>(c, CODES + 4 * i, 0x00B40000 + i);
    u32 h = mesh_header(0, {{0, 3, 0}});
    u32 s = state(m.data, h);
    PS2AllPipeState::object.set(c, s, record(0x8, 3, 0, 3));
    // The allocator: DMA-buffer memory, outside the arena.
    fake(addr_of::_rwDMADMAPktAllocHigh, [](EeCtx* c) { ret(c, 0x00B80000u); });
    std::vector<u32> opened;
    // Each opened packet gets its own 0x400 bytes, so PKT + 0x400 * opened.size() is the start of
    // the latest one.
    fake(addr_of::_rwDMAOpenVIFPkt, [&](EeCtx* c) {
        opened.push_back(arg(c, 1));
        dmaWritePtr.set(c, PKT + 0x400 * (u32)opened.size());
    });
    u32 slot = PS2AllPipeState::cacheSlot.get(c, s);
    u32 e = call<u32>(c, 0, RwIm3DPS2AllResEntryAllocCallBack, s, slot, 200u, addr_of::reDestroyCallBack);
    EXPECT_EQ(e, 0x00B80000u);
    // The entry is stored in the slot, yet its two link words and its owner reference stay zero,
    // as it belongs to no arena list.
    EXPECT_EQ(ld<u32>(c, slot), e);
    EXPECT_EQ(words(e, 6),
              (std::vector<u32>{0, 0, 200, PS2AllPipeState::object.get(c, s), 0, addr_of::reDestroyCallBack}));
    PS2AllInstanceData::dmaData.set(c, e + 24, 0x00B90000);
    PS2AllPipeState::transType.set(c, s, 0x06);
    PS2AllPipeState::primType.set(c, s, 3);
    skyTrueTLClipper.set(c, 1);
    st<u32>(c, PS2AllPipeState::colour.at(s), 0xFE000000);
    put_words(skyGifTagTemplate, {0x8000, 0, 0, 0});
    // This is already entry 0 of the code array, so the first bridge call needs no code upload and
    // goes straight to the data.
    skyCurrentVU1Code.set(c, 0x00B40000);
    fake(addr_of::_rwDMAAddPURef, [](EeCtx*) { ADD_FAILURE() << "Im3D data takes no pending-upload reference"; });
    EXPECT_EQ(call<u32>(c, 0, RwIm3DPS2AllBridgeCallBack, s), 1u);
    u32 at = PKT + 0x400 * (u32)opened.size();
    EXPECT_EQ(opened.back(), 13u);
    // One CNT tag, its 0xA quadwords and one CALL tag make 12, one less than the 13 asked for.
    EXPECT_EQ(dmaWritePtr.get(c) - at, 12u * 16);
    EXPECT_EQ(qw(at), (std::vector<u32>{0x1000000A, 0, 0, 0}));
    // PRIM sits in bits 47 to 57 of the GIF tag, which is bit 15 up in the second word. Alpha 0xFE
    // is below 0xFF, so ABE (0x40) joins primitive 3, the triangle.
    EXPECT_EQ((ld<u32>(c, at + 32 + 4) >> 15) & 0x7FF, 0x40u | 3);
    EXPECT_EQ(ld<u32>(c, at + 160), 0xEu);
    // CALL to the instance chain, with BASE 0 and OFFSET 0x114 as its VIF codes for VU1 double
    // buffering.
    EXPECT_EQ(qw(at + 176), (std::vector<u32>{0x50000000, 0x00B90000, 0x03000000, 0x02000114}));
    EXPECT_EQ(PS2AllInstanceData::puRefCount.get(c, e + 24), 2u);
    EXPECT_EQ(PS2AllInstanceData::dmaRefCount.get(c, e + 24), 1u);
    // Opaque colour: ABE clear; a new code index: the CALL.
    st<u32>(c, PS2AllPipeState::colour.at(s), 0xFF000000);
    PS2AllPipeState::transType.set(c, s, 0x26);
    call(c, 0, RwIm3DPS2AllBridgeCallBack, s);
    at = PKT + 0x400 * (u32)opened.size();
    EXPECT_EQ((ld<u32>(c, at + 32 + 4) >> 15) & 0x40, 0u);
    // The code CALL takes the place the data CALL had before and carries no VIF codes.
    EXPECT_EQ(qw(at + 176), (std::vector<u32>{0x50000000, 0x00B40001, 0, 0}));
    EXPECT_EQ(PS2AllInstanceData::puRefCount.get(c, e + 24), 2u);
    // Every bridge call adds one DMA reference, while the other count stays at 2.
    EXPECT_EQ(PS2AllInstanceData::dmaRefCount.get(c, e + 24), 2u);
}

}  // namespace
