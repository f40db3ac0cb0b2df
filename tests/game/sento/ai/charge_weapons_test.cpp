// The charge-attack weapon from the charge-weapon table: the row and pair
// found, the flag bits from the two weapon lists, and the row lookup of
// the battle calculation.
#include "support/game/sento/ai/sento_ai_revise_fixture.h"

namespace {

class ChargeWeaponsTest : public ReviseFixture {
protected:
    void SetUp() override {
        ReviseFixture::SetUp();
        empty_charge_weapons();
    }
    u16 weapon_of(u32 e, u8 kind, u16 charge, u16 id2 = 0x1234) {
        u32 cmd = scratch(8);
        set_command(cmd, kind, 14, charge, id2);
        run(S.BLGF_LogicOrgBoneChargeWeapon, {e, cmd});
        return (u16)BlgfLogicCommand::id2.get(c, cmd);
    }
};

TEST_F(ChargeWeaponsTest, TheRowAndPairGiveTheWeapon) {
    // Group 7's first row wins over its second; charge 30's first pair over
    // its second. Charge 31 fires no weapon.
    charge_weapon_row(2, 7, {{29, 500}, {30, 501}, {30, 502}, {31, -1}});
    charge_weapon_row(5, 7, {{32, 600}});
    charge_weapon_row(6, -1, {{30, 700}});  // a row of group -1 matches no 0xFFFF entry
    u32 e = entry(0, 0, 7), none = entry(1, 1, NONE), other = entry(2, 2, 8);
    struct { const char* what; u32 e; u8 kind; u16 charge; u16 want; } cases[] = {
        {"first matching pair", e, 3, 30, 501},
        {"a negative weapon gives none", e, 3, 31, NONE},
        {"only the first row of a group", e, 3, 32, 0x1234},
        {"not a charge attack", e, 1, 30, 0x1234},
        {"the none group", none, 3, 30, 0x1234},
        {"a group without a row", other, 3, 30, 0x1234},
    };
    for (auto& k : cases) EXPECT_EQ(weapon_of(k.e, k.kind, k.charge), k.want) << k.what;
}

TEST_F(ChargeWeaponsTest, TheWeaponListsSetBit15) {
    charge_weapon_row(0, 3, {{40, 100}, {41, 101}, {42, 102}, {43, 103}});
    struct { const char* what; std::vector<std::pair<u16, u8>> list0, list1; u16 charge, want; } cases[] = {
        {"list 0 with flag 1", {{99, 0}, {100, 1}}, {}, 40, 0x8064},
        // List 1 compares the id with bit 15 and misses it.
        {"list 1 after list 0's bit", {{101, 1}}, {{101, 0}, {0x8065, 0}}, 41, 0x8065},
        {"list 0 with flag 0, then list 1", {{102, 0}}, {{102, 1}}, 42, 0x8066},
        {"the first item of a list decides", {{102, 0}, {102, 1}}, {}, 42, 102},
        {"only the flag's bit 0 counts", {{100, 2}}, {{100, 3}}, 40, 0x8064},
        {"in neither list", {{200, 1}}, {{201, 1}}, 43, 103},
    };
    for (auto& k : cases) {
        u32 e = scratch(BlgfLogicData::SIZE);
        BlgfLogicData::weaponGroup.set(c, e, 3);
        for (auto& [id, flag] : k.list0) weapon_item(e, 0, id, flag);
        for (auto& [id, flag] : k.list1) weapon_item(e, 1, id, flag);
        EXPECT_EQ(weapon_of(e, 3, k.charge), k.want) << k.what;
    }
}

TEST_F(ChargeWeaponsTest, RowOfAnEnemyUnit) {
    charge_weapon_row(4, 9, {{40, 100}});
    entry(0, 2, 9), entry(1, 3, NONE), entry(2, 1, 9);
    u32 row = at(S.BlgfChargeWeaponTbl) + BlgfChargeWeaponRec::SIZE * 4;
    struct { u32 unit; u32 want; } cases[] = {{8, row}, {7, row}, {9, 0}, {10, 0}, {3, 0}, {0x108, row}};
    for (auto& k : cases) EXPECT_EQ((u32)run(S.BLGF_LogicGetOrgBoneChargeWeapon, {k.unit}), k.want) << k.unit;
    // Slot 3 (unit 9) has an entry, but beyond the entry count none.
    BlgfWork::entryCount.set(c, w, 1);
    EXPECT_EQ(run(S.BLGF_LogicGetOrgBoneChargeWeapon, {7}), 0);
    // Before any pass the work pointer is 0: no entries, whatever low
    // memory holds where a work area at 0 would have them.
    wr32(c, at(S.BlgfWorkPtr), 0);
    wr8(c, BlgfWork::entryCount.off, 1);
    BlgfLogicData::weaponGroup.set(c, BlgfWork::entry(0, 0), 9);
    EXPECT_EQ(run(S.BLGF_LogicGetOrgBoneChargeWeapon, {6}), 0);
}

}  // namespace
