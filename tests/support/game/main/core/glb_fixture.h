// Builds the global game data of a test from small descriptions: the
// characters' pilot and unit records, stocked units, enemy units, items, usable items,
// equipment pieces, parts, techniques and charge attacks, the inventory,
// the battle slots and the party members.
//
//     glb_fx_blank(c);
//     glb_fx_pilot(c, 0, {.name = "Rin", .maxTp = 30, .techs = {4, 9}});
//     glb_fx_unit(c, 0, {.maxHp = 500, .gridW = 5, .gridH = 4, .equip = {{.pos = 0, .item = 300}}});
//     glb_fx_piece_item(c, 300, 12, "Blade", {.power = 40, .mountKind = 0, .shape = 3});
//     glb_fx_inventory(c, {{300, 2}, {7, 5}});
//     glb_fx_party(c, {0, 3});
//
// A writer fills every field of its record (a name then zeros to the end
// of its field) and leaves the reserved bytes alone; list fields take as
// many entries as given and fill the rest with the field's "none" value.
// The readers give the record back in the same form, without the trailing
// "none" entries of the lists, so that a written description reads back
// equal. A record number past its table, a name that does not fit its
// field or a list longer than its field is a fault of the test: it is
// reported as a test failure and nothing is written (the writers answer 0,
// else the record's address).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"

// One equipment entry of a unit: the mount position and the item, and for a
// character unit the grid place of the piece's origin.
struct GlbFxEquip {
    u16 pos = 0xFFFF, item = 0xFFFF, column = 0xFFFF, row = 0xFFFF;
    bool operator==(const GlbFxEquip&) const = default;
};

struct GlbFxPilot {
    std::string name{};
    u8 level = 0, animVariant = 0;
    u32 exp = 0;
    s16 maxTp = 0, melee = 0, shooting = 0, reaction = 0, intelligence = 0, spirit = 0;
    std::vector<u16> techs{}, charges{};  // in their list places, the rest 0xFFFF
    u8 growthType = 0, learnType = 0;
    u16 flags = 0;
    bool operator==(const GlbFxPilot&) const = default;
};

// A character's unit record.
struct GlbFxUnit {
    std::string name{};
    std::array<u8, 3> levels{};
    u8 charge = 0;
    s16 maxHp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
    u8 gridW = 0, gridH = 0;
    std::vector<GlbFxEquip> equip{};  // up to 6, the rest all 0xFFFF
    std::vector<u16> parts{};         // up to 10, slot 0 the body; the rest 0xFFFF
    std::vector<u8> colours{};        // up to 11, the rest 0
    u32 abilities = 0, unitWord = 0;
    bool operator==(const GlbFxUnit&) const = default;
};

struct GlbFxStockUnit {
    std::string name{};
    std::array<u8, 3> levels{};
    u8 charge = 0;
    s16 maxHp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
    std::vector<u16> parts{};  // up to 10; none at all leaves the record free
    std::vector<u8> colours{};
    u32 abilities = 0, unitWord = 0;
    bool operator==(const GlbFxStockUnit&) const = default;
};

// An enemy unit record (its equipment entries carry no grid places).
struct GlbFxEnemyUnit {
    std::string name{};
    u8 motionFlags = 0;
    s8 startCharge = 0;
    u32 maxHp = 0;
    s16 melee = 100, shooting = 100, armour = 100, speed = 100;
    u16 size = 0;
    std::vector<GlbFxEquip> equip{};  // up to 6 {pos, item}, the rest 0xFFFF
    std::vector<u16> parts{};
    std::vector<u8> colours{};
    u32 abilities = 0, unitWord = 0;
    bool operator==(const GlbFxEnemyUnit&) const = default;
};

struct GlbFxItem {
    std::string name{};
    u8 iconKind = 0, itemClass = 0;  // class 0 usable item, 1 equipment piece, 2 unit part
    u16 index = 0;
    s32 price = 0;
    bool operator==(const GlbFxItem&) const = default;
};

struct GlbFxUseItem {
    u8 useKind = 0, itemKind = 0, targetKind = 0;
    std::array<u8, 2> effect{0xFF, 0xFF};
    u8 usedUp = 0;
    bool operator==(const GlbFxUseItem&) const = default;
};

// An equipment piece (GlbEquipRec).
struct GlbFxPiece {
    u8 chargeNeed = 0;
    s16 power = 0;
    u8 hitChance = 0, critBonus = 0, addedAilment = 0, addedChance = 0;
    std::array<s16, 3> paramChange{};
    u8 mountKind = 0, category = 0;
    u32 pieceWord = 0;
    u8 weaponDisplay = 0;
    std::array<u16, 2> value{};
    u8 classCheck = 0, hitsPerGroup = 0;
    u8 shape = 255;  // no grid shape
    bool operator==(const GlbFxPiece&) const = default;
};

struct GlbFxPart {
    u8 kind = 0, size = 0;  // kind 0 a body
    s16 hp = 0;
    u8 charge = 0;
    s16 melee = 0, shooting = 0, armour = 0, speed = 0;
    u16 equipItem = 0xFFFF;
    u32 abilities = 0;
    bool operator==(const GlbFxPart&) const = default;
};

struct GlbFxTech {
    std::string name{};
    u8 tpCost = 0, kind = 0xFF, techKind = 0, targetKind = 0;
    std::array<u8, 3> effects{0xFF, 0xFF, 0xFF};
    u8 statusKind = 0, param = 0, amountKind = 0;
    bool operator==(const GlbFxTech&) const = default;
};

struct GlbFxCharge {
    std::string name{};
    u8 cost = 0, kind = 0xFF, chargeKind = 0, targetKind = 0;
    std::array<u8, 3> effects{0xFF, 0xFF, 0xFF};
    u8 applyKind = 0, evadeClass = 0, param = 0, power = 0;
    bool operator==(const GlbFxCharge&) const = default;
};

struct GlbFxMember {
    u8 chara = 0xFF;  // 0xFF an empty record
    s8 charge = 0;
    s16 tp = 0, hp = 0;
    u16 charJyotai = 0;
    u32 vrekJyotai = 0;
    bool operator==(const GlbFxMember&) const = default;
};

// One held item of the inventory: its number and count.
struct GlbFxHeld {
    u16 item;
    u8 count;
    bool operator==(const GlbFxHeld&) const = default;
};

// The whole block zeroed, then every reference marked "none": the inventory
// list 0xFFFF, the battle slots and member records 0xFF, every stock record
// free, the pilots' technique and charge lists, the character units'
// equipment and parts and the battle set-up's enemy numbers 0xFFFF. The
// enemy tables stay zero (their last records share bytes with the event
// marks).
void glb_fx_blank(EeCtx* c);

u32 glb_fx_pilot(EeCtx* c, u32 chara, const GlbFxPilot& p);
u32 glb_fx_unit(EeCtx* c, u32 chara, const GlbFxUnit& u);
u32 glb_fx_stock(EeCtx* c, u32 n, const GlbFxStockUnit& s);
u32 glb_fx_enemy_unit(EeCtx* c, u32 n, const GlbFxEnemyUnit& u);
u32 glb_fx_item(EeCtx* c, u32 item, const GlbFxItem& i);
u32 glb_fx_use_item(EeCtx* c, u32 index, const GlbFxUseItem& u);
u32 glb_fx_piece(EeCtx* c, u32 index, const GlbFxPiece& p);
u32 glb_fx_part(EeCtx* c, u32 index, const GlbFxPart& p);
u32 glb_fx_tech(EeCtx* c, u32 n, const GlbFxTech& t);
u32 glb_fx_charge(EeCtx* c, u32 n, const GlbFxCharge& k);
u32 glb_fx_member(EeCtx* c, u32 m, const GlbFxMember& mem);

// An item and its record of the class's table in one step: the item is of
// the class, named `name`, and indexes record `index`; the answer is the
// class record's address.
u32 glb_fx_piece_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxPiece& p);
u32 glb_fx_part_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxPart& p);
u32 glb_fx_use_item_item(EeCtx* c, u32 item, u32 index, const std::string& name, const GlbFxUseItem& u);

// The inventory holds exactly these items in this order (the rest of the
// list free, every other count 0).
void glb_fx_inventory(EeCtx* c, const std::vector<GlbFxHeld>& held);
// The battle slot table: slot n holds `slots[n]`, the rest 0xFF.
void glb_fx_slots(EeCtx* c, const std::vector<u8>& slots);
// A party of these characters: member record m holds character chara[m]
// (charge, TP and HP 0) and stands in battle slot m; the other records and
// slots are empty.
void glb_fx_party(EeCtx* c, const std::vector<u8>& chara);

GlbFxPilot glb_fx_read_pilot(EeCtx* c, u32 chara);
GlbFxUnit glb_fx_read_unit(EeCtx* c, u32 chara);
GlbFxStockUnit glb_fx_read_stock(EeCtx* c, u32 n);
GlbFxEnemyUnit glb_fx_read_enemy_unit(EeCtx* c, u32 n);
GlbFxItem glb_fx_read_item(EeCtx* c, u32 item);
GlbFxUseItem glb_fx_read_use_item(EeCtx* c, u32 index);
GlbFxPiece glb_fx_read_piece(EeCtx* c, u32 index);
GlbFxPart glb_fx_read_part(EeCtx* c, u32 index);
GlbFxTech glb_fx_read_tech(EeCtx* c, u32 n);
GlbFxCharge glb_fx_read_charge(EeCtx* c, u32 n);
GlbFxMember glb_fx_read_member(EeCtx* c, u32 m);
// The held items up to the first free list entry, with their counts.
std::vector<GlbFxHeld> glb_fx_read_inventory(EeCtx* c);
// The six battle slots.
std::vector<u8> glb_fx_read_slots(EeCtx* c);

// The initial-data file (game file 14) as the title's new-game load reads
// it: 12 bytes, the twelve sections' offsets at +12, then the sections of
// the eleven tables it fills (pilots, units, items, usable items, pieces,
// parts, techniques, charges, enemy kinds, enemy pilots, enemy units),
// each its table's count of records, zero but the pilots' names given,
// and last the starting inventory ({u16 item, s16 count} pairs closed by
// item 0xFFFF).
std::string glb_fx_init_file(const std::vector<std::string>& pilot_names,
                             const std::vector<std::pair<u16, s16>>& inventory);
