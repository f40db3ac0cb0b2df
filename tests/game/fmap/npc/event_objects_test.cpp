// Event objects: preloading by the rule of the id's kind, creating an NPC
// record or a slot load (or queueing while no area is there), and deleting
// NPC records and model records.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_area_fixture.h"

using A = FMAP_AreaDir;
using R_ = FMAP_NpcRec;
using W = FMAP_SakiyomiWork;

class EventObjectsTest : public NpcAreaFixture {
protected:
    // The rule table of one operation: label per kind 0..12, and after the
    // table a word that no kind may reach.
    void rules(const Off& table, std::initializer_list<std::pair<s32, const Off*>> by_kind, const Off& none) {
        for (u32 k = 0; k < 13; k++) wr32(c, at(table) + 4 * k, at(none));
        for (auto [k, label] : by_kind) wr32(c, at(table) + 4 * (u32)k, at(*label));
        wr32(c, at(table) + 52, 0xDEAD0000);
    }
};

// The prefetch's request list after each preload: the file ids and their
// mode bytes.
TEST_F(EventObjectsTest, EachPreloadRuleRequestsItsFilesWithTheCallersMode) {
    rules(N.FMAP_PreloadObjTbl,
          {{0, &N.FMAP_PreloadObj_58}, {4, &N.FMAP_PreloadObj_58}, {1, &N.FMAP_PreloadObj_74},
           {10, &N.FMAP_PreloadObj_88}, {2, &N.FMAP_PreloadObj_a4}, {3, &N.FMAP_PreloadObj_c4},
           {8, &N.FMAP_PreloadObj_14c}, {7, &N.FMAP_PreloadObj_1b8}},
          N.FMAP_PreloadObj_1d8);
    u32 prefetch = alloc(16), pw = alloc(W::SIZE);
    st<u32>(c, global(R.FMAP_sakiyomiTaskPtr_hi), prefetch);
    st<u32>(c, prefetch + 4, pw);
    u32 objslots = global(R.FMAP_objSlotTbl_hi);
    for (u32 s = 0; s < 64; s++) FMAP_ObjSlot::file.set(c, objslots + 14 * s, 0xFFFF);
    st<s16>(c, at(N.FMAP_npcModelFileTbl) + 2 * 4, 1005);     // id 5
    st<s16>(c, at(N.FMAP_npcModelFileTbl) + 2 * 399, 1400);   // id 400
    st<s16>(c, at(N.FMAP_shipModelFileTbl) + 2 * 1, 1741);    // id 741
    put_words(at(N.FMAP_npcModelPairTbl), {2100u | 3u << 16, 0xFFFFu});
    for (s16 i = 0; i < 4; i++) st<s16>(c, at(N.FMAP_npcModelIdxFileTbl) + 2 * (u32)i, (s16)(2000 + i));
    put_words(at(N.FMAP_cockpitModelFileTbl), {3000u | 0xFFFFu << 16, 3001u | 3002u << 16});
    st<s16>(c, global(R.FMAP_motionFileTbl_hi) + 2 * 7, 5507);  // id 5007
    fake(fn(N.FMAP_getCokpitID), [](EeCtx* c) { ret(c, arg<s16>(c, 0) - 1147); });

    struct Case {
        s16 id;
        s8 mode;
        std::vector<s16> files;
    };
    const Case cases[] = {
        {5, 2, {1005}},         {400, 1, {1400}},         {741, 3, {1741}},         {800, 0, {25468}},
        {2900, 2, {20179}},     {2100, -3, {2003}},       {2154, 2, {2000}},        {2155, 2, {2001}},
        {1147, 1, {3000}},      {1148, 3, {3001, 3002}},  {5007, 2, {5507}},        {1300, 2, {}},
        {1250, 2, {}},          {0, 2, {}},
    };
    for (const Case& k : cases) {
        for (u32 i = 0; i < 20; i++) W::file.set(c, pw, i, -1);
        run(N.FMAP_PreloadObj, {(u32)(s32)k.id, (u32)(s32)k.mode});
        run(N.FMAP_PreloadObj, {(u32)(s32)k.id, (u32)(s32)k.mode});  // a second preload adds nothing
        std::vector<s16> got;
        for (u32 i = 0; i < 20 && W::file.get(c, pw, i) != -1; i++) {
            got.push_back(W::file.get(c, pw, i));
            EXPECT_EQ(W::kind.get(c, pw, i), k.mode) << k.id;
        }
        EXPECT_EQ(got, k.files) << k.id;
    }
    // A jump to a rule's label runs that rule on the id and mode in a0 and
    // a1, whatever rule the table gives the id's kind.
    for (u32 i = 0; i < 20; i++) W::file.set(c, pw, i, -1);
    run(N.FMAP_PreloadObj_74, {5u, 1u});
    run(N.FMAP_PreloadObj_1d8, {5u, 1u});
    EXPECT_EQ(W::file.get(c, pw, 0), 25468);
    EXPECT_EQ(W::kind.get(c, pw, 0), 1);
    EXPECT_EQ(W::file.get(c, pw, 1), -1);
}

class CreateObjTest : public EventObjectsTest {
protected:
    void SetUp() override {
        EventObjectsTest::SetUp();
        rules(N.FMAP_CreateObjExecTbl,
              {{0, &N.FMAP_CreateObjExec_50}, {1, &N.FMAP_CreateObjExec_50}, {4, &N.FMAP_CreateObjExec_50},
               {10, &N.FMAP_CreateObjExec_50}, {7, &N.FMAP_CreateObjExec_13c}},
              N.FMAP_CreateObjExec_164);
        // A template with a marker the copies must carry.
        st<u16>(c, at(N.FMAP_ObjNpcTemplate) + 48, 1);
        st<u32>(c, at(N.FMAP_ObjNpcTemplate) + 52 + 100, 0x12345678);
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) { ret(c, 5020 + arg<s16>(c, 1) + 86 * arg<s16>(c, 0)); });
        // The record registration: a copy of the image linked at the
        // head of the NPC chain.
        fake(fn(R.FMAP_setupArea), [this](EeCtx* c) {
            u32 n = alloc(224);
            for (u32 k = 0; k < 224; k += 4) st<u32>(c, n + k, ld<u32>(c, arg(c, 0) + k));
            st<u32>(c, n + 4, 0);
            st<u32>(c, n + 8, ld<u32>(c, AREA + A::npcList.off));
            st<u32>(c, AREA + A::npcList.off, n);
        });
        fake(fn(R.FMAP_getFreeObjSlots), [this](EeCtx* c) { ret(c, free_slot); });
        fake(fn(R.FMAP_setObjSlotFile));
        st<s16>(c, global(R.FMAP_motionFileTbl_hi) + 2 * 7, 5507);
    }
    u32 head() { return ld<u32>(c, AREA + A::npcList.off); }
    u32 create(s16 id) { return (u32)run(N.FMAP_CreateObjExec, {(u32)(s32)id}); }
    s32 free_slot = 9;
};

TEST_F(CreateObjTest, ACharacterGetsOneRecordInItsStandingMotion) {
    EXPECT_EQ(create(5), 1u);
    u32 n = head();
    ASSERT_NE(n, 0u);
    EXPECT_EQ(FMAP_NpcChunk::count.get(c, n), 1);
    EXPECT_EQ(ld<u32>(c, rec(n, 0) + 100), 0x12345678u);
    EXPECT_EQ(R_::id.get(c, rec(n, 0)), 5);
    EXPECT_EQ(R_::key.get(c, rec(n, 0)), 5);
    EXPECT_EQ(R_::standAnim.get(c, rec(n, 0)), 5022 + 430);
    EXPECT_EQ(R_::reqAnim.get(c, rec(n, 0)), 5022 + 430);
    EXPECT_EQ(ld<u8>(c, at(N.FMAP_ObjCreatedFlag)), 1);
    // Created again: the record is found and nothing is added.
    create(5);
    EXPECT_EQ(head(), n);
    EXPECT_EQ(FMAP_NpcChunk::next.get(c, n), 0u);
}

TEST_F(CreateObjTest, BodiesAboveTheCharactersStandInNoMotion) {
    create(400);
    EXPECT_EQ(R_::standAnim.get(c, rec(head(), 0)), -1);
    EXPECT_EQ(R_::reqAnim.get(c, rec(head(), 0)), -1);
    EXPECT_TRUE(calls_to(fn(R.FMAP_getMotionNo)).empty());
}

TEST_F(CreateObjTest, ShipsGetTheirBodySizesNewOrFound) {
    u32 old = node({{.model = 741, .scene = 741}});
    create(741);
    EXPECT_EQ(head(), old);
    create(740);
    ASSERT_NE(head(), old);
    for (u32 r : {rec(old, 0), rec(head(), 0)}) {
        EXPECT_EQ(R_::bodyRadius.get(c, r), 17.0f);
        EXPECT_EQ(R_::radius.get(c, r), 18.0f);
    }
}

TEST_F(CreateObjTest, AnimationsLoadIntoAFreeSlotAndNoneWithoutOne) {
    create(5007);
    auto loads = calls_to(fn(R.FMAP_setObjSlotFile));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ((s32)loads[0].a[0], 9);
    EXPECT_EQ((s32)loads[0].a[1], 5507);
    free_slot = -1;
    EXPECT_EQ(create(5007), 1u);
    EXPECT_EQ(calls_to(fn(R.FMAP_setObjSlotFile)).size(), 1u);
}

TEST_F(CreateObjTest, AnIdOfNoRuleCreatesNothingButCounts) {
    for (s16 id : {1250, 0, 1300}) {
        st<u8>(c, at(N.FMAP_ObjCreatedFlag), 0);
        EXPECT_EQ(create(id), 1u) << id;
        EXPECT_EQ(ld<u8>(c, at(N.FMAP_ObjCreatedFlag)), 1) << id;
    }
    // The label of no rule, jumped to with a character's id.
    st<u8>(c, at(N.FMAP_ObjCreatedFlag), 0);
    EXPECT_EQ(run(N.FMAP_CreateObjExec_164, {5u}), 1);
    EXPECT_EQ(ld<u8>(c, at(N.FMAP_ObjCreatedFlag)), 1);
    EXPECT_EQ(head(), 0u);
}

// Without a task, its work or an area handle the id waits in the queue;
// the queue keeps to its capacity.
TEST_F(CreateObjTest, WithoutAnAreaCreationsQueueWithinTheCapacity) {
    fmap_npc.FMAP_createObjList_bytes.off = 6;
    fake(fn(N.FMAP_CreateObjExec));
    u32 count = global(R.FMAP_createObjCnt_hi), list = global(R.FMAP_createObjList_hi);
    FMAP_TaskWork::areaHandle.set(c, work(), 0x10000);  // FMAP_maddress still answers; the low half counts
    run(N.FMAP_CreateObj, {5});
    st<u32>(c, TASK_REC + 4, 0);
    run(N.FMAP_CreateObj, {6});
    st<u32>(c, global(R.FMAP_taskRecPtr_hi), 0);
    run(N.FMAP_CreateObj, {7});
    st<s16>(c, list + 6, 0x5555);
    run(N.FMAP_CreateObj, {8});
    EXPECT_EQ(ld<u16>(c, count), 3);
    EXPECT_EQ(ld<s16>(c, list), 5);
    EXPECT_EQ(ld<s16>(c, list + 2), 6);
    EXPECT_EQ(ld<s16>(c, list + 4), 7);
    EXPECT_EQ(ld<s16>(c, list + 6), 0x5555);
    EXPECT_TRUE(calls_to(fn(N.FMAP_CreateObjExec)).empty());
    make_task();
    FMAP_TaskWork::areaHandle.set(c, work(), 1);
    run(N.FMAP_CreateObj, {9});
    ASSERT_EQ(calls_to(fn(N.FMAP_CreateObjExec)).size(), 1u);
    EXPECT_EQ(calls_to(fn(N.FMAP_CreateObjExec))[0].a[0], 9u);
}

class DeleteObjTest : public EventObjectsTest {
protected:
    void SetUp() override {
        EventObjectsTest::SetUp();
        rules(N.FMAP_DeleteObjTbl, {{0, &N.FMAP_DeleteObj_78}, {7, &N.FMAP_DeleteObj_174}}, N.FMAP_DeleteObj_1f0);
        fake(fn(N.FMAP_NpcDelete));
        fake(fn(R.FMAP_freeChunk));
        fake(fn(R.FMAP_delSceneModel));
        fake(fn(R.FMAP_setObjSlotFile));
    }
    void del(s16 id) { run(N.FMAP_DeleteObj, {(u32)(s32)id}); }
    std::vector<u32> npc_chain() {
        std::vector<u32> v;
        for (u32 n = ld<u32>(c, AREA + A::npcList.off); n; n = ld<u32>(c, n + 8)) v.push_back(n);
        return v;
    }
};

TEST_F(DeleteObjTest, AnNpcAloneInItsNodeTakesTheNodeOtherwiseItHides) {
    u32 alone = node({{.model = 5, .scene = 5}});
    u32 pair = node({{.model = 6}, {.model = 7}});
    u32 pointed = node({{.model = 8}}, {{.number = 1}});
    del(5);
    EXPECT_EQ(npc_chain(), (std::vector<u32>{pair, pointed}));
    ASSERT_EQ(calls_to(fn(N.FMAP_NpcDelete)).size(), 1u);
    EXPECT_EQ(calls_to(fn(N.FMAP_NpcDelete))[0].a[0], alone);
    ASSERT_EQ(calls_to(fn(R.FMAP_freeChunk)).size(), 1u);
    EXPECT_EQ(calls_to(fn(R.FMAP_freeChunk))[0].a[0], alone);
    del(7);
    del(8);
    EXPECT_EQ(npc_chain(), (std::vector<u32>{pair, pointed}));
    EXPECT_EQ(R_::condFlags.get(c, rec(pair, 0)), 0);
    EXPECT_EQ(R_::condFlags.get(c, rec(pair, 1)), 0x8000);
    EXPECT_EQ(R_::condFlags.get(c, rec(pointed, 0)), 0x8000);
    EXPECT_EQ(calls_to(fn(N.FMAP_NpcDelete)).size(), 1u);
}

// A jump to a rule's label runs that rule, whatever the table gives the id.
TEST_F(DeleteObjTest, ARuleLabelRunsItsOwnRule) {
    u32 n = node({{.model = 5, .scene = 5}});
    run(N.FMAP_DeleteObj_1f0, {5u});
    EXPECT_EQ(npc_chain(), std::vector<u32>{n});
    run(N.FMAP_DeleteObj_78, {5u});
    EXPECT_TRUE(npc_chain().empty());
}

// The walk of a node ends at a record of another type: an NPC after a
// type-3 record is not reached (nor one of no record at all).
TEST_F(DeleteObjTest, TheNpcWalkStopsAtAShortRecord) {
    u32 n = node({{.type = 3}, {.model = 5}});
    del(5);
    del(12);
    EXPECT_EQ(npc_chain(), std::vector<u32>{n});
    EXPECT_EQ(R_::condFlags.get(c, n + 52 + 8), 0);
}

TEST_F(DeleteObjTest, AModelRecordLeavesAloneUntilItIsItsSlotsLastUser) {
    u32 a = model({.modelId = 30, .slot = 4, .objId = 5007});
    u32 b = model({.modelId = 31, .slot = 4, .objId = 5008 | 0x8000});
    del(5007);
    EXPECT_EQ(ld<u32>(c, AREA + A::modelList.off), b);
    EXPECT_EQ(calls_to(fn(R.FMAP_delSceneModel)).at(0).a[0], a);
    EXPECT_EQ(calls_to(fn(R.FMAP_freeChunk)).at(0).a[0], a);
    EXPECT_TRUE(calls_to(fn(R.FMAP_setObjSlotFile)).empty());
    del(5008);
    ASSERT_EQ(calls_to(fn(R.FMAP_setObjSlotFile)).size(), 1u);
    EXPECT_EQ((s32)calls_to(fn(R.FMAP_setObjSlotFile))[0].a[0], 4);
    EXPECT_EQ((s32)calls_to(fn(R.FMAP_setObjSlotFile))[0].a[1], -1);
    EXPECT_EQ(calls_to(fn(R.FMAP_delSceneModel)).size(), 1u);
}

// Four chains name the slot at +20, the chain at +144 at +24.
TEST_F(DeleteObjTest, SlotReferencesCountOverAllFiveChains) {
    model({.slot = 4});
    model({.slot = 3});
    u32 n = node({{.model = 1}});
    st<s16>(c, n + 20, 4);
    for (u32 head : {A::atariList.off, A::list140.off}) {
        u32 e = alloc(32);
        st<s16>(c, e + 20, 4);
        link(head, e);
    }
    u32 off20 = alloc(32), off24 = alloc(32);
    st<s16>(c, off20 + 20, 4);
    st<s16>(c, off24 + 24, 4);
    link(A::encountList.off, off20);
    link(A::encountList.off, off24);
    EXPECT_EQ(run(N.FMAP_countObjSlotRef, {4}), 5);
    EXPECT_EQ(run(N.FMAP_countObjSlotRef, {3}), 1);
}
