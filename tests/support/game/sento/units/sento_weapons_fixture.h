// A fixture for the weapon, charge-attack and command checks: builders of
// weapon, piece and part items and of a unit record's equipment, and
// stand-ins for the ailment lists and the gauge read of the unit data in
// both images (a plain model of their results on the records).
#pragma once
#include "support/game/sento/sento_fixture.h"

class WeaponFixture : public SentoFixture {
protected:
    static constexpr u16 NONE = 0xFFFF;

    void SetUp() override {
        SentoFixture::SetUp();
        for (int image = 0; image < 2; image++) {
            const SentoLayout& l = L(image);
            fake(fn(l.Naibu_GetVrekJyotaiIjyo, image), [this](EeCtx* c) { list_codes(c, vrek_mask(c), 19, 6); });
            fake(fn(l.Naibu_GetCharJyotaiIjyo, image), [this](EeCtx* c) { list_codes(c, pilot_mask(c), 9, 4); });
            fake(fn(l.SentoNaibu_GetNowCharge, image), [this](EeCtx* c) {
                u8 u = arg<u8>(c, 0);
                ret(c, occupied(u) ? (s32)(u < 6 ? GlbPartyMemberRec::charge.get(c, member(u))
                                                 : GlbEnemySlotRec::charge.get(c, GlbEnemySlotRec::at(u - 6)))
                                   : -1);
            });
        }
    }

    // Item `item` an equipment piece of equipment record `rec`.
    void weapon(u16 item, u16 rec, u8 kind = 5, u8 need = 0, u8 hit = 80, u8 mount = 0, u32 piece = 0) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), rec);
        u32 e = GlbEquipRec::at(rec);
        GlbEquipRec::category.set(c, e, kind);
        GlbEquipRec::chargeNeed.set(c, e, need);
        GlbEquipRec::hitChance.set(c, e, hit);
        GlbEquipRec::mountKind.set(c, e, mount);
        GlbEquipRec::pieceWord.set(c, e, piece);
    }
    // Item `item` a part of part record `rec`, with its built-in weapon.
    void part(u16 item, u16 rec, u16 builtin = NONE, u32 bits = 0) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), rec);
        GlbPartsRec::equipItem.set(c, GlbPartsRec::at(rec), builtin);
        GlbPartsRec::abilities.set(c, GlbPartsRec::at(rec), bits);
    }
    // A unit record (party or enemy) with no equipment and no parts, then
    // its entries and parts.
    void bare(u32 vrek, u32 equip_off) {
        for (u32 e = 0; e < 6; e++) entry(vrek, equip_off, e, NONE, NONE);
        for (u32 p = 0; p < 10; p++) wr16(c, vrek + (equip_off == GlbVrekRec::equip ? 82 : 58) + 2 * p, NONE);
    }
    void entry(u32 vrek, u32 equip_off, u32 e, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + equip_off, e), pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(vrek + equip_off, e), item);
    }
    // Party character ch's Vrek record, bare.
    u32 pvrek(u8 ch) {
        u32 v = GlbVrekRec::at(ch);
        bare(v, GlbVrekRec::equip);
        return v;
    }
    void pentry(u8 ch, u32 e, u16 pos, u16 item) { entry(GlbVrekRec::at(ch), GlbVrekRec::equip, e, pos, item); }
    void ppart(u8 ch, u32 slot, u16 item) { GlbVrekRec::parts.set(c, GlbVrekRec::at(ch), slot, item); }
    // Enemy Vrek record v, bare; its entries.
    u32 evrek(u16 v) {
        u32 r = GlbEnemyVrekRec::at(v);
        bare(r, GlbEnemyVrekRec::equip);
        return r;
    }
    void eentry(u16 v, u32 e, u16 pos, u16 item) { entry(GlbEnemyVrekRec::at(v), GlbEnemyVrekRec::equip, e, pos, item); }

    // Ailment codes of a unit (bits of its record's masks).
    void vrek_code(u8 u, u32 code) {
        if (u < 6) GlbPartyMemberRec::vrekJyotai.set(c, member(u), GlbPartyMemberRec::vrekJyotai.get(c, member(u)) | 1u << code);
        else GlbEnemySlotRec::vrekJyotai.set(c, GlbEnemySlotRec::at(u - 6), GlbEnemySlotRec::vrekJyotai.get(c, GlbEnemySlotRec::at(u - 6)) | 1u << code);
    }
    void pilot_code(u8 u, u32 code) {
        if (u < 6) GlbPartyMemberRec::charJyotai.set(c, member(u), (u16)(GlbPartyMemberRec::charJyotai.get(c, member(u)) | 1u << code));
        else GlbEnemySlotRec::charJyotai.set(c, GlbEnemySlotRec::at(u - 6), (u16)(GlbEnemySlotRec::charJyotai.get(c, GlbEnemySlotRec::at(u - 6)) | 1u << code));
    }

    // A guest u16 list of n entries.
    std::vector<u16> words(u32 a, u32 n) {
        std::vector<u16> v;
        for (u32 k = 0; k < n; k++) v.push_back(rd16(c, a + 2 * k));
        return v;
    }

private:
    bool occupied(u8 u) {
        if (u < 6) return GlbBattleSlot.get(c, u) != 0xFF;
        return u < 11 && GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - 6)) != 0xFFFF;
    }
    u32 member(u8 u) { return GlbPartyMemberRec::at(GlbBattleSlot.get(c, u)); }
    s64 vrek_mask(EeCtx* c) {
        u8 u = arg<u8>(c, 0);
        if (!occupied(u)) return -1;
        return u < 6 ? GlbPartyMemberRec::vrekJyotai.get(c, member(u)) : GlbEnemySlotRec::vrekJyotai.get(c, GlbEnemySlotRec::at(u - 6));
    }
    s64 pilot_mask(EeCtx* c) {
        u8 u = arg<u8>(c, 0);
        if (!occupied(u)) return -1;
        return u < 6 ? GlbPartyMemberRec::charJyotai.get(c, member(u)) : GlbEnemySlotRec::charJyotai.get(c, GlbEnemySlotRec::at(u - 6));
    }
    // The listing rule: codes in ascending order up to `most`, 0xFF after
    // them when fewer.
    void list_codes(EeCtx* c, s64 mask, u32 codes, s32 most) {
        if (mask < 0) return ret(c, -1);
        u32 list = arg<u32>(c, 1);
        s32 n = 0;
        for (u32 k = 0; k < codes && n < most; k++)
            if (mask >> k & 1) wr8(c, list + n++, (u8)k);
        if (n < most) wr8(c, list + n, 0xFF);
        ret(c, n);
    }
};
