// Cheat codes.
#pragma once

// Applies the cheats that are on; run at every vertical blank.
void cheats_apply();
// Loads the list on the first call; the number of cheats.
int cheats_count();
