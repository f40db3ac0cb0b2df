// Presence service: what the player is doing, shown in the chat client
// through its local socket.
#pragma once
#include <string>

// Records the coarse game state from a recognised overlay's name.
void discord_note_dll(const char* name);
// Starts the presence thread unless it is switched off; `shot_mode` is 1 in
// picture-shot mode, where presence is off unless asked for.
void discord_start(int shot_mode);
// The coarse state: 1 in a battle; 1 on a field, town or third-kind map.
int game_in_battle();
int game_on_map();
