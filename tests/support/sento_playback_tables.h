// The playback engine's rule words as a battle image holds them, one list
// for the battle-start load's fixture, which writes them into its bench
// image, and for the synthetic battle image, which holds them relocated.
#pragma once
#include <vector>

#include "support/sento_ai_tables.h"

// The weapon positions' rules: 0 the hand weapon, 1 always, 2 and 3 by
// the equipment's kind, 4 and 5 never.
std::vector<SentoTableWord> weapon_position_words(const SentoLayout& L);
