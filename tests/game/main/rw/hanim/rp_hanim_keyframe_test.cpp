// Standard keyframes and the matrix update: the matrix of a keyframe,
// interpolation and blending against a double-precision slerp, the sign
// flip of the end rotation, the delta operations, the keyframe stream, and
// the update's tree walk with its frame writes.
#include <cmath>

#include "support/geometry_bench.h"
#include "game/main/rw/hanim/rphanim.h"

namespace {

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;

class RpHAnimKeyFrameTest : public HAnimBench {
protected:
    static constexpr u32 A = SCRATCH + 0x100, B = SCRATCH + 0x140, OUT = SCRATCH + 0x180, M = SCRATCH + 0x200;
    void key(u32 k, float time, std::vector<float> q, std::vector<float> t) {
        st<float>(c, k + 4, time);
        for (u32 i = 0; i < 4; i++) st<float>(c, k + 8 + 4 * i, q[i]);
        for (u32 i = 0; i < 3; i++) st<float>(c, k + 24 + 4 * i, t[i]);
    }
    std::vector<float> q(u32 k) { return {ld<float>(c, k + 8), ld<float>(c, k + 12), ld<float>(c, k + 16), ld<float>(c, k + 20)}; }
    std::vector<float> t(u32 k) { return {ld<float>(c, k + 24), ld<float>(c, k + 28), ld<float>(c, k + 32)}; }
    std::vector<float> row(u32 m, u32 off) { return {ld<float>(c, m + off), ld<float>(c, m + off + 4), ld<float>(c, m + off + 8)}; }
    void interpolate(float time) { call(c, 0, RpHAnimKeyFrameInterpolate, OUT, A, B, 0u, time); }
};

TEST_F(RpHAnimKeyFrameTest, ApplyBuildsTheMatrix) {
    key(A, 0, {0, 0, 0, 1}, {1, 2, 3});
    put_words(M + 12, {0x20003});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    EXPECT_EQ(row(M, 0), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(row(M, 16), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(row(M, 48), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(rd32(c, M + 12), 3u);
    // A quarter turn about z: right (0, 1, 0), up (-1, 0, 0); not normalised
    // when the quaternion is not of unit length.
    float h = std::sqrt(0.5f);
    key(A, 0, {0, 0, h, h}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    float zz = fpu_mul(h, h), d = fpu_add(fpu_add(zz, 0.0f), fpu_add(zz, 0.0f));
    EXPECT_EQ(row(M, 0), (std::vector<float>{fpu_sub(1.0f, d), d, 0}));
    EXPECT_EQ(row(M, 16), (std::vector<float>{-d, fpu_sub(1.0f, d), 0}));
    key(A, 0, {0, 0, 0, 2}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameApply, M, A);
    EXPECT_EQ(row(M, 0), (std::vector<float>{1, 0, 0})) << "w alone does not scale the diagonal";
}

TEST_F(RpHAnimKeyFrameTest, InterpolateMatchesASlerp) {
    // Rotations about an axis by two angles; the result against a double
    // slerp, within 4e-6 per component.
    struct Row {
        double a0, a1, t;
    } rows[] = {{0.0, 1.0, 0.5}, {0.2, 2.5, 0.25}, {0.0, 0.01, 0.7}, {-1.0, 1.0, 0.9}, {0.5, 3.0, 0.0}};
    for (auto& r : rows) {
        double ax[3] = {0.48, 0.6, 0.64};
        auto quat = [&](double ang) {
            double s = std::sin(ang / 2);
            return std::vector<float>{(float)(ax[0] * s), (float)(ax[1] * s), (float)(ax[2] * s), (float)std::cos(ang / 2)};
        };
        key(A, 2.0f, quat(r.a0), {0, 10, 0});
        key(B, 4.0f, quat(r.a1), {4, 0, 2});
        interpolate((float)(2.0 + 2.0 * r.t));
        std::vector<float> got = q(OUT);
        std::vector<float> q0 = quat(r.a0), q1 = quat(r.a1);
        double dot = 0;
        for (int i = 0; i < 4; i++) dot += (double)q0[i] * q1[i];
        double w0, w1;
        if (dot >= 0.9995) {
            w0 = 1 - r.t;
            w1 = r.t;
        } else {
            double om = std::acos(dot);
            w0 = std::sin(om * (1 - r.t)) / std::sin(om);
            w1 = std::sin(om * r.t) / std::sin(om);
        }
        for (int i = 0; i < 4; i++) EXPECT_NEAR(got[i], w0 * q0[i] + w1 * q1[i], 4e-6) << r.a0 << " " << r.a1 << " " << i;
        EXPECT_NEAR(t(OUT)[0], 4 * r.t, 1e-6);
    }
    // t = 0: the start translation exactly.
    key(A, 1.0f, {0, 0, 0, 1}, {0.1f, 0.2f, 0.3f});
    key(B, 3.0f, {0, 0, 0, 1}, {7, 8, 9});
    interpolate(1.0f);
    EXPECT_EQ(t(OUT), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // Linear above the threshold: t and 1 - t, not renormalised.
    key(A, 0, {0, 0, 0, 1}, {0, 0, 0});
    key(B, 1, {0.02f, 0, 0, 0.9998f}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(OUT)[0], fpu_add(fpu_mul(0.02f, 0.5f), 0.0f));
    EXPECT_EQ(q(OUT)[3], fpu_add(fpu_mul(0.9998f, 0.5f), fpu_mul(0.5f, 1.0f)));
    // A zero interval: 0 / 0 gives the largest float, and so does the
    // translation it scales.
    key(B, 0, {0, 0, 0, 1}, {2, 0, 0});
    interpolate(0.0f);
    EXPECT_EQ(float_bits(t(OUT)[0]), 0x7F7FFFFFu);
}

TEST_F(RpHAnimKeyFrameTest, SignFlipOfTheEndRotation) {
    // c = +0 and c = -0 leave the end alone; c < 0 negates it once.
    key(A, 0, {1, 0, 0, 0}, {0, 0, 0});
    key(B, 1, {0, 1, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(B), (std::vector<float>{0, 1, 0, 0}));
    key(B, 1, {-0.0f, 1, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(float_bits(q(B)[0]), 0x80000000u);
    key(B, 1, {-0.6f, 0.8f, 0, 0}, {0, 0, 0});
    interpolate(0.5f);
    EXPECT_EQ(q(B), (std::vector<float>{0.6f, -0.8f, -0.0f, -0.0f}));
    interpolate(0.5f);
    EXPECT_EQ(q(B)[0], 0.6f) << "the second pass sees c >= 0";
    // Blend flips its second input the same way.
    key(B, 1, {-0.6f, 0.8f, 0, 0}, {2, 0, 0});
    call(c, 0, RpHAnimKeyFrameBlend, OUT, A, B, 0.25f);
    EXPECT_EQ(q(B)[0], 0.6f);
    EXPECT_EQ(t(OUT)[0], 0.5f);
}

TEST_F(RpHAnimKeyFrameTest, DeltaOperations) {
    // Add with out = in1 sees its own new components.
    key(A, 0, {0.1f, 0.2f, 0.3f, 0.9f}, {1, 2, 3});
    key(B, 0, {0.4f, -0.5f, 0.6f, 0.7f}, {10, 20, 30});
    std::vector<float> a = q(A), b = q(B);
    call(c, 0, RpHAnimKeyFrameAdd, A, A, B);
    float w = fpu_sub(fpu_mul(b[3], a[3]), fpu_add(fpu_add(fpu_mul(a[0], b[0]), fpu_mul(a[1], b[1])), fpu_mul(a[2], b[2])));
    EXPECT_EQ(q(A)[3], w);
    // Step 5 reads in1.w, now the new w; step 8 reads in1.x, now step 5's value.
    float s2 = fpu_sub(fpu_mul(a[1], b[2]), fpu_mul(a[2], b[1]));
    float s5 = fpu_add(fpu_mul(w, b[0]), s2);
    EXPECT_EQ(q(A)[0], fpu_add(fpu_mul(b[3], s5), s5));
    EXPECT_EQ(t(A), (std::vector<float>{11, 22, 33}));

    // MulRecip: a start of no length uses the identity.
    key(A, 0, {0, 0, 0, 0}, {1, 1, 1});
    key(B, 0, {0.1f, 0.2f, 0.3f, 0.9f}, {5, 6, 7});
    call(c, 0, RpHAnimKeyFrameMulRecip, B, A);
    EXPECT_EQ(q(B), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));
    EXPECT_EQ(t(B), (std::vector<float>{4, 5, 6}));
    // A unit start: the frame becomes conj(start) * frame.
    key(A, 0, {0, 0, 1, 0}, {0, 0, 0});
    key(B, 0, {0, 0, 1, 0}, {0, 0, 0});
    call(c, 0, RpHAnimKeyFrameMulRecip, B, A);
    EXPECT_EQ(q(B), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(RpHAnimKeyFrameTest, KeyFrameStream) {
    u32 arr = SCRATCH + 0x1000, an = SCRATCH + 0x900;
    put_words(an, {0, 3, 0, 0, arr});
    for (u32 i = 0; i < 3; i++) key(arr + 36 * i, (float)i, {0, 0, 0, 1}, {(float)i, 0, 0});
    put_words(arr, {arr});
    put_words(arr + 36, {arr});
    put_words(arr + 72, {arr + 36});
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamGetSize, an), 108u);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamWrite, an, s), 1u);
    std::vector<u8> b = written(s);
    ASSERT_EQ(b.size(), 108u);
    EXPECT_EQ(std::vector<u8>(b.begin() + 104, b.end()), (std::vector<u8>{36, 0, 0, 0}));
    // Distances: 40 points at +36; one beyond the array at the start.
    b[68] = 40;
    b[104] = 200;
    for (u32 i = 0; i < 108; i++) wr8(c, arr + i, 0);
    u32 r = open_memory_read(b);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamRead, r, an), an);
    EXPECT_EQ(rd32(c, arr + 36), arr + 36);
    EXPECT_EQ(rd32(c, arr + 72), arr);
    EXPECT_EQ(ld<float>(c, arr + 72 + 24), 2.0f);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamRead, open_memory_read(std::vector<u8>(b.begin(), b.begin() + 50)), an), 0u);
    put_words(an + 4, {100});
    EXPECT_EQ(call<u32>(c, 0, RpHAnimKeyFrameStreamGetSize, an), 3600u);
}

class RpHAnimUpdateTest : public HAnimBench {
protected:
    u32 mat(u32 h, u32 i) { return H::pMatrixArray.get(c, h) + 64 * i; }
    std::vector<float> pos(u32 m) { return {ld<float>(c, m + 48), ld<float>(c, m + 52), ld<float>(c, m + 56)}; }
    // A hierarchy whose nodes translate by (1, 0, 0) * (i + 1) with no rotation.
    u32 make(const std::vector<u32>& flags, u32 hflags) {
        u32 h = hierarchy(flags, hflags);
        wr32(c, H::currentAnim.get(c, h) + 60, RP_HANIM_KEYFRAME_APPLY);
        for (u32 i = 0; i < flags.size(); i++) set_key(h, i, {0, 0, 0, 1}, {(float)(i + 1), 0, 0});
        return h;
    }
    u32 parent_with_ltm(float x) {
        u32 top = frame(), p = frame();
        call(c, 0, RwFrameAddChild, top, p);
        st<float>(c, top + 16 + 48, x);
        call(c, 0, RwFrameGetLTM, p);  // clean the tree
        return p;
    }
};

TEST_F(RpHAnimUpdateTest, TreeWalks) {
    struct Row {
        std::vector<u32> flags;
        std::vector<float> x;  // node positions along x
    };
    std::vector<Row> rows = {
        {{0, 3, 1}, {1, 3, 4}},      // nodes 1 and 2 both under node 0
        {{2, 1, 1}, {1, 3, 3}},      // node 2 under the root's parent
        {{0, 0, 1}, {1, 3, 6}},      // a chain
        {{1, 1}, {1, 2}},            // a pop on an empty stack takes the root's parent
    };
    // 31 pushes fill the stack along a chain (node i at (i+1)(i+2)/2); the
    // 32nd push is dropped, so node 31 stays the current parent's child and
    // not the parent of node 32, and the next pop finds node 29 on top.
    Row full{std::vector<u32>(31, 2), {}};
    for (u32 i = 0; i < 31; i++) full.x.push_back((float)((i + 1) * (i + 2) / 2));
    full.flags.insert(full.flags.end(), {2, 1, 1});
    full.x.insert(full.x.end(), {496 + 32, 496 + 33, 465 + 34});
    rows.push_back(full);
    for (auto& r : rows) {
        u32 h = make(r.flags, 0);
        call(c, 0, RpHAnimFrameSetHierarchy, frame(), h);
        EXPECT_EQ(call<u32>(c, 0, RpHAnimHierarchyUpdateMatrices, h), 1u);
        for (u32 i = 0; i < r.x.size(); i++)
            EXPECT_EQ(pos(mat(h, i))[0], r.x[i]) << r.flags.size() << " nodes, node " << i;
        EXPECT_EQ(ld<float>(c, mat(h, 0) + 20), 1.0f);
        // Without matrices: the same world matrices reach the frames.
        u32 h2 = make(r.flags, rpHANIMHIERARCHYNOMATRICES | rpHANIMHIERARCHYUPDATELTMS | rpHANIMHIERARCHYLOCALSPACEMATRICES);
        u32 pf = frame();
        call(c, 0, RpHAnimFrameSetHierarchy, pf, h2);
        std::vector<u32> fr;
        for (u32 i = 0; i < r.x.size(); i++) {
            fr.push_back(frame());
            N::pFrame.set(c, node(h2, i), fr.back());
        }
        call(c, 0, RpHAnimHierarchyUpdateMatrices, h2);
        for (u32 i = 0; i < r.x.size(); i++)
            EXPECT_EQ(pos(fr[i] + 80)[0], r.x[i]) << r.flags.size() << " nodes, frames, node " << i;
    }
}

TEST_F(RpHAnimUpdateTest, ParentFramesAndLocalSpace) {
    u32 p = parent_with_ltm(10);
    u32 h = make({1}, 0);
    set_key(h, 0, {0, 0, 0, 1}, {1, 2, 3});
    call(c, 0, RpHAnimFrameSetHierarchy, p, h);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0)), (std::vector<float>{11, 2, 3})) << "world matrices include the parent's LTM";
    // Local space: the node matrix is unaffected; the frame's LTM is not.
    H::flags.set(c, h, rpHANIMHIERARCHYLOCALSPACEMATRICES);
    N::pFrame.set(c, node(h, 0), p);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0)), (std::vector<float>{1, 2, 3}));
    H::flags.set(c, h, rpHANIMHIERARCHYLOCALSPACEMATRICES | rpHANIMHIERARCHYUPDATELTMS);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(p + 80), (std::vector<float>{11, 2, 3}));
    EXPECT_EQ(rd8(c, p + 3) & 0x0C, 0x08u);
    // A dirty tree: the matrix above comes from the modelling matrices.
    u32 top = ld<u32>(c, p + 4);
    st<float>(c, top + 16 + 48, 20);
    call(c, 0, RwFrameUpdateObjects, top);
    H::flags.set(c, h, 0);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(mat(h, 0))[0], 21.0f);
}

TEST_F(RpHAnimUpdateTest, FrameWritesAndMarking) {
    u32 p = frame();
    u32 h = make({0, 1}, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    call(c, 0, RpHAnimFrameSetHierarchy, p, h);
    u32 f1 = frame();
    N::pFrame.set(c, node(h, 1), f1);
    calls.clear();
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(f1 + 16), (std::vector<float>{2, 0, 0})) << "the local matrix";
    EXPECT_EQ(rd8(c, f1 + 3) & 0x0C, 0x0Cu) << "RwFrameUpdateObjects marked it";
    // Both flags: LTMs, no update call, the root linked into the dirty list once.
    u32 f2 = frame();
    N::pFrame.set(c, node(h, 1), f2);
    H::flags.set(c, h, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES | rpHANIMHIERARCHYUPDATELTMS);
    wr8(c, p + 3, 0);
    put_words(RW_DIRTY_HEAD, {RW_DIRTY_HEAD, RW_DIRTY_HEAD});
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(pos(f2 + 80), (std::vector<float>{3, 0, 0}));
    EXPECT_EQ(rd8(c, f2 + 3), 0x08u);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), p + 8);
    EXPECT_EQ(rd8(c, p + 3), 0x02u);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    EXPECT_EQ(rd32(c, p + 8), RW_DIRTY_HEAD) << "linked once";
    // Another apply callback: one call per node with the matrix and keyframe.
    constexpr u32 APPLY = 0x000F3500;
    fake(APPLY, [](EeCtx* c) { call(c, 0, RpHAnimKeyFrameApply, arg(c, 0), arg(c, 1)); });
    wr32(c, H::currentAnim.get(c, h) + 60, APPLY);
    calls.clear();
    call(c, 0, RpHAnimHierarchyUpdateMatrices, h);
    auto ap = calls_to(APPLY);
    ASSERT_EQ(ap.size(), 2u);
    EXPECT_EQ((u32)ap[1].a[1], keyframe(h, 1));
}

TEST_F(RpHAnimUpdateTest, SubHierarchyUsesTheParentMatrix) {
    u32 p = make({0, 0, 1}, 0);
    call(c, 0, RpHAnimFrameSetHierarchy, frame(), p);
    call(c, 0, RpHAnimHierarchyUpdateMatrices, p);
    u32 s = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, p, 1, 0u, -1);
    wr32(c, H::currentAnim.get(c, s) + 60, RP_HANIM_KEYFRAME_APPLY);
    set_key(s, 0, {0, 0, 0, 1}, {100, 0, 0});
    set_key(s, 1, {0, 0, 0, 1}, {0, 5, 0});
    call(c, 0, RpHAnimHierarchyUpdateMatrices, s);
    EXPECT_EQ(pos(mat(p, 1)), (std::vector<float>{101, 0, 0})) << "node 0's matrix is the parent";
    EXPECT_EQ(pos(mat(p, 2)), (std::vector<float>{101, 5, 0}));
}

}  // namespace
