// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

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
