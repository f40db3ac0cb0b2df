// The hangar tests' global game data: units, items, parts and equipment
// records written as the states read them.
#pragma once
#include <initializer_list>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/town_bench.h"

class HangarBench : public TownBench {
protected:
    static constexpr u16 NONE = 0xFFFF;

    void SetUp() override {
        TownBench::SetUp();
        if (HasFatalFailure()) return;
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 r = 0; r < GlbStockVrekRec::COUNT; r++) unit(~(s32)r, {});
        for (u32 n = 0; n < GlbVrekRec::COUNT; n++) {
            unit((s32)n, {});
            for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) piece(n, e, NONE, NONE);
        }
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, NONE), GlbInventoryNum.set(c, i, 0);
    }
    // Party member m, standing in battle slot s, is character `chara`.
    void member(u32 s, u32 m, u32 chara) {
        GlbBattleSlot.set(c, s, (u8)m);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), (u8)chara);
    }
    static u32 record(s32 u) { return u < 0 ? GlbStockVrekRec::at((u32)~u) : GlbVrekRec::at((u32)u); }
    static u32 parts_at(s32 u) {
        return u < 0 ? GlbStockVrekRec::parts.at(record(u)) : GlbVrekRec::parts.at(record(u));
    }
    // The unit's ten part words, the rest of them empty.
    void unit(s32 u, std::initializer_list<u16> words) {
        u32 k = 0;
        for (u16 w : words) wr16(c, parts_at(u) + 2 * k++, w);
        for (; k < 10; k++) wr16(c, parts_at(u) + 2 * k, NONE);
    }
    u16 word(s32 u, u32 k) { return rd16(c, parts_at(u) + 2 * k); }
    void piece(u32 chara, u32 e, u16 place, u16 item) {
        u32 a = GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e);
        GlbEquipEntry::pos.set(c, a, place);
        GlbEquipEntry::item.set(c, a, item);
    }
    // Item `item` is a unit part with parts record `rec`.
    void part(u16 item, u32 rec, u8 kind, s16 sum, s32 price = 0, s8 charge = 0) {
        u32 i = GlbItemRec::at(item), p = GlbPartsRec::at(rec);
        GlbItemRec::itemClass.set(c, i, 2);
        GlbItemRec::index.set(c, i, (u16)rec);
        GlbItemRec::price.set(c, i, price);
        GlbPartsRec::kind.set(c, p, kind);
        GlbPartsRec::hp.set(c, p, (s16)(sum - 4));
        for (const Field<s16>* f : {&GlbPartsRec::melee, &GlbPartsRec::shooting, &GlbPartsRec::armour, &GlbPartsRec::speed})
            f->set(c, p, 1);
        GlbPartsRec::charge.set(c, p, (u8)charge);
    }
    // Item `item` is an equipment piece with equipment record `rec`.
    void equipment(u16 item, u32 rec, u8 mount, u8 category) {
        u32 i = GlbItemRec::at(item), e = GlbEquipRec::at(rec);
        GlbItemRec::itemClass.set(c, i, 1);
        GlbItemRec::index.set(c, i, (u16)rec);
        GlbEquipRec::mountKind.set(c, e, mount);
        GlbEquipRec::category.set(c, e, category);
    }
    // Inventory entry i holds `count` of `item`.
    void held(u32 i, u16 item, u8 count) {
        GlbInventoryItem.set(c, i, item);
        GlbInventoryNum.set(c, item, count);
    }
    // The part word of a nine-slot number: slots 0-3 are words 6-9, 4-8 words 1-5.
    static u32 word_of_slot(u32 slot) { return slot < 4 ? 6 + slot : slot - 3; }
};
