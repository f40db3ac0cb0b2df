// Render states: the setter's state packets and images, the texture raster's
// alpha handling, blend pairs, the getter's read-back and the driver's own
// states.
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using Regs = std::vector<std::pair<u64, u32>>;

// Tests the render state setter and getter and the driver's own states through the register images
// they keep and the GIF packets they stage. SetUp loads default images and fakes the texture
// cache, where `resident` decides whether a raster can be made current. set() calls the setter and
// decodes what it staged into `sent`, while get() and dget() pair the result with the value
// written. Images carry over from call to call within a test, so many expectations depend on the
// calls before them.
class SkyStateTest : public SkyFixture {
protected:
    static constexpr u32 RASTER = 0x00700000, OUT = 0x00710000;
    u32 resident = 1;
    u32 mark = 0;

    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        seed_state_tables();
        fake(addr_of::RpSkyTexCacheAccessSpeculate);
        fake(addr_of::RpSkyTexCacheAccessRaster, [this](EeCtx* c) { ret(c, resident); });
        // The defaults device start loads.
        skySrcBlendIndex.set(c, 2);
        skyDestBlendIndex.set(c, 3);
        skyAlpha1Image.set(c, ALPHA_SRCALPHA_INVSRC);
        skyCullMode.set(c, 2);
        skyTex11Image.set(c, 0x60);
        skyPrimBits.set(c, 0x8);
        skyTest1Image.set(c, 0);
        skyZbuf1Image.set(c, 0x0100000000ull | 0x70);
    }
    // Sets a state; `sent` then holds the A+D pairs of its packets.
    u32 set(u32 state, u32 value) {
        // Closing the open packet first makes the setter's output begin with its own GIF tag at
        // `mark`, where the walk below starts.
        call(c, 0, _rwDMAClosePkt);
        mark = dmaSprBase.get(c);
        u32 r = call<u32>(c, 0, _rwSkySetRenderState, state, value);
        sent.clear();
        u32 wp = dmaWritePtr.get(c);
        // A write pointer of zero means nothing is being staged, and `sent` stays empty.
        for (u32 a = mark; wp != 0 && a < wp;) {
            u64 tag = ld<u64>(c, a);
            // Apart from NLOOP in the low 15 bits, the tag must have EOP and one register
            // descriptor, which is A+D (0xE). With NLOOP 2 the packet takes 48 bytes: the tag and
            // two pairs, each with its value in the low half and the register number in the high
            // half.
            EXPECT_EQ(tag & ~0x7FFFull, 0x1000000000008000ull);
            EXPECT_EQ(ld<u64>(c, a + 8), 0xEu);
            u32 n = tag & 0x7FFF;
            for (u32 i = 0; i < n; i++) sent.push_back({ld<u64>(c, a + 16 + 16 * i), ld<u32>(c, a + 24 + 16 * i)});
            a += 16 * (n + 1);
        }
        return r;
    }
    Regs sent;
    // Gets a state: {result, value written (0xDEAD when none)}.
    std::pair<u32, u32> get(u32 state) {
        // The marker shows whether a refused state left the output word untouched.
        st<u32>(c, OUT, 0xDEAD);
        u32 r = call<u32>(c, 0, _rwSkyGetRenderState, state, OUT);
        return {r, ld<u32>(c, OUT)};
    }
    std::pair<u32, u32> dget(u32 state) {
        st<u32>(c, OUT, 0xDEAD);
        u32 r = call<u32>(c, 0, RpSkyRenderStateGet, state, OUT);
        return {r, ld<u32>(c, OUT)};
    }
    u32 dset(u32 state, u32 value) {
        call(c, 0, _rwDMAClosePkt);
        // Leaves `mark` at the start of the state's packet but decodes nothing; the dither checks
        // read the packet from there.
        mark = dmaSprBase.get(c);
        return call<u32>(c, 0, RpSkyRenderStateSet, state, value);
    }
};

TEST_F(SkyStateTest, StatesOutOfRangeReadNoTable) {
    fake(0x000F3900);
    // State n has its entry at 4 * (n - 1), so the words just outside the table, at -4 and +120,
    // get a handler that must not run. State 0 would reach the first and state 31 the second;
    // 0x80000000 less one, times four, also wraps to -4 in 32 bits.
    for (u32 i : {0u, 30u}) st<u32>(c, skySetStateTable + 4 * i - (i == 0 ? 4 : 0), 0x000F3900);
    for (u32 state : {0u, 31u, 0x80000000u}) EXPECT_EQ(set(state, 1), 0u) << state;
    EXPECT_TRUE(calls_to(0x000F3900).empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(SkyStateTest, SetterImagesAndPackets) {
    struct Case {
        const char* what;
        u32 state, value, result;
        Regs want;
    };
    skyTest1Image.set(c, 0x3000);  // AFAIL set, Z test off
    // The rows run in order on the same images. Clamping both directions gives CLAMP 5 (U in bit
    // 0, V in bit 2), U repeat then leaves 4, and V repeat 0. Turning Z writes on while the test
    // is off also enables the test as ALWAYS (0x30000), which the next row changes to GEQUAL
    // (0x50000). Fog 0x80112233 swaps red and blue and drops alpha, and the reference 300 keeps
    // 300 & 0xFF = 44.
    const Case cases[] = {
        {"addressing both, clamp", 2, 3, 1, {{5, 0x08}}},
        {"addressing both, value 2", 2, 2, 0, {}},
        {"addressing U, value 2", 3, 2, 0, {}},
        {"addressing V, value 2", 4, 2, 0, {}},
        {"addressing U repeat", 3, 1, 1, {{4, 0x08}}},
        {"addressing V repeat", 4, 1, 1, {{0, 0x08}}},
        {"addressing V clamp", 4, 3, 1, {{4, 0x08}}},
        {"perspective 0", 5, 0, 0, {}},
        {"Z write on with Z test off", 8, 1, 1, {{0x70, 0x4E}, {0x33000, 0x47}}},
        {"Z test GEQUAL", 6, 1, 1, {{0x53000, 0x47}}},
        {"Z write off", 8, 0, 1, {{0x100000070ull, 0x4E}, {0x53000, 0x47}}},
        {"filter 4", 9, 4, 1, {{0x120, 0x14}}},
        {"filter 7", 9, 7, 0, {}},
        {"fog colour", 15, 0x80112233, 1, {{0x332211, 0x3D}}},
        {"alpha reference 300 keeps 8 bits", 30, 300, 1, {{0x53000 | (44 << 4), 0x47}}},
        {"alpha test LESS clears AFAIL", 29, 2, 1, {{0x50000 | (44 << 4) | 5, 0x47}}},
        {"alpha test 9", 29, 9, 0, {}},
        {"shading 3", 7, 3, 0, {}},
        {"fog type 2", 16, 2, 0, {}},
        {"unsupported state 13", 13, 1, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(set(k.state, k.value), k.result);
        // A refused value must send nothing and leave the image as it was, or the rows after it
        // would no longer match.
        EXPECT_EQ(sent, k.want);
    }
    EXPECT_EQ(skyClamp1Image.get(c), 4u);
    EXPECT_EQ(skyFogcolImage.get(c), 0x332211u);
}

TEST_F(SkyStateTest, PrimitiveBitsAndFlags) {
    EXPECT_EQ(set(7, 1), 1u);
    // These are PRIM register bits: 8 is Gouraud shading, 0x100 is UV instead of STQ coordinates,
    // 0x20 is fogging.
    EXPECT_EQ(skyPrimBits.get(c) & 8, 0u);
    // The default has this bit clear, so it is set by hand to let the next call show that it
    // clears it.
    skyPrimBits.set(c, skyPrimBits.get(c) | 0x100);
    EXPECT_EQ(set(5, 1), 1u);
    EXPECT_EQ(skyPrimBits.get(c) & 0x100, 0u);
    EXPECT_EQ(set(14, 1), 1u);
    EXPECT_EQ(skyPrimBits.get(c) & 0x20, 0x20u);
    EXPECT_EQ(skyRenderFlags.get(c) & 1, 1u);
    EXPECT_EQ(set(20, 1), 1u);
    EXPECT_EQ(skyRenderFlags.get(c) & 0x20, 0u);
    EXPECT_EQ(set(20, 7), 1u);
    EXPECT_EQ(skyRenderFlags.get(c) & 0x20, 0x20u);
    EXPECT_EQ(skyCullMode.get(c), 7);
    EXPECT_EQ(set(16, 1), 1u);
    EXPECT_EQ(skyFogTablePacket.get(c), 0x4F6410u);
    // `sent` is emptied by each set(), so this looks at the fog type call just above.
    EXPECT_TRUE(sent.empty());
}

TEST_F(SkyStateTest, TextureAlphaDrivesTheAlphaTestAndBlending) {
    st<u8>(c, RASTER + 35, 0x06);  // 24-bit, no alpha
    // The alpha test starts enabled, so a raster without alpha has something to turn off and a
    // packet must go out.
    skyTest1Image.set(c, 1);
    EXPECT_EQ(set(1, RASTER), 1u);
    EXPECT_EQ(sent, (Regs{{0, 0x47}}));
    EXPECT_EQ(skyPrimBits.get(c) & 0x50, 0x10u);  // TME on, ABE off
    EXPECT_EQ(set(1, RASTER), 1u);
    EXPECT_TRUE(sent.empty());  // the same kind again sends nothing
    // The cache is asked again even though the registers did not change.
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheAccessRaster)[0].a[1], 0u);
    st<u8>(c, RASTER + 35, 0x05);  // with alpha
    // Vertex alpha is off here, so the ABE bit below can come from the texture alone.
    EXPECT_EQ(set(12, 0), 1u);
    EXPECT_EQ(set(1, RASTER), 1u);
    EXPECT_EQ(sent, (Regs{{1, 0x47}}));
    EXPECT_EQ(skyPrimBits.get(c) & 0x40, 0x40u);  // ABE follows the texture's alpha
    EXPECT_EQ(set(1, 0), 1u);
    EXPECT_EQ(skyPrimBits.get(c) & 0x50, 0u);
    EXPECT_EQ(sent, (Regs{{0, 0x47}}));
    // When the cache cannot place the raster, the setter fails and leaves no current raster with
    // texturing off, rather than keeping the previous one.
    resident = 0;
    EXPECT_EQ(set(1, RASTER), 0u);
    EXPECT_EQ(skyTextureRaster.get(c), 0u);
    EXPECT_EQ(skyPrimBits.get(c) & 0x10, 0u);
}

TEST_F(SkyStateTest, UnsupportedBlendPairKeepsItsIndex) {
    EXPECT_EQ(set(10, 2), 0u);     // ONE with INVSRCALPHA: no GS form
    // A negative image marks a source and destination pair with no GS form. The index is still
    // stored, so the pair becomes valid once the destination changes too.
    EXPECT_LT(skyAlpha1Image.get(c), 0);
    EXPECT_EQ(skySrcBlendIndex.get(c), 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(get(10).first, 0u);
    // FIX sits at bit 32 of ALPHA, and 0x80 there stands for a factor of 1.0.
    EXPECT_EQ(set(11, 2), 1u);  // ONE / ONE: FIX = 0x80 for the C = FIX selector
    EXPECT_EQ(sent, (Regs{{(u64)ALPHA_ONE_ONE | 0x8000000000ull, 0x42}}));
    EXPECT_EQ(get(10), std::make_pair(1u, 2u));
    EXPECT_EQ(get(11), std::make_pair(1u, 2u));
    EXPECT_EQ(set(10, 3), 0u);  // an engine value without an index
    EXPECT_EQ(skySrcBlendIndex.get(c), 1);
}

TEST_F(SkyStateTest, GetterReadsTheDefaultsBack) {
    // SetUp leaves the Z test off and Z writes masked by bit 32 of ZBUF, so both are switched on
    // before the getter is asked for them.
    ASSERT_EQ(set(6, 1), 1u);
    ASSERT_EQ(set(8, 1), 1u);
    // Pairs of state, 1 and expected result, value; the first pair's 1 is filler. With the alpha
    // test disabled, state 29 reads back as 8, ALWAYS.
    const std::pair<u32, u32> want[][2] = {
        {{1, 1}, {1, 0}},  {{2, 1}, {1, 1}},  {{3, 1}, {1, 1}},  {{4, 1}, {1, 1}}, {{5, 1}, {1, 1}},
        {{6, 1}, {1, 1}},  {{7, 1}, {1, 2}},  {{8, 1}, {1, 1}},  {{9, 1}, {1, 2}}, {{10, 1}, {1, 5}},
        {{11, 1}, {1, 6}}, {{12, 1}, {1, 0}}, {{14, 1}, {1, 0}}, {{20, 1}, {1, 2}}, {{29, 1}, {1, 8}},
        {{13, 1}, {0, 0xDEAD}}, {{0, 1}, {0, 0xDEAD}}, {{31, 1}, {0, 0xDEAD}},
    };
    for (const auto& w : want) EXPECT_EQ(get(w[0].first), w[1]) << "state " << w[0].first;
}

TEST_F(SkyStateTest, GetterReadBackCases) {
    skyClamp1Image.set(c, 1);  // U clamp, V repeat
    // With U and V different, the combined state succeeds but reads 0.
    EXPECT_EQ(get(2), std::make_pair(1u, 0u));
    EXPECT_EQ(get(3), std::make_pair(1u, 3u));
    EXPECT_EQ(get(4), std::make_pair(1u, 1u));
    skyClamp1Image.set(c, 5);
    EXPECT_EQ(get(2), std::make_pair(1u, 3u));
    skyFogTablePacket.set(c, 0x4F66B0);
    EXPECT_EQ(get(16), std::make_pair(1u, 0u));
    skyFogTablePacket.set(c, 0x4F65D0);
    EXPECT_EQ(get(16), std::make_pair(1u, 3u));
    skyFogcolImage.set(c, 0x332211);
    // FOGCOL holds no alpha, so the getter fills in 0xFF.
    EXPECT_EQ(get(15), std::make_pair(1u, 0xFF112233u));
    // MMIN would be 6 here, beyond the GS's last filter, 5, so no engine filter matches.
    skyTex11Image.set(c, 0x1A0);
    EXPECT_EQ(get(9).first, 0u);
    ASSERT_EQ(set(29, 5), 1u);  // GREATER
    EXPECT_EQ(get(29), std::make_pair(1u, 5u));
    ASSERT_EQ(set(30, 77), 1u);
    EXPECT_EQ(get(30), std::make_pair(1u, 77u));
    skyTest1Image.set(c, skyTest1Image.get(c) | 0x1000);  // AFAIL not KEEP
    EXPECT_EQ(get(29), std::make_pair(1u, 0u));
    ASSERT_EQ(dset(2, 0x80000044), 1u);  // raw blend
    // A raw blend value belongs to no source and destination index, so the engine's two blend
    // states cannot be read until a pair is set again.
    EXPECT_EQ(get(10).first, 0u);
    EXPECT_EQ(get(11).first, 0u);
    EXPECT_EQ(dget(2), std::make_pair(1u, 0x80000044u));
}

TEST_F(SkyStateTest, DriverStates) {
    const u32 V = 0x00720000;
    skyMaxMipLevels.set(c, 4);
    // The accepted range is 1 to 7, and a refused value leaves the earlier 4 in place. States 4
    // and 5 take the address of their value.
    for (s32 v : {0, 8, -1}) {
        st<s32>(c, V, v);
        EXPECT_EQ(dset(5, V), 0u) << v;
    }
    EXPECT_EQ(dget(5), std::make_pair(1u, 4u));
    st<s32>(c, V, 7);
    EXPECT_EQ(dset(5, V), 1u);
    EXPECT_EQ(skyMaxMipLevels.get(c), 7);

    skyFogEndFromCamera.set(c, 1);
    // While the fog end follows the camera the state reads 0; setting a distance makes that
    // distance readable.
    EXPECT_EQ(dget(4), std::make_pair(1u, 0u));
    st<float>(c, V, 123.5f);
    EXPECT_EQ(dset(4, V), 1u);
    EXPECT_EQ(dget(4), std::make_pair(1u, float_bits(123.5f)));

    EXPECT_EQ(dset(1, 1), 0u);  // device not started
    EXPECT_EQ(dget(1).first, 0u);
    skyDeviceStarted.set(c, 1);
    const u32 mode = 0x00730000;
    skyVideoModeStatePtr.set(c, mode);
    // This word is the video mode's depth. Dither can be read at 16 bits, but not at 32 further
    // down.
    st<s32>(c, mode + 8, 16);
    struct {
        u32 value;
        u64 dimx;
        s32 state;
    } dither[] = {{0, 0, 0}, {0x55555555, 0x1212303012123030ull, 0x55555555}, {9, 0x6071243571603524ull, 1}};
    // Zero sends an empty matrix, 0x55555555 selects a matrix of its own and is read back as it
    // is, and another nonzero value such as 9 is stored as 1.
    for (const auto& d : dither) {
        EXPECT_EQ(dset(1, d.value), 1u);
        EXPECT_EQ(ld<u64>(c, mark), 0x1000000000008001ull);
        EXPECT_EQ(ld<u64>(c, mark + 16), d.dimx);
        EXPECT_EQ(ld<u64>(c, mark + 24), 0x44u);
        EXPECT_EQ(dget(1), std::make_pair(1u, (u32)d.state));
    }
    st<s32>(c, mode + 8, 32);
    EXPECT_EQ(dget(1).first, 0u);

    skyTest1Image.set(c, 0x12345678);
    EXPECT_EQ(dset(3, 0xABCDEF01), 1u);
    // Just the low 16 bits are replaced, so the Z test bits, 16 to 18, survive.
    EXPECT_EQ(skyTest1Image.get(c), 0x1234EF01u);
    EXPECT_EQ(dget(3), std::make_pair(1u, 0x1234EF01u));
    EXPECT_EQ(dset(6, 0), 0u);
    EXPECT_EQ(dget(0).first, 0u);
}

}  // namespace
