// Ties through real frame synchronisation on a hand-built three-plane
// world, the strict plane tests, local lights, world rendering once per
// frame, the camera's frustum list and the walks over ties.
#include <cstring>

#include "support/game/main/rw/world/world_fixture.h"

namespace {

using W = RpWorld;
using S = RpWorldSector;
using A = RpAtomic;

class TieTest : public WorldFixture {
protected:
    // x at 0 splits {y: A below, B above} from {z: C below, D above}.
    u32 world = SCRATCH, sA = SCRATCH + 0x400, sB = SCRATCH + 0x600, sC = SCRATCH + 0x800, sD = SCRATCH + 0xA00;
    u32 px = SCRATCH + 0x200, py = SCRATCH + 0x240, pz = SCRATCH + 0x280;
    static constexpr u32 CB = 0x000F5100;
    std::vector<u32> seen;
    std::function<u32(u32)> on_cb = [](u32 o) { return o; };

    void SetUp() override {
        WorldFixture::SetUp();
        W::type.set(c, world, 7);
        W::privateFlags.set(c, world, rpWORLDSINGLEMALLOC);
        W::renderOrder.set(c, world, 2);
        W::renderCallBack.set(c, world, addr_of::_rpSectorDefaultRenderCallBack);
        for (u32 h : {W::clumpList, W::localLightList, W::directionalLightList}) rpw_list_init(c, world + h);
        W::currentClumpLink.set(c, world, world + W::clumpList);
        W::rootSector.set(c, world, px);
        plane(px, 0, 0, py, pz);
        plane(py, 4, 0, sA, sB);
        plane(pz, 8, 0, sC, sD);
        std::vector<std::vector<float>> boxes = {{0, 0, 10, -10, -10, -10}, {0, 10, 10, -10, 0, -10},
                                                 {10, 10, 0, 0, -10, -10}, {10, 10, 10, 0, -10, 0}};
        u32 secs[4] = {sA, sB, sC, sD};
        for (int i = 0; i < 4; i++) {
            sector(secs[i]);
            for (u32 k = 0; k < 6; k++) st<float>(c, secs[i] + S::boundingBox.off + 4 * k, boxes[i][k]);
        }
        fake(CB, [this](EeCtx* c) {
            seen.push_back(arg(c, 0));
            ret(c, on_cb(arg(c, 0)));
        });
    }
    void plane(u32 p, s32 axis, float v, u32 l, u32 r, float lv = 0, float rv = 0) {
        put_words(p, {(u32)axis, float_bits(v), l, r, float_bits(lv), float_bits(rv)});
    }
    void sector(u32 s) {
        S::type.set(c, s, -1);
        rpw_list_init(c, s + S::tieList.off);
        rpw_list_init(c, s + S::lightTieList.off);
    }
    u32 atomic_at(float x, float y, float z, float r, bool add = true) {
        u32 a = call<u32>(c, 0, RpAtomicCreate);
        call(c, 0, RpAtomicSetFrame, a, make_frame(x, y, z));
        u32 g = make_geometry(3, 1, {0, 0, 0, r});
        call(c, 0, RpAtomicSetGeometry, a, g, 0u);
        call(c, 0, addr_of::RpGeometryDestroy, g);
        if (add) call(c, 0, RpWorldAddAtomic, world, a);
        return a;
    }
    std::vector<u32> sectors_of(u32 a) {
        seen.clear();
        call(c, 0, RpAtomicForAllWorldSectors, a, CB, 0u);
        return seen;
    }
    std::vector<u32> atomics_of(u32 s) {
        seen.clear();
        call(c, 0, RpWorldSectorForAllAtomics, s, CB, 0u);
        return seen;
    }
};

TEST_F(TieTest, FrameSyncTiesAtomicsToTheSectorsTheirBoxReaches) {
    u32 a = atomic_at(0, -5, 5, 1);
    EXPECT_EQ(call<u32>(c, 0, RpAtomicGetWorld, a), world);
    EXPECT_TRUE(sectors_of(a).empty());  // deferred to the synchronisation
    sync_frames();
    EXPECT_EQ(sectors_of(a), (std::vector<u32>{sD, sA}));  // last visited first
    EXPECT_EQ(atomics_of(sA), std::vector<u32>{a});
    EXPECT_TRUE(atomics_of(sB).empty());
    // Moving it re-ties it from scratch.
    GuestFrame f(c, 12);
    for (float v : {-5.0f, 5.0f, -5.0f}) st<float>(c, f.addr(4 * (u32)(&v - &v)), v);
    st<float>(c, f.addr(), -5.0f);
    st<float>(c, f.addr(4), 10.0f);
    st<float>(c, f.addr(8), 0.0f);
    call(c, 0, RwFrameTranslate, A::frame.get(c, a), f.addr(), 1u);
    sync_frames();
    EXPECT_EQ(sectors_of(a), std::vector<u32>{sB});
    EXPECT_TRUE(atomics_of(sA).empty());
    call(c, 0, RpWorldRemoveAtomic, world, a);
    EXPECT_TRUE(sectors_of(a).empty());
    EXPECT_TRUE(atomics_of(sB).empty());
    EXPECT_EQ(call<u32>(c, 0, RpAtomicGetWorld, a), 0u);
    call(c, 0, RpAtomicDestroy, a);
}

// Plane tests are strict: a box edge on a plane value does not cross it,
// and a box inside the gap between the two values reaches neither side.
TEST_F(TieTest, PlaneEdgesAreStrict) {
    struct Case {
        float x, r, lv, rv;
        std::vector<int> reached;  // 0 left (A side), 1 right (C/D side)
    } cases[] = {
        {1, 1, 0, 0, {1}},          // min x on the value: right only
        {-1, 1, 0, 0, {0}},         // max x on the value: left only
        {0, 0.5f, -1, 1, {}},       // inside the gap
        {0, 2, -1, 1, {0, 1}},      // across both
        {-50, 1, 0, 0, {0}},        // outside the world box still reaches its side
    };
    for (const Case& k : cases) {
        plane(px, 0, 0, py, pz, k.lv, k.rv);
        u32 a = atomic_at(k.x, -5, -5, k.r);
        sync_frames();
        std::vector<int> got;
        for (u32 s : sectors_of(a)) got.insert(got.begin(), s == sA || s == sB ? 0 : 1);
        EXPECT_EQ(got, k.reached) << k.x << " " << k.r;
        call(c, 0, RpWorldRemoveAtomic, world, a);
        call(c, 0, RpAtomicDestroy, a);
    }
}

// A tree whose planes lie in the scratchpad, or whose nodes are linked
// through RAM mirrors, ties as the same tree in RAM: a box across the first
// plane reaches A and D, through the walk's stack.
TEST_F(TieTest, PlanesInTheScratchpadAndLinksThroughMirrorsTieAsInRam) {
    struct Layout {
        u32 px, py, pz, mirror;
    } layouts[] = {
        {RT_SPR_BASE + 0x100, RT_SPR_BASE + 0x140, RT_SPR_BASE + 0x180, 0},
        {px, py, pz, 0x20000000},
        {px, py, pz, 0x80000000},
    };
    for (const Layout& k : layouts) {
        W::rootSector.set(c, world, k.px | k.mirror);
        plane(k.px, 0, 0, k.py | k.mirror, k.pz | k.mirror);
        plane(k.py, 4, 0, sA | k.mirror, sB | k.mirror);
        plane(k.pz, 8, 0, sC | k.mirror, sD | k.mirror);
        u32 a = atomic_at(0, -5, 5, 1);
        sync_frames();
        EXPECT_EQ(sectors_of(a), (std::vector<u32>{sD | k.mirror, sA | k.mirror})) << std::hex << k.px << " " << k.mirror;
        EXPECT_EQ(atomics_of(sA), std::vector<u32>{a});
        EXPECT_EQ(atomics_of(sD), std::vector<u32>{a});
        call(c, 0, RpWorldRemoveAtomic, world, a);
        EXPECT_TRUE(atomics_of(sA).empty());
        call(c, 0, RpAtomicDestroy, a);
    }
}

// A tie free list that runs dry stops tying that object.
TEST_F(TieTest, EmptyTieListStopsTheObject) {
    u32 a = atomic_at(0, 0, 0, 1);
    slot_budget = 2;
    sync_frames();
    slot_budget = -1;
    EXPECT_EQ(sectors_of(a).size(), 2u);
    call(c, 0, RpWorldRemoveAtomic, world, a);
    call(c, 0, RpAtomicDestroy, a);
}

TEST_F(TieTest, AtomicDestroyFreesItsTiesAndPlaceholdersStay) {
    u32 a = atomic_at(0, 0, 0, 1);
    sync_frames();
    EXPECT_EQ(sectors_of(a).size(), 4u);
    size_t before = live_entries.size();
    call(c, 0, RpAtomicDestroy, a);
    EXPECT_EQ(live_entries.size(), before - 5);  // four ties and the atomic
    for (u32 s : {sA, sB, sC, sD}) EXPECT_TRUE(atomics_of(s).empty());
}

TEST_F(TieTest, LocalLightsTieGlobalLightsDoNot) {
    u32 local = call<u32>(c, 0, RpLightCreate, (u32)rpLIGHTPOINT);
    u32 dir = call<u32>(c, 0, RpLightCreate, (u32)rpLIGHTDIRECTIONAL);
    u32 f1 = make_frame(5, 0, 5), f2 = make_frame(-5, -5, 0);
    call(c, 0, _rwObjectHasFrameSetFrame, local, f1);
    call(c, 0, _rwObjectHasFrameSetFrame, dir, f2);
    GuestFrame col(c, 4);
    call(c, 0, RpLightSetRadius, local, 1.0f);
    call(c, 0, RpWorldAddLight, world, dir);
    call(c, 0, RpWorldAddLight, world, local);
    EXPECT_EQ(rd32(c, world + W::localLightList), local + RpLight::inWorldLink);
    EXPECT_EQ(rd32(c, world + W::directionalLightList), dir + RpLight::inWorldLink);
    sync_frames();
    seen.clear();
    call(c, 0, RpLightForAllWorldSectors, local, CB, 0u);
    EXPECT_EQ(seen, std::vector<u32>{sD});
    seen.clear();
    call(c, 0, _rpWorldSectorForAllLocalLights, sD, CB, 0u);
    EXPECT_EQ(seen, std::vector<u32>{local});
    // A global light walks every sector of its world, left first.
    seen.clear();
    call(c, 0, RpLightForAllWorldSectors, dir, CB, 0u);
    EXPECT_EQ(seen, (std::vector<u32>{sA, sB, sC, sD}));
    // The sector walk: local lights, then the world's global ones.
    seen.clear();
    fake(0x000F5200, [](EeCtx* c) { ret(c, SCRATCH); });  // the sector's world
    W::privateFlags.set(c, world, 0);
    call(c, 0, RpWorldSectorForAllLights, sD, CB, 0u);
    W::privateFlags.set(c, world, rpWORLDSINGLEMALLOC);
    // A failing own sync reports and keeps the ties.
    u32 ext = rpw_light_ext(c, local);
    rpLightWorldExt::savedSync.set(c, ext, 0x000F5210);
    fake(0x000F5210, [](EeCtx* c) { ret(c, 0u); });
    call(c, 0, _rpLightWorldSync, local);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016}));
    seen.clear();
    call(c, 0, RpLightForAllWorldSectors, local, CB, 0u);
    EXPECT_EQ(seen, std::vector<u32>{sD});
    // Adding a light that is in a world moves it instead of linking it twice.
    call(c, 0, RpWorldAddLight, world, local);
    seen.clear();
    call(c, 0, RpWorldForAllLights, world, CB, 0u);
    EXPECT_EQ(seen, (std::vector<u32>{dir, local}));
    call(c, 0, RpWorldRemoveLight, world, local);
    call(c, 0, RpWorldRemoveLight, world, local);  // in no world: nothing to unlink
    seen.clear();
    call(c, 0, RpWorldForAllLights, world, CB, 0u);
    EXPECT_EQ(seen, std::vector<u32>{dir});
    call(c, 0, _rpWorldSectorForAllLocalLights, sD, CB, 0u);
    EXPECT_EQ(seen, std::vector<u32>{dir});
    EXPECT_EQ(call<u32>(c, 0, RpLightGetWorld, local), 0u);
}

// World rendering: each atomic once per frame however many frustum
// sectors it is tied to.
TEST_F(TieTest, RenderDrawsEachAtomicOncePerFrame) {
    u32 cam = make_camera();
    call(c, 0, RpWorldAddCamera, world, cam);
    u32 ext = rpw_camera_ext(c, cam);
    fake(0x000F5300, [](EeCtx* c) { ret(c, arg(c, 0)); });
    rpCameraWorldExt::savedBeginUpdate.set(c, ext, 0x000F5300);
    rpCameraWorldExt::savedEndUpdate.set(c, ext, 0x000F5300);
    u32 list = call<u32>(c, 0, TRACK_ALLOC, 16u, 0u);
    put_words(list, {sA, sB, sC, sD});
    rpCameraWorldExt::frustumSectors.set(c, ext, list);
    rpCameraWorldExt::numFrustumSectors.set(c, ext, 4);
    rpCameraWorldExt::frustumSectorSpace.set(c, ext, 4);
    u32 a = atomic_at(0, -1, 5, 2);  // A, B and D
    u32 hidden = atomic_at(-5, -5, -5, 1);
    A::flags.set(c, hidden, A::flags.get(c, hidden) & ~rpATOMICRENDER);
    sync_frames();
    A::renderCallBack.set(c, a, CB);
    A::renderCallBack.set(c, hidden, CB);
    u16 hidden_stamp = A::renderFrame.get(c, hidden);
    rwCurrentCamera.set(c, cam);
    auto frame = [&] {
        seen.clear();
        call(c, 0, RwCameraBeginUpdate, cam);
        EXPECT_EQ(rwCurrentWorld.get(c), world);
        call(c, 0, RpWorldRender, world);
        call(c, 0, RwCameraEndUpdate, cam);
        EXPECT_EQ(rwCurrentWorld.get(c), 0u);
        return seen;
    };
    EXPECT_EQ(frame(), std::vector<u32>{a});
    EXPECT_EQ(A::renderFrame.get(c, a), rwRenderFrame.get(c));
    EXPECT_EQ(frame(), std::vector<u32>{a});
    EXPECT_EQ(A::renderFrame.get(c, hidden), hidden_stamp);
    // Across the 16-bit wrap.
    rwRenderFrame.set(c, 0xFFFF);
    A::renderFrame.set(c, a, 0);
    EXPECT_TRUE(frame().empty());  // 0 is this frame's number
    EXPECT_EQ(frame(), std::vector<u32>{a});
    // Outside the frustum: tested and stamped once, not drawn.
    sphere_test = [](u32, u32) { return 0; };
    calls.clear();
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(calls_to(addr_of::RwCameraFrustumTestSphere).size(), 1u);
    // A placeholder of a walk in progress is passed over.
    sphere_test = [](u32, u32) { return 2; };
    GuestFrame ph(c, 24);
    put_words(ph.addr(), {0, 0, 0, 0, 0, 0});
    rpw_link_front(c, sA + S::tieList.off, ph.addr());
    EXPECT_EQ(frame(), std::vector<u32>{a});
    rpw_unlink(c, ph.addr());
    call(c, 0, RpWorldRemoveCamera, world, cam);
    EXPECT_EQ(rpCameraWorldExt::numFrustumSectors.get(c, ext), 0);
}

// The render callback takes a clean atomic's world sphere without calling
// for it: the registers the frustum test then sees and the atomic's and
// frames' bytes are those the call itself leaves, from the same start, for
// a clean bound and for each dirty state that makes the call, with the
// atomic's frame its own root and then a child whose root's flags differ
// from its own.
TEST_F(TieTest, RenderWorldSphereLeavesWhatTheCallLeaves) {
    u32 cam = make_camera();
    u32 a = atomic_at(-5, -5, -5, 1);  // in sector A alone
    sync_frames();
    rwCurrentCamera.set(c, cam);
    rwCurrentWorld.set(c, world);
    A::renderCallBack.set(c, a, CB);
    const u32 f = A::frame.get(c, a);
    struct Seen {
        u128 r[32];
        float fr[32];
        std::vector<u8> atomic, frame, root;
    };
    auto bytes = [&](u32 at, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = (u8)rd8(c, at + i);
        return v;
    };
    u32 root = f;
    Seen seen_at_test{};
    fake(addr_of::RwCameraFrustumTestSphere, [&](EeCtx* c) {
        std::memcpy(seen_at_test.r, c->r, sizeof c->r);
        std::memcpy(seen_at_test.fr, c->f, sizeof c->f);
        seen_at_test.atomic = bytes(a, RP_ATOMIC_CORE_SIZE);
        seen_at_test.frame = bytes(f, RW_FRAME_BASE_SIZE);
        seen_at_test.root = bytes(root, RW_FRAME_BASE_SIZE);
        ret(c, 0);
    });
    auto put_bytes = [&](u32 at, const std::vector<u8>& v) {
        for (u32 i = 0; i < v.size(); i++) wr8(c, at + i, v[i]);
    };
    auto same_start = [&] {
        for (int i = 1; i < 32; i++)
            if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i, c->r[i].d[1] = ~(u64)i;
        for (int i = 0; i < 32; i++) c->f[i] = (float)i + 0.5f;
    };
    struct Case {
        const char* what;
        u8 atomic_private, frame_private, root_private;
        u32 interp;
    };
    auto run_cases = [&](std::initializer_list<Case> cases) {
        const std::vector<u8> atomic0 = bytes(a, RP_ATOMIC_CORE_SIZE), frame0 = bytes(f, RW_FRAME_BASE_SIZE),
                              root0 = bytes(root, RW_FRAME_BASE_SIZE);
        for (Case k : cases) {
            SCOPED_TRACE(k.what);
            auto start = [&] {
                put_bytes(a, atomic0);
                put_bytes(f, frame0);
                put_bytes(root, root0);
                A::privateFlags.set(c, a, (u8)(A::privateFlags.get(c, a) | k.atomic_private));
                A::interpFlags.set(c, a, A::interpFlags.get(c, a) | k.interp);
                RwObject::privateFlags.set(c, f, (u8)(RwObject::privateFlags.get(c, f) | k.frame_private));
                RwObject::privateFlags.set(c, root, (u8)(RwObject::privateFlags.get(c, root) | k.root_private));
                A::renderFrame.set(c, a, (u16)(rwRenderFrame.get(c) + 1));
                same_start();
            };
            start();
            call(c, 0, _rpWorldRenderSectorCallBack, sA);
            Seen got = seen_at_test;
            start();
            call(c, addr_of::_rpWorldRenderSectorCallBack, RpWorldSectorRender, sA);
            u32 sphere = call<u32>(c, addr_of::_rpWorldRenderSectorCallBack, RpAtomicGetWorldBoundingSphere, a);
            EXPECT_EQ(sphere, a + A::worldBoundingSphere);
            call(c, addr_of::_rpWorldRenderSectorCallBack, addr_of::RwCameraFrustumTestSphere, cam, sphere);
            for (int i = 0; i < 32; i++) {
                EXPECT_EQ(got.r[i].d[0], seen_at_test.r[i].d[0]) << "register " << i;
                EXPECT_EQ(got.r[i].d[1], seen_at_test.r[i].d[1]) << "register " << i;
                EXPECT_EQ(float_bits(got.fr[i]), float_bits(seen_at_test.fr[i])) << "float register " << i;
            }
            EXPECT_EQ(got.atomic, seen_at_test.atomic);
            EXPECT_EQ(got.frame, seen_at_test.frame);
            EXPECT_EQ(got.root, seen_at_test.root);
        }
    };
    {
        SCOPED_TRACE("frame its own root");
        run_cases({Case{"clean", 0, 0, 0, 0}, Case{"bound dirty", rpATOMICPRIVATEWORLDBOUNDDIRTY, 0, 0, 0},
                   Case{"frame to sync", 0, 1, 0, 0}, Case{"sphere to resync", 0, 0, 0, rpINTERPOLATORDIRTYSPHERE}});
    }
    root = make_frame();
    call(c, 0, RwFrameAddChild, root, f);
    sync_frames();
    ASSERT_EQ(RwFrame::root.get(c, f), root);
    {
        SCOPED_TRACE("frame a child");
        run_cases({Case{"clean", 0, 0, 0, 0}, Case{"root to sync", 0, 0, 1, 0}, Case{"root to sync objects", 0, 0, 2, 0},
                   Case{"child's own flags, root clean", 0, 3, 0, 0}});
    }
}

// What a table swapped in under a walk holds at the default render
// callback's address: a plain function, which notes its atomics here.
std::vector<u32>* swapped_render_seen;
void swapped_render(EeCtx* c) {
    swapped_render_seen->push_back(arg(c, 0));
    ret(c, arg(c, 0));
}

// The render callback reaches whatever the table holds at the default
// render callback's address: the default callback itself, the entry of a
// table put in use while the walk runs (from the next atomic on, the old
// table left as it was) and a fake put there before.
TEST_F(TieTest, RenderCallsTheDefaultCallbackTheTableHolds) {
    u32 cam = make_camera();
    u32 a1 = atomic_at(-5, -5, -5, 1), a2 = atomic_at(-6, -6, -6, 1);  // both in sector A alone
    sync_frames();
    rwCurrentCamera.set(c, cam);
    rwCurrentWorld.set(c, world);
    ASSERT_EQ(A::renderCallBack.get(c, a1), addr_of::AtomicDefaultRenderCallBack);
    ASSERT_EQ(A::renderCallBack.get(c, a2), addr_of::AtomicDefaultRenderCallBack);
    const std::vector<u32> order = atomics_of(sA);
    ASSERT_EQ(order.size(), 2u);
    std::vector<u32> pipelined, faked;
    swapped_render_seen = &faked;
    const FuncTabEntry* const table = rt_functab;
    const int count = rt_functab_count;
    std::vector<FuncTabEntry> swapped(table, table + count);
    for (FuncTabEntry& e : swapped)
        if (e.addr == addr_of::AtomicDefaultRenderCallBack) e.fn = swapped_render;
    bool swap = false;
    fake(
        addr_of::RxPipelineExecute,
        [&](EeCtx* c) {
            pipelined.push_back(arg(c, 1));
            if (swap) {
                swap = false;
                rt_functab = swapped.data();
                rt_functab_count = (int)swapped.size();
            }
            ret(c, arg(c, 0) | 1u);
        },
        "RxPipelineExecute");
    auto render = [&] {
        pipelined.clear();
        faked.clear();
        for (u32 a : {a1, a2}) A::renderFrame.set(c, a, (u16)(rwRenderFrame.get(c) + 1));
        call(c, 0, _rpWorldRenderSectorCallBack, sA);
    };
    render();
    EXPECT_EQ(pipelined, order);
    EXPECT_TRUE(faked.empty());
    swap = true;
    render();
    rt_functab = table;
    rt_functab_count = count;
    EXPECT_EQ(pipelined, std::vector<u32>{order[0]});
    EXPECT_EQ(faked, std::vector<u32>{order[1]});
    fake(
        addr_of::AtomicDefaultRenderCallBack,
        [&](EeCtx* c) {
            faked.push_back(arg(c, 0));
            ret(c, arg(c, 0));
        },
        "render callback");
    render();
    EXPECT_TRUE(pipelined.empty());
    EXPECT_EQ(faked, order);
}

// The world sync does the atomic module's own saved callback in place: the
// registers and the atomic's bytes after it are those the call leaves (the
// callback reached through another address makes the call), from the same
// start, with and without a sphere to resync. The atomic is in no world, so
// that the sync ends right after the callback.
TEST_F(TieTest, WorldSyncCallbackInPlaceLeavesWhatTheCallLeaves) {
    constexpr u32 FORWARD = 0x000F5400;
    fake(FORWARD, [](EeCtx* c) { _rpAtomicFrameSyncCallBack(c); });
    u32 a = atomic_at(-5, -5, -5, 1, false);
    u32 ext = rpw_atomic_ext(c, a);
    ASSERT_EQ(rpAtomicWorldExt::savedSync.get(c, ext), addr_of::_rpAtomicFrameSyncCallBack);
    ASSERT_EQ(rpAtomicWorldExt::world.get(c, ext), 0u);
    auto bytes_at = [&](u32 at, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = (u8)rd8(c, at + i);
        return v;
    };
    const std::vector<u8> atomic0 = bytes_at(a, RP_ATOMIC_CORE_SIZE);
    for (u32 interp : {0u, (u32)rpINTERPOLATORDIRTYSPHERE}) {
        SCOPED_TRACE(interp);
        u128 regs[2][32];
        std::vector<u8> after[2];
        for (int run = 0; run < 2; run++) {
            for (u32 i = 0; i < RP_ATOMIC_CORE_SIZE; i++) wr8(c, a + i, atomic0[i]);
            A::interpFlags.set(c, a, (A::interpFlags.get(c, a) & ~(u32)rpINTERPOLATORDIRTYSPHERE) | interp);
            A::privateFlags.set(c, a, (u8)(A::privateFlags.get(c, a) & ~rpATOMICPRIVATEWORLDBOUNDDIRTY));
            rpAtomicWorldExt::savedSync.set(c, ext, run ? FORWARD : addr_of::_rpAtomicFrameSyncCallBack);
            for (int i = 1; i < 32; i++)
                if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i, c->r[i].d[1] = ~(u64)i;
            EXPECT_EQ(call<u32>(c, 0, _rpAtomicWorldSync, a), a);
            std::memcpy(regs[run], c->r, sizeof c->r);
            after[run] = bytes_at(a, RP_ATOMIC_CORE_SIZE);
        }
        for (int i = 0; i < 32; i++) {
            EXPECT_EQ(regs[0][i].d[0], regs[1][i].d[0]) << "register " << i;
            EXPECT_EQ(regs[0][i].d[1], regs[1][i].d[1]) << "register " << i;
        }
        EXPECT_EQ(after[0], after[1]);
        EXPECT_TRUE(A::privateFlags.get(c, a) & rpATOMICPRIVATEWORLDBOUNDDIRTY);
    }
    rpAtomicWorldExt::savedSync.set(c, ext, addr_of::_rpAtomicFrameSyncCallBack);
    call(c, 0, RpAtomicDestroy, a);
}

// The frustum list from the tree: far to near for sector order 2, near to
// far otherwise; a plane distance of exactly zero keeps the sector.
TEST_F(TieTest, FrustumListOrderAndPlaneTests) {
    u32 cam = make_camera();
    call(c, 0, RpWorldAddCamera, world, cam);
    u32 f = make_frame(-1, -1, -1);
    call(c, 0, _rwObjectHasFrameSetFrame, cam, f);
    // Frustum box over everything; planes that never reject.
    std::vector<float> box = {20, 20, 20, -20, -20, -20};
    for (u32 i = 0; i < 6; i++) st<float>(c, cam + RwCamera::frustumBox + 4 * i, box[i]);
    for (u32 p = 0; p < 6; p++) {
        u32 pl = cam + RwCamera::frustumPlanes + 20 * p;
        put_words(pl, {0, 0, 0, float_bits(1.0f), 0});
    }
    auto list = [&] {
        call(c, 0, _rpCameraBuildFrustumSectors, world, cam);
        u32 ext = rpw_camera_ext(c, cam);
        std::vector<u32> out;
        for (s32 i = 0; i < rpCameraWorldExt::numFrustumSectors.get(c, ext); i++)
            out.push_back(rd32(c, rpCameraWorldExt::frustumSectors.get(c, ext) + 4 * (u32)i));
        return out;
    };
    EXPECT_EQ(list(), (std::vector<u32>{sD, sC, sB, sA}));  // camera on the A side: far first
    W::renderOrder.set(c, world, 1);
    EXPECT_EQ(list(), (std::vector<u32>{sA, sB, sC, sD}));
    W::renderOrder.set(c, world, 2);
    // d exactly +0 and -0 keep the sector; above 0 drops it.
    u32 pl = cam + RwCamera::frustumPlanes;
    put_words(pl, {float_bits(1.0f), 0, 0, float_bits(10.0f), 0});  // x at the max corner: 0 for C, D
    EXPECT_EQ(list().size(), 4u);
    put_words(pl, {float_bits(-1.0f), 0, 0, 0, 0x00000000});  // -x at the max corner: -0 for A, B
    EXPECT_EQ(list().size(), 4u);
    put_words(pl, {float_bits(1.0f), 0, 0, float_bits(5.0f), 0});  // C, D at 10 - 5 > 0
    EXPECT_EQ(list(), (std::vector<u32>{sB, sA}));
    // A frustum box at or past the left value walks the right side only.
    put_words(pl, {0, 0, 0, float_bits(1.0f), 0});
    st<float>(c, cam + RwCamera::frustumBox + 12, 0.0f);  // min x = 0 = left value
    st<float>(c, cam + RwCamera::frustumBox + 0, -30.0f); // max x does not reach right either
    EXPECT_EQ(list(), (std::vector<u32>{sD, sC}));
}

TEST_F(TieTest, FrustumArrayGrowsByFiftyAndTheFiftyFirstReallocates) {
    // A chain of 50 planes with 51 sectors.
    u32 base = SCRATCH + 0x10000;
    std::vector<u32> secs;
    for (u32 i = 0; i < 51; i++) {
        secs.push_back(base + 0x100 * i);
        sector(secs.back());
    }
    for (u32 i = 0; i < 50; i++) {
        u32 p = base + 0x8000 + 0x20 * i;
        plane(p, 0, (float)i, secs[i], i == 49 ? secs[50] : base + 0x8000 + 0x20 * (i + 1), 1000, -1000);
    }
    W::rootSector.set(c, world, base + 0x8000);
    W::renderOrder.set(c, world, 1);
    u32 cam = make_camera();
    call(c, 0, _rwObjectHasFrameSetFrame, cam, make_frame(-1, 0, 0));
    call(c, 0, RpWorldAddCamera, world, cam);
    for (u32 p = 0; p < 6; p++) put_words(cam + RwCamera::frustumPlanes + 20 * p, {0, 0, 0, float_bits(1.0f), 0});
    calls.clear();
    call(c, 0, _rpCameraBuildFrustumSectors, world, cam);
    u32 ext = rpw_camera_ext(c, cam);
    EXPECT_EQ(rpCameraWorldExt::numFrustumSectors.get(c, ext), 51);
    EXPECT_EQ(rpCameraWorldExt::frustumSectorSpace.get(c, ext), 100);
    EXPECT_EQ(calls_to(TRACK_ALLOC).size(), 1u);
    EXPECT_EQ(calls_to(TRACK_REALLOC).size(), 1u);
    EXPECT_EQ(rd32(c, rpCameraWorldExt::frustumSectors.get(c, ext) + 4 * 50), secs[50]);
    // A failed growth keeps the sectors found so far.
    call(c, 0, _rpCameraBuildFrustumSectors, world, cam);
    rpCameraWorldExt::frustumSectorSpace.set(c, ext, 50);
    alloc_calls = 0;
    fail_alloc_at = 1;
    call(c, 0, _rpCameraBuildFrustumSectors, world, cam);
    EXPECT_EQ(rpCameraWorldExt::numFrustumSectors.get(c, ext), 50);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013}));
}

// Frustum walks hand each object over once per walk, and a callback may
// destroy the object it is given.
TEST_F(TieTest, FrustumWalksOncePerWalkAndSurviveDestruction) {
    u32 cam = make_camera();
    u32 ext = rpw_camera_ext(c, cam);
    u32 list = call<u32>(c, 0, TRACK_ALLOC, 16u, 0u);
    put_words(list, {sA, sB, sC, sD});
    rpCameraWorldExt::frustumSectors.set(c, ext, list);
    rpCameraWorldExt::numFrustumSectors.set(c, ext, 4);
    u32 a = atomic_at(0, -1, 5, 2);  // A, B, D
    u32 clump = call<u32>(c, 0, RpClumpCreate);
    u32 outside = atomic_at(-5, -5, 5, 1);  // A only
    u32 inside = atomic_at(5, 5, 5, 1);     // D only
    call(c, 0, RpClumpAddAtomic, clump, outside);
    call(c, 0, RpClumpAddAtomic, clump, inside);
    call(c, 0, RpClumpSetCallBack, clump, CB);
    sync_frames();
    seen.clear();
    call(c, 0, RwCameraForAllAtomicsInFrustum, cam, CB, 0u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), a), 1);
    u32 w = rpWorldObjGlobals::frustumWalkCounter.get(c, rpw_obj_globals(c));
    EXPECT_EQ(A::renderFrame.get(c, a), (u16)w);
    seen.clear();
    sphere_test = [outside](u32, u32 sphere) { return sphere == outside + A::worldBoundingSphere ? 0 : 2; };
    call(c, 0, RwCameraForAllClumpsInFrustum, cam, 0u);
    EXPECT_EQ(seen, std::vector<u32>{clump});
    // Destroying the handed atomic frees its ties, the current one among them.
    sphere_test = [](u32, u32) { return 2; };
    u32 b = atomic_at(-5, -5, -5, 1);  // A only, before `outside` there
    sync_frames();
    seen.clear();
    on_cb = [this, b](u32 o) {
        if (o == b) {
            call(c, 0, RpWorldRemoveAtomic, world, b);
            call(c, 0, RpAtomicDestroy, b);
        }
        return o;
    };
    call(c, 0, RwCameraForAllAtomicsInFrustum, cam, CB, 0u);
    EXPECT_EQ(seen.size(), 4u);  // b, a, outside, inside
    EXPECT_EQ(seen[0], b);
    // Stopping leaves no placeholder behind.
    on_cb = [](u32) { return 0u; };
    seen.clear();
    call(c, 0, RpWorldSectorForAllAtomics, sA, CB, 0u);
    EXPECT_EQ(seen.size(), 1u);
    seen.clear();
    on_cb = [](u32 o) { return o; };
    EXPECT_EQ(atomics_of(sA).size(), 2u);
    // No listed sector: no call, the counter still moves.
    rpCameraWorldExt::numFrustumSectors.set(c, ext, 0);
    seen.clear();
    call(c, 0, RwCameraForAllClumpsInFrustum, cam, 0u);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(rpWorldObjGlobals::frustumWalkCounter.get(c, rpw_obj_globals(c)), w + 3);
}

}  // namespace
