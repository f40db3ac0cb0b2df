// The unit-model builder's two per-slot steps: grafting the geometry of a
// part, read into the temporary model, onto the nodes of the unit model
// that the part covers, and taking an installed part's geometry off again
// with its textures.
//
// The unit model is model 3, the part just read model 13 (its textures in
// dictionary 38 + slot); the body keeps up to three child models 10-12
// with dictionaries 54-56. Builder slot 0 is the body, 1-5 the outer parts,
// 6-11 the equipment entries 0-5 and 12-15 the inner parts; each slot's
// case comes from a jump table of the image. Which nodes a part covers is
// looked up in the image's tables by item number, each table covering one
// range of items; an item outside its table's rows adds and removes
// nothing.
#include "game/dll_main_calls.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/unit_builder.h"

namespace {
using W = MakeVREKWork;
using R = TownGeometryRows;
using Row = Off R::*;
constexpr s32 UNIT_MODEL = 3, PART_MODEL = 13, FIRST_CHILD = 10, FIRST_CHILD_DICT = 54, SLOT_DICT = 38;
constexpr u16 NONE = 0xFFFF;
constexpr u32 BODY_WIDTH = 9, NODE_4 = 2;
// An inner part of items 363-371 shows the body's node 4 when attached and
// hides it when removed; item 366 also covers nodes 40-43.
constexpr u16 NODE4_FIRST = 363, NODE4_LAST = 371, WIDE_ITEM = 366;
constexpr s32 WIDE_NODES[] = {40, 41, 42, 43};
constexpr u16 EQUIP_FIRST = 412, INNER_FIRST = 351;
// Equipment pieces past the first 23 take their node from further on in
// the table.
constexpr u32 EQUIP_LOW_LAST = 22, EQUIP_HIGH_SKIP = 417;

// A table of flag rows by item (one byte per node, 1 = the part has
// geometry there) and the node numbers the bytes stand for.
struct NodeRows {
    u32 first, width;
    Row flags_hi, flags_lo, nodes_hi, nodes_lo, count;
};
// One flag byte per item, for one node.
struct FlagRow {
    u32 first;
    s32 node;
    Row hi, lo, count;
};

constexpr NodeRows ADD_BODY{0, BODY_WIDTH, &R::MakeVREK_bodyFlags_add_hi, &R::MakeVREK_bodyFlags_add_lo,
                            &R::MakeVREK_bodyNodes_add_hi, &R::MakeVREK_bodyNodes_add_lo, &R::MakeVREK_bodyRows};
constexpr NodeRows ADD_39{39, 8, &R::MakeVREK_flags39_add_hi, &R::MakeVREK_flags39_add_lo, &R::MakeVREK_nodes39_add_hi,
                          &R::MakeVREK_nodes39_add_lo, &R::MakeVREK_flags39Rows};
constexpr NodeRows ADD_127{127, 5, &R::MakeVREK_flags127_add_hi, &R::MakeVREK_flags127_add_lo, &R::MakeVREK_nodes127_add_hi,
                           &R::MakeVREK_nodes127_add_lo, &R::MakeVREK_flags127Rows};
constexpr NodeRows ADD_78{78, 5, &R::MakeVREK_flags78_add_hi, &R::MakeVREK_flags78_add_lo, &R::MakeVREK_nodes78_add_hi,
                          &R::MakeVREK_nodes78_add_lo, &R::MakeVREK_flags78Rows};
constexpr FlagRow ADD_221{221, 20, &R::MakeVREK_flags221_add_hi, &R::MakeVREK_flags221_add_lo, &R::MakeVREK_flags221Rows};
constexpr FlagRow ADD_174{174, 19, &R::MakeVREK_flags174_add_hi, &R::MakeVREK_flags174_add_lo, &R::MakeVREK_flags174Rows};
constexpr NodeRows REMOVE_BODY{0, BODY_WIDTH, &R::MakeVREK_bodyFlags_remove_hi, &R::MakeVREK_bodyFlags_remove_lo,
                               &R::MakeVREK_bodyNodes_remove_hi, &R::MakeVREK_bodyNodes_remove_lo, &R::MakeVREK_bodyRows};
constexpr NodeRows REMOVE_39{39, 8, &R::MakeVREK_flags39_remove_hi, &R::MakeVREK_flags39_remove_lo, &R::MakeVREK_nodes39_remove_hi,
                             &R::MakeVREK_nodes39_remove_lo, &R::MakeVREK_flags39Rows};
constexpr NodeRows REMOVE_127{127, 5, &R::MakeVREK_flags127_remove_hi, &R::MakeVREK_flags127_remove_lo,
                              &R::MakeVREK_nodes127_remove_hi, &R::MakeVREK_nodes127_remove_lo, &R::MakeVREK_flags127Rows};
constexpr NodeRows REMOVE_78{78, 5, &R::MakeVREK_flags78_remove_hi, &R::MakeVREK_flags78_remove_lo, &R::MakeVREK_nodes78_remove_hi,
                             &R::MakeVREK_nodes78_remove_lo, &R::MakeVREK_flags78Rows};
constexpr FlagRow REMOVE_221{221, 20, &R::MakeVREK_flags221_remove_hi, &R::MakeVREK_flags221_remove_lo, &R::MakeVREK_flags221Rows};
constexpr FlagRow REMOVE_174{174, 19, &R::MakeVREK_flags174_remove_hi, &R::MakeVREK_flags174_remove_lo, &R::MakeVREK_flags174Rows};

// A step over the image's tables.
struct Step {
    EeCtx* c;
    const TownLayout& L;
    u32 self, w, slot;

    const R& rows() const { return L; }
    u32 table(Row hi, Row lo) const { return L.pair(c, rows().*hi, rows().*lo); }
    // The row of an item in a table of `count` rows from item `first`, or
    // false when the item lies outside it.
    bool row(u32 item, u32 first, Row count, u32& index) const {
        index = item - first;
        return index < L.off(c, rows().*count);
    }

    void add(s32 node) const { call(c, self, dll_main_calls.B3D_AddGeometry, UNIT_MODEL, node, PART_MODEL, node); }
    void remove(s32 node) const { call(c, self, dll_main_calls.B3D_RemoveGeometry, UNIT_MODEL, node); }
    void show_node4(s32 show) const { call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, UNIT_MODEL, 4, show); }

    // Every node the item's flag row marks.
    template <class F>
    void flagged(const NodeRows& t, u32 item, F fn) const {
        u32 r;
        if (!row(item, t.first, t.count, r)) return;
        u32 flags = table(t.flags_hi, t.flags_lo) + t.width * r, nodes = table(t.nodes_hi, t.nodes_lo);
        for (u32 k = 0; k < t.width; k++)
            if (ld<u8>(c, flags + k) == 1) fn((s32)(s8)ld<u8>(c, nodes + k));
    }
    bool flag(const FlagRow& t, u32 item) const {
        u32 r;
        return row(item, t.first, t.count, r) && ld<u8>(c, table(t.hi, t.lo) + r) == 1;
    }
    // Whether the body shows node 4: byte 2 of its flag row.
    bool body_node4(Row hi, Row lo, u32 body) const {
        u32 r;
        return row(body, 0, &R::MakeVREK_bodyRows, r) && ld<u8>(c, table(hi, lo) + BODY_WIDTH * r + NODE_4) == 1;
    }

    // The unit's record: a character's unit or a stocked unit.
    bool stocked() const { return W::unitNo.get(c, w) & W::STOCK_UNIT; }
    u32 unit_no() const { return W::unitNo.get(c, w) & 0x7FFF; }
    // The inner part of the slot (slots 12-15: word s of the array twelve
    // bytes before the parts) and the body of the unit's record.
    u16 inner_item() const {
        return stocked() ? ld<u16>(c, GlbStockVrekRec::parts.at(GlbStockVrekRec::at(unit_no())) - 12 + 2 * slot)
                         : ld<u16>(c, GlbVrekRec::parts.at(GlbVrekRec::at(unit_no())) - 12 + 2 * slot);
    }
    u16 record_body() const {
        return stocked() ? GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(unit_no()), 0)
                         : GlbVrekRec::parts.get(c, GlbVrekRec::at(unit_no()), 0);
    }
    // The equipment entry of slots 6-11 of a character's unit.
    u32 equip_entry() const { return GlbEquipEntry::at(GlbVrekRec::at(unit_no()) + GlbVrekRec::equip, slot - 6); }
    u32 equip_index() const { return (u16)(GlbEquipEntry::item.get(c, equip_entry()) - EQUIP_FIRST); }
    void equip_node(Row hi, Row lo, u32 j, void (Step::*op)(s32) const) const {
        u32 r;
        if (row(j, 0, &R::MakeVREK_equipRows, r)) (this->*op)(ld<u8>(c, table(hi, lo) + r));
    }
    s32 inner_node(Row hi, Row lo, u32 r) const { return ld<s16>(c, table(hi, lo) + 2 * r); }
};

// ---- Attaching ----

enum class Add { Body, From39, From127, From78, Node20, Node19, Equip, EquipLow, EquipHigh, Inner, End };
struct AddLabel {
    Row label;
    Add kind;
};
constexpr AddLabel ADD_LABELS[] = {
    {&R::MakeVREK_AddPartsGeometry_64, Add::Body},      {&R::MakeVREK_AddPartsGeometry_fc, Add::From39},
    {&R::MakeVREK_AddPartsGeometry_164, Add::From127},  {&R::MakeVREK_AddPartsGeometry_1d4, Add::From78},
    {&R::MakeVREK_AddPartsGeometry_244, Add::Node20},   {&R::MakeVREK_AddPartsGeometry_278, Add::Node19},
    {&R::MakeVREK_AddPartsGeometry_2ac, Add::Equip},    {&R::MakeVREK_AddPartsGeometry_328, Add::EquipLow},
    {&R::MakeVREK_AddPartsGeometry_33c, Add::EquipHigh}, {&R::MakeVREK_AddPartsGeometry_364, Add::Inner},
    {&R::MakeVREK_AddPartsGeometry_4c8, Add::End},
};
const AddLabel* add_label(const Step& x, u32 to) {
    for (const AddLabel& k : ADD_LABELS)
        if (to == x.L.label(x.c, x.rows().*k.label)) return &k;
    return nullptr;
}

void attach_equip_high(const Step& x, u32 j) {
    x.equip_node(&R::MakeVREK_equipNodes_add_hi, &R::MakeVREK_equipNodes_add_lo, j, &Step::add);
}

// Runs one attach case; false when a table word led elsewhere and the
// function has jumped there.
bool attach_case(const Step& x, Add kind) {
    EeCtx* c = x.c;
    u32 item = W::pending.get(c, x.w, x.slot);
    auto add = [&](s32 n) { x.add(n); };
    switch (kind) {
    case Add::Body:
        x.flagged(ADD_BODY, item, add);
        if (W::node4Lock.get(c, x.w) == 0 && x.body_node4(&R::MakeVREK_bodyFlags_add_hi, &R::MakeVREK_bodyFlags_add_node4_lo, item))
            x.show_node4(1);
        break;
    case Add::From39: x.flagged(ADD_39, item, add); break;
    case Add::From127: x.flagged(ADD_127, item, add); break;
    case Add::From78: x.flagged(ADD_78, item, add); break;
    case Add::Node20:
        if (x.flag(ADD_221, item)) x.add(ADD_221.node);
        break;
    case Add::Node19:
        if (x.flag(ADD_174, item)) x.add(ADD_174.node);
        break;
    case Add::Equip: {
        // A stocked unit carries no equipment; a character's entry leads by
        // its place through the second table.
        u16 place = x.stocked() ? NONE : GlbEquipEntry::pos.get(c, x.equip_entry());
        if (place > 5) break;
        u32 to = jump_word(c, x.table(&R::MakeVREK_equipJumpTbl_hi, &R::MakeVREK_equipJumpTbl_lo), place);
        const AddLabel* k = add_label(x, to);
        if (!k) return jump(c, to), false;
        return attach_case(x, k->kind);
    }
    case Add::EquipLow: {
        u32 j = x.equip_index();
        if (j <= EQUIP_LOW_LAST)
            x.equip_node(&R::MakeVREK_equipNodes_add_low_hi, &R::MakeVREK_equipNodes_add_lo, j, &Step::add);
        else
            attach_equip_high(x, (u16)(j + EQUIP_HIGH_SKIP));
        break;
    }
    case Add::EquipHigh: attach_equip_high(x, x.equip_index()); break;
    case Add::Inner: {
        u16 e = x.inner_item();
        u32 r;
        if (x.row(e, INNER_FIRST, &R::MakeVREK_innerRows, r)) {
            s32 n = x.inner_node(&R::MakeVREK_innerNodes_add_hi, &R::MakeVREK_innerNodes_add_lo, r);
            x.add(n);
        }
        if (e < NODE4_FIRST || e > NODE4_LAST) break;
        u16 body = x.record_body();
        if (W::installed.get(c, x.w, 0) == body &&
            x.body_node4(&R::MakeVREK_bodyFlags_add_inner4_hi, &R::MakeVREK_bodyFlags_add_inner4_lo, body))
            x.show_node4(1);
        W::node4Lock.set(c, x.w, 0);
        if (e == WIDE_ITEM)
            for (s32 n : WIDE_NODES) x.add(n);
        break;
    }
    case Add::End: break;
    }
    return true;
}

void delete_part_model(const Step& x) { call(x.c, x.self, dll_main_calls.B3D_DelModel, PART_MODEL); }

// a0 the builder's work, a1 the builder slot (a byte). The part's model is
// deleted on every way out.
void MakeVREK_AddPartsGeometry_body(EeCtx* c, const TownLayout& L) {
    Step x{c, L, L.at(c, L.MakeVREK_AddPartsGeometry), arg(c, 0), arg<u8>(c, 1)};
    if (x.slot < W::SLOTS) {
        u32 to = jump_word(c, x.table(&R::MakeVREK_addJumpTbl_hi, &R::MakeVREK_addJumpTbl_lo), x.slot);
        const AddLabel* k = add_label(x, to);
        if (!k) return jump(c, to);
        if (!attach_case(x, k->kind)) return;
    }
    delete_part_model(x);
}

// A case entered through its label, with the function's arguments.
template <Add K>
void MakeVREK_AddPartsGeometry_case_body(EeCtx* c, const TownLayout& L) {
    Step x{c, L, L.at(c, L.MakeVREK_AddPartsGeometry), arg(c, 0), arg<u8>(c, 1)};
    if (attach_case(x, K)) delete_part_model(x);
}

// ---- Removing ----

enum class Remove { Body, From39, From127, From78, Node20, Node19, Equip, Inner };
struct RemoveLabel {
    Row label;
    Remove kind;
};
constexpr RemoveLabel REMOVE_LABELS[] = {
    {&R::MakeVREK_RemovePartsGeometry_74, Remove::Body},     {&R::MakeVREK_RemovePartsGeometry_130, Remove::From39},
    {&R::MakeVREK_RemovePartsGeometry_194, Remove::From127}, {&R::MakeVREK_RemovePartsGeometry_1fc, Remove::From78},
    {&R::MakeVREK_RemovePartsGeometry_264, Remove::Node20},  {&R::MakeVREK_RemovePartsGeometry_294, Remove::Node19},
    {&R::MakeVREK_RemovePartsGeometry_2c4, Remove::Equip},   {&R::MakeVREK_RemovePartsGeometry_304, Remove::Inner},
};

void remove_case(const Step& x, Remove kind) {
    EeCtx* c = x.c;
    u32 item = W::installed.get(c, x.w, x.slot);
    auto remove = [&](s32 n) { x.remove(n); };
    switch (kind) {
    case Remove::Body: {
        x.flagged(REMOVE_BODY, item, remove);
        // The body's child models, numbered on from 10 (and their
        // dictionaries from 54) over the child bytes that are set.
        u32 r;
        if (x.row(item, 0, &R::MakeVREK_bodyRows, r)) {
            u32 bytes = x.table(&R::MakeVREK_bodyChildren_hi, &R::MakeVREK_bodyChildren_lo) + 3 * r;
            s32 model = FIRST_CHILD, dict = FIRST_CHILD_DICT;
            for (u32 k = 0; k < 3; k++) {
                if (ld<u8>(c, bytes + k) == 0) continue;
                call(c, x.self, dll_main_calls.B3D_RemoveChildModel, model);
                call(c, x.self, dll_main_calls.B3D_DelModel, model);
                call(c, x.self, dll_main_calls.B3D_DelTextureDictionary, dict);
                model++, dict++;
            }
        }
        W::childModels.set(c, x.w, 0);
        break;
    }
    case Remove::From39: x.flagged(REMOVE_39, item, remove); break;
    case Remove::From127: x.flagged(REMOVE_127, item, remove); break;
    case Remove::From78: x.flagged(REMOVE_78, item, remove); break;
    case Remove::Node20:
        if (x.flag(REMOVE_221, item)) x.remove(REMOVE_221.node);
        break;
    case Remove::Node19:
        if (x.flag(REMOVE_174, item)) x.remove(REMOVE_174.node);
        break;
    case Remove::Equip:
        x.equip_node(&R::MakeVREK_equipNodes_remove_hi, &R::MakeVREK_equipNodes_remove_lo, (u16)(item - EQUIP_FIRST), &Step::remove);
        break;
    case Remove::Inner: {
        u32 r;
        if (x.row(item, INNER_FIRST, &R::MakeVREK_innerRows, r))
            x.remove(x.inner_node(&R::MakeVREK_innerNodes_remove_hi, &R::MakeVREK_innerNodes_remove_lo, r));
        if (item < NODE4_FIRST || item > NODE4_LAST) break;
        u16 body = W::installed.get(c, x.w, 0);
        if (body != NONE &&
            x.body_node4(&R::MakeVREK_bodyFlags_remove_inner4_hi, &R::MakeVREK_bodyFlags_remove_inner4_lo, body))
            x.show_node4(0);
        W::node4Lock.set(c, x.w, 1);
        if (item == WIDE_ITEM)
            for (s32 n : WIDE_NODES) x.remove(n);
        break;
    }
    }
}

void free_slot_textures(const Step& x) {
    call(x.c, x.self, dll_main_calls.B3D_DelTextureDictionary, (s32)(x.slot + SLOT_DICT));
}

// a0 the builder's work, a1 the builder slot. An empty slot is left alone;
// the caller marks the slot empty afterwards.
void MakeVREK_RemovePartsGeometry_body(EeCtx* c, const TownLayout& L) {
    Step x{c, L, L.at(c, L.MakeVREK_RemovePartsGeometry), arg(c, 0), arg(c, 1)};
    if (W::installed.get(c, x.w, x.slot) == NONE) return;
    if (x.slot < W::SLOTS) {
        u32 to = jump_word(c, x.table(&R::MakeVREK_removeJumpTbl_hi, &R::MakeVREK_removeJumpTbl_lo), x.slot);
        const RemoveLabel* k = nullptr;
        for (const RemoveLabel& l : REMOVE_LABELS)
            if (to == L.label(c, x.rows().*l.label)) k = &l;
        if (!k) return jump(c, to);
        remove_case(x, k->kind);
    }
    free_slot_textures(x);
}

template <Remove K>
void MakeVREK_RemovePartsGeometry_case_body(EeCtx* c, const TownLayout& L) {
    Step x{c, L, L.at(c, L.MakeVREK_RemovePartsGeometry), arg(c, 0), arg(c, 1)};
    remove_case(x, K);
    free_slot_textures(x);
}

template <const TownLayout& L>
constexpr LayoutFunc part_geometry_funcs[] = {
    {&L.MakeVREK_AddPartsGeometry, 1280, layout_entry<L, MakeVREK_AddPartsGeometry_body>},
    {&L.MakeVREK_AddPartsGeometry_64, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::Body>>},
    {&L.MakeVREK_AddPartsGeometry_fc, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::From39>>},
    {&L.MakeVREK_AddPartsGeometry_164, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::From127>>},
    {&L.MakeVREK_AddPartsGeometry_1d4, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::From78>>},
    {&L.MakeVREK_AddPartsGeometry_244, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::Node20>>},
    {&L.MakeVREK_AddPartsGeometry_278, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::Node19>>},
    {&L.MakeVREK_AddPartsGeometry_2ac, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::Equip>>},
    {&L.MakeVREK_AddPartsGeometry_328, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::EquipLow>>},
    {&L.MakeVREK_AddPartsGeometry_33c, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::EquipHigh>>},
    {&L.MakeVREK_AddPartsGeometry_364, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::Inner>>},
    {&L.MakeVREK_AddPartsGeometry_4c8, 0, layout_entry<L, MakeVREK_AddPartsGeometry_case_body<Add::End>>},
    {&L.MakeVREK_RemovePartsGeometry, 1004, layout_entry<L, MakeVREK_RemovePartsGeometry_body>},
    {&L.MakeVREK_RemovePartsGeometry_74, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::Body>>},
    {&L.MakeVREK_RemovePartsGeometry_130, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::From39>>},
    {&L.MakeVREK_RemovePartsGeometry_194, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::From127>>},
    {&L.MakeVREK_RemovePartsGeometry_1fc, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::From78>>},
    {&L.MakeVREK_RemovePartsGeometry_264, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::Node20>>},
    {&L.MakeVREK_RemovePartsGeometry_294, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::Node19>>},
    {&L.MakeVREK_RemovePartsGeometry_2c4, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::Equip>>},
    {&L.MakeVREK_RemovePartsGeometry_304, 0, layout_entry<L, MakeVREK_RemovePartsGeometry_case_body<Remove::Inner>>},
};
}  // namespace

TOWN_REGISTER(part_geometry, "the unit-model part steps", part_geometry_funcs);
