/*
 * Checks which entries of a town's top menu are shown and which can be chosen, by running the
 * overlay's own routine over a hand-built game state. Each test writes table rows, party, stock,
 * money or inventory, calls the routine with a menu kind and a shop number, and compares the two
 * bit masks it leaves in memory. The shop number picks the table row, so a test must fill the row
 * it then asks for. State lasts between the cases of one test, so the loops reset or overwrite
 * what an earlier case left behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using S = GlbStockVrekRec;

class TownTopMenuTest : public TownFixture {
protected:
    // The routine gets these as two output addresses. Each mask is one byte, and bit n stands for
    // menu entry n in both.
    static constexpr u32 SHOWN = 0x1ECA000, ENABLED = 0x1ECA004;
    static constexpr u16 BODY = 120;

    void SetUp() override {
        TownFixture::SetUp();
        // Kinds 0-5: the inn, two shops, the hangar, nothing, the guest hall.
        jump_table(T, T.TopMenuSelectTable_hi,
                   {&T.TownNaibu_TopMenuSelectChk_70, &T.TownNaibu_TopMenuSelectChk_1a4,
                    &T.TownNaibu_TopMenuSelectChk_210, &T.TownNaibu_TopMenuSelectChk_298,
                    &T.TownNaibu_TopMenuSelectChk_6ac, &T.TownNaibu_TopMenuSelectChk_600});
        // The code is reached through jump tables, so their targets must be filled in before the
        // first call.
        jump_table(T, T.KyokaCostTable_hi,
                   {&T.TownNaibu_VrekKyokaCostLevel_d0, &T.TownNaibu_VrekKyokaCostLevel_d8,
                    &T.TownNaibu_VrekKyokaCostLevel_e4, &T.TownNaibu_VrekKyokaCostLevel_ec,
                    &T.TownNaibu_VrekKyokaCostLevel_118, &T.TownNaibu_VrekKyokaCostLevel_13c,
                    &T.TownNaibu_VrekKyokaCostLevel_160, &T.TownNaibu_VrekKyokaCostLevel_18c});
        // Empty has to be written out as 0xFF, because 0 is a usable value here: member() stores
        // slot 0 as record 0. Stock records use 0xFFFF as their free mark for the same reason.
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0xFF);
        for (u32 i = 0; i < S::COUNT; i++) S::parts.set(c, S::at(i), 0xFFFF);
        // An item missing from in_use counts as 0 in use, since the map's operator[] adds a zero
        // entry.
        fake(at_in(T, T.sobiChuItemCnt), [this](EeCtx* c) { ret(c, in_use[arg(c, 0)]); });
    }
    // Runs the test for a kind and shop; the masks as {shown, enabled}.
    std::vector<u32> masks(s32 kind, s32 shop, s32* result = nullptr) {
        // The two patterns differ and neither is an expected mask, so a mask the routine fails to
        // write shows up as a mismatch.
        wr8(c, SHOWN, 0xAA), wr8(c, ENABLED, 0x55);
        s32 r = run_in(T, T.TownNaibu_TopMenuSelectChk, {(u32)kind, (u32)shop, SHOWN, ENABLED});
        if (result) *result = r;
        return {rd8(c, SHOWN), rd8(c, ENABLED)};
    }
    // For kinds that must succeed. r starts at 1, so the 0 expected here can only come from the
    // call.
    std::vector<u32> masks_of(s32 kind, s32 shop) {
        s32 r = 1;
        std::vector<u32> m = masks(kind, shop, &r);
        EXPECT_EQ(r, 0) << "kind " << kind;
        return m;
    }
    // Character ch in party slot s (member record s).
    void member(u32 s, u8 ch) {
        GlbBattleSlot.set(c, s, (u8)s);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(s), ch);
    }
    void guest(u32 ch) { GlbPilotRec::flags.set(c, GlbPilotRec::at(ch), 1); }
    // Takes a record address, not an index. The hangar test also passes stock records, so this
    // relies on both record types keeping their levels at the same offset.
    void levels(u32 rec, u8 hp, u8 attack, u8 speed) {
        GlbVrekRec::levels.set(c, rec, 0, hp), GlbVrekRec::levels.set(c, rec, 1, attack);
        GlbVrekRec::levels.set(c, rec, 2, speed);
    }
    std::map<u32, s32> in_use;
};

TEST_F(TownTopMenuTest, KindsOutsideTheTableAndTheEmptyKindGiveMinusOneWithEmptyMasks) {
    // 6 is the first kind past the six table entries. 4 lies inside the table but leads to the
    // empty entry, and must answer just like a kind outside it.
    for (s32 kind : {7, -1, 6, 0x86, 4}) {
        s32 r = 0;
        EXPECT_EQ(masks(kind, 0, &r), (std::vector<u32>{0, 0})) << kind;
        EXPECT_EQ(r, -1) << kind;
    }
}

TEST_F(TownTopMenuTest, TheInnShowsWhatItOffersAndEnablesWhatThePartyCanPay) {
    struct Case {
        const char* what;
        s16 stay, rest, guests;
        s32 money;
        bool joiner, leaver;
        std::vector<u32> want;
    };
    // Bit 0 is the stay and bit 1 the rest: a price of -1 hides the entry, while 0 shows it and
    // costs nothing. Bits 3 and 4 are joining and leaving, shown when the row has guests. Bits 2
    // and 5 are on in every case. With 299 against a price of 300, 0x27 is shown but bit 0 drops
    // out, giving 0x26.
    const Case cases[] = {
        {"short by one", 300, 100, 0, 299, false, false, {0x27, 0x26}},
        {"exactly", 300, 100, 0, 300, false, false, {0x27, 0x27}},
        {"rest only, free", -1, 0, 0, 0, false, false, {0x26, 0x26}},
        {"guests, none may join", -1, -1, 1, 0, false, false, {0x3C, 0x24}},
        {"guests, one may join (and so may leave)", -1, -1, 1, 0, true, false, {0x3C, 0x3C}},
        {"guests, one may leave", -1, -1, 1, 0, false, true, {0x3C, 0x34}},
    };
    u32 rows = global(T, T.YadoyaTable_InnMenu_hi) + 3 * YadoyaRow::SIZE;
    for (const Case& k : cases) {
        YadoyaRow::stay.set(c, rows, k.stay), YadoyaRow::rest.set(c, rows, k.rest);
        YadoyaRow::guests.set(c, rows, k.guests);
        GlbMoney.set(c, k.money);
        // Character 2 is in the party (it may leave when it is a guest);
        // character 9 may join when it is a guest.
        member(0, 2);
        // Both flags are written for every case, so no guest carries over from the one before.
        GlbPilotRec::flags.set(c, GlbPilotRec::at(9), k.joiner);
        GlbPilotRec::flags.set(c, GlbPilotRec::at(2), 0);
        if (k.leaver) {
            for (u32 s = 1; s < 6; s++) member(s, (u8)s + 3);  // a full party: nobody joins
            guest(2);
        }
        EXPECT_EQ(masks_of(0, 3), k.want) << k.what;
        // Undoes the full party by emptying the slots; the member records may keep their
        // characters, as no slot points to them.
        for (u32 s = 1; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
    }
}

TEST_F(TownTopMenuTest, ShopsEnableSellingOnceAnItemIsHeldInMoreCopiesThanAreInUse) {
    struct Case {
        const char* what;
        std::map<u32, u8> held;
        std::map<u32, s32> used;
        u32 enabled;
    };
    // Selling is bit 1, so 0x05 becomes 0x07 once one copy is spare: 3 held less 2 used leaves 1,
    // while 2 less 2 leaves none. Item 350 is never bought but 351 is, which pins the end of that
    // range.
    const Case cases[] = {
        {"nothing held", {}, {}, 0x05},
        {"only items the shops never buy", {{268, 1}, {350, 5}, {573, 2}, {851, 9}}, {}, 0x05},
        {"held twice, used twice", {{20, 2}}, {{20, 2}}, 0x05},
        {"held three times, used twice", {{20, 3}}, {{20, 2}}, 0x07},
        {"the last number", {{982, 1}}, {}, 0x07},
        {"item 0", {{0, 1}}, {}, 0x07},
        {"just outside a range", {{351, 1}}, {}, 0x07},
    };
    for (s32 kind : {1, 2}) {
        for (const Case& k : cases) {
            for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryNum.set(c, i, 0);
            for (auto [i, n] : k.held) GlbInventoryNum.set(c, i, n);
            in_use = k.used;
            EXPECT_EQ(masks_of(kind, 0), (std::vector<u32>{0x07, k.enabled})) << kind << " " << k.what;
        }
    }
}

TEST_F(TownTopMenuTest, TheHangarEnablesEnhancementWhenAPartyOrStockUnitCanPayAStep) {
    u32 row = global(T, T.HangarTable_Kyoka_hi) + 2 * HangarRow::SIZE;
    // Offer 0 puts the enhancement entry, bit 0, on the menu. Whether it is enabled depends on the
    // units and the money.
    HangarRow::offers.set(c, row, 0, 1);
    GlbItemRec::price.set(c, GlbItemRec::at(BODY), 1000);
    member(0, 4), member(1, 6);
    for (u32 ch : {4u, 6u}) GlbVrekRec::parts.set(c, GlbVrekRec::at(ch), BODY), levels(GlbVrekRec::at(ch), 8, 8, 9);
    // With this much money, only the lack of a further step can keep bit 0 off.
    GlbMoney.set(c, 1000000);
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x20})) << "every party unit at the top, no stock";

    // Speed level 7 of character 6: 400 to pay.
    levels(GlbVrekRec::at(6), 8, 8, 7);
    GlbMoney.set(c, 399);
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x20}));
    GlbMoney.set(c, 400);
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x21}));

    // Stock units: records 0 and 1 at the top, 2 affordable; record 3
    // would be too, but the list of stock units ends at the first free one.
    levels(GlbVrekRec::at(6), 8, 8, 8);
    // Party units are now all at the top, so from here on bit 0 can come from the stock alone.
    for (u32 i = 0; i < 3; i++) S::parts.set(c, S::at(i), BODY), levels(S::at(i), 8, 8, 8);
    levels(S::at(2), 8, 1, 8);  // 75
    GlbMoney.set(c, 75);
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x21}));
    // Freeing record 2 leaves records 0 and 1, both at the top, before the first gap. Record 3 has
    // every step open but lies behind it.
    S::parts.set(c, S::at(2), 0xFFFF);
    S::parts.set(c, S::at(3), BODY), levels(S::at(3), 0, 0, 0);
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x20}));
    // Stock record 0 free: no stock unit is looked at.
    S::parts.set(c, S::at(2), BODY), S::parts.set(c, S::at(0), 0xFFFF);
    // Record 2 has its step for 75 back and 75 is still held, so the free record 0 alone keeps bit
    // 0 off.
    EXPECT_EQ(masks_of(3, 2), (std::vector<u32>{0x21, 0x20}));
}

TEST_F(TownTopMenuTest, TheHangarsOtherEntriesFollowItsRowAndThePartsHeld) {
    struct Case {
        std::vector<s16> offers;
        u8 held_class;
        s8 held;
        std::vector<u32> want;
    };
    // Offer n shows bit n for any nonzero value, so 7 and -1 count like 1: offers 2 and 4 give
    // 0x04 + 0x10, plus the constant 0x20, which is 0x34. Only bit 1 also needs a held item, of
    // class 2 and with a positive count.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 2, 1, {0x20, 0x20}},
        {{0, 1, 0, 0, 0}, 2, 1, {0x22, 0x22}},
        {{0, 1, 0, 0, 0}, 1, 1, {0x22, 0x20}},   // an equipment piece is no part
        {{0, 1, 0, 0, 0}, 2, -1, {0x22, 0x20}},  // a count read as a signed byte
        {{0, 0, 1, 0, -1}, 2, 0, {0x34, 0x34}},
        {{0, 0, 0, 7, 0}, 2, 0, {0x28, 0x28}},
    };
    u32 row = global(T, T.HangarTable_Kyoka_hi) + 5 * HangarRow::SIZE;
    for (const Case& k : cases) {
        for (u32 i = 0; i < 5; i++) HangarRow::offers.set(c, row, i, k.offers[i]);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(700), k.held_class);
        // A count of -1 is stored as 0xFF, which would be 255 copies if read unsigned.
        GlbInventoryNum.set(c, 700, (u8)k.held);
        EXPECT_EQ(masks_of(3, 5), k.want) << k.offers[1] << " " << (int)k.held;
    }
}

TEST_F(TownTopMenuTest, TheGuestHallOffersGuestsFromEventVariable6At251) {
    host_event_vars();
    u32 row = global(T, T.YadoyaTable_GuestMenu_hi) + 1 * YadoyaRow::SIZE;
    YadoyaRow::guests.set(c, row, 1);
    member(0, 2);
    // Character 2 is in the party and 8 is not, so one guest can leave and one can join.
    guest(2), guest(8);
    vars[6] = 250;
    EXPECT_EQ(masks_of(5, 1), (std::vector<u32>{0x09, 0x09}));
    vars[6] = 251;
    EXPECT_EQ(masks_of(5, 1), (std::vector<u32>{0x0F, 0x0F}));
    GlbPilotRec::flags.set(c, GlbPilotRec::at(2), 0);
    GlbPilotRec::flags.set(c, GlbPilotRec::at(8), 0);
    // The row still has guests, so bits 1 and 2 stay shown, but with no flagged character neither
    // is enabled.
    EXPECT_EQ(masks_of(5, 1), (std::vector<u32>{0x0F, 0x09}));
    YadoyaRow::guests.set(c, row, 0);
    // The variable is still 251 here: without guests in the row it does not bring the two entries
    // up.
    EXPECT_EQ(masks_of(5, 1), (std::vector<u32>{0x09, 0x09}));
}

}  // namespace
