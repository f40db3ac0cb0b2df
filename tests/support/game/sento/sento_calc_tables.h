// The battle calculation's dispatch tables as a battle image holds them:
// each word the address of one of a table's case labels. One list for the
// battle leg, which writes the words into its fixture image, and for the
// synthetic battle image, which holds them as relocated words. Cases are
// numbered from 1, as the rules are.
#pragma once
#include <vector>

#include "game/sento/sento_layout.h"
#include "support/game/sento/sento_ai_tables.h"

// Techniques aim at nobody but `opponent_tech`, which aims at an opponent;
// the weapon kinds take their positions in turn; every status kind takes
// hold (rule 8); amount kind 0 deals 40 + a quarter of the intelligence +
// a roll of 10 (formula 5), the other kinds nothing (17); a technique of
// kind 0 aimed at a fallen target turns to another (1) and ends as a hit
// when it did damage (4), the other kinds keep their target (3) and end
// with nothing more (5).
std::vector<SentoTableWord> calc_table_words(const SentoLayout& L, u32 opponent_tech);
