// The shops' rules: the sell and buy prices of an item, the sell price of a
// stocked unit, purchases and sales on the money and the inventory, and
// whether a bought equipment piece fits a character's grid at all.
#include <algorithm>

#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"

namespace {
using S = GlbStockVrekRec;

constexpr s32 MONEY_CAP = 999999;
// Body parts that are never bought back.
constexpr u16 UNSELLABLE_BODY_A = 4, UNSELLABLE_BODY_B = 17;

u32 sx(s32 v) { return (u32)v; }
s32 wrap_add(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
s32 item_price(EeCtx* c, u32 item) { return GlbItemRec::price.get(c, GlbItemRec::at(item)); }

// Money after a sale: above 999,998 it stops at 999,999.
void earn(EeCtx* c, s32 amount) {
    s32 m = wrap_add(GlbMoney.get(c), amount);
    GlbMoney.set(c, m > MONEY_CAP - 1 ? MONEY_CAP : m);
}

// Half the item's price, or -1 for an item that cannot be sold.
void TownNaibu_GetSellPrice_body(EeCtx* c, const TownLayout&) {
    s32 p = item_price(c, (u32)(s32)(s16)arg<u32>(c, 0));
    ret(c, p < 0 ? -1 : p / 2);
}

// The price of the body part raised by a fortieth of it for each level, and
// by a fortieth of level squared times it on top; three quarters of that.
void TownNaibu_GetStockUnitSellPrice_body(EeCtx* c, const TownLayout&) {
    u32 rec = S::at((u8)arg<u32>(c, 0));
    u16 body = S::parts.get(c, rec);
    if (body == UNSELLABLE_BODY_A || body == UNSELLABLE_BODY_B) return ret(c, -1);
    s32 p = item_price(c, body);
    if (p < 0) return ret(c, -1);
    s32 t = p;
    for (u32 k = 0; k < 3; k++) {
        u32 lv = S::levels.get(c, rec, k);
        t = wrap_add(t, wrap_add(p, (s32)(lv * lv * (u32)p)) / 40);
    }
    s32 t3 = (s32)(3u * (u32)t);
    ret(c, (t3 < 0 ? t3 + 3 : t3) >> 2);
}

// The item's price at the shop's rate (percent).
void TownNaibu_GetBuyPrice_body(EeCtx* c, const TownLayout& L) {
    s32 item = (s16)arg<u32>(c, 0), shop = (s16)arg<u32>(c, 1);
    u32 row = L.pair(c, L.ShopRateTable_hi, L.ShopRateTable_lo) + (u32)(ShopRateRow::SIZE * shop);
    s32 rate = ShopRateRow::rate.get(c, row);
    ret(c, (s32)((u32)item_price(c, (u32)item) * (u32)rate) / 100);
}

// A purchase the caller has found affordable: the items in, the amount out
// (never below 0).
void TownNaibu_BuyItem_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_BuyItem);
    u16 item = (u16)arg<u32>(c, 0);
    s8 count = (s8)arg<u32>(c, 1);
    s32 amount = arg<s32>(c, 2);
    call(c, self, L.call_target(c, L.TownNaibu_BuyItem_InventoryCount_jal), (u32)item, sx(count));
    s32 m = (s32)((u32)GlbMoney.get(c) - (u32)amount);
    GlbMoney.set(c, std::max(m, 0));
}

// A sale: the items out, the amount in.
void TownNaibu_SellItem_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_SellItem);
    u16 item = (u16)arg<u32>(c, 0);
    s8 count = (s8)arg<u32>(c, 1);
    s32 amount = arg<s32>(c, 2);
    call(c, self, L.call_target(c, L.TownNaibu_SellItem_InventoryCount_jal), (u32)item, sx(-(s32)count));
    earn(c, amount);
}

// Sells a stocked unit the caller has found sellable: its price in, its body
// part's count down by one, and the record emptied (bytes +58..+63 stay).
void TownNaibu_SellStokcUnit_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_SellStokcUnit);
    u8 index = (u8)arg<u32>(c, 0);
    u32 rec = S::at(index);
    earn(c, call<s32>(c, self, L.at(c, L.TownNaibu_GetStockUnitSellPrice), (u32)index));
    call(c, self, L.call_target(c, L.TownNaibu_SellStokcUnit_InventoryCount_jal), (u32)S::parts.get(c, rec), sx(-1));
    S::unitWord.set(c, rec, 0);
    S::parts.set(c, rec, 9, 0xFFFF);
    S::name.set(c, rec, 0);
    for (u32 k = 0; k < 3; k++) S::levels.set(c, rec, k, 0);
    S::charge.set(c, rec, 0);
    for (const Field<s16>* f : {&S::maxHp, &S::melee, &S::shooting, &S::armour, &S::speed}) f->set(c, rec, 0);
    for (u32 k = 0; k < 9; k++) S::parts.set(c, rec, k, 0xFFFF);
    for (u32 k = 0; k < 6; k++) S::colours.set(c, rec, k, 0);
    S::abilities.set(c, rec, 0);
}

// Whether the piece's shape could lie inside the character's grid at all:
// its height is the rows up to the first empty one, its width the longest
// run of set bits in one of them. Pieces already placed do not count.
void TownNaibu_KonyujiSobiChk_body(EeCtx* c, const TownLayout& L) {
    u8 chara = (u8)arg<u32>(c, 0);
    s32 item = (s16)arg<u32>(c, 1);
    u32 equip = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at((u32)item)));
    u32 shape = L.pair(c, L.EquipShapeTable_hi, L.EquipShapeTable_lo) + EquipShapeRow::SIZE * GlbEquipRec::shape.get(c, equip);
    u32 width = 0, height = 0;
    for (u32 r = 0; r < EquipShapeRow::SIZE; r++) {
        u8 bits = EquipShapeRow::rows.get(c, shape, r);
        if (bits == 0) break;
        height++;
        for (u32 b = 0, run = 0; b < 8; b++) {
            run = (bits >> b) & 1 ? run + 1 : 0;
            width = std::max(width, run);
        }
    }
    u32 unit = GlbVrekRec::at(chara);
    ret(c, GlbVrekRec::gridW.get(c, unit) >= width && GlbVrekRec::gridH.get(c, unit) >= height ? 1 : 0);
}

template <const TownLayout& L>
constexpr LayoutFunc town_price_funcs[] = {
    {&L.TownNaibu_GetSellPrice, 60, layout_entry<L, TownNaibu_GetSellPrice_body>},
    {&L.TownNaibu_GetStockUnitSellPrice, 188, layout_entry<L, TownNaibu_GetStockUnitSellPrice_body>},
    {&L.TownNaibu_GetBuyPrice, 88, layout_entry<L, TownNaibu_GetBuyPrice_body>},
    {&L.TownNaibu_BuyItem, 80, layout_entry<L, TownNaibu_BuyItem_body>},
    {&L.TownNaibu_SellItem, 104, layout_entry<L, TownNaibu_SellItem_body>},
    {&L.TownNaibu_SellStokcUnit, 236, layout_entry<L, TownNaibu_SellStokcUnit_body>},
    {&L.TownNaibu_KonyujiSobiChk, 312, layout_entry<L, TownNaibu_KonyujiSobiChk_body>},
};
}  // namespace

TOWN_REGISTER(town_price, "the shops' prices, purchases and sales", town_price_funcs);
