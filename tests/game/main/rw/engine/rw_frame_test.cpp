// Frame hierarchies: dirty marking, attaching and detaching, walks,
// destroying, and the module's open and close. Every step is followed by a
// check of the hierarchy invariants: each root field names the topmost
// ancestor, and the dirty-frame list holds exactly the roots whose private
// flags & 3 is not 0.
#include <algorithm>
#include <set>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using F = RwFrame;
using O = RwObject;

// Calls the guest's frame functions through call<>() and reads the results back as raw words of
// guest memory. Frames made by make() are remembered in a vector that check() walks, so a test
// that destroys a frame has to forget() it before the next check(). Most steps follow one pattern:
// _rwFrameSyncDirty empties the dirty list, one change is made, and the list, the private flags
// and the links are compared with what that change alone should leave.
class RwFrameTest : public RwEngineFixture {
protected:
    static constexpr u32 CB = 0x000F2500;
    std::vector<u32> frames;  // every frame alive in the test

    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
    }
    u32 make() {
        u32 f = call<u32>(c, 0, RwFrameCreate);
        EXPECT_NE(f, 0u);
        frames.push_back(f);
        return f;
    }
    // Needed after a destruction and before the next check(), which would otherwise read the root
    // and parent fields of a released record.
    void forget(u32 f) { frames.erase(std::remove(frames.begin(), frames.end(), f), frames.end()); }
    u8 pf(u32 f) { return O::privateFlags.get(c, f); }
    u32 add(u32 parent, u32 child) { return call<u32>(c, 0, RwFrameAddChild, parent, child); }
    // The list is a ring through the head word: an empty list has the head pointing at itself. A
    // link lies 8 bytes into its frame, so l - 8 is the frame. The cap of 100 ends the walk when a
    // damaged ring never returns to the head.
    std::vector<u32> dirty_list() {
        std::vector<u32> out;
        for (u32 l = rd32(c, RW_DIRTY_HEAD); l != RW_DIRTY_HEAD && out.size() < 100; l = rd32(c, l)) {
            // The word at +4 is the back link. At the last node the next link is the head, so the
            // head's own back link is tested too.
            EXPECT_EQ(rd32(c, rd32(c, l) + 4), l) << "broken back link";
            out.push_back(l - 8);
        }
        return out;
    }
    // Returns the chain from its front, which is where RwFrameAddChild puts a new child. The cap
    // keeps a looped chain from hanging the test.
    std::vector<u32> children(u32 f) {
        std::vector<u32> out;
        for (u32 k = F::child.get(c, f); k && out.size() < 100; k = F::next.get(c, k)) out.push_back(k);
        return out;
    }
    // Moves along x alone, with the vector held in 12 bytes of guest memory for the length of the
    // call. The frame is expected back even for a combine op that is refused.
    void translate(u32 f, float x, s32 op = rwCOMBINEPOSTCONCAT) {
        GuestFrame g(c, 12);
        st<float>(c, g.addr(), x);
        st<float>(c, g.addr(4), 0);
        st<float>(c, g.addr(8), 0);
        EXPECT_EQ(call<u32>(c, 0, RwFrameTranslate, f, g.addr(), op), f);
    }
    // The invariants over every frame alive.
    void check(const char* step) {
        SCOPED_TRACE(step);
        // Built from parent fields and flags alone, without looking at the list, so that list and
        // flags are checked against each other.
        std::set<u32> want;
        for (u32 f : frames) {
            u32 top = f;
            // Climbs parent links to find the top independently of the root field. The bound of
            // 100 turns a parent cycle into a failure instead of an endless loop.
            for (int i = 0; O::parent.get(c, top) && i < 100; i++) top = O::parent.get(c, top);
            EXPECT_EQ(F::root.get(c, f), top) << std::hex << "frame " << f;
            if (O::parent.get(c, f) == 0 && (pf(f) & 3)) want.insert(f);
            if (O::parent.get(c, f)) {
                auto ks = children(O::parent.get(c, f));
                EXPECT_NE(std::find(ks.begin(), ks.end(), f), ks.end()) << "not among its parent's children";
            }
        }
        auto l = dirty_list();
        EXPECT_EQ(std::set<u32>(l.begin(), l.end()), want);
        // The set above hides duplicates and order; comparing the sizes catches a root that was
        // linked twice.
        EXPECT_EQ(l.size(), want.size());
    }
};

TEST_F(RwFrameTest, NewFrameIsACleanRootAndATranslateMarksIt) {
    u32 f = make();
    EXPECT_EQ(F::root.get(c, f), f);
    // An empty object list is a ring as well: its head word holds its own address.
    EXPECT_EQ(rd32(c, f + F::objectList), f + F::objectList);
    EXPECT_EQ(RwMatrix::flags.get(c, f + F::modelling), 0x20003u);
    // Rows of the matrix are 16 bytes apart, so 0x24 and 0x28 are y and z of the third row, 0 and
    // 1 in an identity.
    EXPECT_EQ(ld<float>(c, f + F::ltm + 0x24), 0.0f);
    EXPECT_EQ(ld<float>(c, f + F::ltm + 0x28), 1.0f);
    EXPECT_EQ(call<s32>(c, 0, RwFrameDirty, f), 0);
    check("created");
    translate(f, 2);
    // The private flags are 0x0F here and the call answers with their low two bits, 3.
    EXPECT_EQ(call<s32>(c, 0, RwFrameDirty, f), 3);
    EXPECT_EQ(pf(f), 0x0F);
    EXPECT_EQ(dirty_list(), std::vector<u32>{f});
    EXPECT_EQ(ld<float>(c, f + F::modelling + 0x30), 2.0f);
    check("translated");
}

TEST_F(RwFrameTest, DirtyMarkingLinksEachRootOnceNewestFirst) {
    u32 r1 = make(), a = make(), r2 = make();
    add(r1, a);
    call(c, 0, _rwFrameSyncDirty);
    check("clean");
    translate(a, 1);
    // The root is already linked because of its child's move, so this second mark must not link it
    // again.
    translate(r1, 1);
    EXPECT_EQ(dirty_list(), std::vector<u32>{r1});
    // The child gets 0x0C and not the bits of 0x03, which belong to the root in the list.
    EXPECT_EQ(pf(a), 0x0C);
    translate(r2, 1);
    EXPECT_EQ(dirty_list(), (std::vector<u32>{r2, r1}));
    check("two hierarchies");
    // A bad combine op leaves the matrix alone but still marks the frame.
    call(c, 0, _rwFrameSyncDirty);
    // Keeps a copy of the modelling matrix, so the refused translate can be compared with it word
    // by word.
    for (u32 i = 0; i < 64; i += 4) wr32(c, SCRATCH + i, rd32(c, r2 + F::modelling + i));
    translate(r2, 5, 7);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    for (u32 i = 0; i < 64; i += 4) EXPECT_EQ(rd32(c, r2 + F::modelling + i), rd32(c, SCRATCH + i));
    EXPECT_EQ(pf(r2), 0x0F);
    check("bad combine");
}

TEST_F(RwFrameTest, HierarchyChanges) {
    u32 p = make(), a = make(), b = make(), cc = make();
    add(p, a);
    add(p, b);
    add(p, cc);
    EXPECT_EQ(children(p), (std::vector<u32>{cc, b, a}));
    // The count includes the frame itself: p and its three children make 4.
    EXPECT_EQ(call<s32>(c, 0, RwFrameCount, p), 4);
    check("three children");

    // A dirty root moved under a parent leaves the list; the parent's root
    // goes in instead.
    call(c, 0, _rwFrameSyncDirty);
    u32 r = make(), r1 = make();
    // Adding a child is enough to mark r; no translate is needed to get it into the list.
    add(r, r1);
    EXPECT_EQ(dirty_list(), std::vector<u32>{r});
    add(b, r);
    EXPECT_EQ(pf(r) & 3, 0);
    // The new root has to reach the whole moved subtree, so r1, one level below r, names p as
    // well.
    EXPECT_EQ(F::root.get(c, r1), p);
    EXPECT_EQ(dirty_list(), std::vector<u32>{p});
    check("dirty root moved");

    // Removing b takes its subtree of three along; the old root is not marked.
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(call<u32>(c, 0, RwFrameRemoveChild, b), b);
    // b, r and r1 all change from p to b, as b is now the top of their hierarchy.
    for (u32 f : {b, r, r1}) EXPECT_EQ(F::root.get(c, f), b);
    EXPECT_EQ(dirty_list(), std::vector<u32>{b});
    EXPECT_EQ(pf(p) & 3, 0);
    EXPECT_EQ(children(p), (std::vector<u32>{cc, a}));
    check("subtree removed");
    // The last child of the chain: its predecessor ends the chain.
    call(c, 0, RwFrameRemoveChild, a);
    EXPECT_EQ(children(p), std::vector<u32>{cc});
    EXPECT_EQ(F::next.get(c, cc), 0u);
    check("last removed");

    // Without update: no list change, no flag change.
    call(c, 0, _rwFrameSyncDirty);
    u32 n = make();
    call(c, 0, RwFrameAddChildNoUpdate, cc, n);
    EXPECT_EQ(pf(n), 0);
    EXPECT_TRUE(dirty_list().empty());
    // The root field is still kept right without the update: n hangs under cc, whose top is p.
    EXPECT_EQ(F::root.get(c, n), p);
    check("no update");
}

TEST_F(RwFrameTest, SetIdentityKeepsOtherFlagBits) {
    u32 f = make();
    translate(f, 3);
    RwMatrix::flags.set(c, f + F::modelling, 0x40000);
    wr32(c, f + F::modelling + 28, 0xABCD);  // a spare word
    call(c, 0, RwFrameSetIdentity, f);
    // The identity bits are added to what was there: 0x40000 | 0x20003 = 0x60003.
    EXPECT_EQ(RwMatrix::flags.get(c, f + F::modelling), 0x60003u);
    EXPECT_EQ(ld<float>(c, f + F::modelling + 0x30), 0.0f);
    EXPECT_EQ(ld<float>(c, f + F::modelling + 0x14), 1.0f);
    // Offset 28 is the fourth word of the second row, which holds no matrix element and has to
    // survive the call.
    EXPECT_EQ(rd32(c, f + F::modelling + 28), 0xABCDu);
}

TEST_F(RwFrameTest, WalksReadTheNextLinkBeforeTheCallback) {
    u32 p = make(), a = make(), b = make(), cc = make();
    add(p, a);
    add(p, b);
    add(p, cc);
    std::vector<u32> seen;
    fake(CB, [&](EeCtx* c) {
        u32 k = arg(c, 0);
        seen.push_back(k);
        EXPECT_EQ(arg(c, 1), 0x99u);
        // Destroys the very child being visited. A walk that fetched the next link after the
        // callback would read it from a released record.
        call(c, 0, RwFrameDestroy, k);
        forget(k);
        // A nonzero answer lets the walk go on to the next child.
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, RwFrameForAllChildren, p, CB, 0x99u), p);
    EXPECT_EQ(seen, (std::vector<u32>{cc, b, a}));
    EXPECT_EQ(F::child.get(c, p), 0u);
    check("destroyed by the walk");

    u32 x = make(), y = make();
    add(p, x);
    add(p, y);
    int n = 0;
    fake(CB, [&](EeCtx* c) { ret(c, ++n == 2 ? 0 : 1); });
    call(c, 0, RwFrameForAllChildren, p, CB, 0u);
    EXPECT_EQ(n, 2);

    // Objects: object = link - 8, newest first.
    u32 o1 = SCRATCH + 0x100, o2 = SCRATCH + 0x140;
    call(c, 0, _rwObjectHasFrameSetFrame, o1, x);
    call(c, 0, _rwObjectHasFrameSetFrame, o2, x);
    std::vector<u32> objs;
    fake(CB, [&](EeCtx* c) {
        objs.push_back(arg(c, 0));
        ret(c, 1);
    });
    call(c, 0, RwFrameForAllObjects, x, CB, 0u);
    EXPECT_EQ(objs, (std::vector<u32>{o2, o1}));
}

TEST_F(RwFrameTest, DestroyingFrames) {
    // A dirty root leaves the list.
    u32 r = make();
    translate(r, 1);
    call(c, 0, RwFrameDestroy, r);
    forget(r);
    EXPECT_TRUE(dirty_list().empty());
    // A child of a clean hierarchy: linked by the removal, then unlinked.
    u32 p = make(), k = make();
    add(p, k);
    call(c, 0, _rwFrameSyncDirty);
    EXPECT_EQ(call<u32>(c, 0, RwFrameDestroy, k), 1u);
    forget(k);
    // Removal makes k a root and marks it, so its link must come off again before the record is
    // released, or the list would run through freed memory.
    EXPECT_TRUE(dirty_list().empty());
    EXPECT_EQ(F::child.get(c, p), 0u);
    check("child destroyed");

    // The orphans of a destroyed frame become the roots of their own subtrees.
    u32 m = make(), o1 = make(), o2 = make(), g = make();
    add(p, m);
    add(m, o1);
    add(m, o2);
    add(o1, g);
    call(c, 0, _rwFrameSyncDirty);
    call(c, 0, RwFrameDestroy, m);
    forget(m);
    EXPECT_EQ(O::parent.get(c, o1), 0u);
    EXPECT_EQ(O::parent.get(c, o2), 0u);
    EXPECT_EQ(F::root.get(c, o1), o1);
    EXPECT_EQ(F::root.get(c, o2), o2);
    // g keeps its parent o1 but its top changes from p to o1, so the new root is passed down below
    // the orphans too.
    EXPECT_EQ(F::root.get(c, g), o1);
    check("orphans");
    for (u32 f : {o1, o2}) {
        call(c, 0, RwFrameDestroyHierarchy, f);
        forget(f);
    }
    // g went together with o1, its root, in the loop above.
    forget(g);

    // A whole hierarchy goes deepest first.
    EXPECT_EQ(call<u32>(c, 0, RwFrameDestroyHierarchy, 0u), 1u);
    u32 a = make(), a1 = make(), a2 = make(), a11 = make();
    add(p, a);
    add(a, a1);
    add(a, a2);
    add(a1, a11);
    translate(a11, 1);
    // Drops the earlier calls, so that the releases gathered below belong to this one destruction.
    calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RwFrameDestroyHierarchy, p), 1u);
    std::vector<u32> released;
    for (auto& k2 : calls_to(SLOT_FREE)) released.push_back((u32)k2.a[1]);
    // Children are taken front first and before their parent: a holds a2 then a1, so a2 goes, then
    // a11 ahead of a1, then a and p.
    EXPECT_EQ(released, (std::vector<u32>{a2, a11, a1, a, p}));
    EXPECT_TRUE(dirty_list().empty());
    // The vector of frames still names p and its descendants here, so check() must not be run
    // after this point.
    EXPECT_TRUE(live_entries.empty());
}

TEST_F(RwFrameTest, InitInCallerMemoryAndDeInit) {
    u32 f = SCRATCH + 0x400;  // 16-byte aligned
    EXPECT_EQ(call<u32>(c, 0, RwFrameInit, f), 1u);
    // This frame is not in the vector that check() walks, so the list is examined directly in this
    // test.
    EXPECT_EQ(pf(f), rwFRAMEPRIVATESTATIC);
    translate(f, 1);
    EXPECT_EQ(call<u32>(c, 0, RwFrameDeInit, f), 1u);
    EXPECT_TRUE(dirty_list().empty());
    // The memory belongs to the caller: de-initialising takes the frame off the dirty list but
    // releases no slot.
    EXPECT_TRUE(calls_to(SLOT_FREE).empty());
}

TEST_F(RwFrameTest, ModuleOpenAndClose) {
    u32 block = RW_ENGINE + OFF_FRAME;
    s32 count = RwCoreModuleRec::numInstances.get(c, rwFrameModule);
    call(c, 0, _rwFrameClose, RW_ENGINE);
    EXPECT_EQ(RwFrameModule::freeList.get(c, block), 0u);
    call(c, 0, _rwFrameClose, RW_ENGINE);  // no list: only the count
    // Both closes lowered the count, the second one although there was no list left to destroy.
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwFrameModule), count - 2);
    // A free list that cannot be had.
    rwFreeListPreallocSwitch.set(c, 1);
    alloc_budget = 0;
    // A marker that a successful open would overwrite with the head's own address; finding it
    // unchanged shows that the failed open stopped before setting up the dirty list.
    wr32(c, RW_DIRTY_HEAD, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, _rwFrameOpen, RW_ENGINE, OFF_FRAME, 4), 0u);
    EXPECT_EQ(RwFrameModule::freeList.get(c, block), 0u);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), 0x1234u);
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwFrameModule), count - 2);
    alloc_budget = -1;
    EXPECT_EQ(call<u32>(c, 0, _rwFrameOpen, RW_ENGINE, OFF_FRAME, 4), RW_ENGINE);
    EXPECT_EQ(rd32(c, RW_DIRTY_HEAD), RW_DIRTY_HEAD);
    EXPECT_EQ(RwFreeList::entrySize.get(c, RwFrameModule::freeList.get(c, block)), 176);  // 164 rounded to 16
}

}  // namespace
