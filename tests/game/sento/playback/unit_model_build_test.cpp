// The unit models: the merge of each part entry by its node tables, the
// whole build with its slots, motion models and file release, and the
// one-piece enemy bodies.
#include "support/game/sento/playback/playback_fixture.h"

namespace {
constexpr u16 NO = 0xFFFF;
constexpr u16 BODY = 5;

// Tests set table bytes, run one build or merge function and then read the arguments of the
// recorded calls. Units 0 and 3 are both given character 1, so they share the record `v`: changing
// its parts or weapons changes both units.
class UnitModelBuildTest : public PlaybackFixture {
protected:
    u32 v = GlbVrekRec::at(1);
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        // Each pack entry e lies at the pack + 0x100 e.
        fake(fn(S.SES_GetPackDataAdr), [](EeCtx* c) { ret(c, arg(c, 0) + 0x100 * arg(c, 1)); }, "SES_GetPackDataAdr");
        // Answering with the destination slot passed in lets a test compare the model number
        // stored in the unit record with the clone call.
        fake(main_call(&DllMainCalls::B3D_CloneModel), [](EeCtx* c) { ret(c, arg<s32>(c, 1)); }, "B3D_CloneModel");
        for (u32 u : {0u, 3u}) party(u, u, 1);
        for (u32 p = 0; p < 10; p++) GlbVrekRec::parts.set(c, v, p, NO);
        GlbVrekRec::parts.set(c, v, 0, BODY);
        for (u32 w = 0; w < 6; w++) weapon(w, NO, NO);
        // File numbers of -1 mark the entries as empty, so a unit has just those a test adds with
        // entry(). node4 starts at 1, the state in which the body step leaves node 4 alone.
        for (u32 u = 0; u < 11; u++) {
            u32 r = rec(u);
            SesUnitRec::node4.set(c, r, 1);
            for (u32 e = 0; e < 16; e++) SesUnitRec::modelFile.set(c, r, e, -1), SesUnitRec::texFile.set(c, r, e, -1);
        }
        // The nodes differ by column, so a merged node tells which flag column chose it: node 18
        // can only come from column 8.
        put(at(S.SesBodyNodeTbl), {10, 11, 12, 13, 14, 15, 16, 17, 18});
        // One joint node for each column of a body's motion model row: column 0 joins at node 7,
        // column 2 at node 9.
        put(at(S.SesMotionJointNode), {7, 8, 9});
    }
    u32 rec(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    void weapon(u32 w, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, w), pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, w), item);
    }
    // Entry e of unit u with model file 1000 + e and texture file 2000 + e
    // in block memory; its pack address when e is 0.
    u32 entry(u32 u, u32 e) {
        // Numbers are spaced 100 apart by unit so that two units don't share a file: entry 15 of
        // unit 3 is model 1315 and texture 2315.
        SesUnitRec::modelFile.set(c, rec(u), e, (s32)(1000 + 100 * u + e));
        SesUnitRec::texFile.set(c, rec(u), e, (s32)(2000 + 100 * u + e));
        put_file((u16)(2000 + 100 * u + e), {1});
        return put_file((u16)(1000 + 100 * u + e), {1});
    }
    // The (node, node) pairs merged into `model` from `part`.
    std::vector<s32> merged(s32 into = 1, s32 part = 22) {
        // The two node arguments must be equal, so one number per call is enough for the result.
        // The defaults fit unit 0, whose model is in slot 1 while the part waits in slot 22.
        std::vector<s32> n;
        for (const FakeCall& f : main_calls_to(&DllMainCalls::B3D_AddGeometry)) {
            EXPECT_EQ((s32)f.a[0], into);
            EXPECT_EQ((s32)f.a[2], part);
            EXPECT_EQ(f.a[1], f.a[3]);
            n.push_back((s32)f.a[1]);
        }
        return n;
    }
    std::vector<u64> args_of(Callee DllMainCalls::*entry, u32 i) {
        std::vector<u64> a;
        for (const FakeCall& f : main_calls_to(entry)) a.push_back(f.a[i]);
        return a;
    }
    // Changes a table's row count in the layout itself, so the old value is kept for TearDown. Use
    // it once per count in a test, because the values go back in the order they were saved.
    void with_rows(Off& rows, u32 n) {
        saved_.push_back({&rows, rows.off});
        rows.off = n;
    }
    void TearDown() override {
        for (auto& [row, off] : saved_) row->off = off;
        PlaybackFixture::TearDown();
    }
    SentoLayout& mut() { return const_cast<SentoLayout&>(S); }

private:
    std::vector<std::pair<Off*, u32>> saved_;
};

// Runs the merge for one entry at a time. Flag tables choose columns for the body and its parts,
// while weapons and extra parts look up a node by row.
TEST_F(UnitModelBuildTest, EachEntryMergesAtItsTableNodes) {
    // A body's flag row is 9 bytes wide, so body 5 starts at byte 45. Columns 0, 1 and 8 are set,
    // which gives nodes 10, 11 and 18 for entry 0.
    put(at(S.SesBodyNodeFlagTbl) + 9 * BODY, {1, 1, 0, 0, 0, 0, 0, 0, 1});
    put(at(S.SesPart5NodeTbl), {20, 21, 22, 23, 24, 25, 26, 27});
    put(at(S.SesPart5NodeFlagTbl) + 8 * 1, {0, 1, 0, 0, 0, 0, 0, 1});
    put(at(S.SesPart2NodeFlagTbl) + 1, {1});
    // The row is the item number less 351: 363 - 351 = 12. Item 366 also merges at nodes 40 to 43,
    // which no table set here supplies.
    wr16(c, at(S.SesExtraPartsNodeTbl) + 2 * 12, 30);  // item 363
    wr16(c, at(S.SesExtraPartsNodeTbl) + 2 * 15, 31);  // item 366
    wr16(c, at(S.SesExtraPartsNodeTbl) + 2 * 20, 32);  // item 371
    // Item 413 uses row 413 - 412 = 1 and item 434 row 22, but item 435 goes to row 435 - 412 +
    // 417 = 440.
    put(at(S.SesWeaponNodeTbl) + 1, {52});
    put(at(S.SesWeaponNodeTbl) + 22, {50});
    put(at(S.SesWeaponNodeTbl) + 440, {51});
    GlbVrekRec::parts.set(c, v, 5, 40);   // row 1
    GlbVrekRec::parts.set(c, v, 2, 222);  // row 1
    GlbVrekRec::parts.set(c, v, 6, 363);
    GlbVrekRec::parts.set(c, v, 7, 366);
    GlbVrekRec::parts.set(c, v, 8, 371);
    // Weapon w belongs to entry 6 + w. Those at positions 0 and 4 (entries 8 and 10) are neither
    // merged nor deleted, although item 413 at position 4 has a node in its row.
    weapon(0, 3, 434), weapon(1, 3, 435), weapon(2, 0, 500), weapon(3, 1, 413), weapon(4, 4, 413), weapon(5, 2, 413);
    const struct {
        u32 entry;
        std::vector<s32> nodes;
        bool deleted;
    } cases[] = {
        {0, {10, 11, 18}, true},   {1, {21, 27}, true},    {4, {20}, true},  {5, {}, true},
        {6, {50}, true},           {7, {51}, true},        {8, {}, false},   {9, {52}, true},
        {10, {}, false},           {11, {52}, true},       {12, {30}, true}, {13, {31, 40, 41, 42, 43}, true},
        {14, {32}, true},          {16, {}, false},
    };
    SesUnitRec::model.set(c, rec(0), 1);
    for (const auto& k : cases) {
        SesUnitRec::modelSlot.set(c, rec(0), k.entry, 22);
        // The recorded calls pile up across runs, so without this each case would also see the
        // merges and deletions of the ones before it.
        calls.clear();
        run(S.SES_AddUnitPartsModel, {0, k.entry});
        EXPECT_EQ(merged(), k.nodes) << "entry " << k.entry;
        EXPECT_EQ(args_of(&DllMainCalls::B3D_DelModel, 0), k.deleted ? std::vector<u64>{22} : std::vector<u64>{})
            << "entry " << k.entry;
    }
    // Column 2 of the body's row is 0: the extra parts 363-371 left node 4 alone.
    EXPECT_EQ(SesUnitRec::node4.get(c, rec(0)), 1);
}

// The order of the three runs matters. The extra part's step clears node4 to 0, and only after
// that does the same body step switch node 4 on.
TEST_F(UnitModelBuildTest, ExtraParts363To371SwitchNodeFourOnOnlyWithTheBodysColumnTwo) {
    put(at(S.SesBodyNodeFlagTbl) + 9 * BODY, {0, 0, 1});
    GlbVrekRec::parts.set(c, v, 6, 370);
    SesUnitRec::model.set(c, rec(0), 1);
    SesUnitRec::modelSlot.set(c, rec(0), 0, 22);
    SesUnitRec::modelSlot.set(c, rec(0), 12, 22);
    run(S.SES_AddUnitPartsModel, {0, 0});  // +4 still 1: the body step leaves node 4
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_ModelSetNodeDisp).empty());
    run(S.SES_AddUnitPartsModel, {0, 12});
    auto disp = main_calls_to(&DllMainCalls::B3D_ModelSetNodeDisp);
    ASSERT_EQ(disp.size(), 1u);
    EXPECT_EQ(disp[0].a[0], 1u);
    EXPECT_EQ(disp[0].a[1], 4u);
    EXPECT_EQ(disp[0].a[2], 1u);
    EXPECT_EQ(SesUnitRec::node4.get(c, rec(0)), 0);
    run(S.SES_AddUnitPartsModel, {0, 0});  // a rebuild: now the body step switches it on
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_ModelSetNodeDisp).size(), 2u);
}

// The rows beyond the shortened counts still hold usable nodes for the weapon and the extra part,
// so a lookup that ignored the count would show up as a merge.
TEST_F(UnitModelBuildTest, RowsPastTheImageTablesMergeNothingButTheModelIsDeleted) {
    with_rows(mut().SesWeaponNodeTblRows, 100);
    with_rows(mut().SesExtraPartsNodeTblRows, 10);
    with_rows(mut().SesEnemyBodyRowTblRows, 10);
    put(at(S.SesWeaponNodeTbl) + 440, {51});
    wr16(c, at(S.SesExtraPartsNodeTbl) + 2 * 12, 30);
    weapon(0, 3, 435);
    GlbVrekRec::parts.set(c, v, 6, 363);
    SesUnitRec::model.set(c, rec(0), 1);
    for (u32 e : {6u, 12u}) {
        SesUnitRec::modelSlot.set(c, rec(0), e, 22);
        calls.clear();
        run(S.SES_AddUnitPartsModel, {0, e});
        EXPECT_TRUE(merged().empty()) << e;
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelModel).size(), 1u) << e;
    }
    // A one-piece enemy of model type 268 + 20.
    enemy(0, 3, 1000, 7);
    // 288 - 268 gives row 20, past the 10 rows left. The enemy's part slot and its model slot are
    // both 7 here, hence merged(7, 7).
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(7), 0, 288);
    SesUnitRec::model.set(c, rec(6), 7);
    SesUnitRec::modelSlot.set(c, rec(6), 0, 7);
    calls.clear();
    run(S.SES_AddEnemyPartsModel, {6});
    EXPECT_TRUE(merged(7, 7).empty());
    EXPECT_EQ(args_of(&DllMainCalls::B3D_DelModel, 0), (std::vector<u64>{7}));
}

TEST_F(UnitModelBuildTest, AOnePieceEnemyMergesItsFlaggedColumns) {
    enemy(0, 3, 1000, 7);
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(7), 0, 270);
    // Two lookups: model type 270 - 268 = 2 picks byte 2 of the row table, which names flag row 1.
    // A flag row has 31 columns, so row 1 starts at byte 31; its first and last columns give nodes
    // 5 and 9.
    put(at(S.SesEnemyBodyRowTbl) + 2, {1});
    wr8(c, at(S.SesEnemyBodyNodeFlagTbl) + 31 + 0, 1);
    wr8(c, at(S.SesEnemyBodyNodeFlagTbl) + 31 + 30, 1);
    wr8(c, at(S.SesEnemyBodyNodeTbl) + 0, 5);
    wr8(c, at(S.SesEnemyBodyNodeTbl) + 30, 9);
    SesUnitRec::model.set(c, rec(6), 7);
    SesUnitRec::modelSlot.set(c, rec(6), 0, 40);
    run(S.SES_AddEnemyPartsModel, {6});
    EXPECT_EQ(merged(7, 40), (std::vector<s32>{5, 9}));
    EXPECT_EQ(args_of(&DllMainCalls::B3D_DelModel, 0), (std::vector<u64>{40}));
}

TEST_F(UnitModelBuildTest, APlayerUnitIsClonedReadPartByPartWithItsMotionModelsAndReleased) {
    fake(fn(S.SES_AddUnitPartsModel), {}, "SES_AddUnitPartsModel");
    st<u32>(c, at(S.SesUnitBaseModelSlot), 60);
    // A body's row is 3 bytes. The 0 in column 1 means no motion model there, so the count is 2
    // and the second set of pack entries lies 2 x 2 = 4 further on: 1 and 5, then 3 and 7.
    put(at(S.SesMotionModelTbl) + 3 * BODY, {1, 0, 3});  // two motion models, at pack entries 1 and 3
    weapon(0, 0, 500), weapon(1, 1, 413);
    u32 pack = entry(0, 0);
    u32 part = entry(0, 1);
    u32 hand = entry(0, 6);
    u32 mounted = entry(0, 7);
    run(S.SES_MakeUnitModel, {0});
    auto clone = main_calls_to(&DllMainCalls::B3D_CloneModel);
    ASSERT_EQ(clone.size(), 1u);
    EXPECT_EQ(clone[0].a[0], 60u);
    EXPECT_EQ(clone[0].a[1], 1u);
    EXPECT_EQ(SesUnitRec::model.get(c, rec(0)), 1);
    auto e = [pack](u32 n) { return (u64)(pack + 0x100 * n); };
    // (data, dictionary, slot) of each model read, in order.
    std::vector<std::vector<u64>> want = {
        {e(0), 0, 22}, {e(1), 16, 4}, {e(5), 18, 6}, {e(3), 17, 5}, {e(7), 19, 7},
        {part, 1, 22}, {hand, 6, 34}, {mounted, 7, 22},
    };
    auto models = main_calls_to(&DllMainCalls::B3D_SetModel);
    ASSERT_EQ(models.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ((std::vector<u64>{models[i].a[0], models[i].a[1], models[i].a[2]}), want[i]) << i;
    // The motion models' dictionaries: entries m + 1 and m + 1 + 2 x count.
    auto dicts = main_calls_to(&DllMainCalls::B3D_SetTextureDictionary);
    ASSERT_EQ(dicts.size(), 8u);
    EXPECT_EQ((std::vector<u64>{dicts[1].a[0], dicts[2].a[0], dicts[3].a[0], dicts[4].a[0]}),
              (std::vector<u64>{e(2), e(6), e(4), e(8)}));
    // Only the first model of each motion pair is joined: slots 4 and 5, not 6 and 7. The unused
    // column 1 is skipped, so the second join is at node 9 and not 8.
    EXPECT_EQ(args_of(&DllMainCalls::B3D_JointModel, 1), (std::vector<u64>{4, 5}));
    EXPECT_EQ(args_of(&DllMainCalls::B3D_JointModel, 2), (std::vector<u64>{7, 9}));
    EXPECT_EQ(args_of(&DllMainCalls::B3D_JointModel, 0), (std::vector<u64>{1, 1}));
    // Each column holds the running number of its motion model, counted from 1, or 0 for none: {1,
    // 0, 3} in the table becomes 1, 0, 2 here.
    EXPECT_EQ(rd8(c, at(S.SesUnitMotionModelTbl)), 1);
    EXPECT_EQ(rd8(c, at(S.SesUnitMotionModelTbl) + 1), 0);
    EXPECT_EQ(rd8(c, at(S.SesUnitMotionModelTbl) + 2), 2);
    EXPECT_EQ(args_of(&DllMainCalls::B3D_JointModel, 0).size(), 2u);
    // Four entries are present, and the hand-held weapon's counts too: the merge step is called
    // for it as well and itself leaves that model in place.
    EXPECT_EQ(calls_to(fn(S.SES_AddUnitPartsModel)).size(), 4u);
    // Released: texture, then model, of each entry.
    std::vector<u64> want_blocks;
    // Blocks are looked up by file key, FIFO_KEY_BASE plus the file number, since the release is
    // given block addresses and not file numbers.
    for (u32 n : {0u, 1u, 6u, 7u})
        for (u32 f : {2000 + n, 1000 + n}) want_blocks.push_back(key_block[f + FIFO_KEY_BASE]);
    EXPECT_EQ(args_of(&DllMainCalls::FIFO_UnLockMemory, 0), want_blocks);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 8u);
}

TEST_F(UnitModelBuildTest, EscortDictionariesAndMotionSlotsFollowTheSlotPlan) {
    fake(fn(S.SES_AddUnitPartsModel), {}, "SES_AddUnitPartsModel");
    put(at(S.SesMotionModelTbl) + 3 * BODY, {1, 0, 0});
    entry(3, 0);
    entry(3, 15);
    run(S.SES_MakeUnitModel, {3});
    // A unit's dictionary slots start at 22 x unit + 67, so unit 3 starts at 133 and its entry 15
    // takes 133 + 15 = 148. The two in between, 82 and 83, are the motion model's.
    EXPECT_EQ(args_of(&DllMainCalls::B3D_SetTextureDictionary, 1), (std::vector<u64>{133, 82, 83, 148}));
    EXPECT_EQ(args_of(&DllMainCalls::B3D_SetModel, 2), (std::vector<u64>{22, 45, 46, 22}));
    EXPECT_EQ(SesUnitRec::texSlot.get(c, rec(3), 15), 148);
}

TEST_F(UnitModelBuildTest, EnemiesAreNotClonedAndGetNoMotionModelsHere) {
    fake(fn(S.SES_AddUnitPartsModel), {}, "SES_AddUnitPartsModel");
    // Whatever the battle slot table's bytes past its six entries lead to,
    // a motion-model row is set.
    for (u32 k = 0; k < 0x2000; k++) wr8(c, at(S.SesMotionModelTbl) + k, 1);
    enemy(0, 3, 1000, 7);
    enemy(1, 4, 1000, 8);
    // Unit 6 has only its body: one model, read into its own slot.
    entry(6, 0);
    run(S.SES_MakeUnitModel, {6});
    // With the body as its sole entry, the model goes straight into slot 7 and no merge step runs.
    // Unit 7 below has more entries, so even its body goes through slot 22.
    EXPECT_EQ(args_of(&DllMainCalls::B3D_SetModel, 2), (std::vector<u64>{7}));
    EXPECT_EQ(args_of(&DllMainCalls::B3D_SetTextureDictionary, 1), (std::vector<u64>{22 * 6 + 67}));
    EXPECT_TRUE(calls_to(fn(S.SES_AddUnitPartsModel)).empty());
    // Unit 7 has entries 1-3 too: merged through the scratch slot.
    calls.clear();
    for (u32 n = 0; n < 4; n++) entry(7, n);
    SesUnitRec::model.set(c, rec(7), 8);
    run(S.SES_MakeUnitModel, {7});
    EXPECT_EQ(args_of(&DllMainCalls::B3D_SetModel, 2), (std::vector<u64>{22, 22, 22, 22}));
    EXPECT_EQ(calls_to(fn(S.SES_AddUnitPartsModel)).size(), 4u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_CloneModel).empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_JointModel).empty());
    EXPECT_EQ(SesUnitRec::model.get(c, rec(7)), 8);
}

TEST_F(UnitModelBuildTest, WithoutABodyNothingIsReleased) {
    fake(fn(S.SES_AddUnitPartsModel), {}, "SES_AddUnitPartsModel");
    // Entry 1 is present but entry 0 stays at -1. The part is still read, yet neither of its two
    // blocks is unlocked.
    entry(0, 1);
    run(S.SES_MakeUnitModel, {0});
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_SetModel).size(), 1u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::FIFO_UnLockMemory).empty());
}
}  // namespace
