// What the head animation shares with the blinking.
#pragma once
#include "game/guest.h"

// The eye scale of an eye bone record (LFaceAnimBone at `rec`): each user-
// data array named `name` on the frame of the model's node scales p0 and
// p1, those asked for whose x is negative, by the array's reals 0..2.
// Gives 0 when the node has no frame (nothing is scaled), else 1.
u32 face_eye_scale(EeCtx* c, u32 self, s32 model, u32 node, u32 rec, u32 name, bool scale_p0, bool scale_p1);
