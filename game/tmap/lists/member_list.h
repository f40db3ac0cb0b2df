// The member list's task work: the characters it lists, in list order, and
// whether each may be chosen.
#pragma once
#include "game/guest.h"

struct MemberListWork {
    static constexpr u32 SIZE = 40, ENTRIES = 11;
    static constexpr Field<u8> chara{4};   // [11]: GlbPilotRec and GlbVrekRec index
    static constexpr Field<u8> refuse{15};  // [11]: other than 0, the entry may not be chosen
    static constexpr Field<u8> third{26};   // [11]: written 0 by the leave list, read by nobody
};
