// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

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

// The unit-model builder's work, the fields its part steps use.
struct MakeVREK_Work {
    static constexpr u16 STOCK_UNIT = 0x8000;  // in unitNo: a stocked unit, its index in the low 15 bits
    static constexpr u32 SLOTS = 16;
    static constexpr Field<u16> unitNo{2};
    static constexpr Field<u8> childModels{6};  // cleared when the body's child models go
    static constexpr Field<u8> node4Lock{7};    // 1: attaching the body leaves node 4 hidden
    static constexpr Field<u16> installed{8};   // [16]: 0xFFFF none; slot 0 the body
    static constexpr Field<u16> pending{40};    // [16]: the item to install
};
