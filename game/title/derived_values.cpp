// The values a new game derives once the initial-data file is copied: the
// mounting position of every equipment entry of the character and enemy
// units, the characters' built-in equipment and unit status values (the
// image's party-unit routines, unit by unit), and the icon kind of every
// item.
//
// Both switches go through tables of the image's data: a mounting kind (or
// an item, piece or part kind) picks a label word there, and the word is
// compared with the cases' addresses in the running image. A word that is
// none of them is jumped to, as the code would.
#include <iterator>

#include "game/title/title_funcs.h"

namespace {
using V = GlbVrekRec;
using EV = GlbEnemyVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using UI = GlbUseItemRec;
using EQ = GlbEquipRec;
using PT = GlbPartsRec;
using R = TitleDerivedValuesRows;

constexpr u16 NONE = 0xFFFF;
constexpr u32 ENEMY_SLOT_A = 3, ENEMY_SLOT_B = 4;  // the part slots whose parts carry pieces

// The master record behind an item number; 0 when the item or its index
// lies past its table (no record).
template <class Table>
u32 master(EeCtx* c, u16 item, const char* what) {
    if (!glb_record_ok<I>(item, "item")) return 0;
    u16 idx = I::index.get(c, I::at(item));
    return glb_record_ok<Table>(idx, what) ? Table::at(idx) : 0;
}

u32 unit_entry(u32 unit, u32 e) { return E::at(unit + EV::equip, e); }

// The piece that the part in an enemy unit's part slot carries; none for
// an empty slot.
u16 carried_piece(EeCtx* c, u32 unit, u32 slot) {
    u16 part = EV::parts.get(c, unit, slot);
    if (part == NONE) return NONE;
    u32 p = master<PT>(c, part, "part");
    return p ? PT::equipItem.get(c, p) : NONE;
}

// The shared pair: position 4, or 3 once an entry with a piece (the one
// being placed included, with the position it holds now) has 4.
u16 shared_pair(EeCtx* c, u32 unit) {
    for (u32 j = 0; j < E::COUNT; j++)
        if (E::item.get(c, unit_entry(unit, j)) != NONE && E::pos.get(c, unit_entry(unit, j)) == 4) return 3;
    return 4;
}

// The part rule: a piece of category 31-34 takes the position of the part
// (slot 3 or 4) that carries it; the other categories go by melee (0) or
// not (5).
u16 part_rule(EeCtx* c, u32 unit, u16 item, u32 piece) {
    u8 cat = EQ::category.get(c, piece);
    u16 fallback = cat < 5 || cat == 35 ? 0 : 5;
    if (cat < 31 || cat > 34) return fallback;
    if (EV::parts.get(c, unit, ENEMY_SLOT_B) == NONE) return shared_pair(c, unit);
    bool in_a = carried_piece(c, unit, ENEMY_SLOT_A) == item;
    if (carried_piece(c, unit, ENEMY_SLOT_B) == item) return in_a ? shared_pair(c, unit) : 4;
    return in_a ? 3 : fallback;
}

constexpr const Off R::*MOUNT_CASES[] = {
    &R::GLB_SetEnemyUnitSobiIchi_88,  &R::GLB_SetEnemyUnitSobiIchi_98,  &R::GLB_SetEnemyUnitSobiIchi_A8,
    &R::GLB_SetEnemyUnitSobiIchi_B8,  &R::GLB_SetEnemyUnitSobiIchi_120, &R::GLB_SetEnemyUnitSobiIchi_130,
};
constexpr u32 MOUNT_KINDS = std::size(MOUNT_CASES);

// The position case n of the switch gives entry e; false when the entry's
// piece has no record (its position is then kept).
bool mount_case(EeCtx* c, u32 unit, u32 e, u32 n, u16& pos) {
    switch (n) {
    case 0: case 1: case 2: pos = (u16)n; return true;
    case 3: pos = shared_pair(c, unit); return true;
    case 4: pos = 4; return true;
    default: break;
    }
    u16 item = E::item.get(c, unit_entry(unit, e));
    u32 piece = item == NONE ? 0 : master<EQ>(c, item, "equipment piece");
    if (!piece) return false;
    pos = part_rule(c, unit, item, piece);
    return true;
}

void set_mount_case(EeCtx* c, u32 unit, u32 e, u32 n) {
    u16 pos;
    if (mount_case(c, unit, e, n, pos)) E::pos.set(c, unit_entry(unit, e), pos);
}

// The icon-kind cases, in the order the code holds them: a fixed kind, or
// a rule over the piece's category.
constexpr const Off R::*ICON_CASES[] = {
    &R::GLB_SetItemIconKind_8C,  &R::GLB_SetItemIconKind_A4,  &R::GLB_SetItemIconKind_BC,
    &R::GLB_SetItemIconKind_110, &R::GLB_SetItemIconKind_1A8, &R::GLB_SetItemIconKind_1C0,
    &R::GLB_SetItemIconKind_1D8, &R::GLB_SetItemIconKind_25C, &R::GLB_SetItemIconKind_274,
    &R::GLB_SetItemIconKind_2E0, &R::GLB_SetItemIconKind_338, &R::GLB_SetItemIconKind_350,
    &R::GLB_SetItemIconKind_368, &R::GLB_SetItemIconKind_380, &R::GLB_SetItemIconKind_398,
    &R::GLB_SetItemIconKind_3B0, &R::GLB_SetItemIconKind_3C8,
};
constexpr s32 PAIR_RULE = -1, RANGE_RULE = -2, SPLIT_RULE = -3;
constexpr s32 ICON_RULES[] = {1, 2, 13, PAIR_RULE, 6, 7, RANGE_RULE, 9, SPLIT_RULE, 0, 14, 15, 17, 16, 19, 18, 20};
static_assert(std::size(ICON_RULES) == std::size(ICON_CASES));
constexpr u32 USE_KINDS = 8, PIECE_KINDS = 6, PART_KINDS = 13;
// Items whose icon kind is fixed whatever their records say.
constexpr u16 FIXED_ICON_ITEMS[] = {553, 560};
constexpr u8 FIXED_ICON = 4;

// The icon kind rule n gives the item with index idx; false leaves the
// kind the file gave.
bool icon_rule(EeCtx* c, u32 n, u16 idx, u8& kind) {
    s32 rule = ICON_RULES[n];
    if (rule >= 0) {
        kind = (u8)rule;
        return true;
    }
    if (!glb_record_ok<EQ>(idx, "equipment piece")) return false;
    u8 cat = EQ::category.get(c, EQ::at(idx));
    if (rule == PAIR_RULE) kind = cat == 1 ? 3 : cat == 2 ? 4 : cat == 3 ? 5 : 11;
    else if (rule == SPLIT_RULE) kind = cat == 4 ? 11 : cat >= 31 && cat <= 34 ? 8 : 0;
    else if (cat == 28 || cat == 30) kind = 10;
    else if (cat >= 17 && cat <= 20) kind = 8;
    else return false;
    return true;
}
}  // namespace

void GLB_SetAllCharaUnitStatus_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_SetAllCharaUnitStatus);
    for (u32 u = 0; u < V::COUNT; u++) title_call(c, self, L, L.GLB_SetCharaUnitStatus, V::at(u));
}

// Every equipment entry of the eleven character units, then of the 270
// enemy units, entry 0 to 5 of each in turn.
void GLB_SetAllUnitSobiIchi_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_SetAllUnitSobiIchi);
    for (u32 u = 0; u < V::COUNT; u++)
        for (u32 e = 0; e < E::COUNT; e++) title_call(c, self, L, L.GLB_SetCharaUnitSobiIchi, V::at(u), e);
    for (u32 v = 0; v < EV::COUNT; v++) {
        for (u32 e = 0; e < E::COUNT; e++) title_call(c, self, L, L.GLB_SetEnemyUnitSobiIchi, EV::at(v), e);
        preempt(c);
    }
}

// The mounting position of entry e of an enemy unit: none without a piece,
// else the rule its piece's mounting kind picks. A kind past the table, or
// a piece without a record, keeps the position the file gave.
void GLB_SetEnemyUnitSobiIchi_body(EeCtx* c, const TitleLayout& L) {
    u32 unit = arg(c, 0), e = arg(c, 1);
    u32 en = unit_entry(unit, e);
    u16 item = E::item.get(c, en);
    if (item == NONE) return E::pos.set(c, en, NONE);
    u32 piece = master<EQ>(c, item, "equipment piece");
    if (!piece) return;
    u32 kind = EQ::mountKind.get(c, piece);
    if (kind >= MOUNT_KINDS) return;
    u32 to = jump_word(c, L.at(c, L.GLB_SetEnemyUnitSobiIchi_table), kind);
    for (u32 n = 0; n < MOUNT_KINDS; n++)
        if (to == L.label(c, L.*MOUNT_CASES[n])) return set_mount_case(c, unit, e, n);
    return jump(c, to);
}

// A case entered by a jump: the unit and the entry as they were passed.
template <u32 Case>
void GLB_SetEnemyUnitSobiIchi_case_body(EeCtx* c, const TitleLayout&) {
    set_mount_case(c, arg(c, 0), arg(c, 1), Case);
}
template void GLB_SetEnemyUnitSobiIchi_case_body<0>(EeCtx*, const TitleLayout&);
template void GLB_SetEnemyUnitSobiIchi_case_body<1>(EeCtx*, const TitleLayout&);
template void GLB_SetEnemyUnitSobiIchi_case_body<2>(EeCtx*, const TitleLayout&);
template void GLB_SetEnemyUnitSobiIchi_case_body<3>(EeCtx*, const TitleLayout&);
template void GLB_SetEnemyUnitSobiIchi_case_body<4>(EeCtx*, const TitleLayout&);
template void GLB_SetEnemyUnitSobiIchi_case_body<5>(EeCtx*, const TitleLayout&);

void GLB_SetAllCharaUnitExSobi_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_SetAllCharaUnitExSobi);
    for (u32 u = 0; u < V::COUNT; u++) title_call(c, self, L, L.GLB_SetCharaUnitExSobi, V::at(u));
}

// The icon kind of every item from its class's record: a usable item's
// item kind, a piece's mounting kind or a part's kind picks the rule. A
// class without a table, a kind past its table or an index without a
// record keeps the kind the file gave. Its cases, entered by a jump, run
// the whole pass again: each rule reads only the item's records, so the
// pass gives the same kinds however often it runs.
void GLB_SetItemIconKind_body(EeCtx* c, const TitleLayout& L) {
    for (u32 i = 0; i < I::COUNT; i++) {
        u32 it = I::at(i);
        u8 cls = I::itemClass.get(c, it);
        u16 idx = I::index.get(c, it);
        u32 table = 0, k = 0;
        if (cls == 0 && glb_record_ok<UI>(idx, "usable item")) {
            k = UI::itemKind.get(c, UI::at(idx));
            if (k < USE_KINDS) table = L.at(c, L.GLB_SetItemIconKind_use_table);
        } else if (cls == 1 && glb_record_ok<EQ>(idx, "equipment piece")) {
            k = EQ::mountKind.get(c, EQ::at(idx));
            if (k < PIECE_KINDS) table = L.at(c, L.GLB_SetItemIconKind_piece_table);
        } else if (cls == 2 && glb_record_ok<PT>(idx, "part")) {
            k = PT::kind.get(c, PT::at(idx));
            if (k < PART_KINDS) table = L.at(c, L.GLB_SetItemIconKind_part_table);
        }
        if (!table) continue;
        u32 to = jump_word(c, table, k);
        u32 n = 0;
        while (n < std::size(ICON_CASES) && to != L.label(c, L.*ICON_CASES[n])) n++;
        if (n == std::size(ICON_CASES)) return jump(c, to);
        u8 kind;
        if (icon_rule(c, n, idx, kind)) I::iconKind.set(c, it, kind);
        preempt(c);
    }
    for (u16 item : FIXED_ICON_ITEMS) I::iconKind.set(c, I::at(item), FIXED_ICON);
}

TITLE_REGISTER(derived_values, "the values derived after the initial-data load", derived_values_funcs);
TITLE_REGISTER(unit_status, "the party unit status routines", unit_status_funcs);
