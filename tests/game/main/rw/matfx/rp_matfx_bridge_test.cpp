// The material-effects bridges: the dispatcher by effects number and the
// environment-map bridge's packet, textures and reference counting.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

// Builds a mesh's DMA packets in emulated memory and checks them word by word. The fixture lays
// out a pipeline data block, its private data, a mesh, a material and a cache entry at fixed guest
// addresses. A bridge routine run on DATA then writes through the pointer at 0x3C9778, and qw()
// reads back what landed at PACKET. The DMA and texture-cache routines are faked, so their
// recorded arguments can be checked too. A test that builds a second packet and reads it from the
// start must first put PACKET back in that pointer.
constexpr u32 DATA = 0x00AE0000, PRIV = 0x00AE0100, MESH = 0x00AE0200, MAT = 0x00AE0300, CODES = 0x00AE0400,
              REF = 0x00AE0500, ENTRY = 0x00AE0600, SURF = 0x00AE0700, PACKET = 0x00AE4000, CAMERA = 0x00AE0800,
              EXTRA = 0x00AE0900;

class MatFXBridgeTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        open_matfx();
        call(c, 0, MatFXMaterialExtInit, MAT, 0, 0);
        // The chains the bridges follow: DATA+4 to PRIV, DATA+8 to the source object, and DATA+44
        // to the mesh, whose word at 8 is the material.
        put_words(DATA + 4, {PRIV, EXTRA});
        wr8(c, EXTRA, 0xFF);  // a world sector as the source object
        st<u32>(c, DATA + 44, MESH);
        st<u32>(c, DATA + 48, REF);
        st<u32>(c, DATA + 60, SURF);
        wr8(c, DATA + 71, 255);
        put_words(MESH + 8, {MAT});
        put_words(PRIV + 20, {0x1A0, CODES});
        // 28 distinct code addresses, four for each of the seven effects numbers, so a value found
        // in a packet names the slot it came from.
        for (u32 i = 0; i < 28; i++) st<u32>(c, CODES + 4 * i, 0xC000 + i);
        st<u32>(c, REF, ENTRY);
        st<u32>(c, ENTRY + 32, 0x00AD8000);
        st<u32>(c, 0x3C9778, PACKET);
        st<u32>(c, 0x3C9810, 0x40);
        fake(
            addr_of::_rwDMAOpenVIFPkt, [](EeCtx* c) { ret(c, 1); }, "_rwDMAOpenVIFPkt");
        fake(addr_of::_rwDMAAddPURef, {}, "_rwDMAAddPURef");
        fake(
            addr_of::_rpMatFXSyncEffectMatrix, [](EeCtx* c) { ret(c, arg(c, 0)); }, "_rpMatFXSyncEffectMatrix");
        for (u32 a : {addr_of::RpSkyTexCacheAccessSpeculate, addr_of::RpSkyTexCacheAccessRaster,
                      addr_of::RpSkyTexGetTex0, addr_of::RpSkyTexCalcTex1})
            fake(a);
    }
    // Word w of quadword i, counted from PACKET whatever the write pointer now holds.
    u32 qw(u32 i, u32 w) { return ld<u32>(c, PACKET + 16 * i + 4 * w); }
};

TEST_F(MatFXBridgeTest, DispatcherPicksByEffectsNumberAndRestoresTheCodeArray) {
    for (u32 n = 0; n < 7; n++) put_words(0x34D614 + 4 * n, {0x000F3600 + 16 * n});
    std::vector<u32> seen;
    for (u32 n = 0; n < 7; n++)
        fake(0x000F3600 + 16 * n, [&seen, n](EeCtx* c) {
            // Packs two facts into one number: the table entry in the high half, and in the low
            // half how far the code array had been moved during the call.
            seen.push_back(n * 0x10000 + (ld<u32>(c, ld<u32>(c, arg(c, 0) + 4) + 24) - CODES));
            ret(c, 1);
        });
    for (s32 e : {0, 2, 6, 8}) {
        // For 0 the setter is skipped, so the first run meets a material that has no record yet.
        if (e) call(c, 0, RpMatFXMaterialSetEffects, MAT, e);
        EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_Matfx_PS2AllMatBridgeCallBack, DATA), 1u);
    }
    // The array moves 16 bytes per effects number: 2 gives 32 and 6 gives 96. 8 lies past the
    // seven entries and lands on entry 0, unmoved.
    EXPECT_EQ(seen, (std::vector<u32>{0, 0x20000 + 32, 0x60000 + 96, 0}));
    EXPECT_EQ(ld<u32>(c, PRIV + 24), CODES);
}

TEST_F(MatFXBridgeTest, EnvironmentPacketWithoutTextures) {
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 2);
    st<u64>(c, 0x3C94B8, 0x10);
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_Gem_PS2AllMatBridgeCallBack, DATA), 1u);
    auto opens = calls_to(addr_of::_rwDMAOpenVIFPkt);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].a[1], 40u);
    // A DMA CNT tag with 0x22 = 34 quadwords, which are quadwords 1 to 34; the code block's tag
    // follows at 35.
    EXPECT_EQ(qw(0, 0), 0x10000022u);
    // VIF UNPACK V4-32 of 0x0B = 11 quadwords to VU address 0x3BC.
    EXPECT_EQ(qw(1, 3), 0x6C0B03BCu);
    EXPECT_EQ(qw(4, 0), 0u);      // TEX0_2 without a texture
    // In the GS's A+D format word 2 holds the register number: 0x07 is TEX0_2 and 0x06 TEX0_1.
    EXPECT_EQ(qw(4, 2), 0x07u);
    EXPECT_EQ(qw(7, 2), 0x06u);
    EXPECT_EQ(qw(15, 0), 0x68u);  // the effect's default blend
    EXPECT_EQ(qw(15, 2), 0x43u);
    EXPECT_EQ(qw(19, 2), 0x4Fu);
    EXPECT_EQ(qw(20, 3), 0x6C0103FAu);
    EXPECT_EQ(qw(32, 3), 0x50000002u);  // no texture: NOP, NOP, DIRECT 2
    EXPECT_EQ(qw(35, 1), 0xC000u);      // the code block
    EXPECT_EQ(qw(36, 1), 0x00AD8000u);  // the mesh data
    // The 0x1A0 stored at PRIV+20 comes out as the operand of a VIF OFFSET code.
    EXPECT_EQ(qw(36, 3), 0x020001A0u);
    EXPECT_EQ(qw(37, 3), 0x50000002u);  // the closing packet
    EXPECT_EQ(ld<u64>(c, 0x3C94B8) & 0x10, 0u);
    EXPECT_TRUE(calls_to(addr_of::RpSkyTexCacheAccessSpeculate).empty());
    EXPECT_EQ(ld<u32>(c, ENTRY + 24), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPURef).size(), 1u);
    // Again: the same code block is not called, the second count only counts.
    st<u32>(c, 0x3C9778, PACKET);
    call(c, 0, RpPDS_G3_Gem_PS2AllMatBridgeCallBack, DATA);
    // With the call left out, the mesh data moves up one quadword, from 36 to 35.
    EXPECT_EQ(qw(35, 1), 0x00AD8000u);
    EXPECT_EQ(ld<u32>(c, ENTRY + 28), 2u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPURef).size(), 1u);
}

TEST_F(MatFXBridgeTest, PalettisedTexturesForceTheNextSetUp) {
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 2);
    u32 base = make_texture("base"), env = make_texture("env");
    for (u32 t : {base, env}) {
        st<s32>(c, ld<u32>(c, t) + 20, 8);
        st<u32>(c, ld<u32>(c, t) + 0x40 + 88, 1);  // resident
    }
    // Address mode 3 (clamp) for both U and V; the GS wants 1 for each, so CLAMP_2 becomes 1 | 1
    // << 2 = 5.
    wr32(c, env + 80, 0x3300);
    st<u32>(c, MAT, base);
    call(c, 0, RpMatFXMaterialSetEnvMapTexture, MAT, env);
    st<u32>(c, DATA + 64, base);
    call(c, 0, RpPDS_G3_Gem_PS2AllMatBridgeCallBack, DATA);
    EXPECT_EQ(ld<u32>(c, 0x3C9818), 0xFFFFFFFFu);
    EXPECT_EQ(qw(16, 0), 5u);  // CLAMP_2 of clamp/clamp
    auto access = calls_to(addr_of::RpSkyTexCacheAccessRaster);
    ASSERT_EQ(access.size(), 2u);
    EXPECT_EQ(access[0].a[1], 1u);  // the environment texture first, in context 2
    EXPECT_EQ(access[1].a[1], 0u);
    // DIRECT 4 at 30 covers quadwords 31 to 34 and so ends where DIRECT 2 at 32 does without a
    // texture.
    EXPECT_EQ(qw(30, 3), 0x50000004u);  // a texture: DIRECT 4
}

TEST_F(MatFXBridgeTest, BumpBridgesTakeTheirTextureAndCacheTheFarFactor) {
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 1);
    st<u32>(c, RW_ENGINE, CAMERA);
    st<float>(c, CAMERA + 128, 1.0f);
    st<float>(c, CAMERA + 132, 101.0f);
    u32 base = make_texture("base");
    st<u32>(c, MAT, base);
    call(c, 0, RpPDS_G3_Emb_PS2AllMatBridgeCallBack, DATA);
    EXPECT_EQ(ld<u32>(c, DATA + 64), base);  // no bumped texture: the material's
    // 1 / (far - near) = 1 / (101 - 1). The far plane is stored beside it as the cache key.
    EXPECT_EQ(ld<float>(c, 0x3C9038), 0.01f);
    EXPECT_EQ(ld<float>(c, 0x3C903C), 101.0f);
    auto opens = calls_to(addr_of::_rwDMAOpenVIFPkt);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].a[1], 33u);
    EXPECT_EQ(opens[1].a[1], 4u);
    EXPECT_EQ(qw(0, 0), 0x1000001Au);
    // A new near plane alone keeps the factor.
    st<float>(c, CAMERA + 128, 51.0f);
    call(c, 0, RpPDS_G3_Emb_PS2AllMatBridgeCallBack, DATA);
    // Worked out afresh it would be 1 / (101 - 51) = 0.02; the unchanged far plane keeps the old
    // value.
    EXPECT_EQ(ld<float>(c, 0x3C9038), 0.01f);
    // Bump then environment: 51 quadwords opened, 43 in the CNT, 5 to close.
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 3);
    calls.clear();
    st<u32>(c, 0x3C9778, PACKET);
    call(c, 0, RpPDS_G3_Bem_PS2AllMatBridgeCallBack, DATA);
    opens = calls_to(addr_of::_rwDMAOpenVIFPkt);
    EXPECT_EQ(opens[0].a[1], 51u);
    EXPECT_EQ(opens[1].a[1], 5u);
    EXPECT_EQ(qw(0, 0), 0x1000002Bu);
    EXPECT_EQ(qw(1, 3), 0x6C1403BCu);
    // One matrix for the bump pass and one for the environment pass; the earlier calls were
    // cleared.
    EXPECT_EQ(calls_to(addr_of::_rpMatFXSyncEffectMatrix).size(), 2u);
}

TEST_F(MatFXBridgeTest, DualAndUvBridges) {
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 4);
    st<u64>(c, 0x3C9490, 0xABCDEF);
    call(c, 0, RpPDS_G3_Dup_PS2AllMatBridgeCallBack, DATA);
    EXPECT_EQ(qw(0, 0), 0x1000001Eu);
    EXPECT_EQ(qw(8, 0), 0xABCDEFu);  // fog word 0x1000000: the driver's fog colour
    EXPECT_TRUE(calls_to(addr_of::_rpMatFXSyncEffectMatrix).empty());
    // UV transform: its own 4-quadword packet from an identity, no closing.
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 5);
    calls.clear();
    st<u32>(c, 0x3C9778, PACKET);
    call(c, 0, RpPDS_G3_Uva_PS2AllMatBridgeCallBack, DATA);
    auto opens = calls_to(addr_of::_rwDMAOpenVIFPkt);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].a[1], 4u);
    EXPECT_EQ(opens[1].a[1], 18u);
    // UNPACK of three quadwords, the matrix rows at 1 to 3; the main packet's CNT tag comes next,
    // at 4.
    EXPECT_EQ(qw(0, 3), 0x6C0303BCu);
    EXPECT_EQ(ld<float>(c, PACKET + 16), 1.0f);
    EXPECT_EQ(ld<float>(c, PACKET + 32 + 4), 1.0f);
    EXPECT_EQ(qw(4, 0), 0x1000000Fu);
    // Both: one given matrix, the identity for the other.
    call(c, 0, RpMatFXMaterialSetEffects, MAT, 6);
    u32 m = 0x00AE1000;
    for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0);
    // The given matrix is zero but for its position x, so a 1.0 in the packet cannot have come
    // from it.
    st<float>(c, m + 48, 7.0f);
    call(c, 0, RpMatFXMaterialSetUVTransformMatrices, MAT, m, 0u);
    calls.clear();
    st<u32>(c, 0x3C9778, PACKET);
    call(c, 0, RpPDS_G3_DupUva_PS2AllMatBridgeCallBack, DATA);
    EXPECT_EQ(calls_to(addr_of::_rwDMAOpenVIFPkt)[0].a[1], 39u);
    EXPECT_EQ(ld<float>(c, PACKET + 16 * 11), 7.0f);      // base position x
    // Both matrices share quadwords: the base one's x is in word 0 and the dual one's in word 2.
    EXPECT_EQ(ld<float>(c, PACKET + 16 * 9 + 8), 1.0f);   // the dual identity right x
}

}  // namespace
