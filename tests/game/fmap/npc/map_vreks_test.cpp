// The map's Vrek models, target colours, placement conditions, the
// equipment test of a unit's Vrek and the loading of the characters' walk
// animations.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/fmap/npc/scene_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
// Each test fills emulated memory with tables and records, runs one map routine through run(), and
// judges it by its return value or by the calls that the fakes record. The base fixture replaces
// the query for a Vrek slot's state and the removal of its model. One derived fixture adds the
// record chain from a unit to a piece, the other a scripted character list with its animation
// lookups. Recorded calls pile up, so tests that run a routine repeatedly clear them between runs.
constexpr u32 REQ = 0x1D00000, OTHER_RULE = 0x1D0F000;

class MapVrekTest : public NpcFixture {
protected:
    // A slot missing here reads as state 0, since operator[] inserts a zero. The fake looks it up
    // at call time, so a test may change states between runs.
    std::map<u32, s32> vrek_states;  // by Vrek model slot
    void SetUp() override {
        NpcFixture::SetUp();
        fake(addr_of::LDVREK_GetVREKStat, [this](EeCtx* c) { ret(c, vrek_states[arg(c, 0)]); });
        fake(fn(R.FMAP_LDVREK_RemoveModel));
    }
    // A set drops order and repeats, so a slot removed twice looks the same as one removed once.
    std::set<u32> removed() const {
        std::set<u32> s;
        for (const FakeCall& k : calls_to(fn(R.FMAP_LDVREK_RemoveModel))) s.insert((u32)k.a[0]);
        return s;
    }
};

// Slot 2 is in state 2 and stays, so only slots in state 3 are freed. Both ends of 235..663 count,
// and -300 frees nothing although 300 lies inside the range.
TEST_F(MapVrekTest, AChangeOfRideTo235Through663FreesTheHeldSlots) {
    vrek_states = {{1, 3}, {2, 2}, {3, 3}};
    struct Case {
        s16 id;
        std::set<u32> freed;
    };
    const Case cases[] = {{235, {1, 3}}, {663, {1, 3}}, {400, {1, 3}}, {234, {}}, {664, {}},
                          {-1, {}},      {0, {}},       {1, {}},       {-300, {}}};
    for (const Case& k : cases) {
        // Without this, slots freed by an earlier case would show up in the cases that expect
        // none.
        calls.clear();
        wr16(c, REQ + 2, (u16)k.id);
        run(N.FMAP_mapVrekFree, {REQ});
        EXPECT_EQ(removed(), k.freed) << k.id;
    }
}

// Slots 2 and 3 are in state 3 as well and must survive. In state 1 even slot 1 is left alone.
TEST_F(MapVrekTest, ClosingFreesSlotOneOnly) {
    vrek_states = {{1, 3}, {2, 3}, {3, 3}};
    run(N.FMAP_VREK_close);
    EXPECT_EQ(removed(), (std::set<u32>{1}));
    calls.clear();
    vrek_states[1] = 1;
    run(N.FMAP_VREK_close);
    EXPECT_TRUE(removed().empty());
}

// Entries are two halfwords, id then colour, and id -1 ends the table. The first match wins, so 5
// gives 7 and not 8. A stored colour of -1 comes back as 0, also from the end entry, and the
// unlisted id 8 takes the end entry's 9.
TEST_F(MapVrekTest, TargetColourByIdOrTheEndEntry) {
    u32 t = at(N.FMAP_targetColorTbl);
    auto table = [&](std::initializer_list<std::pair<s16, s16>> entries) {
        u32 e = t;
        for (auto [id, colour] : entries) wr16(c, e, (u16)id), wr16(c, e + 2, (u16)colour), e += 4;
    };
    table({{5, 7}, {6, -1}, {5, 8}, {-1, 9}});
    const std::pair<s16, s32> cases[] = {{5, 7}, {6, 0}, {8, 9}, {-1, 9}};
    for (auto [id, colour] : cases) EXPECT_EQ(run(N.FMAP_getTargetColor, {(u32)(s32)id}), colour) << id;
    table({{5, 7}, {-1, -1}});
    EXPECT_EQ(run(N.FMAP_getTargetColor, {8}), 0);
}

// The table is indexed by id - 2: id 2 reads word 0, id 5 word 3 and id 50 word 48. Ids outside
// 2..50 give 1 without the character test, the same result as label 44. For id 5 the value
// returned by the foreign address, 9, comes through unchanged.
TEST_F(MapVrekTest, PlacementThroughTheJumpTableForIds2To50) {
    u32 t = at(N.FMAP_haichiJumpTbl);
    for (u32 k = 0; k < 49; k++) wr32(c, t + 4 * k, BASE + N.FMAP_chkHaichiCond_44.off);
    wr32(c, t + 4 * 0, BASE + N.FMAP_chkHaichiCond_34.off);   // id 2: the character test
    wr32(c, t + 4 * 48, BASE + N.FMAP_chkHaichiCond_34.off);  // id 50
    wr32(c, t + 4 * 3, OTHER_RULE);                           // id 5: a word of no label
    fake(fn(N.CharaHaichiCheck), [](EeCtx* c) { ret(c, arg<s32>(c, 1) == 77 ? 1 : 0); });
    fake(OTHER_RULE, [](EeCtx* c) { ret(c, 9); });
    struct Case {
        s32 id;
        u32 value;
        s32 result;
        bool tested;
    };
    const Case cases[] = {
        {2, 77, 1, true}, {2, 76, 0, true}, {50, 76, 0, true}, {3, 76, 1, false}, {49, 76, 1, false},
        {1, 76, 1, false}, {51, 76, 1, false}, {0, 76, 1, false}, {-1, 76, 1, false}, {5, 76, 9, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        EXPECT_EQ(run(N.FMAP_chkHaichiCond, {(u32)k.id, k.value}), k.result) << k.id;
        auto tests = calls_to(fn(N.CharaHaichiCheck));
        ASSERT_EQ(tests.size(), k.tested ? 1u : 0u) << k.id;
        if (k.tested) EXPECT_EQ((s32)tests[0].a[0], k.id);
    }
    // The labels themselves, entered by a jump with the arguments in place.
    EXPECT_EQ(run(N.FMAP_chkHaichiCond_34, {20, 77}), 1);
    EXPECT_EQ(run(N.FMAP_chkHaichiCond_44, {20, 76}), 1);
}

// A unit whose Vrek carries one piece: battle slot 0 holds member 2, whose
// character is 4; entry 1 of that Vrek is item 10, the piece record 20.
class ShagewkiTest : public MapVrekTest {
protected:
    static constexpr u32 VREK = GlbVrekRec::BASE + GlbVrekRec::SIZE * 4;
    // The default path is unit 1094, battle slot 0, member 2, character 4, Vrek record 4, entry 1,
    // item 10, piece record 20. Each test breaks or moves one link of it.
    void SetUp() override {
        MapVrekTest::SetUp();
        GlbBattleSlot.set(c, 0, 2);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 4);
        // A position of 0 counts as a held piece, so entries must be marked empty with 0xFFFF;
        // zeroed memory would not do.
        for (u32 v = 0; v < GlbVrekRec::COUNT; v++) empty_equipment(GlbVrekRec::at(v));
        empty_equipment(GlbVrekRec::at(0xFF));
        equip(VREK, 1, 0, 10);
        GlbItemRec::index.set(c, GlbItemRec::at(10), 20);
        piece(1, 5);
    }
    void empty_equipment(u32 vrek) {
        for (u32 e = 0; e < 12; e++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, e), 0xFFFF);
    }
    void equip(u32 vrek, u32 e, u16 pos, u16 item) {
        u32 a = GlbEquipEntry::at(vrek + GlbVrekRec::equip, e);
        GlbEquipEntry::pos.set(c, a, pos), GlbEquipEntry::item.set(c, a, item);
    }
    // Changes piece record 20, which is reached only through item 10's index.
    void piece(u8 mount, u8 category) {
        GlbEquipRec::mountKind.set(c, GlbEquipRec::at(20), mount);
        GlbEquipRec::category.set(c, GlbEquipRec::at(20), category);
    }
    s32 test(s32 id) { return run(N.FMAP_chkShagewki, {(u32)id}); }
};

// 1094 and 1100 both lead to battle slot 0, 1099 and 1105 to slot 5. 1029 and 1040 reach character
// 4's Vrek without the battle slots; no other Vrek holds a piece, so a 1 proves that record was
// read.
TEST_F(ShagewkiTest, UnitIdsToBattleSlotsAndCharacters) {
    const std::pair<s32, s32> cases[] = {
        {1094, 1}, {1100, 1}, {1099, 0}, {1105, 0},  // battle slots 0 and 5 (slot 5 is empty)
        {1029, 1}, {1040, 1}, {1025, 0},             // the Vrek of character 4, and of character 0
        {1050, 0}, {900, 0},  {1020, 0}, {749, 0}, {1106, 0}, {1047, 0},
    };
    GlbBattleSlot.set(c, 5, 0xFF);
    for (auto [id, result] : cases) EXPECT_EQ(test(id), result) << id;
}

// Both category limits are inclusive. The last case has a fitting category, 10, and fails on mount
// kind 0 alone.
TEST_F(ShagewkiTest, ThePieceMustBeOfMountKindOneAndCategory5To16) {
    const std::tuple<u8, u8, s32> cases[] = {{1, 5, 1}, {1, 16, 1}, {1, 4, 0}, {1, 17, 0}, {2, 5, 0}, {0, 10, 0}};
    for (auto [mount, category, result] : cases) {
        piece(mount, category);
        EXPECT_EQ(test(1094), result) << (int)mount << " " << (int)category;
    }
}

TEST_F(ShagewkiTest, OnlyTheFirstSixEntriesThatHoldAPiece) {
    // Entry 1 from SetUp has to go first, or it would answer 1 for the checks below.
    equip(VREK, 1, 0xFFFF, 10);
    EXPECT_EQ(test(1094), 0) << "an empty entry";
    equip(VREK, 6, 0, 10);
    EXPECT_EQ(test(1094), 0) << "the seventh entry is not looked at";
    // Index 5 is the last entry looked at. Position 3 shows that a value other than 0 also counts
    // as held.
    equip(VREK, 5, 3, 10);
    EXPECT_EQ(test(1094), 1);
}

TEST_F(ShagewkiTest, AnEmptySlotOrMemberHasNoVrek) {
    // The record a member without character would name holds a piece.
    equip(GlbVrekRec::at(0xFF), 0, 0, 10);
    // Taken as a record number, 0xFF would reach the piece planted above and give 1.
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 0xFF);
    EXPECT_EQ(test(1094), 0);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 11);
    EXPECT_EQ(test(1094), 0);
    GlbBattleSlot.set(c, 0, 0xFF);
    EXPECT_EQ(test(1094), 0);
}

// Entry 0 is skipped and the search goes on to entry 1, which gives 1. Once item 10's index is
// damaged too, no usable entry is left.
TEST_F(ShagewkiTest, ADamagedItemNumberIsPassedOver) {
    equip(VREK, 0, 0, 0xFFF0);  // its item record would lie past the end of RAM
    EXPECT_EQ(test(1094), 1);
    GlbItemRec::index.set(c, GlbItemRec::at(10), 0xFFFF);  // and its piece record past GlbData
    EXPECT_EQ(test(1094), 0);
}

// The characters of an area and their walk animations.
class CharaObjTest : public MapVrekTest {
protected:
    // Written to the routine's buffer as it stands: a test must put in the -1 end mark itself.
    std::vector<s16> listed;
    std::set<s32> in_map;  // animations the map data holds
    void SetUp() override {
        MapVrekTest::SetUp();
        fake(fn(N.FMAP_getCharaIdList), [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), 0u) << "no first list";
            u32 b = arg(c, 1);
            for (s16 id : listed) st<s16>(c, b, id), b += 2;
        });
        // Ids from 314 up report kind 4, lower ones kind 0.
        fake(fn(N.FMAP_ChkID), [](EeCtx* c) { ret(c, arg<s16>(c, 0) >= 314 ? 4 : 0); });
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) {
            EXPECT_EQ(arg<s32>(c, 1), 8);
            ret(c, 5020 + arg<s32>(c, 0));
        });
        fake(fn(R.FMAP_AnHandleSerch), [this](EeCtx* c) { ret(c, in_map.count(arg<s16>(c, 0)) ? 3 : -1); });
        fake(fn(N.FMAP_CreateObj));
        // File 17000 + k belongs to animation 5000 + k, so id 6 has animation 5026 and file 17026.
        u32 files = global(R.FMAP_motionFileTbl_hi);
        for (u32 k = 0; k < 64; k++) wr16(c, files + 2 * k, (u16)(17000 + k));
        u32 slots = global(R.FMAP_objSlotTbl_hi);
        for (u32 s = 0; s < 64; s++) FMAP_ObjSlot::file.set(c, slots + FMAP_ObjSlot::SIZE * s, 0xFFFF);
    }
    // Keeps order and repeats, unlike removed().
    std::vector<s32> created() const {
        std::vector<s32> v;
        for (const FakeCall& k : calls_to(fn(N.FMAP_CreateObj))) v.push_back((s32)k.a[0]);
        return v;
    }
};

// 5 and 8 load 5025 and 5028. 6 is in a slot, 7 in the map data, and 400 is of kind 4. The second
// 5 loads again because the faked creation fills no slot. 9 lies behind the end mark. Slot 63 is
// the last one set up, so the search must run that far.
TEST_F(CharaObjTest, LoadsTheWalkAnimationsNeitherASlotNorTheMapHolds) {
    listed = {5, 6, 400, 7, 8, 5, -1, 9};
    FMAP_ObjSlot::file.set(c, global(R.FMAP_objSlotTbl_hi) + FMAP_ObjSlot::SIZE * 63, 17026);  // id 6's
    in_map = {5027};                                                                          // id 7's
    run(N.FMAP_CreateCharaObjAll);
    EXPECT_EQ(created(), (std::vector<s32>{5025, 5028, 5025}));

    calls.clear();
    listed = {-1, 5};
    run(N.FMAP_CreateCharaObjAll);
    EXPECT_TRUE(created().empty());
}

// The 32nd id, 4, would load 5024; its absence shows that the walk stops by count even without an
// end mark.
TEST_F(CharaObjTest, TakesAtMost31Ids) {
    listed.assign(31, 3);
    listed.push_back(4);  // where the end mark belongs
    run(N.FMAP_CreateCharaObjAll);
    EXPECT_EQ(created(), std::vector<s32>(31, 5023));
}
}  // namespace
