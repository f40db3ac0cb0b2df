/*
 * Fills the game's global tables in guest memory from plain structs and reads them back, so a test
 * can set up pilots, units, items and a party without knowing the layout. A record writer finds
 * the record's address, checks names and lists against their fields, and only then writes,
 * returning the address or 0 with a test failure recorded. The readers mirror the writers and trim
 * the filler at the end of lists. glb_fx_blank wipes the whole data area, so it has to come before
 * the other writers. glb_fx_init_file touches no guest memory: it builds a file image with the
 * tables and a starting inventory.
 */
#include "support/game/main/core/glb_fixture.h"

#include <gtest/gtest.h>

namespace {

// The record's address, or 0 (a test failure) when n lies past the table.
template <class T>
u32 record(u32 n, const char* table) {
    // find gives 0 for a number past the table. ADD_FAILURE does not end the test, so each caller
    // has to check for 0 before it uses the address.
    u32 r = T::find(n);
    if (!r) ADD_FAILURE() << table << " record " << n << " lies past the table's " << T::COUNT;
    return r;
}

// Strictly less, because a zero must follow the name inside its field: a 14-byte field takes at
// most 13 characters.
bool fits(const std::string& name, u32 field, const char* what) {
    if (name.size() < field) return true;
    ADD_FAILURE() << what << " name \"" << name << "\" does not fit its " << field << "-byte field";
    return false;
}
// Lists need no end mark, so a list may fill its field completely. A std::string argument still
// picks the overload above, since a non-template function wins over an equally good template.
template <class V>
bool fits(const V& list, u32 count, const char* what) {
    if (list.size() <= count) return true;
    ADD_FAILURE() << what << " list of " << list.size() << " entries is longer than its " << count;
    return false;
}

// The name, then zeros to the end of its field.
void put_name(EeCtx* c, u32 at, u32 field, const std::string& name) {
    // Writing the whole field keeps the tail of a longer earlier name from staying behind the new
    // one.
    for (u32 k = 0; k < field; k++) wr8(c, at + k, k < name.size() ? (u8)name[k] : 0);
}
// Stops at the first zero or at the field's end, so a field without a zero gives `field`
// characters and never reads into the next one.
std::string get_name(EeCtx* c, u32 at, u32 field) {
    std::string s;
    for (u32 k = 0; k < field; k++) {
        u8 b = rd8(c, at + k);
        if (!b) break;
        s += (char)b;
    }
    return s;
}

// A list field of `count` entries: the given ones, then `none`.
template <class T, class V>
void put_list(EeCtx* c, Field<T> f, u32 rec, u32 count, const V& list, T none) {
    // `none` is the field's own empty value: 0xFFFF for the techniques, charges and parts, 0 for
    // the colours. Entries past the given list are overwritten with it, so nothing of an earlier
    // list remains.
    for (u32 k = 0; k < count; k++) f.set(c, rec, k, k < list.size() ? (T)list[k] : none);
}
// The list back, without its trailing `none` entries.
template <class T>
std::vector<T> get_list(EeCtx* c, Field<T> f, u32 rec, u32 count, T none) {
    // Reads the whole field and trims from the back, so an empty entry between two used ones keeps
    // its place: 5, 0xFFFF, 7, 0xFFFF comes back as 5, 0xFFFF, 7. Empty entries a test put at the
    // end of its own list are lost the same way.
    std::vector<T> v;
    for (u32 k = 0; k < count; k++) v.push_back(f.get(c, rec, k));
    while (!v.empty() && v.back() == none) v.pop_back();
    return v;
}

// The length comes from the struct's std::array, so its N must match the count of elements in the
// record's field.
template <class T, size_t N>
void put_array(EeCtx* c, Field<T> f, u32 rec, const std::array<T, N>& a) {
    for (u32 k = 0; k < N; k++) f.set(c, rec, k, a[k]);
}
// N appears in no parameter, so callers have to name it, as in get_array<u8, 3>; it must be the
// same N the writer's struct uses.
template <class T, size_t N>
std::array<T, N> get_array(EeCtx* c, Field<T> f, u32 rec) {
    std::array<T, N> a{};
    for (u32 k = 0; k < N; k++) a[k] = f.get(c, rec, k);
    return a;
}

// The equipment entries of a unit record from `list`, with their grid
// places from `grid` when the record has them (0 none).
void put_equip(EeCtx* c, u32 list, u32 grid, const std::vector<GlbFxEquip>& equip) {
    // Entry e of the list and entry e of the grid describe the same piece. Entries past `equip`
    // get a default GlbFxEquip, which is also what get_equip trims as empty. With grid 0 the
    // column and row a test gave are dropped.
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        GlbFxEquip q = e < equip.size() ? equip[e] : GlbFxEquip{};
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), q.pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), q.item);
        if (!grid) continue;
        GlbEquipGridEntry::column.set(c, GlbEquipGridEntry::at(grid, e), q.column);
        GlbEquipGridEntry::row.set(c, GlbEquipGridEntry::at(grid, e), q.row);
    }
}
// Without a grid the column and row keep their defaults, so they do not come back for a record
// that has none. An entry counts as empty only when its whole struct equals the default, and only
// such entries at the end are removed.
std::vector<GlbFxEquip> get_equip(EeCtx* c, u32 list, u32 grid) {
    std::vector<GlbFxEquip> v;
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        GlbFxEquip q;
        q.pos = GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, e));
        q.item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(list, e));
        if (grid) {
            q.column = GlbEquipGridEntry::column.get(c, GlbEquipGridEntry::at(grid, e));
            q.row = GlbEquipGridEntry::row.get(c, GlbEquipGridEntry::at(grid, e));
        }
        v.push_back(q);
    }
    while (!v.empty() && v.back() == GlbFxEquip{}) v.pop_back();
    return v;
}

}  // namespace

// The order matters: the zeroing must come first, or it would undo the empty marks written after
// it.
void glb_fx_blank(EeCtx* c) {
    for (u32 a = GLB_DATA; a < GLB_DATA + GLB_DATA_SIZE; a += 4) wr32(c, a, 0);
    // Zero is no empty mark in the number lists. A zeroed parts list, for one, would read back
    // through get_list as ten entries of 0, so these fields get 0xFFFF. The inventory's counts can
    // stay 0.
    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    glb_fx_party(c, {});
    for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++)
        put_list(c, GlbStockVrekRec::parts, GlbStockVrekRec::at(s), 10, std::vector<u16>{}, (u16)0xFFFF);
    // Pilots and units are both found by the character's number, so one loop over the pilot table
    // serves both.
    for (u32 ch = 0; ch < GlbPilotRec::COUNT; ch++) {
        put_list(c, GlbPilotRec::techs, GlbPilotRec::at(ch), 28, std::vector<u16>{}, (u16)0xFFFF);
        put_list(c, GlbPilotRec::charges, GlbPilotRec::at(ch), 14, std::vector<u16>{}, (u16)0xFFFF);
        u32 v = GlbVrekRec::at(ch);
        put_equip(c, v + GlbVrekRec::equip, v + GlbVrekRec::equipGrid, {});
        put_list(c, GlbVrekRec::parts, v, 10, std::vector<u16>{}, (u16)0xFFFF);
    }
    // An enemy number stands both in the battle setup and in the enemy's slot record; both are
    // marked empty.
    for (u32 n = 0; n < GlbBattleSetup::ENEMIES; n++) {
        GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, n, 0xFFFF);
        GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(n), 0xFFFF);
    }
}

// The checks run before the first write, so a name or list that is too long leaves the record as
// it was. They stop at the first that fails, which is the one reported. A successful call replaces
// every field set here, defaults of GlbFxPilot included.
u32 glb_fx_pilot(EeCtx* c, u32 chara, const GlbFxPilot& p) {
    using R = GlbPilotRec;
    u32 r = record<R>(chara, "pilot");
    if (!r || !fits(p.name, 14, "pilot") || !fits(p.techs, 28, "technique") || !fits(p.charges, 14, "charge"))
        return 0;
    put_name(c, R::name.at(r), 14, p.name);
    R::level.set(c, r, p.level);
    R::animVariant.set(c, r, p.animVariant);
    R::exp.set(c, r, p.exp);
    R::maxTp.set(c, r, p.maxTp);
    R::melee.set(c, r, p.melee);
    R::shooting.set(c, r, p.shooting);
    R::reaction.set(c, r, p.reaction);
    R::intelligence.set(c, r, p.intelligence);
    R::spirit.set(c, r, p.spirit);
    put_list(c, R::techs, r, 28, p.techs, (u16)0xFFFF);
    put_list(c, R::charges, r, 14, p.charges, (u16)0xFFFF);
    R::growthType.set(c, r, p.growthType);
    R::learnType.set(c, r, p.learnType);
    R::flags.set(c, r, p.flags);
    return r;
}

// A number past the table gives a default pilot, told from a real one only by the recorded
// failure. The field sizes 14, 28 and 14 have to stay equal to those in glb_fx_pilot.
GlbFxPilot glb_fx_read_pilot(EeCtx* c, u32 chara) {
    using R = GlbPilotRec;
    u32 r = record<R>(chara, "pilot");
    if (!r) return {};
    GlbFxPilot p;
    p.name = get_name(c, R::name.at(r), 14);
    p.level = R::level.get(c, r);
    p.animVariant = R::animVariant.get(c, r);
    p.exp = R::exp.get(c, r);
    p.maxTp = R::maxTp.get(c, r);
    p.melee = R::melee.get(c, r);
    p.shooting = R::shooting.get(c, r);
    p.reaction = R::reaction.get(c, r);
    p.intelligence = R::intelligence.get(c, r);
    p.spirit = R::spirit.get(c, r);
    p.techs = get_list(c, R::techs, r, 28, (u16)0xFFFF);
    p.charges = get_list(c, R::charges, r, 14, (u16)0xFFFF);
    p.growthType = R::growthType.get(c, r);
    p.learnType = R::learnType.get(c, r);
    p.flags = R::flags.get(c, r);
    return p;
}

// Works as glb_fx_pilot does and takes the same character number, but fills the unit table.
u32 glb_fx_unit(EeCtx* c, u32 chara, const GlbFxUnit& u) {
    using R = GlbVrekRec;
    u32 r = record<R>(chara, "unit");
    if (!r || !fits(u.name, 18, "unit") || !fits(u.equip, GlbEquipEntry::COUNT, "equipment") ||
        !fits(u.parts, 10, "part") || !fits(u.colours, 11, "colour"))
        return 0;
    put_name(c, R::name.at(r), 18, u.name);
    put_array(c, R::levels, r, u.levels);
    R::charge.set(c, r, u.charge);
    R::maxHp.set(c, r, u.maxHp);
    R::melee.set(c, r, u.melee);
    R::shooting.set(c, r, u.shooting);
    R::armour.set(c, r, u.armour);
    R::speed.set(c, r, u.speed);
    R::gridW.set(c, r, u.gridW);
    R::gridH.set(c, r, u.gridH);
    // equip and equipGrid are plain offsets into the record, unlike the Field members, so the
    // record's address is added here.
    put_equip(c, r + R::equip, r + R::equipGrid, u.equip);
    put_list(c, R::parts, r, 10, u.parts, (u16)0xFFFF);
    // 0 marks an unused colour, so a list that ends in colour 0 reads back shorter: 3, 0 becomes
    // 3.
    put_list(c, R::colours, r, 11, u.colours, (u8)0);
    R::abilities.set(c, r, u.abilities);
    R::unitWord.set(c, r, u.unitWord);
    return r;
}

GlbFxUnit glb_fx_read_unit(EeCtx* c, u32 chara) {
    using R = GlbVrekRec;
    u32 r = record<R>(chara, "unit");
    if (!r) return {};
    GlbFxUnit u;
    u.name = get_name(c, R::name.at(r), 18);
    u.levels = get_array<u8, 3>(c, R::levels, r);
    u.charge = R::charge.get(c, r);
    u.maxHp = R::maxHp.get(c, r);
    u.melee = R::melee.get(c, r);
    u.shooting = R::shooting.get(c, r);
    u.armour = R::armour.get(c, r);
    u.speed = R::speed.get(c, r);
    u.gridW = R::gridW.get(c, r);
    u.gridH = R::gridH.get(c, r);
    u.equip = get_equip(c, r + R::equip, r + R::equipGrid);
    u.parts = get_list(c, R::parts, r, 10, (u16)0xFFFF);
    u.colours = get_list(c, R::colours, r, 11, (u8)0);
    u.abilities = R::abilities.get(c, r);
    u.unitWord = R::unitWord.get(c, r);
    return u;
}

// A stock unit takes a unit's name, levels, values, parts and colours but no equipment or grid
// size. It is found by its place in the stock, not by a character.
u32 glb_fx_stock(EeCtx* c, u32 n, const GlbFxStockUnit& s) {
    using R = GlbStockVrekRec;
    u32 r = record<R>(n, "stock unit");
    if (!r || !fits(s.name, 18, "stock unit") || !fits(s.parts, 10, "part") || !fits(s.colours, 11, "colour"))
        return 0;
    put_name(c, R::name.at(r), 18, s.name);
    put_array(c, R::levels, r, s.levels);
    R::charge.set(c, r, s.charge);
    R::maxHp.set(c, r, s.maxHp);
    R::melee.set(c, r, s.melee);
    R::shooting.set(c, r, s.shooting);
    R::armour.set(c, r, s.armour);
    R::speed.set(c, r, s.speed);
    put_list(c, R::parts, r, 10, s.parts, (u16)0xFFFF);
    put_list(c, R::colours, r, 11, s.colours, (u8)0);
    R::abilities.set(c, r, s.abilities);
    R::unitWord.set(c, r, s.unitWord);
    return r;
}

GlbFxStockUnit glb_fx_read_stock(EeCtx* c, u32 n) {
    using R = GlbStockVrekRec;
    u32 r = record<R>(n, "stock unit");
    if (!r) return {};
    GlbFxStockUnit s;
    s.name = get_name(c, R::name.at(r), 18);
    s.levels = get_array<u8, 3>(c, R::levels, r);
    s.charge = R::charge.get(c, r);
    s.maxHp = R::maxHp.get(c, r);
    s.melee = R::melee.get(c, r);
    s.shooting = R::shooting.get(c, r);
    s.armour = R::armour.get(c, r);
    s.speed = R::speed.get(c, r);
    s.parts = get_list(c, R::parts, r, 10, (u16)0xFFFF);
    s.colours = get_list(c, R::colours, r, 11, (u8)0);
    s.abilities = R::abilities.get(c, r);
    s.unitWord = R::unitWord.get(c, r);
    return s;
}

// Numbered by enemy unit. Its equipment has no grid, hence the 0 passed to put_equip below, and
// any column or row given in u.equip is not stored.
u32 glb_fx_enemy_unit(EeCtx* c, u32 n, const GlbFxEnemyUnit& u) {
    using R = GlbEnemyVrekRec;
    u32 r = record<R>(n, "enemy unit");
    if (!r || !fits(u.name, 18, "enemy unit") || !fits(u.equip, GlbEquipEntry::COUNT, "equipment") ||
        !fits(u.parts, 10, "part") || !fits(u.colours, 11, "colour"))
        return 0;
    put_name(c, R::name.at(r), 18, u.name);
    R::motionFlags.set(c, r, u.motionFlags);
    R::startCharge.set(c, r, u.startCharge);
    R::maxHp.set(c, r, u.maxHp);
    R::melee.set(c, r, u.melee);
    R::shooting.set(c, r, u.shooting);
    R::armour.set(c, r, u.armour);
    R::speed.set(c, r, u.speed);
    R::size.set(c, r, u.size);
    put_equip(c, r + R::equip, 0, u.equip);
    put_list(c, R::parts, r, 10, u.parts, (u16)0xFFFF);
    put_list(c, R::colours, r, 11, u.colours, (u8)0);
    R::abilities.set(c, r, u.abilities);
    R::unitWord.set(c, r, u.unitWord);
    return r;
}

// The pieces come back with default columns and rows, so comparing them with what was written
// holds only if the test left those unset.
GlbFxEnemyUnit glb_fx_read_enemy_unit(EeCtx* c, u32 n) {
    using R = GlbEnemyVrekRec;
    u32 r = record<R>(n, "enemy unit");
    if (!r) return {};
    GlbFxEnemyUnit u;
    u.name = get_name(c, R::name.at(r), 18);
    u.motionFlags = R::motionFlags.get(c, r);
    u.startCharge = R::startCharge.get(c, r);
    u.maxHp = R::maxHp.get(c, r);
    u.melee = R::melee.get(c, r);
    u.shooting = R::shooting.get(c, r);
    u.armour = R::armour.get(c, r);
    u.speed = R::speed.get(c, r);
    u.size = R::size.get(c, r);
    u.equip = get_equip(c, r + R::equip, 0);
    u.parts = get_list(c, R::parts, r, 10, (u16)0xFFFF);
    u.colours = get_list(c, R::colours, r, 11, (u8)0);
    u.abilities = R::abilities.get(c, r);
    u.unitWord = R::unitWord.get(c, r);
    return u;
}

// index is a place in the table that itemClass selects. The paired helpers further down use class
// 0 for usable items, 1 for equipment pieces and 2 for parts. This call does not check index
// against that table; the helpers do.
u32 glb_fx_item(EeCtx* c, u32 item, const GlbFxItem& i) {
    using R = GlbItemRec;
    u32 r = record<R>(item, "item");
    if (!r || !fits(i.name, 30, "item")) return 0;
    put_name(c, R::name.at(r), 30, i.name);
    R::iconKind.set(c, r, i.iconKind);
    R::itemClass.set(c, r, i.itemClass);
    R::index.set(c, r, i.index);
    R::price.set(c, r, i.price);
    return r;
}

// The values are matched to GlbFxItem's members by position, so a change to the struct's member
// order has to be followed here. The readers below that return a braced list depend on order in
// the same way.
GlbFxItem glb_fx_read_item(EeCtx* c, u32 item) {
    using R = GlbItemRec;
    u32 r = record<R>(item, "item");
    if (!r) return {};
    return {get_name(c, R::name.at(r), 30), R::iconKind.get(c, r), R::itemClass.get(c, r), R::index.get(c, r),
            R::price.get(c, r)};
}

// `index` counts in the usable items' own table and is not the item number; glb_fx_use_item_item
// writes both records and links them.
u32 glb_fx_use_item(EeCtx* c, u32 index, const GlbFxUseItem& u) {
    using R = GlbUseItemRec;
    u32 r = record<R>(index, "usable item");
    if (!r) return 0;
    R::useKind.set(c, r, u.useKind);
    R::itemKind.set(c, r, u.itemKind);
    R::targetKind.set(c, r, u.targetKind);
    put_array(c, R::effect, r, u.effect);
    R::usedUp.set(c, r, u.usedUp);
    return r;
}

GlbFxUseItem glb_fx_read_use_item(EeCtx* c, u32 index) {
    using R = GlbUseItemRec;
    u32 r = record<R>(index, "usable item");
    if (!r) return {};
    return {R::useKind.get(c, r), R::itemKind.get(c, r), R::targetKind.get(c, r), get_array<u8, 2>(c, R::effect, r),
            R::usedUp.get(c, r)};
}

// Found by its place in the equipment table, which an item record refers to through its index. The
// record takes no name here, as the name belongs to the item.
u32 glb_fx_piece(EeCtx* c, u32 index, const GlbFxPiece& p) {
    using R = GlbEquipRec;
    u32 r = record<R>(index, "equipment piece");
    if (!r) return 0;
    R::chargeNeed.set(c, r, p.chargeNeed);
    R::power.set(c, r, p.power);
    R::hitChance.set(c, r, p.hitChance);
    R::critBonus.set(c, r, p.critBonus);
    R::addedAilment.set(c, r, p.addedAilment);
    R::addedChance.set(c, r, p.addedChance);
    put_array(c, R::paramChange, r, p.paramChange);
    R::mountKind.set(c, r, p.mountKind);
    R::category.set(c, r, p.category);
    R::pieceWord.set(c, r, p.pieceWord);
    R::weaponDisplay.set(c, r, p.weaponDisplay);
    put_array(c, R::value, r, p.value);
    R::classCheck.set(c, r, p.classCheck);
    R::hitsPerGroup.set(c, r, p.hitsPerGroup);
    R::shape.set(c, r, p.shape);
    return r;
}

GlbFxPiece glb_fx_read_piece(EeCtx* c, u32 index) {
    using R = GlbEquipRec;
    u32 r = record<R>(index, "equipment piece");
    if (!r) return {};
    GlbFxPiece p;
    p.chargeNeed = R::chargeNeed.get(c, r);
    p.power = R::power.get(c, r);
    p.hitChance = R::hitChance.get(c, r);
    p.critBonus = R::critBonus.get(c, r);
    p.addedAilment = R::addedAilment.get(c, r);
    p.addedChance = R::addedChance.get(c, r);
    p.paramChange = get_array<s16, 3>(c, R::paramChange, r);
    p.mountKind = R::mountKind.get(c, r);
    p.category = R::category.get(c, r);
    p.pieceWord = R::pieceWord.get(c, r);
    p.weaponDisplay = R::weaponDisplay.get(c, r);
    p.value = get_array<u16, 2>(c, R::value, r);
    p.classCheck = R::classCheck.get(c, r);
    p.hitsPerGroup = R::hitsPerGroup.get(c, r);
    p.shape = R::shape.get(c, r);
    return p;
}

// Like a piece, a part is found by its table index and gets its name through an item record.
u32 glb_fx_part(EeCtx* c, u32 index, const GlbFxPart& p) {
    using R = GlbPartsRec;
    u32 r = record<R>(index, "part");
    if (!r) return 0;
    R::kind.set(c, r, p.kind);
    R::size.set(c, r, p.size);
    R::hp.set(c, r, p.hp);
    R::charge.set(c, r, p.charge);
    R::melee.set(c, r, p.melee);
    R::shooting.set(c, r, p.shooting);
    R::armour.set(c, r, p.armour);
    R::speed.set(c, r, p.speed);
    R::equipItem.set(c, r, p.equipItem);
    R::abilities.set(c, r, p.abilities);
    return r;
}

GlbFxPart glb_fx_read_part(EeCtx* c, u32 index) {
    using R = GlbPartsRec;
    u32 r = record<R>(index, "part");
    if (!r) return {};
    return {R::kind.get(c, r),  R::size.get(c, r),     R::hp.get(c, r),        R::charge.get(c, r),
            R::melee.get(c, r), R::shooting.get(c, r), R::armour.get(c, r),    R::speed.get(c, r),
            R::equipItem.get(c, r), R::abilities.get(c, r)};
}

// Techniques carry their own name, at most 23 characters in the 24-byte field. Their number n is
// what a pilot's techs list would hold.
u32 glb_fx_tech(EeCtx* c, u32 n, const GlbFxTech& t) {
    using R = GlbTechRec;
    u32 r = record<R>(n, "technique");
    if (!r || !fits(t.name, 24, "technique")) return 0;
    put_name(c, R::name.at(r), 24, t.name);
    R::tpCost.set(c, r, t.tpCost);
    R::kind.set(c, r, t.kind);
    R::techKind.set(c, r, t.techKind);
    R::targetKind.set(c, r, t.targetKind);
    put_array(c, R::effects, r, t.effects);
    R::statusKind.set(c, r, t.statusKind);
    R::param.set(c, r, t.param);
    R::amountKind.set(c, r, t.amountKind);
    return r;
}

GlbFxTech glb_fx_read_tech(EeCtx* c, u32 n) {
    using R = GlbTechRec;
    u32 r = record<R>(n, "technique");
    if (!r) return {};
    return {get_name(c, R::name.at(r), 24), R::tpCost.get(c, r),     R::kind.get(c, r),
            R::techKind.get(c, r),          R::targetKind.get(c, r), get_array<u8, 3>(c, R::effects, r),
            R::statusKind.get(c, r),        R::param.get(c, r),      R::amountKind.get(c, r)};
}

// The same scheme as glb_fx_tech over the charge attack table, with the same 24-byte name field.
u32 glb_fx_charge(EeCtx* c, u32 n, const GlbFxCharge& k) {
    using R = GlbChargeRec;
    u32 r = record<R>(n, "charge attack");
    if (!r || !fits(k.name, 24, "charge attack")) return 0;
    put_name(c, R::name.at(r), 24, k.name);
    R::cost.set(c, r, k.cost);
    R::kind.set(c, r, k.kind);
    R::chargeKind.set(c, r, k.chargeKind);
    R::targetKind.set(c, r, k.targetKind);
    put_array(c, R::effects, r, k.effects);
    R::applyKind.set(c, r, k.applyKind);
    R::evadeClass.set(c, r, k.evadeClass);
    R::param.set(c, r, k.param);
    R::power.set(c, r, k.power);
    return r;
}

GlbFxCharge glb_fx_read_charge(EeCtx* c, u32 n) {
    using R = GlbChargeRec;
    u32 r = record<R>(n, "charge attack");
    if (!r) return {};
    return {get_name(c, R::name.at(r), 24), R::cost.get(c, r),      R::kind.get(c, r),
            R::chargeKind.get(c, r),        R::targetKind.get(c, r), get_array<u8, 3>(c, R::effects, r),
            R::applyKind.get(c, r),         R::evadeClass.get(c, r), R::param.get(c, r),
            R::power.get(c, r)};
}

// m is a place in the party; the character in that place is mem.chara, with 0xFF for nobody, as
// glb_fx_party writes it. The whole record is replaced, so HP and TP left unset in `mem` go back
// to the struct's defaults.
u32 glb_fx_member(EeCtx* c, u32 m, const GlbFxMember& mem) {
    using R = GlbPartyMemberRec;
    u32 r = record<R>(m, "party member");
    if (!r) return 0;
    R::chara.set(c, r, mem.chara);
    R::charge.set(c, r, mem.charge);
    R::tp.set(c, r, mem.tp);
    R::hp.set(c, r, mem.hp);
    R::charJyotai.set(c, r, mem.charJyotai);
    R::vrekJyotai.set(c, r, mem.vrekJyotai);
    return r;
}

GlbFxMember glb_fx_read_member(EeCtx* c, u32 m) {
    using R = GlbPartyMemberRec;
    u32 r = record<R>(m, "party member");
    if (!r) return {};
    return {R::chara.get(c, r), R::charge.get(c, r),     R::tp.get(c, r),
            R::hp.get(c, r),    R::charJyotai.get(c, r), R::vrekJyotai.get(c, r)};
}

// Writes an item and the equipment piece it stands for, and returns the piece's address, not the
// item's.
u32 glb_fx_piece_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxPiece& p) {
    // The index is tested before the item is written, so a bad one leaves no item pointing past
    // the table. record is then called only to report the failure and return its 0.
    if (!GlbEquipRec::has(index)) return record<GlbEquipRec>(index, "equipment piece");
    // Members not named here take GlbFxItem's defaults, so an icon kind or price the item had
    // before is overwritten.
    if (!glb_fx_item(c, item, {.name = name, .itemClass = 1, .index = (u16)index})) return 0;
    return glb_fx_piece(c, index, p);
}

// The same steps as glb_fx_piece_item, with class 2 leading to the parts table.
u32 glb_fx_part_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxPart& p) {
    if (!GlbPartsRec::has(index)) return record<GlbPartsRec>(index, "part");
    if (!glb_fx_item(c, item, {.name = name, .itemClass = 2, .index = (u16)index})) return 0;
    return glb_fx_part(c, index, p);
}

// Again the same steps, with class 0 leading to the usable items' table.
u32 glb_fx_use_item_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxUseItem& u) {
    if (!GlbUseItemRec::has(index)) return record<GlbUseItemRec>(index, "usable item");
    if (!glb_fx_item(c, item, {.name = name, .itemClass = 0, .index = (u16)index})) return 0;
    return glb_fx_use_item(c, index, u);
}

// Replaces the whole inventory. The length and every item number are checked first, so a bad entry
// leaves the old inventory in place.
void glb_fx_inventory(EeCtx* c, const std::vector<GlbFxHeld>& held) {
    if (!fits(held, GLB_ITEMS, "inventory")) return;
    for (const GlbFxHeld& h : held)
        if (!GlbItemRec::has(h.item)) {
            record<GlbItemRec>(h.item, "inventory item");
            return;
        }
    // The two arrays are indexed differently: GlbInventoryItem by place in the list,
    // GlbInventoryNum by item number. For two of item 5 held alone, place 0 gets 5 and count 5
    // gets 2.
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        GlbInventoryItem.set(c, i, i < held.size() ? held[i].item : 0xFFFF);
        GlbInventoryNum.set(c, i, 0);
    }
    // Needs its own loop after the clearing: set in the loop above, the count of item 5 written at
    // place 0 would be cleared again at i = 5. If an item is listed twice, the last count holds
    // for both places.
    for (const GlbFxHeld& h : held) GlbInventoryNum.set(c, h.item, h.count);
}

// The first 0xFFFF ends the list, so entries after a gap are not returned.
std::vector<GlbFxHeld> glb_fx_read_inventory(EeCtx* c) {
    std::vector<GlbFxHeld> v;
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 item = GlbInventoryItem.get(c, i);
        if (item == 0xFFFF) break;
        // An item number outside the item table is still returned, with count 0, so a test sees it
        // without a count being read at that index.
        v.push_back({item, GlbItemRec::has(item) ? GlbInventoryNum.get(c, item) : (u8)0});
    }
    return v;
}

// A slot holds a place in the party, not a character; 0xFF leaves it empty.
void glb_fx_slots(EeCtx* c, const std::vector<u8>& slots) {
    if (!fits(slots, GLB_SLOTS, "battle slot")) return;
    for (u32 n = 0; n < GLB_SLOTS; n++) GlbBattleSlot.set(c, n, n < slots.size() ? slots[n] : 0xFF);
}

// Returns all GLB_SLOTS entries, the empty 0xFF ones at the end included, unlike the trimmed lists
// above.
std::vector<u8> glb_fx_read_slots(EeCtx* c) {
    std::vector<u8> v;
    for (u32 n = 0; n < GLB_SLOTS; n++) v.push_back(GlbBattleSlot.get(c, n));
    return v;
}

// Puts the characters in the party's places in order and each filled place in the battle slot of
// the same number. For characters 3 and 7, members 0 and 1 get 3 and 7, the other members 0xFF,
// and the slots read 0, 1, 0xFF and so on. An empty list clears the party, which is how
// glb_fx_blank uses it.
void glb_fx_party(EeCtx* c, const std::vector<u8>& chara) {
    if (!fits(chara, GlbPartyMemberRec::COUNT, "party")) return;
    std::vector<u8> slots;
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) {
        // Apart from the character, each member gets GlbFxMember's defaults, so HP, TP and
        // conditions set earlier are lost; set them after this call.
        glb_fx_member(c, m, {.chara = m < chara.size() ? chara[m] : (u8)0xFF});
        if (m < chara.size()) slots.push_back((u8)m);
    }
    glb_fx_slots(c, slots);
}

// Lays out a header, eleven tables and the inventory. Only the pilots' names and the inventory
// carry data; the other table bytes are zero.
std::string glb_fx_init_file(const std::vector<std::string>& pilot_names,
                             const std::vector<std::pair<u16, s16>>& inventory) {
    struct Table {
        u32 size, count;
    };
    // The order here fixes which offset in the header belongs to which table, and entry 0 must
    // stay the pilots, since the names are written at n == 0.
    const Table tables[11] = {
        {GlbPilotRec::SIZE, GlbPilotRec::COUNT},       {GlbVrekRec::SIZE, GlbVrekRec::COUNT},
        {GlbItemRec::SIZE, GlbItemRec::COUNT},         {GlbUseItemRec::SIZE, GlbUseItemRec::COUNT},
        {GlbEquipRec::SIZE, GlbEquipRec::COUNT},       {GlbPartsRec::SIZE, GlbPartsRec::COUNT},
        {GlbTechRec::SIZE, GlbTechRec::COUNT},         {GlbChargeRec::SIZE, GlbChargeRec::COUNT},
        {GlbEnemyKindRec::SIZE, GlbEnemyKindRec::COUNT}, {GlbEnemyPilotRec::SIZE, GlbEnemyPilotRec::COUNT},
        {GlbEnemyVrekRec::SIZE, GlbEnemyVrekRec::COUNT},
    };
    // Twelve bytes left zero, then twelve 4-byte offsets, eleven for the tables and the last for
    // the inventory: 60 bytes, so the first table starts at offset 60.
    std::string f(12 + 4 * 12, '\0');
    // Stores the file's present size as offset n, low byte first, so it must be called just before
    // that section is appended. For the first table, 60 is stored as 3C 00 00 00.
    auto offset = [&](u32 n) {
        const u32 at = (u32)f.size();
        for (int i = 0; i < 4; i++) f[12 + 4 * n + i] = (char)(at >> (8 * i));
    };
    for (u32 n = 0; n < 11; n++) {
        offset(n);
        const size_t start = f.size();
        f.append((size_t)tables[n].size * tables[n].count, '\0');
        // Each name goes to the first bytes of its record, cut to 13 characters so that a zero
        // follows. As many bytes are replaced as are put in, which keeps the table's size. Names
        // past the pilot table are ignored. The padding after this step starts the next section at
        // a multiple of 4.
        if (n == 0)
            for (size_t p = 0; p < pilot_names.size() && p < GlbPilotRec::COUNT; p++)
                f.replace(start + p * GlbPilotRec::SIZE, std::min<size_t>(pilot_names[p].size(), 13),
                          pilot_names[p].substr(0, 13));
        while (f.size() % 4) f.push_back('\0');
    }
    offset(11);
    // Appends a halfword low byte first. An inventory pair of item 5 and count 2 becomes 05 00 02
    // 00, and a negative count is stored in two's complement.
    auto half = [&](u16 v) { f.push_back((char)v), f.push_back((char)(v >> 8)); };
    for (auto [item, count] : inventory) half(item), half((u16)count);
    // The pair 0xFFFF, 0 closes the inventory, so even an empty one has an entry for its offset to
    // point at.
    half(0xFFFF), half(0);
    return f;
}
