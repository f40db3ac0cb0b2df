// The fast pipeline: its construction, the instance callback's constant
// writes over two buffers, and the node body's chain end and DMA packet.
#include "support/game/main/rw/ptank/ptank_generic_fixture.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using H = RpPTankSkyBufferHeader;
using HC = RpPTankSkyBufferChain;

namespace {
// Guest addresses for the objects the test builds by hand. CHAIN and PACKET are followed by space
// that the test also uses: the second buffer's chain sits 0x800 above CHAIN, and 0x200 bytes from
// PACKET are filled with a marker.
constexpr u32 TEMPLATE = 0x00A70000, CHAIN = 0x00A71000, PACKET = 0x00A78000, VIEW_RASTER = 0x00A40400,
              VU1_CODE = 0x00A7F000, MATERIAL = 0x00A7F100, TEXTURE = 0x00A7F200, GEOM = 0x00A7F300,
              MATLIST = 0x00A7F380;
constexpr u32 BATCH_BYTES = 80;  // (4 entries + 1) quadwords
}  // namespace

// Builds one tank of 100 particles with two prepared buffers, then replaces the render-state, VU1
// and DMA calls with fakes that log their arguments. The tests compare both the log order and the
// guest memory that the pipeline leaves behind.
class PTankFastPipeTest : public PTankGenericFixture {
protected:
    u32 d = 0, a = 0, p = 0, block = 0;
    // Result of the faked packet open. A test sets it to 0 to make the open fail.
    s32 open_result = 1;
    std::vector<std::string> pipe_log;
    void SetUp() override {
        PTankGenericFixture::SetUp();
        a = tank(100, 0x10000003, &d);
        // The callbacks receive this address, 80 bytes into the tank data, rather than d itself.
        // The render-state fakes are expected to log the same value.
        block = d + 80;
        p = alloc(S::SIZE);
        D::platformData.set(c, d, p);
        // Template: 20 particles a batch, four entries, a GIF tag.
        wr32(c, TEMPLATE + 16, 20);
        wr32(c, TEMPLATE + 24, 4);
        st<u64>(c, TEMPLATE, 0x0000000000008001ull);
        st<u64>(c, TEMPLATE + 8, 0x0000000000000512ull);
        S::chainTemplate.set(c, p, TEMPLATE);
        // Five batches of 20 particles match the 100 particles of the tank, so the chain has room
        // for the whole tank and no more.
        S::batchCount.set(c, p, 5);
        S::vu1Code.set(c, p, VU1_CODE);
        // The four flags differ (0x81 to 0x84), so a swapped or repeated entry shows up in the
        // packet's second quadword.
        for (u32 i = 0; i < 4; i++) S::entryFlag.set(c, p, i, (u8)(0x81 + i));
        S::alphaReg.set(c, p, 0xA1A1);
        S::clampReg.set(c, p, 0xC1);
        S::testReg.set(c, p, 0x7E57);
        S::tex1Reg.set(c, p, 0x7E81);
        // Two buffer headers over one chain each; every batch tag ordinary.
        for (u32 b = 0; b < 2; b++) {
            // A chain takes 32 + 5 * 80 = 432 bytes, so the 0x800 spacing keeps the two chains
            // apart and leaves untouched space after the last batch.
            u32 h = S::header(p, (s32)b), chain = CHAIN + 0x800 * b;
            // The header's first quadword is expected unchanged as the last quadword of the
            // packet. Only the chain address differs between the two buffers.
            put_words(h, {0x50000000, chain, 0x03000000, 0x02000000 | 240});
            HC::firstBatchTag.set(c, h, chain + 32);
            // The end tag starts on the first batch although no batch is marked as an end yet. The
            // first draw that uses the active count moves it from there.
            HC::endTag.set(c, h, chain + 32);
            for (u32 k = 0; k < 5; k++) put_words(chain + 32 + BATCH_BYTES * k, {0x10000000, 0, 0, 0});
        }
        // The camera's frame buffer, view window and view matrix.
        st<u32>(c, CAMERA + 96, VIEW_RASTER);
        st<s32>(c, VIEW_RASTER + 12, 640);
        st<s32>(c, VIEW_RASTER + 16, 448);
        st<float>(c, CAMERA + 112, 2.0f);
        st<float>(c, CAMERA + 116, 4.0f);
        // Each matrix element holds its own index, so the 5.0f that the VU1 set-up fake reads at
        // offset 20 identifies element 5 of this matrix.
        for (u32 i = 0; i < 16; i++) st<float>(c, CAMERA + 32 + 4 * i, (float)i);
        // The atomic's geometry with one material, colour (255, 128, 0, 64).
        st<u32>(c, a + 24, GEOM);
        st<u32>(c, GEOM + 32, MATLIST);
        st<u32>(c, MATLIST, MATERIAL);
        // The blue channel is 0 and the other three differ, which lets the packet check tell the
        // channels and their scales apart.
        put(MATERIAL + 4, {255, 128, 0, 64});
        D::constCenter.set(c, d, 0, 1.5f);
        D::constCenter.set(c, d, 1, -0.25f);
        D::vertexAlphaEnable.set(c, d, 1);
        // Game data: constant quadwords and colour scales.
        put_words(0x355490, {1, 2, 3, 4});
        put_words(0x3554A0, {5, 6, 7, 8});
        st<float>(c, 0x3C8AA0, 0.5f);
        st<float>(c, 0x3C8AA4, 0.25f);
        st<float>(c, 0x3C8AA8, 2.0f);
        // The value needs more than 32 bits, so the packet must carry both halves: 0x123 in the
        // low word and 0x2B in the next.
        skyZbuf1Image.set(c, 0x2B00000123ull);
        skyPrimBits.set(c, 0);
        // With no VU1 code recorded as current, the first draw has to add the quadword that refers
        // to VU1_CODE and take a reference to it.
        wr32(c, skyCurrentVU1Code.addr, 0);

        fake(addr_of::openVU1SetupPktNew, [this](EeCtx* c) {
            pipe_log.push_back("vu1 setup " + hx(ld<u32>(c, arg(c, 0) + 20)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)));
        });
        fake(addr_of::_rpPTankSkySetupRenderStateAddress, [this](EeCtx* c) {
            pipe_log.push_back("address " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
            ret(c, 1);
        });
        fake(addr_of::_rpPTankSkySetupRenderStateRaster, [this](EeCtx* c) {
            pipe_log.push_back("raster " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
            ret(c, 1);
        });
        // The fake sets the write pointer even when it reports failure. A node body that ignored
        // the result would then write over the marker at PACKET and be caught.
        fake(addr_of::_rwDMAOpenVIFPkt, [this](EeCtx* c) {
            pipe_log.push_back("open " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
            wr32(c, dmaWritePtr.addr, PACKET);
            ret(c, open_result);
        });
        fake(addr_of::_rwDMAAddPURef, [this](EeCtx* c) { pipe_log.push_back("pu ref " + hx(arg(c, 0))); });
        fake(addr_of::_rpPTankSkySetupRenderStateBlend, [this](EeCtx* c) {
            pipe_log.push_back("blend " + hx(arg(c, 0)));
            ret(c, 1);
        });
        // The marker shows where writing stops. It covers 32 quadwords, well beyond the 18 of the
        // longest packet expected here.
        for (u32 i = 0; i < 0x200; i += 4) wr32(c, PACKET + i, 0xDEADBEEF);
    }
    // Runs the node body once on the current buffer. The body takes the address of a parameter
    // block whose first word is the atomic, so that word is placed in a guest stack frame for the
    // length of the call.
    s32 draw(s32 active) {
        D::activeParticles.set(c, d, active);
        GuestFrame f(c, 16);
        wr32(c, f.addr(), a);
        return call<s32>(c, 0, addr_of::_rpPTankSkyFastNodeBody, 0u, f.addr());
    }
    // Address of the tag of batch k in a buffer's chain: tag(0, 2) is CHAIN + 32 + 160.
    u32 tag(u32 buffer, u32 k) { return CHAIN + 0x800 * buffer + 32 + BATCH_BYTES * k; }
    std::vector<u32> words(u32 addr, u32 n) {
        std::vector<u32> v;
        for (u32 i = 0; i < n; i++) v.push_back(ld<u32>(c, addr + 4 * i));
        return v;
    }
};

TEST_F(PTankFastPipeTest, PacketFollowsTheTable) {
    ASSERT_EQ(draw(41), 1);
    // The order matters as well as the arguments: render states are set before the packet is
    // opened, and the code reference follows a successful open. The open asks for hex 12, or 18
    // quadwords, the full length of the table below.
    EXPECT_EQ(pipe_log, (std::vector<std::string>{"vu1 setup " + hx(float_bits(5.0f)) + " 0 0",
                                                  "address " + hx(block) + " 0", "raster " + hx(block) + " 0",
                                                  "open 0 12", "pu ref " + hx(S::header(p, 0) + 16)}));
    auto f = [](float v) { return float_bits(v); };
    // One row is one quadword. The centre is followed by its double (1.5 gives 3.0), and the view
    // window is scaled by the centre and raster size: 2 * -0.25 * 640 = -320 and 4 * -0.25 * 448 =
    // -448. After them come the batch count and the particles in the last batch. Untextured colour
    // is scaled by 0.5 and alpha by 2, so 255 becomes 127.5 and 64 becomes 128.
    std::vector<u32> want = {
        0x1000000F, 0, 0x01000101, 0x6C0503EB,
        0x81, 0x82, 0x83, 0x84,
        f(1.5f), f(-0.25f), f(3.0f), f(-0.5f),
        f(2.0f * -0.25f * 640), f(4.0f * -0.25f * 448), 3, 1,  // 41 = 20 + 20 + 1
        1, 2, 3, 4,
        5, 6, 7, 8,
        0, 0, 0x01000101, 0x6C0203FA,
        0x8001, 0x00200000, 0x512, 0,                           // alpha blending only
        f(255 * 0.5f), f(128 * 0.5f), 0, f(64 * 2.0f),
        0, 0, 0, 0x50000006,
        0x00008005, 0x10000000, 0xE, 0,
        0xA1A1, 0, 0x43, 0,
        0xC1, 0, 0x09, 0,
        0x7E57, 0, 0x48, 0,
        0x7E81, 0, 0x15, 0,
        0x00000123, 0x2B, 0x4F, 0,
        0x50000000, VU1_CODE, 0, 0,
        0x50000000, CHAIN, 0x03000000, 0x02000000 | 240,
    };
    EXPECT_EQ(words(PACKET, (u32)want.size()), want);
    // The word after the table still holds the marker, so the packet ends exactly where the write
    // pointer says.
    EXPECT_EQ(ld<u32>(c, PACKET + 4 * (u32)want.size()), 0xDEADBEEFu);
    EXPECT_EQ(dmaWritePtr.get(c), PACKET + 4 * (u32)want.size());
    EXPECT_EQ(skyCurrentVU1Code.get(c), VU1_CODE);
    EXPECT_EQ(H::dmaPending.get(c, S::header(p, 0)), 1);
    EXPECT_EQ(H::dmaUsesThisFrame.get(c, S::header(p, 0)), 1);

    // A second draw: the code is in VU1 already, the reference was taken.
    pipe_log.clear();
    ASSERT_EQ(draw(40), 1);
    // 40 particles fill two batches exactly, so the last batch counts 20, not 0, and no empty
    // third batch is added.
    EXPECT_EQ(words(PACKET + 16 * 3 + 8, 2), (std::vector<u32>{2, 20}));
    // Without the VU1 code quadword the chain reference moves up from quadword 17 to 16. The open
    // still asks for 18 quadwords, one more than this draw needs.
    EXPECT_EQ(words(PACKET + 16 * 16, 4), (std::vector<u32>{0x50000000, CHAIN, 0x03000000, 0x02000000 | 240}));
    EXPECT_EQ(pipe_log.back(), "open 0 12");
    // Both counters rise with each draw, even when the same buffer is drawn again.
    EXPECT_EQ(H::dmaPending.get(c, S::header(p, 0)), 2);
    EXPECT_EQ(H::dmaUsesThisFrame.get(c, S::header(p, 0)), 2);
}

TEST_F(PTankFastPipeTest, PrimBitsFollowTextureFogAndAlpha) {
    struct Case { u32 tex; u64 prim; s32 vae; u32 hi; u32 scale; };
    // Each of the first four cases isolates one source: none, texture 0x80000, the 0x20 primitive
    // bit 0x100000, and vertex alpha 0x200000. The last combines them to 0x380000. Vertex alpha is
    // given as 2 once and yields the same bit as 1, so it counts as zero or non-zero. The scale
    // column shows that only the texture changes the colour scale.
    const Case cases[] = {{0, 0, 0, 0, 0x3C8AA0}, {TEXTURE, 0, 0, 0x80000, 0x3C8AA4},
                          {0, 0x20, 0, 0x100000, 0x3C8AA0}, {0, 0, 2, 0x200000, 0x3C8AA0},
                          {TEXTURE, 0x20, 1, 0x380000, 0x3C8AA4}};
    for (const Case& k : cases) {
        st<u32>(c, MATERIAL, k.tex);
        skyPrimBits.set(c, k.prim);
        D::vertexAlphaEnable.set(c, d, k.vae);
        ASSERT_EQ(draw(20), 1);
        EXPECT_EQ(ld<u32>(c, PACKET + 16 * 7 + 4), k.hi) << std::hex << k.tex << " " << k.prim << " " << k.vae;
        EXPECT_EQ(ld<float>(c, PACKET + 16 * 8), 255 * ld<float>(c, k.scale));
        EXPECT_EQ(pipe_log[1], "address " + hx(block) + " " + hx(k.tex));
        // The check above reads the log by position, so each case must start with an empty log.
        pipe_log.clear();
    }
}

TEST_F(PTankFastPipeTest, EndTagMovesWithTheActiveCount) {
    S::useActiveCount.set(c, p, 1);
    ASSERT_EQ(draw(41), 1);
    // 41 particles need three batches, so the end falls on batch 2, and the low part of its third
    // word holds the single particle left over.
    EXPECT_EQ(words(tag(0, 2), 3), (std::vector<u32>{0x20000000, 0, 0x04000001}));
    EXPECT_EQ(HC::endTag.get(c, S::header(p, 0)), tag(0, 2));
    ASSERT_EQ(draw(40), 1);
    // The old end must become an ordinary tag again; otherwise a later, larger count would stop at
    // it. The new end on batch 1 carries 20 (0x14) particles.
    EXPECT_EQ(words(tag(0, 2), 3), (std::vector<u32>{0x10000000, 0, 0}));
    EXPECT_EQ(words(tag(0, 1), 3), (std::vector<u32>{0x20000000, 0, 0x04000014}));
    EXPECT_EQ(HC::endTag.get(c, S::header(p, 0)), tag(0, 1));
    // More active particles than the chain holds: the end stays on its last batch.
    ASSERT_EQ(draw(1000), 1);
    EXPECT_EQ(words(tag(0, 1), 3), (std::vector<u32>{0x10000000, 0, 0}));
    EXPECT_EQ(words(tag(0, 4), 3), (std::vector<u32>{0x20000000, 0, 0x04000014}));
    // 1000 particles would need 50 batches; the count is held to the chain's 5, with a full last
    // batch of 20.
    EXPECT_EQ(words(PACKET + 16 * 3 + 8, 2), (std::vector<u32>{5, 20}));
    EXPECT_EQ(ld<u32>(c, CHAIN + 32 + BATCH_BYTES * 5), 0u);  // nothing written past the chain
    // The second buffer has its own end.
    S::currentBuffer.set(c, p, 1);
    ASSERT_EQ(draw(1), 1);
    EXPECT_EQ(words(tag(1, 0), 3), (std::vector<u32>{0x20000000, 0, 0x04000001}));
    // Drawing buffer 1 leaves the end in buffer 0 where it was, since the end tag is kept in each
    // buffer's own header.
    EXPECT_EQ(words(tag(0, 4), 3), (std::vector<u32>{0x20000000, 0, 0x04000014}));
    EXPECT_EQ(words(PACKET + 16 * 16, 2), (std::vector<u32>{0x50000000, CHAIN + 0x800}));
}

TEST_F(PTankFastPipeTest, WholeChainWithoutActiveCountAndFailedOpen) {
    ASSERT_EQ(draw(41), 1);
    // With the active count unused, 41 particles still leave all five batch tags ordinary; only
    // the counts in the packet follow the active particles.
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(ld<u32>(c, tag(0, k)), 0x10000000u) << k;
    S::useActiveCount.set(c, p, 1);
    open_result = 0;
    pipe_log.clear();
    for (u32 i = 0; i < 0x200; i += 4) wr32(c, PACKET + i, 0xDEADBEEF);
    EXPECT_EQ(draw(30), 0);
    EXPECT_EQ(pipe_log.size(), 4u);  // set-up, address, raster, open
    EXPECT_EQ(ld<u32>(c, tag(0, 1)), 0x20000000u);  // the end moved before the open
    EXPECT_EQ(ld<u32>(c, PACKET), 0xDEADBEEFu);
    // The one pending use comes from the first draw. A failed open must not add another.
    EXPECT_EQ(H::dmaPending.get(c, S::header(p, 0)), 1);
}

TEST_F(PTankFastPipeTest, InstanceWritesChangedConstants) {
    // Destinations of the six constants, inside the current buffer.
    constexpr u32 DST = 0x00A7C000;
    const u32 locks[] = {D::uvLock, D::vertexUVLock, D::colorLock, D::vertexColorLock, D::rotateLock, D::sizeLock};
    // The instance callback finds each destination through an address field in the tank data. The
    // 0x40 spacing leaves marker words after each constant, so a write that runs too long is seen.
    for (u32 i = 0; i < 6; i++) st<u32>(c, d + locks[i], DST + 0x40 * i);
    for (u32 i = 0; i < 0x180; i += 4) wr32(c, DST + i, 0xDEADBEEF);
    for (u32 i = 0; i < 8; i++) st<u32>(c, D::constUVs.at(d, i), 0x100 + i);
    D::constColor.set(c, d, 0x200);
    for (u32 i = 0; i < 4; i++) D::constVertexColors.set(c, d, i, 0x300 + i);
    st<u32>(c, D::const2DRotate.at(d), 0x400);
    st<u32>(c, D::constSize.at(d), 0x500);
    st<u32>(c, D::constSize.at(d, 1), 0x501);
    auto inst = [&](u32 flags) { return call<s32>(c, 0, addr_of::_rpPTankSkyFastInstance, a, block, 9, flags); };

    // Data flags that hold only per-particle colour and size: neither
    // constant applies, nor the others whose flag the tank lacks.
    D::dataFlags.set(c, d, ptankColor | ptankSize);
    EXPECT_EQ(inst(0x80000 | 0x100000 | 0x2000 | 0x40000 | 0x20000 | 0x4000), 1);
    for (u32 i = 0; i < 0x180; i += 4) ASSERT_EQ(ld<u32>(c, DST + i), 0xDEADBEEFu) << i;
    // The four flags now set enable the UV, vertex UV, vertex colour and rotation constants. Size
    // works the other way round: its constant applies because the tank has no per-particle size.
    // The plain UVs take the first four words of the array that the vertex UVs copy whole, and the
    // single rotation value is written twice.
    D::dataFlags.set(c, d, 0x80000 | 0x100000 | 0x40000 | 0x20000);
    EXPECT_EQ(inst(0x80000 | 0x100000 | 0x2000 | 0x40000 | 0x20000 | 0x4000), 1);
    EXPECT_EQ(words(DST, 5), (std::vector<u32>{0x100, 0x101, 0x102, 0x103, 0xDEADBEEF}));
    EXPECT_EQ(words(DST + 0x40, 9),
              (std::vector<u32>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0xDEADBEEF}));
    EXPECT_EQ(words(DST + 0x80, 1), (std::vector<u32>{0xDEADBEEF}));  // the tank has constant vertex colours
    EXPECT_EQ(words(DST + 0xC0, 5), (std::vector<u32>{0x300, 0x301, 0x302, 0x303, 0xDEADBEEF}));
    EXPECT_EQ(words(DST + 0x100, 3), (std::vector<u32>{0x400, 0x400, 0xDEADBEEF}));
    EXPECT_EQ(words(DST + 0x140, 3), (std::vector<u32>{0x500, 0x501, 0xDEADBEEF}));
    // With no data flags there are neither per-particle nor constant vertex colours, so the one
    // constant colour is written at last.
    D::dataFlags.set(c, d, 0);
    EXPECT_EQ(inst(0x2000), 1);
    EXPECT_EQ(words(DST + 0x80, 2), (std::vector<u32>{0x200, 0xDEADBEEF}));
    EXPECT_TRUE(pipe_log.empty());
    // The render-state flag leads to the blend set-up alone, with no other logged call.
    EXPECT_EQ(inst(ptankDirtyRenderStates), 1);
    EXPECT_EQ(pipe_log, (std::vector<std::string>{"blend " + hx(block)}));
}

TEST_F(PTankFastPipeTest, DoubleBufferCarriesChangesToTheOtherBuffer) {
    constexpr u32 DST0 = 0x00A7C000, DST1 = 0x00A7C100;
    S::doubleBuffered.set(c, p, 1);
    S::lastBuffer.set(c, p, 1);
    D::dataFlags.set(c, d, 0);
    D::constColor.set(c, d, 0x11223344);
    st<u32>(c, d + D::colorLock, DST0);
    wr32(c, DST0, 0);
    wr32(c, DST1, 0);
    auto inst = [&](u32 flags) { call(c, 0, addr_of::_rpPTankSkyFastInstance, a, block, 9, flags); };
    // The change is written to the current buffer and remembered for the other one, because its
    // copy of the colour is now out of date.
    inst(0x2000);  // buffer 0 current
    EXPECT_EQ(ld<u32>(c, DST0), 0x11223344u);
    EXPECT_EQ(S::pendingInstance.get(c, p, 1), 0x2000u);
    EXPECT_EQ(S::pendingInstance.get(c, p, 0), 0u);
    // Buffer 1 becomes current (the lock now points into it).
    S::currentBuffer.set(c, p, 1);
    st<u32>(c, d + D::colorLock, DST1);
    // No new flags are passed, so the write to DST1 comes only from the pending 0x2000. The
    // pending flags are cleared once used, and nothing is passed back to buffer 0, which already
    // has the colour.
    inst(0);
    EXPECT_EQ(ld<u32>(c, DST1), 0x11223344u);
    EXPECT_EQ(S::pendingInstance.get(c, p, 1), 0u);
    EXPECT_EQ(S::pendingInstance.get(c, p, 0), 0u);
    // Nothing pending and no flags: nothing written.
    wr32(c, DST1, 0);
    inst(0);
    EXPECT_EQ(ld<u32>(c, DST1), 0u);
}

TEST_F(PTankFastPipeTest, PipelineConstruction) {
    constexpr u32 PIPE = 0x00A7E000, LOCKED = 0x00A7E100;
    // The fakes capture these by reference, so setting one to 0 between calls makes that step
    // fail. The failures run from the last step to the first, so zeros left by earlier cases
    // belong to steps no longer reached.
    u32 create = PIPE, locked = LOCKED, unlocked = LOCKED;
    fake(addr_of::RxPipelineCreate, [&](EeCtx* c) {
        pipe_log.push_back("create");
        ret(c, create);
    });
    fake(addr_of::RxPipelineLock, [&](EeCtx* c) {
        pipe_log.push_back("lock " + hx(arg(c, 0)));
        ret(c, locked);
    });
    fake(addr_of::RxLockedPipeAddFragment, [&](EeCtx* c) {
        pipe_log.push_back("fragment " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
        ret(c, arg(c, 0));
    });
    fake(addr_of::RxLockedPipeUnlock, [&](EeCtx* c) {
        pipe_log.push_back("unlock " + hx(arg(c, 0)));
        ret(c, unlocked);
    });
    fake(addr_of::_rxPipelineDestroy, [&](EeCtx* c) { pipe_log.push_back("destroy " + hx(arg(c, 0))); });
    // The result is the pipeline from the create call, not the locked one that the unlock returns.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCreateFastPipeline), PIPE);
    EXPECT_EQ(pipe_log, (std::vector<std::string>{"create", "lock " + hx(PIPE), "fragment " + hx(LOCKED) + " 0 351820 0",
                                                  "unlock " + hx(LOCKED)}));
    unlocked = 0;
    pipe_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCreateFastPipeline), 0u);
    EXPECT_EQ(pipe_log.back(), "destroy " + hx(PIPE));
    locked = 0;
    pipe_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCreateFastPipeline), 0u);
    // When the lock fails, no fragment is added and nothing is unlocked, but the created pipeline
    // is still destroyed.
    EXPECT_EQ(pipe_log, (std::vector<std::string>{"create", "lock " + hx(PIPE), "destroy " + hx(PIPE)}));
    create = 0;
    pipe_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyCreateFastPipeline), 0u);
    // When creation fails there is nothing to lock or destroy, so the create call stands alone in
    // the log.
    EXPECT_EQ(pipe_log, (std::vector<std::string>{"create"}));
}
