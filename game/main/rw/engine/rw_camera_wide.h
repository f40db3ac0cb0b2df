// The widescreen camera patch: widens the view window of every camera
// drawing the scene by 4/3 while the runtime's widescreen setting is on
// (widescreen_on, runtime/host/widescreen.h).
#pragma once
#include "game/guest.h"

// Replaces RwCameraSetViewWindow (a0 the camera, a1 the window {width,
// height}); v0 = the camera.
void hle_RwCameraSetViewWindow(EeCtx* c);
// Runs first in RwCameraBeginUpdate (a0 the camera): re-windows the camera
// when the setting or its target changed. Keeps a0..a3 and ra.
void hle_RwCameraBeginUpdate(EeCtx* c);

// Test seam: forgets every camera the patch has seen.
void rw_camera_wide_reset();
