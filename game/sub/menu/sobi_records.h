// The records of the equipment grid and its placement rules.
#pragma once
#include "game/main/core/glb_data.h"

// The 8-byte placement record the equipment grid passes to the equipment
// change rules; a preview reserves four s32 words after it (+8) for the
// melee, shooting, armour and speed after the change.
struct SobiPlaceRec {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> slot{0};    // battle slot
    static constexpr Field<u8> entry{1};   // 0-5, 255 to be chosen
    static constexpr Field<u8> col{2}, row{3};
    static constexpr Field<u16> item{4};   // 0xFFFF: keep the entry's piece and move it
    static constexpr Field<u16> pos{6};    // position word
};

// The equipment part of a unit record (GlbVrekRec): the values the pieces
// change, the grid's size, the six entries (each four words in two arrays:
// position word and item at +34 + 4e, grid column and row at +58 + 4e) and
// the ten part items.
struct SobiGrid {
    static constexpr u32 ENTRIES = 6, PARTS = 10;
    static constexpr u16 EMPTY = 0xFFFF;  // an empty entry's item, a missing part
    static constexpr Field<s16> melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u8> width{32}, height{33};
    static constexpr Field<u16> parts{82};  // [10]
    static constexpr u32 pos(u32 rec, u32 e) { return rec + 34 + 4 * e; }
    static constexpr u32 item(u32 rec, u32 e) { return rec + 36 + 4 * e; }
    static constexpr u32 col(u32 rec, u32 e) { return rec + 58 + 4 * e; }
    static constexpr u32 row(u32 rec, u32 e) { return rec + 60 + 4 * e; }
};

// The unit record of a battle slot: its member's character's Vrek.
inline u32 sobi_unit(EeCtx* c, u32 slot) {
    u32 member = GlbBattleSlot.get(c, slot);
    return GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)));
}
// The master record of an equipment piece (an item of class 1).
inline u32 sobi_piece(EeCtx* c, u32 item) { return GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

// The answers of the placement rules and the equipment conditions (s32).
// The conflict pair (u16[3]) names the new piece at +0 and the piece or
// part in the way at +2; the entry list (s32[2]) the entries that hold
// pieces at a full position, -1 where none.
struct SobiJokenResult {
    static constexpr s32 OK = -1;  // accepted (and, for a commit, done)
    // The new piece's position is full, by its category 0-4.
    static constexpr s32 FULL_CAT0 = 2, FULL_CAT1 = 3, FULL_CAT2 = 4, FULL_ARMS = 5, FULL_POS4 = 6;
    // The new piece's category bits forbid a placed piece: of category 0,
    // 1, 3 at position 3, 3 at position 4, 4, 2.
    static constexpr s32 NEW_CAT0 = 7, NEW_CAT1 = 9, NEW_ARM3 = 11, NEW_ARM4 = 13, NEW_CAT4 = 15, NEW_CAT2 = 17;
    // A special list or a placed piece's bits forbid the combination with a
    // placed piece of category 0, 1, 3 at position 3, 3 at position 4, 4, 2.
    static constexpr s32 HAS_CAT0 = 8, HAS_CAT1 = 10, HAS_ARM3 = 12, HAS_ARM4 = 14, HAS_CAT4 = 16, HAS_CAT2 = 18;
    // A special list forbids the combination with a part of the unit:
    // kind 6 or above, an arm part (3, 4), a shoulder part (1, 2), the body.
    static constexpr s32 PART_OTHER = 19, PART_ARM = 20, PART_SHOULDER = 21, PART_BODY = 22;
    static constexpr u32 PAIR_SIZE = 6, LIST_SIZE = 8;
};

// The arm position the conditions consider (s32).
struct SobiSide {
    static constexpr s32 NONE = -1, POS3 = 0, POS4 = 1;
};

// The special lists of the sub-menu's data: 13 lists of 52 item numbers;
// 0xFFFF marks an empty place and does not end a list. Condition bits 1, 3,
// 5 and 7 select lists 0-3, bits 9-17 lists 4-12.
struct SobiSpcList {
    static constexpr u32 LISTS = 13, PLACES = 52, SIZE = 2 * PLACES, BYTES = LISTS * SIZE;
    // The list a condition bit selects, -1 for a bit that selects none.
    static constexpr int list_of(u32 bit) {
        if (bit < 8) return (bit & 1) ? (int)(bit >> 1) : -1;
        return bit >= 9 && bit <= 17 ? (int)(bit - 5) : -1;
    }
};

// Equipment categories (GlbEquipRec +14) and the items the rules name.
constexpr u8 SOBI_ARM = 3, SOBI_POS4 = 4, SOBI_BUILT_IN = 5;
constexpr u8 SOBI_SUB_OPENS = 0, SOBI_SUB_TAKEOVER = 28;  // sub-kinds (+15)
constexpr u16 SOBI_ITEM_OPENS = 612;                       // leaves position 0 open
