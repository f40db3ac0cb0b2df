// The rows of the item use in the sub-menu: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubItemUseRows {
    // The item-count change the loader links the module to: (item, change).
    Off Naibu_ItemZogen_jal{"jal Naibu_ItemZogen"};
};

// The field-use table and request the item and technique uses share.
namespace field_use {

// One 6-byte row of the field-use table (3 item rows, then 4 technique rows).
struct Row {
    static constexpr u32 SIZE = 6;
    static constexpr Field<u16> kind{0};    // 6: used on the map
    static constexpr Field<u16> number{2};  // item or technique
    static constexpr Field<u16> effect{4};  // 1-5
};
constexpr u32 ITEM_ROWS = 3, TECH_ROWS = 4;
constexpr u16 ON_MAP = 6;

// The field-use request the map takes over after the menu has closed.
struct Req {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u16> number{2};  // item or technique
    static constexpr Field<u16> town{4};    // 0xFFFF: no town chosen
    static constexpr Field<u8> kind{6};     // request kind 1-5
    static constexpr Field<u16> msg{8};     // 0xFFFF: none
    static constexpr Field<s16> user{10};   // -1 for an item, else the technique's user slot
};
// The request flag beside it.
constexpr u16 FLAG_ITEM = 1, FLAG_TECH = 2;

// How a decided item or technique is used.
constexpr s32 ON_MEMBER = 0, ON_TOWN = 1, NO_TARGET = 2;

// Effects 1-5 of a table row: the answer, the request kind and the message
// number (-1 none).
struct Effect {
    s32 answer, kind, msg;
};
constexpr Effect EFFECTS[5] = {
    {NO_TARGET, 2, 237}, {ON_TOWN, 1, 237}, {NO_TARGET, 3, 238}, {NO_TARGET, 4, 239}, {NO_TARGET, 5, -1},
};

// (number, u32* kind, u32* msg) over `rows` rows of the table at `tbl`:
// stores the message number (-1 first) and the request kind, and answers
// how the thing is used. A number the table does not list, or one listed
// with a kind other than 6 or an effect of no meaning, is used on a member.
inline s32 lookup(EeCtx* c, u32 tbl, u32 rows, u16 number, u32 kind_out, u32 msg_out) {
    st<s32>(c, msg_out, -1);
    u32 row = 0;
    for (u32 i = 0; i < rows && !row; i++)
        if (Row::number.get(c, tbl + Row::SIZE * i) == number) row = tbl + Row::SIZE * i;
    u16 effect = row ? Row::effect.get(c, row) : 0;
    if (!row || Row::kind.get(c, row) != ON_MAP || effect < 1 || effect > 5) {
        st<s32>(c, kind_out, 0);
        return ON_MEMBER;
    }
    const Effect& f = EFFECTS[effect - 1];
    st<s32>(c, kind_out, f.kind);
    if (f.msg >= 0) st<s32>(c, msg_out, f.msg);
    return f.answer;
}

}  // namespace field_use
