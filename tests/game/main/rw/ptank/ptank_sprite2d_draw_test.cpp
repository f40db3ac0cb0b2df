// The 2-D sprite draw packet: the bridge's quadwords checked against
// packets built here from the packet tables, the batch split, the VU1 code
// choice, the re-tagging and the DMA use counts.
#include <bit>

#include "support/game/main/rw/late_status.h"
#include "support/game/main/rw/ptank/ptank_sky_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using PS = PS2AllPipeState;

// Runs the bridge callback on a hand-built pipe state, tank, material node record and camera. The
// calls that leave the packet writer are faked and logged, so a test can compare both the
// quadwords between PKT and the DMA write pointer and the order of the calls.
class PTankSprite2dBridgeTest : public PTankSkyFixture {
protected:
    static constexpr u32 PKT = 0x00A60000, CODES = 0xC0DE00, CHAIN = 0xCA110;
    u32 a = 0, d = 0, sky = 0, state = 0, m = 0, data = 0, cam = 0;
    // The number, counted from 1, of the open call to refuse. Zero refuses none, because the
    // counter is already 1 at its first comparison.
    int opens_refused_at = 0, opens = 0;
    struct Qw { u64 lo, hi; bool operator==(const Qw&) const = default; };
    void SetUp() override {
        PTankSkyFixture::SetUp();
        a = tank(100, 0x10000087, 0, &d);
        D::activeParticles.set(c, d, 100);
        sky = call<u32>(c, 0, libc::calloc, 1u, 400u);
        D::platformData.set(c, d, sky);
        // The four register values differ, so a value paired with the wrong register address shows
        // up when the packets are compared.
        S::alphaReg.set(c, sky, 0xA1);
        S::clampReg.set(c, sky, 0xC1);
        S::testReg.set(c, sky, 0x7E);
        S::tex1Reg.set(c, sky, 0x7E1);
        put_words(ptankSpr2dVU1CodeArray, {CODES, CODES + 1, CODES + 2, CODES + 3});
        m = call<u32>(c, 0, libc::calloc, 1u, 512u);
        st<u32>(c, m + 20, 212);
        st<u32>(c, m + 24, ptankSpr2dVU1CodeArray);
        // The batch size: 100 particles split into 53 + 47, while 53 still fit in one batch.
        st<u32>(c, m + 504, 53);
        u32 entry = call<u32>(c, 0, libc::calloc, 1u, 64u), slot = call<u32>(c, 0, libc::calloc, 1u, 4u);
        st<u32>(c, slot, entry);
        // The instance data begins 24 bytes into the resource entry. Words +0 and +4 are the use
        // counts, +8 is the chain address, and +12 and +28 are the particle and batch counts the
        // DMA tags were last written for.
        data = entry + 24;
        st<u32>(c, data + 8, CHAIN);
        st<u32>(c, data + 12, 100);
        st<u32>(c, data + 28, 2);
        state = call<u32>(c, 0, libc::calloc, 1u, 0x60u);
        PS2AllPipeState::matNodeData.set(c, state, m);
        PS2AllPipeState::object.set(c, state, a);
        PS2AllPipeState::cacheSlot.set(c, state, slot);
        put(state + 68, {200, 100, 50, 255});
        cam = call<u32>(c, 0, libc::calloc, 1u, 0x100u);
        u32 raster = call<u32>(c, 0, libc::calloc, 1u, 0x40u);
        st<s32>(c, raster + 12, 640);
        st<s32>(c, raster + 16, 448);
        st<u32>(c, cam + 96, raster);
        st<float>(c, cam + 112, 0.5f);
        st<float>(c, cam + 116, 0.25f);
        wr32(c, RW_ENGINE, cam);
        put_words(skyVU1ClipBlock, {1, 2, 3, 4, 5, 6, 7, 8});
        // Colour scales: 0.5 for red, green and blue without a texture, 0.25 with one, and 2.0 for
        // alpha in both cases.
        st<float>(c, 0x3C8A80, 0.5f);
        st<float>(c, 0x3C8A84, 0.25f);
        st<float>(c, 0x3C8A88, 2.0f);
        skyZbuf1Image.set(c, 0x2B00000123ull);
        // No VU1 code is current, so the first draw has to call its code before the chain.
        wr32(c, skyCurrentVU1Code.addr, 0);
        wr32(c, dmaWritePtr.addr, PKT);
        fake(
            addr_of::_rwDMAOpenVIFPkt,
            [this](EeCtx* c) {
                log.push_back("open " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
                ret(c, ++opens == opens_refused_at ? 0 : 1);
            },
            "_rwDMAOpenVIFPkt");
        for (auto [addr, name] : {std::pair{addr_of::DMADataFillTags, "fill tags"},
                                  {addr_of::_rpPTankSkySetupRenderStateAddress, "address"},
                                  {addr_of::_rpPTankSkySetupRenderStateRaster, "raster"},
                                  {addr_of::_rwDMAAddPURef, "pu ref"}})
            fake(addr, [this, name](EeCtx* c) {
                log.push_back(std::string(name) + " " + hx(arg(c, 0)) + (std::string(name) == "address" ||
                              std::string(name) == "raster" ? " " + hx(arg(c, 1)) : ""));
                ret(c, 1);
            }, name);
    }
    s32 draw() { return call<s32>(c, 0, addr_of::_rpPTankSkyspr2dgenBridgeCallBack, state); }
    std::vector<Qw> written() {
        std::vector<Qw> out;
        // Stops at the write pointer, so quadwords count only once the bridge has moved the
        // pointer past them.
        for (u32 at = PKT; at < dmaWritePtr.get(c); at += 16) out.push_back({ld<u64>(c, at), ld<u64>(c, at + 8)});
        return out;
    }
    // Packs two floats into one doubleword with x in the low word, which is the order they have in
    // little-endian memory.
    static u64 f2(float x, float y) { return (u64)std::bit_cast<u32>(x) | (u64)std::bit_cast<u32>(y) << 32; }
    // The packet of the tables, for the given values.
    std::vector<Qw> expected(u32 batches, u32 last, u32 prim, float cs, bool code_call, u32 code) {
        // With the set-up values sx = -(640 * 0.5 * 0.25) = -80 and sy = -(448 * 0.25 * 0.25) =
        // -28. The first tag below counts ten quadwords after itself and the second tag two, so 11
        // + 3 quadwords come before the calls.
        float sx = -(640.0f * 0.5f * 0.25f), sy = -(448.0f * 0.25f * 0.25f);
        std::vector<Qw> p = {
            {0x1000000A, 0x6C0A03C601000404ull},
            {f2(sx, sy), (u64)batches | (u64)last << 32},
            {0x0000000200000001ull, 0x0000000400000003ull},
            {0x0000000600000005ull, 0x0000000800000007ull},
            {(u64)1 << 46 | (u64)prim << 47 | (u64)5 << 60, 0x42412},
            {0x1000000000008005ull, 0xE},
            {0xA1, 0x43},
            {0xC1, 0x09},
            {0x7E, 0x48},
            {0x7E1, 0x15},
            {0x2B00000123ull, 0x4F},
            {0x10000002, 0},
            {0, 0x6C0103FB01000404ull},
            {f2(200 * cs, 100 * cs), f2(50 * cs, 255 * 2.0f)},
        };
        // With the code call the second packet is 3 + 1 + 1 = 5 quadwords, the size its open asks
        // for. Without it one of the five goes unused.
        if (code_call) p.push_back({0x50000000 | (u64)code << 32, 0});
        p.push_back({0x50000000 | (u64)CHAIN << 32, 0x03000000 | (u64)(0x02000000 + 212) << 32});
        return p;
    }
};

TEST_F(PTankSprite2dBridgeTest, FullTankUntexturedWithoutFog) {
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(written(), expected(2, 47, 0x20E, 0.5f, true, CODES + 1));
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, state), 1);
    EXPECT_EQ(skyCurrentVU1Code.get(c), CODES + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"address " + hx(d + 80) + " 0", "raster " + hx(d + 80) + " 0",
                                             "open 0 c", "open 0 5", "pu ref " + hx(data)}));
    // Both counts rise by one for each draw, but the upload reference is added only by the first
    // one.
    EXPECT_EQ(ld<u32>(c, data), 1u);
    EXPECT_EQ(ld<u32>(c, data + 4), 1u);
    // The same draw again: no code call, and the counts rise without a new
    // upload reference.
    log.clear();
    // The write pointer goes back to PKT so that written() sees the second draw alone.
    wr32(c, dmaWritePtr.addr, PKT);
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(written(), expected(2, 47, 0x20E, 0.5f, false, 0));
    EXPECT_EQ(log.back(), "open 0 5");
    EXPECT_EQ(ld<u32>(c, data), 2u);
    EXPECT_EQ(ld<u32>(c, data + 4), 2u);
}

TEST_F(PTankSprite2dBridgeTest, UseCountWaitsUntilInterruptsAreOff) {
    {
        // Status reports EIE back on twice: the count is raised only after
        // the third DI holds.
        LateStatus status(2, [this] { return ld<u32>(c, data); });
        EXPECT_EQ(draw(), 1);
        // Three status reads, and the count was still 0 at each of them.
        EXPECT_EQ(LateStatus::reads, std::vector<LateStatus::Read>(3, {true, 0}));
    }
    EXPECT_EQ(ld<u32>(c, data), 1u);
    EXPECT_NE(rt_cop0_status & 0x10000u, 0u);  // on again after the count
}

TEST_F(PTankSprite2dBridgeTest, TexturedFoggedWithVertexAlpha) {
    PS2AllPipeState::texture.set(c, state, 0x7E47);
    PS2AllPipeState::transType.set(c, state, 0x1);
    D::vertexAlphaEnable.set(c, d, 1);
    EXPECT_EQ(draw(), 1);
    // Texture, fog and vertex alpha add PRIM bits 0x10, 0x20 and 0x40. Fog also moves the code
    // index from 1 to 0.
    EXPECT_EQ(written(), expected(2, 47, 0x20E | 0x10 | 0x20 | 0x40, 0.25f, true, CODES));
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, state), 0);
    EXPECT_EQ(log[0], "address " + hx(d + 80) + " 7e47");
}

// The code index is a sum: 1 without fog, plus 2 when fewer particles are live than the tags cover
// and useActiveCount is off. With 53 of 100 live and no fog that gives 3. With useActiveCount on,
// the tags are rewritten for the live count, so the 2 is not needed.
TEST_F(PTankSprite2dBridgeTest, BatchSplitAndCodeChoice) {
    struct Case { s32 active; u32 use_active; u8 fog; u32 batches, last, index; bool retag; };
    const Case cases[] = {
        {100, 0, 0, 2, 47, 1, false},
        {53, 0, 0, 1, 53, 3, false},  // partial: the tags keep covering all particles
        {54, 0, 1, 2, 1, 2, false},
        {54, 1, 1, 2, 1, 0, true},    // re-tagged for the live count
        {100, 1, 0, 2, 47, 1, false}, // the count the tags were written for
        {53, 1, 0, 1, 53, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.active);
        log.clear();
        wr32(c, dmaWritePtr.addr, PKT);
        // A re-tagging case overwrites these two counts, so every case starts again from tags
        // written for 100 particles in 2 batches.
        st<u32>(c, data + 12, 100);
        st<u32>(c, data + 28, 2);
        D::activeParticles.set(c, d, k.active);
        S::useActiveCount.set(c, sky, k.use_active);
        PS2AllPipeState::transType.set(c, state, k.fog);
        EXPECT_EQ(draw(), 1);
        std::vector<Qw> w = written();
        ASSERT_GE(w.size(), 2u);
        EXPECT_EQ(w[1].hi, (u64)k.batches | (u64)k.last << 32);
        EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, state), k.index);
        bool retagged = std::find(log.begin(), log.end(), "fill tags " + hx(state)) != log.end();
        EXPECT_EQ(retagged, k.retag);
        if (k.retag) {
            EXPECT_EQ(ld<u32>(c, data + 12), (u32)k.active);
            EXPECT_EQ(ld<u32>(c, data + 28), k.batches);
        }
    }
}

TEST_F(PTankSprite2dBridgeTest, PacketsThatCannotBeOpened) {
    opens_refused_at = 1;
    EXPECT_EQ(draw(), 0);
    EXPECT_TRUE(written().empty());
    opens = 0;
    // The refused first open wrote nothing, so the write pointer is still at PKT for this second
    // attempt.
    opens_refused_at = 2;
    EXPECT_EQ(draw(), 0);
    // One tag and its ten quadwords.
    EXPECT_EQ(written().size(), 11u);  // the first packet stays
    EXPECT_EQ(ld<u32>(c, data), 0u);
    EXPECT_EQ(ld<u32>(c, data + 4), 0u);
    // The code was never called, so it must not be recorded as current. Otherwise the next draw
    // would leave out the call.
    EXPECT_EQ(skyCurrentVU1Code.get(c), 0u);
}
