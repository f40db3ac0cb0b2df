// The rows of the town rules for prices, buying and selling, the inn and
// guests, the top-menu selectability and the enhancement costs, one struct
// per area, and their offsets in the town image at delta 0 (an image holding
// a copy of the code `delta` bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Town prices, buying and selling.
struct TownPriceRows {
    Off TownNaibu_GetSellPrice{"TownNaibu_GetSellPrice"};
    Off TownNaibu_GetStockUnitSellPrice{"TownNaibu_GetStockUnitSellPrice"};
    Off TownNaibu_GetBuyPrice{"TownNaibu_GetBuyPrice"};
    Off TownNaibu_BuyItem{"TownNaibu_BuyItem"};
    Off TownNaibu_SellItem{"TownNaibu_SellItem"};
    Off TownNaibu_SellStokcUnit{"TownNaibu_SellStokcUnit"};
    Off TownNaibu_KonyujiSobiChk{"TownNaibu_KonyujiSobiChk"};
};
constexpr void town_price_offsets(TownPriceRows& r, s32 delta) {
    r.TownNaibu_GetSellPrice.off = shifted(0x0018B8, delta);
    r.TownNaibu_GetStockUnitSellPrice.off = shifted(0x0018F8, delta);
    r.TownNaibu_GetBuyPrice.off = shifted(0x0019B8, delta);
    r.TownNaibu_BuyItem.off = shifted(0x001A10, delta);
    r.TownNaibu_SellItem.off = shifted(0x001A60, delta);
    r.TownNaibu_SellStokcUnit.off = shifted(0x001AC8, delta);
    r.TownNaibu_KonyujiSobiChk.off = shifted(0x001BB8, delta);
}

// Inn and guest rules.
struct TownInnRows {
    Off TownNaibu_GetYadoyaCredit{"TownNaibu_GetYadoyaCredit"};
    Off TownNaibu_ShukuhakuShuri{"TownNaibu_ShukuhakuShuri"};
    Off TownNaibu_Kyukei{"TownNaibu_Kyukei"};
    Off TownNaibu_AddGuestChk{"TownNaibu_AddGuestChk"};
    Off TownNaibu_AddGuest{"TownNaibu_AddGuest"};
    Off TownNaibu_SubPtMemberChk{"TownNaibu_SubPtMemberChk"};
    Off TownNaibu_SubGuest{"TownNaibu_SubGuest"};
    Off TownNaibu_MakeGuestAddList{"TownNaibu_MakeGuestAddList"};
    Off TownNaibu_MakeGuestSubList{"TownNaibu_MakeGuestSubList"};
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
}

// Town top-menu selectability.
struct TownTopMenuRows {
    Off TownNaibu_TopMenuSelectChk{"TownNaibu_TopMenuSelectChk"};
    Off TownNaibu_TopMenuSelectChk_70{"TownNaibu_TopMenuSelectChk+0x70"};
    Off TownNaibu_TopMenuSelectChk_1a4{"TownNaibu_TopMenuSelectChk+0x1a4"};
    Off TownNaibu_TopMenuSelectChk_210{"TownNaibu_TopMenuSelectChk+0x210"};
    Off TownNaibu_TopMenuSelectChk_298{"TownNaibu_TopMenuSelectChk+0x298"};
    Off TownNaibu_TopMenuSelectChk_600{"TownNaibu_TopMenuSelectChk+0x600"};
    Off TownNaibu_TopMenuSelectChk_6ac{"TownNaibu_TopMenuSelectChk+0x6ac"};
};
constexpr void town_top_menu_offsets(TownTopMenuRows& r, s32 delta) {
    r.TownNaibu_TopMenuSelectChk.off = shifted(0x0011D8, delta);
    r.TownNaibu_TopMenuSelectChk_70.off = shifted(0x001248, delta);
    r.TownNaibu_TopMenuSelectChk_1a4.off = shifted(0x00137C, delta);
    r.TownNaibu_TopMenuSelectChk_210.off = shifted(0x0013E8, delta);
    r.TownNaibu_TopMenuSelectChk_298.off = shifted(0x001470, delta);
    r.TownNaibu_TopMenuSelectChk_600.off = shifted(0x0017D8, delta);
    r.TownNaibu_TopMenuSelectChk_6ac.off = shifted(0x001884, delta);
}

// Enhancement cost and modification rules.
struct TownKyokaRows {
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
};
constexpr void town_kyoka_offsets(TownKyokaRows& r, s32 delta) {
    r.TownNaibu_VrekKyokaCostLevel.off = shifted(0x002270, delta);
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
}
