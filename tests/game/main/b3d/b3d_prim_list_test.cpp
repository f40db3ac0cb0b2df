// The 2-D prim display list and the preparation of a camera's prims.
#include "support/game/main/b3d/b3d_fixture.h"
// (after the fixture)
#include "game/main/b3d/b3d_rec.h"

class PrimListTest : public B3DFixture {
protected:
    void SetUp() override {
        B3DFixture::SetUp();
        init();
    }
    s32 link(s32 n) { return call<s32>(c, 0, addr_of::B3D_Link2DDrawPrim, n); }
    s32 unlink(s32 n) { return call<s32>(c, 0, addr_of::B3D_UnLink2DDrawPrim, n); }
    std::vector<s32> list() {
        std::vector<s32> v;
        for (u32 p = B3D_PrimHead.get(c); p && v.size() < 100; p = B3D2DPrim::next.get(c, p))
            v.push_back(B3D2DPrim::id.get(c, p));
        return v;
    }
};

TEST_F(PrimListTest, ListStaysInNumberOrder) {
    EXPECT_EQ(link(5), 1);
    EXPECT_EQ(link(2), 1);
    EXPECT_EQ(link(9), 1);
    EXPECT_EQ(list(), (std::vector<s32>{2, 5, 9}));
    EXPECT_EQ(link(0), 1);
    EXPECT_EQ(list(), (std::vector<s32>{0, 2, 5, 9}));
    EXPECT_EQ(link(1832), 1);
    EXPECT_EQ(list(), (std::vector<s32>{0, 2, 5, 9, 1832}));
    // Twice, or outside the pool: -1 and no change.
    EXPECT_EQ(link(5), -1);
    EXPECT_EQ(link(-1), -1);
    EXPECT_EQ(link(1833), -1);
    EXPECT_EQ(list(), (std::vector<s32>{0, 2, 5, 9, 1832}));
}

TEST_F(PrimListTest, UnlinkHeadMiddleAndLast) {
    for (s32 n : {3, 4, 7}) link(n);
    EXPECT_EQ(unlink(3), 1);
    EXPECT_EQ(list(), (std::vector<s32>{4, 7}));
    EXPECT_EQ(unlink(7), 1);
    EXPECT_EQ(list(), (std::vector<s32>{4}));
    EXPECT_EQ(B3D2DPrim::next.get(c, prim(4)), 0u);
    EXPECT_EQ(unlink(7), -1);
    EXPECT_EQ(unlink(1833), -1);
    EXPECT_EQ(B3D2DPrim::linked.get(c, prim(7)), 0);
    EXPECT_EQ(link(3), 1);
    EXPECT_EQ(list(), (std::vector<s32>{3, 4}));
}

TEST_F(PrimListTest, GetChecksTheRange) {
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_Get2DDrawPrim, -1), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_Get2DDrawPrim, 1833), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_Get2DDrawPrim, 1832), prim(1832));
}

TEST_F(PrimListTest, PreparationOfGivenScreenAndViewDepths) {
    B3D_CamNear.set(c, 1.0f);
    B3D_CamFar.set(c, 101.0f);
    B3D_CamZNear.set(c, Z_NEAR);
    B3D_CamZFar.set(c, Z_FAR);
    B3D_CamG.set(c, fpu_div(fpu_sub(Z_FAR, Z_NEAR), 100.0f));
    using P = B3D2DPrim;
    u32 a = prim(1), b = prim(2), q = prim(3), l = prim(4), hidden = prim(5), other = prim(6);
    for (u32 p : {a, b, q, l, hidden, other}) {
        P::camera.set(c, p, 2);
        P::flags.set(c, p, 0x0001);
    }
    for (s32 n = 1; n <= 6; n++) link(n);
    // Kind 0 in layer 2 at the near plane, in layer 0 at screen Z 0.
    P::layer.set(c, a, 2);
    put_words(a + 64, {float_bits(10), float_bits(20), float_bits(1.0f)});
    put_words(b + 64, {float_bits(30), float_bits(40), float_bits(0.0f)});
    // A quad of four screen Z values and a line in layer 2.
    P::flags.set(c, q, (u16)(2 << 13 | 1));
    for (u32 i = 0; i < 4; i++) st<float>(c, q + 136 + 4 * i, Z_FAR);
    P::flags.set(c, l, (u16)(4 << 13 | 1));
    P::layer.set(c, l, 2);
    put_words(l + 72, {float_bits(11.0f), float_bits(31.0f)});
    P::flags.set(c, hidden, 0);
    st<float>(c, hidden + 16, 7.0f);
    P::camera.set(c, other, 3);
    st<float>(c, other + 16, 7.0f);
    b3d_prepare_prims(c, 2);
    EXPECT_EQ(ld<float>(c, a + 28), 10.0f);
    EXPECT_EQ(ld<float>(c, a + 32), 20.0f);
    EXPECT_EQ(ld<float>(c, a + 36), Z_NEAR);
    EXPECT_EQ(P::depth.get(c, a), 1.0f);
    EXPECT_EQ(ld<float>(c, b + 36), 0.0f);
    EXPECT_EQ(P::depth.get(c, b), 101.0f);
    float d = fpu_sub(101.0f, fpu_mul(fpu_div(100.0f, fpu_sub(Z_NEAR, Z_FAR)), Z_FAR));
    EXPECT_EQ(P::depth.get(c, q), fpu_mul(fpu_add(fpu_add(fpu_add(d, d), d), d), 0.25f));
    EXPECT_EQ(ld<float>(c, q + 40 + 12 * 3 + 8), Z_FAR);
    EXPECT_EQ(P::depth.get(c, l), 21.0f);
    EXPECT_EQ(P::depth.get(c, hidden), 7.0f);
    EXPECT_EQ(P::depth.get(c, other), 7.0f);
}

TEST_F(PrimListTest, PreparationProjectsThreeDPoints) {
    using P = B3D2DPrim;
    u32 p = prim(8);
    P::camera.set(c, p, 1);
    P::flags.set(c, p, (u16)(2 << 13 | 0x0003));
    link(8);
    for (u32 i = 0; i < 4; i++) st<float>(c, p + 136 + 4 * i, 1.0f + (float)i);
    fake(addr_of::B3D_CameraProjectPoints, [](EeCtx* c) {
        EXPECT_EQ(arg<s32>(c, 3), 4);
        EXPECT_EQ(arg<s32>(c, 4), 1);
        for (u32 i = 0; i < 4; i++) wr32(c, arg(c, 1) + 12 * i + 8, rd32(c, arg(c, 2) + 12 * i + 8));
        wr32(c, arg(c, 0), 0x1234);
    });
    b3d_prepare_prims(c, 1);
    EXPECT_EQ(P::depth.get(c, p), 2.5f);
    EXPECT_EQ(rd32(c, p + 40), 0x1234u);
}

// The preparation reads and writes the same words wherever the prims lie:
// a prim in the scratchpad, and one whose screen position covers the
// camera words, so that the next prim sees the words it wrote.
TEST_F(PrimListTest, PreparationOfPrimsInTheScratchpadAndOverTheCameraWords) {
    using P = B3D2DPrim;
    const float g = fpu_div(fpu_sub(Z_FAR, Z_NEAR), 100.0f);
    auto words = [&] {
        B3D_CamNear.set(c, 1.0f);
        B3D_CamFar.set(c, 101.0f);
        B3D_CamZNear.set(c, Z_NEAR);
        B3D_CamZFar.set(c, Z_FAR);
        B3D_CamG.set(c, g);
    };
    auto make = [&](u32 p, u8 layer, float x, float y, float z, u32 next) {
        for (u32 o = 0; o < B3D_PRIM_SIZE; o += 4) st<u32>(c, p + o, 0);
        P::camera.set(c, p, 2);
        P::flags.set(c, p, 0x0001);
        P::layer.set(c, p, layer);
        P::next.set(c, p, next);
        put_words(p + 64, {float_bits(x), float_bits(y), float_bits(z)});
    };
    auto screen_z = [](float zn, float near, float far, float gk, float d) {
        return fpu_add(zn, fpu_div(fpu_mul(fpu_mul(gk, fpu_sub(d, near)), far), d));
    };

    // Two prims in the scratchpad, the second not the next slot.
    const u32 s1 = 0x70000100, s2 = 0x70000400;
    make(s1, 2, 10.0f, 20.0f, 51.0f, s2);
    make(s2, 0, 30.0f, 40.0f, Z_FAR, 0);
    words();
    B3D_PrimHead.set(c, s1);
    b3d_prepare_prims(c, 2);
    EXPECT_EQ(ld<float>(c, s1 + 28), 10.0f);
    EXPECT_EQ(ld<float>(c, s1 + 32), 20.0f);
    EXPECT_EQ(ld<float>(c, s1 + 36), screen_z(Z_NEAR, 1.0f, 101.0f, g, 51.0f));
    EXPECT_EQ(P::depth.get(c, s1), 51.0f);
    EXPECT_EQ(ld<float>(c, s2 + 36), Z_FAR);
    EXPECT_EQ(P::depth.get(c, s2), fpu_sub(101.0f, fpu_mul(fpu_div(100.0f, fpu_sub(Z_NEAR, Z_FAR)), Z_FAR)));

    // A prim whose screen X, Y, Z are the near and far screen Z and the near
    // plane, then a layer-0 prim in RAM that reads the words it left.
    const u32 over = B3D_CamZNear.addr - P::scrX.off, r = prim(7);
    make(over, 2, 5.0f, 7.0f, 51.0f, r);
    make(r, 0, 1.0f, 2.0f, 3.0f, 0);
    words();
    B3D_PrimHead.set(c, over);
    b3d_prepare_prims(c, 2);
    const float near2 = screen_z(5.0f, 1.0f, 101.0f, g, 51.0f);
    EXPECT_EQ(B3D_CamZNear.get(c), 5.0f);
    EXPECT_EQ(B3D_CamZFar.get(c), 7.0f);
    EXPECT_EQ(B3D_CamNear.get(c), near2);
    EXPECT_EQ(ld<float>(c, r + 36), 3.0f);
    EXPECT_EQ(P::depth.get(c, r), fpu_sub(101.0f, fpu_mul(fpu_div(fpu_sub(101.0f, near2), fpu_sub(5.0f, 7.0f)), 3.0f)));
}

// A walk steps its view onto the next slot only while that slot lies whole
// in the same block: a list of slots running to the scratchpad's end is
// prepared from their bytes, and a slot just past the end is read through
// the address space as the guest would read it.
TEST_F(PrimListTest, TheWalkStopsItsViewAtTheEndOfTheScratchpad) {
    using P = B3D2DPrim;
    const u32 last = 0x70004000 - B3D_PRIM_SIZE, first = last - B3D_PRIM_SIZE;
    for (u32 p : {first, last}) {
        for (u32 o = 0; o < B3D_PRIM_SIZE; o += 4) st<u32>(c, p + o, 0);
        P::camera.set(c, p, 1);
        P::flags.set(c, p, 0x0001);
        P::next.set(c, p, p == first ? last : 0);
        put_words(p + 64, {float_bits(p == first ? 1.0f : 3.0f), float_bits(2.0f), float_bits(4.0f)});
    }
    B3D_PrimHead.set(c, first);
    b3d_prepare_prims(c, 1);
    EXPECT_EQ(ld<float>(c, first + 28), 1.0f);
    EXPECT_EQ(ld<float>(c, last + 28), 3.0f);
    EXPECT_EQ(ld<float>(c, last + 36), 4.0f);
    // The slot past the end is no memory: its camera byte is a read of the
    // address beyond, not of the scratchpad's spare bytes.
    P::next.set(c, last, 0x70004000);
    testing::internal::CaptureStderr();
    b3d_prepare_prims(c, 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read8  7000400C"), std::string::npos);
}
