// The clone pipes: culling and batching of clone records, the batch and
// lighting uploads, and the clone set-up and bridge.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

namespace {

class CloneTest : public PS2AllFixture {
protected:
    static constexpr u32 ATOMIC = 0x00B00000, GEOM = 0x00B00200, FRAMES = 0x00B01000, LTMS = 0x00B10000,
                         PKT = 0x00B80000, PIPE = 0x00B00800, LDIR = 0x00B00900;
    std::vector<u32> uploads, executed;
    void SetUp() override {
        PS2AllFixture::SetUp();
        st<u32>(c, ATOMIC + 108, PIPE);
        st<float>(c, ATOMIC + 40, 1.0f);
        put_words(LDIR, {float_bits(0.0f), float_bits(1.0f), float_bits(0.0f)});
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::RwV3dTransformPoint, [](EeCtx* c) {
            u32 out = arg(c, 0), p = arg(c, 1), m = arg(c, 2);
            for (u32 k = 0; k < 3; k++) {
                float v = ld<float>(c, m + 48 + 4 * k);
                for (u32 r = 0; r < 3; r++)
                    v = fpu_add(v, fpu_mul(ld<float>(c, p + 4 * r), ld<float>(c, m + 16 * r + 4 * k)));
                st<float>(c, out + 4 * k, v);
            }
            ret(c, out);
        });
        fake(addr_of::RxPipelineExecute, [this](EeCtx* c) {
            executed.push_back(arg(c, 0));
            EXPECT_EQ(arg(c, 1), ATOMIC);
            EXPECT_EQ(arg(c, 2), 1u);
        });
        fake(addr_of::_rwDMAOpenVIFPkt, [this](EeCtx* c) { dmaWritePtr.set(c, PKT + 0x4000 * (u32)uploads.size()); });
        // Frustum and clip planes far away: everything visible and inside.
        for (u32 p = 0; p < 6; p++) {
            put_words(CAMERA + 148 + 20 * p, {float_bits(1.0f), 0, 0, float_bits(1e6f), 0});
            put_words(CAMERA + CAMERA_EXT + 96 + 20 * p, {float_bits(1.0f), 0, 0, float_bits(1e6f), 0});
        }
    }
    // Clone i's frame: an identity LTM (orthonormal) at x = i.
    void clones(u32 n, float scale = 1.0f) {
        for (u32 i = 0; i < n; i++) {
            u32 m = LTMS + 64 * i;
            for (u32 w = 0; w < 16; w++) st<u32>(c, m + 4 * w, 0);
            for (u32 r = 0; r < 3; r++) st<float>(c, m + 16 * r + 4 * r, r == 0 ? scale : 1.0f);
            st<u32>(c, m + 12, scale == 1.0f ? 3u : 0u);
            st<float>(c, m + 48, (float)i);
            st<u32>(c, FRAMES + 4 * i, m);
        }
    }
    u32 render(u32 n) {
        fake(addr_of::RpPDS_G3x_CloneUpload, [this](EeCtx* c) { uploads.push_back(arg(c, 1)); });
        return call<u32>(c, 0, RpPDS_G3x_ADLCloneRender, ATOMIC, FRAMES, n, LDIR);
    }
};

TEST_F(CloneTest, BatchesOfFortyEight) {
    clones(100);
    EXPECT_EQ(render(100), ATOMIC);
    EXPECT_EQ(uploads, (std::vector<u32>{48, 48, 4}));
    EXPECT_EQ(executed, (std::vector<u32>{PIPE, PIPE, PIPE}));
    // The last batch's records: clones 96..99 from record 0.
    EXPECT_EQ(ld<float>(c, 0x50DA60 + 48), 96.0f);
    EXPECT_EQ(ld<float>(c, 0x50DA60 + 80 * 3 + 48), 99.0f);
    EXPECT_EQ(ld<float>(c, 0x50DA60 + 68), 1.0f);  // up . L
    EXPECT_EQ(ld<float>(c, 0x50DA60 + 64), 0.0f);
    uploads.clear();
    executed.clear();
    render(48);
    EXPECT_EQ(uploads, (std::vector<u32>{48}));
    EXPECT_EQ(executed.size(), 1u);
    uploads.clear();
    executed.clear();
    render(0);
    EXPECT_TRUE(uploads.empty());
    // No pipeline of its own: the batch is uploaded, nothing executed.
    st<u32>(c, ATOMIC + 108, 0);
    executed.clear();
    render(3);
    EXPECT_TRUE(executed.empty());
}

TEST_F(CloneTest, CullAndClip) {
    clones(3);
    // Frustum plane d = x - 0.5 with r = 1: clones 0 and 1 kept, clone 2 (d 1.5) culled.
    put_words(CAMERA + 148, {float_bits(1.0f), 0, 0, float_bits(0.5f), 0});
    // Clip plane d = 1 - x: clone 0 gives 1 > -1, so it crosses.
    put_words(CAMERA + CAMERA_EXT + 96, {float_bits(-1.0f), 0, 0, float_bits(-1.0f), 0});
    render(3);
    ASSERT_EQ(uploads, (std::vector<u32>{2}));
    EXPECT_EQ(ld<u32>(c, 0x50DA60 + 60), 1u);
    // A sphere exactly r from the frustum plane still makes a record.
    put_words(CAMERA + 148, {float_bits(1.0f), 0, 0, float_bits(1.0f), 0});
    uploads.clear();
    render(3);
    EXPECT_EQ(uploads, (std::vector<u32>{3}));
    put_words(CAMERA + CAMERA_EXT + 96, {float_bits(1.0f), 0, 0, float_bits(2.0f), 0});
    uploads.clear();
    render(2);
    // Clone 1: d = -1 = -r exactly: inside, clip flag 0.
    EXPECT_EQ(ld<u32>(c, 0x50DA60 + 80 + 60), 0u);
    // A frame scaled by 2 along x doubles the radius: now -1 > -2, clipped.
    clones(2, 2.0f);
    uploads.clear();
    render(2);
    EXPECT_EQ(ld<u32>(c, 0x50DA60 + 80 + 60), 1u);
}

TEST_F(CloneTest, Uploads) {
    u32 recs = take(80 * 60);
    for (u32 i = 0; i < 5 * 60; i++) put_qw(recs + 16 * i, i, 0, 0, 0);
    call(c, 0, RpPDS_G3x_CloneUpload, recs, 48u);
    EXPECT_EQ(qw(PKT), (std::vector<u32>{0x100000F1, 0, 0x01000404, 0x6CF102FF}));
    EXPECT_EQ(qw(PKT + 16), (std::vector<u32>{48, 0, 0, 0}));
    EXPECT_EQ(ld<u32>(c, PKT + 32 + 16 * 239), 239u);
    EXPECT_EQ(dmaWritePtr.get(c), PKT + 16 * 242);
    // More than 50 records: 50 sent.
    call(c, 0, RpPDS_G3x_CloneUpload, recs, 60u);
    EXPECT_EQ(qw(PKT), (std::vector<u32>{0x10000000 | 251, 0, 0x01000404, 0x6C0002FF | 251 << 16}));
    EXPECT_EQ(dmaWritePtr.get(c), PKT + 16 * 252);
    // Lighting: ambient and directional colours, then the direction.
    u32 amb = take(64) + 1, dir = take(64);  // the ambient light deliberately unaligned
    for (u32 b = 0; b < 16; b++) st<u8>(c, amb + 24 + b, (u8)(0x10 + b));
    for (u32 k = 0; k < 4; k++) st<float>(c, dir + 24 + 4 * k, 0.5f);
    u32 ltm = take(64);
    put_words(ltm + 32, {float_bits(0.0f), float_bits(-1.0f), float_bits(0.0f)});
    RpLight::frame.set(c, dir, ltm);
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3x_ADLClone_LightingUpload, amb, dir), 1u);
    EXPECT_EQ(qw(PKT), (std::vector<u32>{0x10000003, 0, 0x01000404, 0x6C0302FD}));
    EXPECT_EQ(qw(PKT + 16)[0], 0x13121110u);
    EXPECT_EQ(qw(PKT + 32)[3], float_bits(0.5f));
    EXPECT_EQ(qw(PKT + 48)[1], float_bits(-1.0f));
    EXPECT_EQ(dmaWritePtr.get(c), PKT + 64);
}

TEST_F(CloneTest, SetupAndBridge) {
    u32 h = mesh_header(0x4, {{0, 3, 0}});
    RpAtomic::geometry.set(c, ATOMIC, GEOM);
    RpGeometry::mesh.set(c, GEOM, h);
    RpGeometry::numMorphTargets.set(c, GEOM, 1);
    RpGeometry::flags.set(c, GEOM, 0x1000000 | 0x40);
    u32 cache = take(8);
    put_words(cache, {1, 0});
    st<u32>(c, GEOM + (u32)ps2allGeometryCacheOffset.get(c), cache);
    for (u32 i = 0; i < 16; i++) st<float>(c, CAMERA + 32 + 4 * i, (float)i);
    skyRenderFlags.set(c, 0x20);
    u32 s = take(PS2ALL_STATE_SIZE);
    PS2AllPipeState::object.set(c, s, ATOMIC);
    PS2AllPipeState::objInstance.set(c, s, 1);
    u32 m = take(64, 16);
    u32 tw = take(4);
    st<u32>(c, tw, m);
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3x_Clone_AtomicPS2AllSetupCallBack, s, tw), 1u);
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, s), 1u);  // native
    EXPECT_EQ(ld<float>(c, m + 60), 15.0f);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, s), 1);
    EXPECT_EQ(PS2AllPipeState::transType.get(c, s), 0x34);  // no clip bit
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, s), 1);
    EXPECT_EQ(ps2allLightLength.get(c), -1);
    // The bridge: line lists take code block 1 whatever culling says; the
    // clone scale floats.
    Mat mat = mat_node({0x68002001}, 48, 48);
    u32 codes = take(32);
    for (u32 i = 0; i < 8; i++) st<u32>(c, codes + 4 * i, 0x00C00000 + i);
    PS2AllMatNodeData::vu1CodeArray.set(c, mat.data, codes);
    u32 bs = state(mat.data, h);
    PS2AllPipeState::transType.set(c, bs, 0x34);
    u32 e = take(64);
    st<u32>(c, PS2AllPipeState::cacheSlot.get(c, bs), e);
    u32 sp = take(16);
    put_words(sp, {float_bits(1.0f), float_bits(1.0f), float_bits(1.0f)});
    PS2AllPipeState::surfaceProps.set(c, bs, sp);
    st<float>(c, 0x3C8DFC, 3.0f);
    st<float>(c, 0x3C8C14, 7.0f);
    fake(addr_of::_rwDMAAddPURef, [](EeCtx*) {});
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3x_Clone_MeshPS2AllBridgeCallBack, bs), 1u);
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, bs), 1);
    EXPECT_EQ(ld<float>(c, PKT + 16 * 6), 3.0f);
    EXPECT_EQ(qw(PKT + 16 * 16), (std::vector<u32>{0x50000000, 0x00C00001, 0, 0}));
}

}  // namespace
