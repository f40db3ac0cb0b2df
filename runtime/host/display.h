// The host side of the window: the UI loop, shot mode and scripted presses.
#pragma once
#include "runtime/ee/types.h"

// The host UI loop on the main thread; the process normally ends inside it.
// The exit code when it returns.
int display_window();
// Picture-shot mode: runs the game to each listed vertical blank in turn and
// takes a picture there; the exit code.
int display_shots(const u32* shots, int count);
// Adds scripted presses from a --press list.
void display_set_presses(const char* text);
// Called by the game thread as it ends (it does not while the game runs),
// with its exit code; the host side then ends the process with that code.
void display_game_ended(int code);
