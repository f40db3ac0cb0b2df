// Weapons and knuckle parts: the weapons a unit carries, the classes of
// items and parts, and whether a unit may attack, with which weapon, and
// whom.
#include "game/sento/units/weapon_common.h"

using namespace sento_weapons;

namespace {
constexpr u16 KNUCKLE_OF_445 = 618, KNUCKLE_DEFAULT = 609;
constexpr u32 ENTRIES = GlbEquipEntry::COUNT;  // the six weapon candidates
constexpr u32 PART_BODY = 0, PART_3 = 3, PART_4 = 4;
constexpr u16 POS_BODY = 5;  // the position listed for the body part's built-in weapon
}  // namespace

// (unit, weapons, positions): the unit's weapons and their positions into
// the two u16 lists; the count, or -1 for no unit (lists untouched). A party
// unit's list is closed by 0xFFFF below 7 weapons, and a weapon list of 0
// asks for the number of occupied entries only; an enemy's lists are not
// closed.
void SentoNaibu_GetSobiBuki_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetSobiBuki);
    u8 unit = arg<u8>(c, 0);
    u32 list = arg<u32>(c, 1), poslist = arg<u32>(c, 2);
    s32 side = side_of(c, self, L, unit);
    if (side == -1) return ret(c, -1);
    u32 vrek = unit_vrek(c, unit, side);
    s32 n = 0;
    auto add = [&](u16 w, u16 p) {
        st<u16>(c, list + 2 * n, w);
        st<u16>(c, poslist + 2 * n, p);
        n++;
    };
    if (side == 2) {
        for (u32 e = 0; e < ENTRIES; e++) {
            u32 ent = GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, e);
            u16 p = GlbEquipEntry::pos.get(c, ent);
            if (p == NO_ITEM) break;
            add(GlbEquipEntry::item.get(c, ent), p);
        }
        return ret(c, n);
    }

    if (list == 0) {
        for (u32 e = 0; e < ENTRIES; e++)
            if (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, e)) != NO_ITEM) n++;
        return ret(c, n);
    }
    u16 part3 = GlbVrekRec::parts.get(c, vrek, PART_3), part4 = GlbVrekRec::parts.get(c, vrek, PART_4);
    for (u32 e = 0; e < ENTRIES; e++) {
        u32 ent = GlbEquipEntry::at(vrek + GlbVrekRec::equip, e);
        u16 i = GlbEquipEntry::item.get(c, ent), p = GlbEquipEntry::pos.get(c, ent);
        if (i == NO_ITEM) break;
        if (!is_piece(i)) {
            // A built-in melee weapon goes while the knuckle is barred.
            if (sento_call(c, self, L, L.ComonNaibu_NaizoKakutoChk, (u32)i) == 1 &&
                sento_call(c, self, L, L.ComonNaibu_NackleSobiChk, vrek) < 0)
                continue;
            add(i, p);
        } else if (sento_call(c, self, L, L.KogekiKanoBukiChk, (u32)i) == 1) {
            add(i, p);
        } else if (p == 3 || p == 4) {
            // A piece that does not attack stands for the weapon built into
            // the part it is mounted on, unless that is a melee weapon.
            u16 w = part_weapon(c, p == 3 ? part3 : part4);
            if (w != NO_ITEM && sento_call(c, self, L, L.ComonNaibu_NaizoKakutoChk, (u32)w) == 0) add(w, p);
        }
    }
    // The body part's own weapon, unless one of the six entries already
    // names it (appended or not).
    u16 w0 = part_weapon(c, GlbVrekRec::parts.get(c, vrek, PART_BODY));
    if (w0 != NO_ITEM) {
        bool named = false;
        for (u32 e = 0; e < ENTRIES; e++)
            if (GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, e)) == w0) named = true;
        if (!named) add(w0, POS_BODY);
    }
    if (n < 7) st<u16>(c, list + 2 * n, NO_ITEM);
    ret(c, n);
}

// (item): 1 when the item attacks by itself (every item but a piece
// 412-445 whose hit chance is 0), else 0.
void KogekiKanoBukiChk_body(EeCtx* c, const SentoLayout&) {
    u16 i = arg<u16>(c, 0);
    if (!is_piece(i)) return ret(c, 1);
    ret(c, GlbEquipRec::hitChance.get(c, unit_access::equip_rec(c, i)) != 0 ? 1 : 0);
}

// (item): 1 for a built-in melee weapon (608-618, 835-851), else 0.
void ComonNaibu_NaizoKakutoChk_body(EeCtx* c, const SentoLayout&) {
    u16 i = arg<u16>(c, 0);
    ret(c, in_range(i, 608, 618) || in_range(i, 835, 851) ? 1 : 0);
}

// (part item): the knuckle weapon the part provides, from this image's
// knuckle table for the parts 87-173, 609 for any other.
void ComonNaibu_GetNackle_body(EeCtx* c, const SentoLayout& L) {
    u16 p = arg<u16>(c, 0);
    if (!in_range(p, 87, 173)) return ret(c, (s32)KNUCKLE_DEFAULT);
    ret(c, (s32)ld<u16>(c, L.at(c, L.ComonNaibu_NackleTbl) + 2 * (p - 87)));
}

// (Vrek record): the Vrek's knuckle weapon, or -1 while it is barred by a
// piece at position 3 or by the part in part slot 3. Item 445 at position 3
// gives 618 whatever the part.
void ComonNaibu_NackleSobiChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_NackleSobiChk);
    u32 vrek = arg<u32>(c, 0);
    bool barred = false;
    for (u32 e = 0; e < ENTRIES && !barred; e++) {
        u32 ent = GlbEquipEntry::at(vrek + GlbVrekRec::equip, e);
        if (GlbEquipEntry::pos.get(c, ent) != 3) continue;
        u16 i = GlbEquipEntry::item.get(c, ent);
        if (i == 445) return ret(c, (s32)KNUCKLE_OF_445);
        // An entry without an item has no piece record and bars nothing.
        if (i != NO_ITEM && (GlbEquipRec::pieceWord.get(c, unit_access::equip_rec(c, i)) & PIECE_NO_KNUCKLE)) barred = true;
    }
    u16 part3 = GlbVrekRec::parts.get(c, vrek, PART_3);
    if (part_bits(c, part3) & PART_NO_KNUCKLE) barred = true;
    if (barred) return ret(c, -1);
    ret(c, sento_call(c, self, L, L.ComonNaibu_GetNackle, (u32)part3));
}

// (unit): 0 when the Attack command is available: a weapon the gauge pays
// for that attacks by itself, and no ailment that bars attacking (Vrek 4,
// Vrek 2 on a party unit, pilot 2); else -1.
void SentoNaibu_KogekiCmdChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_KogekiCmdChk);
    u8 unit = arg<u8>(c, 0);
    s32 side = side_of(c, self, L, unit);
    if (side == -1) return ret(c, -1);
    s32 gauge = unit_gauge(c, unit, side);
    WeaponList wl = weapon_list(c, self, L, unit);
    bool any = false;
    for (s32 k = 0; k < wl.n && !any; k++)
        any = (s32)GlbEquipRec::chargeNeed.get(c, unit_access::equip_rec(c, wl.w[k])) <= gauge &&
              sento_call(c, self, L, L.KogekiKanoBukiChk, (u32)wl.w[k]) == 1;
    if (!any) return ret(c, -1);
    AilmentList v = vrek_ailments(c, self, L, unit);
    if (v.has(4) || (side == 1 && v.has(2))) return ret(c, -1);
    if (pilot_ailments(c, self, L, unit).has(2)) return ret(c, -1);
    ret(c, 0);
}

// (unit, weapon): 0 when the unit may attack with the weapon now, else -1.
void SentoNaibu_BukiShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_BukiShiyoChk);
    u8 unit = arg<u8>(c, 0);
    u16 w = arg<u16>(c, 1);
    if (sento_call(c, self, L, L.SentoNaibu_KogekiCmdChk, (u32)unit) == -1) return ret(c, -1);
    u32 eq = unit_access::equip_rec(c, w);
    if (is_piece(w) && GlbEquipRec::hitChance.get(c, eq) == 0) return ret(c, -1);
    u8 gauge = (u8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, (u32)unit);
    ret(c, gauge < GlbEquipRec::chargeNeed.get(c, eq) ? -1 : 0);
}

// (user, target, weapon): 0 when the target, of either side, is occupied
// and not down and the user may use the weapon; else -1.
void SentoNaibu_SelectBukiTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_SelectBukiTaishoChk);
    u8 user = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 w = arg<u16>(c, 2);
    AilmentList v = vrek_ailments(c, self, L, target);
    if (pilot_ailments(c, self, L, target).n == -1) return ret(c, -1);
    if (sento_call(c, self, L, L.SentoNaibu_BukiShiyoChk, (u32)user, (u32)w) == -1) return ret(c, -1);
    ret(c, v.has(VREK_DOWN) ? -1 : 0);
}

SENTO_UNIT_REGISTER(weapons, "weapons and knuckle parts", weapons_funcs);
