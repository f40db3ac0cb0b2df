// The motion-set builders: a kind's row becomes the unit's animation slots
// (direct, searched among the loaded animations, shifted by the pilot or
// the hand weapon, the special models' own rows), the model's loop flag
// and its first animation, and a missing animation stops the game.
#include "support/game/sento/playback/playback_motion_fixture.h"

namespace {
class MotionSetsTest : public MotionFixture {
protected:
    static constexpr u32 SPECIAL_UNIT = 6;
    void SetUp() override {
        MotionFixture::SetUp();
        if (HasFatalFailure()) return;
        fixed_enemy(0, 300, 0xFF, 2);  // unit 6: a special model of set 2
        party(0, 1, 4);                // unit 0: member 1, character 4
    }
    void build(u32 u, u16 kind, u32 count = 1, u32 delay = 255) {
        run(u == SPECIAL_UNIT ? S.SES_MakeSpecialMotionSet : S.SES_MakeMotionSet, {u, kind, count, delay});
    }
    bool loops(u32 u) { return (B3DModel::flags.get(c, umodel(u)) & 0x0004) != 0; }
};

TEST_F(MotionSetsTest, SlotsComeDirectOrFromTheLoadedAnimations) {
    anim(1, 15960, 20);
    anim(2, 15961, 8);
    loaded(40, 15961);
    loaded(41, 15961);  // the first match counts
    row(4, {{0, 6, 1}, {0, 2, 2}}, 0);
    anim_duration[15960] = 40.0f;
    SesMotionRec::flags.set(c, mrec(0), 0x0042);
    SesMotionRec::delayReload.set(c, mrec(0), 3.0f);
    SesMotionRec::time.set(c, mrec(0), 9.0f);
    SesUnitRec::animIndex.set(c, urec(0), 2);
    build(0, 4);
    EXPECT_EQ(slot(0, 0), 15960);
    EXPECT_EQ(slot(0, 1), 43);
    EXPECT_EQ(slot(0, 2), -1);
    EXPECT_EQ(SesUnitRec::animIndex.get(c, urec(0)), 0);
    u32 md = umodel(0);
    EXPECT_EQ(B3DModel::currentAnim.get(c, md), 15960);
    EXPECT_EQ(B3DModel::t0.get(c, md), 0.0f);
    EXPECT_EQ(B3DModel::t1.get(c, md), 40.0f);
    EXPECT_EQ(B3DModel::t2.get(c, md), 0.0f);
    EXPECT_EQ(B3DModel::t3.get(c, md), 1.0f);
    EXPECT_EQ(kind_of(0), 4);
    EXPECT_EQ(SesMotionRec::flags.get(c, mrec(0)), 0x0043);  // bits 1 and 6 kept
    EXPECT_EQ(mf(0, SesMotionRec::end), 20.0f);
    EXPECT_EQ(mf(0, SesMotionRec::speed), 2.0f);
    EXPECT_EQ(mf(0, SesMotionRec::time), 0.0f);
    EXPECT_EQ(mf(0, SesMotionRec::delay), 6.0f);
    EXPECT_EQ(mf(0, SesMotionRec::delayReload), 3.0f);
    EXPECT_EQ(SesMotionRec::repeat.get(c, mrec(0)), 1);
}

TEST_F(MotionSetsTest, LoopFlagComesFromTheEntryAfterTheLastOrTheCount) {
    anim(1, 40, 10);
    struct Case {
        u32 entries;
        u8 end_flags;
        u32 count;
        bool loops;
    } cases[] = {
        {2, 1, 1, true}, {2, 0, 1, false}, {2, 0, 2, true}, {2, 0, 255, true}, {2, 0, 0, false},
        {3, 0, 1, true},  // the next row's first flags byte
    };
    row(5, {{1, 0, 1}});  // the row after kind 4, first flags byte 1
    for (const Case& k : cases) {
        std::vector<Entry> e(k.entries, Entry{0, 0, 1});
        row(4, e, k.end_flags);
        B3DModel::flags.set(c, umodel(0), k.loops ? 0x0001 : 0x0005);
        SesMotionRec::kind.set(c, mrec(0), 0);
        build(0, 4, k.count);
        EXPECT_EQ(loops(0), k.loops) << k.entries << " " << (int)k.end_flags << " " << k.count;
        EXPECT_EQ(B3DModel::flags.get(c, umodel(0)) & 0x0001, 1);
    }
}

TEST_F(MotionSetsTest, FullLastRowHasNoLoopByteAfterIt) {
    rows(S.SesMotionAnimTbl_rows, 5);
    anim(1, 40, 10);
    row(4, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    wr8(c, at(S.SesMotionAnimTbl) + 12 * 5, 1);  // past the table: not read
    build(0, 4);
    EXPECT_FALSE(loops(0));
}

TEST_F(MotionSetsTest, RowWithoutAnimationsLeavesEverySlotEmpty) {
    row(4, {}, 0);
    wr8(c, at(S.SesMotionAnimTbl) + 12 * 4 + 1, 9);  // the marker's delay byte is no default
    wr16(c, at(S.SesAnimFileTbl) + 4 * 0xFFFF + 2, 10);  // nor is the frame count of "animation 0xFFFF"
    for (u32 i = 0; i < 3; i++) SesUnitRec::anim.set(c, urec(0), i, 7);
    build(0, 4);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(slot(0, i), -1) << i;
    EXPECT_EQ(mf(0, SesMotionRec::end), 0.0f);
    EXPECT_EQ(mf(0, SesMotionRec::delay), 0.0f);
    EXPECT_EQ(mf(0, SesMotionRec::speed), MAX_FLOAT);  // the fixture's 30 / 0
    EXPECT_EQ(B3DModel::currentAnim.get(c, umodel(0)), -1);
}

TEST_F(MotionSetsTest, PilotVariantAndTheRaisedRequest) {
    GlbPilotRec::animVariant.set(c, GlbPilotRec::at(4), 2);
    GlbEnemyPilotRec::animVariant.set(c, GlbEnemyPilotRec::at(1), 3);
    no_parts(1);  // unit 7: a robot of enemy 1, pilot 1
    anim(1, 100, 10);
    anim(2, 200, 10);
    row(26, {{0, 0, 1}, {0, 0, 2}});
    row(29, {{0, 0, 1}});
    struct Case {
        u32 unit;
        u16 request;
        s32 first, second;
        u16 kind;
    } cases[] = {
        {0, 26, 102, 202, 26}, {0, 29, 102, -1, 29}, {7, 26, 103, 203, 26},
        {0, 254, 105, 205, 26}, {7, 254, 105, 205, 26},
    };
    for (const Case& k : cases) {
        SesMotionRec::kind.set(c, mrec(k.unit), 0);
        build(k.unit, k.request);
        EXPECT_EQ(slot(k.unit, 0), k.first) << k.unit << " " << k.request;
        EXPECT_EQ(slot(k.unit, 1), k.second) << k.unit << " " << k.request;
        EXPECT_EQ(kind_of(k.unit), k.kind) << k.unit << " " << k.request;
    }
    // 26 playing: a second 26 is refused, a raised request restarts it.
    SesMotionRec::kind.set(c, mrec(0), 0);
    build(0, 26);
    SesUnitRec::anim.set(c, urec(0), 0, 7);
    build(0, 26);
    EXPECT_EQ(slot(0, 0), 7);
    build(0, 254);
    EXPECT_EQ(slot(0, 0), 105);
}

TEST_F(MotionSetsTest, HandWeaponShiftsTheIdsOfKinds30And35) {
    anim(1, 100, 10);
    row(30, {{0, 0, 1}});
    row(35, {{0, 0, 1}});
    rows(S.SesBukiAnimOfsTbl_rows, 20);
    u32 ofs = at(S.SesBukiAnimOfsTbl);
    wr8(c, ofs + 3, 5);            // item 415
    wr8(c, ofs + 4, (u8)-2);       // item 416
    wr8(c, ofs - 2, 40);           // before the table: no row of item 410
    wr8(c, ofs + 20, 40);          // item 432, past the rows
    u32 v = GlbVrekRec::at(4) + GlbVrekRec::equip;
    struct Case {
        u16 kind;
        s32 zero_at;  // the entry at position 0, -1 none (the word after the six)
        u16 item;
        s32 id;
    } cases[] = {
        {30, 0, 415, 104}, {35, 3, 416, 97}, {30, -1, 415, 104}, {30, 2, 410, 100}, {30, 5, 432, 100},
    };
    for (const Case& k : cases) {
        for (u32 j = 0; j < 7; j++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v, j), (u16)((s32)j == k.zero_at ? 0 : 1 + j));
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(v, j), 999);
        }
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(v, k.zero_at < 0 ? 6 : (u32)k.zero_at), k.item);
        SesMotionRec::kind.set(c, mrec(0), 0);
        build(0, k.kind);
        EXPECT_EQ(slot(0, 0), k.id) << k.kind << " " << k.item;
    }
    // An enemy robot's Vrek record has the same list.
    no_parts(1);
    u32 ev = GlbEnemyVrekRec::at(1) + GlbEnemyVrekRec::equip;
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(ev, 1), 0);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(ev, 0), 2);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(ev, 1), 416);
    build(7, 30);
    EXPECT_EQ(slot(7, 0), 97);
}

TEST_F(MotionSetsTest, MissingAnimationStopsWithItsIdAndKind) {
    anim(1, 16000, 10);
    row(26, {{0, 0, 1}});
    anim(2, 15999, 10);
    row(4, {{0, 0, 2}});
    struct Case {
        u16 request;
        u32 id, kind;
    } cases[] = {{4, 15999, 4}, {254, 16005, 26}};
    for (const Case& k : cases) {
        SesMotionRec::kind.set(c, mrec(0), 0);
        try {
            build(0, k.request);
            ADD_FAILURE() << "no stop for " << k.request;
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, at(S.SesMotionSetMessage));
            ASSERT_GE(s.values.size(), 2u);
            EXPECT_EQ(s.values[0], k.id);
            EXPECT_EQ(s.values[1], k.kind);
        }
    }
}

TEST_F(MotionSetsTest, SpecialModelsUseTheirSetAndTheSpecialRows) {
    special_anim(2, 1, 129, 16);
    special_anim(2, 2, 300, 8);  // below 15961 and still searched
    special_anim(2, 3, 131, 4);
    loaded(50, 300);
    row(4, {{0, 5, 1}, {0, 0, 2}, {0, 0, 3}}, 0, true);
    row(10, {{0, 0, 3}}, 0, true);
    struct Case {
        u16 owner;  // the first owner of the special animation rows
        s32 first;
    } cases[] = {{0, 26}, {9, 30}};
    for (const Case& k : cases) {
        wr16(c, at(S.SesSpecialEnemyVrek), k.owner);
        SesMotionRec::kind.set(c, mrec(SPECIAL_UNIT), 0);
        build(SPECIAL_UNIT, 4);
        EXPECT_EQ(slot(SPECIAL_UNIT, 0), k.first) << k.owner;
        EXPECT_EQ(slot(SPECIAL_UNIT, 1), 53);
        EXPECT_EQ(slot(SPECIAL_UNIT, 2), k.first + 2);
        EXPECT_EQ(mf(SPECIAL_UNIT, SesMotionRec::end), 16.0f);
        EXPECT_EQ(mf(SPECIAL_UNIT, SesMotionRec::delay), 5.0f);
    }
    build(SPECIAL_UNIT, 254);  // played as kind 10
    EXPECT_EQ(kind_of(SPECIAL_UNIT), 10);
    EXPECT_EQ(slot(SPECIAL_UNIT, 0), 32);
    // An id that is not loaded stops with the special builder's message,
    // the id and the kind.
    special_anim(2, 2, 301, 8);
    SesMotionRec::kind.set(c, mrec(SPECIAL_UNIT), 0);
    try {
        build(SPECIAL_UNIT, 4);
        ADD_FAILURE() << "no stop";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, at(S.SesSpecialMotionSetMessage));
        ASSERT_GE(s.values.size(), 2u);
        EXPECT_EQ(s.values[0], 301u);
        EXPECT_EQ(s.values[1], 4u);
    }
}

TEST_F(MotionSetsTest, SpecialTypeWithoutASetBuildsAnEmptyMotion) {
    rows(S.SesEnemyTypeTbl_rows, 32);
    fixed_enemy(0, 300 + 32, 0xFF, 1);  // a special model past the set table's rows
    special_anim(1, 1, 129, 16);
    row(4, {{0, 5, 1}}, 0, true);
    build(SPECIAL_UNIT, 4);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(slot(SPECIAL_UNIT, i), -1) << i;
    EXPECT_EQ(mf(SPECIAL_UNIT, SesMotionRec::end), 0.0f);
    EXPECT_EQ(kind_of(SPECIAL_UNIT), 4);
}

TEST_F(MotionSetsTest, UnitWithoutAModelIsNotWrittenThrough) {
    anim(1, 40, 10);
    row(4, {{0, 0, 1}});
    SesUnitRec::model.set(c, urec(2), -1);  // the fixture's B3D_GetModel answers 0
    std::vector<u8> low;
    for (u32 a = 0; a < 128; a++) low.push_back(rd8(c, a));
    build(2, 4, 2);
    for (u32 a = 0; a < 128; a++) EXPECT_EQ(rd8(c, a), low[a]) << a;
    EXPECT_EQ(slot(2, 0), 40);
    EXPECT_EQ(mf(2, SesMotionRec::speed), 3.0f);  // the fixture's 30 / 10
}
}  // namespace
