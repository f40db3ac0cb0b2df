// The placement editor's records in guest memory: the task's work, a panel,
// the placement table with its entries, the label table and a light
// filter's parameter block as the filter file stores it.
#pragma once
#include "game/guest.h"

// haichitask's work, 6 bytes of the task heap.
struct HaichiWork {
    static constexpr u32 SIZE = 6;
    static constexpr Field<u8> mode{0};       // the step run next frame, 1-55
    static constexpr Field<u8> mapchange{1};  // 0 save only, 1 save and choose another map
    static constexpr Field<s16> curmapno{2};  // index of the map being edited in the map list
    static constexpr Field<u8> started{4};    // mode 1's tasks have been started
};

// A panel of the editor: the toolkit uses these 48 bytes.
struct EditPanel {
    static constexpr u32 SIZE = 48;
    static constexpr Field<u32> next{0};
    static constexpr Field<u32> prev{4};
    static constexpr Field<s8> state{8};     // 0 closed, 1 opened, 2 open, 3 and 4 close requests
    static constexpr Field<s8> inactive{9};  // non-zero: no input, drawn dimmed
    static constexpr Field<u16> kind{10};    // 1-5
    static constexpr Field<s16> posx{12};
    static constexpr Field<s16> posy{14};
    static constexpr Field<s16> cursor{16};
    static constexpr Field<s16> top{18};
    static constexpr Field<s16> count{20};
    static constexpr Field<s16> rows{22};
    static constexpr Field<s16> width{24};
    static constexpr Field<s16> primfirst{26};
    static constexpr Field<s16> primcount{28};
    static constexpr Field<u32> padtrg{32};
    static constexpr Field<u32> padrep{36};
    static constexpr Field<s32> value{40};
    static constexpr Field<u32> rowtable{44};
};
// A row of a panel's row table: text address and number; row 0 is the title.
struct PanelRow {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u32> text{0};
    static constexpr Field<s16> number{4};
};

// The placement table: a 52-byte header and 256 entries of 172 bytes, in the
// layout of the map data's own placement tables (tag "NPC", the record count
// at +48), so records move between the two field for field. The fields the
// editor does not use are named by their offsets; their defaults are set
// and they are copied unchanged.
struct HaichiTable {
    static constexpr u32 HEADER = 52, ENTRY = 172, ENTRIES = 256;
    static constexpr u32 SIZE = HEADER + ENTRY * ENTRIES;  // 44,084
    static constexpr Field<u8> tag{0};         // [4] "NPC" and a zero byte
    static constexpr Field<u32> word4{4};
    static constexpr Field<u32> nextref{8};    // in map data: the area list's next table; 0 here
    static constexpr Field<u32> tablesize{12};
    static constexpr Field<u16> tablecond{16};  // the whole table's appearance condition, 0 always
    static constexpr Field<u16> half18{18};
    static constexpr Field<s16> half20{20};
    // +22, +23: a gap nothing writes.
    static constexpr Field<float> limits{24};  // [6]
    static constexpr Field<s16> entrycount{48};
    static constexpr Field<u16> half50{50};
    static constexpr u32 entry(u32 table, u32 i) { return table + HEADER + ENTRY * i; }
};
struct HaichiEntry {
    static constexpr u32 SIZE = 172;
    static constexpr u16 EMPTY = 0x8000;  // bit 15 of status: the entry holds no placement
    static constexpr Field<u16> kind{0};  // 1, 2 placed characters, 0 an empty record (3: an 8-byte map record)
    static constexpr Field<u16> cond{2};  // appearance condition: bits 0-14 its number, bit 15 negates
    static constexpr Field<u16> status{4};
    static constexpr Field<s16> labelno{6};
    static constexpr Field<u16> subid{8};
    // +10, +11: not written by the resets.
    static constexpr Field<float> radius1{12};
    static constexpr Field<float> extra{16};   // not written by the resets
    static constexpr Field<float> radius2{20};
    static constexpr Field<float> pos{24};     // [3] x, y, z
    static constexpr Field<float> rot{36};     // [3]; rot[1] (+40) the facing angle
    static constexpr Field<float> posofs{48};  // [3] added to pos for the marker centre
    static constexpr Field<u16> npcflags{60};
    static constexpr Field<s16> half62{62};
    static constexpr Field<s16> labelno2{64};  // -1 none
    static constexpr Field<s16> halves66{66};  // [8]
    // +82, +83: not written by the resets.
    static constexpr Field<u8> anim{84};       // [36] the field map's animation state:
    static constexpr Field<u16> animfirst{84};  //   its first half-word,
    static constexpr Field<s16> animids{86};    //   [6] half-words (+98 not written),
    static constexpr Field<u32> animwords{100};  //  [5] words
    static constexpr Field<u32> words120{120};  // [2]
    static constexpr Field<s16> half128{128};
    static constexpr Field<s8> subfirst{130};
    static constexpr Field<s8> subcount{131};
    static constexpr Field<u16> half132{132};
    // +134 to +171: the field map's working fields, not written by the resets.
};

// The label table labeltbl: 60 rows of PanelRow {text, s16 number}. Rows 0
// to 40 are the editor's own labels; rows 41 to 59 are filled from the
// loaded map's reference triangles. A row with text 0 ends the lookups.
struct LabelTbl {
    static constexpr u32 ROWS = 60, FIRST_MAP_ROW = 41, LAST_ROW = 59;
    static constexpr u32 row(u32 table, u32 i) { return table + PanelRow::SIZE * i; }
};

// A light filter's 36-byte parameter block, as the filter table and the
// filter file hold it. Kinds 0 and 1 are placed filters, 2 the screen filter
// (whose first 16 bytes are four RGBA colours and +16 its prepared flag).
struct LFilterFileRec {
    static constexpr u32 SIZE = 36, SLOTS = 7;
    static constexpr Field<float> centre{0};  // [3]
    static constexpr Field<float> size1{12};
    static constexpr Field<float> size2{16};
    static constexpr Field<u32> prepared{16};
    static constexpr Field<float> value3{20};
    static constexpr Field<u8> colour1{24};  // [4] R, G, B, A
    static constexpr Field<u8> colour2{28};  // [4]
    static constexpr Field<u8> kind{32};
    static constexpr Field<u8> flag{33};
    static constexpr Field<u16> more{34};  // in the file: 1 when another record follows
};
