// Cheat codes.
#pragma once

// Applies the cheats that are on; run at every vertical blank.
void cheats_apply();
