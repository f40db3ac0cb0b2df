// Widescreen: the setting (F2, the menu, the file widescreen and
// QORVEL_WIDESCREEN) and the camera patch that widens the view window of
// every camera drawing the scene by 4/3.
#pragma once
#include "runtime/ee/memory.h"

// 1 when the setting is on and the GPU renderer is in use.
int widescreen_on();
// Flips the setting and writes the file widescreen.
void widescreen_toggle();

// Replaces RwCameraSetViewWindow (a0 the camera, a1 the window {width,
// height}); v0 = the camera.
void hle_RwCameraSetViewWindow(EeCtx* c);
// Runs first in RwCameraBeginUpdate (a0 the camera): re-windows the camera
// when the setting or its target changed. Keeps a0..a3 and ra.
void hle_RwCameraBeginUpdate(EeCtx* c);

// The engine's frame-dirtying call, made after every window write.
constexpr u32 RW_FRAME_UPDATE_OBJECTS = 0x1BAA18;

// Test seam: forgets the setting and the camera table, so that the next
// call reads the setting again.
void widescreen_reload();
