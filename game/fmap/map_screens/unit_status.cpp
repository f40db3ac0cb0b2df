// The party unit routines: a unit record's equipment places, the built-in
// equipment its parts carry, its status values from parts, enhancement
// levels and placed equipment, and whether a piece taken off it goes back
// into the inventory. All work in place on the global game data.
//
// An item number of 0xFFFF is no item: it names no record (its item record
// would lie past the end of memory), so a part or a piece of 0xFFFF is
// counted as absent wherever the unit record holds one.
#include <iterator>

#include "game/fmap/map_screens/unit_status.h"

#include "game/fmap/map_images.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/main/core/glb_data.h"

namespace {
using V = GlbVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using PT = GlbPartsRec;
using EQ = GlbEquipRec;

constexpr u16 NONE = 0xFFFF;
// The built-in item with a rule of its own, and the items it replaces.
constexpr u16 ITEM_608 = 608, REPLACED_FIRST = 609, REPLACED_LAST = 617;
// Items that never go back into the inventory.
constexpr u16 KEPT_FIRST = 609, KEPT_LAST = 618;
constexpr u32 PART_SLOTS = 10;

u32 unit_entry(u32 unit, u32 j) { return E::at(unit + V::equip, j); }
u16 part_item(EeCtx* c, u32 unit, u32 slot) { return V::parts.get(c, unit, slot); }
u32 master_index(EeCtx* c, u16 item) { return I::index.get(c, I::at(item)); }
u32 parts_rec(EeCtx* c, u16 item) { return PT::at(master_index(c, item)); }
u32 equip_rec(EeCtx* c, u16 item) { return EQ::at(master_index(c, item)); }
// The built-in equipment of the part in a slot; none for an empty slot.
u16 built_in(EeCtx* c, u32 unit, u32 slot) {
    u16 p = part_item(c, unit, slot);
    return p == NONE ? NONE : PT::equipItem.get(c, parts_rec(c, p));
}

// The place of a piece that may go either way: 3 when some entry with a
// piece (the one being placed included) already has place 4, else 4.
u16 second_place(EeCtx* c, u32 unit) {
    for (u32 j = 0; j < E::COUNT; j++)
        if (E::item.get(c, unit_entry(unit, j)) != NONE && E::pos.get(c, unit_entry(unit, j)) == 4) return 3;
    return 4;
}

// Category 5 goes by the piece's kind: the kinds 31..34 a part may carry
// built in take the place of the part that carries them.
u16 kind_place(EeCtx* c, u32 unit, u16 item) {
    u8 kind = EQ::category.get(c, equip_rec(c, item));
    if (kind <= 4 || kind == 35) return 0;
    if (kind < 31 || kind > 34) return 5;
    u16 b4 = built_in(c, unit, 4), b3 = built_in(c, unit, 3);
    if (item == b4) return item == b3 ? second_place(c, unit) : 4;
    return item == b3 ? 3 : 5;
}

u16 case_place(EeCtx* c, u32 unit, u32 k, u32 category) {
    if (category == 3) return second_place(c, unit);
    if (category == 5) return kind_place(c, unit, E::item.get(c, unit_entry(unit, k)));
    return (u16)category;
}

// The cases of the category switch, in the order the code holds them.
constexpr const Off UnitStatusRows::*CASES[] = {
    &UnitStatusRows::GLB_SobiIchi_case0, &UnitStatusRows::GLB_SobiIchi_case1, &UnitStatusRows::GLB_SobiIchi_case2,
    &UnitStatusRows::GLB_SobiIchi_case3, &UnitStatusRows::GLB_SobiIchi_case4, &UnitStatusRows::GLB_SobiIchi_case5,
};
constexpr u32 CATEGORIES = std::size(CASES);

// The place code of equipment entry k from its piece's category. A
// category without a case leaves the place code as it was.
}  // namespace

void GLB_SetCharaUnitSobiIchi_rows(EeCtx* c, const DllLayout& L, const UnitStatusRows& R) {
    u32 unit = arg(c, 0), k = arg(c, 1);
    u32 e = unit_entry(unit, k);
    u16 item = E::item.get(c, e);
    if (item == NONE) return E::pos.set(c, e, NONE);
    u32 category = EQ::mountKind.get(c, equip_rec(c, item));
    if (category >= CATEGORIES) return;
    u32 to = jump_word(c, L.at(c, R.GLB_SobiIchiJumpTbl), category);
    for (u32 n = 0; n < CATEGORIES; n++)
        if (to == L.label(c, R.*CASES[n])) return E::pos.set(c, e, case_place(c, unit, k, n));
    return jump(c, to);
}

// A case entered by a jump: the unit and the entry as they were passed.
void GLB_SetCharaUnitSobiIchi_case_rows(EeCtx* c, u32 n) {
    u32 unit = arg(c, 0), k = arg(c, 1);
    E::pos.set(c, unit_entry(unit, k), case_place(c, unit, k, n));
}

namespace {

// Item 608 goes to place 0 unless a piece of place 0 numbered up to 608 is
// there first; it takes the first free entry or the entry of one of the
// items it replaces.
void place_608(EeCtx* c, u32 unit) {
    for (u32 j = 0; j < E::COUNT; j++) {
        u32 e = unit_entry(unit, j);
        u16 pos = E::pos.get(c, e), item = E::item.get(c, e);
        if (pos == 0 && item <= ITEM_608) return;
        if (pos == NONE || (item >= REPLACED_FIRST && item <= REPLACED_LAST)) {
            E::pos.set(c, e, 0);
            E::item.set(c, e, ITEM_608);
            return;
        }
    }
}

// A built-in piece goes into the first free entry unless an entry already
// has its place.
void place_once(EeCtx* c, u32 unit, u16 item, u16 place) {
    for (u32 j = 0; j < E::COUNT; j++) {
        u32 e = unit_entry(unit, j);
        u16 pos = E::pos.get(c, e);
        if (pos == place) return;
        if (pos == NONE) {
            E::pos.set(c, e, place);
            E::item.set(c, e, item);
            return;
        }
    }
}

}  // namespace

void GLB_SetCharaUnitExSobi_rows(EeCtx* c) {
    u32 unit = arg(c, 0);
    u16 x = built_in(c, unit, 3);
    if (x == ITEM_608) place_608(c, unit);
    else if (x != NONE) place_once(c, unit, x, 3);
    x = built_in(c, unit, 4);
    if (x != NONE) place_once(c, unit, x, 4);
    // The body's built-in piece is added without looking for an earlier one.
    x = built_in(c, unit, 0);
    if (x == NONE) return;
    for (u32 j = 0; j < E::COUNT; j++) {
        u32 e = unit_entry(unit, j);
        if (E::pos.get(c, e) != NONE) continue;
        E::pos.set(c, e, 5);
        E::item.set(c, e, x);
        return;
    }
}

namespace {
s16 add16(s32 a, s32 b) { return (s16)(a + b); }
}  // namespace

void GLB_SetCharaUnitStatus_rows(EeCtx* c) {
    u32 unit = arg(c, 0);
    u8 charge = 0;
    s16 hp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
    for (u32 s = 0; s < PART_SLOTS; s++) {
        u16 p = part_item(c, unit, s);
        if (p == NONE) continue;
        u32 r = parts_rec(c, p);
        charge = (u8)(charge + PT::charge.get(c, r));
        hp = add16(hp, PT::hp.get(c, r));
        melee = add16(melee, PT::melee.get(c, r));
        shooting = add16(shooting, PT::shooting.get(c, r));
        armour = add16(armour, PT::armour.get(c, r));
        speed = add16(speed, PT::speed.get(c, r));
    }
    V::charge.set(c, unit, charge);
    // The enhancement levels add per level a share of the body's own values.
    u16 body = part_item(c, unit, 0);
    if (body != NONE) {
        u32 p0 = parts_rec(c, body);
        s32 hp_level = V::levels.get(c, unit, 0), arms_level = V::levels.get(c, unit, 1),
            speed_level = V::levels.get(c, unit, 2);
        hp = add16(hp, (PT::hp.get(c, p0) / 10 + 10) * hp_level);
        melee = add16(melee, (PT::melee.get(c, p0) / 20 + 3) * arms_level);
        shooting = add16(shooting, (PT::shooting.get(c, p0) / 20 + 3) * arms_level);
        speed = add16(speed, ((s16)(PT::speed.get(c, p0) * 8 / 100) + 2) * speed_level);
    }
    for (u32 j = 0; j < E::COUNT; j++) {
        u32 e = unit_entry(unit, j);
        u16 item = E::item.get(c, e);
        if (E::pos.get(c, e) == NONE || item == NONE) continue;
        u32 q = equip_rec(c, item);
        melee = add16(melee, EQ::paramChange.get(c, q, 0));
        armour = add16(armour, EQ::paramChange.get(c, q, 1));
        speed = add16(speed, EQ::paramChange.get(c, q, 2));
    }
    V::maxHp.set(c, unit, hp);
    V::melee.set(c, unit, melee);
    V::shooting.set(c, unit, shooting);
    V::armour.set(c, unit, armour);
    V::speed.set(c, unit, speed);
}

// Whether a piece taken off a unit goes back into the inventory: anything
// but an equipment piece does; the pieces 609..618 and those of category 5
// do not. No item (0xFFFF) goes nowhere.
void GLB_CheckItemAdd_rows(EeCtx* c) {
    u16 item = arg<u16>(c, 0);
    if (item == NONE) return ret(c, 0);
    if (I::itemClass.get(c, I::at(item)) != 1) return ret(c, 1);
    if (item >= KEPT_FIRST && item <= KEPT_LAST) return ret(c, 0);
    ret(c, EQ::mountKind.get(c, equip_rec(c, item)) == 5 ? 0 : 1);
}

MAP_IMAGES_REGISTER(unit_status, "the party unit status routines", unit_status_funcs, map_screen);
