// Quaternions: rotations and their combination, vector rotation, matrix
// conversion with its dominant-element branches, axis and angle queries,
// the slerp caches against a double-precision model, and the matrix slerp.
#include <cmath>

#include "support/game/main/rw/anim_fixture.h"

namespace {

constexpr u32 Q = 0x00A30000, AX = 0x00A30020, M = 0x00A30040, V = 0x00A30100, W = 0x00A30200,
              CACHE = 0x00A30300, P = 0x00A30340, OUT = 0x00A30380;

struct Qf {
    float x, y, z, w;
};

class RtQuatTest : public AnimFixture {
protected:
    void put_q(u32 a, Qf q) {
        st<float>(c, a, q.x);
        st<float>(c, a + 4, q.y);
        st<float>(c, a + 8, q.z);
        st<float>(c, a + 12, q.w);
    }
    Qf get_q(u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), ld<float>(c, a + 12)}; }
    void put_v(u32 a, float x, float y, float z) {
        st<float>(c, a, x);
        st<float>(c, a + 4, y);
        st<float>(c, a + 8, z);
    }
    // Rows right, up, at; position and flags zero.
    void put_m(u32 m, std::initializer_list<float> rows9) {
        for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0);
        auto it = rows9.begin();
        for (u32 r = 0; r < 3; r++)
            for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, *it++);
    }
};

void expect_q(Qf got, Qf want, float tol = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
    EXPECT_NEAR(got.w, want.w, tol);
}

// ---- Rotations -------------------------------------------------------------------

TEST_F(RtQuatTest, RotateReplacesAndCombinesInItsOrder) {
    const float s45 = std::sqrt(0.5f);
    // Op 0 with an axis of length 2: the unit axis times sin h.
    put_v(AX, 0, 0, 2);
    EXPECT_EQ(call<u32>(c, 0, RtQuatRotate, Q, AX, 0u, 90.0f), Q);
    expect_q(get_q(Q), {0, 0, s45, s45});
    // Op 1: old (x) r; op 2: r (x) old. Quarter turns about z then x.
    put_v(AX, 1, 0, 0);
    call(c, 0, RtQuatRotate, Q, AX, 1u, 90.0f);
    expect_q(get_q(Q), {0.5f, 0.5f, 0.5f, 0.5f});
    put_q(Q, {0, 0, s45, s45});
    call(c, 0, RtQuatRotate, Q, AX, 2u, 90.0f);
    expect_q(get_q(Q), {0.5f, -0.5f, 0.5f, 0.5f});
    EXPECT_EQ(error(), NO_ERROR);
    // Op 3: an error (a core code: the error module keeps no plug-in id
    // for those), the quaternion as it was.
    std::vector<u8> before = bytes(Q, 16);
    EXPECT_EQ(call<u32>(c, 0, RtQuatRotate, Q, AX, 3u, 90.0f), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    EXPECT_EQ(bytes(Q, 16), before);
    EXPECT_EQ(call<u32>(c, 0, RtQuatRotate, 0u, AX, 0u, 90.0f), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
    // A zero axis: the vector module's error, a pure real part.
    put_v(AX, 0, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RtQuatRotate, Q, AX, 0u, 120.0f), Q);
    EXPECT_EQ(error(), (RwError{1, 0x19}));
    expect_q(get_q(Q), {0, 0, 0, 0.5f});
}

TEST_F(RtQuatTest, TransformVectorsRotatesAndLeavesCountsBelowOne) {
    const float s45 = std::sqrt(0.5f);
    put_q(Q, {0, 0, s45, s45});
    put_v(V, 1, 0, 0);
    put_v(V + 12, 0, 2, 3);
    put_v(W, 9, 9, 9);
    for (s32 n : {0, -1}) {
        EXPECT_EQ(call<u32>(c, 0, RtQuatTransformVectors, W, V, n, Q), W);
        EXPECT_EQ(ld<float>(c, W), 9.0f);
    }
    call(c, 0, RtQuatTransformVectors, W, V, 2, Q);
    EXPECT_NEAR(ld<float>(c, W), 0.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, W + 4), 1.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, W + 12), -2.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, W + 20), 3.0f, 1e-6f);
    // The identity gives every input back, exactly.
    put_q(Q, {0, 0, 0, 1});
    call(c, 0, RtQuatTransformVectors, W, V, 2, Q);
    EXPECT_EQ(bytes(W, 24), bytes(V, 24));
    // In place the last step re-reads the input after the cross product
    // overwrote it: a sixth of a turn about z takes (1, 0, 0) to
    // (0, c + c S, 0) with c = 2 w z, not to (1/2, c, 0).
    put_q(Q, {0, 0, 0.5f, std::sqrt(0.75f)});
    call(c, 0, RtQuatTransformVectors, V, V, 1, Q);
    EXPECT_EQ(ld<float>(c, V), 0.0f);
    EXPECT_NEAR(ld<float>(c, V + 4), 0.8660254f * 1.5f, 1e-6f);
}

TEST_F(RtQuatTest, ConvertFromMatrixBranchesOnTheDiagonal) {
    const float s2 = std::sqrt(2.0f) / 2;
    struct Case {
        const char* name;
        std::initializer_list<float> rows;
        Qf want;
    } cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1}},
        {"half turn about z", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 1, 0}},
        {"half turn about the diagonal", {0, 1, 0, 1, 0, 0, 0, 0, -1}, {s2, s2, 0, 0}},
        {"half turn about x", {1, 0, 0, 0, -1, 0, 0, 0, -1}, {1, 0, 0, 0}},
        {"quarter turn about z", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, s2, s2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put_m(M, k.rows);
        put_q(Q, {7, 7, 7, 7});
        EXPECT_EQ(call<u32>(c, 0, RtQuatConvertFromMatrix, Q, M), 1u);
        expect_q(get_q(Q), k.want);
    }
    // T exactly 0 takes the dominant-element branch (x here), not the trace.
    put_m(M, {1, 0, 0, 0, 0, 0, 0, 0, -1});
    call(c, 0, RtQuatConvertFromMatrix, Q, M);
    EXPECT_EQ(ld<float>(c, Q), std::sqrt(1.0f + 1.0f + 1.0f) * 0.5f);
    EXPECT_EQ(call<u32>(c, 0, RtQuatConvertFromMatrix, 0u, M), 0u);
    EXPECT_EQ(call<u32>(c, 0, RtQuatConvertFromMatrix, Q, 0u), 0u);
    EXPECT_EQ(error(), NO_ERROR);
}

TEST_F(RtQuatTest, QueryRotateGivesAxisAndAngle) {
    put_v(AX, 0, 0, 1);
    call(c, 0, RtQuatRotate, Q, AX, 0u, 60.0f);
    EXPECT_EQ(call<u32>(c, 0, RtQuatQueryRotate, Q, V, P), Q);
    EXPECT_NEAR(ld<float>(c, V + 8), 1.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, P), 60.0f, 1e-4f);
    // Beyond a half turn the axis is reversed and the angle measured the
    // other way: 200 degrees about z is 160 about -z.
    put_q(Q, {0, 0, std::sin(100.0f * (float)M_PI / 180), std::cos(100.0f * (float)M_PI / 180)});
    call(c, 0, RtQuatQueryRotate, Q, V, P);
    EXPECT_NEAR(ld<float>(c, V + 8), -1.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, P), 160.0f, 1e-3f);
    // No imaginary part: the zero axis, the factor times atan2f(0, w).
    put_q(Q, {0, 0, 0, 2});
    call(c, 0, RtQuatQueryRotate, Q, V, P);
    EXPECT_EQ(bytes(V, 12), std::vector<u8>(12, 0));
    EXPECT_EQ(ld<float>(c, P), 0.0f);
    for (u32 nul : {0u, 1u, 2u}) {
        u32 a[3] = {Q, V, P};
        a[nul] = 0;
        EXPECT_EQ(call<u32>(c, 0, RtQuatQueryRotate, a[0], a[1], a[2]), 0u);
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
    }
    put_q(Q, {0, 0, 0, -2});
    EXPECT_EQ(call<float>(c, 0, RtQuatModulus, Q), 2.0f);
}

// ---- Slerp caches ---------------------------------------------------------------

// A float within `ulps` units in the last place of a double.
::testing::AssertionResult within_ulps(float got, double want, int ulps) {
    float w = (float)want;
    float lo = w, hi = w;
    for (int i = 0; i < ulps; i++) {
        lo = std::nextafter(lo, -INFINITY);
        hi = std::nextafter(hi, INFINITY);
    }
    if (got >= lo && got <= hi) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not within " << ulps << " ulp of " << want;
}

TEST_F(RtQuatTest, SlerpCacheAngleFollowsTheArcCosineWithinTwoUlp) {
    // Source (0, 0, 0, 1) and targets whose w is the cosine: each branch of
    // the inline arc cosine, chosen on the bit pattern.
    const float cosines[] = {1.0f, 0.99f, 0.75f, 0.5f, 0.49999997f, 0.3f, 0.1f, 1e-9f, 0.0f, 1e-20f};
    for (float co : cosines) {
        SCOPED_TRACE(co);
        put_q(V, {0, 0, 0, 1});
        put_q(W, {0, std::sqrt(1 - co * co), 0, co});
        call(c, 0, RtQuatSetupSlerpCache, V, W, CACHE);
        float omega = ld<float>(c, CACHE + 32);
        EXPECT_TRUE(within_ulps(omega, std::acos((double)co), 2));
        s32 near = ld<s32>(c, CACHE + 36);
        EXPECT_EQ(near, co >= ACOS_NEAR ? 1 : 0);
        if (near) {
            std::vector<u8> both = bytes(V, 16), t = bytes(W, 16);
            both.insert(both.end(), t.begin(), t.end());
            EXPECT_EQ(bytes(CACHE, 32), both);
        } else {
            double k = 1.0 / std::sin((double)omega);
            EXPECT_TRUE(within_ulps(ld<float>(c, CACHE + 12), k, 3));
            EXPECT_TRUE(within_ulps(ld<float>(c, CACHE + 28), co * k, 4));
        }
    }
}

TEST_F(RtQuatTest, SlerpCacheBringsTheTargetOntoTheSourceHemisphere) {
    const float h = 0.5f;
    put_q(V, {h, h, h, h});
    // Opposite: the target negated equals the source, c = 1, omega = 0.
    put_q(W, {-h, -h, -h, -h});
    EXPECT_EQ(call<s32>(c, 0, RtQuatSetupSlerpCache, V, W, CACHE), 1);
    EXPECT_EQ(bytes(CACHE + 16, 16), bytes(V, 16));
    EXPECT_EQ(ld<float>(c, CACHE + 32), 0.0f);
    // A negative dot of -0.5: target negated, cosine 0.5, pi/3.
    put_q(V, {0, 0, 0, 1});
    put_q(W, {0, 0.8660254f, 0, -0.5f});
    call(c, 0, RtQuatSetupSlerpCache, V, W, CACHE);
    EXPECT_TRUE(within_ulps(ld<float>(c, CACHE + 32), M_PI / 3, 2));
    EXPECT_LT(ld<float>(c, CACHE + 20), 0.0f);
    EXPECT_GT(ld<float>(c, CACHE + 28), 0.0f);
    // Dot slightly past -1 by rounding still gives c = 1.
    put_q(V, {0.6f, 0.8f, 0, 0});
    put_q(W, {-0.6f, -0.8f, -1e-4f, 0});
    call(c, 0, RtQuatSetupSlerpCache, V, W, CACHE);
    EXPECT_EQ(ld<float>(c, CACHE + 32), 0.0f);
    // The Argand cache of a real target: zeros, then minus the source's log.
    put_q(V, {0, 0, 1, 0});
    put_q(W, {0, 0, 0, 1});
    call(c, 0, RtQuatSetupSlerpArgandCache, V, W, CACHE);
    EXPECT_EQ(bytes(CACHE, 16), std::vector<u8>(16, 0));
    EXPECT_TRUE(within_ulps(ld<float>(c, CACHE + 24), -M_PI / 2, 1));
    EXPECT_EQ(ld<float>(c, CACHE + 16), 0.0f);
    EXPECT_EQ(rd32(c, CACHE + 28), 0u);
}

// ---- Matrix slerp -----------------------------------------------------------------

class RtSlerpTest : public RtQuatTest {
protected:
    void SetUp() override {
        RtQuatTest::SetUp();
        start = call<u32>(c, 0, RwMatrixCreate);
        end = call<u32>(c, 0, RwMatrixCreate);
        put_m(start, {1, 0, 0, 0, 1, 0, 0, 0, 1});
        put_m(end, {0, 1, 0, -1, 0, 0, 0, 0, 1});  // a quarter turn about z
        put_v(end + 48, 2, 4, 6);
        wr32(c, start + 12, 3);
        wr32(c, end + 12, 0x20003);
        out = call<u32>(c, 0, RwMatrixCreate);
    }
    u32 start = 0, end = 0, out = 0;
};

TEST_F(RtSlerpTest, EndsAreCopiedWholeAndTheMiddleRotates) {
    u32 s = call<u32>(c, 0, RtSlerpCreate, 3);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(RtSlerp::startMat.get(c, s), 0u);
    EXPECT_EQ(RtSlerp::endMat.get(c, s), 0u);
    EXPECT_EQ(call<u32>(c, 0, RtSlerpInitialize, s, start, end), s);
    EXPECT_EQ(RtSlerp::startMat.get(c, s), start);
    EXPECT_NEAR(RtSlerp::angle.get(c, s), 90.0f, 1e-3f);
    EXPECT_EQ(RtSlerp::useLerp.get(c, s), 0);
    for (float t : {0.0f, -1.0f}) {
        call(c, 0, RtSlerpGetMatrix, s, out, t);
        EXPECT_EQ(bytes(out, 64), bytes(start, 64));
    }
    call(c, 0, RtSlerpGetMatrix, s, out, 1.0f);
    EXPECT_EQ(bytes(out, 64), bytes(end, 64));

    EXPECT_EQ(call<u32>(c, 0, RtSlerpGetMatrix, s, out, 0.5f), out);
    const float s45 = std::sqrt(0.5f);
    EXPECT_NEAR(ld<float>(c, out), s45, 1e-5f);
    EXPECT_NEAR(ld<float>(c, out + 4), s45, 1e-5f);
    EXPECT_NEAR(ld<float>(c, out + 16), -s45, 1e-5f);
    EXPECT_NEAR(ld<float>(c, out + 40), 1.0f, 1e-5f);
    EXPECT_EQ(ld<float>(c, out + 48), 1.0f);
    EXPECT_EQ(ld<float>(c, out + 52), 2.0f);
    EXPECT_EQ(ld<float>(c, out + 56), 3.0f);
    // The end itself as the output: both positions were read first.
    call(c, 0, RtSlerpGetMatrix, s, end, 0.5f);
    EXPECT_EQ(ld<float>(c, end + 52), 2.0f);

    EXPECT_NE(libc_heap_block_size(s), 0u);
    call(c, 0, RtSlerpDestroy, s);
    EXPECT_EQ(libc_heap_block_size(s), 0u);
}

TEST_F(RtSlerpTest, SmallAnglesBlendElementsAndKeepTheFlags) {
    // The angle the query reports decides: 2.0 rotates, just below blends.
    float angle = 2.0f;
    fake(addr_of::RwMatrixQueryRotate, [&](EeCtx* c) {
        put_v(arg(c, 1), 0, 0, 1);
        st<float>(c, arg(c, 2), angle);
        ret(c, arg(c, 0));
    });
    u32 s = call<u32>(c, 0, RtSlerpCreate, 0);
    ASSERT_NE(s, 0u);
    u32 own_start = RtSlerp::startMat.get(c, s);
    call(c, 0, RtSlerpInitialize, s, start, end);
    EXPECT_NE(RtSlerp::startMat.get(c, s), start);
    EXPECT_EQ(bytes(own_start, 64), bytes(start, 64));
    EXPECT_EQ(RtSlerp::useLerp.get(c, s), 0);
    angle = std::nextafter(2.0f, 0.0f);
    call(c, 0, RtSlerpInitialize, s, start, end);
    EXPECT_EQ(RtSlerp::useLerp.get(c, s), 1);
    wr32(c, out + 12, 0xABCD);
    call(c, 0, RtSlerpGetMatrix, s, out, 0.5f);
    EXPECT_EQ(rd32(c, out + 12), 0xABCDu);
    const float s45 = std::sqrt(0.5f);
    EXPECT_NEAR(ld<float>(c, out), s45, 1e-6f);
    EXPECT_NEAR(ld<float>(c, out + 4), s45, 1e-6f);
    EXPECT_EQ(ld<float>(c, out + 52), 2.0f);
    EXPECT_EQ(call<u32>(c, 0, RtSlerpSetLerp, s, 0), s);
    EXPECT_EQ(RtSlerp::useLerp.get(c, s), 0);
    call(c, 0, RtSlerpDestroy, s);
}

TEST_F(RtSlerpTest, CreationFailuresLeaveNothingBehind) {
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RtSlerpCreate, 0), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    alloc_budget = -1;
    // The second matrix cannot be made: the first and the record go back.
    int grants = 1;
    std::vector<u32> freed;
    fake(0x000F3200, [&](EeCtx* c) {
        if (grants-- <= 0) return ret(c, 0);
        ret(c, call<u32>(c, 0, addr_of::_rwFreeListAllocReal, arg(c, 0), arg(c, 1)));
    });
    fake(0x000F3210, [&](EeCtx* c) {
        freed.push_back(arg(c, 1));
        ret(c, call<u32>(c, 0, addr_of::_rwFreeListFreeReal, arg(c, 0), arg(c, 1)));
    });
    rwFreeListAllocFn.set(c, 0x000F3200);
    rwFreeListFreeFn.set(c, 0x000F3210);
    alloc_addrs.clear();
    EXPECT_EQ(call<u32>(c, 0, RtSlerpCreate, 0), 0u);
    EXPECT_EQ(freed.size(), 1u);
    ASSERT_EQ(alloc_addrs.size(), 1u);
    EXPECT_NE(alloc_addrs[0], 0u);
    EXPECT_EQ(libc_heap_block_size(alloc_addrs[0]), 0u);
}

}  // namespace
