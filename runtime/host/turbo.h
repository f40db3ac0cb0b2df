// Turbo speed for maps and battles.
#pragma once

// The divisor for the field period: 1 unless turbo applies.
int turbo_speed();
// Tab: turbo on or off, remembered.
void turbo_toggle();
