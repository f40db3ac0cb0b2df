// Widescreen: the setting (F2, the menu, the file widescreen and
// QORVEL_WIDESCREEN). The game's camera patch reads it to widen the view
// window of every camera drawing the scene by 4/3.
#pragma once

// 1 when the setting is on and the GPU renderer is in use.
int widescreen_on();
// Flips the setting and writes the file widescreen.
void widescreen_toggle();

// Test seam: forgets the setting, so that the next call reads it again.
void widescreen_reload();
