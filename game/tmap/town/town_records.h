// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

// The floor list task's work: the list's entry numbers and whether each can
// be chosen.
struct EvList_Work {
    static constexpr u32 SIZE = 30, ENTRIES = 10;
    static constexpr Field<s16> entry{0};  // [10]
    static constexpr Field<u8> mark{20};   // [10]: 1 can be chosen
};

// The floor list's window record, the work of the window frame's task.
struct EvList_WinRec {
    static constexpr Field<u8> close{0};       // 1 asks the frame to close
    static constexpr Field<u8> textBright{1};  // percent
    static constexpr Field<u8> bright2{2};
    static constexpr Field<u8> textOn{3};
    static constexpr Field<s16> left{4}, top{6};
    static constexpr Field<u16> width{8}, height{10};
    static constexpr Field<u8> cursorOn{12};
    static constexpr Field<u16> cursorX{14}, cursorY{16}, cursorW{18}, cursorH{20};
    static constexpr Field<u8> cursorBright{22};
    static constexpr Field<u8> scrollOn{23};
    static constexpr Field<float> thumbLen{24}, thumbPos{28};
    static constexpr Field<u16> trackX{32}, trackLen{34};
    static constexpr Field<u32> word36{36};
    static constexpr Field<u8> flag40{40};
    static constexpr Field<u32> camera{44};
    static constexpr Field<u16> half48{48};
    static constexpr Field<u8> flag50{50}, flag51{51};
};

// The name-entry keyboard task's work.
struct INPUTNAME_Work {
    static constexpr u32 SIZE = 64, NAME_CHARS = 16;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> suspend{1};
    static constexpr Field<u8> page{2};
    static constexpr Field<u8> kind{3};
    static constexpr Field<u8> name{4};  // char [17]
    static constexpr Field<s16> brightStep{22};
    static constexpr Field<s16> phase{24};
    static constexpr Field<s16> cursor{26};
    static constexpr Field<s16> column{28};
    static constexpr Field<s16> row{30};
    static constexpr Field<u32> picture{32};
    static constexpr Field<s32> request{36};
    static constexpr Field<s32> keyTexture{40};
    static constexpr Field<s32> picTexture{44};
    static constexpr Field<s32> result{48};
    static constexpr Field<s32> firstPrim{52};
    static constexpr Field<s32> priority{56};
    static constexpr Field<s32> camera{60};
};

// The unit name entry task's work.
struct INPUTVREKNAME_Work {
    static constexpr u32 SIZE = 40;
    static constexpr Field<u8> state{0};
    static constexpr Field<s32> unit{4};
    static constexpr Field<u8> name{8};  // char [32]
};

// The modification-level window's 12-byte task work.
struct TMENU_KaiLvWinWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};     // 0 new, 2 running, 4 closing (1 and 3 run as 2)
    static constexpr Field<u8> row{1};       // the number table's row shown
    static constexpr Field<s8> step{2};      // brightness step 0-4
    static constexpr Field<u32> suspend{4};  // 1 dims the window
    static constexpr Field<u32> camera{8};   // the text camera
};

// The fields of the window-frame record that the modification-level
// window sets; the others keep the image's values.
struct TMENU_KaiLvWinFrameRec {
    static constexpr Field<s32> prim{4};  // the first of its five 2-D draw prims
    static constexpr Field<s32> left{8}, top{12}, width{16}, height{20};
    static constexpr Field<s32> bright{24};
    static constexpr Field<s32> word28{28};  // set to 255
    static constexpr Field<s32> prio{32};
    static constexpr Field<s32> zero{36};  // [5], cleared
    static constexpr Field<u32> addr1{56}, addr2{60};
};

// A shop's row of the buy-price rates, one per shop number.
struct ShopRateRow {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> rate{2};  // percent of the item's price
};

// An inn's row, one per shop number: a negative price means the inn offers
// no stay (or no rest); a nonzero `guests` offers guests joining and leaving.
struct YadoyaRow {
    static constexpr u32 SIZE = 10;
    static constexpr Field<s16> stay{0}, rest{2}, guests{4};
};

// A hangar's row, one per shop number: offers[i] nonzero shows top-menu
// entry i (0-4).
struct HangarRow {
    static constexpr u32 SIZE = 14;
    static constexpr Field<s16> offers{0};  // [5]
};

// An equipment shape: eight row bytes of an 8 x 8 bitmap, row 0 first,
// bit 0 the leftmost column.
struct EquipShapeRow {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> rows{0};  // [8]
};

// The request of the enhancement preview: which record and which kind of
// step (0 HP, 2 speed, 3 attack).
struct TownNaibu_KaizoReq {
    static constexpr u32 SIZE = 4;
    static constexpr Field<u16> recNo{0};
    static constexpr Field<s8> stock{2}, kind{3};
};

// The item-count window's task work (12 bytes).
struct ITEMNUMW_Work {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};   // 0 just opened, 2 running, 4 close requested
    static constexpr Field<s8> bright{1};  // brightness step 0..4
    static constexpr Field<u8> suspended{2};
    static constexpr Field<s16> count{4};  // 0xFFFF: no number
    static constexpr Field<u32> camera{8};
};

// The points window's task work (12 bytes).
struct ECAPW_Work {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> bright{1};
    static constexpr Field<u8> suspended{2};
    static constexpr Field<u16> item{4};
    static constexpr Field<s16> count{6};
    static constexpr Field<u32> camera{8};
};

// The game-system menu window's task work (28 bytes). +8..+19 is the list
// record of the toolkit's one-column list input.
struct GMENU_Work {
    static constexpr u32 SIZE = 28;
    static constexpr u32 list = 8;
    static constexpr Field<u8> state{0};  // 0 just opened, 1 input, 2 decided or suspended, 4 closing
    static constexpr Field<u8> kind{1};   // 1 exchange list, 0 material list
    static constexpr Field<s8> bright{2};
    static constexpr Field<u8> suspended{3};
    static constexpr Field<s8> blink{4};
    static constexpr Field<s8> menuNo{5};
    static constexpr Field<u8> changed{6};
    static constexpr Field<u8> display{7};
    static constexpr Field<s16> rows{8}, entries{10}, prevTop{12}, top{14}, prevCursor{16}, cursor{18};
    static constexpr Field<s32> result{20};
    static constexpr Field<s32> camera{24};
};

// The request of a part change's preview and of the change itself (12
// bytes, in the caller's memory).
struct TownNaibu_PartsHenkoReq {
    static constexpr Field<u16> record{0};    // character or stock record number
    static constexpr Field<u16> newItem{2};   // 0xFFFF: take the slot's part off
    static constexpr Field<s8> stockFlag{4};  // 0 the character's unit record, 1 a stock record
    static constexpr Field<s8> slotKind{5};   // 0-8
    static constexpr Field<u32> sobiList{8};  // u16 pieces left out of the preview, 0xFFFF-ended, at most 4
};

// The eight values of a unit the part-change rules work on (s32 each).
struct TownNaibu_VrekParamList {
    static constexpr u32 HP = 0, MAX_HP = 1, CHARGE = 2, MELEE = 3, SHOOTING = 4, ARMOUR = 5, SPEED = 6, RATIO = 7;
    static constexpr u32 COUNT = 8, SIZE = 32;
    static constexpr Field<s32> value{0};  // [8]
};
