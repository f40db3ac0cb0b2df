// Presence service: what the player is doing, shown in the chat client.
#pragma once

// Records the coarse game state from a recognised overlay's name.
void discord_note_dll(const char* name);
// Starts the presence thread unless it is switched off; `shot_mode` is 1 in
// picture-shot mode, where presence is off unless asked for.
void discord_start(int shot_mode);
