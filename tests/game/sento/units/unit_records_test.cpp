#include "game/common/window_kit/win_common.h"
#include "game/sento/sento_offsets.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/sento_fixture.h"

class UnitRecordsTest : public SentoFixture {};

// Only the slot entry decides, on the low 8 bits of the number.
TEST_F(UnitRecordsTest, SideOfEveryNumber) {
    party(0, 0, 3);
    party(4, 1, 5, 0);  // down (HP 0) still counts
    enemy(0, 0);        // enemy number 0 is an enemy
    enemy(4, 12);
    struct Case {
        u32 n;
        s32 side;
    } cases[] = {{0, 1}, {1, -1}, {4, 1}, {5, -1}, {6, 2}, {7, -1}, {10, 2}, {11, -1}, {255, -1}, {262, 2}, {0x100, 1}};
    for (auto k : cases) EXPECT_EQ(run(S.TekiMikataHantei, {k.n}), k.side) << k.n;
}

TEST_F(UnitRecordsTest, MikataDataWritesTheThreeRecordsOrNothing) {
    party(2, 4, 7);
    enemy(1, 3);
    u32 out = scratch(12);
    put_words(out, {0xAAAA, 0xBBBB, 0xCCCC});
    EXPECT_EQ(run(S.RpgNaibu_GetMikataData, {7, out}), -1);
    EXPECT_EQ(rd32(c, out), 0xAAAAu);
    EXPECT_EQ(run(S.RpgNaibu_GetMikataData, {2, out}, 1), 0);  // the sub-menu image's copy
    EXPECT_EQ(rd32(c, out), GlbPartyMemberRec::at(4));
    EXPECT_EQ(rd32(c, out + 4), GlbPilotRec::at(7));
    EXPECT_EQ(rd32(c, out + 8), GlbVrekRec::at(7));
}

TEST_F(UnitRecordsTest, TekiDataWritesTheThreeRecordsOrNothing) {
    party(0, 0, 1);
    enemy(2, 0, 500, 17, 23);  // enemy number 0 is an enemy
    enemy(4, 269, 500, 3, 4);
    u32 out = scratch(12);
    put_words(out, {0xAAAA, 0xBBBB, 0xCCCC});
    for (u32 n : {0u, 7u, 11u}) EXPECT_EQ(run(S.RpgNaibu_GetTekiData, {n, out}), -1) << n;
    EXPECT_EQ(rd32(c, out + 8), 0xCCCCu);
    EXPECT_EQ(run(S.RpgNaibu_GetTekiData, {8, out}), 0);
    EXPECT_EQ(rd32(c, out), GlbEnemySlotRec::at(2));
    EXPECT_EQ(rd32(c, out + 4), GlbEnemyPilotRec::at(23));
    EXPECT_EQ(rd32(c, out + 8), GlbEnemyVrekRec::at(17));
    EXPECT_EQ(run(S.RpgNaibu_GetTekiData, {0x10A, out}, 1), 0);
    EXPECT_EQ(rd32(c, out + 4), GlbEnemyPilotRec::at(4));
    EXPECT_EQ(rd32(c, out + 8), GlbEnemyVrekRec::at(3));
}

// Members are found by record, slots by slot; 255 is an empty record's
// character, and only the low 16 bits of the number count.
TEST_F(UnitRecordsTest, CharacterLookups) {
    party(0, 2, 6);
    party(3, 4, 9);
    party(4, 4, 9);  // two slots, one member: the lower slot
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(5), 1);  // a member placed in no slot
    struct Case {
        u32 ch;
        s32 member, slot;
    } cases[] = {{6, 2, 0}, {9, 4, 3}, {1, 5, 255}, {255, 0, 255}, {300, -1, 255}, {0x10006, 2, 0}, {4, -1, 255}};
    for (const Case& k : cases) {
        EXPECT_EQ(run(S.GetPartyMemberIdx, {k.ch}), k.member) << k.ch;
        EXPECT_EQ(run(S.ComonNaibu_GetTairetsuNo, {k.ch}), k.slot) << k.ch;
    }
    for (u32 m : {0u, 1u, 3u}) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0);
    EXPECT_EQ(run(S.GetPartyMemberIdx, {255}), -1);
}

// The battle image's known rows enter its table at their offsets and run
// there.
TEST_F(UnitRecordsTest, TheBattleImagesKnownRowsRunAtTheirAddress) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    party(1, 0, 2);
    u32 out = scratch(12);
    EXPECT_EQ(run_at(BASE + sento_offsets.RpgNaibu_GetMikataData.off, {1, out}), 0);
    EXPECT_EQ(rd32(c, out + 4), GlbPilotRec::at(2));
    EXPECT_EQ(run_at(BASE + sento_offsets.TekiMikataHantei.off, {6}), -1);
    dll_sento_base = saved;
}

// The window toolkit reaches the unit data through its own call word: one
// pointed at the battle image's known row reaches the real body.
TEST_F(UnitRecordsTest, AToolkitCallWordReachesTheKnownRow) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    static u32 kit_base;
    kit_base = scratch(0x20);
    WinRows rows;
    rows.chara_name.off = 0x0, rows.mikata_jal.off = 0x10;
    static WinLayout kit{{"sento", &kit_base}, WinRows{}};
    static_cast<WinRows&>(kit) = rows;
    put_jal(kit_base + 0x10, BASE + sento_offsets.RpgNaibu_GetMikataData.off);
    fake(kit_base, [](EeCtx* c) { WINCMN_GetCharaName_body(c, kit); }, "WINCMN_GetCharaName");
    party(2, 1, 4);
    put_text(GlbPilotRec::name.at(GlbPilotRec::at(4)), "Aria");
    u32 buf = scratch(16);
    run_at(kit_base, {2, buf});
    EXPECT_EQ(text(buf), "Aria");
    run_at(kit_base, {7, buf});  // no party unit: an empty name
    EXPECT_EQ(text(buf), "");
    dll_sento_base = saved;
}

using UnitRecordsDeathTest = UnitRecordsTest;
TEST_F(UnitRecordsDeathTest, AnUnknownRowStopsNamingLayoutAndRow) {
    EXPECT_DEATH(RpgNaibu_GetMikataData_body(c, sub_units),
                 "the sub layout lacks the offset of RpgNaibu_GetMikataData");
}
