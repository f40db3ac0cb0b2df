// The widescreen patch's two camera hooks. hle_RwCameraSetViewWindow is the
// body of the camera's view-window setter (a0 the camera, a1 a guest
// pointer to the two reals x, y; result the camera); hle_RwCameraBeginUpdate
// runs first in the camera's begin-update and keeps a0 and ra.
#pragma once
#include "runtime/ee/cpu.h"

void hle_RwCameraSetViewWindow(EeCtx* c);
void hle_RwCameraBeginUpdate(EeCtx* c);
