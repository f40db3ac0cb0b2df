// Turbo speed for maps and battles: the vblank timer divides the field
// period by turbo_speed at every tick.
#pragma once

// The divisor for the field period: 1 unless turbo applies.
int turbo_speed();
// Turbo switched on (1) or off (0); the factor, 2 to 4.
int turbo_enabled();
int turbo_factor();
// Tab and the menu: flips turbo and writes the file turbo.
void turbo_toggle();
// The menu's factor: clamped to 2..4 and written to the file turbo_speed.
void turbo_set_factor(int n);

// The rule behind turbo_speed, on the values it reads.
int turbo_rule(int on, int factor, int movie, int battle, int map, int voices, int letterbox);
// Reads the settings from the environment and the files as at start-up.
void turbo_read_settings(int* on, int* factor);
