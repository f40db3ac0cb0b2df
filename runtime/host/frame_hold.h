// The hold of the game thread at its frame wait, for shot mode: a shot
// shows a whole frame and the memory dump taken with it the state that
// frame was drawn from, because neither the game nor the GS worker draws
// while the game thread is held.
#pragma once
#include "runtime/ee/types.h"

// The game's frame wait has seen the vertical blank it waited for (the
// blank's handlers, which flip the display to the finished frame, have
// run), `blank` being the count then. When a hold is asked for at or before
// `blank`, waits for the GS worker to finish every transfer and flip queued
// so far, then holds the calling thread until frame_hold_release, the
// vertical-blank timer stopped meanwhile (kernel_vblank_timer_hold). 1 when
// it held, else 0 at once.
int frame_wait_point(u32 blank);

// Asks for a hold at the first frame wait whose blank is `blank` or later,
// in place of any earlier request.
void frame_hold_ask(u32 blank);
// 1 while the game thread is held; *blank is then the count it was held at.
int frame_hold_held(u32* blank);
// Lets a held game thread go on and drops the request.
void frame_hold_release();
// Lets a held game thread go on with the hold at `blank` asked for in the
// same step, so that the game cannot pass that blank's frame wait before
// the request is there: the blanks owed for the held time come at once, and
// a request made after the release could come a few frame waits late.
void frame_hold_pass(u32 blank);
