// The constant records of the revision pass: the revise patterns (the
// charge attacks an enemy prefers to switch to in a situation) and the
// revise flags (restricted charge attacks, one user per turn).
#pragma once
#include "game/guest.h"

// One revise pattern, 12 bytes: five charge-attack ids in order of
// preference from +2; 0xFFFF ends the list early. +0 is not read.
struct BlgfRevisePatternRec {
    static constexpr u32 id(u32 rec, u32 k) { return rec + 2 + 2 * k; }
    static constexpr u32 IDS = 5, SIZE = 12, COUNT = 12;
};

// One restricted charge attack, 12 bytes: its flag (0 free, else taken),
// its id, and up to four ids it conflicts with (0xFFFF ends the list).
struct BlgfReviseFlagRec {
    static constexpr Field<s16> flag{0};
    static constexpr Field<u16> id{2};
    static constexpr u32 conflict(u32 rec, u32 k) { return rec + 4 + 2 * k; }
    static constexpr u32 CONFLICTS = 4, SIZE = 12, COUNT = 7;
};

// The charge-attack ids the target rule has entries for.
constexpr u16 BLGF_TARGET_RULE_FIRST = 15, BLGF_TARGET_RULE_LAST = 91;
