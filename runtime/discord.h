// Presence service: what the player is doing, shown in the chat client.
#pragma once

// Records the coarse game state from a recognised overlay's name.
void discord_note_dll(const char* name);
