#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
class EquipCountTest : public TownListFixture {
protected:
    static constexpr u16 PIECE = 420, PART = 150, PART_NO = 37;
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0xFF);
        for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++)
            for (u32 k = 0; k < 10; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(s), k, 0xFFFF);
        for (u32 u = 0; u < GlbVrekRec::COUNT; u++)
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(u), k, 0xFFFF);
        item(PIECE, 1, 0);
        item(PART, 2, PART_NO);
        item(5, 0, 0);
    }
    void item(u16 n, u8 cls, u16 index) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(n), cls);
        GlbItemRec::index.set(c, GlbItemRec::at(n), index);
    }
    void member(u32 m, u8 chara) { GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), chara); }
    void equip(u8 chara, u32 e, u16 item) {
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e), item);
    }
    s32 count(u32 item) { return run_in(T, T.sobiChuItemCnt, {item}); }
};

// An equipment piece counts every slot of the party's units that holds it,
// never a stock record; a member record left empty is passed over.
TEST_F(EquipCountTest, EquipmentCountsThePartyUnitsSlots) {
    member(0, 3), member(2, 7), member(4, 9);
    for (u32 e : {0u, 2u, 5u}) equip(3, e, PIECE);
    equip(7, 1, PIECE);
    equip(1, 0, PIECE);  // a unit whose rider is not in the party
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(0), 0, PIECE);
    EXPECT_EQ(count(PIECE), 4);
    member(2, 0xFF);
    EXPECT_EQ(count(PIECE), 3);
}

// A unit part is found by its part number, in party and stock units; a
// stock record whose body entry is empty is skipped whole.
TEST_F(EquipCountTest, PartsAreFoundByTheirPartNumber) {
    member(1, 2);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 3, PART_NO);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 4, PART_NO);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 5, PART);  // the item number: not counted
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(3), 0, 12);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(3), 9, PART_NO);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(4), 6, PART_NO);  // an empty record
    EXPECT_EQ(count(PART), 3);
    // A usable item is never counted, and with nobody in the party nor in
    // stock nothing is.
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 0, 5);
    EXPECT_EQ(count(5), 0);
    member(1, 0xFF);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(3), 0, 0xFFFF);
    EXPECT_EQ(count(PART), 0);
}
}  // namespace
