// The bench of the party, stock-unit, built-in-part and experience tests:
// the functions they call from the unit records, the item counts, the
// parameter clamp and the weapon look-ups stand in as fakes in both images,
// behaving as those functions answer.
#pragma once
#include <string>

#include "support/sento_bench.h"

class PartyBench : public SentoBench {
protected:
    // What ComonNaibu_NackleSobiChk answers: the Vrek's knuckle, -1 none.
    s32 knuckle = -1;

    void SetUp() override {
        SentoBench::SetUp();
        for (int image = 0; image < 2; image++) {
            const SentoLayout& I = L(image);
            fake(fn(I.GetPartyMemberIdx, image), [](EeCtx* c) {
                u16 ch = arg<u16>(c, 0);
                for (u32 i = 0; i < GlbPartyMemberRec::COUNT; i++)
                    if (GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)) == ch) return ret(c, (s32)i);
                ret(c, -1);
            }, "GetPartyMemberIdx");
            fake(fn(I.Naibu_ItemZogen, image), {}, "Naibu_ItemZogen");
            fake(fn(I.ComonNaibu_NaizoKakutoChk, image), [](EeCtx* c) {
                u16 i = arg<u16>(c, 0);
                ret(c, (i >= 608 && i <= 618) || (i >= 835 && i <= 851) ? 1 : 0);
            }, "ComonNaibu_NaizoKakutoChk");
            fake(fn(I.ComonNaibu_NackleSobiChk, image), [this](EeCtx* c) { ret(c, knuckle); }, "ComonNaibu_NackleSobiChk");
            fake(fn(I.ComonNaibu_MakeParam, image), [](EeCtx* c) {
                s32 v = arg<s16>(c, 0), limit = arg<u8>(c, 1) ? 9999 : 999;
                ret(c, v < 0 ? 0 : v > limit ? limit : v);
            }, "ComonNaibu_MakeParam");
        }
        for (u32 k = 0; k < GlbStockVrekRec::COUNT; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 0xFFFF);
        for (u32 ch = 0; ch < 11; ch++) clear_vrek(ch);
    }

    // A Vrek with no equipment and no parts.
    void clear_vrek(u32 ch) {
        u32 v = GlbVrekRec::at(ch);
        for (u32 k = 0; k < 6; k++) set_equip(ch, k, 0xFFFF, 0xFFFF);
        for (u32 j = 0; j < 10; j++) GlbVrekRec::parts.set(c, v, j, 0xFFFF);
    }
    void set_equip(u32 ch, u32 k, u16 pos, u16 item) {
        u32 e = GlbEquipEntry::at(GlbVrekRec::at(ch) + GlbVrekRec::equip, k);
        GlbEquipEntry::pos.set(c, e, pos);
        GlbEquipEntry::item.set(c, e, item);
    }
    u16 equip_pos(u32 ch, u32 k) { return GlbEquipEntry::pos.get(c, GlbEquipEntry::at(GlbVrekRec::at(ch) + GlbVrekRec::equip, k)); }
    u16 equip_item(u32 ch, u32 k) { return GlbEquipEntry::item.get(c, GlbEquipEntry::at(GlbVrekRec::at(ch) + GlbVrekRec::equip, k)); }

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
