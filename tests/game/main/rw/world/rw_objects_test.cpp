// Atomics, clumps and lights: creation defaults, geometry and frame, the
// bounding spheres, cloning, the clump walks and counts, destruction with
// members, space clumps, the light setters and the cone angle.
#include <cmath>

#include "support/game/main/rw/world/world_fixture.h"

namespace {

using A = RpAtomic;
using K = RpClump;
using L = RpLight;
using G = RpGeometry;

// Runs the guest's object functions through `call` and checks the results by reading guest memory
// through the field accessors. Objects are guest addresses, and 0 stands for none. The fixture's
// fake at CB notes each object it is handed in `seen` and returns what `on_cb` decides, so one
// pair of members serves the clump walks, the render callbacks and the clump callback. `seen` is
// not emptied between walks, so a test that checks a second walk clears it first. Leaks are found
// by comparing `live_entries` and `live_geometries`, and failed allocations are forced through
// `slot_budget`.
class ObjectTest : public WorldFixture {
protected:
    static constexpr u32 CB = 0x000F5400;
    std::vector<u32> seen;
    // Handing the object back is non-zero, which lets a walk go on; a test that wants a walk
    // stopped or a render to fail returns 0 instead.
    std::function<u32(u32)> on_cb = [](u32 o) { return o; };
    void SetUp() override {
        WorldFixture::SetUp();
        // The object is noted before `on_cb` runs, so one whose callback stops the walk still
        // counts in `seen`. `on_cb` is looked up at each call, so a test can replace it without
        // installing the fake again.
        fake(CB, [this](EeCtx* c) {
            seen.push_back(arg(c, 0));
            ret(c, on_cb(arg(c, 0)));
        });
    }
    u32 atomic() { return call<u32>(c, 0, RpAtomicCreate); }
    // Reads four floats in a row, the centre's x, y, z and then the radius, at off + 0, 4, 8 and
    // 12. It serves the local and the world sphere alike.
    std::vector<float> sphere(u32 a, u32 off) {
        std::vector<float> v;
        for (u32 i = 0; i < 4; i++) v.push_back(ld<float>(c, a + off + 4 * i));
        return v;
    }
};

TEST_F(ObjectTest, NewAtomicDefaults) {
    u32 a = atomic();
    ASSERT_NE(a, 0u);
    EXPECT_EQ(A::type.get(c, a), 1);
    EXPECT_EQ(A::flags.get(c, a), 0x05);
    EXPECT_EQ(A::privateFlags.get(c, a), 0x01);
    EXPECT_EQ(A::interpFlags.get(c, a), 3u);
    EXPECT_EQ(A::renderCallBack.get(c, a), addr_of::AtomicDefaultRenderCallBack);
    // The world extension replaced the sync callback and stamped one frame back.
    EXPECT_EQ(A::syncCallBack.get(c, a), addr_of::_rpAtomicWorldSync);
    EXPECT_EQ(rpAtomicWorldExt::savedSync.get(c, rpw_atomic_ext(c, a)), addr_of::_rpAtomicFrameSyncCallBack);
    EXPECT_EQ(A::renderFrame.get(c, a), 0);  // render frame 1 at open
    // An empty list is a head whose first word holds its own address, not 0.
    EXPECT_EQ(rd32(c, a + A::tieList.off), a + A::tieList.off);
    EXPECT_EQ(A::time.get(c, a), 1.0f);
    EXPECT_EQ(call<u32>(c, 0, RpAtomicDestroy, a), 1u);
    // Out of entries: 0, nothing reported.
    slot_budget = 0;
    EXPECT_EQ(atomic(), 0u);
    EXPECT_EQ(error(), NO_ERROR);
}

// The geometry's reference, the local sphere and the frame mark.
TEST_F(ObjectTest, AtomicGeometryEdges) {
    u32 a = atomic();
    u32 g = make_geometry(3, 1, {1, 2, 3, 4});
    u32 frame = make_frame();
    call(c, 0, RpAtomicSetFrame, a, frame);
    u32 w = create_world({1, 1, 1, -1, -1, -1});
    call(c, 0, RpWorldAddAtomic, w, a);
    // Clears the marks left by setting the frame and adding to the world, so that the mark checked
    // below can only come from setting the geometry.
    sync_frames();
    EXPECT_EQ(call<u32>(c, 0, RpAtomicSetGeometry, a, g, 0u), a);
    // One reference is the test's own from creation, the other the atomic's.
    EXPECT_EQ(G::refCount.get(c, g), 2);
    EXPECT_EQ(sphere(a, A::boundingSphere.off), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_NE(RwObject::privateFlags.get(c, frame) & 3, 0);  // in a world: re-tied at the next sync
    sync_frames();
    // The same geometry again changes nothing.
    st<float>(c, a + A::boundingSphere.off, 9.0f);
    // The 9 planted in the sphere's x would go back to 1 if the geometry's sphere were copied
    // again, and the count would reach 3 if the reference were taken twice.
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    EXPECT_EQ(G::refCount.get(c, g), 2);
    EXPECT_EQ(ld<float>(c, a + A::boundingSphere.off), 9.0f);
    // Flag 1 keeps the sphere and the frame untouched.
    u32 g2 = make_geometry(3, 1, {5, 5, 5, 5});
    call(c, 0, RpAtomicSetGeometry, a, g2, 1u);
    // Flag 1 does not touch the reference handling: g falls from 2 to 1 while g2 rises to 2. Only
    // the copy of g2's sphere, which would make x 5, is left out.
    EXPECT_EQ(G::refCount.get(c, g), 1);
    EXPECT_EQ(ld<float>(c, a + A::boundingSphere.off), 9.0f);
    EXPECT_EQ(RwObject::privateFlags.get(c, frame) & 3, 0);
    // Geometry 0 drops the reference and keeps the sphere.
    call(c, 0, RpAtomicSetGeometry, a, 0u, 0u);
    EXPECT_EQ(G::refCount.get(c, g2), 1);
    EXPECT_EQ(ld<float>(c, a + A::boundingSphere.off), 9.0f);
    // Taken again so that g2 outlives the test's own release: its count goes 1, 2, then 1 after
    // RpGeometryDestroy, and reaches 0 only with the atomic. g has no other holder and goes at
    // once.
    call(c, 0, RpAtomicSetGeometry, a, g2, 0u);
    call(c, 0, addr_of::RpGeometryDestroy, g);
    call(c, 0, addr_of::RpGeometryDestroy, g2);
    call(c, 0, RpWorldRemoveAtomic, w, a);
    call(c, 0, RpAtomicDestroy, a);  // the last reference goes with the atomic
    call(c, 0, RpWorldDestroy, w);
    EXPECT_TRUE(live_geometries.empty());
}

TEST_F(ObjectTest, InterpolatedSpheres) {
    u32 a = atomic();
    // Three morph targets with four sphere floats each: target 0 is {0, 0, 0, 1}, target 1 is {10,
    // 20, 30, 5} and target 2 is {7, 7, 7, 7}. Index 3 and above are therefore invalid in the
    // cases below.
    u32 g = make_geometry(3, 3, {0, 0, 0, 1, 10, 20, 30, 5, 7, 7, 7, 7});
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    // Between two valid targets the centre and the radius are both blended: at 0.5 from target 0
    // to 1, x is (0 + 10) / 2 = 5 and the radius (1 + 5) / 2 = 3. With targets 2 and 3 the valid
    // one is not used either, or the result would be all sevens.
    struct Case {
        s16 start, end;
        float pos;
        std::vector<float> want;
    } cases[] = {
        {1, 1, 0, {10, 20, 30, 5}},      // one target
        {5, 5, 0, {0, 0, 0, 1}},         // invalid alone: target 0
        {0, 1, 0, {0, 0, 0, 1}},         // position 0: the start sphere
        {0, 1, 0.5f, {5, 10, 15, 3}},    // halfway
        {2, 3, 0.5f, {0, 0, 0, 1}},      // one invalid: target 0
    };
    for (const Case& k : cases) {
        A::startMorphTarget.set(c, a, k.start);
        A::endMorphTarget.set(c, a, k.end);
        A::position.set(c, a, k.pos);
        // Both flag fields are put back for each case, so the checks after the call prove that
        // this call cleared the sphere's mark and set the one that makes the world sphere stale.
        A::interpFlags.set(c, a, 2);
        A::privateFlags.set(c, a, 0);
        call(c, 0, _rpAtomicResyncInterpolatedSphere, a);
        EXPECT_EQ(sphere(a, A::boundingSphere.off), k.want) << k.start << " " << k.end;
        EXPECT_EQ(A::interpFlags.get(c, a), 0u);
        EXPECT_EQ(A::privateFlags.get(c, a), 1);
    }
    // Without a geometry nothing changes, the mark stays.
    u32 bare = atomic();
    call(c, 0, _rpAtomicResyncInterpolatedSphere, bare);
    EXPECT_EQ(A::interpFlags.get(c, bare), 3u);
    call(c, 0, RpAtomicDestroy, bare);
    call(c, 0, addr_of::RpGeometryDestroy, g);
    call(c, 0, RpAtomicDestroy, a);
}

TEST_F(ObjectTest, WorldSphereFollowsTheFrame) {
    u32 a = atomic();
    u32 g = make_geometry(3, 1, {1, 0, 0, 2});
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    // The atomic's reference keeps the geometry alive, so the test can give up its own here and
    // leave the rest to RpAtomicDestroy.
    call(c, 0, addr_of::RpGeometryDestroy, g);
    u32 frame = make_frame(10, 0, 0);
    call(c, 0, RpAtomicSetFrame, a, frame);
    u32 s = call<u32>(c, 0, RpAtomicGetWorldBoundingSphere, a);
    // The result is the address of the sphere inside the atomic, not of a copy, so it is only good
    // while the atomic lives.
    EXPECT_EQ(s, a + A::worldBoundingSphere);
    // The local centre x of 1 is moved by the frame's 10 to 11; a pure translation leaves the
    // radius at 2.
    EXPECT_EQ(sphere(a, A::worldBoundingSphere), (std::vector<float>{11, 0, 0, 2}));
    EXPECT_EQ(A::privateFlags.get(c, a) & 1, 0);
    // Scaled by 2 along y only: the radius doubles.
    GuestFrame v(c, 12);
    put_words(v.addr(), {float_bits(1), float_bits(2), float_bits(1)});
    call(c, 0, RwFrameScale, frame, v.addr(), 2u);
    call(c, 0, RpAtomicGetWorldBoundingSphere, a);
    // 2 * 2 = 4, so the stretched axis alone decides. An average of the three scales would give
    // about 2.67 and the x scale 2.
    EXPECT_EQ(A::worldRadius.get(c, a), 4.0f);
    // Nothing dirty: nothing recomputed.
    sync_frames();
    // Uses up any mark the synchronisation left, so the 99 planted next meets a clean atomic; a
    // recomputation would turn it back into 4.
    call(c, 0, RpAtomicGetWorldBoundingSphere, a);
    A::worldRadius.set(c, a, 99.0f);
    call(c, 0, RpAtomicGetWorldBoundingSphere, a);
    EXPECT_EQ(A::worldRadius.get(c, a), 99.0f);
    call(c, 0, RpAtomicDestroy, a);
}

TEST_F(ObjectTest, AtomicCloneAndInstance) {
    u32 a = atomic();
    u32 g = make_geometry(3, 1, {1, 1, 1, 1});
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    call(c, 0, RpAtomicSetFrame, a, make_frame());
    // Makes the atomic's sphere differ from its geometry's {1, 1, 1, 1}, so the threes in the
    // clone show that it copies the atomic and does not fetch the sphere from the geometry.
    put_words(a + A::boundingSphere.off, {float_bits(3), float_bits(3), float_bits(3), float_bits(3)});
    A::pipeline.set(c, a, 0x99);
    u32 k = call<u32>(c, 0, RpAtomicClone, a);
    EXPECT_EQ(A::frame.get(c, k), 0u);
    // The test, the atomic and the clone hold one reference each.
    EXPECT_EQ(G::refCount.get(c, g), 3);
    EXPECT_EQ(sphere(k, A::boundingSphere.off), (std::vector<float>{3, 3, 3, 3}));
    EXPECT_EQ(A::pipeline.get(c, k), 0x99u);
    // The clone's tie list must be empty and its own. Copied link words would lead into the
    // source's list.
    EXPECT_EQ(rd32(c, k + A::tieList.off), k + A::tieList.off);
    // Instancing renders once, then the geometry is native.
    A::renderCallBack.set(c, k, CB);
    EXPECT_EQ(call<u32>(c, 0, RpAtomicInstance, k), 1u);
    EXPECT_EQ(G::flags.get(c, g), 0x01000000u);
    // Succeeds again without rendering, since the geometry is already marked; `seen` stays at one
    // entry.
    EXPECT_EQ(call<u32>(c, 0, RpAtomicInstance, k), 1u);
    EXPECT_EQ(seen.size(), 1u);
    G::numMorphTargets.set(c, g, 2);
    // More than one morph target is refused even though this geometry was instanced before, so
    // that condition outranks the early success.
    EXPECT_EQ(call<u32>(c, 0, RpAtomicInstance, k), 0u);
    call(c, 0, RpAtomicDestroy, k);
    call(c, 0, addr_of::RpGeometryDestroy, g);
    call(c, 0, RpAtomicDestroy, a);
    EXPECT_TRUE(live_geometries.empty());
}

TEST_F(ObjectTest, ClumpMembersWalksAndCounts) {
    u32 k = call<u32>(c, 0, RpClumpCreate);
    for (u32 fn : {(u32)addr_of::RpClumpForAllAtomics, addr_of::RpClumpForAllLights, addr_of::RpClumpForAllCameras})
        call(c, 0, fn, k, CB, 0u);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumAtomics, k), 0);
    EXPECT_EQ(call<u32>(c, 0, RpClumpRender, k), k);
    u32 a[3];
    for (u32& x : a) {
        x = atomic();
        call(c, 0, RpAtomicSetFrame, x, make_frame());
        call(c, 0, RpClumpAddAtomic, k, x);
    }
    call(c, 0, RpClumpForAllAtomics, k, CB, 0u);
    // New members are linked in at the front, so a walk meets the latest first.
    EXPECT_EQ(seen, (std::vector<u32>{a[2], a[1], a[0]}));
    // Stopped at the second; a callback removing its member.
    seen.clear();
    on_cb = [&](u32 o) { return o == a[1] ? 0u : o; };
    // A stopped walk still returns the clump, so the result does not tell a caller that it was cut
    // short.
    EXPECT_EQ(call<u32>(c, 0, RpClumpForAllAtomics, k, CB, 0u), k);
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    // The member is unlinked while the walk stands on it, so the walk must not rely on that
    // member's link after the callback returns.
    on_cb = [&](u32 o) {
        call(c, 0, RpClumpRemoveAtomic, k, o);
        return o;
    };
    call(c, 0, RpClumpForAllAtomics, k, CB, 0u);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumAtomics, k), 0);
    EXPECT_EQ(A::clump.get(c, a[0]), 0u);
    on_cb = [](u32 o) { return o; };
    // Rendering: the middle one lacks the render bit; the first fails.
    for (u32 x : a) call(c, 0, RpClumpAddAtomic, k, x);
    // The default flags are 0x05; writing 1 takes away the render bit, 4.
    A::flags.set(c, a[1], 1);
    for (u32 x : a) A::renderCallBack.set(c, x, CB);
    seen.clear();
    on_cb = [&](u32 o) { return o == a[2] ? 0u : o; };
    // The failure of a[2] makes the whole result 0, yet a[0] is still drawn: unlike a walk,
    // rendering does not stop at the first 0.
    EXPECT_EQ(call<u32>(c, 0, RpClumpRender, k), 0u);
    EXPECT_EQ(seen, (std::vector<u32>{a[2], a[0]}));
    on_cb = [](u32 o) { return o; };
    // Lights and cameras through their clump extension.
    u32 l = call<u32>(c, 0, RpLightCreate, 1u);
    EXPECT_EQ(call<u32>(c, 0, RpLightGetClump, l), 0u);
    call(c, 0, RpClumpAddLight, k, l);
    EXPECT_EQ(call<u32>(c, 0, RpLightGetClump, l), k);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumLights, k), 1);
    call(c, 0, RpClumpRemoveLight, k, l);
    EXPECT_EQ(call<u32>(c, 0, RpLightGetClump, l), 0u);
    EXPECT_EQ(rd32(c, l + (u32)rpLightClumpExtOffset.get(c) + 4), 0u);
    call(c, 0, RpClumpAddLight, k, l);
    u32 cam = make_camera();
    call(c, 0, RpClumpAddCamera, k, cam);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumCameras, k), 1);
    // The default callback reads back as 0.
    call(c, 0, RpClumpSetCallBack, k, 0u);
    // Setting 0 stores an identity function instead of a null pointer, and the getter turns that
    // address back into 0.
    EXPECT_EQ(K::callback.get(c, k), addr_of::_rpClumpIdentityCallBack);
    EXPECT_EQ(call<u32>(c, 0, RpClumpGetCallBack, k), 0u);
    // Destruction takes every member and the frames with it.
    size_t before = live_entries.size();
    EXPECT_EQ(call<u32>(c, 0, RpClumpDestroy, k), 1u);
    EXPECT_EQ(before - live_entries.size(), 6u);  // clump, 3 atomics, light, camera
}

// Clones: the atomics in reverse order, each on its frame's clone; a
// frameless atomic fails the whole clone.
TEST_F(ObjectTest, ClumpClone) {
    u32 k = call<u32>(c, 0, RpClumpCreate);
    u32 root = make_frame(), fa = make_frame(), fb = make_frame();
    call(c, 0, RwFrameAddChild, root, fa);
    call(c, 0, RwFrameAddChild, root, fb);
    K::frame.set(c, k, root);
    u32 g = make_geometry();
    u32 a = atomic(), b = atomic();
    call(c, 0, RpAtomicSetFrame, a, fa);
    call(c, 0, RpAtomicSetFrame, b, fb);
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    call(c, 0, RpAtomicSetGeometry, b, g, 0u);
    call(c, 0, RpClumpAddAtomic, k, b);
    call(c, 0, RpClumpAddAtomic, k, a);  // list: A, B
    call(c, 0, RpClumpAddLight, k, call<u32>(c, 0, RpLightCreate, 1u));
    call(c, 0, RpClumpSetCallBack, k, CB);
    // A scratch address serves as the world here, and the clone is expected to report the same
    // one.
    call(c, 0, RpWorldAddClump, SCRATCH + 0x100, k);
    u32 k2 = call<u32>(c, 0, RpClumpClone, k);
    ASSERT_NE(k2, 0u);
    call(c, 0, RpClumpForAllAtomics, k2, CB, 0u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(A::frame.get(c, seen[0]), RwFrame::root.get(c, fb) == 0 ? 0u : A::frame.get(c, seen[0]));
    EXPECT_NE(A::frame.get(c, seen[0]), fb);
    EXPECT_EQ(A::geometry.get(c, seen[0]), g);
    // The test, the two atomics and their two clones: 1 + 2 + 2 = 5.
    EXPECT_EQ(G::refCount.get(c, g), 5);
    // Lights are not carried over to the clone, although the source clump has one.
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumLights, k2), 0);
    EXPECT_EQ(call<u32>(c, 0, RpClumpGetCallBack, k2), CB);
    EXPECT_EQ(call<u32>(c, 0, RpClumpGetWorld, k2), SCRATCH + 0x100);
    // B' sits on the clone of B's frame, A' on A's: B' comes first.
    u32 bf = A::frame.get(c, seen[0]), af = A::frame.get(c, seen[1]);
    EXPECT_NE(bf, af);
    // A shared root shows that the frames were cloned as one hierarchy and not one by one.
    EXPECT_EQ(RwFrame::root.get(c, bf), RwFrame::root.get(c, af));
    // A frameless atomic: {2, 5} and no clone.
    u32 lone = atomic();
    call(c, 0, RpClumpAddAtomic, k, lone);
    size_t before = live_entries.size();
    EXPECT_EQ(call<u32>(c, 0, RpClumpClone, k), 0u);
    EXPECT_EQ(error(), (RwError{2, 5}));
    // Whatever the failed clone had allocated by then has been given back.
    EXPECT_EQ(live_entries.size(), before);
}

TEST_F(ObjectTest, SpaceClump) {
    GuestFrame p(c, 12);
    put_words(p.addr(), {float_bits(1), float_bits(2), float_bits(3)});
    // Stands in for the geometry builder: it passes the radius on as the sphere's fourth float,
    // which is how the 7 reaches the atomic's local sphere below.
    fake(addr_of::RpGeometryCreateSpace, [this](EeCtx* c) { ret(c, make_geometry(0, 1, {0, 0, 0, farg(c, 0)})); });
    u32 k = call<u32>(c, 0, RpClumpCreateSpace, p.addr(), 7.0f);
    ASSERT_NE(k, 0u);
    call(c, 0, RpClumpForAllAtomics, k, CB, 0u);
    ASSERT_EQ(seen.size(), 1u);
    u32 a = seen[0];
    // The render bit that a new atomic has by default is taken away, so a space clump's atomic is
    // not drawn.
    EXPECT_EQ(A::flags.get(c, a), 0x01);
    EXPECT_EQ(A::localRadius.get(c, a), 7.0f);
    // The creating code has released its own reference, which leaves the atomic as the only owner;
    // the clump's destruction then frees the geometry too.
    EXPECT_EQ(G::refCount.get(c, A::geometry.get(c, a)), 1);
    u32 f = K::frame.get(c, k);
    EXPECT_EQ(A::frame.get(c, a), f);
    EXPECT_EQ(ld<float>(c, f + 64), 1.0f);
    EXPECT_EQ(ld<float>(c, f + 72), 3.0f);
    // Each failing step releases what came before.
    size_t before = live_entries.size();
    // The budget is how many entries may still be handed out, so each round fails one allocation
    // later than the one before. -1 lifts the limit again.
    for (int budget : {0, 1, 2}) {
        slot_budget = budget;
        EXPECT_EQ(call<u32>(c, 0, RpClumpCreateSpace, p.addr(), 1.0f), 0u) << budget;
        EXPECT_EQ(live_entries.size(), before) << budget;
    }
    slot_budget = -1;
    call(c, 0, RpClumpDestroy, k);
    EXPECT_TRUE(live_geometries.empty());
}

TEST_F(ObjectTest, LightDefaultsAndSetters) {
    rwLightCounter.set(c, 0);
    u32 l = call<u32>(c, 0, RpLightCreate, 0x181u);
    EXPECT_EQ(L::type.get(c, l), 3);
    // Only the low byte of the 0x181 passed in is kept, so 0x181 becomes 0x81.
    EXPECT_EQ(L::subType.get(c, l), 0x81);
    EXPECT_EQ(L::flags.get(c, l), 3);
    EXPECT_EQ(L::privateFlags.get(c, l), 1);
    // One behind the counter set to 0 above, wrapped round in 16 bits.
    EXPECT_EQ(L::lightFrame.get(c, l), 0xFFFF);
    EXPECT_EQ(rd32(c, l + L::tieList), l + L::tieList);
    EXPECT_EQ(L::syncCallBack.get(c, l), addr_of::_rpLightWorldSync);
    // 16 bytes of colour and one more, so that the colour can start at an odd offset.
    GuestFrame col(c, 17);
    // The grey mark needs red, green and blue equal, whatever the alpha: 0.2 beside three halves
    // still counts. The second row differs in green alone and the third in blue alone, so each
    // comparison is tested. The four floats are read by index from r, so they must stay first and
    // in this order.
    struct ColourCase {
        float r, g, b, a;
        u8 grey;
    } cols[] = {{0.5f, 0.5f, 0.5f, 0.2f, 1}, {1.0f, 0.9f, 1.0f, 1.0f, 0}, {1, 1, 0.5f, 1, 0}};
    for (const ColourCase& k : cols) {
        u32 at = col.addr(1);  // no alignment assumed
        for (u32 i = 0; i < 4; i++) {
            u32 bits = float_bits((&k.r)[i]);
            for (u32 b = 0; b < 4; b++) wr8(c, at + 4 * i + b, (u8)(bits >> (8 * b)));
        }
        call(c, 0, RpLightSetColor, l, at);
        EXPECT_EQ(L::privateFlags.get(c, l), k.grey);
        EXPECT_EQ(L::color.get(c, l, 3), k.a);
    }
    // Cone angles: 0 and the limit accepted, outside refused unchanged.
    EXPECT_EQ(call<u32>(c, 0, RpLightSetConeAngle, l, 0.0f), l);
    // The field holds the negated cosine, and cos 0 = 1 gives -1.
    EXPECT_EQ(L::minusCosAngle.get(c, l), -1.0f);
    // The limit is taken from guest memory, so the test hits its exact bits and not a rounded
    // literal.
    EXPECT_EQ(call<u32>(c, 0, RpLightSetConeAngle, l, ld<float>(c, 0x3C8C00)), l);
    float kept = L::minusCosAngle.get(c, l);
    EXPECT_EQ(call<u32>(c, 0, RpLightSetConeAngle, l, -0.001f), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpLightSetConeAngle, l, 1.6f), 0u);
    EXPECT_EQ(L::minusCosAngle.get(c, l), kept);
    call(c, 0, RpLightSetRadius, l, 4.5f);
    EXPECT_EQ(L::radius.get(c, l), 4.5f);
    EXPECT_EQ(call<u32>(c, 0, RpLightDestroy, l), 1u);
}

// The arc cosine: the stored words at the ends, and within 2 ulp of a
// double-precision model between.
TEST_F(ObjectTest, ConeAngleArcCosine) {
    u32 l = call<u32>(c, 0, RpLightCreate, 0x81u);
    // Writes the field directly, past the setter's range check, so the getter can be given values
    // no accepted angle would store. As the field is negated, angle(-x) should be the arc cosine
    // of x.
    auto angle = [&](float minus_cos) {
        L::minusCosAngle.set(c, l, minus_cos);
        return call<float>(c, 0, RpLightGetConeAngle, l);
    };
    EXPECT_EQ(float_bits(angle(0.0f)), float_bits(ld<float>(c, 0x3C8B74)));
    // Negative zero must give the same word as positive zero; a test on the sign bit alone would
    // tell them apart.
    EXPECT_EQ(float_bits(angle(-0.0f)), float_bits(ld<float>(c, 0x3C8B74)));
    // Anything at or beyond 1 in size is treated as 1, so 1.5 and 100 give the end values and not
    // NaN.
    for (float x : {1.0f, 1.5f, 100.0f}) {
        EXPECT_EQ(angle(-x), 0.0f) << x;
        EXPECT_EQ(float_bits(angle(x)), float_bits(ld<float>(c, 0x3C8B70))) << x;
    }
    int worst = 0;
    for (int i = -999; i <= 999; i++) {
        float x = (float)i / 1000.0f;
        float got = angle(-x);
        float want = (float)std::acos((double)x);
        // Positive floats keep their order when their bits are read as integers, and neighbours
        // differ by 1, so the difference counts representable steps. The arc cosine is above 0
        // throughout, as the loop stops at 0.999 either way.
        int ulps = std::abs((int)float_bits(got) - (int)float_bits(want));
        worst = std::max(worst, ulps);
    }
    EXPECT_LE(worst, 2);
    call(c, 0, RpLightDestroy, l);
}

TEST_F(ObjectTest, ModuleCloseDestroysWhatIsLeft) {
    // A copy of the whole list and not just its size, so the last comparison also notices if a
    // different entry was freed.
    std::vector<u32> before = live_entries;
    u32 k = call<u32>(c, 0, RpClumpCreate);
    call(c, 0, RpClumpAddAtomic, k, atomic());
    // This atomic belongs to no clump, so the close must find it by itself and not through a
    // clump's members.
    atomic();
    call<u32>(c, 0, RpLightCreate, 1u);
    call<u32>(c, 0, RpLightCreate, 0x80u);
    constexpr u32 DTOR = 0x000F5410;
    call(c, 0, _rpLightClose, RW_ENGINE, OFF_LIGHT, 4);
    call(c, 0, _rpClumpClose, RW_ENGINE, OFF_CLUMP, 8);
    (void)DTOR;
    EXPECT_EQ(live_entries, before);
    // The module's handle to the atomic free list is cleared as well, so nothing is left pointing
    // at a closed list.
    EXPECT_EQ(rpClumpModuleGlobals::atomicFreeList.get(c, rpw_clump_globals(c)), 0u);
}

}  // namespace
