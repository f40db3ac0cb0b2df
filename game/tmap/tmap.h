// What the title image reaches of the town module, whose name keyboard it
// carries for the hero's name: the keyboard's rows and its layouts. Other
// modules include this header and no other of the town module.
#pragma once
#include "game/tmap/town/input_name_layout.h"
#include "game/tmap/town/town_input_rows.h"
