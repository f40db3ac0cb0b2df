// Built-in parts: bringing a party Vrek's equipment list in line with its
// parts (the base part's built-in piece, the pieces of the parts in part
// entries 3 and 4, a melee weapon in the hand), and the small look-ups
// that serve it.
#include "game/sento/units/party_common.h"
#include "game/sento/units/unit_funcs.h"

namespace {

constexpr u16 NONE = 0xFFFF;
constexpr u16 DEFAULT_MELEE = 609;
constexpr s32 NOT_PLACED = -1;

// The built-in piece of part entry j, NONE when the entry holds no part
// (an empty entry has no part record) or the part carries no piece.
u16 builtin_piece(EeCtx* c, u32 vrek, u32 j) {
    u16 part = GlbVrekRec::parts.get(c, vrek, j);
    if (part == NONE) return NONE;
    return GlbPartsRec::equipItem.get(c, unit_access::part_rec(c, part));
}

void set_entry(EeCtx* c, u32 vrek, u32 k, u16 pos, u16 item) {
    st<u16>(c, party_equip_pos(vrek, k), pos);
    st<u16>(c, party_equip_item(vrek, k), item);
}

}  // namespace

// (character, the entry the caller has just set, negative for none).
void ComonNaibu_PutOnNaizoParts_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_PutOnNaizoParts);
    s16 ch = arg<s16>(c, 0);
    s32 s = arg<s32>(c, 1);
    u32 v = GlbVrekRec::at((u16)ch);
    // ComonNaibu_DelSobi takes the address of a word holding the record's.
    GuestFrame frame(c, 4);
    u32 vword = frame.addr(0);
    st<u32>(c, vword, v);
    auto del = [&](u32 k) { sento_call(c, self, L, L.ComonNaibu_DelSobi, vword, k); };
    auto free_entry = [&] { return sento_call(c, self, L, L.ComonNaibu_GetSobiAki, v); };
    auto is_builtin = [&](u16 item) { return sento_call(c, self, L, L.ComonNaibu_NaizoPartsChk, (u32)item) == 1; };
    auto is_melee = [&](u16 item) { return sento_call(c, self, L, L.ComonNaibu_NaizoKakutoChk, (u32)item) == 1; };
    auto weapon_class = [&](u16 item) {
        return sento_call(c, self, L, L.ComonNaibu_GetBukiKind,
                          (u32)GlbEquipRec::category.get(c, unit_access::equip_rec(c, item)));
    };
    auto knuckle_or_default = [&] {
        s32 k = sento_call(c, self, L, L.ComonNaibu_NackleSobiChk, v);
        return k >= 0 ? (u16)k : DEFAULT_MELEE;
    };
    auto pos = [&](u32 k) { return ld<u16>(c, party_equip_pos(v, k)); };
    auto item = [&](u32 k) { return ld<u16>(c, party_equip_item(v, k)); };

    u16 b0 = builtin_piece(c, v, 0), b3 = builtin_piece(c, v, 3), b4 = builtin_piece(c, v, 4);
    s32 class3 = b3 != NONE ? weapon_class(b3) : -1, class4 = b4 != NONE ? weapon_class(b4) : -1;

    // What the list holds: the hand (0 nothing, 1 a built-in melee weapon,
    // 2 another weapon), whether positions 3 and 4 hold a piece, and where
    // the parts' own pieces stand. Base-part pieces are taken out; the
    // base part's is put back last.
    int hand = 0;
    bool occupied3 = false, occupied4 = false;
    s32 placed3 = NOT_PLACED, placed4 = NOT_PLACED;
    for (u32 k = 0; k < GlbEquipEntry::COUNT && item(k) != NONE;) {
        u16 it = item(k);
        switch (pos(k)) {
        case 0: hand = is_melee(it) ? 1 : 2; break;
        case 3:
            if (!is_builtin(it)) occupied3 = true;
            else if (it == b3) placed3 = (s32)k, occupied3 = true;
            break;
        case 4:
            if (!is_builtin(it)) occupied4 = true;
            else if (it == b4) placed4 = (s32)k, occupied4 = true;
            break;
        case 5: del(k); continue;  // the next entry has moved into k
        default: break;
        }
        k++;
    }

    // The entry the caller has just changed. An index past the list names
    // no entry.
    if (s >= 0 && (u32)s < GlbEquipEntry::COUNT) {
        u32 e = (u32)s;
        switch (pos(e)) {
        case 0:
            if (b3 != NONE && placed3 == NOT_PLACED && class3 == 0) {
                st<u16>(c, party_equip_item(v, e), b3);
                placed3 = s;
            } else {
                set_entry(c, v, e, 0, knuckle_or_default());
            }
            hand = 2;
            break;
        case 3:
            if (b3 != NONE && placed3 == NOT_PLACED && class3 == 1) {
                st<u16>(c, party_equip_item(v, e), b3);
                placed3 = s;
            } else {
                del(e);
                occupied3 = false;
            }
            break;
        case 4:
            if (b4 != NONE && placed4 == NOT_PLACED && class4 == 1) {
                st<u16>(c, party_equip_item(v, e), b4);
                placed4 = s;
            } else {
                del(e);
                occupied4 = false;
            }
            break;
        default: del(e); break;
        }
    }

    // The hand always holds a weapon: the knuckle, or the default melee
    // weapon when the Vrek has none.
    if (hand == 0) {
        s32 f = free_entry();
        if (f >= 0) set_entry(c, v, (u32)f, 0, knuckle_or_default());
        hand = 1;
    } else if (hand == 1) {
        for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
            if (pos(k) != 0) continue;
            s32 knuckle = sento_call(c, self, L, L.ComonNaibu_NackleSobiChk, v);
            u16 now = knuckle >= 0 && is_melee(item(k)) ? (u16)knuckle : DEFAULT_MELEE;
            st<u16>(c, party_equip_item(v, k), now);
            break;
        }
    }

    // Part entry 3's piece: a mounted one at position 3, a hand weapon in
    // place of every hand-class weapon while the hand holds a built-in one.
    if (b3 != NONE && placed3 == NOT_PLACED) {
        if (class3 == 1) {
            if (!occupied3) {
                s32 f = free_entry();
                if (f >= 0) set_entry(c, v, (u32)f, 3, b3);
            }
        } else if (class3 == 0 && hand == 1) {
            for (u32 k = 0; k < GlbEquipEntry::COUNT; k++)
                if (pos(k) != NONE && item(k) != NONE && weapon_class(item(k)) == 0)
                    st<u16>(c, party_equip_item(v, k), b3);
        }
    }
    if (b4 != NONE && placed4 == NOT_PLACED && class4 == 1 && !occupied4) {
        s32 f = free_entry();
        if (f >= 0) set_entry(c, v, (u32)f, 4, b4);
    }
    if (b0 != NONE) {
        s32 f = free_entry();
        if (f >= 0) set_entry(c, v, (u32)f, 5, b0);
    }
}

// (Vrek record): the first entry 0-5 whose position code is empty, -1 none.
void ComonNaibu_GetSobiAki_body(EeCtx* c, const SentoLayout&) {
    u32 v = arg<u32>(c, 0);
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++)
        if (ld<u16>(c, party_equip_pos(v, k)) == NONE) return ret(c, (s32)k);
    ret(c, -1);
}

// (weapon kind): 0 held in the hand, 1 mounted at position 3 or 4, 2
// neither, -1 past the known kinds.
void ComonNaibu_GetBukiKind_body(EeCtx* c, const SentoLayout&) {
    s16 w = arg<s16>(c, 0);
    s32 k;
    if (w >= 37) k = -1;
    else if ((w >= 1 && w <= 4) || w == 35) k = 0;
    else if ((w >= 5 && w <= 26) || (w >= 31 && w <= 34) || w == 36) k = 1;
    else k = 2;  // 0 and below, 27-30
    ret(c, k);
}

// (item): 1 when the item is a built-in piece (equipment category 5).
void ComonNaibu_NaizoPartsChk_body(EeCtx* c, const SentoLayout&) {
    u16 item = arg<u16>(c, 0);
    ret(c, (s8)GlbEquipRec::mountKind.get(c, unit_access::equip_rec(c, item)) == 5 ? 1 : 0);
}

// (word holding the Vrek record's address, entry k): removes entry k; the
// entries after it move down with their two further words, entry 5 empties.
void ComonNaibu_DelSobi_body(EeCtx* c, const SentoLayout&) {
    u32 v = ld<u32>(c, arg<u32>(c, 0));
    s32 k = arg<s32>(c, 1);
    // A negative index names no entry (it would move the fields before the list).
    if (k < 0) return;
    for (u32 j = (u32)k; j + 1 < GlbEquipEntry::COUNT; j++) {
        st<u16>(c, party_equip_pos(v, j), ld<u16>(c, party_equip_pos(v, j + 1)));
        st<u16>(c, party_equip_item(v, j), ld<u16>(c, party_equip_item(v, j + 1)));
        for (u32 h = 0; h < 4; h += 2)
            st<u16>(c, party_equip_grid(v, j) + h, ld<u16>(c, party_equip_grid(v, j + 1) + h));
    }
    u32 last = GlbEquipEntry::COUNT - 1;
    st<u16>(c, party_equip_pos(v, last), NONE);
    st<u16>(c, party_equip_item(v, last), NONE);
    st<u16>(c, party_equip_grid(v, last), NONE);
    st<u16>(c, party_equip_grid(v, last) + 2, NONE);
}

SENTO_UNIT_REGISTER(builtin_parts, "built-in parts", builtin_parts_funcs);
