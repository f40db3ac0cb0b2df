// The widescreen switch (F2).
#pragma once

// 1 when widescreen is on and the GPU renderer is in use.
int widescreen_on();
// Flips the setting and remembers it.
void widescreen_toggle();
