// The enemy AI's routine and query tables as a battle image holds them:
// each word the address of a routine or an outcome label of the battle
// module. One list for the AI road fixture and the battle leg, which write
// the words into their fixture images, and for the synthetic battle image,
// which holds them as relocated words.
//
//     for (const SentoTableWord& w : ai_query_words(S)) st<u32>(c, at(*w.table) + 4 * w.entry, fn(*w.row));
#pragma once
#include <vector>

#include "game/sento/sento_layout.h"

// One word of a battle-module table.
struct SentoTableWord {
    const Off* table;
    u32 entry;
    const Off* row;  // the routine or label whose address the word holds
};

// The pattern routines by number, the class routines, the fallbacks.
std::vector<SentoTableWord> ai_routine_words(const SentoLayout& S);
// The target rules, the weapon kinds' classes, the technique and charge
// groupings (by code and by id) and the effect kinds.
std::vector<SentoTableWord> ai_query_words(const SentoLayout& S);
