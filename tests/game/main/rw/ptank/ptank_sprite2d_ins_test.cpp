// The 2-D sprite attribute instancers: the block operation when the strides
// allow it, the particle loop otherwise, and what each writes.
#include "support/game/main/rw/ptank/ptank_sky_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;

// Calls each instancer directly with an output pair (address, stride) and a lock record in the
// tank data. Source bytes follow a pattern and the destination is filled with 0xEE, so stray,
// missing and shifted writes can all be seen.
class PTankSprite2dInsTest : public PTankSkyFixture {
protected:
    static constexpr u32 SRC = 0x00A20000, DST = 0x00A30000;
    u32 a = 0, d = 0, pair = 0;
    void SetUp() override {
        PTankSkyFixture::SetUp();
        a = tank(8, 0x10000087, 0, &d);
        pair = call<u32>(c, 0, libc::calloc, 1u, 8u);
        for (u32 i = 0; i < 0x400; i++) {
            // The pattern first reaches 0xEE at offset 107 (7 * 107 + 1 = 750 = 0x2EE), beyond the
            // source bytes these tests read. An untouched destination byte therefore cannot pass
            // for a copied one.
            st<u8>(c, SRC + i, (u8)(i * 7 + 1));
            st<u8>(c, DST + i, 0xEE);
        }
    }
    void out(u32 stride) {
        st<u32>(c, pair, DST);
        st<u32>(c, pair + 4, stride);
    }
    // Lock records are 8 bytes each, starting at d + 84: 84 is attribute 0 (position), 108
    // attribute 3 (size), 116 attribute 4 (colour) and 140 attribute 7 (rectangle).
    void lock(u32 rec_off, u32 stride) {
        st<u32>(c, d + rec_off, SRC);
        st<u32>(c, d + rec_off + 4, stride);
    }
    void run(u32 fn, s32 n) {
        // The position instancer takes two more arguments ahead of the count than the others do.
        if (fn == addr_of::rpPTankSkyInsPos_Spr2dGen) call(c, 0, fn, pair, 0x48u, 0x54u, n, d + 80);
        else call(c, 0, fn, pair, n, d + 80);
    }
    // Replaces the block operations with fakes that only log. They move no data, so a destination
    // still at 0xEE shows that the instancer wrote nothing itself.
    void record_block_ops() {
        for (auto [addr, name] : {std::pair{addr_of::_rptankscrMemCopy, "copy"},
                                  {addr_of::_rptankscrMemSet32, "set32"},
                                  {addr_of::_rptankscrMemSet64, "set64"},
                                  {addr_of::_rptankscrMemSet128, "set128"}})
            fake(addr, [this, name](EeCtx* c) {
                std::string l = std::string(name) + " " + hx(arg(c, 0)) + " " + hx(arg(c, 1));
                if (std::string(name) == "copy") l += " " + hx(arg(c, 2));
                else if (std::string(name) == "set32") l += " " + hx(arg(c, 2));
                else {
                    // The 64-bit and 128-bit fills receive the address of their value, so the
                    // words are read from there for the log.
                    u32 n = std::string(name) == "set64" ? 2 : 4;
                    for (u32 i = 0; i < n; i++) l += " " + hx(ld<u32>(c, arg(c, 2) + 4 * i));
                }
                log.push_back(l);
            }, name);
    }
    u8 dst8(u32 off) { return ld<u8>(c, DST + off); }
    u8 src8(u32 off) { return ld<u8>(c, SRC + off); }
};

TEST_F(PTankSprite2dInsTest, BlockPathsWhenTheStridesAgree) {
    record_block_ops();
    put_words(d + 204, {0x80402010});
    put_words(d + 192, {0x3F800000, 0x40000000});
    // Two rectangles' worth of words. Only the first four may turn up in the fill.
    put_words(d + 224, {1, 2, 3, 4, 5, 6, 7, 8});
    struct Case { u32 fn, lock_off, src_stride, dst_stride; s32 n; std::string want; };
    // The byte count is particles times stride, in hex: 5 * 16 = 0x50, 5 * 4 = 0x14, 3 * 8 = 0x18.
    // With no particles the copy is still called, for 0 bytes.
    const Case cases[] = {
        {addr_of::rpPTankSkyInsPos_Spr2dGen, 84, 16, 16, 5, "copy a30000 a20000 50"},
        {addr_of::rpPTankSkyInsColorPP_Spr2dGen, 116, 4, 4, 5, "copy a30000 a20000 14"},
        {addr_of::rpPTankSkyInsUV2_Spr2dGen, 140, 16, 16, 0, "copy a30000 a20000 0"},
        {addr_of::rpPTankSkyInsSizePP_Spr2dGen, 108, 8, 8, 3, "copy a30000 a20000 18"},
        {addr_of::rpPTankSkyInsColorPPC_Spr2dGen, 0, 0, 4, 5, "set32 a30000 14 80402010"},
        {addr_of::rpPTankSkyInsSizePC_Spr2dGen, 0, 0, 8, 5, "set64 a30000 28 3f800000 40000000"},
        {addr_of::rpPTankSkyInsUV2C_Spr2dGen, 0, 0, 16, 2, "set128 a30000 20 1 2 3 4"},  // never the third pair
    };
    for (const Case& k : cases) {
        log.clear();
        // A lock offset of 0 marks the constant instancers, which read their value from the tank
        // data and not from an array.
        if (k.lock_off) lock(k.lock_off, k.src_stride);
        out(k.dst_stride);
        run(k.fn, k.n);
        EXPECT_EQ(log, (std::vector<std::string>{k.want})) << std::hex << k.fn;
        EXPECT_EQ(dst8(0), 0xEE);
    }
}

TEST_F(PTankSprite2dInsTest, PositionLoopWritesOnlyXYZ) {
    record_block_ops();
    // Source elements of 12 bytes against an output stride of 16 rule out the block copy.
    lock(84, 12);
    out(16);
    run(addr_of::rpPTankSkyInsPos_Spr2dGen, 3);
    EXPECT_TRUE(log.empty());
    for (u32 k = 0; k < 3; k++) {
        for (u32 b = 0; b < 12; b++) EXPECT_EQ(dst8(16 * k + b), src8(12 * k + b)) << k << " " << b;
        for (u32 b = 12; b < 16; b++) EXPECT_EQ(dst8(16 * k + b), 0xEE) << k << " " << b;
    }
    // Byte 48 = 3 * 16 is the first one after the third particle.
    EXPECT_EQ(dst8(48), 0xEE);
}

TEST_F(PTankSprite2dInsTest, ElementLoopsOfColourSizeAndRectangle) {
    struct Case { u32 fn, lock_off, src_stride, dst_stride, elem; };
    const Case cases[] = {
        {addr_of::rpPTankSkyInsColorPP_Spr2dGen, 116, 8, 4, 4},
        {addr_of::rpPTankSkyInsSizePP_Spr2dGen, 108, 12, 8, 8},
        {addr_of::rpPTankSkyInsUV2_Spr2dGen, 140, 32, 20, 16},
    };
    for (const Case& k : cases) {
        // Clears what the previous case wrote, since the gaps and the end are checked for 0xEE.
        for (u32 i = 0; i < 0x100; i++) st<u8>(c, DST + i, 0xEE);
        lock(k.lock_off, k.src_stride);
        out(k.dst_stride);
        run(k.fn, 3);
        for (u32 p = 0; p < 3; p++)
            for (u32 b = 0; b < k.dst_stride; b++)
                EXPECT_EQ(dst8(k.dst_stride * p + b), b < k.elem ? src8(k.src_stride * p + b) : 0xEE)
                    << std::hex << k.fn << " " << p << " " << b;
        // The loop has to stop after three particles, leaving the next slot alone.
        EXPECT_EQ(dst8(k.dst_stride * 3), 0xEE);
    }
}

TEST_F(PTankSprite2dInsTest, ConstantLoopsAndNoParticles) {
    put_words(d + 204, {0x80402010});
    put_words(d + 192, {0x3F800000, 0x40000000});
    put_words(d + 224, {1, 2, 3, 4, 5, 6, 7, 8});
    // Stride 24 is wider than the 16-byte rectangle, so the loop runs and bytes 16 to 23 of each
    // particle stay as they were.
    out(24);
    run(addr_of::rpPTankSkyInsUV2C_Spr2dGen, 2);
    for (u32 p = 0; p < 2; p++) {
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(ld<u32>(c, DST + 24 * p + 4 * i), i + 1) << p;
        EXPECT_EQ(ld<u32>(c, DST + 24 * p + 16), 0xEEEEEEEEu);
    }
    out(12);
    run(addr_of::rpPTankSkyInsSizePC_Spr2dGen, 2);
    // Offset 12 is the second particle's size.
    EXPECT_EQ(ld<u32>(c, DST + 12), 0x3F800000u);
    EXPECT_EQ(ld<u32>(c, DST + 16), 0x40000000u);
    out(8);
    run(addr_of::rpPTankSkyInsColorPPC_Spr2dGen, 0);  // the loop for stride 8 with no particle
    // The first size written above is still there, so no colour was stored. A negative count must
    // behave the same way.
    EXPECT_EQ(ld<u32>(c, DST), 0x3F800000u);
    run(addr_of::rpPTankSkyInsColorPPC_Spr2dGen, -3);
    EXPECT_EQ(ld<u32>(c, DST), 0x3F800000u);
}

TEST_F(PTankSprite2dInsTest, ThroughTheScratchpad) {
    // The real fills and copy: 5 colours replicated, then 5 positions copied.
    put_words(d + 204, {0x80402010});
    out(4);
    run(addr_of::rpPTankSkyInsColorPPC_Spr2dGen, 5);
    for (u32 p = 0; p < 5; p++) EXPECT_EQ(ld<u32>(c, DST + 4 * p), 0x80402010u) << p;
    EXPECT_EQ(dst8(20), 0xEE);
    lock(84, 16);
    out(16);
    run(addr_of::rpPTankSkyInsPos_Spr2dGen, 5);
    // The position loop would leave bytes 12 to 15 of each element alone. The block copy takes
    // them along.
    for (u32 b = 0; b < 80; b++) EXPECT_EQ(dst8(b), src8(b)) << b;  // whole elements, the fourth word too
    EXPECT_EQ(dst8(80), 0xEE);
}
