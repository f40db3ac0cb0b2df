// Cameras: defaults and the Z mapping, the projection setter, the sphere
// test, the begin- and end-update bracket, and the view matrix and frustum
// the frame sync builds (against fixed cases and a double-precision model).
#include <cmath>
#include <array>
#include <random>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using K = RwCamera;
using P = RwCameraFrustumPlane;

class RwCameraTest : public RwEngineFixture {
protected:
    static constexpr u32 V = SCRATCH + 0x800;  // argument records
    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
        open_vector();
        ASSERT_EQ(call<u32>(c, 0, _rwCameraOpen, RW_ENGINE, OFF_CAMERA, 4), RW_ENGINE);
        // The device's Z range as the driver's record gives it.
        rwDeviceZNear.set(c, 16777215.0f);
        // Near is the large end of the range and far is 0, so a depth value falls as the distance
        // grows.
        rwDeviceZFar.set(c, 0.0f);
        // Each device slot gets its own address, 16 bytes apart, so that a test can replace slot i
        // at STD_BASE + 16 * i.
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        calls.clear();
    }
    u32 camera() {
        u32 cam = call<u32>(c, 0, RwCameraCreate);
        EXPECT_NE(cam, 0u);
        return cam;
    }
    // Without a frame there is nothing to synchronise; the tests that read the view matrix or the
    // frustum need this one.
    u32 framed_camera() {
        u32 cam = camera(), f = call<u32>(c, 0, RwFrameCreate);
        call(c, 0, _rwObjectHasFrameSetFrame, cam, f);
        return cam;
    }
    void window(u32 cam, float x, float y) {
        st<float>(c, V, x);
        st<float>(c, V + 4, y);
        call(c, 0, RwCameraSetViewWindow, cam, V);
    }
    void offset(u32 cam, float x, float y) {
        st<float>(c, V, x);
        st<float>(c, V + 4, y);
        call(c, 0, RwCameraSetViewOffset, cam, V);
    }
    void clip(u32 cam, float n, float f) {
        call(c, 0, RwCameraSetNearClipPlane, cam, n);
        call(c, 0, RwCameraSetFarClipPlane, cam, f);
    }
    std::array<float, 3> pt(u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
    // Corners 0 to 3 lie on the near plane and 4 to 7 on the far plane, in the same order around
    // the axis.
    std::array<float, 3> corner(u32 cam, u32 k) { return pt(cam + K::frustumCorners + 12 * k); }
    // A plane takes 20 bytes. Plane 0 is the far one, 1 the near one and 2 to 5 are the sides; the
    // normals point out of the frustum.
    u32 plane(u32 cam, u32 j) { return cam + K::frustumPlanes + 20 * j; }
    // The Z values as the mapping defines them, for inset k.
    std::pair<float, float> z_model(float n, float f, u32 proj, float k) {
        // The fpu_ helpers are used in place of host operators because the results are compared
        // for exact equality, so the order of the operations matters too.
        float zn = rwDeviceZNear.get(c), zf = rwDeviceZFar.get(c);
        float m = fpu_mul(fpu_sub(zf, zn), k), nz = fpu_add(zn, m), fz = fpu_sub(zf, m);
        // Projection 2 maps the distance itself, projection 1 its reciprocal: near 0.05 and far 10
        // become 20 and 0.1.
        float a = proj == 2 ? n : fpu_div(1.0f, n), b = proj == 2 ? f : fpu_div(1.0f, f);
        // Scale and shift solve shift + s * a = nz and shift + s * b = fz, a straight line through
        // the two ends of the inset range.
        float s = fpu_div(fpu_sub(fz, nz), fpu_sub(b, a));
        return {s, fpu_mul(fpu_sub(fpu_add(nz, fz), fpu_mul(s, fpu_add(b, a))), 0.5f)};
    }
    std::pair<float, float> z(u32 cam) { return {K::zScale.get(c, cam), K::zShift.get(c, cam)}; }
};

TEST_F(RwCameraTest, DefaultsAndZValues) {
    u32 cam = camera();
    EXPECT_EQ(RwObject::type.get(c, cam), 4);
    EXPECT_EQ(K::projection.get(c, cam), 1u);
    EXPECT_EQ(RwObjectHasFrame::sync.get(c, cam), addr_of::_rwCameraSyncFromFrame);
    EXPECT_EQ(K::beginUpdate.get(c, cam), addr_of::_rwCameraBeginUpdateDefault);
    EXPECT_EQ(K::endUpdate.get(c, cam), addr_of::_rwCameraEndUpdateDefault);
    for (u32 i = 0; i < 2; i++) {
        EXPECT_EQ(K::viewWindow.get(c, cam, i), 1.0f);
        EXPECT_EQ(K::recipViewWindow.get(c, cam, i), 1.0f);
        // Comparing the bits also rules out -0, which would pass as equal to 0.
        EXPECT_EQ(float_bits(K::viewOffset.get(c, cam, i)), 0u);
    }
    EXPECT_EQ(K::nearPlane.get(c, cam), 0.05f);
    EXPECT_EQ(K::farPlane.get(c, cam), 10.0f);
    EXPECT_EQ(K::fogPlane.get(c, cam), 5.0f);
    EXPECT_EQ(K::frameBuffer.get(c, cam) | K::zBuffer.get(c, cam) | RwObject::parent.get(c, cam), 0u);
    const float inset = 1.0f / 1024;
    EXPECT_EQ(z(cam), z_model(0.05f, 10.0f, 1, inset));
    // Depth near maps to the inset near Z, far to the inset far Z.
    auto [s, sh] = z(cam);
    float zn = 16777215.0f - 16777215.0f * inset;
    // A float of this size has a spacing of 1, so the tolerance allows two steps of rounding.
    EXPECT_NEAR(fpu_add(sh, fpu_mul(s, 1 / 0.05f)), zn, 2.0f);
    EXPECT_NEAR(fpu_add(sh, fpu_mul(s, 0.1f)), 16777215.0f * inset, 2.0f);

    clip(cam, 0.5f, 200.0f);
    EXPECT_EQ(z(cam), z_model(0.5f, 200.0f, 1, inset));
    EXPECT_EQ(call<u32>(c, 0, RwCameraSetProjection, cam, 2u), cam);
    EXPECT_EQ(z(cam), z_model(0.5f, 200.0f, 2, inset));
    // A near plane of 0 under perspective: the console's division result, no failure.
    call(c, 0, RwCameraSetProjection, cam, 1u);
    // z_model divides 1 by 0 through the same fpu_div, so both sides meet the same quotient.
    EXPECT_EQ(call<u32>(c, 0, RwCameraSetNearClipPlane, cam, 0.0f), cam);
    EXPECT_EQ(z(cam), z_model(0.0f, 200.0f, 1, inset));
}

TEST_F(RwCameraTest, ProjectionOutsideOneAndTwoIsRefused) {
    u32 cam = camera();
    auto before = z(cam);
    for (u32 p : {0u, 3u, 0xFFFFFFFFu}) {
        EXPECT_EQ(call<u32>(c, 0, RwCameraSetProjection, cam, p), 0u) << p;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u})) << p;
        EXPECT_EQ(K::projection.get(c, cam), 1u);
        // The refusal must come before anything is stored or recalculated.
        EXPECT_EQ(z(cam), before);
    }
}

TEST_F(RwCameraTest, CloneSharesFrameAndRasters) {
    u32 src = framed_camera();
    K::frameBuffer.set(c, src, 0x1230);
    K::zBuffer.set(c, src, 0x4560);
    window(src, 2.0f, 1.5f);
    clip(src, 1.0f, 50.0f);
    K::fogPlane.set(c, src, 20.0f);
    call(c, 0, RwCameraSetProjection, src, 2u);
    u32 cl = call<u32>(c, 0, RwCameraClone, src);
    ASSERT_NE(cl, 0u);
    u32 frame = RwObject::parent.get(c, src);
    EXPECT_EQ(RwObject::parent.get(c, cl), frame);
    for (u32 off = 20; off < 32; off += 4) EXPECT_EQ(rd32(c, cl + off), rd32(c, src + off)) << off;
    for (u32 off = 96; off < 148; off += 4) EXPECT_EQ(rd32(c, cl + off), rd32(c, src + off)) << off;
    // The clone sits on the same frame as its source, so destroying it must unlink only its own
    // entry.
    EXPECT_EQ(call<u32>(c, 0, RwCameraDestroy, cl), 1u);
    EXPECT_EQ(RwObject::parent.get(c, src), frame);
    // The list links objects through a field inside them, so the head holds src + 8, not the
    // camera's own address.
    EXPECT_EQ(rd32(c, frame + RwFrame::objectList), src + 8);  // only the source is left on the frame
    EXPECT_EQ(call<u32>(c, 0, RwCameraDestroy, camera()), 1u);  // no frame
}

TEST_F(RwCameraTest, BeginUpdateOrderAndEndUpdate) {
    u32 cam = framed_camera();
    u32 frame = RwObject::parent.get(c, cam);
    std::vector<std::string> log;
    fake(STD_BASE + 16, [&](EeCtx* c) {
        log.push_back("slot 1");
        // The current camera is already set when the device is called, and the device gets it as
        // its second argument.
        EXPECT_EQ(rwCurrentCamera.get(c), arg(c, 1));
        EXPECT_EQ(RwObject::privateFlags.get(c, frame) & 0x0F, 0) << "frames synchronised first";
        // The result is looked up at the time of the call, so setting std_result[1] to 0 further
        // down makes this same function refuse.
        ret(c, std_result[1]);
    });
    fake(addr_of::_rwPipeInitForCamera, [&](EeCtx*) { log.push_back("pipe"); });
    EXPECT_EQ(call<u32>(c, 0, RwCameraBeginUpdate, cam), cam);
    EXPECT_EQ(log, (std::vector<std::string>{"slot 1", "pipe"}));
    EXPECT_EQ(rwCurrentCamera.get(c), cam);
    EXPECT_EQ(call<u32>(c, 0, RwCameraEndUpdate, cam), cam);
    EXPECT_EQ(rwCurrentCamera.get(c), 0u);
    // Refusals undo nothing.
    std_result[1] = 0;
    // Slot 10 is the one that ending the update goes through.
    std_result[10] = 0;
    log.clear();
    EXPECT_EQ(call<u32>(c, 0, RwCameraBeginUpdate, cam), 0u);
    // A refusal by the device ends the call early: the pipeline is not set up for the camera.
    EXPECT_EQ(log, std::vector<std::string>{"slot 1"});
    // The camera stays current although the call returned 0, so a caller cannot take
    // rwCurrentCamera as proof that an update is open.
    EXPECT_EQ(rwCurrentCamera.get(c), cam);
    EXPECT_EQ(call<u32>(c, 0, RwCameraEndUpdate, cam), 0u);
    EXPECT_EQ(rwCurrentCamera.get(c), cam);
    // Clear: slot 21 with the arguments unchanged.
    std_calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RwCameraClear, cam, V, 3u), cam);
    ASSERT_EQ(std_calls.size(), 1u);
    EXPECT_EQ(std_calls[0], (std::pair<u32, std::vector<u32>>{21, {cam, V, 3}}));
    std_result[21] = 0;
    EXPECT_EQ(call<u32>(c, 0, RwCameraClear, cam, V, 3u), 0u);
}

TEST_F(RwCameraTest, IdentityFrustum) {
    u32 cam = framed_camera();
    clip(cam, 1.0f, 10.0f);
    // Synchronising the dirty frame runs the camera's sync callback, which builds the corners,
    // planes and box read below.
    call(c, 0, _rwFrameSyncDirty);
    const std::array<float, 3> want[8] = {{1, 1, 1},   {-1, 1, 1},   {-1, -1, 1},   {1, -1, 1},
                                          {10, 10, 10}, {-10, 10, 10}, {-10, -10, 10}, {10, -10, 10}};
    for (u32 k = 0; k < 8; k++) EXPECT_EQ(corner(cam, k), want[k]) << k;
    EXPECT_EQ(pt(plane(cam, 0)), (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(P::distance.get(c, plane(cam, 0)), 10.0f);
    // The near normal is the far one negated, so its x is -0 and not 0; the sign bit matters for
    // the closest flags below.
    EXPECT_EQ(float_bits(ld<float>(c, plane(cam, 1))), 0x80000000u);
    EXPECT_EQ(ld<float>(c, plane(cam, 1) + 8), -1.0f);
    EXPECT_EQ(P::distance.get(c, plane(cam, 1)), -1.0f);
    // A closest flag is 1 where the sign bit of that normal component is clear and 0 where it is
    // set. The flags go by the bit and not by a comparison with 0, which could not tell -0 from 0.
    for (u32 j = 0; j < 6; j++)
        for (u32 i = 0; i < 3; i++)
            EXPECT_EQ(P::closest.get(c, plane(cam, j), i), (float_bits(ld<float>(c, plane(cam, j) + 4 * i)) >> 31) ^ 1)
                << j << "/" << i;
    EXPECT_EQ(P::closest.get(c, plane(cam, 1), 0), 0);  // -0
    // The box of the corners.
    EXPECT_EQ(pt(cam + K::frustumBox), (std::array<float, 3>{10, 10, 10}));
    // As with RwBBox, the maximum comes first. The smallest z is 1, from the near corners; the
    // camera's own position is not included.
    EXPECT_EQ(pt(cam + K::frustumBox + 12), (std::array<float, 3>{-10, -10, 1}));

    // Spheres against these planes: touching from outside crosses.
    struct S { float x, y, z, r; s32 want; };
    // 2 means inside, 1 crossing and 0 outside. A centre at z = 11 is 1 beyond the far plane at
    // 10, so radius 1 just touches and gives 1, while 0.999 gives 0. A centre at 9.5 is only 0.5
    // inside, less than its radius of 1, so it crosses as well.
    const S spheres[] = {
        {0, 0, 5, 0.5f, 2}, {0, 0, 5, 0, 2}, {0, 0, 11, 1, 1}, {0, 0, 11, 0.999f, 0},
        {0, 0, 0, 1, 1},    {0, 0, 0, 0.5f, 0}, {0, 0, 9.5f, 1, 1}, {30, 0, 5, 1, 0},
    };
    for (auto& s : spheres) {
        for (u32 i = 0; i < 4; i++) st<float>(c, V + 4 * i, (&s.x)[i]);
        EXPECT_EQ(call<s32>(c, 0, RwCameraFrustumTestSphere, cam, V), s.want) << s.x << "," << s.y << "," << s.z << " r" << s.r;
    }
}

TEST_F(RwCameraTest, NearEqualToFarGivesZeroSideNormals) {
    u32 cam = framed_camera();
    // Each near corner now coincides with its far corner, so no edge is left to span a side plane.
    // The normals must come out as zeros, not as NaN from scaling a zero length.
    clip(cam, 4.0f, 4.0f);
    call(c, 0, _rwFrameSyncDirty);
    for (u32 j = 2; j < 6; j++)
        for (u32 i = 0; i < 3; i++) EXPECT_EQ(std::fabs(ld<float>(c, plane(cam, j) + 4 * i)), 0.0f) << j;
}

TEST_F(RwCameraTest, ParallelSidePlanesComeInNegatedPairs) {
    u32 cam = framed_camera();
    call(c, 0, RwCameraSetProjection, cam, 2u);
    // The unequal window, the offset and the rotation keep the planes off the axes, so a match is
    // not owed to zeros or symmetry.
    window(cam, 3.0f, 2.0f);
    offset(cam, 0.25f, -0.5f);
    clip(cam, 1.0f, 20.0f);
    GuestFrame g(c, 12);
    put_words(g.addr(), {float_bits(0.2f), float_bits(1.0f), float_bits(0.4f)});
    call(c, 0, RwFrameRotate, RwObject::parent.get(c, cam), g.addr(), 37.0f, 0);
    call(c, 0, _rwFrameSyncDirty);
    for (u32 i = 0; i < 3; i++) {
        // Opposite sides are parallel in this projection. The normals must match in every bit but
        // the sign, which is stricter than comparing within a tolerance.
        EXPECT_EQ(float_bits(ld<float>(c, plane(cam, 4) + 4 * i)), float_bits(ld<float>(c, plane(cam, 2) + 4 * i)) ^ 0x80000000u);
        EXPECT_EQ(float_bits(ld<float>(c, plane(cam, 5) + 4 * i)), float_bits(ld<float>(c, plane(cam, 3) + 4 * i)) ^ 0x80000000u);
    }
    // The far corners lie on plane 0.
    for (u32 k = 4; k < 8; k++) {
        auto q = corner(cam, k);
        float d = q[0] * ld<float>(c, plane(cam, 0)) + q[1] * ld<float>(c, plane(cam, 0) + 4) + q[2] * ld<float>(c, plane(cam, 0) + 8);
        EXPECT_NEAR(d, P::distance.get(c, plane(cam, 0)), 1e-4f);
    }
}

// Random orthonormal frames: the view matrix against a double model of the
// same formulas, and the axis points mapping to the window's centre.
TEST_F(RwCameraTest, RandomFramesAgainstADoubleModel) {
    // The fixed seed repeats the same frames on each run, so a failing t can be reproduced.
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    u32 cam = framed_camera();
    u32 frame = RwObject::parent.get(c, cam);
    for (int t = 0; t < 40; t++) {
        SCOPED_TRACE(t);
        GuestFrame g(c, 16);
        // The third component lies between 0.5 and 2.5, so the rotation axis cannot have zero
        // length.
        put_words(g.addr(), {float_bits(u(rng)), float_bits(u(rng)), float_bits(u(rng) + 1.5f)});
        call(c, 0, RwFrameRotate, frame, g.addr(), u(rng) * 180.0f, 0);
        put_words(g.addr(), {float_bits(u(rng) * 50), float_bits(u(rng) * 50), float_bits(u(rng) * 50)});
        call(c, 0, RwFrameTranslate, frame, g.addr(), 2);
        // Both window sizes are at least 0.5, which keeps the divisions by them below well away
        // from zero.
        float vwx = 0.5f + std::fabs(u(rng)), vwy = 0.5f + std::fabs(u(rng));
        window(cam, vwx, vwy);
        bool centred = t % 2 == 0;
        float ox = centred ? 0.0f : u(rng), oy = centred ? 0.0f : u(rng);
        offset(cam, ox, oy);
        clip(cam, 0.5f, 100.0f);
        call(c, 0, _rwFrameSyncDirty);
        // The matrix has rows of 16 bytes: R, U and A are its first three rows and Pp, the
        // position, is the fourth.
        u32 l = frame + RwFrame::ltm;
        double R[3], U[3], A[3], Pp[3];
        for (int i = 0; i < 3; i++) {
            R[i] = ld<float>(c, l + 4 * i);
            U[i] = ld<float>(c, l + 16 + 4 * i);
            A[i] = ld<float>(c, l + 32 + 4 * i);
            Pp[i] = ld<float>(c, l + 48 + 4 * i);
        }
        // For a centred window, a point x to the R side at depth z projects to 0.5 - 0.5 * x / (z
        // * vwx), so x = vwx * z lands on 0 and x = -vwx * z on 1. The offset enters the two axes
        // with opposite signs: with a window of 1 and offsets of 0.5, kx is 0.75 and ky is 0.25.
        double sx = -0.5 / vwx, sy = -0.5 / vwy, kx = 0.5 - ox * sx, ky = oy * sy + 0.5;
        double c0[3], c1[3];
        for (int i = 0; i < 3; i++) {
            c0[i] = A[i] * kx + R[i] * sx;
            c1[i] = A[i] * ky + U[i] * sy;
        }
        // This reduces to -(Pp . c0) + ox * sx, so a centred camera at the origin has no
        // translation.
        double px = 0.5 - (Pp[0] * c0[0] + Pp[1] * c0[1] + Pp[2] * c0[2] + kx);
        double py = 0.5 - (Pp[0] * c1[0] + Pp[1] * c1[1] + Pp[2] * c1[2] + ky);
        double pz = -(Pp[0] * A[0] + Pp[1] * A[1] + Pp[2] * A[2]);
        u32 vm = cam + K::viewMatrix;
        for (int i = 0; i < 3; i++) {
            // c0, c1 and A form the columns of the view matrix, so the components of one vector
            // are 16 bytes apart.
            EXPECT_NEAR(ld<float>(c, vm + 16 * (u32)i), c0[i], 2e-6);
            EXPECT_NEAR(ld<float>(c, vm + 16 * (u32)i + 4), c1[i], 2e-6);
            // The third column is A taken over unchanged, hence the tolerance of 0.
            EXPECT_NEAR(ld<float>(c, vm + 16 * (u32)i + 8), A[i], 0);
        }
        EXPECT_NEAR(ld<float>(c, vm + 48), px, 1e-4);
        EXPECT_NEAR(ld<float>(c, vm + 52), py, 1e-4);
        EXPECT_NEAR(ld<float>(c, vm + 56), pz, 1e-4);
        if (centred) {
            // A point on the axis lands at the window's centre.
            double z = 7.0, q[3];
            // Seven units along A from the camera, a depth inside the clip range of 0.5 to 100.
            for (int i = 0; i < 3; i++) q[i] = Pp[i] + A[i] * z;
            double xs = 0, ys = 0, zs = 0;
            for (int i = 0; i < 3; i++) {
                xs += q[i] * ld<float>(c, vm + 16 * (u32)i);
                ys += q[i] * ld<float>(c, vm + 16 * (u32)i + 4);
                zs += q[i] * ld<float>(c, vm + 16 * (u32)i + 8);
            }
            xs += ld<float>(c, vm + 48);
            ys += ld<float>(c, vm + 52);
            zs += ld<float>(c, vm + 56);
            // zs is the depth, and dividing by it completes the projection. Only centred windows
            // are checked, because an offset moves the axis away from 0.5.
            EXPECT_NEAR(xs / zs, 0.5, 1e-4);
            EXPECT_NEAR(ys / zs, 0.5, 1e-4);
        }
        // Every corner lies inside or on every plane.
        for (u32 k = 0; k < 8; k++) {
            auto q = corner(cam, k);
            for (u32 j = 0; j < 6; j++) {
                u32 p = plane(cam, j);
                // Signed distance along the outward normal: negative inside and about 0 for the
                // planes a corner lies on, so only rounding may push it above 0.
                double d = q[0] * ld<float>(c, p) + q[1] * ld<float>(c, p + 4) + q[2] * ld<float>(c, p + 8) -
                           P::distance.get(c, p);
                EXPECT_LT(d, 1e-3) << "corner " << k << " plane " << j;
            }
        }
    }
}

}  // namespace
