// The rows of the town rules for prices, buying and selling, the inn and
// guests, the top-menu selectability and the enhancement costs, one struct
// per area, and their offsets in the town image at delta 0 (an image holding
// a copy of the code `delta` bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Town prices, buying and selling.
struct TownPriceRows {
    // The string only labels the row. The number arrives separately from town_price_offsets, so a
    // row added here needs a line there as well, or it stays at the value Off starts with.
    Off TownNaibu_GetSellPrice{"TownNaibu_GetSellPrice"};
    Off TownNaibu_GetStockUnitSellPrice{"TownNaibu_GetStockUnitSellPrice"};
    Off TownNaibu_GetBuyPrice{"TownNaibu_GetBuyPrice"};
    Off TownNaibu_BuyItem{"TownNaibu_BuyItem"};
    Off TownNaibu_SellItem{"TownNaibu_SellItem"};
    // The spelling Stokc recurs in the label string, in the offset line and in the call-word row
    // below, so a rename has to touch them together.
    Off TownNaibu_SellStokcUnit{"TownNaibu_SellStokcUnit"};
    Off TownNaibu_KonyujiSobiChk{"TownNaibu_KonyujiSobiChk"};
    // The shops' buy-price rates and the equipment shapes.
    Off ShopRateTable_hi{"ShopRateTable lui"};
    // A MIPS address is split over two instructions, so these rows locate the instructions and not
    // the table itself. Loads and addiu sign-extend the low half, which the upper half makes up
    // for: a table at 0x00129000 would be built from 0x0013 and 0x9000, as 0x00130000 - 0x7000.
    Off ShopRateTable_lo{"ShopRateTable low half"};
    Off EquipShapeTable_hi{"EquipShapeTable lui"};
    Off EquipShapeTable_lo{"EquipShapeTable low half"};
    // The inventory count service of another module.
    Off TownNaibu_BuyItem_InventoryCount_jal{"inventory count service call word in TownNaibu_BuyItem"};
    // The service is the same for the three callers, but each has a jal word of its own and so
    // needs its own row. These rows mark one instruction inside a function, not an entry point.
    Off TownNaibu_SellItem_InventoryCount_jal{"inventory count service call word in TownNaibu_SellItem"};
    Off TownNaibu_SellStokcUnit_InventoryCount_jal{"inventory count service call word in TownNaibu_SellStokcUnit"};
};
// One delta has to go to the whole group, because the inner instructions lie at fixed distances
// from their functions. With a delta of 0x100, for example, 0x0018B8 becomes 0x0019B8.
constexpr void town_price_offsets(TownPriceRows& r, s32 delta) {
    // This is also where TownNaibu_TopMenuSelectChk ends: 0x0011D8 plus its registered size of
    // 1760 bytes is 0x0018B8, so the two functions touch without overlapping.
    r.TownNaibu_GetSellPrice.off = shifted(0x0018B8, delta);
    r.TownNaibu_GetStockUnitSellPrice.off = shifted(0x0018F8, delta);
    r.TownNaibu_GetBuyPrice.off = shifted(0x0019B8, delta);
    r.TownNaibu_BuyItem.off = shifted(0x001A10, delta);
    r.TownNaibu_SellItem.off = shifted(0x001A60, delta);
    r.TownNaibu_SellStokcUnit.off = shifted(0x001AC8, delta);
    r.TownNaibu_KonyujiSobiChk.off = shifted(0x001BB8, delta);
    // Both halves lie inside TownNaibu_GetBuyPrice, at 0x0019B8 + 0x18 and + 0x20, with one other
    // instruction between them.
    r.ShopRateTable_hi.off = shifted(0x0019D0, delta);
    r.ShopRateTable_lo.off = shifted(0x0019D8, delta);
    // This pair belongs to TownNaibu_KonyujiSobiChk, at 0x001BB8 + 0x6C and + 0x74.
    r.EquipShapeTable_hi.off = shifted(0x001C24, delta);
    r.EquipShapeTable_lo.off = shifted(0x001C2C, delta);
    // The three call words sit at +0x18, +0x1C and +0x60 from the entries of their own functions;
    // the distances differ, so one cannot be derived from another.
    r.TownNaibu_BuyItem_InventoryCount_jal.off = shifted(0x001A28, delta);
    r.TownNaibu_SellItem_InventoryCount_jal.off = shifted(0x001A7C, delta);
    r.TownNaibu_SellStokcUnit_InventoryCount_jal.off = shifted(0x001B28, delta);
}

// Inn and guest rules.
struct TownInnRows {
    Off TownNaibu_GetYadoyaCredit{"TownNaibu_GetYadoyaCredit"};
    Off TownNaibu_ShukuhakuShuri{"TownNaibu_ShukuhakuShuri"};
    Off TownNaibu_Kyukei{"TownNaibu_Kyukei"};
    // The top-menu tests call this with a character number and take only the result 1 as yes. One
    // such character is enough to enable the joining entry.
    Off TownNaibu_AddGuestChk{"TownNaibu_AddGuestChk"};
    Off TownNaibu_AddGuest{"TownNaibu_AddGuest"};
    // The leaving counterpart of TownNaibu_AddGuestChk: the top menu asks both for each character
    // and sets the two entries independently.
    Off TownNaibu_SubPtMemberChk{"TownNaibu_SubPtMemberChk"};
    Off TownNaibu_SubGuest{"TownNaibu_SubGuest"};
    Off TownNaibu_MakeGuestAddList{"TownNaibu_MakeGuestAddList"};
    Off TownNaibu_MakeGuestSubList{"TownNaibu_MakeGuestSubList"};
    // The inns' prices, read by the credit query.
    Off YadoyaTable_GetYadoyaCredit_hi{"YadoyaTable lui in TownNaibu_GetYadoyaCredit"};
    // This pair serves the credit query alone. The top-menu test reaches the same table through
    // its own instructions, which have rows in TownTopMenuRows.
    Off YadoyaTable_GetYadoyaCredit_lo{"YadoyaTable low half in TownNaibu_GetYadoyaCredit"};
    // The party-join service and the two member-leave services of another module.
    Off TownNaibu_AddGuest_PartyJoin_jal{"party-join service call word in TownNaibu_AddGuest"};
    Off TownNaibu_SubGuest_LeaveFirst_jal{"first member-leave service call word in TownNaibu_SubGuest"};
    Off TownNaibu_SubGuest_LeaveSecond_jal{"second member-leave service call word in TownNaibu_SubGuest"};
};
constexpr void town_inn_offsets(TownInnRows& r, s32 delta) {
    r.TownNaibu_GetYadoyaCredit.off = shifted(0x001CF0, delta);
    r.TownNaibu_ShukuhakuShuri.off = shifted(0x001D28, delta);
    r.TownNaibu_Kyukei.off = shifted(0x001DC0, delta);
    r.TownNaibu_AddGuestChk.off = shifted(0x001E48, delta);
    r.TownNaibu_AddGuest.off = shifted(0x001EF0, delta);
    r.TownNaibu_SubPtMemberChk.off = shifted(0x001F50, delta);
    r.TownNaibu_SubGuest.off = shifted(0x001F80, delta);
    r.TownNaibu_MakeGuestAddList.off = shifted(0x0020D0, delta);
    r.TownNaibu_MakeGuestSubList.off = shifted(0x002188, delta);
    r.YadoyaTable_GetYadoyaCredit_hi.off = shifted(0x001CFC, delta);
    r.YadoyaTable_GetYadoyaCredit_lo.off = shifted(0x001D00, delta);
    r.TownNaibu_AddGuest_PartyJoin_jal.off = shifted(0x001F38, delta);
    // The two calls are three words apart (0x001FF0 and 0x001FFC), so only the first jal's delay
    // slot and one more instruction stand between them.
    r.TownNaibu_SubGuest_LeaveFirst_jal.off = shifted(0x001FF0, delta);
    r.TownNaibu_SubGuest_LeaveSecond_jal.off = shifted(0x001FFC, delta);
}

// Town top-menu selectability.
struct TownTopMenuRows {
    Off TownNaibu_TopMenuSelectChk{"TownNaibu_TopMenuSelectChk"};
    // The suffix is the byte distance from the function's entry. The top-menu code compares the
    // target read from the jump table with these labels to pick a test; when none matches, it
    // jumps to the target in the image instead. The labels are also registered as entries of their
    // own.
    Off TownNaibu_TopMenuSelectChk_70{"TownNaibu_TopMenuSelectChk+0x70"};
    // This label and +0x210 are separate targets, yet both run the same shop test.
    Off TownNaibu_TopMenuSelectChk_1a4{"TownNaibu_TopMenuSelectChk+0x1a4"};
    Off TownNaibu_TopMenuSelectChk_210{"TownNaibu_TopMenuSelectChk+0x210"};
    Off TownNaibu_TopMenuSelectChk_298{"TownNaibu_TopMenuSelectChk+0x298"};
    Off TownNaibu_TopMenuSelectChk_600{"TownNaibu_TopMenuSelectChk+0x600"};
    // This case answers -1 and leaves both masks empty.
    Off TownNaibu_TopMenuSelectChk_6ac{"TownNaibu_TopMenuSelectChk+0x6ac"};
    // The facility kinds' jump table.
    Off TopMenuSelectTable_hi{"TopMenuSelectTable lui"};
    // The table is read only for kinds 0 to 5; a larger kind returns -1 before the pair is used.
    Off TopMenuSelectTable_lo{"TopMenuSelectTable low half"};
    // The inn rows: the inn's pair with the low halves of its later reads,
    // and the guest-only facility's pair.
    Off YadoyaTable_InnMenu_hi{"YadoyaTable lui in TownNaibu_TopMenuSelectChk for the inn"};
    // This low half and the two below share the one upper half above. A negative price means the
    // inn does not offer the entry, while a price of 0 shows it and asks only that the money is
    // not negative.
    Off YadoyaTable_InnMenu_lo{"YadoyaTable low half in TownNaibu_TopMenuSelectChk for the stay price"};
    Off YadoyaTable_InnMenu_rest_lo{"YadoyaTable low half in TownNaibu_TopMenuSelectChk for the rest price"};
    Off YadoyaTable_InnMenu_guest_lo{"YadoyaTable low half in TownNaibu_TopMenuSelectChk for the inn's guests"};
    // The guest hall is entered at its own label and does not pass through the inn's lui, so it
    // needs a complete pair.
    Off YadoyaTable_GuestMenu_hi{"YadoyaTable lui in TownNaibu_TopMenuSelectChk for the guest hall"};
    Off YadoyaTable_GuestMenu_lo{"YadoyaTable low half in TownNaibu_TopMenuSelectChk for the guest hall"};
    // The hangar rows: enhancement, parts (with a second upper half on one
    // path) and the entries the row alone decides.
    Off HangarTable_Kyoka_hi{"HangarTable lui in TownNaibu_TopMenuSelectChk for the enhancement"};
    // The hangar row's offers are indexed by menu entry: 0 for the enhancement here, 1 for the
    // parts, and 2 to 4 through the last pair.
    Off HangarTable_Kyoka_lo{"HangarTable low half in TownNaibu_TopMenuSelectChk for the enhancement"};
    Off HangarTable_Parts_hi{"HangarTable lui in TownNaibu_TopMenuSelectChk for the parts"};
    Off HangarTable_Parts_lo{"HangarTable low half in TownNaibu_TopMenuSelectChk for the parts"};
    // The parts have two upper halves but a single low-half row; the menu test pairs that low half
    // with the first.
    Off HangarTable_Parts_hi2{"HangarTable lui in TownNaibu_TopMenuSelectChk for the parts on its other path"};
    Off HangarTable_Rest_hi{"HangarTable lui in TownNaibu_TopMenuSelectChk for the other entries"};
    Off HangarTable_Rest_lo{"HangarTable low half in TownNaibu_TopMenuSelectChk for the other entries"};
    // The town list windows' count of the pieces in use (no image gives
    // its offset yet).
    Off sobiChuItemCnt{"sobiChuItemCnt"};
};
constexpr void town_top_menu_offsets(TownTopMenuRows& r, s32 delta) {
    r.TownNaibu_TopMenuSelectChk.off = shifted(0x0011D8, delta);
    // Each label's offset must equal the entry plus its suffix: 0x0011D8 + 0x70 = 0x001248, and
    // for the last one 0x0011D8 + 0x6AC = 0x001884.
    r.TownNaibu_TopMenuSelectChk_70.off = shifted(0x001248, delta);
    r.TownNaibu_TopMenuSelectChk_1a4.off = shifted(0x00137C, delta);
    r.TownNaibu_TopMenuSelectChk_210.off = shifted(0x0013E8, delta);
    r.TownNaibu_TopMenuSelectChk_298.off = shifted(0x001470, delta);
    r.TownNaibu_TopMenuSelectChk_600.off = shifted(0x0017D8, delta);
    r.TownNaibu_TopMenuSelectChk_6ac.off = shifted(0x001884, delta);
    r.TopMenuSelectTable_hi.off = shifted(0x00122C, delta);
    r.TopMenuSelectTable_lo.off = shifted(0x001234, delta);
    // The inn's four instructions lie within its case, from 0x001248 up to the shop label at
    // 0x00137C.
    r.YadoyaTable_InnMenu_hi.off = shifted(0x00124C, delta);
    r.YadoyaTable_InnMenu_lo.off = shifted(0x001258, delta);
    r.YadoyaTable_InnMenu_rest_lo.off = shifted(0x0012A4, delta);
    r.YadoyaTable_InnMenu_guest_lo.off = shifted(0x0012EC, delta);
    r.YadoyaTable_GuestMenu_hi.off = shifted(0x0017F0, delta);
    r.YadoyaTable_GuestMenu_lo.off = shifted(0x0017F8, delta);
    // The hangar's instructions all fall between its label at 0x001470 and the guest hall's at
    // 0x0017D8.
    r.HangarTable_Kyoka_hi.off = shifted(0x00147C, delta);
    r.HangarTable_Kyoka_lo.off = shifted(0x001484, delta);
    r.HangarTable_Parts_hi.off = shifted(0x0016AC, delta);
    r.HangarTable_Parts_lo.off = shifted(0x0016B4, delta);
    r.HangarTable_Parts_hi2.off = shifted(0x0016C4, delta);
    r.HangarTable_Rest_hi.off = shifted(0x001748, delta);
    r.HangarTable_Rest_lo.off = shifted(0x001750, delta);
}

// Enhancement cost and modification rules.
struct TownKyokaRows {
    // The top menu passes a unit number, the shop and the address of three 32-bit costs, 12 bytes
    // in all. A character goes in by number and a stock unit by its complement, so stock unit 0 is
    // -1 and stock unit 3 is -4.
    Off TownNaibu_VrekKyokaCostLevel{"TownNaibu_VrekKyokaCostLevel"};
    Off TownNaibu_VrekKyokaCostLevel_d0{"TownNaibu_VrekKyokaCostLevel+0xd0"};
    Off TownNaibu_VrekKyokaCostLevel_d8{"TownNaibu_VrekKyokaCostLevel+0xd8"};
    Off TownNaibu_VrekKyokaCostLevel_e4{"TownNaibu_VrekKyokaCostLevel+0xe4"};
    Off TownNaibu_VrekKyokaCostLevel_ec{"TownNaibu_VrekKyokaCostLevel+0xec"};
    Off TownNaibu_VrekKyokaCostLevel_118{"TownNaibu_VrekKyokaCostLevel+0x118"};
    Off TownNaibu_VrekKyokaCostLevel_13c{"TownNaibu_VrekKyokaCostLevel+0x13c"};
    Off TownNaibu_VrekKyokaCostLevel_160{"TownNaibu_VrekKyokaCostLevel+0x160"};
    Off TownNaibu_VrekKyokaCostLevel_18c{"TownNaibu_VrekKyokaCostLevel+0x18c"};
    Off TownNaibu_GetVrekKaizoParam{"TownNaibu_GetVrekKaizoParam"};
    Off TownNaibu_HpKaizo{"TownNaibu_HpKaizo"};
    Off TownNaibu_SokoKaizo{"TownNaibu_SokoKaizo"};
    Off TownNaibu_UndoKaizo{"TownNaibu_UndoKaizo"};
    Off TownNaibu_KogekiKaizo{"TownNaibu_KogekiKaizo"};
    // The levels' jump table of the step prices.
    Off KyokaCostTable_hi{"KyokaCostTable lui"};
    Off KyokaCostTable_lo{"KyokaCostTable low half"};
    // The unit-data services of another module: the gain of a step, the
    // limit of a parameter and the current HP after a raise of the maximum.
    Off TownNaibu_GetVrekKaizoParam_CulcKaizoParam_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_GetVrekKaizoParam for HP"};
    // The numbers in these names count the calls to one service in address order within the
    // function; the string tells which parameter a call is for.
    Off TownNaibu_GetVrekKaizoParam_CulcKaizoParam_2_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_GetVrekKaizoParam for speed"};
    // HP and speed share this one limit call, while melee and shooting have their own, which is
    // why four gain calls stand beside three limit calls.
    Off TownNaibu_GetVrekKaizoParam_MakeParam_jal{"ComonNaibu_MakeParam call word in TownNaibu_GetVrekKaizoParam for HP and speed"};
    Off TownNaibu_GetVrekKaizoParam_CulcKaizoParam_3_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_GetVrekKaizoParam for melee"};
    Off TownNaibu_GetVrekKaizoParam_MakeParam_2_jal{"ComonNaibu_MakeParam call word in TownNaibu_GetVrekKaizoParam for melee"};
    Off TownNaibu_GetVrekKaizoParam_CulcKaizoParam_4_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_GetVrekKaizoParam for shooting"};
    Off TownNaibu_GetVrekKaizoParam_MakeParam_3_jal{"ComonNaibu_MakeParam call word in TownNaibu_GetVrekKaizoParam for shooting"};
    Off TownNaibu_HpKaizo_CulcKaizoParam_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_HpKaizo for a character"};
    Off TownNaibu_HpKaizo_CulcHpUp_jal{"ComonNaibu_CulcHpUp call word in TownNaibu_HpKaizo"};
    Off TownNaibu_HpKaizo_CulcKaizoParam_2_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_HpKaizo for a stock unit"};
    Off TownNaibu_UndoKaizo_CulcKaizoParam_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_UndoKaizo for a character"};
    Off TownNaibu_UndoKaizo_CulcKaizoParam_2_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_UndoKaizo for a stock unit"};
    Off TownNaibu_KogekiKaizo_CulcKaizoParam_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_KogekiKaizo for melee"};
    Off TownNaibu_KogekiKaizo_CulcKaizoParam_2_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_KogekiKaizo for shooting"};
};
constexpr void town_kyoka_offsets(TownKyokaRows& r, s32 delta) {
    r.TownNaibu_VrekKyokaCostLevel.off = shifted(0x002270, delta);
    // The suffix rule holds here too: 0x002270 + 0xD0 = 0x002340, and up to 0x002270 + 0x18C =
    // 0x0023FC.
    r.TownNaibu_VrekKyokaCostLevel_d0.off = shifted(0x002340, delta);
    r.TownNaibu_VrekKyokaCostLevel_d8.off = shifted(0x002348, delta);
    r.TownNaibu_VrekKyokaCostLevel_e4.off = shifted(0x002354, delta);
    r.TownNaibu_VrekKyokaCostLevel_ec.off = shifted(0x00235C, delta);
    r.TownNaibu_VrekKyokaCostLevel_118.off = shifted(0x002388, delta);
    r.TownNaibu_VrekKyokaCostLevel_13c.off = shifted(0x0023AC, delta);
    r.TownNaibu_VrekKyokaCostLevel_160.off = shifted(0x0023D0, delta);
    r.TownNaibu_VrekKyokaCostLevel_18c.off = shifted(0x0023FC, delta);
    r.TownNaibu_GetVrekKaizoParam.off = shifted(0x002450, delta);
    r.TownNaibu_HpKaizo.off = shifted(0x0026E8, delta);
    r.TownNaibu_SokoKaizo.off = shifted(0x0028C0, delta);
    r.TownNaibu_UndoKaizo.off = shifted(0x0029F0, delta);
    r.TownNaibu_KogekiKaizo.off = shifted(0x002B28, delta);
    // The pair sits at +0xB4 and +0xBC of the cost function, ahead of its first inner label at
    // +0xD0.
    r.KyokaCostTable_hi.off = shifted(0x002324, delta);
    r.KyokaCostTable_lo.off = shifted(0x00232C, delta);
    r.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_jal.off = shifted(0x002504, delta);
    // From here each gain call is followed by its limit call 0x14 bytes later, as in 0x0025B4 and
    // 0x0025C8. Exchanging two neighbouring offsets would make a row point at the other service.
    r.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_2_jal.off = shifted(0x0025B4, delta);
    r.TownNaibu_GetVrekKaizoParam_MakeParam_jal.off = shifted(0x0025C8, delta);
    r.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_3_jal.off = shifted(0x00267C, delta);
    r.TownNaibu_GetVrekKaizoParam_MakeParam_2_jal.off = shifted(0x002690, delta);
    r.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_4_jal.off = shifted(0x0026A4, delta);
    r.TownNaibu_GetVrekKaizoParam_MakeParam_3_jal.off = shifted(0x0026B8, delta);
    // The character's gain call and the current-HP call come first, at +0xEC and +0x104 of
    // TownNaibu_HpKaizo; the stock unit's gain call follows at +0x18C.
    r.TownNaibu_HpKaizo_CulcKaizoParam_jal.off = shifted(0x0027D4, delta);
    r.TownNaibu_HpKaizo_CulcHpUp_jal.off = shifted(0x0027EC, delta);
    r.TownNaibu_HpKaizo_CulcKaizoParam_2_jal.off = shifted(0x002874, delta);
    r.TownNaibu_UndoKaizo_CulcKaizoParam_jal.off = shifted(0x002A5C, delta);
    r.TownNaibu_UndoKaizo_CulcKaizoParam_2_jal.off = shifted(0x002AE0, delta);
    // Here the two calls divide by parameter, melee and then shooting, and not by character and
    // stock unit as in the HP and speed functions.
    r.TownNaibu_KogekiKaizo_CulcKaizoParam_jal.off = shifted(0x002BE0, delta);
    r.TownNaibu_KogekiKaizo_CulcKaizoParam_2_jal.off = shifted(0x002BFC, delta);
}
