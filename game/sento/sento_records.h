// The records the battle unit data and the battle calculation share with
// the battle main flow and the presentation: the turn's commands, the
// battle work, the weapon type record, the result record of one action and
// the change record of the formulas. Unit numbers (u8): 0-2 the front-line
// party slots, 3-5 the escorts, 6-10 the enemy slots 0-4; 11 and above
// name no unit.
#pragma once
#include "game/guest.h"

constexpr u32 SENTO_UNITS = 11, SENTO_PARTY = 6, SENTO_ENEMY0 = 6, SENTO_ENEMIES = 5;
constexpr u8 SENTO_NO_UNIT = 0xFF;

// Whether a unit number is an enemy's: the enemy slots 6-10 only. A number
// past the last unit (11 and above, the 0xFF end mark) is no unit, so no
// enemy either.
constexpr bool sento_is_enemy(u32 unit) { return unit - SENTO_ENEMY0 < SENTO_ENEMIES; }
// The side a number stands for where a side is read off the number alone
// (a target list's first entry, a cover or retarget walk, a window): 6 and
// above, a number past the last unit included, is the enemy side; below 6
// the party side. Not a test that the number is a unit.
constexpr bool sento_enemy_side(u32 unit) { return unit >= SENTO_ENEMY0; }

// Command kinds (SentoCommandRec +13, SentoCommandInput +0).
enum : u8 {
    CMD_NONE = 0, CMD_WEAPON = 1, CMD_TECH = 2, CMD_CHARGE = 3, CMD_ITEM = 4,
    CMD_DEFEND = 5, CMD_CHARGE_UP = 6, CMD_SWAP = 7, CMD_ESCAPE = 8,
};

// One unit's command of the turn (the battle main flow's table of 12,
// indexed by unit number).
struct SentoCommandRec {
    static constexpr Field<u8> unit{0};     // 0xFF = no command this turn
    static constexpr Field<u8> targets{1};  // [12], 0xFF ends the list
    static constexpr Field<u8> kind{13};
    static constexpr Field<u16> id{14}, id2{16};  // bit 15 may carry a marker; id2 0xFFFF none
    static constexpr u32 SIZE = 18, COUNT = 12, TARGETS = 12;
    static constexpr u32 at(u32 table, u32 unit) { return table + SIZE * unit; }
};

// The command as entered, before the main flow copies it into the unit's
// SentoCommandRec.
struct SentoCommandInput {
    static constexpr Field<u8> kind{0};
    static constexpr Field<u16> id{2}, id2{4};
    static constexpr Field<u8> targets{6};  // [12], 0xFF ends the list
    static constexpr u32 SIZE = 18, TARGETS = 12;
};

// The battle's own status bookkeeping in the battle image's data. Its rows
// are found from the unit number: a party unit's row is its member index
// (the row follows the member, not the slot), an enemy's its unit number.
struct SentoNaibuWork {
    static constexpr Field<u8> VrekJyotaiTurn{0};     // [11][2]: codes 2 and 4; 0xFF no count
    static constexpr Field<u8> CharJyotaiTurn{22};    // [11][4]: codes 0, 1, 2, reserved; 0xFF no count
    static constexpr Field<u32> SentoTokushuBits{68};  // [11]: states 0-18, bit n = state n
    static constexpr Field<u8> SentoTokushuTurn{112};  // [11][10]: entry k for state 19 + k; 0 off
    static constexpr Field<u8> TekiMaxCharge{222};    // [5]: enemy units 6-10
    static constexpr u32 SIZE = 228, ROWS = 11;
    static constexpr u32 VREK_TURNS = 2, CHAR_TURNS = 4, TOKUSHU_TURNS = 10;
};

// The weapons a unit carries sorted into nine slots by mounting position:
// nine u16 weapon ids, 0xFFFF none.
struct SentoWeaponTypeRec {
    static constexpr Field<u16> weapon{0};  // [9]
    static constexpr u32 SIZE = 18, SLOTS = 9;
};

// The change record the formula routines add to: HP, TP and charge changes.
struct SentoChangeRec {
    static constexpr Field<s32> hp{0}, tp{4}, charge{8};
    static constexpr u32 SIZE = 12;
};

// The result record of one action (u = unit number 0-10, s = step 0-11 of
// that unit's rows), played back by the presentation.
struct SentoKekkaRec {
    static constexpr Field<u8> unit{0};
    static constexpr Field<u8> resolved{1};  // [12], 0xFF ends the list
    static constexpr Field<u8> kind{13};
    static constexpr Field<u16> id{14}, id2{16};
    static constexpr Field<u8> targetDone{18};  // [11] by target index
    static constexpr Field<u8> counter{29};     // [11] by step: the unit that counter-attacked
    static constexpr Field<s8> actorCharge{40};
    static constexpr Field<s32> actorHpChange{44};
    static constexpr Field<s16> actorTpChange{48};
    static constexpr Field<u8> actorGauge{50};
    static constexpr Field<s32> actorHp{52};
    static constexpr Field<s16> actorTp{56};
    static constexpr Field<u32> status{60};  // [11]: SK_JyotaiFlagMake of every unit
    static constexpr Field<u8> flags{104};
    // Per unit and step.
    static constexpr u32 outcome = 105, charge = 237, amount = 372, tp = 900, gauge = 1164, hp = 1296,
                         tpAfter = 1824, ailments = 2088, cures = 2616;
    static constexpr u32 outcome_at(u32 rec, u32 u, u32 s) { return rec + outcome + 12 * u + s; }
    static constexpr u32 charge_at(u32 rec, u32 u, u32 s) { return rec + charge + 12 * u + s; }
    static constexpr u32 amount_at(u32 rec, u32 u, u32 s) { return rec + amount + 48 * u + 4 * s; }
    static constexpr u32 tp_at(u32 rec, u32 u, u32 s) { return rec + tp + 24 * u + 2 * s; }
    static constexpr u32 gauge_at(u32 rec, u32 u, u32 s) { return rec + gauge + 12 * u + s; }
    static constexpr u32 hp_at(u32 rec, u32 u, u32 s) { return rec + hp + 48 * u + 4 * s; }
    static constexpr u32 tp_after_at(u32 rec, u32 u, u32 s) { return rec + tpAfter + 24 * u + 2 * s; }
    static constexpr u32 ailments_at(u32 rec, u32 u, u32 s) { return rec + ailments + 48 * u + 4 * s; }
    static constexpr u32 cures_at(u32 rec, u32 u, u32 s) { return rec + cures + 48 * u + 4 * s; }
    static constexpr u32 SIZE = 3144, STEPS = 12;
    // The flag byte's bits.
    static constexpr u8 F_BARRED = 0x01, F_MARKER = 0x02, F_TECH_PILOT0 = 0x04, F_VREK2 = 0x08, F_COVER = 0x10;
    // The marker amounts.
    static constexpr s32 AMOUNT_MISS = 10000, AMOUNT_15000 = 15000, AMOUNT_20000 = 20000, AMOUNT_NULLIFIED = 25000;
};
// The result tables SK_KekkaInit resets: a main table of 8 records and a
// follow-up table of 8 rows of 8.
constexpr u32 SENTO_KEKKA_MAIN = 8, SENTO_KEKKA_FOLLOW = 64;
