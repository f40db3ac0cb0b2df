// The playback engine's rule words as a battle image holds them, one list
// for the battle-start load's fixture, which writes them into its fixture
// image, and for the synthetic battle image, which holds them relocated.
#pragma once
#include <vector>

#include "support/game/sento/sento_ai_tables.h"

// The weapon positions' rules: 0 the hand weapon, 1 always, 2 and 3 by
// the equipment's kind, 4 and 5 never.
std::vector<SentoTableWord> weapon_position_words(const SentoLayout& L);

// The turn results' conversion into playback steps: command kinds 1-4
// reach the weapon, technique, charge and item handlers, 0 the kind-0
// step, 5 the kind-9 step, 6 the kind-10 step, 7 the two steps, 8 the
// per-target steps; every weapon-type table gives outcome k for weapon
// type k < 4 and "no kind" for 4-17; the technique-category table gives
// rule 1 for categories 0 and 2, rule 2-5 for 3-6, rule 6 for 11, rule 7
// for 12, no kind otherwise.
std::vector<SentoTableWord> conversion_words(const SentoLayout& L);

// The turn analysis's camera handler of each step kind (0-126): none of
// them asks for camera data.
std::vector<SentoTableWord> analysis_camera_words(const SentoLayout& L);
