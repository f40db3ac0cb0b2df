// Emitter and particle classes.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;

// Covers the emitter and particle class functions side by side. They share one record layout, so K
// reads both, but they keep separate lists and callback sets of different sizes.
class ClassTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
    }
};

// Each twin pair on its own list word.
struct TwinCase {
    const char* name;
    // Guest addresses of the functions under test, so one test body can run against either twin.
    u32 create, destroy, set_cb, get_cb, get;
    Global<u32> list;
    u32 set_bytes;
};
// The last column is the byte size of one callback set, 44 for emitters and 28 for particles,
// which sets how much a copy must cover.
const TwinCase TWINS[] = {
    {"emitter", addr_of::RpPrtStdEClassCreate, addr_of::RpPrtStdEClassDestroy, addr_of::RpPrtStdEClassSetCallBack,
     addr_of::RpPrtStdEClassGetCallBack, addr_of::RpPrtStdEClassGet, G::eClassList, 44},
    {"particle", addr_of::RpPrtStdPClassCreate, addr_of::RpPrtStdPClassDestroy, addr_of::RpPrtStdPClassSetCallBack,
     addr_of::RpPrtStdPClassGetCallBack, addr_of::RpPrtStdPClassGet, G::pClassList, 28},
};

TEST_F(ClassTest, CreateGetAndDestroyOrderForBothTwins) {
    for (auto& w : TWINS) {
        SCOPED_TRACE(w.name);
        u32 a = call<u32>(c, 0, w.create);
        ASSERT_NE(a, 0u);
        EXPECT_EQ(cls_refs(a), 1);
        EXPECT_EQ(K::id.get(c, a), (s32)a);
        EXPECT_EQ(K::next.get(c, a), a);
        EXPECT_EQ(w.list.get(c), a);
        u32 b = call<u32>(c, 0, w.create), k3 = call<u32>(c, 0, w.create);
        // With one id on all three classes, the lookup shows its search order: the newest match
        // wins, and destroying it uncovers the next older one.
        for (u32 k : {a, b, k3}) K::id.set(c, k, 77);
        EXPECT_EQ(call<u32>(c, 0, w.get, 77), k3);
        EXPECT_EQ(call<s32>(c, 0, w.destroy, k3), 1);
        EXPECT_EQ(w.list.get(c), b);
        EXPECT_EQ(call<u32>(c, 0, w.get, 77), b);
        call(c, 0, w.destroy, b);
        EXPECT_EQ(call<u32>(c, 0, w.get, 77), a);
        EXPECT_EQ(call<u32>(c, 0, w.get, 78), 0u);
        call(c, 0, w.destroy, a);
        EXPECT_EQ(w.list.get(c), 0u);
        EXPECT_EQ(call<u32>(c, 0, w.get, 77), 0u);
        // Destroying null counts as success.
        EXPECT_EQ(call<s32>(c, 0, w.destroy, 0u), 1);
    }
}

TEST_F(ClassTest, SetCallBackCopiesAndReplaces) {
    for (auto& w : TWINS) {
        SCOPED_TRACE(w.name);
        u32 k = call<u32>(c, 0, w.create);
        u32 src = ARRAYS + 0x800;
        // Rising words make a short copy visible. For two emitter sets the last word lies at 2 *
        // 44 - 4 = 84 and must hold 0x1054.
        for (u32 i = 0; i < 2 * w.set_bytes; i += 4) st<u32>(c, src + i, 0x1000 + i);
        EXPECT_EQ(call<u32>(c, 0, w.set_cb, k, 2, src), k);
        u32 copy = K::callBackSets.get(c, k);
        EXPECT_NE(copy, src);
        EXPECT_EQ(K::numCallBackSets.get(c, k), 2);
        // Changing the source after the call must not reach the class, which owns its copy.
        st<u32>(c, src, 0xDEAD);
        EXPECT_EQ(ld<u32>(c, copy), 0x1000u);
        EXPECT_EQ(ld<u32>(c, copy + 2 * w.set_bytes - 4), 0x1000u + 2 * w.set_bytes - 4);
        GuestFrame f(c, 8);
        EXPECT_EQ(call<u32>(c, 0, w.get_cb, k, f.addr(0), f.addr(4)), k);
        EXPECT_EQ(ld<s32>(c, f.addr(0)), 2);
        EXPECT_EQ(ld<u32>(c, f.addr(4)), copy);
        // A refused copy keeps the old sets.
        alloc_budget = 0;
        EXPECT_EQ(call<u32>(c, 0, w.set_cb, k, 1, src), 0u);
        EXPECT_EQ(K::callBackSets.get(c, k), copy);
        alloc_budget = -1;
        EXPECT_EQ(call<u32>(c, 0, w.set_cb, k, 1, src), k);
        EXPECT_NE(K::callBackSets.get(c, k), 0u);
        EXPECT_EQ(K::numCallBackSets.get(c, k), 1);
    }
}

TEST_F(ClassTest, SetPropTabSumsRoundedSizesAndCountsReferences) {
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate);
    u32 t = table({0, 1}, {48, 172});
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k, t);
    // The sum uses rounded sizes, so 172 counts as 176 and the total is 48 + 176 = 224.
    EXPECT_EQ(K::dataSize.get(c, k), 224);
    // One reference belongs to the table's creator and one to the class.
    EXPECT_EQ(tab_refs(t), 2);
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k, t);  // the held table: unchanged
    EXPECT_EQ(tab_refs(t), 2);
    u32 t2 = table({0}, {48});
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k, t2);
    EXPECT_EQ(tab_refs(t), 1);
    EXPECT_EQ(K::dataSize.get(c, k), 48);
    // Setting no table gives back the held reference and brings the data size to 0.
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k, 0u);
    EXPECT_EQ(K::dataSize.get(c, k), 0);
    EXPECT_EQ(tab_refs(t2), 1);
    GuestFrame f(c, 8);
    call(c, 0, RpPrtStdEClassGetPropTab, k, f.addr(0));
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0u);
}

TEST_F(ClassTest, LastDestroyReleasesSetsAndTable) {
    u32 k = pclass({0}, {16}, {pset({})});
    u32 t = K::propTab.get(c, k);
    // With two references the first destroy just lowers the count: the class stays listed and
    // keeps its table. The second one removes both.
    K::refCount.set(c, k, 2);
    call(c, 0, addr_of::RpPrtStdPClassDestroy, k);
    EXPECT_EQ(G::pClassList.get(c), k);
    EXPECT_EQ(cls_refs(k), 1);
    EXPECT_EQ(tab_refs(t), 1);
    call(c, 0, addr_of::RpPrtStdPClassDestroy, k);
    EXPECT_EQ(G::pClassList.get(c), 0u);
    EXPECT_EQ(G::propTabList.get(c), 0u);  // the table's last reference went with it
}

TEST_F(ClassTest, GetByPropTab) {
    u32 a = eclass({0}, {48}), b = eclass({0, 1}, {48, 172});
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassGetByPropTab, K::propTab.get(c, a)), a);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassGetByPropTab, K::propTab.get(c, b)), b);
    // The same table is unknown on the particle side, since each lookup walks its own class list.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdPClassGetByPropTab, K::propTab.get(c, b)), 0u);
}

TEST_F(ClassTest, InPlaceFormsAndDefaults) {
    u32 r = SCRATCH + 0x100, t = table({0}, {16});
    // The in-place constructor initialises memory that the caller owns and leaves the class list
    // alone.
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEClassCtor, r), r);
    EXPECT_EQ(K::next.get(c, r), r);
    EXPECT_EQ(K::id.get(c, r), (s32)r);
    EXPECT_EQ(cls_refs(r), 1);
    EXPECT_EQ(G::eClassList.get(c), 0u);  // not listed
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, r, t);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEClassDtor, r), r);
    EXPECT_EQ(K::next.get(c, r), 0u);
    // The table pointer survives although its reference has been given back, so a record torn down
    // this way must not be used to reach the table.
    EXPECT_EQ(K::propTab.get(c, r), t);   // only the link is cleared
    EXPECT_EQ(tab_refs(t), 1);
    u32 p = SCRATCH + 0x200;
    call(c, 0, _rpPrtStdPClassCtor, p);
    call(c, 0, addr_of::RpPrtStdPClassSetPropTab, p, t);
    call(c, 0, _rpPrtStdPClassDtor, p);
    EXPECT_EQ(K::propTab.get(c, p), 0u);  // the whole record is cleared
    EXPECT_EQ(cls_refs(p), 0);
    // Adding to an empty list makes a ring of one. Adding p to that returns p as the new head,
    // with each record pointing at the other.
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEClassAdd, 0u, r), r);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdPClassAdd, r, p), p);
    EXPECT_EQ(K::next.get(c, r), p);
    EXPECT_EQ(K::next.get(c, p), r);
    // The default callbacks return their second argument, which is nonzero for a real object and
    // so reads as success.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterDefaultCB, 1u, 2u, 3u), 2u);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdParticleDefaultCB, 1u, 2u, 3u), 2u);
}
