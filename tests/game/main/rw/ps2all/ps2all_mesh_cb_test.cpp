// The mesh callbacks: the instance test, the instance dispatch and the
// bridge's packet, texture state, VU1 code calls and reference counts.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

#include <cstring>

#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"
#include "runtime/gs/gs.h"

namespace {

class BridgeTest : public PS2AllFixture {
protected:
    static constexpr u32 PKT = 0x00B00000, CODES = 0x00B31000, TEX = 0x00B32000, RASTER = 0x00B32100,
                         SURF = 0x00B32200;
    Mat m;
    u32 s = 0, entry = 0, header = 0;
    std::vector<u32> opened, accessed, purefs;
    void SetUp() override {
        PS2AllFixture::SetUp();
        m = mat_node({0x68002001}, 48, 48);
        PS2AllMatNodeData::vu1CodeArray.set(c, m.data, CODES);
        for (u32 i = 0; i < 8; i++) st<u32>(c, CODES + 4 * i, 0x00B10000 + 0x100 * i);
        header = mesh_header(0, {{0, 9, 0}});
        s = state(m.data, header);
        entry = take(64);
        st<u32>(c, PS2AllPipeState::cacheSlot.get(c, s), entry);
        PS2AllInstanceData::dmaData.set(c, entry + 24, 0x00B20000);
        PS2AllPipeState::surfaceProps.set(c, s, SURF);
        put_words(SURF, {float_bits(1.0f), float_bits(2.0f), float_bits(4.0f)});
        PS2AllPipeState::morphWeight.set(c, s, float_bits(0.25f));
        PS2AllPipeState::primType.set(c, s, 3);
        st<u32>(c, PS2AllPipeState::colour.at(s), 0xFF804020);
        ps2allColourScaleUntex.set(c, 2.0f);
        ps2allColourScaleTex.set(c, 4.0f);
        ps2allAlphaScale.set(c, 0.5f);
        ps2allSurfaceScale.set(c, 8.0f);
        ps2allTransformW.set(c, 0xCAFE);
        put_words(skyGifTagTemplate, {0x00008000, 0x10000000, 0x41, 0});
        for (u32 i = 0; i < 2; i++) {
            put_qw(skyVU1ClipBlock + 16 * i, 0xA0 + i, 0, 0, 0);
            put_qw(skyVU1ClipBlock + 32 + 16 * i, 0xB0 + i, 0, 0, 0);
        }
        skyTextureRaster.set(c, 0xFFFFFFFF);
        fake(addr_of::_rwDMAOpenVIFPkt, [this](EeCtx* c) {
            opened.push_back(arg(c, 1));
            dmaWritePtr.set(c, PKT + 0x400 * (u32)(opened.size() - 1));
        });
        fake(addr_of::RpSkyTexCacheAccessSpeculate, [](EeCtx*) {});
        fake(addr_of::RpSkyTexCacheAccessRaster, [this](EeCtx* c) { accessed.push_back(arg(c, 0)); });
        fake(addr_of::_rwDMAAddPURef, [this](EeCtx* c) { purefs.push_back(arg(c, 0)); });
    }
    // The packet of bridge call k, as quadwords.
    std::vector<std::vector<u32>> bridge() {
        EXPECT_EQ(call<u32>(c, 0, RpMeshPS2AllBridgeCallBack, s), 1u);
        u32 at = PKT + 0x400 * (u32)(opened.size() - 1);
        std::vector<std::vector<u32>> q;
        for (u32 a = at; a < dmaWritePtr.get(c); a += 16) q.push_back(qw(a));
        return q;
    }
};

TEST_F(BridgeTest, UntexturedPacket) {
    PS2AllPipeState::transType.set(c, s, 0x20 | 0x02);  // culling, clipped
    skyCullMode.set(c, 3);
    auto q = bridge();
    ASSERT_EQ(q.size(), 18u);
    EXPECT_EQ(opened, (std::vector<u32>{18}));
    EXPECT_EQ(q[0], (std::vector<u32>{0x1000000F, 0, 0, 0}));
    EXPECT_EQ(q[1], (std::vector<u32>{0, 0, 0x01000404, 0x6C0103FA}));
    // PRIM field: no texture, no blending: just the primitive type.
    EXPECT_EQ((q[2][1] >> 15) & 0x7FF, 3u);
    EXPECT_EQ(q[2][1] & 0x10000000, 0x10000000u);  // the template's other fields stay
    EXPECT_EQ(q[2][0], 0x00008000u);
    EXPECT_EQ(q[4], (std::vector<u32>{float_bits(64.0f), float_bits(128.0f), float_bits(256.0f), float_bits(127.5f)}));
    EXPECT_EQ(q[6], (std::vector<u32>{float_bits(8.0f), float_bits(16.0f), float_bits(32.0f), float_bits(0.25f)}));
    EXPECT_EQ(q[7][3], 0x6C0303FDu);
    EXPECT_EQ(q[8][0], 0xA0u);
    EXPECT_EQ(q[9][0], 0xA1u);
    EXPECT_EQ(q[10], (std::vector<u32>{0x2, 0, 32, 0xCAFE}));
    EXPECT_EQ(ps2allCullWord.get(c), 32u);
    EXPECT_EQ(q[13], (std::vector<u32>{0, 0, 0, 0x50000002}));
    EXPECT_EQ(q[14], (std::vector<u32>{0x00008001, 0x10000000, 0xE, 0}));
    EXPECT_EQ(q[15][2], 0x47u);
    // Code index 1 (culling): the CALL of its block, then the instance data.
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, s), 1);
    EXPECT_EQ(q[16], (std::vector<u32>{0x50000000, 0x00B10100, 0, 0}));
    EXPECT_EQ(q[17], (std::vector<u32>{0x50000000, 0x00B20000, 0x03000000, 0x02000114}));
    EXPECT_EQ(skyCurrentVU1Code.get(c), 0x00B10100u);
    // The same code again: 17 quadwords; the counts rise, one ring entry.
    EXPECT_EQ(bridge().size(), 17u);
    EXPECT_EQ(PS2AllInstanceData::dmaRefCount.get(c, entry + 24), 2u);
    EXPECT_EQ(PS2AllInstanceData::puRefCount.get(c, entry + 24), 2u);
    EXPECT_EQ(purefs, (std::vector<u32>{entry + 24}));
    EXPECT_NE(rt_mfc0(c, 12) & 0x10000, 0u);  // interrupts back on
    EXPECT_EQ(skyTextureRaster.get(c), 0u);
}

TEST_F(BridgeTest, TextureStateAndAlpha) {
    RwTexture::raster.set(c, TEX, RASTER);
    RwTexture::filterAddressing.set(c, TEX, 4 | 3 << 8 | 3 << 12);
    PS2AllPipeState::texture.set(c, s, TEX);
    RwRaster::cFormat.set(c, RASTER, 0x25);  // format 5 with other bits: alpha
    skyTex11Image.set(c, 0xFFFFFFFFFFFFFE1Full);
    auto q = bridge();
    EXPECT_EQ(accessed, (std::vector<u32>{RASTER}));
    EXPECT_EQ(skyTex11Image.get(c), 0xFFFFFFFFFFFFFE1Full | 0x120);
    EXPECT_EQ(skyClamp1Image.get(c), 5u);
    EXPECT_EQ(skyTest1Image.get(c) & 1, 1u);
    EXPECT_EQ(skyTextureHasAlpha.get(c), 1);
    EXPECT_EQ(skyVertexAlpha.get(c), 0);
    // TME and ABE in the GIF tag's PRIM; the textured colour scale.
    EXPECT_EQ((q[2][1] >> 15) & 0x7FF, 0x10u | 0x40u | 3u);
    EXPECT_EQ(q[4][0], float_bits(128.0f));
    EXPECT_EQ(q[11], (std::vector<u32>{0, 0, 0, 0x50000004}));
    EXPECT_EQ(q[14][2], 0x14u);
    EXPECT_EQ(q[15], (std::vector<u32>{5, 0, 0x08, 0}));
    // The same raster again: no access, TEX1 and CLAMP kept as they are.
    RwTexture::filterAddressing.set(c, TEX, 2);
    bridge();
    EXPECT_EQ(accessed.size(), 1u);
    EXPECT_EQ(skyClamp1Image.get(c), 5u);
    // Format code 3 and an opaque colour: no alpha test, no blending; a
    // translucent colour turns blending on.
    u32 r2 = take(64);
    RwRaster::cFormat.set(c, r2, 0x03);
    RwTexture::raster.set(c, TEX, r2);
    q = bridge();
    EXPECT_EQ(skyTest1Image.get(c) & 1, 0u);
    EXPECT_EQ((q[2][1] >> 15) & 0x40, 0u);
    st<u32>(c, PS2AllPipeState::colour.at(s), 0x80804020);
    q = bridge();
    EXPECT_EQ((q[2][1] >> 15) & 0x40, 0x40u);
}

TEST_F(BridgeTest, ClipPairsAndCodeIndex) {
    struct Case {
        u8 trans;
        s32 ts, tl;
        u32 word, first;
    };
    for (Case k : {Case{0x04, 1, 0, 0x4, 0xA0}, Case{0x04, 0, 1, 0xC, 0xB0}, Case{0x00, 1, 0, 0x8, 0xB0},
                   Case{0x01, 0, 1, 0x1, 0xA0}}) {
        PS2AllPipeState::transType.set(c, s, k.trans);
        skyTrueTSClipper.set(c, k.ts);
        skyTrueTLClipper.set(c, k.tl);
        auto q = bridge();
        EXPECT_EQ(q[10][0], k.word) << (int)k.trans << k.ts;
        EXPECT_EQ(q[8][0], k.first);
    }
    // Lines and parallel projection choose code 6; past the array's length no CALL.
    PS2AllPipeState::transType.set(c, s, 0x18);
    auto q = bridge();
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, s), 6);
    EXPECT_EQ(q[16][1], 0x00B10600u);
    PS2AllPipeState::transType.set(c, s, 0x38);
    PS2AllMatNodeData::vu1CodeArrayLength.set(c, m.data, 7);
    q = bridge();
    EXPECT_EQ(q.size(), 17u);
    EXPECT_EQ(skyCurrentVU1Code.get(c), 0x00B10600u);
}

TEST_F(BridgeTest, InstanceTestAndDispatch) {
    auto test = [&](u32 flags, u32 count, u32 verts, u32 type) {
        RpMeshHeader::flags.set(c, header, flags);
        RpMesh::numIndices.set(c, PS2AllPipeState::mesh.get(c, s), count);
        PS2AllInstanceData::numVerts.set(c, entry + 24, verts);
        PS2AllInstanceData::meshType.set(c, entry + 24, type);
        PS2AllPipeState::meshInstance.set(c, s, 1);
        PS2AllPipeState::meshType.set(c, s, 0x55);
        EXPECT_EQ(call<u32>(c, 0, RpMeshPS2AllMeshInstanceTestCallBack, s), 1u);
        return PS2AllPipeState::meshInstance.get(c, s);
    };
    EXPECT_EQ(test(0x2, 10, 24, 0x2), 1u);
    EXPECT_EQ(PS2AllPipeState::meshType.get(c, s), 0x2u);
    EXPECT_EQ(test(0x2, 10, 10, 0x2), 9u);
    EXPECT_EQ(PS2AllPipeState::meshType.get(c, s), 0x55u);  // not reached once 0x8 is set
    EXPECT_EQ(test(0x1, 10, 10, 0x0), 9u);
    EXPECT_EQ(PS2AllPipeState::meshType.get(c, s), 0x1u);
    // The same two tests as functions of their own.
    RpMeshHeader::flags.set(c, header, 0x2);
    PS2AllPipeState::meshInstance.set(c, s, 0);
    PS2AllInstanceData::numVerts.set(c, entry + 24, 24);
    call(c, 0, RpMeshPS2AllTestNumVertsFunc, s);
    EXPECT_EQ(PS2AllPipeState::meshInstance.get(c, s), 0u);
    PS2AllInstanceData::meshType.set(c, entry + 24, 0x1);
    call(c, 0, RpMeshPS2AllTestMeshIDFunc, s);
    EXPECT_EQ(PS2AllPipeState::meshInstance.get(c, s), 8u);
    // Dispatch by the object's first byte.
    fake(addr_of::RpAtomicPS2AllInstance, [](EeCtx* c) { ret(c, 11u); });
    fake(addr_of::RpWorldSectorPS2AllInstance, [](EeCtx* c) { ret(c, 22u); });
    u32 obj = take(16);
    PS2AllPipeState::object.set(c, s, obj);
    EXPECT_EQ(call<u32>(c, 0, RpMeshPS2AllInstanceCallBack, s, 0u), 11u);
    st<u32>(c, obj, 0xFFFFFFFF);
    EXPECT_EQ(call<u32>(c, 0, RpMeshPS2AllInstanceCallBack, s, 0u), 22u);
    EXPECT_EQ(call<u32>(c, 0, RpMeshPS2AllPostMeshCallBack, s), 1u);
}

// The packet through the DMA controller and VIF1: the per-mesh constants
// land at VU1 0x3FA-0x3FF and TEST, TEX1 and CLAMP reach the GS by DIRECT.
TEST_F(BridgeTest, PacketThroughVif1) {
    RwTexture::raster.set(c, TEX, RASTER);
    RwTexture::filterAddressing.set(c, TEX, 6 | 3 << 12);
    PS2AllPipeState::texture.set(c, s, TEX);
    RwRaster::cFormat.set(c, RASTER, 0x01);
    PS2AllPipeState::transType.set(c, s, 0x05);
    skyTest1Image.set(c, 0x30000);
    skyTex11Image.set(c, 0x4);
    // The code block and the instance data are each a lone RET here.
    u32 code = take(16), data = take(16);
    put_qw(code, 0x60000000, 0, 0, 0);
    put_qw(data, 0x60000000, 0, 0, 0);
    st<u32>(c, CODES + 4 * 0, code);
    PS2AllInstanceData::dmaData.set(c, entry + 24, data);
    auto q = bridge();
    ASSERT_EQ(q.size(), 18u);
    u32 at = PKT + 0x400 * (u32)(opened.size() - 1);
    put_qw(at + 16 * 18, 0x70000000, 0, 0, 0);  // END after the packet
    gs_reset();
    std::memset(vu1_mem, 0, VU1_MEM_SIZE);
    VifHooks saved = vif_hooks;
    vif_hooks.vu_start = [](int, int, u32) {};
    dmac_write(0x1000E000, 1);
    dmac_write(0x10009030, at);
    dmac_write(0x10009020, 0);
    dmac_write(0x10009000, (1 << 8) | (1 << 6) | (1 << 2) | 1);
    vif_hooks = saved;
    auto vu = [](u32 qwa, u32 w) {
        u32 v;
        std::memcpy(&v, &vu1_mem[16 * qwa + 4 * w], 4);
        return v;
    };
    for (u32 w = 0; w < 4; w++) {
        EXPECT_EQ(vu(0x3FA, w), q[2][w]) << w;
        EXPECT_EQ(vu(0x3FB, w), q[4][w]) << w;
        EXPECT_EQ(vu(0x3FC, w), q[6][w]) << w;
        EXPECT_EQ(vu(0x3FD, w), q[8][w]) << w;
        EXPECT_EQ(vu(0x3FE, w), q[9][w]) << w;
        EXPECT_EQ(vu(0x3FF, w), q[10][w]) << w;
    }
    EXPECT_EQ(vu(0x3FF, 0), 0x5u);
    EXPECT_EQ(gs_regs.test[0], 0x30001u);          // alpha test on for format 1
    EXPECT_EQ(gs_regs.tex1[0], 0x4u | 0x160);      // filter mode 6
    EXPECT_EQ(gs_regs.clamp[0], 4u);               // V clamped
}

}  // namespace
