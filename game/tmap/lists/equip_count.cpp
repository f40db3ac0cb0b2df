// How many of the owned pieces of an item are in use on units: the owned
// counts include the fitted pieces, so the windows that offer spares take
// this number off. An equipment piece is looked for in the party units'
// equipment entries by its item number; a unit part in the party units' and
// the stocked units' part entries by its part number.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/town_window.h"

namespace {
constexpr u8 CLASS_EQUIPMENT = 1, CLASS_PART = 2;
constexpr u8 NO_MEMBER = 0xFF;
constexpr u16 NO_PART = 0xFFFF;
constexpr u32 PART_ENTRIES = 10;

s32 count_parts(EeCtx* c, u32 rec, Field<u16> parts, u16 part) {
    s32 n = 0;
    for (u32 k = 0; k < PART_ENTRIES; k++) n += parts.get(c, rec, k) == part;
    return n;
}

void sobiChuItemCnt_body(EeCtx* c, const TownLayout&) {
    u32 item = arg<u32>(c, 0);
    if (item >= GlbItemRec::COUNT) return ret(c, 0);  // no such item: nothing holds it
    u32 irec = GlbItemRec::at(item);
    u8 cls = GlbItemRec::itemClass.get(c, irec);
    if (cls != CLASS_EQUIPMENT && cls != CLASS_PART) return ret(c, 0);
    u16 part = GlbItemRec::index.get(c, irec);
    s32 n = 0;
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) {
        u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (chara == NO_MEMBER || chara >= GlbVrekRec::COUNT) continue;
        u32 unit = GlbVrekRec::at(chara);
        if (cls == CLASS_EQUIPMENT) {
            for (u32 e = 0; e < GlbEquipEntry::COUNT; e++)
                n += GlbEquipEntry::item.get(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, e)) == item;
        } else {
            n += count_parts(c, unit, GlbVrekRec::parts, part);
        }
    }
    if (cls == CLASS_PART)
        for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++) {
            u32 rec = GlbStockVrekRec::at(s);
            if (GlbStockVrekRec::parts.get(c, rec) == NO_PART) continue;
            n += count_parts(c, rec, GlbStockVrekRec::parts, part);
        }
    ret(c, n);
}

template <const TownLayout& L>
constexpr LayoutFunc equip_count_funcs[] = {
    {&L.sobiChuItemCnt, SIZE_UNKNOWN, layout_entry<L, sobiChuItemCnt_body>},
};
}  // namespace

TOWN_REGISTER(equip_count, "the count of an item's pieces in use", equip_count_funcs);
