// The enemy AI's routine and query tables as a battle image holds them:
// each word the address of a routine or an outcome label of the battle
// module. One list for the AI road bench, which writes the words into its
// bench image, and for the synthetic battle image, which holds them as
// relocated words.
//
//     for (const AiTableWord& w : ai_query_words(S)) st<u32>(c, at(*w.table) + 4 * w.entry, fn(*w.row));
#pragma once
#include <vector>

#include "game/sento/sento_layout.h"

struct AiTableWord {
    const Off* table;
    u32 entry;
    const Off* row;  // the routine or label whose address the word holds
};

// The pattern routines by number, the class routines, the fallbacks.
std::vector<AiTableWord> ai_routine_words(const SentoLayout& S);
// The target rules, the weapon kinds' classes, the technique and charge
// groupings (by code and by id) and the effect kinds.
std::vector<AiTableWord> ai_query_words(const SentoLayout& S);
