// The game's coarse state, from the overlays it loads: at the title, on a
// map or in a battle. Turbo, the GPU renderer's HUD rules and the presence
// service read it.
#pragma once

enum GameState { GAME_TITLE = 0, GAME_MAP = 1, GAME_BATTLE = 2 };

// Records the state from a recognised overlay's name: "title" the title;
// "bmap", "fmap" and "tmap" a map; "sento" a battle; other names leave it.
void discord_note_dll(const char* name);
// GAME_TITLE until the first overlay that changes it.
int game_state();
// 1 in a battle; 1 on a field, town or third-kind map.
int game_in_battle();
int game_on_map();
