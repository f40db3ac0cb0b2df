// The fixture of the party, stock-unit, built-in-part and experience tests.
// The member lookup, the parameter clamp and the built-in melee check run
// as built; two functions stand in as fakes in both images: the item count
// change (a test reads the (item, amount) calls in order) and the Vrek's
// knuckle (a test sets `knuckle`).
#pragma once
#include <string>

#include "support/game/sento/sento_fixture.h"

class PartyFixture : public SentoFixture {
protected:
    // What ComonNaibu_NackleSobiChk answers: the Vrek's knuckle, -1 none.
    s32 knuckle = -1;

    void SetUp() override {
        SentoFixture::SetUp();
        for (int image = 0; image < 2; image++) {
            const SentoLayout& I = L(image);
            fake(fn(I.Naibu_ItemZogen, image), {}, "Naibu_ItemZogen");
            fake(fn(I.ComonNaibu_NackleSobiChk, image), [this](EeCtx* c) { ret(c, knuckle); },
                 "ComonNaibu_NackleSobiChk");
        }
        for (u32 k = 0; k < GlbStockVrekRec::COUNT; k++)
            GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 0xFFFF);
        for (u32 ch = 0; ch < 11; ch++) clear_vrek(ch);
    }

    // A Vrek with no equipment and no parts.
    void clear_vrek(u32 ch) {
        u32 v = GlbVrekRec::at(ch);
        for (u32 k = 0; k < 6; k++) set_equip(ch, k, 0xFFFF, 0xFFFF);
        for (u32 j = 0; j < 10; j++) GlbVrekRec::parts.set(c, v, j, 0xFFFF);
    }
    void set_equip(u32 ch, u32 k, u16 pos, u16 item) {
        u32 e = entry(ch, k);
        GlbEquipEntry::pos.set(c, e, pos);
        GlbEquipEntry::item.set(c, e, item);
    }
    u32 entry(u32 ch, u32 k) { return GlbEquipEntry::at(GlbVrekRec::at(ch) + GlbVrekRec::equip, k); }
    u16 equip_pos(u32 ch, u32 k) { return GlbEquipEntry::pos.get(c, entry(ch, k)); }
    u16 equip_item(u32 ch, u32 k) { return GlbEquipEntry::item.get(c, entry(ch, k)); }

    // Item `item` is an equipment piece with master index `index`.
    u32 piece(u16 item, u16 index, u8 category = 0, u8 weapon_kind = 0) {
        u32 r = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, r, 1);
        GlbItemRec::index.set(c, r, index);
        u32 e = GlbEquipRec::at(index);
        GlbEquipRec::mountKind.set(c, e, category);
        GlbEquipRec::category.set(c, e, weapon_kind);
        return e;
    }
    // Item `item` is a part with master index `index`, named `name`.
    u32 part(u16 item, u16 index, const std::string& name = "", u16 builtin = 0xFFFF) {
        u32 r = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, r, 2);
        GlbItemRec::index.set(c, r, index);
        put_text(r, name);
        u32 p = GlbPartsRec::at(index);
        GlbPartsRec::equipItem.set(c, p, builtin);
        return p;
    }
    void part_values(u32 p, s16 hp, u8 charge, s16 melee, s16 shooting, s16 armour, s16 speed, u32 abilities = 0) {
        GlbPartsRec::hp.set(c, p, hp);
        GlbPartsRec::charge.set(c, p, charge);
        GlbPartsRec::melee.set(c, p, melee);
        GlbPartsRec::shooting.set(c, p, shooting);
        GlbPartsRec::armour.set(c, p, armour);
        GlbPartsRec::speed.set(c, p, speed);
        GlbPartsRec::abilities.set(c, p, abilities);
    }

    // The (item, amount) of every Naibu_ItemZogen call in the battle image.
    std::vector<std::pair<u16, s32>> counted() const {
        std::vector<std::pair<u16, s32>> v;
        for (const FakeCall& k : calls_to(fn(S.Naibu_ItemZogen))) v.push_back({(u16)k.a[0], (s32)k.a[1]});
        return v;
    }
};
