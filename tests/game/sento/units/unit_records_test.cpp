#include "game/dlls/dll_offsets.h"
#include "runtime/ee/dll.h"
#include "support/sento_bench.h"

class UnitRecordsTest : public SentoBench {};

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

using UnitRecordsDeathTest = UnitRecordsTest;
TEST_F(UnitRecordsDeathTest, AnUnknownRowStopsNamingLayoutAndRow) {
    EXPECT_DEATH(RpgNaibu_GetMikataData_body(c, sub_units), "the sub layout lacks the offset of RpgNaibu_GetMikataData");
}
