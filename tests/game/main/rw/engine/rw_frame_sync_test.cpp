// Frame synchronisation and cloning: LTMs against the matrix product of
// their parts, which objects are told and in what order, partial
// dirtiness, the LTM-only pass, object attachment, clone order, clone
// links and a clone that runs out of records.
#include <algorithm>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using F = RwFrame;
using O = RwObject;

class RwFrameSyncTest : public RwEngineFixture {
protected:
    static constexpr u32 SYNC = 0x000F2600;
    static constexpr u32 OBJS = SCRATCH + 0x1000;  // objects, 0x20 apart
    std::vector<u32> synced;
    std::vector<u32> objects_of;  // frame of object i

    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
        fake(SYNC, [this](EeCtx* c) { synced.push_back(arg(c, 0)); });
    }
    u32 make() { return call<u32>(c, 0, RwFrameCreate); }
    void add(u32 p, u32 k) { call(c, 0, RwFrameAddChild, p, k); }
    u8 pf(u32 f) { return O::privateFlags.get(c, f); }
    // A recorder object on the frame.
    u32 attach(u32 frame) {
        u32 o = OBJS + 0x20 * (u32)objects_of.size();
        objects_of.push_back(frame);
        RwObjectHasFrame::sync.set(c, o, SYNC);
        call(c, 0, _rwObjectHasFrameSetFrame, o, frame);
        return o;
    }
    void move(u32 f, float x, float y, float z) {
        GuestFrame g(c, 12);
        st<float>(c, g.addr(), x);
        st<float>(c, g.addr(4), y);
        st<float>(c, g.addr(8), z);
        call(c, 0, RwFrameTranslate, f, g.addr(), rwCOMBINEPOSTCONCAT);
    }
    void turn(u32 f, float deg) {
        GuestFrame g(c, 12);
        st<float>(c, g.addr(), 0.3f);
        st<float>(c, g.addr(4), 1.0f);
        st<float>(c, g.addr(8), -0.2f);
        call(c, 0, RwFrameRotate, f, g.addr(), deg, rwCOMBINEPOSTCONCAT);
    }
    std::vector<u32> m64(u32 a) {
        std::vector<u32> v;
        for (u32 i = 0; i < 64; i += 4) v.push_back(rd32(c, a + i));
        return v;
    }
    // What the LTM must be: the product of the modelling matrix and the
    // parent's LTM, or a copy for a root.
    std::vector<u32> expected_ltm(u32 f) {
        u32 p = O::parent.get(c, f);
        if (p == 0) return m64(f + F::modelling);
        u32 tmp = SCRATCH + 0x3000;
        call(c, 0, RwMatrixMultiply, tmp, f + F::modelling, p + F::ltm);
        return m64(tmp);
    }
    void poison_ltm(u32 f) {
        for (u32 i = 0; i < 64; i += 4) wr32(c, f + F::ltm + i, 0x7F000000u + i);
    }
};

TEST_F(RwFrameSyncTest, EmptyListCallsNothing) {
    EXPECT_EQ(call<u32>(c, 0, _rwFrameSyncDirty), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RwFrameSyncTest, ThreeLevelsRebuildEachLtmFromItsParts) {
    u32 r = make(), k = make(), g = make();
    add(r, k);
    add(k, g);
    u32 orr = attach(r), ok = attach(k), og = attach(g);
    turn(r, 30);
    move(r, 1, 2, 3);
    turn(k, -45);
    move(k, 0, 5, 0);
    move(g, 0.5f, 0, -1);
    call(c, 0, _rwFrameSyncDirty);
    synced.clear();
    move(r, 0.25f, 0, 0);  // only the root: its LTM passes down
    poison_ltm(k);
    poison_ltm(g);
    EXPECT_EQ(call<u32>(c, 0, _rwFrameSyncDirty), 1u);
    for (u32 f : {r, k, g}) {
        EXPECT_EQ(m64(f + F::ltm), expected_ltm(f)) << std::hex << f;
        EXPECT_EQ(pf(f) & 0x0F, 0);
    }
    EXPECT_EQ(synced, (std::vector<u32>{orr, ok, og}));
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), RW_DIRTY_HEAD);
}

TEST_F(RwFrameSyncTest, OnlyDirtyFramesAndTheirDescendantsRebuild) {
    // r with children a, b (b first); a has a1, b has b1.
    u32 r = make(), a = make(), b = make(), a1 = make(), b1 = make();
    add(r, a);
    add(r, b);
    add(a, a1);
    add(b, b1);
    for (u32 f : {r, a, b, a1, b1}) attach(f);
    call(c, 0, _rwFrameSyncDirty);
    // A grandchild alone.
    for (u32 f : {r, a, b, a1, b1}) poison_ltm(f);
    move(a1, 1, 1, 1);
    EXPECT_EQ(pf(r), 0x03);
    EXPECT_EQ(pf(a1), 0x0C);
    synced.clear();
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(ld<u32>(c, r + F::ltm), 0x7F000000u);
    EXPECT_EQ(ld<u32>(c, a + F::ltm), 0x7F000000u);
    EXPECT_EQ(ld<u32>(c, b1 + F::ltm), 0x7F000000u);
    EXPECT_EQ(m64(a1 + F::ltm), expected_ltm(a1));
    EXPECT_EQ(synced.size(), 5u);  // every object of the dirty hierarchy

    // Two siblings, only the second in the list dirty (a): b's subtree keeps its LTMs.
    for (u32 f : {r, a, b, a1, b1}) poison_ltm(f);
    for (u32 f : {r}) {
        for (u32 i = 0; i < 64; i += 4) wr32(c, f + F::ltm + i, rd32(c, f + F::modelling + i));
    }
    move(a, 2, 0, 0);
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(ld<u32>(c, b + F::ltm), 0x7F000000u);
    EXPECT_EQ(ld<u32>(c, b1 + F::ltm), 0x7F000000u);
    EXPECT_EQ(m64(a + F::ltm), expected_ltm(a));
    EXPECT_EQ(m64(a1 + F::ltm), expected_ltm(a1));
}

TEST_F(RwFrameSyncTest, AttachingAnObjectMarksOnlyItsFrame) {
    u32 r = make(), k = make(), g = make();
    add(r, k);
    add(k, g);
    call(c, 0, _rwFrameSyncDirty);
    attach(k);
    EXPECT_EQ(pf(r), 0x03);
    EXPECT_EQ(pf(k), 0x0C);
    EXPECT_EQ(pf(g), 0x00);
    // The root's LTM, changed by hand, is not rebuilt; the two below it are.
    st<float>(c, r + F::ltm + 0x30, 9.0f);
    poison_ltm(k);
    poison_ltm(g);
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(ld<float>(c, r + F::ltm + 0x30), 9.0f);
    EXPECT_EQ(m64(k + F::ltm), expected_ltm(k));
    EXPECT_EQ(m64(g + F::ltm), expected_ltm(g));
    EXPECT_EQ(ld<float>(c, g + F::ltm + 0x30), 9.0f);

    // Moving an object from k to another hierarchy marks only that one;
    // detaching marks nothing.
    u32 other = make();
    call(c, 0, _rwFrameSyncDirty);
    u32 o = OBJS;  // the object attached above
    call(c, 0, _rwObjectHasFrameSetFrame, o, other);
    EXPECT_EQ(pf(r), 0x00);
    EXPECT_EQ(pf(other), 0x0F);
    EXPECT_EQ(rd32(c, k + F::objectList), k + F::objectList);
    call(c, 0, _rwFrameSyncDirty);
    call(c, 0, _rwObjectHasFrameSetFrame, o, 0u);
    EXPECT_EQ(O::parent.get(c, o), 0u);
    EXPECT_EQ(rd32(c, other + F::objectList), other + F::objectList);
    EXPECT_EQ(pf(other), 0x00);
    // Release before destruction unlinks and keeps the parent word.
    call(c, 0, _rwObjectHasFrameSetFrame, o, g);
    call(c, 0, _rwObjectHasFrameReleaseFrame, o);
    EXPECT_EQ(O::parent.get(c, o), g);
    EXPECT_EQ(rd32(c, g + F::objectList), g + F::objectList);
}

TEST_F(RwFrameSyncTest, GetLtmRebuildsLtmsAndLeavesTheObjectsToTheNextPass) {
    u32 r = make(), k = make();
    add(r, k);
    u32 ok = attach(k);
    call(c, 0, _rwFrameSyncDirty);
    move(r, 3, 0, 0);
    synced.clear();
    EXPECT_EQ(call<u32>(c, 0, RwFrameGetLTM, k), k + F::ltm);
    EXPECT_EQ(m64(k + F::ltm), expected_ltm(k));
    EXPECT_EQ(ld<float>(c, k + F::ltm + 0x30), 3.0f);
    EXPECT_EQ(pf(r) & 0x0F, 0x0A);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), r + 8);
    EXPECT_TRUE(synced.empty());
    calls.clear();
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(synced, std::vector<u32>{ok});
    EXPECT_TRUE(calls_to(addr_of::RwMatrixMultiply).empty());
    EXPECT_EQ(pf(r) & 0x0F, 0);
    EXPECT_EQ(pf(k) & 0x0F, 0);
}

// A caller runs RwFrameGetLTM in place (rw_frame_get_ltm_in): from the same
// start it leaves the LTMs, flags and registers the call leaves, with the
// hierarchy clean and with its root asking for the LTMs (whose rebuild
// calls out, so that ra is set again after it).
TEST_F(RwFrameSyncTest, GetLtmInPlaceLeavesWhatTheCallLeaves) {
    constexpr u32 FROM = 0x00123450;
    u32 r = make(), k = make();
    add(r, k);
    call(c, 0, _rwFrameSyncDirty);
    for (bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        struct Seen {
            u32 ltm;
            std::vector<u32> ltms;
            u8 flags[2];
            u64 regs[32];
        };
        auto run = [&](bool in_place) {
            call(c, 0, _rwFrameSyncDirty);
            poison_ltm(k);
            for (u32 i = 0; i < 12; i += 4) st<float>(c, r + F::modelling + 48 + i, 0.0f);
            if (dirty) move(r, 3, 0, 0);
            for (int i = 1; i < 32; i++)
                if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i;
            Seen s{in_place ? rw_frame_get_ltm_in(c, FROM, k) : call<u32>(c, FROM, RwFrameGetLTM, k), m64(k + F::ltm),
                   {pf(r), pf(k)}, {}};
            for (int i = 0; i < 32; i++) s.regs[i] = c->r[i].d[0];
            return s;
        };
        const Seen called = run(false), in_place = run(true);
        EXPECT_EQ(in_place.ltm, k + F::ltm);
        EXPECT_EQ(in_place.ltm, called.ltm);
        EXPECT_EQ(in_place.ltms, called.ltms);
        EXPECT_EQ(in_place.ltms == expected_ltm(k), dirty);  // a clean root leaves the LTM as it lay
        EXPECT_EQ(in_place.flags[0], called.flags[0]);
        EXPECT_EQ(in_place.flags[1], called.flags[1]);
        for (int i = 0; i < 32; i++) EXPECT_EQ(in_place.regs[i], called.regs[i]) << "register " << i;
    }
}

TEST_F(RwFrameSyncTest, ClonesReverseTheChildrenAndLinkThroughTheRootFields) {
    u32 r = make(), a = make(), b = make(), a1 = make(), a2 = make();
    add(r, b);
    add(r, a);  // a first
    add(a, a2);
    add(a, a1);  // a1 first
    move(a1, 7, 0, 0);
    call(c, 0, _rwFrameSyncDirty);
    O::privateFlags.set(c, b, 0x20);

    u32 cl = call<u32>(c, 0, _rwFrameCloneAndLinkClones, r);
    ASSERT_NE(cl, 0u);
    u32 ca = F::root.get(c, a), cb = F::root.get(c, b), ca1 = F::root.get(c, a1), ca2 = F::root.get(c, a2);
    EXPECT_EQ(F::root.get(c, r), cl);
    EXPECT_EQ(F::child.get(c, cl), cb);
    EXPECT_EQ(F::next.get(c, cb), ca);
    EXPECT_EQ(F::child.get(c, ca), ca2);
    EXPECT_EQ(F::next.get(c, ca2), ca1);
    for (u32 k : {ca, cb, ca1, ca2}) EXPECT_EQ(F::root.get(c, k), cl);
    EXPECT_EQ(O::parent.get(c, cl), 0u);
    EXPECT_EQ(pf(cb), 0x20);
    EXPECT_EQ(pf(cl), 0x0F);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), cl + 8);
    EXPECT_EQ(m64(ca1 + F::modelling), m64(a1 + F::modelling));
    EXPECT_EQ(call<u32>(c, 0, _rwFramePurgeClone, r), r);
    for (u32 k : {r, a, b, a1, a2}) EXPECT_EQ(F::root.get(c, k), r);

    // A clone of the clone has the source's order again.
    u32 cc = call<u32>(c, 0, RwFrameCloneHierarchy, cl);
    ASSERT_NE(cc, 0u);
    u32 first = F::child.get(c, cc);
    EXPECT_EQ(m64(F::child.get(c, first) + F::modelling), m64(a1 + F::modelling));
    for (u32 k : {cl, cb, ca, ca1, ca2}) EXPECT_EQ(F::root.get(c, k), cl);
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(ld<float>(c, F::child.get(c, first) + F::ltm + 0x30), 7.0f);

    // A frame with a parent: the clone is a root, the source gets the parent's root back.
    u32 ac = call<u32>(c, 0, RwFrameCloneHierarchy, a);
    ASSERT_NE(ac, 0u);
    EXPECT_EQ(O::parent.get(c, ac), 0u);
    EXPECT_EQ(F::root.get(c, ac), ac);
    for (u32 k : {a, a1, a2}) EXPECT_EQ(F::root.get(c, k), r);
}

TEST_F(RwFrameSyncTest, CloneFailingAtItsThirdAllocationLeaksNothing) {
    u32 r = make(), a = make(), b = make(), a1 = make();
    add(r, a);
    add(r, b);
    add(a, a1);
    call(c, 0, _rwFrameSyncDirty);
    std::vector<u32> before = live_entries;
    for (GuestFn clone : {RwFrameCloneHierarchy, _rwFrameCloneAndLinkClones}) {
        slot_budget = 2;
        EXPECT_EQ(call<u32>(c, 0, clone, r), 0u);
        EXPECT_EQ(live_entries, before);
        for (u32 k : {r, a, b, a1}) EXPECT_EQ(F::root.get(c, k), r);
        EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), RW_DIRTY_HEAD);
    }
    slot_budget = -1;
}

}  // namespace
