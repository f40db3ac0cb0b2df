// The map effects' part routines: particle systems, scrolling quads and the
// key-frame sprite.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"
#include "support/game/main/b3d/prim_leftovers.h"

namespace {
using S = MEFFECT_SozaiRec;
using P = MEFFECT_PartWork;
using Prim = B3D2DPrim;
using Ptc = B3DParticle;

constexpr u32 PW = 0x1D10000;  // the part work block

// A part routine takes a group number and the address of a part work block, and finds its
// materials by their place in the group: stream, dictionary and optional animation for particles,
// a texture for scroll quads, a texture and a key-frame file for the sprite. It creates its object
// while the state is 0, updates it on later calls, and on 254 frees it and leaves 255.
class MeffectPartsTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        set_material(0, 700, 9);  // the particle stream
        set_material(1, 701, 1);  // its dictionary
        set_material(2, 702, 2);  // its animation
        set_material(3, 703, 0);  // a texture
        set_material(4, 704, 9);  // a key-frame file
        S::value.set(c, entry(1), 110);
        S::value.set(c, entry(2), 21);
        S::value.set(c, entry(3), 172);
        stream = put_file(700, std::vector<u8>(64, 0xAB));
        set_group(0, {0, 1, 2});
        set_group(1, {0, 1});
        set_group(2, {3});
        set_group(3, {3, 4});
        // RwFrameScale gets a pointer to the vector, so the values are copied while the call runs;
        // the caller's memory may be reused afterwards.
        fake(addr_of::RwFrameScale, [this](EeCtx* c) {
            u32 v = arg(c, 1);
            scale_vec = {ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8)};
            scale_mode = arg(c, 2);
        });
    }
    void part(u32 off, s32 g) { run(off, {(u32)g, PW}); }
    u32 u(u32 p, u32 j) { return rd16(c, p + B3D2DQuad::us.off + 2 * j); }
    u32 v(u32 p, u32 j) { return rd16(c, p + B3D2DQuad::vs.off + 2 * j); }
    float qx(u32 p, u32 j) { return ld<float>(c, p + B3D2DQuad::px.off + 4 * j); }
    float qy(u32 p, u32 j) { return ld<float>(c, p + B3D2DQuad::py.off + 4 * j); }
    u32 stream = 0;
    std::vector<float> scale_vec;
    u32 scale_mode = 0;
};

TEST_F(MeffectPartsTest, AParticlePartTakesTheTopFreeSlotAndScalesOnce) {
    // Bytes 11 and 10 are taken and the search runs downward from 11, so particle 9 is next.
    wr8(c, at(OFFS.pool_ptc.off) + 11, 1);
    wr8(c, at(OFFS.pool_ptc.off) + 10, 1);
    P::layer.set(c, PW, 3);
    P::scale.set(c, PW, 2.0f);
    P::x.set(c, PW, 1.0f), P::y.set(c, PW, 2.0f), P::z.set(c, PW, 3.0f);
    part(OFFS.part_particle.off, 0);
    EXPECT_EQ(P::state.get(c, PW), 1);
    EXPECT_EQ(P::particle.get(c, PW), 9);
    EXPECT_EQ(rd8(c, at(OFFS.pool_ptc.off) + 9), 1);
    auto set = calls_to(dll_main_calls.B3D_SetParticle.addr);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].a[0], stream);
    EXPECT_EQ(set[0].a[1], 110u);
    EXPECT_EQ(set[0].a[2], 9u);
    u32 rec = particle(9);
    EXPECT_EQ(Ptc::scene.get(c, rec), 3);
    EXPECT_EQ(Ptc::flags.get(c, rec), 0x17);
    EXPECT_EQ(Ptc::currentAnim.get(c, rec), 21);
    EXPECT_EQ(Ptc::nextAnim.get(c, rec), -1);
    EXPECT_EQ(Ptc::t1.get(c, rec), 2.5f);
    EXPECT_EQ(Ptc::t3.get(c, rec), 1.0f);
    EXPECT_EQ(scale_vec, (std::vector<float>{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(scale_mode, 1u);
    auto sc = calls_to(dll_main_calls.B3D_ParticleSetScale.addr);
    ASSERT_EQ(sc.size(), 1u);
    // Particle 9 is passed as 49 here, 40 above the number given to B3D_SetParticle and
    // B3D_DelParticle.
    EXPECT_EQ(sc[0].a[0], 49u);
    EXPECT_EQ((s32)sc[0].a[1], -1);
    EXPECT_EQ(sc[0].f[0], 2.0f);
    EXPECT_EQ(sc[0].f[1], 2.0f);
    u32 frame = CLUMPS + 0x900 + 0x20;
    EXPECT_EQ(ld<float>(c, frame + 0x40), 1.0f);
    EXPECT_EQ(ld<float>(c, frame + 0x48), 3.0f);
    // A new position moves it on the next pass; a new scale does nothing.
    P::y.set(c, PW, 7.0f);
    P::scale.set(c, PW, 5.0f);
    part(OFFS.part_particle.off, 0);
    EXPECT_EQ(ld<float>(c, frame + 0x44), 7.0f);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_ParticleSetScale.addr).size(), 1u);
    // One update for each of the two calls: the position is written straight into the frame's
    // matrix, and RenderWare has to be told of such a change through RwFrameUpdateObjects.
    EXPECT_EQ(calls_to(addr_of::RwFrameUpdateObjects).size(), 2u);
    P::state.set(c, PW, 254);
    part(OFFS.part_particle.off, 0);
    EXPECT_EQ(P::state.get(c, PW), 255);
    EXPECT_EQ(rd8(c, at(OFFS.pool_ptc.off) + 9), 0);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelParticle.addr).at(0).a[0], 9u);
}

TEST_F(MeffectPartsTest, AParticleWithoutAnimationAndAFullPool) {
    part(OFFS.part_particle.off, 1);
    // Without an animation the flags are 0x11; the further 0x06 in the first test's 0x17 comes
    // with the animation.
    EXPECT_EQ(Ptc::flags.get(c, particle(11)), 0x11);
    EXPECT_EQ(Ptc::currentAnim.get(c, particle(11)), -1);
    EXPECT_EQ(Ptc::nextAnim.get(c, particle(11)), -1);
    for (u32 i = 0; i < 12; i++) wr8(c, at(OFFS.pool_ptc.off) + i, 1);
    // Back to 0 so that the routine tries to create another particle. With all 12 bytes taken it
    // must report and stay at 0.
    P::state.set(c, PW, 0);
    calls.clear();
    part(OFFS.part_particle.off, 1);
    EXPECT_EQ(P::state.get(c, PW), 0);
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_SetParticle.addr).empty());
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_particle.off));
}

TEST_F(MeffectPartsTest, ScrollQuadsScrollAndWrapTogether) {
    u32 tu = at(OFFS.scroll_tu.off), tv = at(OFFS.scroll_tv.off), tx = at(OFFS.scroll_tx.off), ty = at(OFFS.scroll_ty.off);
    // Corners 0 to 3 belong to the first quad and 4 to 7 to the second. The first quad's u values
    // start high in the 256 range so that its first step already wraps.
    const u16 us[8] = {200, 210, 220, 230, 10, 20, 30, 40};
    const s16 xs[8] = {0, 640, 640, 0, -8, 8, 8, -8};
    for (u32 i = 0; i < 8; i++) {
        wr16(c, tu + 2 * i, us[i]), wr16(c, tv + 2 * i, (u16)(i * 10));
        wr16(c, tx + 2 * i, (u16)xs[i]), wr16(c, ty + 2 * i, (u16)(i * 4));
    }
    wr8(c, at(OFFS.pool_prim.off) + 8, 1);  // prim 1714 taken
    P::layer.set(c, PW, 3);
    part(OFFS.part_scroll.off, 2);
    // A prim number is 1706 plus its pool byte, so with byte 8 taken the pair gets bytes 9 and 7.
    // The two needn't be neighbours.
    EXPECT_EQ(P::prim0.get(c, PW), 1715);
    EXPECT_EQ(P::prim1.get(c, PW), 1713);
    u32 a = prim(1715), b = prim(1713);
    EXPECT_EQ(Prim::priority.get(c, a), 1);
    EXPECT_EQ(Prim::priority.get(c, b), 0);
    EXPECT_EQ(Prim::flags.get(c, a), 0x4F01);
    EXPECT_EQ(B3D2DQuad::texture.get(c, b), 172);
    EXPECT_EQ(qx(a, 1), 640.0f);
    EXPECT_EQ(qx(b, 0), -8.0f);
    EXPECT_EQ(qy(b, 3), 28.0f);
    EXPECT_EQ(u(a, 0), 200u);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 2u);
    part(OFFS.part_scroll.off, 2);
    // One step adds 77 to u and 179 to v, modulo 256: 200 + 77 = 277 gives 21 and 230 + 77 = 307
    // gives 51, so the corners stay 30 apart. The creating call itself doesn't scroll.
    EXPECT_EQ(u(a, 0), 21u);
    EXPECT_EQ(u(a, 3), 51u);
    EXPECT_EQ(v(a, 0), 179u);
    EXPECT_EQ(u(b, 0), 87u);
    part(OFFS.part_scroll.off, 2);
    EXPECT_EQ(v(a, 0), 102u);  // 358 - 256
    EXPECT_EQ(v(a, 1), 112u);
    P::state.set(c, PW, 254);
    part(OFFS.part_scroll.off, 2);
    EXPECT_EQ(P::state.get(c, PW), 255);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 9), 0);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 7), 0);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 8), 1);
}

TEST_F(MeffectPartsTest, ScrollQuadsWaitForTwoFreePrims) {
    // Only byte 9 is free. The routine needs two prims and must not keep a single one, or that
    // byte would stay taken while the part waits in state 0.
    for (u32 i = 0; i < 9; i++) wr8(c, at(OFFS.pool_prim.off) + i, 1);
    part(OFFS.part_scroll.off, 2);
    EXPECT_EQ(P::state.get(c, PW), 0);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 9), 0);
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_prims.off));
}

class MeffectKeySpriteTest : public MeffectPartsTest {
protected:
    // Header, rectangle at 20, keys at 40: frames 0, 10, 20 with red 0, 200, 100.
    std::vector<u8> key_file(bool closed = true) {
        // The words at 12 and 16 are the offsets of the rectangle block and the keys. The
        // rectangle is x 16, y 32, width 64, height 48, which puts the corners at 16 and 80
        // across, 32 and 80 down.
        std::vector<u8> f(40, 0);
        auto w32 = [&](u32 at, u32 x) { for (u32 i = 0; i < 4; i++) f[at + i] = (u8)(x >> (8 * i)); };
        w32(12, 20), w32(16, 40);
        f[20] = 1;
        w32(24, 16), w32(28, 32), w32(32, 64), w32(36, 48);
        // A key is 12 bytes: frame, u and v as 16-bit values, four colour bytes and two zero
        // bytes. Frame -1 ends the table.
        auto key = [&](s16 frame, s16 u, s16 v, u8 r) {
            for (u8 x : {(u8)frame, (u8)(frame >> 8), (u8)u, (u8)(u >> 8), (u8)v, (u8)(v >> 8), r, (u8)10, (u8)20,
                         (u8)255, (u8)0, (u8)0})
                f.push_back(x);
        };
        key(0, 0, 0, 0), key(10, 100, 50, 200), key(20, 100, 50, 100);
        if (closed) key(-1, 0, 0, 0);
        return f;
    }
    u8 red() { return rd8(c, prim(1715) + Prim::rgba); }
    void at_frame(u16 f) {
        P::frame.set(c, PW, f);
        part(OFFS.part_key_sprite.off, 3);
    }
};

TEST_F(MeffectKeySpriteTest, KeysAreInterpolatedAndTheLastHeld) {
    put_file(704, key_file());
    P::layer.set(c, PW, 3);
    // Frame 5 is half way between the keys at 0 and 10: red 100, u 50, v 25. Adding the
    // rectangle's 64 and 48 gives u 114 on the right and v 73 at the bottom. The creating call
    // already applies the keys.
    at_frame(5);
    u32 p = prim(1715);
    EXPECT_EQ(P::state.get(c, PW), 1);
    EXPECT_EQ(Prim::flags.get(c, p), 0x4801);
    EXPECT_EQ(Prim::blend.get(c, p), 1);
    EXPECT_EQ(Prim::priority.get(c, p), 255);
    EXPECT_EQ(qx(p, 0), 16.0f); EXPECT_EQ(qy(p, 0), 32.0f);
    EXPECT_EQ(qx(p, 1), 80.0f); EXPECT_EQ(qy(p, 1), 32.0f);
    EXPECT_EQ(qx(p, 2), 80.0f); EXPECT_EQ(qy(p, 2), 80.0f);
    EXPECT_EQ(qx(p, 3), 16.0f); EXPECT_EQ(qy(p, 3), 80.0f);
    EXPECT_EQ(ld<float>(c, p + B3D2DQuad::pz.off), 100.0f);
    EXPECT_EQ(red(), 100);
    EXPECT_EQ(rd8(c, p + Prim::rgba + 12), 100);  // all four vertices
    EXPECT_EQ(u(p, 0), 50u); EXPECT_EQ(u(p, 1), 114u); EXPECT_EQ(v(p, 2), 73u);
    at_frame(10);
    EXPECT_EQ(red(), 200);
    // Two tenths of the way from 200 to 100: 200 - 20 = 180. Frame 25 below is past the last key
    // and holds its values.
    at_frame(12);
    EXPECT_EQ(red(), 180);
    at_frame(25);
    EXPECT_EQ(red(), 100);
    EXPECT_EQ(u(p, 0), 100u); EXPECT_EQ(v(p, 0), 50u);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 1u);
    P::state.set(c, PW, 254);
    part(OFFS.part_key_sprite.off, 3);
    EXPECT_EQ(P::state.get(c, PW), 255);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 9), 0);
}

// A key table whose -1 entry lies past the file's end: the walk stops at the
// end, and bytes after the file are never read as keys.
TEST_F(MeffectKeySpriteTest, TheKeyWalkStaysInsideTheFile) {
    u32 f = put_file(704, key_file(false));
    // The header and three keys end the file at 40 + 36 = 76. If this key for frame 30 were read,
    // frame 25 would fall half way to its zeroes and red would be 50 instead of 100.
    std::vector<u8> beyond = {30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // a stray key after the file
    for (u32 i = 0; i < beyond.size(); i++) wr8(c, f + 76 + i, beyond[i]);
    at_frame(25);
    EXPECT_EQ(red(), 100);
    EXPECT_EQ(u(prim(1715), 0), 100u);
}

TEST_F(MeffectKeySpriteTest, ARectangleOrKeysOutsideTheFileAreSkipped) {
    std::vector<u8> file = key_file();
    // The file is 88 bytes long, so offset 200 is outside it. The part is still created and
    // linked, but the keys are not applied either: at frame 5 red would otherwise be 100.
    file[12] = 200;  // the rectangle block lies past the end
    put_file(704, file);
    // A reused prim still holds the last quad's corners; unless creating the part zeroes them, the
    // old area would be drawn.
    fill_prim_leftovers(c, prim(1715), 1);  // an earlier user's quad
    at_frame(5);
    u32 p = prim(1715);
    EXPECT_EQ(P::state.get(c, PW), 1);
    for (u32 k = 0; k < 4; k++) {
        EXPECT_EQ(qx(p, k), 0.0f) << k;  // no area: nothing is drawn
        EXPECT_EQ(ld<float>(c, p + 120 + 4 * k), 0.0f) << k;
    }
    EXPECT_EQ(red(), 255);  // the creation's white, untouched
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 1u);
}

TEST_F(MeffectKeySpriteTest, NoFreePrimRetriesWithoutAReport) {
    // A full pool is silent here, whereas particles and scroll quads report it. The part keeps
    // state 0 and prim -1, so a later call can try again.
    for (u32 i = 0; i < 10; i++) wr8(c, at(OFFS.pool_prim.off) + i, 1);
    put_file(704, key_file());
    at_frame(0);
    EXPECT_EQ(P::state.get(c, PW), 0);
    EXPECT_EQ(P::prim0.get(c, PW), -1);
    EXPECT_TRUE(calls_to(fn(OFFS.debug_print.off)).empty());
}

}  // namespace
