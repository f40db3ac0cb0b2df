// The rows of the map menu's frame, its window wrappers, the shop states and
// the message insertion, one struct per area, and their offsets in the
// field-map image at delta 0 (the town and third map images hold the same
// code `delta` bytes away, as dll_offsets.h enters it).
#pragma once
#include "game/guest.h"

// Map-menu facility frame and window wrappers.
struct MenuFrameRows {
    // The initialiser gives a row its label only. The off member is filled by menu_frame_offsets,
    // so a fresh struct holds no image positions until that function has run on it.
    Off MNMF_MapMenuTask{"MNMF_MapMenuTask"};
    Off MNMF_MapMenuInit{"MNMF_MapMenuInit"};
    Off MNMF_MapMenuEnd{"MNMF_MapMenuEnd"};
    Off MNMF_GetItemHelpMsg{"MNMF_GetItemHelpMsg"};
    Off MNMF_TopMenuPoll{"MNMF_TopMenuPoll"};
    Off MNMF_TopMenuHelp{"MNMF_TopMenuHelp"};
    Off MNMF_KakuninPoll{"MNMF_KakuninPoll"};
    Off MNMF_GSysKakuninPoll{"MNMF_GSysKakuninPoll"};
    Off MNMF_ItemListPoll{"MNMF_ItemListPoll"};
    Off MNMF_ItemNumPoll{"MNMF_ItemNumPoll"};
    Off MNMF_CreditWindowSwitch{"MNMF_CreditWindowSwitch"};
    Off MNMF_ItemDetailSwitch{"MNMF_ItemDetailSwitch"};
    Off MNMF_TopMenuClose{"MNMF_TopMenuClose"};
    Off MNMF_GetMoney{"MNMF_GetMoney"};
    // The state table's relocated pair.
    Off MNMF_StateTable_hi{"MNMF_StateTable lui"};
    // MIPS sign-extends the low half when it is added, so the lui half must be one higher whenever
    // bit 15 of the address is set: 0x80128000 splits into 0x8013 and 0x8000. The two words must
    // change together, or the code forms a wrong address.
    Off MNMF_StateTable_lo{"MNMF_StateTable low half"};
    // The confirmation window's calls in MNMF_KakuninPoll.
    Off MNMF_KakuninPoll_GetStat_jal{"Kakunin2_GetStat call word in MNMF_KakuninPoll"};
    // A jal word keeps its target as a word index in the low 26 bits, under the opcode 0x0C000000.
    // A routine at 0x80051028, for example, is called by the word 0x0C01440A.
    Off MNMF_KakuninPoll_GetPressButton_jal{"Kakunin2_GetPressButton call word in MNMF_KakuninPoll"};
    Off MNMF_KakuninPoll_GetCursorPos_jal{"Kakunin2_GetCursorPos call word in MNMF_KakuninPoll"};
    // The map-menu task cell: its relocated pair and the clearing store's low half.
    Off MNMF_MapMenuTaskRec_hi{"MNMF_MapMenuTaskRec lui"};
    Off MNMF_MapMenuTaskRec_lo{"MNMF_MapMenuTaskRec low half"};
    // This store shares the lui of the pair above, so one upper half serves two low halves. If the
    // cell moves, all three words must follow, or the code would read one address and clear
    // another.
    Off MNMF_MapMenuTaskRec_clr{"MNMF_MapMenuTaskRec clearing low half"};
};
// Writes only the off members, so the labels stay as initialised. The same delta goes into every
// row, and delta 0 gives the offsets as written here. MIPS instructions are four bytes long and
// aligned, so delta has to be a multiple of four.
constexpr void menu_frame_offsets(MenuFrameRows& r, s32 delta) {
    r.MNMF_MapMenuTask.off = shifted(0x04A290, delta);
    r.MNMF_MapMenuInit.off = shifted(0x04A320, delta);
    r.MNMF_MapMenuEnd.off = shifted(0x04A408, delta);
    r.MNMF_GetItemHelpMsg.off = shifted(0x04E560, delta);
    r.MNMF_TopMenuPoll.off = shifted(0x04E5E8, delta);
    r.MNMF_TopMenuHelp.off = shifted(0x04E670, delta);
    r.MNMF_KakuninPoll.off = shifted(0x04E6F0, delta);
    r.MNMF_GSysKakuninPoll.off = shifted(0x04E768, delta);
    r.MNMF_ItemListPoll.off = shifted(0x04EDF0, delta);
    r.MNMF_ItemNumPoll.off = shifted(0x04EEF0, delta);
    r.MNMF_CreditWindowSwitch.off = shifted(0x04F1A0, delta);
    r.MNMF_ItemDetailSwitch.off = shifted(0x04F2A0, delta);
    r.MNMF_TopMenuClose.off = shifted(0x04F430, delta);
    r.MNMF_GetMoney.off = shifted(0x04F490, delta);
    r.MNMF_StateTable_hi.off = shifted(0x04A294, delta);
    // The halves are not neighbours: the lui is 4 bytes into MNMF_MapMenuTask and the low half
    // 0x20 bytes in. That is why both offsets are entered instead of deriving one from the other.
    r.MNMF_StateTable_lo.off = shifted(0x04A2B0, delta);
    r.MNMF_KakuninPoll_GetStat_jal.off = shifted(0x04E704, delta);
    r.MNMF_KakuninPoll_GetPressButton_jal.off = shifted(0x04E71C, delta);
    r.MNMF_KakuninPoll_GetCursorPos_jal.off = shifted(0x04E734, delta);
    r.MNMF_MapMenuTaskRec_hi.off = shifted(0x04A490, delta);
    r.MNMF_MapMenuTaskRec_lo.off = shifted(0x04A498, delta);
    r.MNMF_MapMenuTaskRec_clr.off = shifted(0x04A49C, delta);
}

// Shop states.
struct MenuShopRows {
    Off MNMF_ShopTop{"MNMF_ShopTop"};
    // The suffix is the hexadecimal byte distance from the start of the routine, the same number
    // as in the label.
    Off MNMF_ShopTop_44{"MNMF_ShopTop+0x44"};
    Off MNMF_ShopTop_6c{"MNMF_ShopTop+0x6c"};
    Off MNMF_ShopTop_108{"MNMF_ShopTop+0x108"};
    Off MNMF_ShopTop_11c{"MNMF_ShopTop+0x11c"};
    Off MNMF_ShopTop_1c4{"MNMF_ShopTop+0x1c4"};
    Off MNMF_ShopEntryOpen{"MNMF_ShopEntryOpen"};
    Off MNMF_ShopBuy{"MNMF_ShopBuy"};
    Off MNMF_ShopSell{"MNMF_ShopSell"};
};
constexpr void menu_shop_offsets(MenuShopRows& r, s32 delta) {
    r.MNMF_ShopTop.off = shifted(0x04C1E8, delta);
    r.MNMF_ShopTop_44.off = shifted(0x04C22C, delta);
    r.MNMF_ShopTop_6c.off = shifted(0x04C254, delta);
    r.MNMF_ShopTop_108.off = shifted(0x04C2F0, delta);
    r.MNMF_ShopTop_11c.off = shifted(0x04C304, delta);
    // The inner rows must stay in step with the routine's start: 0x04C1E8 + 0x1C4 = 0x04C3AC,
    // still below MNMF_ShopEntryOpen at 0x04C3F0.
    r.MNMF_ShopTop_1c4.off = shifted(0x04C3AC, delta);
    r.MNMF_ShopEntryOpen.off = shifted(0x04C3F0, delta);
    r.MNMF_ShopBuy.off = shifted(0x04C4A8, delta);
    r.MNMF_ShopSell.off = shifted(0x04C7D8, delta);
}

// Map-menu message insertion.
struct MenuInsertRows {
    Off MNMF_MsgInsert{"MNMF_MsgInsert"};
    Off MNMF_MsgInsert_24{"MNMF_MsgInsert+0x24"};
    Off MNMF_MsgInsert_38{"MNMF_MsgInsert+0x38"};
    Off MNMF_MsgInsert_60{"MNMF_MsgInsert+0x60"};
    Off MNMF_MsgInsert_78{"MNMF_MsgInsert+0x78"};
    Off MNMF_MsgInsert_90{"MNMF_MsgInsert+0x90"};
    Off MNMF_MsgInsert_a8{"MNMF_MsgInsert+0xa8"};
    Off MNMF_MsgInsert_bc{"MNMF_MsgInsert+0xbc"};
};
constexpr void menu_insert_offsets(MenuInsertRows& r, s32 delta) {
    r.MNMF_MsgInsert.off = shifted(0x051028, delta);
    r.MNMF_MsgInsert_24.off = shifted(0x05104C, delta);
    r.MNMF_MsgInsert_38.off = shifted(0x051060, delta);
    r.MNMF_MsgInsert_60.off = shifted(0x051088, delta);
    r.MNMF_MsgInsert_78.off = shifted(0x0510A0, delta);
    r.MNMF_MsgInsert_90.off = shifted(0x0510B8, delta);
    r.MNMF_MsgInsert_a8.off = shifted(0x0510D0, delta);
    // 0x051028 + 0xBC = 0x0510E4, which is 12 bytes before the 0x0510F0 that menu_gsys_offsets
    // gives to MNMF_GSysMenuTask.
    r.MNMF_MsgInsert_bc.off = shifted(0x0510E4, delta);
}
